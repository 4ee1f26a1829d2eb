// Two guests in one room, end to end: baize-devserver on a free loopback port and two headless
// clients (baize-drive --guest). Every guest's client asks for the name "Guest"; each must
// be shown to himself and to the other by a name of his own, the one the server gave him,
// or the players could not tell who speaks, whose turn or whose foul it is.
//
// Nothing waits on a share of real time: the drives wait on chat lines, the test on lines in
// the logs; the limits are a last resort and say what was waited for.
#include "support/DriveRunFixture.h"
#include "support/LogMatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using childprocess::readAll;
using childprocess::tailOf;
using childprocess::waitFor;

class GuestNamesEndToEnd : public DriveRunFixture {
protected:
    void SetUp() override { StartServer("5"); }

    // The name a drive's player was given: his own login line ("NAME logged in LOBBY at ...")
    // is the first of its kind in his log, before any other player's arrival.
    std::string ownName(std::size_t i) {
        const auto m = logmatch::search(readAll(drives[i].output), "(\\S+) logged in ");
        return m.empty() ? "" : m[1];
    }
};

} // namespace

TEST_F(GuestNamesEndToEnd, TwoGuestsSeeEachOtherByNamesOfTheirOwn) {
    // The first waits for the second to speak, answers, and stays until his answer is back.
    StartDrive("first", "1 hear \"- from the second\"\n1 say \"from the first\"\n1 hear \"- from the first\"\n");
    AwaitServer("logged in as");
    StartDrive("second", "1 say \"from the second\"\n1 hear \"- from the first\"\n");
    for (std::size_t i = 0; i < drives.size(); ++i)
        ASSERT_EQ(waitFor(drives[i], kTimeoutSeconds), 0) << "drive " << names[i] << "\n" << tailOf(drives[i].output);

    const std::string first = ownName(0), second = ownName(1);
    ASSERT_FALSE(first.empty()) << tailOf(drives[0].output);
    ASSERT_FALSE(second.empty()) << tailOf(drives[1].output);
    EXPECT_NE(first, second) << "two guests, one name";
    EXPECT_NE(first, "Guest");
    EXPECT_NE(second, "Guest");
    for (const std::string& name : {first, second}) EXPECT_EQ(name.rfind("Guest", 0), 0u) << name;

    // The server gave those names; each client shows the other's, as the server sent it, over
    // what he says.
    const std::string serverLog = readAll(work / "server.log");
    for (const std::string& name : {first, second})
        EXPECT_NE(serverLog.find("logged in as \"" + name + "\""), std::string::npos) << name << "\n" << serverLog;
    const std::string firstLog = readAll(drives[0].output), secondLog = readAll(drives[1].output);
    EXPECT_NE(firstLog.find(second + " says:"), std::string::npos) << tailOf(drives[0].output);
    EXPECT_NE(secondLog.find(first + " says:"), std::string::npos) << tailOf(drives[1].output);
    EXPECT_NE(firstLog.find(second + " logged in "), std::string::npos) << "the second's arrival, by his name";
}
