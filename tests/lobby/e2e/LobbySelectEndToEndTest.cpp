// The lobby selection and quick match end to end: baize-devserver serves three lobbies from one process, each
// on its own port (an open one, a locked one, a full one) and lists them on its gateway page;
// headless clients (baize-drive --guest) open the lobby-selection window, choose a lobby and
// log in there, or are refused with the reason shown to them.
//
// Every process writes its output to a file in a scratch folder of its own; the checks read
// the server's log and the clients' trace lines (the drive prints every trace line). Waits
// are on lines appearing, with generous limits that only stop a run that went wrong.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using childprocess::Process;
using childprocess::readAll;
using childprocess::spawn;
using childprocess::stop;
using childprocess::waitFor;
using childprocess::countOf;
using childprocess::waitForText;

// A plain GET of `path` from 127.0.0.1:port; the whole response.
std::string httpGet(int port, const std::string& path) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return "";
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string out;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        if (send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
            char buf[4096];
            for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) out.append(buf, static_cast<std::size_t>(n));
        }
    }
    close(fd);
    return out;
}

class LobbySelectEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        work = childprocess::freshTestFolder(BAIZE_E2E_WORK_DIR,
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        gamePort = childprocess::startDevServer(BAIZE_DEVSERVER_PROGRAM, work, "5", server);
        ASSERT_NE(gamePort, 0) << readAll(work / "server.log");
        ASSERT_TRUE(waitForText(work / "server.log", "(open, locked, full)", 60, 1, &server))
            << "the server never listed its lobbies: " << readAll(work / "server.log");
        std::istringstream log(readAll(work / "server.log"));
        for (std::string word; log >> word;) {
            if (word == "http") log >> httpPort;
            if (word == "lobbies") {
                int port = 0;
                while (log >> port) ports.push_back(port);
                break;
            }
        }
        ASSERT_EQ(ports.size(), 3u);
        ASSERT_NE(httpPort, 0);
    }
    void TearDown() override {
        for (auto& d : drives) stop(d);
        stop(server);
    }

    // A guest in local mode whose first lobby is `port`, reading the gateway page from the
    // server's HTTP port.
    Process& startDrive(const std::string& name, const std::string& script, int port) {
        const fs::path scriptFile = work / (name + ".script");
        std::ofstream(scriptFile) << script;
        std::vector<std::string> args{BAIZE_DRIVE_PROGRAM, "--guest", "--script", scriptFile.string(), "--size",
                                      "950x700", "--http"};
        drives.push_back(spawn(args, work / (name + ".log"),
                               {"BAIZE_LOCAL=1", "BAIZE_LOCAL_PORT=" + std::to_string(port),
                                "BAIZE_WEB_BASE=http://127.0.0.1:" + std::to_string(httpPort),
                                "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
                               BAIZE_BUILD_DIR));
        return drives.back();
    }

    fs::path work;
    Process server;
    std::vector<Process> drives;
    int gamePort = 0, httpPort = 0;
    std::vector<int> ports;
};

} // namespace

TEST_F(LobbySelectEndToEnd, TheGatewayPageListsThreeLobbiesOfOneProcess) {
    EXPECT_EQ(ports[0], gamePort);
    const std::string page = httpGet(httpPort, "/vardrel_bz/index.php?time=1");
    ASSERT_NE(page.find("200 OK"), std::string::npos) << page;
    for (int port : ports) EXPECT_NE(page.find("127.0.0.1:" + std::to_string(port)), std::string::npos) << page;
    // The locked lobby says so; the full one lists as many players as a client's lobby holds.
    EXPECT_NE(page.find("<td>Locked</td><td>A locked lobby</td><td>127.0.0.1:" + std::to_string(ports[1]) +
                        "</td><td>80</td><td>0</td><td>true</td>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<td>Full</td><td>A full lobby</td><td>127.0.0.1:" + std::to_string(ports[2]) +
                        "</td><td>80</td><td>80</td><td>false</td>"),
              std::string::npos)
        << page;
}

// A guest whose first lobby is the full one: the server refuses the login, the client shows
// why, and the lobby-selection window, opened by the lobby's tab, logs it in to the open lobby.
TEST_F(LobbySelectEndToEnd, RefusedByTheFullLobbyTheGuestChoosesTheOpenOne) {
    Process& d = startDrive("chooser",
                            "1 hear \"The lobby is full\"\n"
                            "2 lobby 1\n"
                            "3 hear \"logged in Development Lobby\"\n",
                            ports[2]);
    EXPECT_EQ(waitFor(d, 600), 0) << readAll(work / "chooser.log").substr(0, 6000);
    const std::string log = readAll(work / "chooser.log");
    const std::string serverLog = readAll(work / "server.log");
    EXPECT_NE(serverLog.find("login refused: The lobby is full"), std::string::npos) << serverLog;
    EXPECT_NE(log.find("click on the \"Lobby Select\" tab"), std::string::npos) << log;
    EXPECT_NE(log.find("click on lobby row 1"), std::string::npos) << log;
    EXPECT_NE(log.find("connecting to 127.0.0.1:" + std::to_string(gamePort)), std::string::npos) << log;
    EXPECT_EQ(countOf(serverLog, "logged in as"), 1u) << serverLog;
}

// The locked lobby's row takes no click, so a client gets there only on a stale page or a
// remembered port: the server refuses the login and the client shows why.
TEST_F(LobbySelectEndToEnd, TheServerRefusesTheLockedLobby) {
    Process& d = startDrive("locked", "1 hear \"The lobby is locked\"\n", ports[1]);
    EXPECT_EQ(waitFor(d, 600), 0) << readAll(work / "locked.log").substr(0, 4000);
    const std::string log = readAll(work / "locked.log");
    EXPECT_EQ(log.find("ReceiveLoginResult: loginType:"), std::string::npos) << "the login was taken";
    const std::string serverLog = readAll(work / "server.log");
    EXPECT_NE(serverLog.find("login refused: The lobby is locked"), std::string::npos) << serverLog;
    EXPECT_EQ(serverLog.find("logged in as"), std::string::npos) << serverLog;
}

// Quick match: two guests press "Find Match" and the server's pairing seats them at one table,
// where both press Start and the game begins; a third guest who searches alone waits.
TEST_F(LobbySelectEndToEnd, QuickMatchSeatsTwoSearchersAndTheThirdWaits) {
    // The drives stay until the test has seen what it waits for, then are stopped.
    const std::string pair = "1 findmatch\n2 start\n3 hear \"never said\"\n";
    startDrive("first", pair, gamePort);
    startDrive("second", pair, gamePort);
    ASSERT_TRUE(waitForText(work / "server.log", "game starts at table", 600, 1, &server))
        << readAll(work / "server.log");
    startDrive("third", "1 findmatch\n2 hear \"never said\"\n", gamePort);
    ASSERT_TRUE(waitForText(work / "server.log", "find game: nobody else searches; waiting", 600, 1, &server))
        << readAll(work / "server.log");
    for (auto& d : drives) stop(d);

    const std::string serverLog = readAll(work / "server.log");
    EXPECT_EQ(countOf(serverLog, "quick match with"), 1u) << serverLog;
    EXPECT_EQ(countOf(serverLog, "joined table"), 2u) << "the third never sat: " << serverLog;
    const std::size_t paired = serverLog.find("quick match with");
    const std::size_t table = serverLog.find("at table ", paired);
    ASSERT_NE(table, std::string::npos);
    const std::string t = serverLog.substr(table + 9, serverLog.find('\n', table) - table - 9);
    for (const char* seat : {" seat 0", " seat 1"})
        EXPECT_EQ(countOf(serverLog, "joined table " + t + seat), 1u) << "at table " << t << seat << ": " << serverLog;
    EXPECT_NE(serverLog.find("game starts at table " + t), std::string::npos) << serverLog;
    // Each paired client took its own seat from the server's join and pressed Start there.
    for (const char* name : {"first", "second"}) {
        const std::string log = readAll(work / (std::string(name) + ".log"));
        EXPECT_NE(log.find("click on \"Find Match\""), std::string::npos) << name;
        EXPECT_NE(log.find("Start pressed"), std::string::npos) << name;
    }
    EXPECT_EQ(readAll(work / "third.log").find("Start pressed"), std::string::npos);
}

// The lobby's news over the server's HTTP port: the document names the server's own
// pictures, and a guest's lobby shows the news and takes every banner from there.
TEST_F(LobbySelectEndToEnd, TheLobbyTakesItsNewsFromTheServer) {
    const std::string news = httpGet(httpPort, "/news.json");
    ASSERT_NE(news.find("200 OK"), std::string::npos) << news;
    EXPECT_NE(news.find("\"headline\""), std::string::npos) << news;
    EXPECT_NE(httpGet(httpPort, "/pictures/banner-cues.png?w=234&h=32").find("image/png"), std::string::npos);
    Process& d = startDrive("reader",
                            "1 hear \"news shown: Weekend run-out race, 3 banners\"\n"
                            "2 hear \"banner arrived: http://127.0.0.1:" + std::to_string(httpPort) +
                                "/pictures/banner-lobbies.png\"\n",
                            gamePort);
    EXPECT_EQ(waitFor(d, 600), 0) << readAll(work / "reader.log").substr(0, 6000);
}
