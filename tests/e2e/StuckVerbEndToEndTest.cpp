// A drive whose verb can never happen, under a limit its harness hands it: the drive gives up
// at that moment, and the line naming the verb and what it waited for reaches the test's
// output through the harness's wait. Were the drive left to its own last resort (200,000
// frames, hours while it waits on the server), CTest would end the program with a bare
// "Timeout" that names nothing. The moment handed here lies a few seconds ahead, so the case
// takes seconds; the moment a test program works out from its own TIMEOUT is checked by the
// table below it.
#include "support/DriveRunFixture.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using StuckVerb = DriveRunFixture;

// The drive shows the lobby in its first frame, on the guest click, and looks at the moment
// only after a frame: however slow the machine, the lobby's line comes first. The moment lies
// far enough ahead for the verb to wait on the server, frame after frame, before it gives up,
// and near enough for the case to end in seconds.
constexpr std::chrono::seconds kGiveUpAfter{10};

TEST_F(StuckVerb, AVerbThatNeverComesGivesUpAtTheHandedMomentAndNamesItself) {
    StartServer("1");
    const auto giveUpAt = std::chrono::steady_clock::now() + kGiveUpAfter;
    const std::string moment = std::to_string(
        std::chrono::duration_cast<std::chrono::milliseconds>(giveUpAt.time_since_epoch()).count());
    // Every program this one starts from now on is handed the moment.
    ASSERT_EQ(setenv("BAIZE_DRIVE_GIVE_UP_AT", moment.c_str(), 1), 0);
    StartDrive("waiter", "1 hear \"a line that nobody says\"\n");
    AwaitDrive(0, "CLobbyCtrl.JoinLobby: lobby shown");

    // The harness waits on the server for something only the drive could bring about, as the
    // tests do; the drive's end ends the wait, and the failure it reports is caught here.
    testing::TestPartResultArray reported;
    {
        testing::ScopedFakeTestPartResultReporter catcher(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &reported);
        AwaitServer("a line the server never logs");
    }
    ASSERT_EQ(reported.size(), 1) << "the wait on the server ended without a failure";
    const std::string failure = reported.GetTestPartResult(0).message();
    EXPECT_NE(failure.find("drive waiter: baize-drive: script line 1 (hear) was still waiting for a line of the "
                           "client's with the text when the limit its harness gave ran out"),
              std::string::npos)
        << failure;
    EXPECT_GE(std::chrono::steady_clock::now(), giveUpAt) << "the drive gave up before the moment it was handed";

    EXPECT_EQ(childprocess::waitFor(drives[0], kWaitProcessorSeconds), 1) << Tail(drives[0].output);
    unsetenv("BAIZE_DRIVE_GIVE_UP_AT");
}

// The moment a test program hands the drives it starts: the one it was handed itself, else its
// CTest TIMEOUT from its start less a tenth of it, and at least 10 s, for the test to report;
// none when that leaves nothing, or without either.
TEST(DriveGiveUpMoment, TheHandedMomentElseTheTimeoutLessATenthAndAtLeastTenSeconds) {
    using namespace std::chrono;
    const steady_clock::time_point start(seconds(1000));
    struct Case {
        const char* handed;
        const char* timeout;
        std::optional<milliseconds> at;  // since the clock's epoch
    } const cases[] = {
        {"5000", "120", milliseconds(5000)},        // handed on, whatever the timeout
        {"5000", nullptr, milliseconds(5000)},
        {nullptr, "120", seconds(1000 + 108)},      // a tenth: 12 s
        {nullptr, "1800", seconds(1000 + 1620)},    // a tenth: 180 s
        {nullptr, "60", seconds(1000 + 50)},        // the floor: a tenth would be 6 s
        {nullptr, "100", seconds(1000 + 90)},       // where the two meet
        {nullptr, "11", seconds(1000 + 1)},
        {nullptr, "10", std::nullopt},              // the floor leaves nothing
        {nullptr, "5", std::nullopt},
        {nullptr, nullptr, std::nullopt},
        // Not a whole positive number: as if it were not there.
        {"0", "120", seconds(1000 + 108)},
        {"-5", "120", seconds(1000 + 108)},
        {"12x", "120", seconds(1000 + 108)},
        {"", "120", seconds(1000 + 108)},
        {nullptr, "0", std::nullopt},
        {nullptr, "120s", std::nullopt},
        {"99999999999999999999999", nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto at = childprocess::driveGiveUpAt(c.handed, c.timeout, start);
        const std::string which = std::string("handed ") + (c.handed ? c.handed : "(none)") + ", timeout " +
                                  (c.timeout ? c.timeout : "(none)");
        ASSERT_EQ(at.has_value(), c.at.has_value()) << which;
        if (at) {
            EXPECT_EQ(duration_cast<milliseconds>(at->time_since_epoch()), *c.at) << which;
        }
    }
}

// A parameterised test's name ("Name/0") makes one folder directly under the base, the one the
// sweep removes when the test passes: no empty "Name" folder is left behind.
TEST(TestFolder, AParameterisedTestsFolderLiesDirectlyUnderTheBase) {
    const std::filesystem::path base = BAIZE_E2E_WORK_DIR;
    const std::filesystem::path dir = childprocess::freshTestFolder(base, "TheLeaversList/0");
    EXPECT_EQ(dir.parent_path(), base);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_FALSE(std::filesystem::exists(base / "TheLeaversList")) << "an empty parent the sweep would leave";
}

// Copies of a program side by side share the base, and a later run may repeat an earlier one's
// process number: each call gets a new folder, and what another run left stays untouched.
TEST(TestFolder, EachCallGetsANewFolderAndLeavesAnothersAlone) {
    const std::filesystem::path base = BAIZE_E2E_WORK_DIR;
    const std::filesystem::path first = childprocess::freshTestFolder(base, "SideBySide");
    std::ofstream(first / "server.log") << "a kept run's log";
    const std::filesystem::path second = childprocess::freshTestFolder(base, "SideBySide");
    EXPECT_NE(first, second);
    EXPECT_EQ(second.parent_path(), base);
    EXPECT_TRUE(std::filesystem::is_empty(second));
    EXPECT_EQ(childprocess::readAll(first / "server.log"), "a kept run's log");
}

} // namespace
