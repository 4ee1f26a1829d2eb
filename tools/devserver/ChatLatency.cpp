// baize-chat-latency: how long one user's room chat takes to reach another through the
// development server while other peers load it: some flood practice strikes (each one a
// rack broken on the server's own copy of the table), others fetch the largest picture the
// HTTP port serves, again and again.
//
// The server runs in this process on loopback, in a thread of its own (its loop is the
// program's single-threaded one, unchanged); every peer is driven from the main thread over
// real sockets. A writer sends a numbered chat line every few milliseconds and a reader
// notes when each arrives: first with the server idle, then under the load. Printed: the
// median, 95th percentile and worst latency of each phase in milliseconds, and how much
// load the server took meanwhile.
//
// usage: baize-chat-latency [--seconds S] [--flooders N] [--fetchers N]
#include "PosixServer.h"
#include "PracticeFlood.h"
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
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int32_t kAddend = 4321;
constexpr std::int32_t kCode = 77;
// The largest picture the HTTP port makes: 1024 x 512 pixels, about 1.5 MB.
constexpr const char* kPictureRequest = "GET /pictures/latency.png?w=1024&h=512 HTTP/1.0\r\n\r\n";

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Without waiting for the server to accept: a busy server must not stall the other peers.
int connectTo(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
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
        while (!out.empty()) {
            const ssize_t n = send(fd, out.data(), out.size(), MSG_NOSIGNAL);
            if (n <= 0) break;
            out.erase(out.begin(), out.begin() + n);
        }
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
    // The first message of `id` read so far, taken out of the inbox.
    std::optional<MyByteArray> Take(std::int32_t id) {
        for (std::size_t i = 0; i < inbox.size(); ++i) {
            MyByteArray m = inbox[i];
            m.setPosition(0);
            if (proto::Header::Read(m).id != id) continue;
            inbox.erase(inbox.begin() + static_cast<std::ptrdiff_t>(i));
            return m;
        }
        return std::nullopt;
    }
    std::optional<MyByteArray> WaitFor(std::int32_t id, int seconds = 30) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < until) {
            if (!Pump()) return std::nullopt;
            if (auto m = Take(id)) return m;
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 10);
        }
        return std::nullopt;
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

// A practice player who floods: each round racks again, breaks with full power and reports
// the rest, so every strike the server takes is a break on a full rack.
struct Flooder {
    GamePeer peer;
    std::int32_t table = -1, simEndIdx = 0;

    void TopUp() {
        while (peer.out.size() < (64u << 10)) {
            for (const MyByteArray& m : PracticeFloodRound(kCode, peer.uid, table, simEndIdx)) {
                const auto frame = proto::EncodeFrame(m, kAddend).value();
                peer.out.insert(peer.out.end(), frame.begin(), frame.end());
            }
            ++simEndIdx;
        }
    }
};

// A picture fetcher: one request per connection, as the client's loader makes them.
struct Fetcher {
    int fd = -1;
    std::size_t sent = 0;
    std::size_t received = 0;
    int done = 0;

    void Start(int port) {
        fd = connectTo(port);
        sent = 0;
        received = 0;
    }
    void Pump(int port) {
        if (fd < 0) return Start(port);
        const std::size_t length = std::strlen(kPictureRequest);
        while (sent < length) {
            const ssize_t n = send(fd, kPictureRequest + sent, length - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        char buf[65536];
        while (true) {
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n > 0) {
                received += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ENOTCONN)) return;
            // Closed: the picture is whole (or the server gave up on it); the next request.
            close(fd);
            if (received > 1000000) ++done;
            Start(port);
            return;
        }
    }
};

struct Figures {
    std::size_t lines = 0, lost = 0;
    double median = 0, p95 = 0, worst = 0;
};

Figures figuresOf(std::vector<double> ms) {
    Figures f;
    f.lines = ms.size();
    if (ms.empty()) return f;
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    f.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    f.worst = ms.back();
    return f;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 5;
    int flooders = 4, fetchers = 40;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--seconds") seconds = std::stod(argv[i + 1]);
        else if (name == "--flooders") flooders = std::stoi(argv[i + 1]);
        else if (name == "--fetchers") fetchers = std::stoi(argv[i + 1]);
        else {
            std::cerr << "usage: baize-chat-latency [--seconds S] [--flooders N] [--fetchers N]\n";
            return 2;
        }
    }

    std::atomic<long> strikes{0};
    DevServer::Options options;
    options.frameAddend = kAddend;
    options.messageCode = kCode;
    PosixServer::Limits limits;
    limits.maxConnections = 1000;
    limits.maxHttpConnections = 1000;
    PosixServer server(
        options,
        [&](const std::string& line) {
            if (line.find(": strike at table ") != std::string::npos && line.ends_with(" relayed")) ++strikes;
        },
        limits);
    std::string error;
    if (!server.Listen(0, 0, error)) {
        std::cerr << "baize-chat-latency: " << error << "\n";
        return 1;
    }
    std::atomic<bool> stop{false};
    std::thread serving([&] {
        while (!stop) server.RunOnce(50);
    });
    const int game = server.gamePort(), http = server.httpPort();

    GamePeer writer, reader;
    std::vector<Flooder> floods(static_cast<std::size_t>(flooders));
    bool ready = login(writer, game, "Writer", "2001") && login(reader, game, "Reader", "2002");
    for (int i = 0; ready && i < flooders; ++i) {
        Flooder& f = floods[static_cast<std::size_t>(i)];
        ready = login(f.peer, game, "Flooder" + std::to_string(i), std::to_string(3001 + i));
        // The lobby's practice button: table 99 seats the player at the first free table.
        f.peer.Send(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{f.peer.uid, 99, 0});
        for (int tries = 0; ready && f.table < 0 && tries < 100; ++tries) {
            auto joined = f.peer.WaitFor(proto::mSG_TABLE_JOIN_RECEIVE);
            if (!joined) break;
            const proto::TableJoin j = proto::TableJoin::Read(*joined);
            if (j.uid == f.peer.uid) f.table = j.table;
        }
        ready = ready && f.table >= 0;
        f.peer.keepMessages = false;
        f.peer.inbox.clear();
    }
    if (!ready) {
        std::cerr << "baize-chat-latency: the peers could not log in and sit down\n";
        stop = true;
        serving.join();
        return 1;
    }

    // One chat phase: a numbered line every 5 ms; `load` runs the other peers meanwhile.
    std::vector<Fetcher> fetches(static_cast<std::size_t>(fetchers));
    auto phase = [&](double length, bool load) {
        std::map<int, Clock::time_point> sentAt;
        std::vector<double> latencies;
        int next = 0;
        auto lastLine = Clock::time_point{};
        const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(length));
        // After the phase the lines still on their way are waited for, the load stopped, so
        // a stalled line counts with its whole delay.
        const auto giveUp = until + std::chrono::seconds(30);
        while (Clock::now() < until || (!sentAt.empty() && Clock::now() < giveUp)) {
            const auto now = Clock::now();
            const bool running = now < until;
            if (running && now - lastLine >= std::chrono::milliseconds(5)) {
                sentAt[next] = now;
                writer.Send(proto::mSG_MSGROOM_SEND, proto::RoomChatSend{0, "line " + std::to_string(next++), "000000"});
                lastLine = now;
            }
            if (load && running) {
                for (Flooder& f : floods) {
                    f.TopUp();
                    f.peer.Pump();
                }
                for (Fetcher& f : fetches) f.Pump(http);
            }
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
            // Asleep until a socket has something, so that this side takes no more of the
            // machine than its peers' work needs.
            std::vector<pollfd> fds{{reader.fd, POLLIN, 0}, {writer.fd, POLLIN, 0}};
            if (load && running) {
                for (const Flooder& f : floods) fds.push_back({f.peer.fd, POLLIN | POLLOUT, 0});
                for (const Fetcher& f : fetches) fds.push_back({f.fd, POLLIN, 0});
            }
            poll(fds.data(), fds.size(), 1);
        }
        Figures f = figuresOf(std::move(latencies));
        f.lost = sentAt.size();
        return f;
    };

    const Figures idle = phase(1.0, false);
    const long strikesBefore = strikes;
    const Figures loaded = phase(seconds, true);
    const long struck = strikes - strikesBefore;
    int pictures = 0;
    for (const Fetcher& f : fetches) pictures += f.done;

    stop = true;
    serving.join();
    for (Fetcher& f : fetches)
        if (f.fd >= 0) close(f.fd);
    for (Flooder& f : floods) close(f.peer.fd);
    close(writer.fd);
    close(reader.fd);

    auto print = [](const char* what, const Figures& f) {
        std::printf("%-28s %6zu lines  median %7.1f ms  p95 %7.1f ms  worst %7.1f ms  (%zu never came)\n", what,
                    f.lines, f.median, f.p95, f.worst, f.lost);
    };
    print("chat latency, server idle:", idle);
    print("chat latency, under load:", loaded);
    std::printf("load: %d peers flooding practice strikes (%ld strikes taken), %d fetching the 1024x512 picture "
                "(%d pictures whole) over %.1f s\n",
                flooders, struck, fetchers, pictures, seconds);
    return 0;
}
