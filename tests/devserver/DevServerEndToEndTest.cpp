// End to end: baize-devserver on a free loopback port and two headless clients (baize-drive
// --guest, local mode) that log in to it, see each other, and pass a room chat line.
//
// Every process writes its output to a file in a scratch folder of its own; the checks read
// the server's log and the clients' trace lines (the drive prints every trace line).
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>


namespace {

namespace fs = std::filesystem;

using childprocess::countOf;
using childprocess::Process;
using childprocess::readAll;
using childprocess::spawn;
using childprocess::stop;
using childprocess::waitFor;

class DevServerEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        work = childprocess::freshTestFolder(BAIZE_E2E_WORK_DIR, ::testing::UnitTest::GetInstance()->current_test_info()->name());
        gamePort = childprocess::startDevServer(BAIZE_DEVSERVER_PROGRAM, work, "5", server);
        ASSERT_NE(gamePort, 0) << readAll(work / "server.log");
    }
    void TearDown() override {
        stop(server);
        for (auto& d : drives) stop(d);
    }

    Process startDrive(const std::string& name, const std::string& script, int frames) {
        const fs::path scriptFile = work / (name + ".script");
        std::ofstream(scriptFile) << script;
        std::vector<std::string> args{BAIZE_DRIVE_PROGRAM, "--guest", "--script", scriptFile.string()};
        if (frames > 0) args.insert(args.end(), {"--frames", std::to_string(frames)});  // 0: until its verbs ran
        return spawn(args,
                     work / (name + ".log"),
                     {"BAIZE_LOCAL=1", "BAIZE_LOCAL_PORT=" + std::to_string(gamePort), "SDL_VIDEODRIVER=dummy",
                      "SDL_AUDIODRIVER=dummy"},
                     BAIZE_BUILD_DIR);
    }

    fs::path work;
    Process server;
    std::vector<Process> drives;
    int gamePort = 0;
};

} // namespace

TEST_F(DevServerEndToEnd, TwoGuestsLogInSeeEachOtherAndChat) {
    const std::string line = "hello from the second guest";
    // The watcher stays in the room until the line arrives, however fast its frames run.
    drives.push_back(startDrive("first", "1 hear \"" + line + "\"\n", 0));
    // The second starts once the server has the first in its room, so the first is there to
    // hear him arrive however slowly a busy machine starts either client.
    ASSERT_TRUE(childprocess::waitForText(work / "server.log", "logged in as", 240, 1, &drives.front()))
        << readAll(work / "server.log");
    // A click on the chat input line gives it the keyboard; the line is typed and sent with
    // Enter, once the line shows in the lobby.
    // He stays until his own line is back from the server, not for a count of frames that a
    // slow answer to his login could outlast.
    drives.push_back(startDrive("second", "1 say \"" + line + "\"\n1 hear \"- " + line + "\"\n", 0));
    for (auto& d : drives) EXPECT_EQ(waitFor(d, 240), 0) << readAll(d.output).substr(0, 4000);

    const std::string serverLog = readAll(work / "server.log");
    const std::string first = readAll(work / "first.log");
    const std::string second = readAll(work / "second.log");

    // Both logins accepted: the server says so, and each client took its login result.
    EXPECT_EQ(countOf(serverLog, "logged in as"), 2u) << serverLog;
    EXPECT_NE(first.find("ReceiveLoginResult: loginType:"), std::string::npos);
    EXPECT_NE(second.find("ReceiveLoginResult: loginType:"), std::string::npos);
    for (const std::string* log : {&first, &second, &serverLog})
        EXPECT_EQ(log->find("secret"), std::string::npos) << "no password in any output";

    // Each sees the other: the first hears the second arrive; the second, logged in while the
    // first was in the room, is given the room's users.
    const std::size_t firstIn = serverLog.find("logged in as"), firstOut = serverLog.find("logged out");
    EXPECT_LT(serverLog.find("logged in as", firstIn + 1), firstOut) << "the two were never in the room together";
    EXPECT_NE(first.find("mSG_USER_LOGIN"), std::string::npos) << "the first client never heard of the second";
    EXPECT_NE(second.find("mSG_USER_DETAILS_GRP"), std::string::npos) << "the second client never got the room";

    // The chat line went through the server and into the first client's history.
    EXPECT_NE(serverLog.find("room chat on"), std::string::npos) << "no room chat line reached the server";
    EXPECT_NE(first.find(line), std::string::npos) << "the chat line never reached the first client";
}
