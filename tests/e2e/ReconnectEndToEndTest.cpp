// A lost connection end to end: the server goes away under a seated player and starts again on
// the same port; a pointer click on the lost-connection overlay ("click anywhere to login")
// logs the client in again there, back in the lobby, with the old table's game buttons gone.
#include "support/DriveRunFixture.h"

#include <string>

namespace {

class ReconnectEndToEnd : public DriveRunFixture {};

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
    childprocess::stop(server);
    AwaitDrive(0, "the lost-connection cover shows");

    const std::filesystem::path again = work / "again";
    std::filesystem::create_directories(again);
    ASSERT_EQ(childprocess::startDevServer(BAIZE_DEVSERVER_PROGRAM, again, "1", server, true,
                                           {"--port", std::to_string(port)}),
              port)
        << childprocess::readAll(again / "server.log");
    childprocess::closeInput(drives[0]);
    EXPECT_EQ(childprocess::waitFor(drives[0], kTimeoutSeconds), 0) << Tail(drives[0].output);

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
    const std::string serverLog = childprocess::readAll(again / "server.log");
    EXPECT_EQ(childprocess::countOf(serverLog, "logged in as"), 1u) << serverLog;
}

} // namespace
