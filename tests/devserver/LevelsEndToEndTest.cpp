// End to end: a won match raises the winner's level by the development server's rule, and the
// winner's client shows it at once under the table. baize-devserver (seed 5, exact shots) and
// two headless clients (baize-drive --guest) play the README's 8-ball game, race to 1: seat 1
// breaks, seat 0 sends the 8-ball down early and loses. The winner's rack and match bring 150
// points, a new guest's level 1 ends at 100: level 2 with 50 of its 282.
//
// Waits are on lines in the processes' logs, with limits that only stop a run gone wrong.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace childprocess;

constexpr int kTimeoutSeconds = 600;

class LevelsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        work = freshTestFolder(BAIZE_E2E_WORK_DIR, ::testing::UnitTest::GetInstance()->current_test_info()->name());
        port = startDevServer(BAIZE_DEVSERVER_PROGRAM, work, "5", server);
        ASSERT_NE(port, 0) << readAll(work / "server.log");
    }
    void TearDown() override {
        for (Process& d : drives) stop(d);
        stop(server);
    }
    // A drive with the client's own trace lines, which name what the level bar shows.
    void startDrive(const std::string& name, const std::string& script) {
        const fs::path file = work / (name + ".script");
        std::ofstream(file) << script;
        drives.push_back(spawn({BAIZE_DRIVE_PROGRAM, "--guest", "--hold-quit", "--script", file.string()},
                               work / (name + ".log"),
                               {"BAIZE_LOCAL=1", "BAIZE_LOCAL_PORT=" + std::to_string(port), "SDL_VIDEODRIVER=dummy",
                                "SDL_AUDIODRIVER=dummy", "BAIZE_TRACE=1"},
                               BAIZE_BUILD_DIR, true));
    }
    void awaitLog(const fs::path& file, const std::string& text, Process* p) {
        ASSERT_TRUE(waitForText(file, text, kTimeoutSeconds, 1, p)) << "waited for \"" << text << "\" in " << file
                                                                    << "\n" << tail(readAll(file));
    }
    static std::string tail(const std::string& all) { return all.size() > 4000 ? all.substr(all.size() - 4000) : all; }

    fs::path work;
    Process server;
    std::vector<Process> drives;
    int port = 0;
};

} // namespace

TEST_F(LevelsEndToEnd, TheMatchWinnersLevelBarShowsTheServersPointsAtOnce) {
    startDrive("seat0", "1 join 5\n1 sit 0\n1 start\n1 strike -169.59 74.6 0 0 0\n1 quit\n");
    awaitLog(work / "server.log", "sat at table 5 seat 0", &server);
    startDrive("seat1", "2 join 5\n2 sit 1\n2 start\n2 strike 182.98 98 0 0 0\n2 quit\n");
    for (int i = 0; i < 2; ++i) {
        const fs::path log = work / ("seat" + std::to_string(i) + ".log");
        awaitLog(log, "held until standard input ends", &drives[static_cast<std::size_t>(i)]);
        if (HasFatalFailure()) return;
    }
    for (Process& d : drives) closeInput(d);
    for (Process& d : drives) EXPECT_EQ(waitFor(d, kTimeoutSeconds), 0);

    const std::string serverLog = readAll(work / "server.log");
    ASSERT_EQ(linesWith(serverLog, "wins a rack at table 5: 0-1 (race to 1), match over").size(), 1u) << serverLog;
    const std::string winner = readAll(work / "seat1.log"), loser = readAll(work / "seat0.log");

    // The level bar of the winner went from level 1's empty bar to level 2's, without a new
    // join of the table.
    const auto joined = winner.find("level 1: 0 / 100 XP");
    const auto raised = winner.find("level 2: 50 / 282 XP");
    EXPECT_NE(joined, std::string::npos) << tail(winner);
    EXPECT_NE(raised, std::string::npos) << "the winner's level bar after the match\n" << tail(winner);
    EXPECT_LT(joined, raised);
    EXPECT_EQ(linesWith(winner, "has reached level 2!").size(), 1u) << tail(winner);
    EXPECT_EQ(linesWith(winner, "Congratulations, you can now access Text Colours.").size(), 1u) << tail(winner);

    // The loser's client announces the winner's level; his own stays as it was.
    EXPECT_EQ(linesWith(loser, "has reached level 2!").size(), 1u) << tail(loser);
    EXPECT_TRUE(linesWith(loser, "Congratulations").empty());
    EXPECT_EQ(loser.find("level 2: "), std::string::npos);
}
