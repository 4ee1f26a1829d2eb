// A purchase end to end: baize-devserver gives new guests the store's level, and a headless
// client (baize-drive --guest) watches a table, opens the store with the pointer, steps to
// the second cue and presses its button. The server debits the cue's price, and the client
// shows the purchase with the cash the server now holds.
//
// Waits are on lines appearing in the processes' output files, with generous limits that
// only stop a run that went wrong.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using childprocess::Process;
using childprocess::readAll;
using childprocess::spawn;
using childprocess::stop;
using childprocess::waitForText;

class PurchaseEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        work = childprocess::freshTestFolder(BAIZE_E2E_WORK_DIR,
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        server = spawn({BAIZE_DEVSERVER_PROGRAM, "--port", "0", "--http-port", "0", "--seed", "3", "--starting-level",
                        "5", "--starting-cash", "5000"},
                       work / "server.log", {}, work);
        ASSERT_TRUE(waitForText(work / "server.log", " game ", 60, 1, &server)) << readAll(work / "server.log");
        std::istringstream line(readAll(work / "server.log"));
        for (std::string word; line >> word;)
            if (word == "game") line >> gamePort;
        ASSERT_NE(gamePort, 0) << readAll(work / "server.log");
    }
    void TearDown() override {
        stop(drive);
        stop(server);
    }

    fs::path work;
    Process server, drive;
    int gamePort = 0;
};

} // namespace

TEST_F(PurchaseEndToEnd, AGuestBuysACueAndTheServerDebitsIt) {
    const fs::path script = work / "buyer.script";
    // The store's panel slides down from above the stage: the arrows are pressed once it rests.
    std::ofstream(script) << "1 join 3\n"
                             "2 press shopDlg/tab_spr\n"
                             "3 wait 240\n"
                             "4 press _cueChanger/downArrow_spr\n"
                             "5 press _cueChanger/button_spr\n"
                             "6 hear \"cue Purchased for $30 vCash. You now have $20 vCash\"\n";
    drive = spawn({BAIZE_DRIVE_PROGRAM, "--guest", "--script", script.string(), "--size", "950x700"},
                  work / "buyer.log",
                  {"BAIZE_LOCAL=1", "BAIZE_LOCAL_PORT=" + std::to_string(gamePort), "SDL_VIDEODRIVER=dummy",
                   "SDL_AUDIODRIVER=dummy"},
                  BAIZE_BUILD_DIR);
    ASSERT_TRUE(waitForText(work / "server.log", "cue change: item 1 bought for 3000", 600, 1, &server))
        << readAll(work / "server.log") << readAll(work / "buyer.log");
    ASSERT_TRUE(waitForText(work / "buyer.log", "You now have $20 vCash", 600, 1, &drive)) << readAll(work / "buyer.log");
    // The drive ends by itself once its last verb has heard the line.
    int status = 0;
    bool ended = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (!ended && std::chrono::steady_clock::now() < until) {
        ended = waitpid(drive.pid, &status, WNOHANG) == drive.pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(ended) << "waited 300 s for the drive to end after its last verb: " << readAll(work / "buyer.log");
    drive.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readAll(work / "buyer.log");
}
