// The client program itself (baize, under the dummy video and audio drivers) ending on Ctrl-C
// and on a polite kill once the game has really started: logged in through the title page's
// guest button, in the lobby, at a table it watches, at a practice table. Each end must be as
// clean as closing the window: exit status 0, after the program's own end has released its
// objects (a crash while static objects die at exit would show as a signal or status 139).
//
// The dummy video driver has no input of its own, so the client runs with its scripted
// pointer (BAIZE_SCRIPTED_POINTER=1): each "press PATH" line on its standard input becomes a
// move, press and release of the pointer in SDL's event queue at that widget's centre, which
// the window's event translation, the kit's hit test and the widget's own handlers take as a
// player's click. The test waits on the client's and the server's log lines, never on time.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace childprocess;

constexpr int kWaitProcessorSeconds = 300;  // a last resort: a watched program's processor time in one wait

// One step of the road: a widget pressed, then the client's line that says it took effect.
struct Step {
    std::string press;
    std::string awaited;
};

// Where the player quits from, and the road there after the title page.
struct Place {
    const char* name;
    std::vector<Step> road;
};

class ClientQuit : public ::testing::Test {
protected:
    void SetUp() override {
        work = freshTestFolder(BAIZE_E2E_WORK_DIR, ::testing::UnitTest::GetInstance()->current_test_info()->name());
        gamePort = startDevServer(BAIZE_DEVSERVER_PROGRAM, work, "1", server);
        ASSERT_NE(gamePort, 0) << readAll(work / "server.log");
    }
    void TearDown() override {
        stop(client);
        stop(server);
    }

    void Start(const std::string& name) {
        log = work / (name + ".log");
        client = spawn({BAIZE_CLIENT_PROGRAM}, log,
                       {"BAIZE_LOCAL=1", "BAIZE_LOCAL_PORT=" + std::to_string(gamePort), "BAIZE_SCRIPTED_POINTER=1",
                        "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
                       work, true);
    }
    // Presses the widget and waits for the line that says it was taken.
    void Take(const Step& step) {
        const std::string line = "press " + step.press + "\n";
        ASSERT_EQ(::write(client.input, line.data(), line.size()), ssize_t(line.size()));
        ASSERT_TRUE(waitForText(log, step.awaited, kWaitProcessorSeconds, 1, &client))
            << "after the press on " << step.press << ", waited for \"" << step.awaited << "\"\n"
            << tailOf(log) << "\n-- server --\n" << tailOf(work / "server.log");
    }

    fs::path work, log;
    int gamePort = 0;
    Process client;
    Process server;
};

// The lobby shows before the server has answered the login, and a press there before the
// answer asks for nothing: the road goes on once the room has greeted the player.
const Step kGuestLogin{"titlePage/loginguest_spr", " logged in "};
// The server's answer to the player's own join has laid out the table screen.
const char* const kAtTable = "CCommonCtrl.UpdateChildChatInLobby: table,";

TEST_F(ClientQuit, SigintAndSigtermEndTheStartedGameWithStatus0) {
    const Place places[] = {
        {"lobby", {}},
        {"watched-table", {{"table0/watch_spr", kAtTable}}},
        {"practice-table", {{"_gamePractice_spr", kAtTable}}},
    };
    for (const Place& place : places) {
        for (int signal : {SIGINT, SIGTERM}) {
            const std::string name = std::string(place.name) + "-" + (signal == SIGINT ? "sigint" : "sigterm");
            SCOPED_TRACE(name);
            Start(name);
            ASSERT_NO_FATAL_FAILURE(Take(kGuestLogin));
            for (const Step& step : place.road) ASSERT_NO_FATAL_FAILURE(Take(step));
            ASSERT_TRUE(running(client)) << tailOf(log);
            kill(client.pid, signal);
            const int status = waitFor(client, kWaitProcessorSeconds);
            EXPECT_EQ(status, 0) << "(-1: a signal such as SIGSEGV ended it)\n" << tailOf(log);
            const std::string said = readAll(log);
            EXPECT_NE(said.find("Application.run: signal " + std::to_string(signal) + " closes the window"),
                      std::string::npos)
                << tailOf(log);
            EXPECT_NE(said.find("Main.ShutDown: the program's objects are released"), std::string::npos) << tailOf(log);
        }
    }
}

} // namespace
