// The development server on real loopback sockets, under abuse: its ports beside another
// server, a reader that must not keep handled frames, a flood from one sender, verified
// administrators, rest states off the table, its own shot clock, a peer that vanished, idle
// connections, a connection cap and a process out of descriptors.
//
// Most tests run baize-devserver as a child process and read its log; the frame reader's
// memory is measured on a PosixServer in this process, since only there can it be asked.
#include "DevHttp.h"
#include "DevServerOptions.h"
#include "InProcessTurns.h"
#include "LoopbackClient.h"
#include "proto/GameMessages.h"
#include "proto/TableMessages.h"
#include "rules/ShotClock.h"
#include "PosixServer.h"
#include "PracticeFlood.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <net/if.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::int32_t kAddend = 4321;
constexpr std::int32_t kCode = 77;

// A port nothing listens on now.
int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// A socket listening on `port`, or -1. A connection of the past that left the port in its
// closing wait does not stop it, as it does not stop the server's own listening socket; on a
// machine busy with other tests' floods most ports have one.
int listenOn(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The server's CPU time so far, user and system, in seconds.
double cpuSeconds(pid_t pid) {
    const std::string stat = childprocess::readAll("/proc/" + std::to_string(pid) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string f;
    long ticks = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> f; ++i)
        if (i >= 14) ticks += std::stol(f);
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

const std::string kGatewayHead = "GET /vardrel_bz/ HTTP/1.0\r\n\r\n";

// What the HTTP port answers `request` with, up to its close (a deadline for the answer,
// should another program hold the port).
std::string AnswerTo(int port, const std::string& request) {
    LoopbackClient c(port, 0, 0);
    if (!c.SendRaw(std::vector<std::uint8_t>(request.begin(), request.end()))) return "";
    timeval patience{60, 0};
    setsockopt(c.fd(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    std::string response;
    char buf[4096];
    for (ssize_t n; (n = recv(c.fd(), buf, sizeof buf, 0)) > 0;) response.append(buf, static_cast<std::size_t>(n));
    return response;
}

// How many times `text` holds `part`.
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct RunningServer {
    childprocess::Process process;
    fs::path log;
    int game = 0, http = 0;
};

class DevServerSockets : public ::testing::Test {
protected:
    void SetUp() override {
        work = childprocess::freshTestFolder(BAIZE_DEVSERVER_WORK_DIR, ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        for (auto& s : servers) childprocess::stop(s.process);
    }

    // Starts baize-devserver with `args` (through /bin/sh when `shellPrefix` is given, to
    // set a limit first) and waits for its listening line; game == 0 when it never came.
    RunningServer& Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                         const std::string& shellPrefix = "") {
        RunningServer s;
        s.log = work / ("server" + std::to_string(servers.size()) + ".log");
        std::vector<std::string> argv{BAIZE_DEVSERVER_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        if (!shellPrefix.empty()) {
            std::string line = shellPrefix + "; exec";
            for (const auto& a : argv) line += " '" + a + "'";
            argv = {"/bin/sh", "-c", line};
        }
        std::vector<std::string> fullEnv{"BAIZE_FRAME_ADDEND=" + std::to_string(kAddend),
                                         "BAIZE_MESSAGE_CODE=" + std::to_string(kCode)};
        fullEnv.insert(fullEnv.end(), env.begin(), env.end());
        s.process = childprocess::spawn(argv, s.log, fullEnv, work);
        const auto until = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < until && s.game == 0) {
            std::istringstream words(childprocess::readAll(s.log));
            for (std::string w; words >> w;) {
                if (w == "game") words >> s.game;
                if (w == "http") words >> s.http;
            }
            int status = 0;
            if (s.game == 0 && waitpid(s.process.pid, &status, WNOHANG) == s.process.pid) {
                s.process.pid = -1;
                s.process.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        servers.push_back(std::move(s));
        return servers.back();
    }
    std::string Log(const RunningServer& s) const { return childprocess::readAll(s.log); }
    // Waits until the server's log holds `part`.
    bool WaitForLog(const RunningServer& s, const std::string& part, int seconds = 60) const {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < until) {
            if (Log(s).find(part) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // How many times the server's log holds `part`, and a wait until it holds it `n` times.
    int CountInLog(const RunningServer& s, const std::string& part) const { return occurrences(Log(s), part); }
    bool WaitForCount(const RunningServer& s, const std::string& part, int n, int seconds = 60) const {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (CountInLog(s, part) < n && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return CountInLog(s, part) >= n;
    }
    std::unique_ptr<LoopbackClient> Connect(const RunningServer& s) {
        return std::make_unique<LoopbackClient>(s.game, kAddend, kCode);
    }
    // Alice and Bob seated at table 0, their game started; `breaker` is the one to play. With
    // `guests`, two guests instead, as the client logs one in ("Guest" and a uid of its own
    // making): their login answers (the uid and the key the server gave each) go there, a's
    // first.
    void StartGame(const RunningServer& s, std::unique_ptr<LoopbackClient>& a, std::unique_ptr<LoopbackClient>& b,
                   LoopbackClient*& breaker, LoopbackClient*& other, Clock::time_point* startSent = nullptr,
                   std::vector<proto::LoginResult>* guests = nullptr) {
        a = Connect(s);
        b = Connect(s);
        std::string uids[] = {"1001", "1002"};
        if (guests) {
            guests->clear();
            for (auto* c : {a.get(), b.get()}) {
                c->SendLogin("Guest", "clock-" + std::to_string(guests->size()));
                auto answer = c->WaitFor(proto::mSG_LOGIN_RESULT);
                ASSERT_TRUE(answer);
                guests->push_back(proto::LoginResult::Read(*answer));
                ASSERT_GE(guests->back().idx, 0);
                uids[guests->size() - 1] = guests->back().uid;
            }
        } else {
            ASSERT_GE(a->Login("Alice", uids[0]).value_or(-1), 0);
            ASSERT_GE(b->Login("Bob", uids[1]).value_or(-1), 0);
        }
        int seat = 0;
        for (auto* c : {a.get(), b.get()}) {
            c->Send(c->Msg(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{uids[seat], 0, seat}));
            ++seat;
            ASSERT_TRUE(c->WaitFor(proto::mSG_TABLE_DETAILS_RECEIVE));
        }
        seat = 0;
        for (auto* c : {a.get(), b.get()}) {
            if (startSent && seat == 1) *startSent = Clock::now();
            c->Send(c->Msg(proto::mSG_PRESSED_START_SEND, proto::SeatNumber{0, seat++, 1}));
        }
        // The second press starts the game; its relay names the breaker.
        const auto secondPress = [](MyByteArray m) {
            const proto::PressedStart p = proto::PressedStart::Read(m);
            return p.table == 0 && p.seat == 1;
        };
        auto started = a->WaitFor(proto::mSG_PRESSED_START_RECEIVE, 60, secondPress);
        ASSERT_TRUE(started);
        const bool seat0Breaks = proto::PressedStart::Read(*started).turn1P == 1;
        breaker = seat0Breaks ? a.get() : b.get();
        other = seat0Breaks ? b.get() : a.get();
        ASSERT_TRUE(b->WaitFor(proto::mSG_PRESSED_START_RECEIVE, 60, secondPress));
    }

    fs::path work;
    // A deque: Start hands out references that must outlive the next Start.
    std::deque<RunningServer> servers;
};

// -- ports ---------------------------------------------------------------------------------------------

TEST_F(DevServerSockets, TheHttpPortFollowsTheGamePortUnlessGiven) {
    // Two servers side by side, each with only its game port: both listen, each on its own
    // HTTP port, and each HTTP port serves that server's gateway page.
    const RunningServer& one = Start({"--port", std::to_string(freePort())});
    const RunningServer& two = Start({"--port", std::to_string(freePort())});
    for (const RunningServer* s : {&one, &two}) {
        ASSERT_NE(s->game, 0) << Log(*s);
        EXPECT_NE(s->http, 0) << Log(*s);
        EXPECT_NE(s->http, s->game);
        const std::string response = AnswerTo(s->http, kGatewayHead);
        EXPECT_NE(response.find("127.0.0.1:" + std::to_string(s->game)), std::string::npos)
            << "the page names its own game port: " << response;
    }
    EXPECT_NE(one.http, two.http);

    // The port after the game port is taken: a free one serves, and the line says which. The
    // pair is sought below the kernel's range for outgoing connections, which other tests'
    // floods fill on a busy machine.
    int game = 0, blocker = -1;
    std::mt19937 pick(static_cast<unsigned>(getpid()));
    for (int attempt = 0; attempt < 200 && blocker < 0; ++attempt) {
        game = std::uniform_int_distribution<int>(20000, 30000)(pick);
        const int probe = listenOn(game);
        if (probe < 0) continue;
        close(probe);
        blocker = listenOn(game + 1);
    }
    ASSERT_GE(blocker, 0) << "no free pair of ports from 20000 to 30001";
    const RunningServer& three = Start({"--port", std::to_string(game)});
    close(blocker);
    EXPECT_EQ(three.game, game) << Log(three);
    EXPECT_NE(three.http, 0) << Log(three);
    EXPECT_NE(three.http, game + 1);

    // --http-port wins.
    const int http = freePort();
    const RunningServer& four = Start({"--port", "0", "--http-port", std::to_string(http)});
    EXPECT_EQ(four.http, http) << Log(four);
}

// -- the frame reader --------------------------------------------------------------------------------

TEST(DevServerFrameReader, HandledFramesAreNotKeptWhenEveryWriteEndsInsideAFrame) {
    DevServer::Options options;
    options.frameAddend = kAddend;
    options.messageCode = kCode;
    PosixServer server(options, {});
    ASSERT_TRUE(Listens(server));
    LoopbackClient client(server.gamePort(), kAddend, kCode);
    ASSERT_TRUE(client.connected());
    client.SendLogin("Alice", "1001");
    for (int i = 0; i < 100 && !server.server().uidOf(1); ++i) server.RunOnce(50);
    ASSERT_TRUE(server.server().uidOf(1));

    // 20-byte frames (a colour change), sent so that every write ends halfway into one.
    const std::vector<std::uint8_t> frame =
        client.Frame(client.Msg(proto::mSG_TEXTCOLOR_CHANGE, proto::OneNumber{0x123456}));
    ASSERT_EQ(frame.size(), 20u);
    std::vector<std::uint8_t> stream;
    for (int i = 0; i < 10001; ++i) stream.insert(stream.end(), frame.begin(), frame.end());
    std::size_t most = 0;
    for (std::size_t at = 0; at + 30 <= stream.size(); at += at == 0 ? 10 : 20) {
        const std::size_t chunk = at == 0 ? 10 : 20;
        ASSERT_TRUE(client.SendRaw(std::vector<std::uint8_t>(stream.begin() + static_cast<std::ptrdiff_t>(at),
                                                             stream.begin() + static_cast<std::ptrdiff_t>(at + chunk))));
        // On loopback the chunk is there at once; one turn reads it.
        server.RunOnce(50);
        most = std::max(most, server.server().heldInput(1));
    }
    EXPECT_TRUE(server.server().uidOf(1)) << "still connected";
    EXPECT_LT(most, frame.size()) << "the reader holds no more than the frame not yet whole";
}

// -- what one connection may cost the others --------------------------------------------------------

// Practice rounds as a flooding client writes them in one go.
std::vector<std::uint8_t> practiceFlood(const LoopbackClient& from, const std::string& uid, std::int32_t table, int rounds) {
    std::vector<std::uint8_t> flood;
    for (int r = 0; r < rounds; ++r) {
        for (const MyByteArray& m : PracticeFloodRound(kCode, uid, table, r)) {
            const auto f = from.Frame(m);
            flood.insert(flood.end(), f.begin(), f.end());
        }
    }
    return flood;
}

// A flood of strikes no longer runs the server's copy of the table hundreds of times before
// anyone else is heard: a line chatted in the lobby after the flood was written is relayed in
// the first turn, beside one strike, and the flood's strikes follow one a turn, none lost.
TEST(DevServerTurns, AStrikeFloodIsTakenAStrikeATurnWhileOthersAreHeard) {
    DevServer::Options options;
    options.frameAddend = kAddend;
    options.messageCode = kCode;
    std::vector<std::string> log;
    PosixServer server(options, [&](const std::string& line) { log.push_back(line); });
    ASSERT_TRUE(Listens(server));
    LoopbackClient flooder(server.gamePort(), kAddend, kCode), watcher(server.gamePort(), kAddend, kCode),
        writer(server.gamePort(), kAddend, kCode);
    flooder.SendLogin("Flooder", "1001");
    ASSERT_TRUE(TurnUntil(server, [&] { return server.server().userCount() == 1; }));
    watcher.SendLogin("Watcher", "1002");
    writer.SendLogin("Writer", "1003");
    ASSERT_TRUE(TurnUntil(server, [&] { return server.server().userCount() == 3; }));
    // The lobby's practice button seats the flooder at table 0; the watcher looks on.
    flooder.Send(flooder.Msg(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{"1001", 99, 0}));
    ASSERT_TRUE(TurnUntil(server, [&] { return server.server().table(0).practice; }));
    watcher.Send(watcher.Msg(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{"1002", 0, -1}));
    ASSERT_TRUE(TurnUntil(server, [&] { return server.server().table(0).watchers.size() == 1; }));
    ReadWhatCame(watcher);
    watcher.Clear();

    // Within one turn's read (and the socket's buffers): all of it used to be simulated in
    // the turn that read it.
    constexpr int kRounds = 330;
    const auto flood = practiceFlood(flooder, "1001", 0, kRounds);
    ASSERT_TRUE(flooder.SendRaw(flood));
    writer.Chat("between the strikes");
    auto isLine = [](MyByteArray m) { return proto::RoomChat::Read(m).text == "between the strikes"; };
    server.RunOnce(0);
    // The lobby's chat comes back to the writer, who is in the lobby.
    ReadWhatCame(writer);
    ReadWhatCame(watcher);
    EXPECT_EQ(writer.Count(proto::mSG_MSGROOM_RECEIVE, isLine), 1u) << "the chat line goes out in the first turn";
    std::size_t strikes = watcher.Count(proto::mSG_GAME_STRIKE_RECEIVE);
    EXPECT_LE(strikes, static_cast<std::size_t>(PosixServer::Limits{}.strikesPerTurn)) << "strikes simulated in one turn";

    int turns = 1;
    watcher.Clear();
    while (strikes < static_cast<std::size_t>(kRounds) && turns < 20 * kRounds) {
        server.RunOnce(10);
        ++turns;
        ReadWhatCame(watcher);
        strikes += watcher.Count(proto::mSG_GAME_STRIKE_RECEIVE);
        watcher.Clear();
    }
    EXPECT_EQ(strikes, static_cast<std::size_t>(kRounds)) << "every strike of the flood is taken";
    EXPECT_GE(turns, kRounds);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("ignored") != std::string::npos; }),
              0);
    EXPECT_TRUE(server.server().uidOf(1)) << "the flooder is still served";
}

// Forty requests for the largest picture: a turn answers a few and writes each answer a
// slice at a time, so the chat line that came with them is relayed in the first turn; every
// picture still arrives whole.
TEST(DevServerTurns, BigPicturesGoOutASliceATurnWhileOthersAreHeard) {
    DevServer::Options options;
    options.frameAddend = kAddend;
    options.messageCode = kCode;
    constexpr int kFetchers = 40;
    PosixServer::Limits limits;
    limits.maxHttpConnections = kFetchers;
    PosixServer server(options, {}, limits);
    ASSERT_TRUE(Listens(server));
    LoopbackClient writer(server.gamePort(), kAddend, kCode), reader(server.gamePort(), kAddend, kCode);
    writer.SendLogin("Writer", "1001");
    reader.SendLogin("Reader", "1002");
    ASSERT_TRUE(TurnUntil(server, [&] { return server.server().userCount() == 2; }));
    ReadWhatCame(reader);
    reader.Clear();

    const std::string request = "GET /pictures/big.png?w=1024&h=512 HTTP/1.0\r\n\r\n";
    const std::vector<std::uint8_t> picture = DevHttp::Picture("big.png", 1024, 512);
    ASSERT_GT(picture.size(), 1500000u);
    std::vector<std::unique_ptr<LoopbackClient>> fetchers;
    for (int i = 0; i < kFetchers; ++i) {
        fetchers.push_back(std::make_unique<LoopbackClient>(server.httpPort(), 0, 0));
        // Accepted as they come: the listening socket's queue is short.
        ASSERT_TRUE(TurnUntil(server, [&] { return server.connectionCount() == static_cast<std::size_t>(3 + i); }));
    }
    for (auto& f : fetchers) ASSERT_TRUE(f->SendRaw(std::vector<std::uint8_t>(request.begin(), request.end())));
    writer.Chat("while the pictures go");
    server.RunOnce(0);

    ReadWhatCame(reader);
    EXPECT_EQ(reader.Count(proto::mSG_MSGROOM_RECEIVE,
                           [](MyByteArray m) { return proto::RoomChat::Read(m).text == "while the pictures go"; }),
              1u);
    int answered = 0;
    for (auto& f : fetchers) {
        int waiting = 0;
        ioctl(f->fd(), FIONREAD, &waiting);
        if (waiting > 0) ++answered;
        EXPECT_LE(static_cast<std::size_t>(waiting), limits.httpWritePerTurn) << "one turn's slice of an answer";
    }
    EXPECT_LE(answered, limits.httpAnswersPerTurn) << "answers made in one turn";

    // The fetchers read as the client's loader does, each until the server closes.
    std::vector<std::string> got(kFetchers);
    std::vector<bool> whole(kFetchers, false);
    auto allWhole = [&] { return std::all_of(whole.begin(), whole.end(), [](bool w) { return w; }); };
    for (int turn = 0; turn < 20000 && !allWhole(); ++turn) {
        server.RunOnce(10);
        for (int i = 0; i < kFetchers; ++i) {
            char buf[65536];
            for (ssize_t n; !whole[i] && (n = recv(fetchers[i]->fd(), buf, sizeof buf, MSG_DONTWAIT)) != -1;) {
                if (n == 0) whole[i] = true;
                got[i].append(buf, static_cast<std::size_t>(n));
            }
        }
    }
    ASSERT_TRUE(allWhole());
    for (const std::string& r : got) {
        ASSERT_EQ(r.rfind("HTTP/1.0 200", 0), 0u) << r.substr(0, 200);
        const std::string body = r.substr(r.find("\r\n\r\n") + 4);
        EXPECT_TRUE(body.size() == picture.size() && std::memcmp(body.data(), picture.data(), body.size()) == 0);
    }
}

// Requests read, answered one a turn and written a slice a turn, with the server's turns
// further apart than the idle time (a loaded machine): an answer that waited for its turn,
// and one whose next slice waits for the next turn, wait on the server, not their peers. The
// readers take what came before each turn, a slice at a time, and every answer comes whole.
TEST(DevServerTurns, AnswersWaitingForTheServerAreNotIdle) {
    DevServer::Options options;
    options.frameAddend = kAddend;
    options.messageCode = kCode;
    PosixServer::Limits limits;
    limits.httpTimeoutMs = 100;
    limits.httpHeadTimeoutMs = 60000;
    limits.httpAnswersPerTurn = 1;
    limits.httpWritePerTurn = 16u << 10;
    limits.pictureTimeShare = 0;
    std::vector<std::string> log;
    PosixServer server(options, [&](const std::string& line) { log.push_back(line); }, limits);
    ASSERT_TRUE(Listens(server));
    const std::string request = "GET /pictures/idle.png?w=256&h=256 HTTP/1.0\r\n\r\n";
    const std::vector<std::uint8_t> picture = DevHttp::Picture("idle.png", 256, 256);
    ASSERT_GT(picture.size(), 8 * limits.httpWritePerTurn);
    constexpr int kFetchers = 3;
    std::vector<std::unique_ptr<LoopbackClient>> fetchers;
    for (int i = 0; i < kFetchers; ++i) {
        fetchers.push_back(std::make_unique<LoopbackClient>(server.httpPort(), 0, 0));
        ASSERT_TRUE(TurnUntil(server, [&] { return server.connectionCount() == static_cast<std::size_t>(i + 1); }));
    }
    for (auto& f : fetchers) ASSERT_TRUE(f->SendRaw(std::vector<std::uint8_t>(request.begin(), request.end())));

    std::vector<std::string> got(kFetchers);
    std::vector<bool> whole(kFetchers, false);
    auto allWhole = [&] { return std::all_of(whole.begin(), whole.end(), [](bool w) { return w; }); };
    for (int turn = 0; turn < 400 && !allWhole(); ++turn) {
        // Each reader takes at most a slice of what came, as a slow one does.
        for (int i = 0; i < kFetchers; ++i) {
            char buf[16384];
            const ssize_t n = whole[i] ? -1 : recv(fetchers[i]->fd(), buf, sizeof buf, MSG_DONTWAIT);
            if (n == 0) whole[i] = true;
            if (n > 0) got[i].append(buf, static_cast<std::size_t>(n));
        }
        server.RunOnce(0);
        // The next turn comes later than the idle time.
        std::this_thread::sleep_for(std::chrono::milliseconds(limits.httpTimeoutMs * 3 / 2));
    }
    ASSERT_TRUE(allWhole());
    for (int i = 0; i < kFetchers; ++i) {
        ASSERT_EQ(got[i].rfind("HTTP/1.0 200", 0), 0u) << "fetcher " << i << ": " << got[i].substr(0, 200);
        const std::string body = got[i].substr(got[i].find("\r\n\r\n") + 4);
        EXPECT_TRUE(body.size() == picture.size() && std::memcmp(body.data(), picture.data(), body.size()) == 0) << i;
    }
    for (const std::string& line : log) EXPECT_EQ(line.find("nothing sent or taken"), std::string::npos) << line;
}

// New pictures, milliseconds of work each, asked for before the gateway page: a turn makes one
// of them, the page passes the others, and the next picture waits until the server's time
// paid for the last one, asleep meanwhile; every picture still comes whole.
TEST(DevServerTurns, NewPicturesWaitTheirShareOfTimeWhileThePagePassesThem) {
    DevServer::Options options;
    options.frameAddend = kAddend;
    options.messageCode = kCode;
    constexpr int kFetchers = 4;
    PosixServer::Limits limits;
    // A share so small that the wait for the next picture is plainly longer than a turn.
    limits.pictureTimeShare = 0.01;
    PosixServer server(options, {}, limits);
    ASSERT_TRUE(Listens(server));
    LoopbackClient writer(server.gamePort(), kAddend, kCode), reader(server.gamePort(), kAddend, kCode);
    writer.SendLogin("Writer", "1001");
    reader.SendLogin("Reader", "1002");
    ASSERT_TRUE(TurnUntil(server, [&] { return server.server().userCount() == 2; }));
    ReadWhatCame(reader);
    reader.Clear();

    std::vector<std::unique_ptr<LoopbackClient>> fetchers;
    for (int i = 0; i <= kFetchers; ++i) {
        fetchers.push_back(std::make_unique<LoopbackClient>(server.httpPort(), 0, 0));
        ASSERT_TRUE(TurnUntil(server, [&] { return server.connectionCount() == static_cast<std::size_t>(3 + i); }));
    }
    auto request = [](int i) {
        return i < kFetchers ? "GET /pictures/new-" + std::to_string(i) + ".png?w=724&h=724 HTTP/1.0\r\n\r\n"
                             : std::string("GET /vardrel_bz/ HTTP/1.0\r\n\r\n");
    };
    for (int i = 0; i <= kFetchers; ++i) {
        const std::string r = request(i);
        ASSERT_TRUE(fetchers[i]->SendRaw(std::vector<std::uint8_t>(r.begin(), r.end())));
    }
    writer.Chat("while the pictures are made");
    server.RunOnce(0);

    ReadWhatCame(reader);
    EXPECT_EQ(reader.Count(proto::mSG_MSGROOM_RECEIVE,
                           [](MyByteArray m) { return proto::RoomChat::Read(m).text == "while the pictures are made"; }),
              1u);
    auto waiting = [&](int i) {
        int n = 0;
        ioctl(fetchers[i]->fd(), FIONREAD, &n);
        return n;
    };
    EXPECT_GT(waiting(0), 0) << "the oldest picture is made";
    for (int i = 1; i < kFetchers; ++i) EXPECT_EQ(waiting(i), 0) << "picture " << i << " waits its turn";
    EXPECT_GT(waiting(kFetchers), 0) << "the page passes the pictures";
    EXPECT_GT(server.WaitMs(), 0) << "asleep until the picture is paid for, not turning";

    std::vector<std::string> got(kFetchers + 1);
    std::vector<bool> whole(kFetchers + 1, false);
    auto allWhole = [&] { return std::all_of(whole.begin(), whole.end(), [](bool w) { return w; }); };
    for (int turn = 0; turn < 20000 && !allWhole(); ++turn) {
        server.RunOnce(10);
        for (int i = 0; i <= kFetchers; ++i) {
            char buf[65536];
            for (ssize_t n; !whole[i] && (n = recv(fetchers[i]->fd(), buf, sizeof buf, MSG_DONTWAIT)) != -1;) {
                if (n == 0) whole[i] = true;
                got[i].append(buf, static_cast<std::size_t>(n));
            }
        }
    }
    ASSERT_TRUE(allWhole());
    for (int i = 0; i < kFetchers; ++i) {
        const std::vector<std::uint8_t> picture = DevHttp::Picture("new-" + std::to_string(i) + ".png", 724, 724);
        const std::string body = got[i].substr(got[i].find("\r\n\r\n") + 4);
        EXPECT_TRUE(body.size() == picture.size() && std::memcmp(body.data(), picture.data(), body.size()) == 0) << i;
    }
    EXPECT_EQ(got[kFetchers].rfind("HTTP/1.0 200", 0), 0u);
}

// A whole request waits on the server for its picture however long that is: neither the
// head's deadline nor the idle time-out (a millisecond each here) runs for it. While the last
// picture is unpaid for (for far longer than the test here), turns that come well past both
// deadlines neither close the request nor answer it, and the server sleeps instead of turning
// at once, again and again; with a share that pays for it soon, the request is answered whole.
// The pictures' names are new on every run, since the server keeps the last few made for all
// (a picture made already would cost nothing and wait for nothing).
TEST(DevServerTurns, ARequestWaitingForItsPictureLeavesTheServerAsleep) {
    static int run = 0;
    ++run;
    struct Case {
        const char* what;
        double share;
        bool paidSoon;
    };
    for (const Case& c : {Case{"unpaid for the whole test", 1e-5, false}, Case{"paid for soon", 0.05, true}}) {
        SCOPED_TRACE(c.what);
        DevServer::Options options;
        options.frameAddend = kAddend;
        options.messageCode = kCode;
        PosixServer::Limits limits;
        limits.pictureTimeShare = c.share;
        limits.pictureWaitMs = 3600 * 1000;
        limits.httpHeadTimeoutMs = 1;
        limits.httpTimeoutMs = 1;
        PosixServer server(options, {}, limits);
        ASSERT_TRUE(Listens(server));
        LoopbackClient first(server.httpPort(), 0, 0), second(server.httpPort(), 0, 0);
        auto request = [&](LoopbackClient& to, const char* name) {
            const std::string r = "GET /pictures/asleep-" + std::to_string(run) + "-" + (c.paidSoon ? "soon-" : "unpaid-") +
                                  name + ".png?w=724&h=724 HTTP/1.0\r\n\r\n";
            return to.SendRaw(std::vector<std::uint8_t>(r.begin(), r.end()));
        };
        // Each reads all that came, and is whole once the server closed it.
        std::string got[2];
        bool closed[2] = {false, false};
        auto take = [&](int i) {
            char buf[65536];
            LoopbackClient& from = i == 0 ? first : second;
            for (ssize_t n; !closed[i] && (n = recv(from.fd(), buf, sizeof buf, MSG_DONTWAIT)) != -1;) {
                if (n == 0) closed[i] = true;
                got[i].append(buf, static_cast<std::size_t>(n));
            }
            return closed[i];
        };
        // Both asked for before the server accepts them (silent a millisecond, a connection
        // is closed as idle): the first picture is made and read whole, and the second waits
        // for its share (milliseconds of work charged: the first is paid for a thousand
        // seconds on, or a fraction of a second).
        ASSERT_TRUE(request(first, "first"));
        ASSERT_TRUE(request(second, "second"));
        ASSERT_TRUE(TurnUntil(server, [&] { return take(0); }));
        EXPECT_EQ(got[0].rfind("HTTP/1.0 200", 0), 0u) << got[0].substr(0, 200);
        if (!c.paidSoon) {
            for (int turn = 0; turn < 5; ++turn) {
                // Both deadlines passed, however fast or slow the machine.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                server.RunOnce(0);
                EXPECT_FALSE(take(1)) << "turn " << turn << ": the request waits for its picture, not closed";
                EXPECT_EQ(got[1], "") << "turn " << turn;
                EXPECT_GT(server.WaitMs(), 1000) << "turn " << turn << ": asleep until the picture is paid for";
            }
            EXPECT_EQ(server.connectionCount(), 1u);
        } else {
            ASSERT_TRUE(TurnUntil(server, [&] { return take(1); }));
            EXPECT_EQ(got[1].rfind("HTTP/1.0 200", 0), 0u) << got[1].substr(0, 200);
            const auto picture = DevHttp::Picture("asleep-" + std::to_string(run) + "-soon-second.png", 724, 724);
            const std::string body = got[1].substr(std::min(got[1].size(), got[1].find("\r\n\r\n") + 4));
            EXPECT_TRUE(body.size() == picture.size() && std::memcmp(body.data(), picture.data(), body.size()) == 0);
        }
    }
}

// Silent HTTP connections count against their own small cap, never the players', and go:
// those past the cap wait in the server's line while the first are in their first second, then
// come in as those go, and all go after the HTTP time-out (here as long as that second), as
// does one that never finishes its request.
TEST_F(DevServerSockets, SilentHttpConnectionsNeitherKeepPlayersOutNorStay) {
    const RunningServer& s = Start({"--port", "0", "--http-port", "0", "--max-connections", "4",
                                    "--max-http-connections", "2", "--http-timeout", "1"});
    ASSERT_NE(s.game, 0) << Log(s);
    std::vector<std::unique_ptr<LoopbackClient>> silent;
    for (int i = 0; i < 6; ++i) silent.push_back(std::make_unique<LoopbackClient>(s.http, 0, 0));
    auto player = Connect(s);
    EXPECT_GE(player->Login("Player", "1001").value_or(-1), 0) << Log(s).substr(0, 3000);
    for (auto& c : silent) ASSERT_TRUE(c->WaitClosed(60)) << "each gave its slot up or timed out";
    EXPECT_TRUE(WaitForLog(s, "nothing sent or taken for 1000 ms; closed"));

    auto answer = [&](const std::string& request) { return AnswerTo(s.http, request); };
    // Half a request head, then nothing: closed unanswered.
    const int idle = CountInLog(s, "nothing sent or taken for 1000 ms; closed");
    EXPECT_EQ(answer("GET /vardrel_bz/ HTTP/1.0\r\n"), "");
    EXPECT_EQ(CountInLog(s, "nothing sent or taken for 1000 ms; closed"), idle + 1);
    // The gateway page is served as before, and the player is still in.
    EXPECT_EQ(answer("GET /vardrel_bz/ HTTP/1.0\r\n\r\n").rfind("HTTP/1.0 200", 0), 0u);
    EXPECT_TRUE(player->RoundTrip("still here"));
}

// The caps a server under a descriptor limit announced at start: game and HTTP connections,
// the places of its HTTP line, and the descriptors it had open; nothing when it announced none.
struct FittedCaps {
    int limit = 0, open = 0, game = 0, http = 0, line = 0, askedLine = 0;
};
std::optional<FittedCaps> AnnouncedCaps(const std::string& log) {
    const auto at = log.find("descriptor limit ");
    if (at == std::string::npos) return std::nullopt;
    FittedCaps c;
    if (std::sscanf(log.c_str() + at,
                    "descriptor limit %d with %d open: connections capped at %d (--max-connections %*d) and HTTP ones at "
                    "%d (--max-http-connections %*d), the HTTP line at %d places of %d",
                    &c.limit, &c.open, &c.game, &c.http, &c.line, &c.askedLine) != 6)
        return std::nullopt;
    return c;
}

// One address keeps `count` connections to a port open or queued, each sending `opening` once
// it is up (nothing, when empty) and nothing more; as the server closes one, another is opened.
// It runs on a thread of its own until destroyed.
class HeldConnections {
public:
    // `manyAddresses`: each of them from a loopback address of its own (127.1.y.z), and its
    // replacement from the same one.
    HeldConnections(int port, int count, std::string opening, bool manyAddresses = false)
        : port_(port), count_(count), opening_(std::move(opening)), many_(manyAddresses) {
        thread_ = std::thread([this] { Run(); });
    }
    ~HeldConnections() {
        running_ = false;
        thread_.join();
    }
    // How many connections it has opened so far (replacements included).
    int opened() const { return opened_; }

private:
    struct Held {
        int fd = -1;
        bool sent = false;
    };
    Held Open(int index) {
        Held h;
        h.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (many_) {
            sockaddr_in source{};
            source.sin_family = AF_INET;
            source.sin_addr.s_addr = htonl((127u << 24) | (1u << 16) | static_cast<std::uint32_t>(index / 250) << 8 |
                                           static_cast<std::uint32_t>(index % 250 + 1));
            bind(h.fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port_));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(h.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ++opened_;
        return h;
    }
    void Run() {
        std::vector<Held> held;
        for (int i = 0; i < count_; ++i) held.push_back(Open(i));
        std::vector<pollfd> fds(held.size());
        while (running_) {
            for (std::size_t i = 0; i < held.size(); ++i)
                fds[i] = {held[i].fd, static_cast<short>(POLLIN | (held[i].sent || opening_.empty() ? 0 : POLLOUT)), 0};
            if (poll(fds.data(), fds.size(), 20) <= 0) continue;
            for (std::size_t i = 0; i < held.size(); ++i) {
                Held& h = held[i];
                if ((fds[i].revents & POLLOUT) && !h.sent) {
                    h.sent = true;
                    send(h.fd, opening_.data(), opening_.size(), MSG_NOSIGNAL);
                }
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                // An answer or the close: this one is over, and another takes its place.
                char buf[4096];
                const ssize_t n = recv(h.fd, buf, sizeof buf, MSG_DONTWAIT);
                if (n > 0) continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
                close(h.fd);
                h = Open(static_cast<int>(i));
            }
        }
        for (Held& h : held) close(h.fd);
    }

    int port_, count_;
    std::string opening_;
    bool many_ = false;
    std::atomic<bool> running_{true};
    std::atomic<int> opened_{0};
    std::thread thread_;
};

// The answer to `request` from another loopback address, if it is whole (the server closed
// after it) within `seconds`; "" otherwise. The request is sent `sendAfter` seconds after the
// connection opened; at once, in the same breath as the connect (on loopback the handshake is
// over when connect returns), not after a wait for the socket to be writable: a test thread
// starved between that wake and the send left its connection silent long enough for the server
// to take it for one of the flood's own (from the flood's address, one of its own silent ones
// is as good as another to turn away).
std::string AnswerFromWithin(int port, const char* from, const std::string& request, double seconds, double sendAfter = 0) {
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from, &source.sin_addr);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    bool sent = false, whole = false;
    if (bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0) {
        connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        if (sendAfter <= 0) sent = send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
        if (sendAfter > 0) {
            // Open first, then silent for that long.
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, static_cast<int>(seconds * 1000));
            std::this_thread::sleep_for(std::chrono::duration<double>(sendAfter));
        }
        while (!whole) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0) break;
            pollfd p{fd, static_cast<short>(sent ? POLLIN : POLLOUT), 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            if (!sent) {
                sent = send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
                if (!sent) break;
                continue;
            }
            char buf[65536];
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n > 0) answer.append(buf, static_cast<std::size_t>(n));
            else whole = n == 0;
            if (n < 0) break;
        }
    }
    close(fd);
    return whole ? answer : "";
}

// Why this process cannot hold a flood of `held` connections and reach the server from other
// loopback addresses ("" when it can): its descriptor limit, raised as far as it may be, or no
// second loopback address.
std::string FloodSkipReason(int held) {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    const rlim_t needed = static_cast<rlim_t>(held) + 200;
    if (files.rlim_cur < needed) {
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, needed);
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
        if (files.rlim_cur < needed)
            return "a descriptor limit of " + std::to_string(files.rlim_cur) + " holds no " + std::to_string(held) + " connections";
    }
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, "127.1.0.1", &source.sin_addr);
    const bool second = bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0;
    close(fd);
    return second ? "" : "no second loopback address here";
}

// Waits until `flood` opened its connections, then half a second for the server to be busy
// with them.
void AwaitFlood(const HeldConnections& flood, int held) {
    while (flood.opened() < held) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

// One address keeps a thousand connections to the web port open or queued, as fast as the
// server closes them: silent ones (each in its first second when the slots are taken), ones
// that begin a head and stop, and ones that ask for a new picture. A request for the gateway
// page from another address is answered, forty times of forty, and so is one from the flood's
// own address; they used to wait in the port's queue behind the silent ones' hundreds for half
// a minute. The bound of ten seconds is a third of that wait, not a speed. (The test's process
// needs the descriptors for them: a limit it cannot raise that far skips it.)
TEST_F(DevServerSockets, AThousandConnectionsFromOneAddressKeepNoOtherAddressFromTheGatewayPage) {
    constexpr int kHeld = 1000, kTries = 40;
    if (const std::string why = FloodSkipReason(kHeld); !why.empty()) GTEST_SKIP() << why;
    const struct {
        const char* what;
        std::string opening;
    } floods[] = {
        {"silent", ""},
        {"a head begun", "GET /vardrel_bz/ HTTP/1.0\r\n"},
        {"asking for new pictures", "GET /pictures/held.png?w=96&h=96 HTTP/1.0\r\n\r\n"},
    };
    for (const auto& f : floods) {
        SCOPED_TRACE(f.what);
        const RunningServer& s = Start({"--port", "0", "--http-port", "0"});
        ASSERT_NE(s.http, 0) << Log(s);
        HeldConnections flood(s.http, kHeld, f.opening);
        AwaitFlood(flood, kHeld);
        for (const char* from : {"127.0.0.2", "127.0.0.1"}) {
            int served = 0;
            double longest = 0;
            for (int i = 0; i < kTries; ++i) {
                const auto asked = Clock::now();
                served += AnswerFromWithin(s.http, from, kGatewayHead, 10.0).rfind("HTTP/1.0 200", 0) == 0;
                longest = std::max(longest, std::chrono::duration<double>(Clock::now() - asked).count());
            }
            std::cout << f.what << ", from " << from << ": the gateway page served " << served << " of " << kTries
                      << " times (the longest wait " << longest << " s), " << flood.opened()
                      << " connections opened by the flood\n";
            EXPECT_EQ(served, kTries) << "from " << from << "\n" << Log(s).substr(0, 3000);
        }
    }
}

// Whatever the descriptor limit, the web line keeps places: the caps come down to leave them
// and the caps line says so. One address's thousand silent connections then keep another
// address's gateway page out at no limit; with the line left no places, the server fell back
// to the port's queue, and the page waited behind the whole flood (half a minute).
TEST_F(DevServerSockets, UnderAnyDescriptorLimitOneAddressesFloodKeepsNoOtherAddressFromThePage) {
    constexpr int kHeld = 1000, kTries = 10;
    if (const std::string why = FloodSkipReason(kHeld); !why.empty()) GTEST_SKIP() << why;
    const struct {
        int limit;
        std::vector<std::string> args;
    } cases[] = {
        {256, {}},
        {1024, {"--max-connections", "1000"}},
        {310, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("ulimit -n " + std::to_string(c.limit) + (c.args.empty() ? "" : " " + c.args[0] + " " + c.args[1]));
        std::vector<std::string> args{"--port", "0", "--http-port", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunningServer& s = Start(args, {}, "ulimit -n " + std::to_string(c.limit));
        ASSERT_NE(s.http, 0) << Log(s);
        const auto caps = AnnouncedCaps(Log(s));
        ASSERT_TRUE(caps) << Log(s);
        EXPECT_GE(caps->line, std::max(1, caps->http / 2)) << Log(s);
        EXPECT_LE(caps->game + caps->http + caps->line + caps->open + 1, c.limit) << Log(s);
        HeldConnections flood(s.http, kHeld, "");
        AwaitFlood(flood, kHeld);
        int served = 0;
        for (int i = 0; i < kTries; ++i)
            served += AnswerFromWithin(s.http, "127.0.0.2", kGatewayHead, 10.0).rfind("HTTP/1.0 200", 0) == 0;
        EXPECT_EQ(served, kTries) << Log(s).substr(0, 3000);
        EXPECT_EQ(Log(s).find("Too many open files"), std::string::npos) << Log(s).substr(0, 3000);
    }
}

// A thousand silent connections, each from an address of its own, as fast as the server closes
// them: an honest request sent at once, or up to a second after its connection opened, is
// served. Each holds as few places as the honest one does, so being silent the longest is no
// reason to go while its first second runs; past it, the one silent longest goes. (They were
// turned away as the oldest silent newcomers: a request sent 0.3 s after its connection opened
// was served 1 to 11 times of 40.) Twelve honest clients at once, three for each delay, each
// from an address of its own; the patience is the time for the whole flood to pass the line a
// second each, twice over.
TEST_F(DevServerSockets, UnderAFloodFromManyAddressesARequestSentWithinASecondIsServed) {
    constexpr int kHeld = 1000, kEach = 3;
    if (const std::string why = FloodSkipReason(kHeld + 50); !why.empty()) GTEST_SKIP() << why;
    const RunningServer& s = Start({"--port", "0", "--http-port", "0"});
    ASSERT_NE(s.http, 0) << Log(s);
    HeldConnections flood(s.http, kHeld, "", true);
    AwaitFlood(flood, kHeld);
    const double delays[] = {0.0, 0.3, 0.6, 0.9};
    std::vector<std::thread> honest;
    std::vector<int> served(std::size(delays) * kEach, 0);
    for (std::size_t d = 0; d < std::size(delays); ++d)
        for (int i = 0; i < kEach; ++i) {
            const std::size_t n = d * kEach + static_cast<std::size_t>(i);
            honest.emplace_back([&, n, d] {
                const std::string from = "127.2.0." + std::to_string(n + 1);
                served[n] = AnswerFromWithin(s.http, from.c_str(), kGatewayHead, 60.0, delays[d]).rfind("HTTP/1.0 200", 0) == 0;
            });
        }
    for (auto& t : honest) t.join();
    for (std::size_t d = 0; d < std::size(delays); ++d) {
        int of = 0;
        for (int i = 0; i < kEach; ++i) of += served[d * kEach + static_cast<std::size_t>(i)];
        std::cout << "sent " << delays[d] << " s after the connection opened: served " << of << " of " << kEach << "\n";
        EXPECT_EQ(of, kEach) << "sent " << delays[d] << " s after the connection opened";
    }
    std::cout << flood.opened() << " connections opened by the flood\n";
}

// -- the web line, turn by turn ------------------------------------------------------------------

// A server in this process whose two HTTP slots are held by silent connections in their grace
// (an hour long here), one from 127.0.0.3 and one from 127.0.0.2, and whose line of three is
// full: b from 127.0.0.3 first, then a1 and a2 from 127.0.0.2, all watched and found silent.
// 127.0.0.3 holds two places, 127.0.0.2 three.
class FullWebLine {
public:
    FullWebLine() : server(Options(), {}, Caps()) {}
    ::testing::AssertionResult Fill() {
        if (!Listens(server)) return ::testing::AssertionFailure() << "no server";
        auto open = [&](const char* from, auto done) {
            auto c = std::make_unique<LoopbackClient>(server.httpPort(), 0, 0, from);
            return std::pair{std::move(c), TurnUntil(server, done, 500)};
        };
        bool ok = true;
        auto take = [&](const char* from, auto done) {
            auto [c, reached] = open(from, done);
            ok = ok && c->connected() && reached;
            return std::move(c);
        };
        slots.push_back(take("127.0.0.3", [&] { return server.connectionCount() == 1; }));
        slots.push_back(take("127.0.0.2", [&] { return server.connectionCount() == 2; }));
        b = take("127.0.0.3", [&] { return server.httpLineLength() == 1; });
        a1 = take("127.0.0.2", [&] { return server.httpLineLength() == 2; });
        a2 = take("127.0.0.2", [&] { return server.httpLineLength() == 3; });
        // A turn has watched each of them and found nothing.
        for (int i = 0; i < 3; ++i) server.RunOnce(0);
        if (!ok) return ::testing::AssertionFailure() << "the slots and the line did not fill";
        return ::testing::AssertionSuccess();
    }
    // The server closed that client's connection, within a bounded number of turns; what it
    // answered before goes to `answer`.
    bool ClosedWithin(LoopbackClient& c, int turns, std::string* answer = nullptr) {
        for (int i = 0; i < turns; ++i) {
            char buf[4096];
            for (ssize_t n; (n = recv(c.fd(), buf, sizeof buf, MSG_DONTWAIT)) != 0;) {
                if (n < 0) break;
                if (answer) answer->append(buf, static_cast<std::size_t>(n));
            }
            char probe = 0;
            if (recv(c.fd(), &probe, 1, MSG_DONTWAIT | MSG_PEEK) == 0) return true;
            server.RunOnce(5);
        }
        return false;
    }

    PosixServer server;
    std::vector<std::unique_ptr<LoopbackClient>> slots;
    std::unique_ptr<LoopbackClient> b, a1, a2;

private:
    static DevServer::Options Options() {
        DevServer::Options o;
        o.frameAddend = kAddend;
        o.messageCode = kCode;
        return o;
    }
    static PosixServer::Limits Caps() {
        PosixServer::Limits l;
        l.maxHttpConnections = 2;
        l.httpLine = 3;
        l.httpSilentGraceMs = 3600 * 1000;
        return l;
    }
};

// A newcomer to the full line takes the place of the address holding the most: a1, the oldest
// silent one of 127.0.0.2, and not b, the oldest silent one of all, whose address holds fewer.
TEST(DevServerWebLine, ANewcomerTakesThePlaceOfTheAddressHoldingTheMost) {
    FullWebLine line;
    ASSERT_TRUE(line.Fill());
    LoopbackClient newcomer(line.server.httpPort(), 0, 0, "127.0.0.4");
    ASSERT_TRUE(newcomer.connected());
    EXPECT_TRUE(line.ClosedWithin(*line.a1, 200)) << "the oldest of the address holding the most";
    EXPECT_FALSE(line.ClosedWithin(*line.b, 20)) << "the oldest of all, of an address holding fewer";
    EXPECT_FALSE(line.ClosedWithin(*line.a2, 1));
    EXPECT_EQ(line.server.httpLineLength(), 3u);
}

// The one to give way was found silent by the last poll, but its request came in the moment
// between that poll and the newcomer's turn: looked at again, it keeps its place and is served,
// and the next one of its address gives way instead.
TEST(DevServerWebLine, ARequestThatCameSinceThePollKeepsItsPlaceInTheLine) {
    FullWebLine line;
    ASSERT_TRUE(line.Fill());
    bool armed = true;
    line.server.setAfterPoll([&] {
        if (!armed) return;
        armed = false;
        line.a1->SendRaw(std::vector<std::uint8_t>(kGatewayHead.begin(), kGatewayHead.end()));
    });
    LoopbackClient newcomer(line.server.httpPort(), 0, 0, "127.0.0.4");
    ASSERT_TRUE(newcomer.connected());
    EXPECT_TRUE(line.ClosedWithin(*line.a2, 200)) << "the next of the address holding the most";
    EXPECT_FALSE(armed);
    std::string answer;
    EXPECT_TRUE(line.ClosedWithin(*line.a1, 500, &answer));
    EXPECT_EQ(answer.rfind("HTTP/1.0 200", 0), 0u) << answer.substr(0, 200);
    EXPECT_FALSE(line.ClosedWithin(*line.b, 1));
}

// -- members --------------------------------------------------------------------------------------------

// The member's identity is his only while the server can check it: every login of it, the
// rejoin right after his sign-in included, carries the access token the sign-in handed him.
TEST_F(DevServerSockets, AMembersLoginIsCheckedEveryTimeNotOnlyTheFirst) {
    constexpr const char* kToken = "T0ken-of-the-Member-77";
    const RunningServer& s = Start({"--port", "0", "--http-port", "0"}, {std::string("BAIZE_MEMBER_TOKEN=") + kToken});
    ASSERT_NE(s.game, 0) << Log(s);
    auto login = [&](LoopbackClient& c, const std::string& name, const std::string& uid, const std::string& password,
                     std::int32_t type) -> proto::LoginResult {
        c.Send(c.Msg(proto::mSG_LOGIN_DETAILS, proto::LoginDetails{"test", name, password, uid, "male", type}));
        auto r = c.WaitFor(proto::mSG_LOGIN_RESULT);
        if (!r) return {};
        return proto::LoginResult::Read(*r);
    };
    // The button's login waits; the sign-in's redirect page hands its connection the token.
    auto button = Connect(s);
    const proto::LoginResult waiting = login(*button, "Guest", "-5", "246810", 3);
    ASSERT_EQ(waiting.loginType, 3);
    LoopbackClient redirect(s.http, 0, 0);
    const std::string get = "GET /fblogin2.php?code=c0de&state=" + std::to_string(waiting.idx) + "$127.0.0.1$" +
                            std::to_string(s.game) + " HTTP/1.0\r\n\r\n";
    ASSERT_TRUE(redirect.SendRaw(std::vector<std::uint8_t>(get.begin(), get.end())));
    auto token = button->WaitFor(proto::mSG_ACCESSTOKEN_RECEIVE);
    ASSERT_TRUE(token);
    const proto::AccessToken given = proto::AccessToken::Read(*token);
    EXPECT_EQ(given.token, kToken);

    struct Case {
        const char* what;
        std::string password;
        bool accepted;
    };
    const Case cases[] = {
        {"another connection's login without the token", "", false},
        {"the rejoin right after the sign-in, as the client makes it", kToken, true},
        {"a second login without the token", "", false},
        {"a login with another token", "T0ken-of-someone-else", false},
        {"a login with the member's token", kToken, true},
        {"again with the token", kToken, true},
        {"again without it", "", false},
    };
    int loggedOut = 0;
    for (const Case& c : cases) {
        auto member = Connect(s);
        const proto::LoginResult r = login(*member, "Mia Member", given.uid, c.password, 1);
        EXPECT_EQ(r.idx >= 0, c.accepted) << c.what;
        if (r.idx < 0) {
            EXPECT_EQ(r.reason, "Unknown member") << c.what;
            continue;
        }
        EXPECT_EQ(r.uid, given.uid) << c.what;
        member.reset();
        // Gone before the next one tries, so that none of them is a second login of a uid in use.
        ASSERT_TRUE(WaitForCount(s, "logged out: " + given.uid, ++loggedOut)) << c.what;
    }
    EXPECT_EQ(Log(s).find(kToken), std::string::npos) << "the token is never logged";
}

// -- administrator logins ------------------------------------------------------------------------------

// A guesser rotating through loopback addresses gains nothing by it: all addresses together
// are held to the failure budget, the guesses past it wait for a later second, and the
// administrator's right password (from yet another address) still logs him in. Each failure
// is logged with the address and uid, never the password tried.
TEST_F(DevServerSockets, GuessesFromManyAddressesAreHeldToOneBudget) {
    const RunningServer& s = Start({"--port", "0", "--http-port", "0", "--admin-tries", "3", "--admin-budget", "5"},
                                   {"BAIZE_ADMIN_IDS=900", "BAIZE_ADMIN_PASSWORD=letmein-42"});
    ASSERT_NE(s.game, 0) << Log(s);
    LoopbackClient probe(s.game, kAddend, kCode, "127.0.0.2");
    if (!probe.connected()) GTEST_SKIP() << "no second loopback address here";
    constexpr int kGuessers = 20;
    std::vector<std::unique_ptr<LoopbackClient>> guessers;
    for (int i = 0; i < kGuessers; ++i) {
        const std::string from = "127.0.1." + std::to_string(i + 1);
        guessers.push_back(std::make_unique<LoopbackClient>(s.game, kAddend, kCode, from.c_str()));
        ASSERT_TRUE(guessers.back()->connected()) << from;
        guessers.back()->SendLogin("Guesser", "900", "xyzzy-" + std::to_string(i));
    }
    for (auto& g : guessers) {
        auto r = g->WaitFor(proto::mSG_LOGIN_RESULT);
        ASSERT_TRUE(r) << Log(s);
        EXPECT_EQ(proto::LoginResult::Read(*r).reason, "Wrong administrator password");
    }
    EXPECT_GE(CountInLog(s, "waits: the second's failure budget is spent"), kGuessers - 5) << Log(s);
    EXPECT_TRUE(WaitForLog(s, "administrator login failed for uid 900 from 127.0.1.7 (1 on this connection)"));
    LoopbackClient root(s.game, kAddend, kCode, "127.0.0.3");
    EXPECT_GE(root.Login("Root", "900", "letmein-42").value_or(-1), 0) << Log(s);
    EXPECT_TRUE(WaitForLog(s, "logged in as \"Root\" (client test) as an administrator"));
    for (const char* secret : {"xyzzy", "letmein"}) EXPECT_EQ(Log(s).find(secret), std::string::npos) << secret;
    // No second saw more failures than the budget.
    std::istringstream lines(Log(s));
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("administrator logins: ");
        if (at != std::string::npos) {
            EXPECT_LE(std::stoi(line.substr(at + 22)), 5) << line;
        }
    }
}

// Guessers that keep guessing, each sending its next wrong password as soon as the last one is
// refused: once each has failed, every guess of theirs waits behind the administrator's login,
// which is compared at the next second's budget, not after the whole queue of guesses.
TEST_F(DevServerSockets, GuessesOfConnectionsThatFailedWaitBehindTheAdministrator) {
    constexpr int kGuessers = 30, kBudget = 5;
    const RunningServer& s = Start({"--port", "0", "--http-port", "0", "--admin-tries", "1000", "--admin-budget",
                                    std::to_string(kBudget)},
                                   {"BAIZE_ADMIN_IDS=900", "BAIZE_ADMIN_PASSWORD=letmein-42"});
    ASSERT_NE(s.game, 0) << Log(s);
    std::vector<std::unique_ptr<LoopbackClient>> guessers;
    std::vector<int> refused(kGuessers, 0);
    for (int i = 0; i < kGuessers; ++i) {
        guessers.push_back(Connect(s));
        guessers.back()->SendLogin("Guesser", "900", "xyzzy");
    }
    // Takes every refusal that came, and guesses again; the refusals taken.
    auto guess = [&] {
        int taken = 0;
        for (int i = 0; i < kGuessers; ++i) {
            guessers[i]->Pump(0);
            while (auto r = guessers[i]->WaitFor(proto::mSG_LOGIN_RESULT, 0)) {
                EXPECT_EQ(proto::LoginResult::Read(*r).reason, "Wrong administrator password");
                ++refused[i];
                ++taken;
                guessers[i]->SendLogin("Guesser", "900", "xyzzy");
            }
        }
        return taken;
    };
    const auto until = Clock::now() + std::chrono::seconds(120);
    while (*std::min_element(refused.begin(), refused.end()) == 0 && Clock::now() < until) {
        guess();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(*std::min_element(refused.begin(), refused.end()), 0) << "every guesser failed once";

    LoopbackClient root(s.game, kAddend, kCode);
    root.SendLogin("Root", "900", "letmein-42");
    int comparedMeanwhile = 0;
    std::optional<MyByteArray> result;
    while (!result && Clock::now() < until) {
        comparedMeanwhile += guess();
        root.Pump(5);
        result = root.WaitFor(proto::mSG_LOGIN_RESULT, 0);
    }
    ASSERT_TRUE(result) << Log(s).substr(0, 3000);
    EXPECT_GE(proto::LoginResult::Read(*result).idx, 0);
    EXPECT_TRUE(WaitForLog(s, "logged in as \"Root\" (client test) as an administrator"));
    // The guesses compared while he waited: what the second he came in still had, and the
    // next second's budget at most; behind the queue of guesses it would be all of them.
    EXPECT_LE(comparedMeanwhile, 2 * kBudget) << "guesses compared before the administrator's";
}

// Fresh connections' guesses that came first are compared first, the administrator's among
// them in its turn: his login waits longer than the login time-out, and the time-out does not
// drop it meanwhile, nor any guess waiting on the server: each is answered.
TEST_F(DevServerSockets, ALoginHeldForTheBudgetIsNotDroppedByTheLoginTimeOut) {
    constexpr int kGuessers = 8;
    const RunningServer& s = Start({"--port", "0", "--http-port", "0", "--login-timeout", "1", "--admin-tries", "1000",
                                    "--admin-budget", "2"},
                                   {"BAIZE_ADMIN_IDS=900", "BAIZE_ADMIN_PASSWORD=letmein-42"});
    ASSERT_NE(s.game, 0) << Log(s);
    std::vector<std::unique_ptr<LoopbackClient>> guessers;
    for (int i = 0; i < kGuessers; ++i) {
        guessers.push_back(Connect(s));
        guessers.back()->SendLogin("Guesser", "900", "xyzzy");
    }
    // All but a second's budget wait; then the administrator, behind them.
    ASSERT_TRUE(WaitForCount(s, "waits: the second's failure budget is spent", kGuessers - 2)) << Log(s);
    LoopbackClient root(s.game, kAddend, kCode);
    EXPECT_GE(root.Login("Root", "900", "letmein-42").value_or(-1), 0) << Log(s);
    EXPECT_TRUE(WaitForLog(s, "logged in as \"Root\" (client test) as an administrator"));
    for (auto& g : guessers) {
        auto r = g->WaitFor(proto::mSG_LOGIN_RESULT);
        ASSERT_TRUE(r) << "answered before any close";
        EXPECT_EQ(proto::LoginResult::Read(*r).reason, "Wrong administrator password");
    }
    EXPECT_TRUE(root.RoundTrip("in at last"));
}

// A number from the environment (a measurement's knob), or `otherwise`.
int envNumber(const char* name, int otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : otherwise;
}

// Guessers of the administrator password, each from a loopback address of its own, each opening
// a new connection for every guess, so always on its connection's first try: it guesses as soon
// as its connection is up, and as soon as the answer comes (or the server closes it) again on a
// new one. They run on a thread of their own until destroyed.
class GuessFlood {
public:
    GuessFlood(int port, const std::vector<std::string>& addresses, std::string password)
        : port_(port), login_(proto::EncodeFrame(proto::Encode(proto::mSG_LOGIN_DETAILS, kCode,
                                                               proto::LoginDetails{"test", "Guesser", password, "900", "male", 0}),
                                                 kAddend)
                                  .value()),
          refusedBy_(addresses.size()) {
        for (const auto& a : addresses) guessers_.push_back({a, -1, false, nullptr});
        thread_ = std::thread([this] { Run(); });
    }
    ~GuessFlood() {
        running_ = false;
        thread_.join();
        for (auto& g : guessers_)
            if (g.fd >= 0) close(g.fd);
    }
    // Wrong-password answers so far, all together and the fewest any guesser had.
    int refused() const { return refused_; }
    int fewestRefused() const {
        int fewest = INT_MAX;
        for (const auto& n : refusedBy_) fewest = std::min(fewest, n.load());
        return fewest;
    }

private:
    struct Guesser {
        std::string from;
        int fd = -1;
        bool sent = false;
        std::unique_ptr<proto::FrameReader> reader;
    };
    void Open(Guesser& g) {
        g.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in source{};
        source.sin_family = AF_INET;
        inet_pton(AF_INET, g.from.c_str(), &source.sin_addr);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port_));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(g.fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
            (connect(g.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS)) {
            close(g.fd);
            g.fd = -1;
            return;
        }
        g.sent = false;
        g.reader = std::make_unique<proto::FrameReader>(kAddend, 1 << 20);
    }
    void Again(Guesser& g) {
        close(g.fd);
        g.fd = -1;
    }
    void Run() {
        while (running_) {
            std::vector<pollfd> fds;
            for (auto& g : guessers_) {
                if (g.fd < 0) Open(g);
                fds.push_back({g.fd, static_cast<short>(g.sent ? POLLIN : POLLOUT), 0});
            }
            if (poll(fds.data(), fds.size(), 10) <= 0) continue;
            for (std::size_t i = 0; i < guessers_.size(); ++i) {
                Guesser& g = guessers_[i];
                if (g.fd < 0 || fds[i].revents == 0) continue;
                if (!g.sent) {
                    int error = 0;
                    socklen_t length = sizeof error;
                    getsockopt(g.fd, SOL_SOCKET, SO_ERROR, &error, &length);
                    if (error != 0 || send(g.fd, login_.data(), login_.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(login_.size())) {
                        Again(g);
                        continue;
                    }
                    g.sent = true;
                    continue;
                }
                std::uint8_t buf[4096];
                const ssize_t n = recv(g.fd, buf, sizeof buf, 0);
                if (n <= 0) {
                    if (n == 0 || (errno != EAGAIN && errno != EINTR)) Again(g);
                    continue;
                }
                for (auto& payload : g.reader->Feed(buf, static_cast<std::size_t>(n))) {
                    MyByteArray m(std::move(payload));
                    m.setEndian(kit::Endian::Big);
                    if (proto::Header::Read(m).id != proto::mSG_LOGIN_RESULT) continue;
                    if (proto::LoginResult::Read(m).reason == "Wrong administrator password") {
                        ++refused_;
                        ++refusedBy_[i];
                    }
                }
                // Answered (or turned away): the next guess goes on a new connection.
                Again(g);
            }
        }
    }

    int port_;
    std::vector<std::uint8_t> login_;
    std::vector<Guesser> guessers_;
    std::vector<std::atomic<int>> refusedBy_;
    std::atomic<int> refused_{0};
    std::atomic<bool> running_{true};
    std::thread thread_;
};

// One process opening connections as fast as it can and never sending a byte, on a thread of
// its own until destroyed: it does not wait for one to be taken before it opens the next, and
// it closes its oldest when it holds more than `keep`.
class ConnectionFlood {
public:
    ConnectionFlood(int port, std::size_t keep) {
        thread_ = std::thread([this, port, keep] {
            std::deque<int> fds;
            while (running_) {
                sockaddr_in addr{};
                addr.sin_family = AF_INET;
                addr.sin_port = htons(static_cast<std::uint16_t>(port));
                addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
                    close(fd);
                    continue;
                }
                fds.push_back(fd);
                ++opened_;
                if (fds.size() > keep) {
                    close(fds.front());
                    fds.pop_front();
                }
            }
            for (int fd : fds) close(fd);
        });
    }
    ~ConnectionFlood() {
        running_ = false;
        thread_.join();
    }
    int opened() const { return opened_; }

private:
    std::atomic<bool> running_{true};
    std::atomic<int> opened_{0};
    std::thread thread_;
};

// In the server's log: the guesses at the administrator's password (from the guessers'
// addresses, 127.0.1.x) compared after the connection that logged in as "Root" had its login
// read and before it was let in; -1 when no such login is logged.
int GuessesComparedWhileTheAdministratorsLoginWaited(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const auto admitted = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("logged in as \"Root\"") != std::string::npos && l.find("as an administrator") != std::string::npos;
    });
    if (admitted == lines.end()) return -1;
    const std::size_t hash = admitted->find('#');
    if (hash == std::string::npos) return -1;
    const std::string conn = admitted->substr(hash, admitted->find_first_of(" :", hash) - hash);
    // His connection's first line after it connected: his login, read.
    auto read = std::find_if(lines.begin(), admitted + 1, [&](const std::string& l) {
        const std::size_t at = l.find(conn);
        return at != std::string::npos && (l[at + conn.size()] == ':' || l[at + conn.size()] == ' ') &&
               l.find(": connected from ") == std::string::npos;
    });
    return static_cast<int>(std::count_if(read, admitted, [](const std::string& l) {
        return l.find("administrator login failed") != std::string::npos && l.find(" from 127.0.1.") != std::string::npos;
    }));
}

// Guessers from many addresses, each opening a new connection for every guess, and a flood of
// connections that keeps the cap full, together: the administrator's login, from an address
// that has not failed, is compared at the next second's budget at the latest, ahead of every
// guess of an address that has failed; and his held login, sent whole, never gives its slot to
// the flood. (The knobs BAIZE_TEST_GUESSERS, BAIZE_TEST_ADMIN_BUDGET and BAIZE_TEST_CAP set
// the measurement's size; the seconds he waited are printed.)
TEST_F(DevServerSockets, TheAdministratorGetsInUnderGuessersOnFreshConnectionsAndAConnectionFlood) {
    const int guessers = envNumber("BAIZE_TEST_GUESSERS", 100), budget = envNumber("BAIZE_TEST_ADMIN_BUDGET", 20),
              cap = envNumber("BAIZE_TEST_CAP", 200);
    const RunningServer& s = Start({"--port", "0", "--http-port", "0", "--admin-budget", std::to_string(budget),
                                    "--max-connections", std::to_string(cap)},
                                   {"BAIZE_ADMIN_IDS=900", "BAIZE_ADMIN_PASSWORD=letmein-42"});
    ASSERT_NE(s.game, 0) << Log(s);
    LoopbackClient probe(s.game, kAddend, kCode, "127.0.1.1");
    if (!probe.connected()) GTEST_SKIP() << "no second loopback address here";
    std::vector<std::string> addresses;
    for (int i = 0; i < guessers; ++i) addresses.push_back("127.0.1." + std::to_string(i + 1));
    GuessFlood guesses(s.game, addresses, "xyzzy");
    ConnectionFlood connections(s.game, static_cast<std::size_t>(cap) + 50);
    // Every guesser's address has failed, and the flood has filled the cap.
    const auto until = Clock::now() + std::chrono::seconds(120);
    while ((guesses.fewestRefused() == 0 || Log(s).find("its slot goes to a newcomer") == std::string::npos) &&
           Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GT(guesses.fewestRefused(), 0) << "every guesser failed once before the administrator came";

    const int comparedBefore = guesses.refused();
    const auto start = Clock::now();
    int turnedAway = 0;
    std::optional<proto::LoginResult> in;
    while (!in && Clock::now() < start + std::chrono::seconds(120)) {
        LoopbackClient root(s.game, kAddend, kCode);
        if (!root.connected()) continue;
        root.SendLogin("Root", "900", "letmein-42");
        auto r = root.WaitFor(proto::mSG_LOGIN_RESULT, 120);
        if (!r) continue;
        const proto::LoginResult result = proto::LoginResult::Read(*r);
        if (result.idx >= 0) in = result;
        else if (result.reason == DevServer::kServerFull) ++turnedAway;
        else ADD_FAILURE() << result.reason;
    }
    const double waited = std::chrono::duration<double>(Clock::now() - start).count();
    const int comparedMeanwhile = guesses.refused() - comparedBefore;
    std::cout << "administrator in after " << waited << " s; " << comparedMeanwhile << " guesses compared meanwhile; "
              << turnedAway << " times turned away at the cap; " << connections.opened() << " flood connections\n";
    ASSERT_TRUE(in) << Log(s).substr(0, 3000);
    EXPECT_EQ(turnedAway, 0) << "his login's slot went to the flood";
    // What the second his login came in still had, and the next second's budget at most: the
    // guesses the server compared from reading his login to letting him in, in its log's order.
    // (The test's own clock also counts the time his connection took to reach the server, which
    // a loaded machine stretches for any client.)
    const int comparedWhileHeld = GuessesComparedWhileTheAdministratorsLoginWaited(Log(s));
    ASSERT_GE(comparedWhileHeld, 0) << "the administrator's login is not in the log";
    std::cout << comparedWhileHeld << " guesses compared while his login was in\n";
    EXPECT_LE(comparedWhileHeld, 2 * budget) << "guesses compared before the administrator's";
}

// Every slot but the players' held by guessers whose logins wait for the budget: a newcomer
// takes the slot of the guess that would be compared last, so the administrator still gets a
// connection, and his login, from an address that has not failed, goes first.
TEST_F(DevServerSockets, SlotsFullOfHeldGuessesStillLetTheAdministratorIn) {
    constexpr int kGuessers = 4;
    const std::string newcomer = "its slot goes to a newcomer";
    // The budget's next second can come while the slots are being filled: the guess compared
    // then leaves its connection silent, and the newcomer rightly takes that slot instead of a
    // held one. Such a scene shows nothing of the held slots and is set again on a new server.
    for (int scene = 1; scene <= 5; ++scene) {
        const RunningServer& s = Start({"--port", "0", "--http-port", "0", "--max-connections", std::to_string(kGuessers),
                                        "--admin-tries", "1000", "--admin-budget", "1"},
                                       {"BAIZE_ADMIN_IDS=900", "BAIZE_ADMIN_PASSWORD=letmein-42"});
        ASSERT_NE(s.game, 0) << Log(s);
        LoopbackClient probe(s.game, kAddend, kCode, "127.0.1.1");
        if (!probe.connected()) GTEST_SKIP() << "no second loopback address here";
        probe.SendLogin("Guesser", "900", "xyzzy");
        std::vector<std::unique_ptr<LoopbackClient>> guessers;
        for (int i = 1; i < kGuessers; ++i) {
            const std::string from = "127.0.1." + std::to_string(i + 1);
            guessers.push_back(std::make_unique<LoopbackClient>(s.game, kAddend, kCode, from.c_str()));
            guessers.back()->SendLogin("Guesser", "900", "xyzzy");
        }
        // The first is compared at once; the others wait for the next seconds' budget.
        ASSERT_TRUE(WaitForCount(s, "waits: the second's failure budget is spent", kGuessers - 1)) << Log(s);
        probe.SendLogin("Guesser", "900", "xyzzy");
        ASSERT_TRUE(WaitForCount(s, "waits", kGuessers)) << Log(s);
        LoopbackClient root(s.game, kAddend, kCode);
        EXPECT_GE(root.Login("Root", "900", "letmein-42").value_or(-1), 0) << Log(s);
        ASSERT_TRUE(WaitForLog(s, newcomer)) << Log(s);
        const std::string log = Log(s);
        const std::string before = log.substr(0, log.find(newcomer));
        const std::string taken = before.substr(before.rfind('\n') + 1);
        if (taken.find("its administrator login compared last of " + std::to_string(kGuessers)) != std::string::npos) {
            EXPECT_TRUE(WaitForLog(s, "logged in as \"Root\" (client test) as an administrator")) << Log(s);
            return;
        }
        ASSERT_TRUE(taken.find("not logged in") != std::string::npos && occurrences(before, "login refused") > 1)
            << "the newcomer took another slot than the held guess compared last:\n"
            << log;
    }
    FAIL() << "the budget's next second came while the slots were being filled, five times in a row";
}

// -- a flood ------------------------------------------------------------------------------------------

// `lines` room chat lines of `text`, framed back to back for one write.
std::vector<std::uint8_t> chatFlood(const LoopbackClient& from, int lines, const std::string& text) {
    std::vector<std::uint8_t> flood;
    for (int i = 0; i < lines; ++i) {
        const auto f = from.Frame(from.Msg(proto::mSG_MSGROOM_SEND, proto::RoomChatSend{0, text, "000000"}));
        flood.insert(flood.end(), f.begin(), f.end());
    }
    return flood;
}

// One sender's flood that makes every reader take megabytes needs the bound on what one
// connection may make the others take off (--room-traffic 0): it is what many senders'
// floods together could do.
TEST_F(DevServerSockets, OneSendersFloodReachesReadersWithoutDroppingThem) {
    const RunningServer& s = Start({"--port", "0", "--http-port", "0", "--room-traffic", "0"});
    ASSERT_NE(s.game, 0) << Log(s);
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    for (int i = 0; i < 4; ++i) {
        clients.push_back(Connect(s));
        ASSERT_GE(clients.back()->Login("u" + std::to_string(i), std::to_string(1001 + i)).value_or(-1), 0);
    }
    // Everyone has heard of everyone before the flood starts.
    for (auto& c : clients) ASSERT_TRUE(c->RoundTrip("ready"));
    for (auto& c : clients) c->Clear();

    // 20,000 lines of the longest length the server relays, in one write: over 10 MB to
    // every reader, more than a connection may hold unsent.
    constexpr int kLines = 20000;
    const std::string text(500, 'f');
    const std::vector<std::uint8_t> flood = chatFlood(*clients[0], kLines, text);
    bool written = false;
    std::thread sender([&] { written = clients[0]->SendRaw(flood); });
    // Every client reads, the flooder its own echoes too, until the readers have every line.
    std::vector<std::size_t> got(clients.size(), 0);
    const auto until = Clock::now() + std::chrono::seconds(180);
    auto readersDone = [&] { return got[1] >= kLines && got[2] >= kLines && got[3] >= kLines; };
    while (!readersDone() && Clock::now() < until) {
        for (std::size_t i = 0; i < clients.size(); ++i) {
            if (!clients[i]->Pump(i == 0 ? 0 : 5)) continue;
            got[i] += clients[i]->Count(proto::mSG_MSGROOM_RECEIVE,
                                        [&](MyByteArray m) { return proto::RoomChat::Read(m).text == text; });
            clients[i]->Clear();
        }
    }
    sender.join();
    EXPECT_TRUE(written);
    for (std::size_t i = 1; i < clients.size(); ++i) {
        EXPECT_FALSE(clients[i]->closedByServer()) << "reader " << i;
        EXPECT_EQ(got[i], static_cast<std::size_t>(kLines)) << "reader " << i << "; server log:\n"
                                                            << Log(s).substr(0, 2000);
    }
    EXPECT_EQ(Log(s).find("unread; dropped"), std::string::npos);
}

TEST_F(DevServerSockets, APeerThatDoesNotReadIsDroppedAndOnlyIt) {
    const RunningServer& s = Start({"--port", "0", "--http-port", "0", "--room-traffic", "0"});
    ASSERT_NE(s.game, 0) << Log(s);
    auto sender = Connect(s), reader = Connect(s), sleeper = Connect(s);
    ASSERT_GE(sender->Login("Sender", "1001").value_or(-1), 0);
    ASSERT_GE(reader->Login("Reader", "1002").value_or(-1), 0);
    ASSERT_GE(sleeper->Login("Sleeper", "1003").value_or(-1), 0);
    // More than the sleeper's socket buffers and the server's cap on its unsent output.
    constexpr int kLines = 60000;
    const std::string text(500, 's');
    const auto flood = chatFlood(*sender, kLines, text);
    bool written = false;
    std::thread write([&] { written = sender->SendRaw(flood); });
    std::size_t got = 0;
    const auto until = Clock::now() + std::chrono::seconds(180);
    while (got < static_cast<std::size_t>(kLines) && Clock::now() < until) {
        sender->Pump(0);
        sender->Clear();
        if (!reader->Pump(5)) break;
        got += reader->Count(proto::mSG_MSGROOM_RECEIVE,
                             [&](MyByteArray m) { return proto::RoomChat::Read(m).text == text; });
        reader->Clear();
    }
    write.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(got, static_cast<std::size_t>(kLines));
    EXPECT_TRUE(WaitForLog(s, "unread; dropped"));
    EXPECT_TRUE(WaitForLog(s, "logged out: 1003")) << "the sleeper is gone";
    EXPECT_EQ(Log(s).find("logged out: 1002"), std::string::npos);
    EXPECT_EQ(Log(s).find("logged out: 1001"), std::string::npos);
}

// -- administrators ---------------------------------------------------------------------------------

TEST_F(DevServerSockets, AGuestWithAnAdministratorsUidIsNoAdministrator) {
    const RunningServer& s =
        Start({"--port", "0", "--http-port", "0"}, {"BAIZE_ADMIN_IDS=900,901", "BAIZE_ADMIN_PASSWORD=letmein-42"});
    ASSERT_NE(s.game, 0) << Log(s);
    auto alice = Connect(s);
    auto guest = Connect(s);
    auto root = Connect(s);
    ASSERT_GE(alice->Login("Alice", "1001").value_or(-1), 0);
    ASSERT_GE(guest->Login("Mallory", "900").value_or(-1), 0);
    ASSERT_GE(root->Login("Root", "901", "letmein-42").value_or(-1), 0);

    auto broadcast = [](LoopbackClient& c, const std::string& text) {
        c.Send(c.Msg(proto::mSG_BROADCAST, proto::OneText{text}));
    };
    auto kick = [](LoopbackClient& c, const std::string& who) {
        c.Send(c.Msg(proto::mSG_KICK, proto::OneText{who}));
    };
    auto isBroadcast = [](const std::string& text) {
        return [text](MyByteArray m) {
            const proto::RoomChat chat = proto::RoomChat::Read(m);
            return chat.channel == 999 && chat.text == text;
        };
    };
    broadcast(*guest, "from the guest");
    kick(*guest, "1001");
    guest->Send(guest->Msg(proto::mSG_LOCK));
    // Whatever the guest's commands did is done before its own chat line comes back.
    ASSERT_TRUE(guest->RoundTrip("after the guest"));
    ASSERT_TRUE(alice->RoundTrip("alice is still here"));
    EXPECT_FALSE(alice->WaitFor(proto::mSG_MSGROOM_RECEIVE, 0, isBroadcast("from the guest")));
    auto late = Connect(s);
    EXPECT_GE(late->Login("Late", "1005").value_or(-1), 0) << "the lobby is not locked";

    broadcast(*root, "from root");
    EXPECT_TRUE(alice->WaitFor(proto::mSG_MSGROOM_RECEIVE, 60, isBroadcast("from root")));
    kick(*root, "1001");
    EXPECT_TRUE(alice->WaitClosed(60));
    EXPECT_NE(Log(s).find("as an administrator"), std::string::npos);
    EXPECT_EQ(Log(s).find("letmein"), std::string::npos) << "the password is never logged";
}

// -- guest names ---------------------------------------------------------------------------------------

// A guest's login and what it was given: the name and the uid.
struct Given {
    std::string name, uid;
};
Given loginAs(LoopbackClient& c, const std::string& name, const std::string& uid) {
    c.SendLogin(name, uid);
    auto r = c.WaitFor(proto::mSG_LOGIN_RESULT);
    if (!r) return {"(no answer)", ""};
    const proto::LoginResult result = proto::LoginResult::Read(*r);
    return {result.name, result.uid};
}

// A guest's name is held by a uid only the server could have issued, never by the one his client
// made from its clock, nor by one of a count: a stranger who names those after the guest has
// gone does not get his name, and the guest, back under what he was given, does.
TEST_F(DevServerSockets, AGuestsNameIsHeldByAUidOnlyTheServerIssued) {
    const RunningServer& s = Start({"--port", "0", "--http-port", "0"});
    ASSERT_NE(s.game, 0) << Log(s);
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    auto login = [&](const std::string& name, const std::string& uid) {
        clients.push_back(Connect(s));
        return loginAs(*clients.back(), name, uid);
    };
    const Given first = login("Guest", "-1234567");
    const Given second = login("Guest", "-1234566");
    ASSERT_EQ(first.name, "Guest1");
    EXPECT_NE(first.uid, "-1234567") << "his client's own uid holds no name";
    EXPECT_NE(second.uid, first.uid);
    // Nothing a stranger could count or guess: long, and unlike the one given next.
    EXPECT_GE(first.uid.size(), 24u) << first.uid;
    EXPECT_EQ(first.uid.find(second.uid.substr(5)), std::string::npos) << first.uid << " " << second.uid;

    clients[0].reset();
    ASSERT_TRUE(WaitForLog(s, "logged out: " + first.uid)) << Log(s);
    for (const std::string& stranger : {std::string("-1234567"), std::string("guest1"), std::string("guest2"),
                                        std::string("1"), first.uid.substr(0, first.uid.size() - 1)}) {
        SCOPED_TRACE(stranger);
        const Given taken = login("Guest1", stranger);
        EXPECT_NE(taken.name, "Guest1");
        EXPECT_NE(taken.uid, first.uid);
    }
    const Given back = login("Guest1", first.uid);
    EXPECT_EQ(back.name, "Guest1") << "back under the name and the uid he was given";
    EXPECT_EQ(back.uid, first.uid);
    EXPECT_TRUE(clients.back()->RoundTrip("back"));
}

// However long a guest name, the room never holds it twice, and a name asked for with a number
// past the count does not push the count to it.
TEST_F(DevServerSockets, NoGuestNameOfAnyLengthIsGivenTwice) {
    const RunningServer& s = Start({"--port", "0", "--http-port", "0"});
    ASSERT_NE(s.game, 0) << Log(s);
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    std::multiset<std::string> room;
    auto login = [&](const std::string& name, const std::string& uid) {
        clients.push_back(Connect(s));
        const Given g = loginAs(*clients.back(), name, uid);
        room.insert(g.name);
        return g.name;
    };
    // Names no guest of this run was given: each is his who asks first.
    EXPECT_EQ(login("Guest999999999", "7001"), "Guest999999999");
    const std::string next = login("Guest", "7002");
    EXPECT_EQ(next, "Guest1") << "the count stays where it was";
    for (const std::string& long_ : {std::string("Guest1000000000"), std::string("Guest98765432109876543210")}) {
        SCOPED_TRACE(long_);
        EXPECT_EQ(login(long_, "7003" + long_), long_);
        EXPECT_NE(login(long_, "7004" + long_), long_) << "a second user in the room by that name";
    }
    EXPECT_NE(login("Guest999999999", "7005"), "Guest999999999");
    EXPECT_NE(login(next, "7006"), next);
    for (const std::string& name : room) EXPECT_EQ(room.count(name), 1u) << name << " twice in the room";
    EXPECT_TRUE(clients.back()->RoundTrip("all in"));
}

// A server in the test's process, listening on free ports, with these lobbies beside its own;
// nothing when it could not listen.
std::unique_ptr<PosixServer> serverWithLobbies(const std::vector<PosixServer::Lobby>& lobbies) {
    DevServer::Options options;
    options.frameAddend = kAddend;
    options.messageCode = kCode;
    auto server = std::make_unique<PosixServer>(options, DevServer::LogFn{});
    std::string error;
    if (!server->Listen(0, 0, error)) return nullptr;
    for (const PosixServer::Lobby& lobby : lobbies)
        if (!server->AddLobby(lobby, error)) return nullptr;
    return server;
}

// The answer to the login `c` sent, the server turned until it came (idx -1 and no reason
// when none did).
proto::LoginResult loginAnswer(PosixServer& server, LoopbackClient& c) {
    std::optional<MyByteArray> r;
    TurnUntil(server, [&] {
        ReadWhatCame(c);
        if (!r) r = c.WaitFor(proto::mSG_LOGIN_RESULT, 0);
        return r.has_value();
    });
    return r ? proto::LoginResult::Read(*r) : proto::LoginResult{};
}

// A guest who goes to another lobby of the server and back keeps his name and the uid that holds
// it: the lobbies keep one book of guest names, and none of them issues him another uid.
TEST(DevServerLobbies, AGuestKeepsHisNameAndUidFromLobbyToLobby) {
    const auto running = serverWithLobbies({{"Other", "Another open lobby", false, 64}});
    ASSERT_TRUE(running);
    PosixServer& server = *running;
    // Logs in at that lobby's port and goes; what the login was given.
    auto visit = [&](int port, const std::string& name, const std::string& uid) {
        Given given{"(no answer)", ""};
        {
            LoopbackClient c(port, kAddend, kCode);
            c.SendLogin(name, uid);
            const proto::LoginResult result = loginAnswer(server, c);
            if (!result.uid.empty()) given = {result.name, result.uid};
        }
        EXPECT_TRUE(TurnUntil(server, [&] { return server.connectionCount() == 0; })) << "the visit ends";
        return given;
    };
    const int main = server.lobbyPorts().at(0), other = server.lobbyPorts().at(1);
    const Given first = visit(main, "Guest", "-5550001");
    ASSERT_EQ(first.name, "Guest1");
    const Given there = visit(other, first.name, first.uid);
    EXPECT_EQ(there.name, first.name);
    EXPECT_EQ(there.uid, first.uid);
    const Given back = visit(main, there.name, there.uid);
    EXPECT_EQ(back.name, first.name);
    EXPECT_EQ(back.uid, first.uid);
    // Nor does the other lobby give his name to a newcomer.
    EXPECT_NE(visit(other, "Guest", "-5550002").name, first.name);
}

// The key of a guest's login, presented from another lobby of the server, ends his connection
// where it still lives: the lobbies share one book, and the way to end each live connection.
TEST(DevServerLobbies, AGuestsKeyEndsHisLiveConnectionInAnotherLobby) {
    const auto running = serverWithLobbies({{"Other", "Another open lobby", false, 64}});
    ASSERT_TRUE(running);
    PosixServer& server = *running;
    auto logIn = [&](LoopbackClient& c, const std::string& name, const std::string& uid, const std::string& key) {
        c.SendLogin(name, uid, key);
        return loginAnswer(server, c);
    };
    LoopbackClient here(server.lobbyPorts().at(0), kAddend, kCode);
    const proto::LoginResult first = logIn(here, "Guest", "-5550001", "");
    ASSERT_FALSE(first.reason.empty());
    LoopbackClient there(server.lobbyPorts().at(1), kAddend, kCode);
    const proto::LoginResult back = logIn(there, first.name, first.uid, first.reason);
    EXPECT_EQ(back.uid, first.uid);
    EXPECT_EQ(back.name, first.name);
    EXPECT_TRUE(TurnUntil(server, [&] {
        ReadWhatCame(here);
        return here.closedByServer();
    })) << "the old connection is closed";
    EXPECT_EQ(server.server().userCount(), 0);
}

// 12,000 logins refused at the full lobby, and as many at the locked one, each on one
// connection in one write (with no uid, or a live guest's, which a login let in would be given
// a fresh uid for), take no place in the book: a guest whose connection ended still gets his
// uid, name and record back.
TEST(DevServerLobbies, RefusedLoginsAtTheFullAndTheLockedLobbyTakeNoPlaceInTheBook) {
    const auto running = serverWithLobbies({{"Locked", "A locked lobby", true, 64}, {"Full", "A full lobby", false, 0}});
    ASSERT_TRUE(running);
    PosixServer& server = *running;
    const int main = server.lobbyPorts().at(0);
    auto answer = [&](LoopbackClient& c) { return loginAnswer(server, c); };
    proto::LoginResult dropped;
    {
        LoopbackClient c(main, kAddend, kCode);
        c.SendLogin("Guest", "-5550001");
        dropped = answer(c);
    }
    ASSERT_TRUE(TurnUntil(server, [&] { return server.connectionCount() == 0; }));
    LoopbackClient live(main, kAddend, kCode);
    live.SendLogin("Guest", "-5550002");
    const proto::LoginResult stays = answer(live);
    ASSERT_NE(stays.idx, -1);

    constexpr int kRefused = 12000;
    for (const int port : {server.lobbyPorts().at(1), server.lobbyPorts().at(2)}) {
        SCOPED_TRACE(port);
        LoopbackClient flood(port, kAddend, kCode);
        std::vector<std::uint8_t> frames;
        for (int i = 0; i < kRefused; ++i) {
            const auto frame = flood.Frame(flood.Msg(
                proto::mSG_LOGIN_DETAILS, proto::LoginDetails{"test", "Guest", "", i % 2 ? stays.uid : "", "male", 0}));
            frames.insert(frames.end(), frame.begin(), frame.end());
        }
        // Written as the server reads: the test turns it between the slices.
        for (std::size_t at = 0; at < frames.size(); at += 32768) {
            const std::size_t end = std::min(frames.size(), at + 32768);
            ASSERT_TRUE(flood.SendRaw({frames.begin() + static_cast<std::ptrdiff_t>(at),
                                       frames.begin() + static_cast<std::ptrdiff_t>(end)}));
            TurnUntil(server, [] { return false; }, 2);
            ReadWhatCame(flood);
        }
        auto refused = [&] {
            return flood.Count(proto::mSG_LOGIN_RESULT, [](MyByteArray m) { return proto::LoginResult::Read(m).Refused(); });
        };
        EXPECT_TRUE(TurnUntil(server, [&] {
            ReadWhatCame(flood);
            return refused() == static_cast<std::size_t>(kRefused);
        }, 30000)) << refused();
    }
    LoopbackClient again(main, kAddend, kCode);
    again.SendLogin(dropped.name, dropped.uid);
    const proto::LoginResult back = answer(again);
    EXPECT_EQ(back.uid, dropped.uid);
    EXPECT_EQ(back.name, dropped.name);
}

// -- rest states ---------------------------------------------------------------------------------------

TEST_F(DevServerSockets, ARestStateOffTheTableIsNotRelayed) {
    const RunningServer& s = Start({"--port", "0", "--http-port", "0"});
    ASSERT_NE(s.game, 0) << Log(s);
    std::unique_ptr<LoopbackClient> a, b;
    LoopbackClient *breaker = nullptr, *other = nullptr;
    StartGame(s, a, b, breaker, other);
    const std::string uid = breaker == a.get() ? "1001" : "1002";
    breaker->Send(breaker->Msg(proto::mSG_GAME_STRIKE_SEND, OrdinaryBreak(uid, 0)));
    ASSERT_TRUE(other->WaitFor(proto::mSG_GAME_STRIKE_RECEIVE));
    auto balls = [&](double x, double y) {
        proto::RestState m;
        m.simEndIdx = 1;
        m.table = 0;
        m.turn1P = breaker == a.get() ? 1 : 0;
        m.domino = -1;
        m.rulesValue = 1;
        m.balls = {{0, 0, 1, 0, -1, x, y}};  // the cue ball, in play
        breaker->Send(breaker->Msg(proto::mSG_GAME_BALLS_SEND, m));
    };
    balls(1e30, -1e30);
    ASSERT_TRUE(breaker->RoundTrip("after the bad rest"));
    ASSERT_TRUE(other->RoundTrip("other after the bad rest"));
    EXPECT_EQ(other->Count(proto::mSG_GAME_BALLS_RECEIVE), 0u);
    EXPECT_NE(Log(s).find("lies outside the table"), std::string::npos) << Log(s);
    balls(1200, 600);
    EXPECT_TRUE(other->WaitFor(proto::mSG_GAME_BALLS_RECEIVE)) << "the true rest still ends the shot";
}

// -- the shot clock ------------------------------------------------------------------------------------

// The server's clock is the clients' 50 s and its grace after them (here none): it calls time
// on a frozen shooter no sooner than his own client would have. (The rest of its clock, a
// whole clock for the next turn among it, DevServerAbuse times on a clock of its own.)
TEST_F(DevServerSockets, TheServerCallsTimeOnItsOwnClockOncePerShot) {
    const RunningServer& s = Start({"--port", "0", "--http-port", "0", "--shot-clock-grace", "0"});
    ASSERT_NE(s.game, 0) << Log(s);
    EXPECT_NE(Log(s).find("shot clock 50 s + 0 s grace"), std::string::npos) << Log(s);
    std::unique_ptr<LoopbackClient> a, b;
    LoopbackClient *breaker = nullptr, *other = nullptr;
    Clock::time_point startSent;
    StartGame(s, a, b, breaker, other, &startSent);
    // The breaker's client is frozen: the server calls time, to both, after its own 50 s.
    for (LoopbackClient* c : {breaker, other}) ASSERT_TRUE(c->WaitFor(proto::mSG_GAME_TIME_UP_RECEIVE, 120));
    EXPECT_GE(Clock::now() - startSent, std::chrono::seconds(rules::kShotClockSeconds)) << "the clients' clock, not sooner";
    EXPECT_TRUE(WaitForLog(s, "called by the server"));

    // The frozen client wakes and reports its run-out clock: that shot's time was called.
    breaker->Send(breaker->Msg(proto::mSG_GAME_TIME_UP_SEND, proto::OneNumber{0}));
    ASSERT_TRUE(breaker->RoundTrip("awake"));
    ASSERT_TRUE(other->RoundTrip("still here"));
    EXPECT_EQ(other->Count(proto::mSG_GAME_TIME_UP_RECEIVE), 0u) << "no second time-up for one shot";
}

// A clock of the server's own that the clients do not count is no option: the server refuses
// it at start and says which one lengthens its wait.
TEST_F(DevServerSockets, TheShotClockIsTheClientsAndOnlyTheGraceIsTheServers) {
    const DevServerOptions gone = DevServerOptions::parse({"--shot-clock=600"});
    EXPECT_NE(gone.error.find("--shot-clock is gone: the shot clock is every client's 50 s; --shot-clock-grace"),
              std::string::npos)
        << gone.error;
    EXPECT_EQ(DevServerOptions::parse({"--shot-clock-grace", "600"}).shotClockGraceSeconds, 600);
    const std::string help = DevServerOptions::usage();
    EXPECT_NE(help.find("the shot clock is every client's 50 s"), std::string::npos) << help;
    EXPECT_NE(help.find("--shot-clock-grace lengthens only the server's own wait"), std::string::npos) << help;
    EXPECT_EQ(help.find("[--shot-clock SECONDS]"), std::string::npos) << help;
}

// A value that would leave the server serving nobody is refused before anything starts: a
// time-out of 0 ends every connection before it is read, a cap of 0 turns everyone away. The
// server says which option and what it takes in one line, and exits with 2; --help gives each
// option's range. The least value that serves is taken.
TEST_F(DevServerSockets, OptionsThatWouldServeNobodyAreRefusedInOneLine) {
    const struct {
        std::vector<std::string> args;
        const char* needs;
    } refused[] = {
        {{"--http-timeout", "0"}, "--http-timeout needs whole seconds from 1 to 3600"},
        {{"--login-timeout", "0"}, "--login-timeout needs whole seconds from 1 to 3600"},
        {{"--peer-timeout", "0"}, "--peer-timeout needs whole seconds from 1 to 3600"},
        {{"--max-connections", "0"}, "--max-connections needs a count from 1 to 100000"},
        {{"--max-http-connections=0"}, "--max-http-connections needs a count from 1 to 100000"},
        {{"--max-users", "0"}, "--max-users needs a count from 1 to 100000"},
    };
    const std::string help = DevServerOptions::usage();
    for (const auto& r : refused) {
        SCOPED_TRACE(r.needs);
        std::vector<std::string> args{"--port", "0", "--http-port", "0"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const RunningServer& s = Start(args);
        EXPECT_EQ(s.game, 0) << Log(s);
        EXPECT_EQ(s.process.exitCode, 2) << Log(s);
        EXPECT_EQ(Log(s).rfind(std::string("baize-devserver: ") + r.needs + ", not \"0\"", 0), 0u) << Log(s);
        EXPECT_EQ(childprocess::countOf(Log(s), "\n"), 1u) << "one line: " << Log(s);
        const std::string option = r.args[0].substr(0, r.args[0].find('='));
        const std::string range = std::string(r.needs).substr(option.size() + std::string(" needs ").size());
        EXPECT_NE(help.find("\n    " + option + ": " + range + "\n"), std::string::npos) << help;
    }
    // The least of each serves.
    const RunningServer& least = Start({"--port", "0", "--http-port", "0", "--http-timeout", "1", "--login-timeout", "1",
                                        "--max-connections", "1", "--max-http-connections", "1", "--max-users", "1"});
    ASSERT_NE(least.game, 0) << Log(least);
    LoopbackClient player(least.game, kAddend, kCode);
    player.SendLogin("Guest", "clock-1");
    const auto answer = player.WaitFor(proto::mSG_LOGIN_RESULT);
    ASSERT_TRUE(answer);
    MyByteArray m = *answer;
    EXPECT_NE(proto::LoginResult::Read(m).idx, -1) << Log(least);
    // Every option's range, with what its 0 means where 0 is taken.
    for (const char* line : {"\n    --port: a port from 0 to 65535 (0: a free one, printed at start)\n",
                             "\n    --admin-tries: a count from 0 to 1000 (0: no bound)\n",
                             "\n    --starting-cash: cents from 0 to 2147483647\n"})
        EXPECT_NE(help.find(line), std::string::npos) << line << help;
}

// -- vanished peers ---------------------------------------------------------------------------------

// The server's end of `client`'s connection to a server in this process: the socket whose peer
// is the client's own address.
int ServerSideOf(const LoopbackClient& client) {
    sockaddr_in mine{};
    socklen_t length = sizeof mine;
    getsockname(client.fd(), reinterpret_cast<sockaddr*>(&mine), &length);
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_in peer{};
        length = sizeof peer;
        if (fd != client.fd() && getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
            peer.sin_family == AF_INET && peer.sin_port == mine.sin_port && peer.sin_addr.s_addr == mine.sin_addr.s_addr)
            return fd;
    }
    return -1;
}

int TcpOption(int fd, int level, int name) {
    int value = -1;
    socklen_t length = sizeof value;
    getsockopt(fd, level, name, &value, &length);
    return value;
}

// A game connection's socket carries the server's peer time-out: keep-alive probes start
// before it runs out and what is sent may go unacknowledged that long (TCP_USER_TIMEOUT, which
// also ends the probing once that long passed without a word from the peer). The kernel looks
// again each probe interval, so the connection ends at the first look past the time-out: at
// the time-out itself, or one interval (a second) later for the shortest. HTTP connections
// keep their own time-outs and no probes.
TEST(DevServerPeerTimeout, AGameConnectionsSocketCarriesThePeerTimeOut) {
    for (const int seconds : {30, 2, 1, 7, 31, 3600}) {
        SCOPED_TRACE(std::to_string(seconds) + " s");
        const PosixServer::KeepAlive k = PosixServer::KeepAliveOf(seconds);
        EXPECT_EQ(k.unackedMs, static_cast<unsigned>(seconds) * 1000u);
        EXPECT_GE(k.count, 1);
        EXPECT_GE(k.interval, 1);
        EXPECT_LE(k.idle, std::max(1, seconds - 1)) << "the first probe goes out before the time-out";
        int ends = k.idle + k.interval;
        while (ends < seconds) ends += k.interval;
        EXPECT_LE(ends, std::max(seconds, 2)) << "idle " << k.idle << " s, a probe every " << k.interval << " s";
        // The server's own look, while something is in flight: within the time-out and a
        // second, and late enough that an honest peer's answer to the first probe is in.
        EXPECT_GE(k.silentMs, k.unackedMs);
        EXPECT_LE(k.silentMs, k.unackedMs + 1000);
        EXPECT_GE(k.silentMs, static_cast<unsigned>(k.idle) * 1000u + 500u);

        DevServer::Options options;
        options.frameAddend = kAddend;
        options.messageCode = kCode;
        PosixServer::Limits limits;
        limits.peerTimeoutSeconds = seconds;
        PosixServer server(options, {}, limits);
        ASSERT_TRUE(Listens(server));
        LoopbackClient game(server.gamePort(), kAddend, kCode), page(server.httpPort(), 0, 0);
        ASSERT_TRUE(TurnUntil(server, [&] { return server.connectionCount() == 2; }));
        const int fd = ServerSideOf(game), httpFd = ServerSideOf(page);
        ASSERT_GE(fd, 0);
        ASSERT_GE(httpFd, 0);
        EXPECT_EQ(TcpOption(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
        EXPECT_EQ(TcpOption(fd, IPPROTO_TCP, TCP_USER_TIMEOUT), static_cast<int>(k.unackedMs));
        EXPECT_EQ(TcpOption(fd, IPPROTO_TCP, TCP_KEEPIDLE), k.idle);
        EXPECT_EQ(TcpOption(fd, IPPROTO_TCP, TCP_KEEPINTVL), k.interval);
        EXPECT_EQ(TcpOption(fd, IPPROTO_TCP, TCP_KEEPCNT), k.count);
        EXPECT_EQ(TcpOption(httpFd, SOL_SOCKET, SO_KEEPALIVE), 0);
    }
    EXPECT_EQ(PosixServer::KeepAliveOf(0).unackedMs, 1000u) << "at least a second";
    const DevServerOptions set = DevServerOptions::parse({"--peer-timeout", "5"});
    EXPECT_EQ(set.peerTimeoutSeconds, 5) << set.error;
    EXPECT_EQ(DevServerOptions::parse({}).peerTimeoutSeconds, 30);
    for (const char* bad : {"0", "3601", "-1", "x"})
        EXPECT_NE(DevServerOptions::parse({"--peer-timeout", bad}).error.find("--peer-timeout needs whole seconds from 1 to 3600"),
                  std::string::npos)
            << bad;
    EXPECT_NE(DevServerOptions::usage().find("is ended as\n  a drop, within that time and a second (default 30) of the last thing heard\n  from it, whatever it was sent meanwhile"), std::string::npos)
        << DevServerOptions::usage();
}

// A reader slower than the room, as a client whose frames stall now and then: what he is sent
// fills his window and waits behind it again and again, for twice the peer time-out in all,
// while he sends nothing; but he takes what came every tenth of it. He keeps his connection,
// and no line is lost: the time-out ends a peer that is gone, not one that is slow or quiet.
// One who takes nothing for longer than the time-out under the same flood is ended (the
// socket's send limit counts a full window as unacknowledged), so the flood did fill the
// window; and since his machine still answered, his line says that he reads too slowly, not
// that he is gone.
TEST(DevServerPeerTimeout, AReaderSlowerThanTheRoomKeepsHisConnection) {
    constexpr int kSeconds = 2;
    const struct {
        const char* what;
        bool reads;
    } readers[] = {{"takes what came every tenth of the time-out", true}, {"takes nothing", false}};
    for (const auto& r : readers) {
        SCOPED_TRACE(r.what);
        DevServer::Options options;
        options.frameAddend = kAddend;
        options.messageCode = kCode;
        PosixServer::Limits limits;
        limits.peerTimeoutSeconds = kSeconds;
        limits.othersPerSecond = 0;  // the talker floods as fast as the server reads
        std::vector<std::string> log;
        PosixServer server(options, [&](const std::string& line) { log.push_back(line); }, limits);
        ASSERT_TRUE(Listens(server));
        LoopbackClient reader(server.gamePort(), kAddend, kCode), talker(server.gamePort(), kAddend, kCode);
        reader.SendLogin("Reader", "1001");
        talker.SendLogin("Talker", "1002");
        ASSERT_TRUE(TurnUntil(server, [&] { return server.server().userCount() == 2; }));
        auto logged = [&](const std::string& part) {
            return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
        };
        const std::string slowLine = "read nothing of what it was sent for " + std::to_string(kSeconds) +
                                     " s, its window full, though it answers; it reads too slowly";
        auto ended = [&] { return logged("nothing heard from the peer") || logged(slowLine); };

        // Near the longest chat line the room passes on.
        const std::string line(500, 'x');
        std::size_t sent = 0, taken = 0, mostWaiting = 0;
        auto take = [&] {
            ReadWhatCame(reader);
            taken += reader.Count(proto::mSG_MSGROOM_RECEIVE);
            reader.Clear();
            ReadWhatCame(talker);
            talker.Clear();
        };
        const auto until = Clock::now() + std::chrono::seconds(2 * kSeconds);
        while (Clock::now() < until && !ended()) {
            for (int i = 0; i < 400; ++i, ++sent) talker.Chat(line);
            for (int i = 0; i < 20; ++i) server.RunOnce(0);
            if (r.reads) {
                int waiting = 0;
                ioctl(reader.fd(), FIONREAD, &waiting);
                mostWaiting = std::max(mostWaiting, static_cast<std::size_t>(waiting));
                take();
            } else {
                ReadWhatCame(talker);
                talker.Clear();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100 * kSeconds));
        }
        if (!r.reads) {
            // Ended within the time-out and its last probe; turned until then.
            EXPECT_TRUE(TurnUntil(server, ended)) << "still open";
            EXPECT_TRUE(logged(slowLine));
            EXPECT_FALSE(logged("nothing heard from the peer")) << "he answered all along";
            continue;
        }
        EXPECT_FALSE(ended());
        EXPECT_GT(mostWaiting, 64u << 10) << "his window filled between reads";
        // The rest comes, and a line of his own goes round.
        EXPECT_TRUE(TurnUntil(server, [&] {
            take();
            return taken >= sent;
        })) << taken << " of " << sent << " lines";
        EXPECT_EQ(taken, sent);
        reader.Chat("still here");
        EXPECT_TRUE(TurnUntil(server, [&] {
            ReadWhatCame(reader);
            return reader.Count(proto::mSG_MSGROOM_RECEIVE, [](MyByteArray m) { return proto::RoomChat::Read(m).text == "still here"; }) == 1;
        }));
        EXPECT_FALSE(ended());
    }
}

// A peer that is there but quiet: he sends nothing and reads nothing for four time-outs, while
// the room's lines come to him now and then (late in a silence too, when the last thing heard
// from him is his machine's answer to a probe), and for a stretch nothing comes at all. His
// machine acknowledges what comes and answers the keep-alive probes, so he keeps his
// connection, and every line waits for him.
TEST(DevServerPeerTimeout, AQuietPeerWhoseMachineAnswersKeepsHisConnection) {
    for (const int seconds : {1, 2}) {
        SCOPED_TRACE(std::to_string(seconds) + " s");
        DevServer::Options options;
        options.frameAddend = kAddend;
        options.messageCode = kCode;
        PosixServer::Limits limits;
        limits.peerTimeoutSeconds = seconds;
        std::vector<std::string> log;
        PosixServer server(options, [&](const std::string& line) { log.push_back(line); }, limits);
        ASSERT_TRUE(Listens(server));
        LoopbackClient quiet(server.gamePort(), kAddend, kCode), talker(server.gamePort(), kAddend, kCode);
        quiet.SendLogin("Quiet", "1001");
        talker.SendLogin("Talker", "1002");
        ASSERT_TRUE(TurnUntil(server, [&] { return server.server().userCount() == 2; }));
        const auto start = Clock::now();
        auto turnUntil = [&](double timeOuts) {
            const auto until = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeOuts * seconds));
            while (Clock::now() < until) {
                server.RunOnce(10);
                ReadWhatCame(talker);
                talker.Clear();
            }
        };
        std::size_t sent = 0;
        for (const double at : {0.3, 0.9, 1.0, 1.95, 3.5}) {
            turnUntil(at);
            talker.Chat("line " + std::to_string(sent++));
        }
        turnUntil(4.5);
        EXPECT_EQ(server.connectionCount(), 2u);
        for (const std::string& l : log)
            EXPECT_TRUE(l.find("nothing heard") == std::string::npos && l.find("reads too slowly") == std::string::npos) << l;
        EXPECT_TRUE(TurnUntil(server, [&] {
            ReadWhatCame(quiet);
            return quiet.Count(proto::mSG_MSGROOM_RECEIVE) == sent;
        })) << quiet.Count(proto::mSG_MSGROOM_RECEIVE) << " of " << sent << " lines";
    }
}

// A program found on the path or in the system's folders, or "".
std::string ProgramPath(const std::string& name) {
    std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
    dirs += ":/usr/sbin:/sbin";
    std::istringstream each(dirs);
    for (std::string dir; std::getline(each, dir, ':');)
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    return "";
}

// The server's record of a vanished peer's drop: when its own look was due after the last
// thing heard (when it planned one), and the silence found by that look or when the socket's
// timers ended the connection.
struct VanishedRecord {
    std::string line;
    std::optional<int> lookDueMs, foundSilentMs;
};
VanishedRecord ReadVanishedRecord(const std::string& log) {
    VanishedRecord r;
    const auto at = log.find("nothing heard from the peer for ");
    if (at == std::string::npos) return r;
    r.line = log.substr(at, log.find('\n', at) - at);
    int a = 0, b = 0;
    if (const auto look = r.line.find("(the server's look due "); look != std::string::npos &&
        std::sscanf(r.line.c_str() + look, "(the server's look due %d ms after the last thing heard found %d ms of silence)", &a, &b) == 2) {
        r.lookDueMs = a;
        r.foundSilentMs = b;
    }
    if (const auto socket = r.line.find("(its socket timed out "); socket != std::string::npos) {
        if (std::sscanf(r.line.c_str() + socket, "(its socket timed out %d ms after the last thing heard", &a) == 1) r.foundSilentMs = a;
        if (const auto due = r.line.find(", the server's look due ", socket);
            due != std::string::npos && std::sscanf(r.line.c_str() + due, ", the server's look due %d", &b) == 1)
            r.lookDueMs = b;
    }
    return r;
}

// A player whose machine or link vanished mid-game: every packet to and from his connection is
// dropped by the packet filter, so neither a close nor a reset ever comes. The server ends his
// connection as a drop within its peer time-out and a second of the last thing heard from him
// (the cut), and the stayer wins the match as on any drop: whatever the server sends the
// vanished one meanwhile. Nothing at all (only the keep-alive probes go unanswered), a room
// chat line at once, or one late in the silence, which the socket's own send time-out would
// count from the line and not from the cut. (Late, but not so late that a starved test thread
// sends it after the keep-alive probes ended the connection: then nothing is in flight to him.) Both are guests; the vanished one, back over a new
// connection with his uid and key, gets his record (the match lost) and his name.
//
// The filter needs a network of the test's own, so that nobody else's loopback is touched: the
// test's thread takes one (unshare) and the server it starts from there shares it. Without the
// right to (not root) or without the packet filter's program (nftables) it is skipped.
// BAIZE_TEST_PEER_TIMEOUT sets the server's --peer-timeout (3 s here; the default, 30, to see
// the program as it runs).
TEST_F(DevServerSockets, APlayerWhoseLinkVanishedIsEndedAsADropAndTheStayerWins) {
    const int seconds = envNumber("BAIZE_TEST_PEER_TIMEOUT", 3);
    const std::string nft = ProgramPath("nft");
    if (nft.empty()) GTEST_SKIP() << "no nft here (the nftables package)";
    std::string skip;
    std::thread own([&] {
        if (unshare(CLONE_NEWNET) != 0) {
            skip = std::string("no network of its own: ") + std::strerror(errno);
            return;
        }
        const int control = socket(AF_INET, SOCK_DGRAM, 0);
        ifreq lo{};
        std::strncpy(lo.ifr_name, "lo", IFNAMSIZ - 1);
        ASSERT_EQ(ioctl(control, SIOCGIFFLAGS, &lo), 0) << std::strerror(errno);
        lo.ifr_flags = static_cast<short>(lo.ifr_flags | IFF_UP);
        ASSERT_EQ(ioctl(control, SIOCSIFFLAGS, &lo), 0) << std::strerror(errno);
        close(control);
        auto filter = [&](const std::string& script) {
            childprocess::Process p = childprocess::spawn({nft, script}, work / "nft.log", {}, work);
            return childprocess::waitFor(p, 30) == 0;
        };
        // A kernel without the packet filter cannot silence anyone.
        if (!filter("add table inet probe; delete table inet probe")) {
            skip = "the packet filter refused: " + childprocess::readAll(work / "nft.log");
            return;
        }
        const struct {
            const char* what;
            std::optional<double> chatAt;  // a chat line to the room this far into the time-out
        } cases[] = {{"sent nothing", std::nullopt}, {"sent a chat line at once", 0.0}, {"sent a chat line at 0.6 of the time-out", 0.6}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const RunningServer& s = Start({"--port", "0", "--http-port", "0", "--peer-timeout", std::to_string(seconds)});
            ASSERT_NE(s.game, 0) << Log(s);
            std::unique_ptr<LoopbackClient> a, b;
            LoopbackClient *gone = nullptr, *stayer = nullptr;
            std::vector<proto::LoginResult> guests;
            ASSERT_NO_FATAL_FAILURE(StartGame(s, a, b, gone, stayer, nullptr, &guests));
            const std::int32_t stayerSeat = stayer == a.get() ? 0 : 1;
            sockaddr_in his{};
            socklen_t length = sizeof his;
            getsockname(gone->fd(), reinterpret_cast<sockaddr*>(&his), &length);
            const std::string port = std::to_string(ntohs(his.sin_port));
            // Nothing left unacknowledged before the cut: his kernel acknowledges what came at
            // once, and a line's echo shows all that the server sent him before came.
            const int one = 1;
            setsockopt(gone->fd(), IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
            ASSERT_TRUE(gone->RoundTrip("before the cut"));
            // On loopback each packet passes the input hook once, whichever way it goes; dropped
            // there, it left its sender as on a real link, which then waits for an
            // acknowledgement that never comes (dropped on output, it would count as unsent).
            ASSERT_TRUE(filter("add table inet vanish; add chain inet vanish in { type filter hook input priority 0; }; "
                               "add rule inet vanish in tcp sport " + port + " drop; add rule inet vanish in tcp dport " +
                               port + " drop"))
                << childprocess::readAll(work / "nft.log");
            const auto cut = Clock::now();
            if (c.chatAt) {
                std::this_thread::sleep_until(cut + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(*c.chatAt * seconds)));
                stayer->Chat("are you there?");
            }
            const auto over = stayer->WaitFor(proto::mSG_GAMEOVER_RECEIVE, 60 + 3 * seconds);
            const double took = std::chrono::duration<double>(Clock::now() - cut).count();
            ASSERT_TRUE(over) << Log(s);
            // The promise is the time-out and a second after the last thing heard, read from the
            // server's own record of the drop, not from this thread's clock, which a loaded
            // machine stretches. With something in flight, the end is the server's own look,
            // planned for the moment the silence reaches the time-out (the kernel would count
            // from the send, up to twice as long): its record says when that look was due after
            // the last thing heard, whoever came first. With nothing in flight the socket's
            // keep-alive probes end it (their timers: AGameConnectionsSocketCarriesThePeerTimeOut).
            ASSERT_TRUE(WaitForLog(s, "nothing heard from the peer for " + std::to_string(seconds) +
                                          " s; its machine or link is gone"))
                << Log(s);
            const VanishedRecord record = ReadVanishedRecord(Log(s));
            const int promiseMs = seconds * 1000 + 1000;
            if (c.chatAt) {
                ASSERT_TRUE(record.lookDueMs) << "no look of the server's own:\n" << Log(s);
                EXPECT_LE(*record.lookDueMs, promiseMs) << Log(s);
                EXPECT_GE(*record.lookDueMs, seconds * 1000) << "not before the time-out\n" << Log(s);
            }
            if (record.foundSilentMs) {
                EXPECT_GE(*record.foundSilentMs, seconds * 1000) << "not before the time-out\n" << Log(s);
            }
            MyByteArray m = *over;
            const proto::GameOver g = proto::GameOver::Read(m);
            EXPECT_EQ(g.winSeat, stayerSeat) << Log(s);
            EXPECT_NE(g.conceded, 0) << "won by the other's going";
            EXPECT_EQ(Log(s).find("reads too slowly"), std::string::npos) << "gone, not slow";
            std::cout << "peer time-out " << seconds << " s, " << c.what << ": " << record.line << "; the stayer won " << took
                      << " s after the cut on the test's clock\n";

            const proto::LoginResult& vanished = guests[gone == a.get() ? 0 : 1];
            const auto mirror = Connect(s);
            mirror->SendLogin(vanished.name, vanished.uid, vanished.reason);
            const auto answer = mirror->WaitFor(proto::mSG_LOGIN_RESULT);
            ASSERT_TRUE(answer);
            MyByteArray backMessage = *answer;
            const proto::LoginResult back = proto::LoginResult::Read(backMessage);
            EXPECT_EQ(back.uid, vanished.uid) << Log(s);
            EXPECT_EQ(back.name, vanished.name);
            EXPECT_EQ(back.rating, 1190);
            EXPECT_EQ(back.losses, 1);
            EXPECT_TRUE(WaitForLog(s, "guest " + vanished.uid + " gets his record back")) << Log(s);
            EXPECT_EQ(Log(s).find("comes back with his key"), std::string::npos) << "nothing was left to take over";
            ASSERT_TRUE(filter("delete table inet vanish")) << childprocess::readAll(work / "nft.log");
        }
    });
    own.join();
    if (!skip.empty()) GTEST_SKIP() << skip;
}

// -- idle connections, the cap, descriptors -----------------------------------------------------------

TEST_F(DevServerSockets, SixtyFourIdleConnectionsLeaveTheLobbyOpen) {
    const RunningServer& s = Start({"--port", "0", "--http-port", "0"});
    ASSERT_NE(s.game, 0) << Log(s);
    std::vector<std::unique_ptr<LoopbackClient>> idle;
    for (int i = 0; i < 64; ++i) idle.push_back(Connect(s));
    auto honest = Connect(s);
    EXPECT_GE(honest->Login("Honest", "1001").value_or(-1), 0) << Log(s).substr(0, 2000);
}

// The room's size is the server's to set: past it a login is refused as a full lobby's.
TEST_F(DevServerSockets, TheRoomHoldsAsManyUsersAsItIsGiven) {
    const RunningServer& s = Start({"--port", "0", "--http-port", "0", "--max-users", "2"});
    ASSERT_NE(s.game, 0) << Log(s);
    auto first = Connect(s), second = Connect(s), third = Connect(s);
    EXPECT_GE(first->Login("One", "1001").value_or(-1), 0);
    EXPECT_GE(second->Login("Two", "1002").value_or(-1), 0);
    EXPECT_LT(third->Login("Three", "1003").value_or(-1), 0);
    EXPECT_TRUE(WaitForLog(s, "login refused: The lobby is full"));
}

TEST_F(DevServerSockets, IdleConnectionsAreClosedAndConnectionsOverTheCapRefused) {
    const RunningServer& s = Start({"--port", "0", "--http-port", "0", "--login-timeout", "1", "--max-connections", "4"});
    ASSERT_NE(s.game, 0) << Log(s);
    std::vector<std::unique_ptr<LoopbackClient>> idle;
    for (int i = 0; i < 2; ++i) idle.push_back(Connect(s));
    for (auto& c : idle) EXPECT_TRUE(c->WaitClosed(60)) << "closed after the login time-out";
    EXPECT_TRUE(WaitForLog(s, "no login within 1000 ms"));
    // Every slot logged in: nobody's slot is free to take, and a newcomer is refused at once.
    std::vector<std::unique_ptr<LoopbackClient>> players;
    for (int i = 0; i < 4; ++i) {
        players.push_back(Connect(s));
        ASSERT_GE(players.back()->Login("Player" + std::to_string(i), std::to_string(1001 + i)).value_or(-1), 0) << Log(s);
    }
    auto over = Connect(s);
    EXPECT_TRUE(over->WaitClosed(60)) << "refused at once";
    EXPECT_TRUE(WaitForLog(s, "connection refused: 4 connections open"));
    // It heard why before the close, as a login past a full room hears it.
    auto refusal = over->WaitFor(proto::mSG_LOGIN_RESULT, 1);
    ASSERT_TRUE(refusal) << "the refusal before the close";
    const proto::LoginResult r = proto::LoginResult::Read(*refusal);
    EXPECT_LT(r.idx, 0);
    EXPECT_EQ(r.reason, "The server is full: no more connections are taken");
    for (auto& p : players) EXPECT_TRUE(p->RoundTrip("still in"));
}

// The slots full of connections that never log in: a newcomer takes the oldest one's slot, and
// that one hears why before its close. A logged-in player's slot is never taken.
TEST_F(DevServerSockets, ANewcomerTakesTheSlotOfTheOldestConnectionNotLoggedIn) {
    const RunningServer& s = Start({"--port", "0", "--http-port", "0", "--max-connections", "4"});
    ASSERT_NE(s.game, 0) << Log(s);
    auto first = Connect(s);
    ASSERT_GE(first->Login("First", "1001").value_or(-1), 0) << Log(s);
    std::vector<std::unique_ptr<LoopbackClient>> silent;
    for (int i = 0; i < 3; ++i) silent.push_back(Connect(s));
    ASSERT_TRUE(WaitForLog(s, "#4: connected"));
    auto second = Connect(s);
    EXPECT_GE(second->Login("Second", "1002").value_or(-1), 0) << Log(s);
    EXPECT_TRUE(WaitForLog(s, "#2: not logged in after "));
    EXPECT_TRUE(WaitForLog(s, "its slot goes to a newcomer (4 connections open)"));
    auto told = silent[0]->WaitFor(proto::mSG_LOGIN_RESULT);
    ASSERT_TRUE(told) << "the oldest silent one hears why";
    EXPECT_EQ(proto::LoginResult::Read(*told).reason, "The server is full: no more connections are taken");
    EXPECT_TRUE(silent[0]->WaitClosed(60));
    // The next newcomer takes the next oldest; the players stay.
    auto third = Connect(s);
    EXPECT_GE(third->Login("Third", "1003").value_or(-1), 0) << Log(s);
    EXPECT_TRUE(silent[1]->WaitClosed(60));
    EXPECT_FALSE(silent[2]->closedByServer());
    EXPECT_TRUE(first->RoundTrip("first still in"));
    EXPECT_TRUE(second->RoundTrip("second still in"));
}

// One process opening connections as fast as it can, and never logging in, keeps the cap
// full: a player logging in meanwhile is let in every time.
TEST_F(DevServerSockets, AConnectionFloodKeepsNoPlayerOut) {
    const RunningServer& s = Start({"--port", "0", "--http-port", "0", "--max-connections", "64"});
    ASSERT_NE(s.game, 0) << Log(s);
    std::atomic<bool> flooding{true};
    std::atomic<int> opened{0};
    // The flood holds its connections until the server ends them (it sends nothing, so anything
    // the server does on one is its end), and opens new ones as they go: the cap stays full of
    // silent connections whatever the speed of this machine. (Had the flood closed its own
    // oldest connections, a loaded server could take them as they closed and never be full.)
    constexpr std::size_t kHeld = 160;  // the cap and a backlog; never so many that this process runs out
    std::thread flood([&] {
        std::vector<pollfd> fds;
        while (flooding) {
            if (fds.size() < kHeld) {
                sockaddr_in addr{};
                addr.sin_family = AF_INET;
                addr.sin_port = htons(static_cast<std::uint16_t>(s.game));
                addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                const int fd = socket(AF_INET, SOCK_STREAM, 0);
                if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
                    close(fd);
                    continue;
                }
                fds.push_back(pollfd{fd, POLLIN | POLLRDHUP, 0});
                ++opened;
            }
            if (poll(fds.data(), fds.size(), fds.size() < kHeld ? 0 : 20) <= 0) continue;
            std::erase_if(fds, [](const pollfd& p) {
                if (p.revents == 0) return false;
                close(p.fd);
                return true;
            });
        }
        for (const pollfd& p : fds) close(p.fd);
    });
    ASSERT_TRUE(WaitForLog(s, "#64: connected")) << "the cap is full";
    int admitted = 0;
    for (int i = 0; i < 10; ++i) {
        auto player = Connect(s);
        const auto idx = player->Login("Player", std::to_string(1001 + i));
        admitted += idx.value_or(-1) >= 0 ? 1 : 0;
    }
    const int floodOpened = opened;
    flooding = false;
    flood.join();
    EXPECT_EQ(admitted, 10) << floodOpened << " flood connections\n" << Log(s).substr(0, 3000);
    // The players came to a full cap: their slots came from the flood's.
    EXPECT_TRUE(WaitForLog(s, "its slot goes to a newcomer (64 connections open)")) << floodOpened << " flood connections";
}

// What a few descriptors are shared out as: the caps as given while they fit; else shared as
// they were, each keeping one while there is room, the game connections first.
TEST(DevServerDescriptorCaps, TheCapsShareWhatTheLimitLeaves) {
    struct Case {
        int game, http;
        long room;
        std::pair<int, int> caps;
    };
    const Case cases[] = {
        {256, 32, 1000, {256, 32}}, {256, 32, 288, {256, 32}}, {256, 32, 32, {29, 3}}, {256, 32, 8, {7, 1}},
        {256, 32, 1, {1, 0}},       {256, 32, 0, {0, 0}},      {256, 32, -3, {0, 0}},  {256, 0, 10, {10, 0}},
        {0, 32, 10, {0, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PosixServer::CapsWithin(c.game, c.http, c.room), c.caps) << c.game << " and " << c.http << " in " << c.room;
}

// A limit that leaves no slot for one kind of connection or both: the server says so in one
// line, with the limit that would do, and exits with a failure, rather than start and refuse
// everyone. At that limit it starts, and serves a player and the gateway page. Each time it
// holds two inherited descriptors, one above the limit, which it counts as well, also where
// the limit leaves it none to look at its descriptors with.
TEST_F(DevServerSockets, ADescriptorLimitThatLeavesNoSlotStopsTheServerWithItsLine) {
    const std::vector<std::string> args{"--port", "0", "--http-port", "0"};
    // Whatever else this process left open below 10 is not the server's.
    const std::string inherited = "exec 3>&- 4>&- 5>&- 6>&- 8>&- 7</dev/null 9</dev/null; ulimit -n ";
    const RunningServer& none = Start(args, {}, inherited + "8");
    EXPECT_EQ(none.game, 0) << Log(none);
    EXPECT_EQ(none.process.exitCode, 1) << Log(none);
    int open = 0, needed = 0;
    ASSERT_EQ(std::sscanf(Log(none).c_str(), "baize-devserver: descriptor limit 8 with %d open leaves no slot for game connections nor HTTP ones; at least %d are needed (ulimit -n); not starting\n",
                          &open, &needed),
              2)
        << Log(none);
    EXPECT_EQ(childprocess::countOf(Log(none), "\n"), 1u) << "one line: " << Log(none);
    EXPECT_EQ(needed, open + 3);

    // Room for one game connection and no HTTP one.
    const RunningServer& noHttp = Start(args, {}, inherited + std::to_string(open + 2));
    EXPECT_EQ(noHttp.game, 0) << Log(noHttp);
    EXPECT_EQ(noHttp.process.exitCode, 1) << Log(noHttp);
    EXPECT_NE(Log(noHttp).find("leaves no slot for HTTP connections; at least " + std::to_string(needed) + " are needed"),
              std::string::npos)
        << Log(noHttp);

    // What it said would do.
    const RunningServer& enough = Start(args, {}, inherited + std::to_string(needed));
    ASSERT_NE(enough.game, 0) << Log(enough);
    const auto caps = AnnouncedCaps(Log(enough));
    ASSERT_TRUE(caps) << Log(enough);
    EXPECT_EQ(caps->game, 1);
    EXPECT_EQ(caps->http, 1);
    auto player = Connect(enough);
    EXPECT_GE(player->Login("Player", "1001").value_or(-1), 0) << Log(enough);
    const std::string response = AnswerTo(enough.http, kGatewayHead);
    EXPECT_EQ(response.rfind("HTTP/1.0 200", 0), 0u) << response.substr(0, 200);
}

TEST_F(DevServerSockets, UnderATightDescriptorLimitTheServerNeitherRunsOutNorSpins) {
    // Three standard streams and four listening sockets: little is left of 16.
    const RunningServer& s = Start({"--port", "0", "--http-port", "0"}, {}, "ulimit -n 16");
    ASSERT_NE(s.game, 0) << Log(s);
    const auto caps = AnnouncedCaps(Log(s));
    ASSERT_TRUE(caps) << Log(s);
    std::vector<std::unique_ptr<LoopbackClient>> hogs;
    for (int i = 0; i < 24; ++i) hogs.push_back(Connect(s));
    ASSERT_TRUE(WaitForLog(s, "its slot goes to a newcomer (" + std::to_string(caps->game) + " connections open)")) << Log(s);
    const double before = cpuSeconds(s.process.pid);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double used = cpuSeconds(s.process.pid) - before;
    EXPECT_LT(used, 0.5) << "CPU seconds in one second with every slot taken";
    EXPECT_EQ(Log(s).find("Too many open files"), std::string::npos) << Log(s).substr(0, 3000);

    hogs.clear();
    auto honest = Connect(s);
    EXPECT_GE(honest->Login("Honest", "1001").value_or(-1), 0) << Log(s).substr(0, 3000);
}

// A descriptor limit far below the cap: the server takes its caps down to fit beside what it
// has open, and says so. Eighty silent connections then never leave it without a descriptor;
// each newcomer takes the oldest one's slot, and a login that comes after them all is served
// while they are held open (an hour's login time-out: none of them goes by time). The newest
// silent ones keep the slots left.
// Under a descriptor limit that holds the caps and little besides, the caps come down to leave
// the HTTP line its places, and the caps line says so: with every game slot held by a silent
// connection and a hundred silent ones at the web port, the server never runs out of
// descriptors, the line turns away no more than it holds, a player still comes in (the
// descriptor a newcomer is accepted on stays his), and the gateway page is served.
TEST_F(DevServerSockets, UnderADescriptorLimitTheHttpLineKeepsItsPlaces) {
    constexpr int kLimit = 310;
    const RunningServer& s = Start({"--port", "0", "--http-port", "0", "--login-timeout", "3600"}, {},
                                   "ulimit -n " + std::to_string(kLimit));
    ASSERT_NE(s.game, 0) << Log(s);
    const auto caps = AnnouncedCaps(Log(s));
    ASSERT_TRUE(caps) << "the caps came down for the line\n" << Log(s);
    EXPECT_LT(caps->game, 256);
    EXPECT_GE(caps->line, caps->http / 2);
    EXPECT_EQ(caps->askedLine, 64);
    // Besides the caps and the line: what it holds open, and the newcomer's descriptor.
    EXPECT_LE(caps->game + caps->http + caps->line + caps->open + 1, kLimit);
    std::vector<std::unique_ptr<LoopbackClient>> game, web;
    for (int i = 0; i < caps->game; ++i) game.push_back(Connect(s));
    ASSERT_TRUE(WaitForLog(s, "#" + std::to_string(caps->game) + ": connected")) << Log(s).substr(0, 3000);
    for (int i = 0; i < 100; ++i) web.push_back(std::make_unique<LoopbackClient>(s.http, 0, 0));
    EXPECT_TRUE(WaitForLog(s, "turned away silent from the full line of " + std::to_string(caps->line) + " "))
        << Log(s).substr(0, 3000);

    auto player = Connect(s);
    EXPECT_GE(player->Login("Player", "1001").value_or(-1), 0) << Log(s).substr(0, 3000);
    EXPECT_EQ(AnswerTo(s.http, kGatewayHead).rfind("HTTP/1.0 200", 0), 0u);
    EXPECT_EQ(Log(s).find("Too many open files"), std::string::npos) << Log(s).substr(0, 3000);
}

TEST_F(DevServerSockets, UnderADescriptorLimitTheCapFitsAndALoginPassesEightySilentConnections) {
    constexpr int kLimit = 40, kSilent = 80;
    const RunningServer& s = Start({"--port", "0", "--http-port", "0", "--login-timeout", "3600"}, {},
                                   "ulimit -n " + std::to_string(kLimit));
    ASSERT_NE(s.game, 0) << Log(s);
    const auto caps = AnnouncedCaps(Log(s));
    ASSERT_TRUE(caps) << "the caps it took down at start\n" << Log(s);
    EXPECT_EQ(caps->limit, kLimit);
    // A descriptor besides for the newcomer accepted before a slot is given up.
    EXPECT_LE(caps->game + caps->http + caps->open + 1, kLimit);
    EXPECT_GE(caps->http, 1);
    EXPECT_GT(caps->game, caps->http);

    std::vector<std::unique_ptr<LoopbackClient>> silent;
    for (int i = 0; i < kSilent; ++i) {
        silent.push_back(Connect(s));
        ASSERT_TRUE(silent.back()->connected());
    }
    const auto start = Clock::now();
    auto player = Connect(s);
    ASSERT_GE(player->Login("Player", "1001").value_or(-1), 0) << Log(s).substr(0, 3000);
    std::cout << "with " << kLimit << " descriptors (cap " << caps->game << "), a login after " << kSilent
              << " silent connections served in " << std::chrono::duration<double>(Clock::now() - start).count() << " s\n";
    EXPECT_EQ(Log(s).find("Too many open files"), std::string::npos) << Log(s).substr(0, 3000);
    // The slots left to the silent ones: the newest of them, the player's taken from the oldest.
    std::vector<int> held;
    for (int i = 0; i < kSilent; ++i) {
        LoopbackClient& c = *silent[static_cast<std::size_t>(i)];
        bool open = true;
        for (int reads = 0; reads < 10 && open; ++reads) open = c.Pump(0);
        if (open) held.push_back(i);
    }
    ASSERT_EQ(held.size(), static_cast<std::size_t>(caps->game - 1)) << Log(s).substr(0, 3000);
    EXPECT_EQ(held.front(), kSilent - (caps->game - 1));
    EXPECT_TRUE(player->RoundTrip("in"));
}

} // namespace
