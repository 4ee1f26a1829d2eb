// baize-chat-latency: how long one user's room chat takes to reach another through the
// development server while a flood of other peers loads it, and whether the gateway page is
// still served meanwhile.
//
// The floods (--flood, with --flooders N peers):
//   strikes      each peer at a practice table of its own racks, breaks with full power and
//                reports the rest, over and over: every strike a full rack run to rest on the
//                server's copy of the table;
//   long-lines   each peer in the lobby sends 500-byte chat lines as fast as the server reads
//                them, fanned out to the whole lobby; the measured pair chats at a table;
//   short-lines  the same with 8-byte lines;
//   slow-heads   each peer opens an HTTP connection and sends its request head one byte every
//                4 seconds (from --slow-from, 127.0.0.1 by default: the address the honest
//                requests come from too), again once the server closed it;
//   join-exit    each peer in the lobby joins a table to watch and leaves it again, over and
//                over, as fast as the server reads them: every join and exit goes to everyone
//                in the room, the measured pair at its table included;
//   join-exit-answered  the same, each join and exit sent once the last one's echo came.
// --readers N more peers sit in the lobby and read all the room sends them, as other users'
// clients do (the join and exit floods reach them all).
// --port P drives a server already running on 127.0.0.1:P (baize-devserver, its HTTP port
// P + 1) instead of one in this process, with the protocol's constants from the settings
// beside this program, so that a real client can sit in its lobby meanwhile: the measured
// pair chats in the lobby then, each line's text ending in the wall clock's milliseconds
// when it was sent, for that client's log to be timed against. The counts of what the
// server relayed are not known then. A line every 5 ms to the whole lobby is a flood of its
// own there (see PosixServer.h): --line-every 100 is a busy chatter's pace.
// --fetchers N peers besides fetch a new 724 x 724 picture from the HTTP port (one the
// server has not made lately), again and again.
//
// The server runs in this process on loopback, in a thread of its own (its loop is the
// program's single-threaded one, unchanged); every peer is driven from the main thread over
// real sockets. A writer sends a numbered chat line every 5 ms (--line-every MS) and a reader
// notes when each arrives, first with the server idle for a second, then under the load; an
// honest request for the gateway page is made every 250 ms throughout. Printed: the median,
// 99th percentile and worst latency of each phase in milliseconds, how many gateway requests
// were served whole (and the slowest), and how much load the server took meanwhile.
//
// usage: baize-chat-latency [--seconds S] [--flood strikes|long-lines|short-lines|slow-heads|
//                           join-exit|join-exit-answered] [--flooders N] [--readers N]
//                           [--fetchers N] [--slow-from ADDRESS] [--port P] [--line-every MS]
//
// What it showed with 40 flooders for 8 s, on 8 cores shared with other builds (load average
// 10-15), three runs each: others' chat median / 99th percentile / worst in ms
//   strikes       3.5-5.5 / 10-14 / 16-26      (before the turn's work was shared: 91 / 271 / 304)
//   long-lines    1.0-1.3 / 5.8-6.4 / 9-18     (380 / 767 / 842)
//   short-lines   2.7-3.0 / 9.1-10 / 12-18     (1311 / 1923 / 1996)
//   slow-heads    0.1 / 0.4-1.1 / 5-6, the gateway page served 32 of 32 times every run
//                 (before: 9 of 32)
// With new pictures fetched, 8 s runs on the same 8 cores with a load average of 27-41:
//   strikes, 32 fetchers  8.0-17 / 218-386 / 298-465  (before new pictures were charged by
//                                                     their processor time: 84 / 1044 / 1162)
//   32 fetchers alone     1.2-8.7 / 196-227 / 227-314 (158 / 2533 / 2611)
//   strikes alone         4.3 / 24 / 51               (4.1 / 41 / 64)
// The tail left with fetchers came with the machine's loopback retransmitting (loss probes and
// time-outs counted by nstat during the runs): peers starved of the processor, not the turn.
// Once what a connection's messages make the others take was charged to it by the time
// (PosixServer.h), 8 s runs with the whole program on one core (taskset -c 7) of the 8, load
// average 23-30 from other work; others' chat median / 99th percentile / worst in ms, before
// and after, and what the server relayed:
//   join-exit, 1 flooder, 40 readers  12.0 / 20.0 / 31.4  ->  0.2 / 1.9 / 24.4
//                                     (192778 table joins  ->  1425)
//   join-exit-answered, 40, 40 readers 3.3 / 7.3 / 9.5    ->  0.2 / 5.8 / 14.1  (30350 -> 5687)
//   join-exit, 40, 40 readers         28.9 / 48.8 / 193   ->  0.7 / 25.2 / 37.5 (45293 -> 6106)
//   strikes, 40                       26.6 / 39.0 / 95.1  -> 12.8 / 24.6 / 42.0
//   long-lines, 40                     4.1 / 14.0 / 18.3  ->  0.2 / 1.3 / 15.4  (92449 lines -> 911)
//   short-lines, 40                   15.0 / 30.0 / 69.3  ->  0.2 / 11.5 / 22.0 (195908 -> 11855)
//   slow-heads, 40                     0.2 / 2.8 / 4.8    ->  0.2 / 0.4 / 7.0
// The measured writer's 200 lines a second are themselves more than one connection may make
// a lone reader take (54-byte frames, some 11 KB a second): with nobody else in the room (the
// slow-heads flood), past some 11 s of chat its lines wait their turn too.
// The writer alone against baize-devserver --room-traffic BYTES (--port P --flooders 0
// --line-every 1: some 650-700 lines a second, about 49 KB a second to the reader), two 8 s
// runs each, others' chat median / 99th percentile / worst in ms, once the burst and the
// room's shared rate followed the option; before, the room's rate stayed 32 KB a second and
// the burst, 32 KB over the option, shrank as it grew:
//   0            0.1 / 1.6-1.8 / 8.8-9.0                (0.1 / 1.4-3.4 / 8.2-15.4)
//   8192         14958-15352 / 30331-30538 / 30646-30858, and 432-562 lines not heard 30 s
//                on: the writer runs six times over the bound   (15065-15339 / 30636-30781 /
//                30929-31104, 742-792)
//   65536        0.1-0.2 / 2.2-4.3 / 9.0-22.1           (418-655 / 892-1655 / 911-1685)
//   1073741824   0.1 / 1.6-2.8 / 7.7-19.2               (2507-2812 / 4931-5655 / 4984-5751)
#include "PosixServer.h"
#include "PracticeFlood.h"
#include "base/Settings.h"
#include "proto/FrameCodec.h"
#include "proto/GameMessages.h"
#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// The protocol's constants: this program's own with its own server, the settings' with
// another (--port).
std::int32_t kAddend = 4321;
std::int32_t kCode = 77;
// About the largest picture the HTTP port makes: 724 x 724 pixels, about 1.5 MB, named anew
// for each request so that the server makes every one.
std::string pictureRequest() {
    static int made = 0;
    return "GET /pictures/latency-" + std::to_string(made++) + ".png?w=724&h=724 HTTP/1.0\r\n\r\n";
}
constexpr const char* kGatewayRequest = "GET /vardrel_bz/ HTTP/1.0\r\n\r\n";
// The table the measured pair chats at while the lobby floods.
constexpr std::int32_t kQuietTable = 45;

enum class Flood { Strikes, LongLines, ShortLines, SlowHeads, JoinExit, JoinExitAnswered };

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Without waiting for the server to accept: a busy server must not stall the other peers.
int connectTo(int port, const char* from = nullptr) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    if (from) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        inet_pton(AF_INET, from, &source.sin_addr);
        if (bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
            close(fd);
            return -1;
        }
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
        close(fd);
        return -1;
    }
    return fd;
}

// A game peer: its socket, what it still has to write, and the messages it read.
struct GamePeer {
    int fd = -1;
    std::string uid;
    std::vector<std::uint8_t> out;
    proto::FrameReader reader{kAddend, 1 << 20};
    bool keepMessages = true;
    std::vector<MyByteArray> inbox;

    template <class Body>
    void Send(std::int32_t id, const Body& body) {
        const auto frame = proto::EncodeFrame(proto::Encode(id, kCode, body), kAddend).value();
        out.insert(out.end(), frame.begin(), frame.end());
    }
    // Writes what the socket takes and reads what came; false once the server closed it.
    bool Pump() {
        std::size_t at = 0;
        while (at < out.size()) {
            const ssize_t n = send(fd, out.data() + at, out.size() - at, MSG_NOSIGNAL);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(at));
        std::uint8_t buf[65536];
        while (true) {
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n == 0) return false;
            // Not connected yet is not closed.
            if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ENOTCONN;
            if (!keepMessages) continue;
            for (auto& p : reader.Feed(buf, static_cast<std::size_t>(n))) {
                MyByteArray m(std::move(p));
                m.setEndian(kit::Endian::Big);
                inbox.push_back(std::move(m));
            }
        }
    }
    // The first message of `id` read so far (that `match` accepts), taken out of the inbox.
    template <class Match>
    std::optional<MyByteArray> Take(std::int32_t id, Match match) {
        for (std::size_t i = 0; i < inbox.size(); ++i) {
            MyByteArray m = inbox[i];
            m.setPosition(0);
            if (proto::Header::Read(m).id != id || !match(m)) continue;
            inbox.erase(inbox.begin() + static_cast<std::ptrdiff_t>(i));
            return m;
        }
        return std::nullopt;
    }
    std::optional<MyByteArray> Take(std::int32_t id) {
        return Take(id, [](const MyByteArray&) { return true; });
    }
    template <class Match>
    std::optional<MyByteArray> WaitFor(std::int32_t id, Match match, int seconds = 30) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < until) {
            if (!Pump()) return std::nullopt;
            if (auto m = Take(id, match)) return m;
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 10);
        }
        return std::nullopt;
    }
    std::optional<MyByteArray> WaitFor(std::int32_t id, int seconds = 30) {
        return WaitFor(id, [](const MyByteArray&) { return true; }, seconds);
    }
};

bool login(GamePeer& peer, int port, const std::string& name, const std::string& uid) {
    peer.fd = connectTo(port);
    peer.uid = uid;
    if (peer.fd < 0) return false;
    peer.Send(proto::mSG_LOGIN_DETAILS, proto::LoginDetails{"latency", name, "", uid, "male", 0});
    auto r = peer.WaitFor(proto::mSG_LOGIN_RESULT);
    return r && proto::LoginResult::Read(*r).idx >= 0;
}

// Joins table t (seat -1: to watch), or the practice button's table 99; the table joined.
std::int32_t join(GamePeer& peer, std::int32_t t, std::int32_t seat) {
    peer.Send(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{peer.uid, t, seat});
    auto joined = peer.WaitFor(proto::mSG_TABLE_JOIN_RECEIVE,
                               [&](MyByteArray m) { return proto::TableJoin::Read(m).uid == peer.uid; });
    return joined ? proto::TableJoin::Read(*joined).table : -1;
}

// A flooding game peer: strikes at its practice table, chat lines in the lobby, or a table's
// joins and exits. What it sends is kept topped up; the server reads it as fast as it takes
// it. The answered joins and exits go one at a time instead, each once the last one's echo
// came.
struct Flooder {
    GamePeer peer;
    Flood flood = Flood::Strikes;
    std::int32_t table = -1, simEndIdx = 0;
    int line = 0;
    bool joined = false, answered = true;

    void TopUp() {
        if (flood == Flood::JoinExitAnswered) {
            const std::int32_t echo = joined ? proto::mSG_TABLE_JOIN_RECEIVE : proto::mSG_TABLE_EXIT_RECEIVE;
            for (MyByteArray m : peer.inbox) {
                m.setPosition(0);
                if (proto::Header::Read(m).id != echo) continue;
                const std::string uid = joined ? proto::TableJoin::Read(m).uid : proto::TableExit::Read(m).uid;
                answered = answered || uid == peer.uid;
            }
            peer.inbox.clear();
            if (!answered) return;
            answered = false;
            joined = !joined;
            if (joined) peer.Send(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{peer.uid, table, -1});
            else peer.Send(proto::mSG_TABLE_EXIT_SEND, proto::UserNumber{peer.uid, table});
            return;
        }
        while (peer.out.size() < (64u << 10)) {
            if (flood == Flood::Strikes) {
                for (const MyByteArray& m : PracticeFloodRound(kCode, peer.uid, table, simEndIdx)) {
                    const auto frame = proto::EncodeFrame(m, kAddend).value();
                    peer.out.insert(peer.out.end(), frame.begin(), frame.end());
                }
                ++simEndIdx;
                continue;
            }
            if (flood == Flood::JoinExit) {
                peer.Send(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{peer.uid, table, -1});
                peer.Send(proto::mSG_TABLE_EXIT_SEND, proto::UserNumber{peer.uid, table});
                continue;
            }
            std::string text = "flood " + std::to_string(line++ % 100);
            text.resize(flood == Flood::LongLines ? 500 : 8, '.');
            peer.Send(proto::mSG_MSGROOM_SEND, proto::RoomChatSend{0, text, "000000"});
        }
    }
};

// One HTTP request per connection: the picture fetchers' and the gateway page's.
struct Fetcher {
    bool pictures = true;
    std::string request;
    int fd = -1;
    std::size_t sent = 0;
    std::string received;
    Clock::time_point started;

    void Start(int port) {
        request = pictures ? pictureRequest() : kGatewayRequest;
        fd = connectTo(port);
        sent = 0;
        received.clear();
        started = Clock::now();
    }
    // True once the server closed the connection (the answer whole, or given up).
    bool Pump() {
        if (fd < 0) return true;
        const std::size_t length = request.size();
        while (sent < length) {
            const ssize_t n = send(fd, request.data() + sent, length - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        char buf[65536];
        while (true) {
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n > 0) {
                received.append(buf, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ENOTCONN)) return false;
            close(fd);
            fd = -1;
            return true;
        }
    }
};

// A request head sent a byte at a time, every few seconds; once the server closes the
// connection, a new one at the next tick.
struct SlowHead {
    int fd = -1;
    std::size_t sent = 0;
    Clock::time_point next;
    int closedByServer = 0;

    void Tick(int port, const char* from, Clock::time_point now) {
        if (fd >= 0) {
            char buf[4096];
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ENOTCONN)) {
                close(fd);
                fd = -1;
                ++closedByServer;
            }
        }
        if (now < next) return;
        next = now + std::chrono::seconds(4);
        if (fd < 0) {
            fd = connectTo(port, from);
            sent = 0;
        }
        static const std::string head = "GET /vardrel_bz/ HTTP/1.0\r\nUser-Agent: a very slow one\r\n\r\n";
        if (fd >= 0 && sent < head.size() && send(fd, head.data() + sent, 1, MSG_NOSIGNAL) == 1) ++sent;
    }
};

struct Figures {
    std::size_t lines = 0, lost = 0;
    double median = 0, p99 = 0, worst = 0;
    int pagesAsked = 0, pagesServed = 0;
    double slowestPage = 0;
};

void figuresOf(std::vector<double> ms, Figures& f) {
    f.lines = ms.size();
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    f.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    f.worst = ms.back();
}

const char* const kUsage =
    "usage: baize-chat-latency [--seconds S] [--flood strikes|long-lines|short-lines|slow-heads|\n"
    "                          join-exit|join-exit-answered] [--flooders N] [--readers N]\n"
    "                          [--fetchers N] [--slow-from ADDRESS] [--port P] [--line-every MS]\n";

} // namespace

int main(int argc, char** argv) {
    double seconds = 5;
    int flooders = 4, fetchers = 0, readers = 0, port = 0, lineEvery = 5;
    Flood flood = Flood::Strikes;
    std::string floodName = "strikes", slowFrom = "127.0.0.1";
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            std::cerr << kUsage;
            return 2;
        }
        const std::string value = argv[i + 1];
        if (name == "--seconds") seconds = std::stod(value);
        else if (name == "--flooders") flooders = std::stoi(value);
        else if (name == "--fetchers") fetchers = std::stoi(value);
        else if (name == "--readers") readers = std::stoi(value);
        else if (name == "--port") port = std::stoi(value);
        else if (name == "--line-every") lineEvery = std::max(1, std::stoi(value));
        else if (name == "--slow-from") slowFrom = value;
        else if (name == "--flood") {
            floodName = value;
            if (value == "strikes") flood = Flood::Strikes;
            else if (value == "long-lines") flood = Flood::LongLines;
            else if (value == "short-lines") flood = Flood::ShortLines;
            else if (value == "slow-heads") flood = Flood::SlowHeads;
            else if (value == "join-exit") flood = Flood::JoinExit;
            else if (value == "join-exit-answered") flood = Flood::JoinExitAnswered;
            else {
                std::cerr << kUsage;
                return 2;
            }
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }

    std::atomic<long> strikes{0}, lines{0}, joins{0};
    DevServer::Options options;
    options.frameAddend = kAddend;
    options.messageCode = kCode;
    options.maxUsers = 1000;
    PosixServer::Limits limits;
    limits.maxConnections = 1000;
    // The HTTP slots as the server has them, and room for the picture fetchers beside.
    limits.maxHttpConnections += fetchers;
    std::optional<PosixServer> server;
    if (port == 0) server.emplace(
        options,
        [&](const std::string& line) {
            if (line.find(": strike at table ") != std::string::npos && line.ends_with(" relayed")) ++strikes;
            else if (line.find(": room chat on ") != std::string::npos && line.find(" 2001: ") == std::string::npos) ++lines;
            else if (line.find(": joined table ") != std::string::npos) ++joins;
        },
        limits);
    std::string error;
    if (server && !server->Listen(0, 0, error)) {
        std::cerr << "baize-chat-latency: " << error << "\n";
        return 1;
    }
    if (!server) {
        Settings::load(Settings::programDirectory());
        kAddend = Settings::instance().getInt("FRAME_ADDEND");
        kCode = Settings::instance().getInt("MESSAGE_CODE");
    }
    std::atomic<bool> stop{false};
    std::thread serving([&] {
        while (server && !stop) server->RunOnce(50);
    });
    const int game = server ? server->gamePort() : port, http = server ? server->httpPort() : port + 1;
    auto quit = [&](const char* why) {
        std::cerr << "baize-chat-latency: " << why << "\n";
        stop = true;
        serving.join();
        return 1;
    };

    GamePeer writer, reader;
    if (!login(writer, game, "Writer", "2001") || !login(reader, game, "Reader", "2002"))
        return quit("the writer and reader could not log in");
    const bool joinFlood = flood == Flood::JoinExit || flood == Flood::JoinExitAnswered;
    const bool lobbyFlood = flood == Flood::LongLines || flood == Flood::ShortLines || joinFlood;
    // While the lobby floods, the pair chats at a table, away from the chat flood's audience
    // (a table's joins and exits reach the whole room, the pair too). With another server the
    // pair chats in the lobby, where a client sitting there hears it.
    if (server && lobbyFlood && (join(writer, kQuietTable, -1) != kQuietTable || join(reader, kQuietTable, -1) != kQuietTable))
        return quit("the writer and reader could not join their table");
    std::vector<Flooder> floods;
    std::vector<SlowHead> slowHeads;
    if (flood == Flood::SlowHeads) {
        slowHeads.resize(static_cast<std::size_t>(flooders));
        // Spread over the 4 s between bytes, as independent peers would be.
        const auto now = Clock::now();
        for (std::size_t i = 0; i < slowHeads.size(); ++i)
            slowHeads[i].next = now + std::chrono::milliseconds(static_cast<long>(i) * 4000 / std::max(1, flooders));
    } else {
        floods.resize(static_cast<std::size_t>(flooders));
    }
    for (int i = 0; i < static_cast<int>(floods.size()); ++i) {
        Flooder& f = floods[static_cast<std::size_t>(i)];
        f.flood = flood;
        if (!login(f.peer, game, "Flooder" + std::to_string(i), std::to_string(3001 + i)))
            return quit("a flooder could not log in");
        // The lobby's practice button: table 99 seats the player at the first free table.
        if (flood == Flood::Strikes && (f.table = join(f.peer, 99, 0)) < 0) return quit("a flooder could not sit down");
        // Each joins and leaves a table of its own, none the pair's.
        if (joinFlood) f.table = i % (kQuietTable - 1);
        f.peer.keepMessages = flood == Flood::JoinExitAnswered;
        f.peer.inbox.clear();
    }
    std::vector<GamePeer> lobby(static_cast<std::size_t>(readers));
    for (int i = 0; i < readers; ++i) {
        GamePeer& r = lobby[static_cast<std::size_t>(i)];
        if (!login(r, game, "Reader" + std::to_string(i), std::to_string(5001 + i))) return quit("a reader could not log in");
        r.keepMessages = false;
        r.inbox.clear();
    }
    writer.inbox.clear();
    reader.inbox.clear();

    // The load's peers, on a thread of their own (as other users' machines would be), until
    // `loading` ends: the flood's pace never holds up the measured pair's.
    std::vector<Fetcher> fetches(static_cast<std::size_t>(fetchers));
    int pictures = 0;
    std::atomic<bool> loading{false};
    auto load = [&] {
        while (loading) {
            const auto now = Clock::now();
            for (Flooder& fl : floods) {
                fl.TopUp();
                fl.peer.Pump();
            }
            for (GamePeer& r : lobby) r.Pump();
            for (SlowHead& s : slowHeads) s.Tick(http, slowFrom.c_str(), now);
            for (Fetcher& fe : fetches) {
                if (fe.fd < 0) fe.Start(http);
                else if (fe.Pump()) {
                    if (fe.received.size() > 1000000) ++pictures;
                    fe.Start(http);
                }
            }
            std::vector<pollfd> fds;
            for (const Flooder& fl : floods) fds.push_back({fl.peer.fd, POLLIN | POLLOUT, 0});
            for (const GamePeer& r : lobby) fds.push_back({r.fd, POLLIN, 0});
            for (const Fetcher& fe : fetches) fds.push_back({fe.fd, POLLIN, 0});
            for (const SlowHead& s : slowHeads)
                if (s.fd >= 0) fds.push_back({s.fd, POLLIN, 0});
            poll(fds.data(), fds.size(), 10);
        }
    };

    // One chat phase: a numbered line every lineEvery ms, a gateway request every 250 ms, with the
    // load running meanwhile or not.
    auto phase = [&](double length, bool loaded) {
        Figures f;
        std::map<int, Clock::time_point> sentAt;
        std::vector<double> latencies;
        int next = 0;
        auto lastLine = Clock::time_point{}, lastPage = Clock::time_point{};
        Fetcher page;
        page.pictures = false;
        auto pageDone = [&] {
            f.slowestPage = std::max(f.slowestPage, msBetween(page.started, Clock::now()));
            if (page.received.starts_with("HTTP/1.0 200") && page.received.find("</html>") != std::string::npos) ++f.pagesServed;
        };
        loading = loaded;
        std::thread loader;
        if (loaded) loader = std::thread(load);
        const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(length));
        // After the phase the lines still on their way are waited for, the load stopped, so
        // a stalled line counts with its whole delay.
        const auto giveUp = until + std::chrono::seconds(30);
        while (Clock::now() < until || ((!sentAt.empty() || page.fd >= 0) && Clock::now() < giveUp)) {
            const auto now = Clock::now();
            const bool running = now < until;
            if (!running && loader.joinable()) {
                loading = false;
                loader.join();
            }
            if (running && now - lastLine >= std::chrono::milliseconds(lineEvery)) {
                sentAt[next] = now;
                std::string text = "line " + std::to_string(next++);
                if (!server)
                    text += " sent " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                          std::chrono::system_clock::now().time_since_epoch())
                                                          .count());
                writer.Send(proto::mSG_MSGROOM_SEND, proto::RoomChatSend{0, text, "000000"});
                lastLine = now;
            }
            if (running && page.fd < 0 && now - lastPage >= std::chrono::milliseconds(250)) {
                page.Start(http);
                ++f.pagesAsked;
                lastPage = now;
            }
            if (page.fd >= 0 && page.Pump()) pageDone();
            writer.Pump();
            writer.inbox.clear();
            reader.Pump();
            const auto arrived = Clock::now();
            while (auto m = reader.Take(proto::mSG_MSGROOM_RECEIVE)) {
                const proto::RoomChat chat = proto::RoomChat::Read(*m);
                if (!chat.text.starts_with("line ")) continue;
                auto it = sentAt.find(std::stoi(chat.text.substr(5)));
                if (it == sentAt.end()) continue;
                latencies.push_back(msBetween(it->second, arrived));
                sentAt.erase(it);
            }
            reader.inbox.clear();
            // Asleep until a socket has something or the next line is due.
            std::vector<pollfd> fds{{reader.fd, POLLIN, 0}, {writer.fd, POLLIN, 0}};
            if (page.fd >= 0) fds.push_back({page.fd, POLLIN, 0});
            poll(fds.data(), fds.size(), 1);
        }
        if (loader.joinable()) {
            loading = false;
            loader.join();
        }
        if (page.fd >= 0) close(page.fd);
        figuresOf(std::move(latencies), f);
        f.lost = sentAt.size();
        return f;
    };

    const Figures idle = phase(1.0, false);
    const long strikesBefore = strikes, linesBefore = lines, joinsBefore = joins;
    const Figures loaded = phase(seconds, true);
    const long struck = strikes - strikesBefore, relayed = lines - linesBefore, joined = joins - joinsBefore;
    int slowClosed = 0;
    for (SlowHead& s : slowHeads) {
        slowClosed += s.closedByServer;
        if (s.fd >= 0) close(s.fd);
    }

    stop = true;
    serving.join();
    for (Fetcher& f : fetches)
        if (f.fd >= 0) close(f.fd);
    for (Flooder& f : floods) close(f.peer.fd);
    for (GamePeer& r : lobby) close(r.fd);
    close(writer.fd);
    close(reader.fd);

    auto print = [](const char* what, const Figures& f) {
        std::printf("%-28s %6zu lines  median %7.1f ms  p99 %7.1f ms  worst %7.1f ms  (%zu never came)\n", what, f.lines,
                    f.median, f.p99, f.worst, f.lost);
        std::printf("%-28s gateway page served %d of %d times, the slowest in %.1f ms\n", "", f.pagesServed, f.pagesAsked,
                    f.slowestPage);
    };
    print("chat latency, server idle:", idle);
    print("chat latency, under load:", loaded);
    std::printf("load: %d peers flooding %s over %.1f s, %d reading the room: ", flooders, floodName.c_str(), seconds, readers);
    if (!server) std::printf("what the server relayed is in its own log");
    else if (flood == Flood::Strikes) std::printf("%ld strikes taken", struck);
    else if (flood == Flood::SlowHeads) std::printf("%d slow connections closed by the server", slowClosed);
    else if (joinFlood) std::printf("%ld table joins relayed", joined);
    else std::printf("%ld chat lines relayed", relayed);
    std::printf("; %d fetching new 724x724 pictures (%d pictures whole)\n", fetchers, pictures);
    return 0;
}
