// A lost connection end to end: the server goes away under a seated player, or under one in the
// lobby, and starts again on the same port; a pointer click on the lost-connection overlay
// ("click anywhere to login") logs the client in again there, back in the lobby, with the old
// table's game buttons gone and the lost connection's players let go. And a connection the
// server will not take is told why.
#include "support/DriveRunFixture.h"

#include <fstream>
#include <string>

namespace {

class ReconnectEndToEnd : public DriveRunFixture {
protected:
    // The server goes away and, once drive `i` has said `lost` (`times` in all), a new one
    // starts on the same port, logging to work/again; the drives wait in `hold` meanwhile.
    // The new server's log.
    std::filesystem::path RestartServerOnTheSamePort(std::size_t i, const std::string& lost, int times = 1) {
        const int port = gamePort;
        childprocess::stop(server);
        AwaitDrive(i, lost, times);
        const std::filesystem::path again = work / "again";
        std::filesystem::create_directories(again);
        EXPECT_EQ(childprocess::startDevServer(BAIZE_DEVSERVER_PROGRAM, again, "1", server, true,
                                               {"--port", std::to_string(port)}),
                  port)
            << childprocess::readAll(again / "server.log");
        return again / "server.log";
    }
};

TEST_F(ReconnectEndToEnd, AClickOnTheOverlayLogsInAgainOnceTheServerIsBack) {
    StartServer("1");
    // `hold` keeps the click back until the test has the new server listening.
    StartDrive("player",
               "1 join 3\n"
               "2 sit 0\n"
               "3 hear \"the lost-connection cover shows\"\n"
               "4 hold\n"
               "5 press disconnectCtrl\n"
               "6 hear \"Welcome to Baizeline Game\" 2\n"
               "7 hear \"lobby shown\" 2\n");
    AwaitServer("sat at table 3 seat 0");
    const int port = gamePort;
    const std::filesystem::path serverLogAgain = RestartServerOnTheSamePort(0, "the lost-connection cover shows");
    childprocess::closeInput(drives[0]);
    EXPECT_EQ(childprocess::waitFor(drives[0], kWaitProcessorSeconds), 0) << Tail(drives[0].output);

    const std::string log = childprocess::readAll(drives[0].output);
    const std::string address = "127.0.0.1:" + std::to_string(port);
    EXPECT_NE(log.find("press on disconnectCtrl"), std::string::npos) << Tail(drives[0].output);
    EXPECT_NE(log.find("Reconnect: back to " + address), std::string::npos) << Tail(drives[0].output);
    EXPECT_EQ(log.find("refused"), std::string::npos) << Tail(drives[0].output);
    EXPECT_EQ(childprocess::countOf(log, "connecting to " + address), 2u) << Tail(drives[0].output);
    // The seat's game buttons go with the table the reconnection leaves.
    const std::size_t lost = log.find("closeHandler");
    ASSERT_NE(lost, std::string::npos);
    EXPECT_NE(log.find("the game buttons go", lost), std::string::npos) << Tail(drives[0].output);
    const std::string serverLog = childprocess::readAll(serverLogAgain);
    EXPECT_EQ(childprocess::countOf(serverLog, "logged in as"), 1u) << serverLog;
}

// The click on the cover may come before the restarted server listens (a restart that builds
// first takes a while): the connection it asks for is refused. It is asked for again at each
// tick of the connecting status, so that one click gets the player back once the server
// listens, with no lobby-selection window in between; the figures then shown are the new
// server's (it starts a guest with other cash).
TEST_F(ReconnectEndToEnd, AClickBeforeTheServerListensGetsBackOnceItDoes) {
    StartServer("1");
    const std::filesystem::path picture = work / "back-after-one-click.png";
    StartDrive("player",
               "1 join 3\n"
               "2 sit 0\n"
               "3 hear \"the lost-connection cover shows\"\n"
               "4 press disconnectCtrl\n"
               "5 hear \"Welcome to Baizeline Game\" 2\n"
               "6 hear \"lobby shown\" 2\n"
               "7 wait 90\n"
               "8 read lobbyProfileDisp\n"
               "9 snap \"" + picture.string() + "\"\n",
               {"--size", "950x700"});
    AwaitServer("sat at table 3 seat 0");
    const int port = gamePort;
    childprocess::stop(server);
    AwaitDrive(0, "nobody answered; asking again");
    const std::filesystem::path again = work / "again";
    std::filesystem::create_directories(again);
    ASSERT_EQ(childprocess::startDevServer(BAIZE_DEVSERVER_PROGRAM, again, "1", server, true,
                                           {"--port", std::to_string(port), "--starting-cash", "12345"}),
              port)
        << childprocess::readAll(again / "server.log");
    EXPECT_EQ(childprocess::waitFor(drives[0], kWaitProcessorSeconds), 0) << Tail(drives[0].output);

    const std::string log = childprocess::readAll(drives[0].output);
    EXPECT_EQ(childprocess::countOf(log, "press on disconnectCtrl"), 1u) << "one click";
    EXPECT_EQ(log.find("CGateway."), std::string::npos) << "no lobby-selection window: " << Tail(drives[0].output);
    const auto panel = childprocess::linesWith(log, "read lobbyProfileDisp: ");
    ASSERT_EQ(panel.size(), 1u) << Tail(drives[0].output);
    EXPECT_NE(panel[0].find("$123.45"), std::string::npos) << "the new server's cash: " << panel[0];
    EXPECT_EQ(childprocess::countOf(childprocess::readAll(again / "server.log"), "logged in as"), 1u);
    EXPECT_TRUE(std::filesystem::is_regular_file(picture));
}

// Right after the player's own strike, the table's content reaches past the window and the
// cover drawn over it with it: the drive's press on the cover lands inside the window, where
// the player sees it, and logs in again like any click there.
TEST_F(ReconnectEndToEnd, APressOnTheCoverRightAfterTheOwnStrikeLogsInAgain) {
    StartServer("1", {"--exact-shots"});
    StartDrive("player",
               "1 join 3\n2 sit 0\n3 start\n4 strike 0 60 0 0 0\n"
               "5 hear \"the lost-connection cover shows\"\n"
               "6 hold\n"
               "7 press disconnectCtrl\n"
               "8 hear \"Welcome to Baizeline Game\" 2\n"
               "9 hear \"lobby shown\" 2\n");
    StartDrive("other", "1 join 3\n2 sit 1\n3 start\n4 hear \"the lost-connection cover shows\"\n");
    AwaitServer("strike at table 3 relayed");
    AwaitDrive(0, "strike at table 3 sent");
    const int port = gamePort;
    RestartServerOnTheSamePort(0, "the lost-connection cover shows");
    childprocess::closeInput(drives[0]);
    EXPECT_EQ(childprocess::waitFor(drives[0], kWaitProcessorSeconds), 0) << Tail(drives[0].output);
    const std::string log = childprocess::readAll(drives[0].output);
    EXPECT_NE(log.find("press on disconnectCtrl"), std::string::npos) << Tail(drives[0].output);
    EXPECT_NE(log.find("Reconnect: back to 127.0.0.1:" + std::to_string(port)), std::string::npos) << Tail(drives[0].output);
}

// The server goes away while the player is in the lobby: the same way back as at a table, the
// cover whose click logs in again ("click anywhere to login"), and the lists of the lost
// connection let its players go. (The lobby-selection window it used to open lists nothing
// without the server's page, and its clicks led nowhere.) The other player's row is in the
// lobby's player list before, gone under the cover, and back once both are logged in again.
TEST_F(ReconnectEndToEnd, InTheLobbyTheCoverLogsInAgainAndTheListsLetTheLostPlayersGo) {
    StartServer("1");
    // The other player logs in again too and stays until the test ends (stopped then).
    StartDrive("other", "1 hear \"lobby shown\"\n2 hold\n3 press disconnectCtrl\n4 hear \"Welcome to Baizeline Game\" 2\n"
                        "5 hear \"a line never said\"\n");
    AwaitServer("logged in as");
    // The lobby shows before the server has answered the login: the walks wait for the room's
    // players (message 9, sent after the login's answer), not for a count of frames.
    StartDrive("player",
               "1 hear \"message_id: 9,\"\n"
               "3 layout before\n"
               "4 hear \"the lost-connection cover shows\"\n"
               "5 wait 30\n"
               "6 layout lost\n"
               "7 hold\n"
               "8 press disconnectCtrl\n"
               "9 hear \"message_id: 9,\" 2\n"
               "11 layout back\n",
               {"--layout-dir", work.string(), "--size", "950x700"});
    // Each walk by its own name: a drive that sweeps the screens it reaches writes a line of
    // widgets for every screen, and a wait on those would end the server before the first walk.
    AwaitDrive(1, "layout before 950x700: ");
    const int port = gamePort;
    const std::filesystem::path serverLogAgain = RestartServerOnTheSamePort(1, "layout lost 950x700: ");
    // The other player first, so the player's new list holds him again.
    childprocess::closeInput(drives[0]);
    ASSERT_TRUE(childprocess::waitForText(serverLogAgain, "logged in as", kWaitProcessorSeconds, 1, Movers()))
        << childprocess::readAll(serverLogAgain);
    childprocess::closeInput(drives[1]);
    EXPECT_EQ(childprocess::waitFor(drives[1], kWaitProcessorSeconds), 0) << Tail(drives[1].output);

    const std::string log = childprocess::readAll(drives[1].output);
    const std::string address = "127.0.0.1:" + std::to_string(port);
    const std::size_t lost = log.find("closeHandler");
    ASSERT_NE(lost, std::string::npos) << Tail(drives[1].output);
    EXPECT_NE(log.find("Disconnected from Server (timeout) - Click Anywhere to Reconnect.", lost), std::string::npos)
        << Tail(drives[1].output);
    EXPECT_EQ(log.find("please rejoin a room"), std::string::npos) << "no lobby-selection window: " << Tail(drives[1].output);
    EXPECT_NE(log.find("press on disconnectCtrl"), std::string::npos) << Tail(drives[1].output);
    EXPECT_NE(log.find("Reconnect: back to " + address), std::string::npos) << Tail(drives[1].output);
    EXPECT_EQ(childprocess::countOf(log, "connecting to " + address), 2u) << Tail(drives[1].output);

    // The other player's row, by his name as the first server gave it.
    const auto walk = [&](const std::string& name) { return childprocess::readAll(work / (name + "-950x700.txt")); };
    const std::string before = walk("before"), under = walk("lost"), back = walk("back");
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(under.empty());
    ASSERT_FALSE(back.empty());
    const std::string serverLog = childprocess::readAll(work / "server.log");
    const std::string said = "logged in as \"";
    const std::size_t named = serverLog.find(said);
    ASSERT_NE(named, std::string::npos) << serverLog;
    const std::size_t from = named + said.size();
    const std::string otherName = serverLog.substr(from, serverLog.find('"', from) - from);
    ASSERT_FALSE(otherName.empty()) << serverLog;
    const std::string row = "commonCtrl/playerList/(TextField) \"" + otherName + "\"";
    EXPECT_NE(before.find(row), std::string::npos) << otherName << "\n" << before;
    EXPECT_EQ(under.find("\"" + otherName + "\""), std::string::npos) << otherName << " stays listed under the cover\n" << under;
    EXPECT_NE(under.find("click anywhere to login"), std::string::npos) << under;
    EXPECT_EQ(back.find("click anywhere to login"), std::string::npos) << back;
    EXPECT_NE(back.find(row), std::string::npos)
        << otherName << " listed again\n" << back;
}

// Past --max-connections the server does not close a connection without a word: it refuses
// it as a full room refuses a login, with its reason, and the client shows that reason, not a
// time-out. The reason stands in the middle of the screen, where the connecting status stood,
// over everything (a chat line lies under pop-ups), and stays: no lobby-selection window is
// forced over it, neither at once nor when the connect status would have timed out.
TEST_F(ReconnectEndToEnd, AConnectionPastTheServersCapIsToldWhyAndTheClientSaysSo) {
    StartServer("1", {"--max-connections", "1"});
    StartDrive("first", "1 hear \"lobby shown\"\n2 hold\n");
    AwaitServer("logged in as");
    StartDrive("second", "1 hear \"The server is full\"\n"
                         "2 read connectStatus\n"
                         "3 wait 600\n"  // past the 16 ticks of the connect status's timer
                         "4 read commonCtrl\n"
                         "5 read connectStatus\n");
    EXPECT_EQ(childprocess::waitFor(drives[1], kWaitProcessorSeconds), 0) << Tail(drives[1].output);
    AwaitServer("connection refused: 1 connections open");
    const std::string log = childprocess::readAll(drives[1].output);
    const std::string reason = "The server is full: no more connections are taken";
    EXPECT_NE(log.find(reason), std::string::npos) << Tail(drives[1].output);
    EXPECT_NE(log.find("the server closed the connection after refusing the login"), std::string::npos)
        << Tail(drives[1].output);
    EXPECT_EQ(log.find("(timeout)"), std::string::npos) << "a refusal is no time-out: " << Tail(drives[1].output);
    EXPECT_EQ(log.find("lost-connection cover"), std::string::npos) << Tail(drives[1].output);
    EXPECT_EQ(childprocess::countOf(log, "read connectStatus: " + reason), 2u) << Tail(drives[1].output);
    const auto screen = childprocess::linesWith(log, "read commonCtrl: ");
    ASSERT_EQ(screen.size(), 1u) << Tail(drives[1].output);
    EXPECT_EQ(screen[0].find("Select Lobby"), std::string::npos) << "a window over the reason: " << screen[0];
    EXPECT_EQ(childprocess::countOf(childprocess::readAll(work / "server.log"), "logged in as"), 1u);
}

} // namespace
