// The way back from a lost connection when what answers first is not a server: a relay or a
// forwarded port in front of a server that is down or restarting takes the connection and
// closes it before the login is answered. The click on the cover goes on asking, as it does
// while nothing listens, and the player is in once a server answers: one click, no
// lobby-selection window, and the figures shown are the new server's. While the connection
// is lost the lobby shows no figures of the server that went away.
//
// The stand-in for the relay is the test's own loopback listener on the server's port: it
// takes two connections and closes each at once, then gives the port back to a real server.
#include "support/DriveRunFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A listening socket on 127.0.0.1:port; -1 with errno when it cannot be had.
int listenOn(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<std::uint16_t>(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(fd, 8) != 0) {
        const int why = errno;
        ::close(fd);
        errno = why;
        return -1;
    }
    return fd;
}

class WayBackEndToEnd : public DriveRunFixture {
protected:
    void TearDown() override {
        if (listener_ >= 0) ::close(listener_);
        DriveRunFixture::TearDown();
    }

    // Takes the next connection on the listener and closes it at once, unread. False when the
    // drive gave up meanwhile: it ended, said `giveUp`, or spent the wait's processor time.
    bool AcceptAndClose(std::size_t drive, const std::string& giveUp) {
        const double from = childprocess::processorSeconds(drives[drive]);
        for (;;) {
            // The slices only let the drive's state be looked at between connections.
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 200) > 0) {
                const int c = ::accept(listener_, nullptr, nullptr);
                if (c >= 0) {
                    ::close(c);
                    return true;
                }
            }
            if (!childprocess::running(drives[drive])) return false;
            if (childprocess::readAll(drives[drive].output).find(giveUp) != std::string::npos) return false;
            if (childprocess::processorSeconds(drives[drive]) - from > kWaitProcessorSeconds) return false;
        }
    }

    int listener_ = -1;
};

TEST_F(WayBackEndToEnd, AClickGetsInOnceAServerAnswersThoughTwoConnectionsClosedFirst) {
    StartServer("1");
    StartDrive("player",
               // The room's players come after the login's answer, with the player's record.
               "1 hear \"message_id: 9,\"\n"
               "2 wait 30\n"
               "3 read lobbyProfileDisp\n"
               "4 hear \"the lost-connection cover shows\"\n"
               "5 wait 30\n"
               "6 read lobbyProfileDisp\n"
               "7 hold\n"
               "8 press disconnectCtrl\n"
               "9 hear \"message_id: 9,\" 2\n"
               "10 wait 30\n"
               "11 read lobbyProfileDisp\n");
    // The first server goes once the player has seen its figures.
    AwaitDrive(0, "read lobbyProfileDisp");
    const int port = gamePort;
    childprocess::stop(server);
    AwaitDrive(0, "the lost-connection cover shows");
    listener_ = listenOn(port);
    ASSERT_GE(listener_, 0) << "port " << port << ": " << std::strerror(errno);
    // The click waits in `hold` until the listener stands in the server's place.
    childprocess::closeInput(drives[0]);

    // Before the fix a closed connection left the player in the lobby with its window.
    const std::string lostInLobby = "please rejoin a room";
    for (int n = 1; n <= 2; ++n)
        ASSERT_TRUE(AcceptAndClose(0, lostInLobby))
            << "the client did not connect a " << (n == 1 ? "first" : "second") << " time\n" << Tail(drives[0].output);
    ::close(listener_);
    listener_ = -1;

    const std::filesystem::path again = work / "again";
    std::filesystem::create_directories(again);
    ASSERT_EQ(childprocess::startDevServer(BAIZE_DEVSERVER_PROGRAM, again, "1", server, true,
                                           {"--port", std::to_string(port), "--starting-cash", "12345"}),
              port)
        << childprocess::readAll(again / "server.log");
    EXPECT_EQ(childprocess::waitFor(drives[0], kWaitProcessorSeconds), 0) << Tail(drives[0].output);

    const std::string log = childprocess::readAll(drives[0].output);
    EXPECT_EQ(childprocess::countOf(log, "press on disconnectCtrl"), 1u) << "one click";
    EXPECT_GE(childprocess::countOf(log, "the way back is asked for again"), 2u) << Tail(drives[0].output);
    EXPECT_EQ(log.find(lostInLobby), std::string::npos) << Tail(drives[0].output);
    EXPECT_EQ(log.find("CGateway."), std::string::npos) << "no lobby-selection window: " << Tail(drives[0].output);
    EXPECT_EQ(log.find("the cover shows again"), std::string::npos) << Tail(drives[0].output);
    EXPECT_EQ(childprocess::countOf(childprocess::readAll(again / "server.log"), "logged in as"), 1u);

    const auto panel = childprocess::linesWith(log, "read lobbyProfileDisp: ");
    ASSERT_EQ(panel.size(), 3u) << Tail(drives[0].output);
    EXPECT_NE(panel[0].find("vCash:"), std::string::npos) << "the first server's figures: " << panel[0];
    EXPECT_EQ(panel[1].find('$'), std::string::npos) << "the lost server's cash under the cover: " << panel[1];
    EXPECT_EQ(panel[1].find("vCash:"), std::string::npos) << panel[1];
    EXPECT_NE(panel[2].find("$123.45"), std::string::npos) << "the new server's cash: " << panel[2];
}

// The same loss with the player seated at a table: his click on the cover takes him to the
// lobby while the way back runs, and with no server to answer the cover comes back there. The
// lobby's panel, made afresh for that lobby while the lost login's records are still held,
// shows his name and none of the lost server's figures, during the way back and under the cover.
TEST_F(WayBackEndToEnd, ALossAtATableShowsNoFiguresThroughTheWayBackAndUnderTheCover) {
    StartServer("1");
    StartDrive("player",
               "1 join 5\n"
               "2 sit 0\n"
               "3 hear \"the lost-connection cover shows\"\n"
               "4 hold\n"
               "5 press disconnectCtrl\n"
               // The first connection was the login's; the second is the way back's.
               "6 hear \"connecting to \" 2\n"
               "7 read lobbyProfileDisp\n"
               // With no server the way back gives up after 8 s of the client's clock (480
               // frames). A drive that listens for a line lets each frame wait on the network
               // (a tenth of a second each, here with nothing to come), so the frames are
               // let pass first; the line then decides.
               "8 wait 480\n"
               "8 hear \"the cover shows again\"\n"
               "9 wait 10\n"
               "10 read lobbyProfileDisp\n");
    AwaitServer("sat at table 5 seat 0");
    const std::string serverLog = childprocess::readAll(work / "server.log");
    const std::size_t named = serverLog.find("logged in as \"");
    ASSERT_NE(named, std::string::npos) << serverLog;
    const std::size_t from = named + std::string("logged in as \"").size();
    const std::string name = serverLog.substr(from, serverLog.find('"', from) - from);
    childprocess::stop(server);
    AwaitDrive(0, "the lost-connection cover shows");
    childprocess::closeInput(drives[0]);
    EXPECT_EQ(childprocess::waitFor(drives[0], kWaitProcessorSeconds), 0) << Tail(drives[0].output);

    const std::string log = childprocess::readAll(drives[0].output);
    const auto panel = childprocess::linesWith(log, "read lobbyProfileDisp: ");
    ASSERT_EQ(panel.size(), 2u) << Tail(drives[0].output);
    for (const std::string& read : panel) {
        SCOPED_TRACE(read);
        EXPECT_NE(read.find(name), std::string::npos) << "his name";
        EXPECT_EQ(read.find('$'), std::string::npos) << "the lost server's cash";
        EXPECT_EQ(read.find("vCash:"), std::string::npos);
        EXPECT_EQ(read.find("lvl "), std::string::npos) << "the lost server's level";
    }
}

} // namespace
