// End to end: baize-devserver and two headless clients (baize-drive --guest --no-flat-balls)
// that play a rack at one table with the 3D view on. Each client watches the other's shots,
// the break among them, and each drive checks after every one of its frames that no flat
// ball picture shows over the 3D balls: from the replayed strike through its own rest, the
// shooter's rest state and the frames after it. A drive that sees one exits 1 and names the
// frame.
//
// The racks and strikes are those of a known game (server seed 5: rack 571, seat 1 breaks,
// scripted strikes carry no aiming error), so each rack ends in a few shots.
#include "support/ChildProcess.h"
#include "support/LogMatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using childprocess::Process;

constexpr const char* kSeed = "5";
// Only a last resort: the drives wait on the server and on each other, never on the clock.
constexpr int kWaitProcessorSeconds = 600;

class WatchedShots : public ::testing::Test {
protected:
    void SetUp() override {
        work = childprocess::freshTestFolder(BAIZE_E2E_WORK_DIR, ::testing::UnitTest::GetInstance()->current_test_info()->name());
        gamePort = childprocess::startDevServer(BAIZE_DEVSERVER_PROGRAM, work, kSeed, server);
        ASSERT_NE(gamePort, 0) << childprocess::readAll(work / "server.log");
    }
    void TearDown() override {
        childprocess::stop(server);
        for (auto& d : drives) childprocess::stop(d);
    }

    // Each drive holds its quit until every drive at the table is ready, so nobody leaves while
    // the other still replays the last shot.
    Process startDrive(const std::string& name, const std::string& script) {
        const fs::path scriptFile = work / (name + ".script");
        std::ofstream(scriptFile) << script;
        return childprocess::spawn({BAIZE_DRIVE_PROGRAM, "--guest", "--no-flat-balls", "--hold-quit", "--script",
                                    scriptFile.string()},
                                   work / (name + ".log"),
                                   {"BAIZE_LOCAL=1", "BAIZE_LOCAL_PORT=" + std::to_string(gamePort),
                                    "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
                                   BAIZE_BUILD_DIR, true);
    }

    // Seat 0 joins first and hosts; seat 1 starts once the server has seated seat 0, so the
    // guests' clock-made ids differ. Both drives must end cleanly: a flat ball over the 3D view
    // fails either.
    void Play(const std::string& seat0Script, const std::string& seat1Script) {
        const char* names[] = {"seat0", "seat1"};
        drives.push_back(startDrive(names[0], seat0Script));
        ASSERT_TRUE(childprocess::waitForText(work / "server.log", "sat at table 5 seat 0", kWaitProcessorSeconds))
            << "the server never seated seat 0\n" << childprocess::readAll(work / "server.log");
        drives.push_back(startDrive(names[1], seat1Script));
        for (std::size_t i = 0; i < drives.size(); ++i) {
            const bool ready = childprocess::waitForText(drives[i].output, "held until standard input ends",
                                                         kWaitProcessorSeconds, 1, &drives[i]);
            const std::string log = childprocess::readAll(drives[i].output);
            ASSERT_TRUE(ready) << names[i] << "'s drive never became ready to quit:\n"
                               << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
        }
        for (auto& d : drives) childprocess::closeInput(d);
        for (std::size_t i = 0; i < drives.size(); ++i) {
            const int code = childprocess::waitFor(drives[i], kWaitProcessorSeconds);
            const std::string log = childprocess::readAll(drives[i].output);
            EXPECT_EQ(code, 0) << names[i] << "'s drive failed:\n" << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
            EXPECT_EQ(log.find("show over the 3D balls"), std::string::npos) << names[i];
        }
        const std::string serverLog = childprocess::readAll(work / "server.log");
        EXPECT_NE(serverLog.find("game starts at table 5"), std::string::npos) << serverLog;
        EXPECT_TRUE(logmatch::found(serverLog, "rest state [0-9]+ at table 5 relayed"))
            << "the break came to rest and was reported\n"
            << serverLog;
    }

    fs::path work;
    Process server;
    std::vector<Process> drives;
    int gamePort = 0;
};

} // namespace

// 8-ball: seat 1 breaks; seat 0 watches it, then plays and loses the rack on the 8.
TEST_F(WatchedShots, EightBallBreakAndReply) {
    Play("1 join 5\n1 sit 0\n1 start\n1 strike -169.59 74.6 0 0 0\n1 quit\n",
         "1 join 5\n1 sit 1\n1 start\n1 strike 182.98 98 0 0 0\n1 quit\n");
}

// 9-ball with a push-out: four shots and two questions, watched by each side in turn.
TEST_F(WatchedShots, NineBallBreakPushAndWin) {
    Play("1 join 5\n1 setup 1 1 0\n1 sit 0\n1 start\n1 answer yes\n1 strike 192.04 19.4 0 0 0\n"
         "1 strike 149.65 86.9 0 0 0\n1 quit\n",
         "1 join 5\n1 sit 1\n1 start\n1 strike 178.57 76.9 0 0 0\n1 answer yes\n1 quit\n");
}
