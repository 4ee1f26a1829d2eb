#pragma once
// TcpRelay: a loopback listener that hands every connection it accepts on to a target port on
// loopback, byte for byte in both directions, on a thread of its own. A test puts it between a
// client and the server to cut the client's connection while the server runs on: the server's
// side first, then the client's, each closed with a FIN or reset (RST); or the client's side
// alone, the server's staying open and hearing nothing more, as when a middle box resets only
// the client's end. Connections accepted after a cut are relayed as before. What the server
// sent on each connection is kept for the test to read.
//
// It can cut a connection in the middle of a message, as a link that drops while the message is
// on its way: on the next connections it accepts, half the frame of a given message reaches the
// client, and the client's side is then reset as CutClientSide resets it.
//
// It can also stall the server's side as a slow client meets it: from a given message on, what
// the server sends is kept, whole frames in order, and reaches the client later all at once.
// The frame is the protocol's: a 32-bit big-endian length (the whole frame), a checksum, then
// the payload, whose first 32 bits are the message id.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class TcpRelay {
public:
    enum class Close { Fin, Rst };

    explicit TcpRelay(int targetPort) : target_(targetPort) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        const int one = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listen_, 8) != 0) return;
        socklen_t len = sizeof addr;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        if (pipe(wake_) != 0) return;
        thread_ = std::thread([this] { Run(); });
    }
    ~TcpRelay() {
        Command(Order::Stop, Close::Fin);
        if (thread_.joinable()) thread_.join();
        for (Pair& p : pairs_) {
            if (p.client >= 0) close(p.client);
            if (p.server >= 0) close(p.server);
        }
        if (listen_ >= 0) close(listen_);
        for (int fd : wake_)
            if (fd >= 0) close(fd);
    }
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    // The port the clients connect to; 0 when the relay could not listen.
    int port() const { return port_; }
    // Closes the server's side of every connection open now; the client's side stays open
    // (what the client sends meanwhile goes nowhere). Returns once done.
    void CutServerSide(Close how) { Command(Order::CutServer, how); }
    // Closes the client's side of every connection open now; what the server sends on it
    // afterwards is read and dropped, so its side stays open and sees nothing amiss. Returns
    // once done.
    void CutClientSide(Close how) { Command(Order::CutClient, how); }
    // The bytes the server sent on the relay's connection `i` (in the order accepted) so far.
    std::vector<std::uint8_t> FromServer(std::size_t i) {
        std::lock_guard<std::mutex> lock(mutex_);
        return i < fromServer_.size() ? fromServer_[i] : std::vector<std::uint8_t>{};
    }
    // On every connection, open now or later: from the `nth` message with that id the server
    // sends it (counted from the connection's start) on, what the server sends is kept and
    // reaches no client; what the clients send goes on. Returns once armed.
    void HoldServerSideFrom(std::int32_t messageId, int nth) {
        holdId_ = messageId;
        holdNth_ = nth;
        Command(Order::Arm, Close::Fin);
    }
    // On each of the next `connections` connections accepted from now on: when the server sends
    // its first message with that id, the first half of that frame reaches the client and the
    // client's side is reset; the server's side stays open, what it sends read and dropped.
    // Returns once armed.
    void CutClientSideMidMessage(std::int32_t messageId, int connections) {
        cutId_ = messageId;
        cutsLeft_ = connections;
        Command(Order::ArmCut, Close::Fin);
    }
    // Hands what was kept on to each client in one write, and relays as before from then on.
    // Returns the bytes handed on, once done.
    std::size_t ReleaseServerSide() {
        Command(Order::Release, Close::Fin);
        return released_;
    }

private:
    enum class Order { None, CutServer, CutClient, Arm, ArmCut, Release, Stop };
    struct Pair {
        int client = -1, server = -1;
        bool watched = false;           // the server's bytes are cut into frames and counted
        bool held = false;              // and kept
        bool cutMid = false;            // the client's side goes in the middle of the cut message
        int seen = 0;                   // frames of the held id so far
        std::vector<char> frames = {};  // from the server, not yet a whole frame
        std::vector<char> kept = {};    // whole frames, while held
    };

    static std::int32_t BigEndian32(const char* at) {
        const auto* b = reinterpret_cast<const unsigned char*>(at);
        return static_cast<std::int32_t>((std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) |
                                         (std::uint32_t(b[2]) << 8) | std::uint32_t(b[3]));
    }

    // The server's bytes of a watched pair: whole frames go on or are kept, the rest waits.
    bool PassServerFrames(Pair& p, const char* data, ssize_t n) {
        p.frames.insert(p.frames.end(), data, data + n);
        std::size_t at = 0;
        while (p.frames.size() - at >= 12) {
            const std::int32_t length = BigEndian32(p.frames.data() + at);
            if (length < 12) {
                // Not a frame of the protocol: nothing more is cut, all of it goes on.
                p.watched = false;
                break;
            }
            if (p.frames.size() - at < static_cast<std::size_t>(length)) break;
            if (p.cutMid && BigEndian32(p.frames.data() + at + 8) == cutId_) {
                WriteAll(p.client, p.frames.data() + at, length / 2);
                Shut(p.client, Close::Rst);
                p.cutMid = p.watched = false;
                p.frames.clear();
                return true;
            }
            if (!p.held && BigEndian32(p.frames.data() + at + 8) == holdId_ && ++p.seen == holdNth_) p.held = true;
            if (p.held) p.kept.insert(p.kept.end(), p.frames.begin() + at, p.frames.begin() + at + length);
            else if (!WriteAll(p.client, p.frames.data() + at, length)) return false;
            at += static_cast<std::size_t>(length);
        }
        p.frames.erase(p.frames.begin(), p.frames.begin() + at);
        if (!p.watched && !p.frames.empty()) {
            if (!WriteAll(p.client, p.frames.data(), static_cast<ssize_t>(p.frames.size()))) return false;
            p.frames.clear();
        }
        return true;
    }

    void Command(Order order, Close how) {
        if (!thread_.joinable()) return;
        std::unique_lock<std::mutex> lock(mutex_);
        order_ = order;
        how_ = how;
        const char byte = 1;
        if (write(wake_[1], &byte, 1) != 1) return;
        done_.wait(lock, [this] { return order_ == Order::None; });
    }

    static void Shut(int& fd, Close how) {
        if (fd < 0) return;
        if (how == Close::Rst) {
            const linger reset{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        }
        close(fd);
        fd = -1;
    }

    int ConnectTarget() const {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(target_));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }

    static bool WriteAll(int fd, const char* data, ssize_t n) {
        while (n > 0) {
            const ssize_t w = write(fd, data, static_cast<std::size_t>(n));
            if (w <= 0) return false;
            data += w;
            n -= w;
        }
        return true;
    }

    void Run() {
        while (true) {
            std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listen_, POLLIN, 0}};
            for (const Pair& p : pairs_) {
                fds.push_back({p.client, static_cast<short>(p.client >= 0 ? POLLIN : 0), 0});
                fds.push_back({p.server, static_cast<short>(p.server >= 0 ? POLLIN : 0), 0});
            }
            if (poll(fds.data(), fds.size(), -1) < 0) continue;
            if (fds[0].revents) {
                char byte;
                if (read(wake_[0], &byte, 1) != 1) continue;
                std::lock_guard<std::mutex> lock(mutex_);
                const Order order = order_;
                if (order == Order::Arm) armed_ = true;
                if (order == Order::Release) {
                    armed_ = false;
                    released_ = 0;
                }
                for (Pair& p : pairs_) {
                    if (order == Order::CutServer) Shut(p.server, how_);
                    if (order == Order::CutClient) Shut(p.client, how_);
                    if (order == Order::Arm) p.watched = true;
                    if (order == Order::Release) {
                        released_ += p.kept.size() + p.frames.size();
                        p.kept.insert(p.kept.end(), p.frames.begin(), p.frames.end());
                        if (p.client >= 0 && !p.kept.empty() &&
                            !WriteAll(p.client, p.kept.data(), static_cast<ssize_t>(p.kept.size()))) {
                            Shut(p.client, Close::Fin);
                            Shut(p.server, Close::Fin);
                        }
                        p.watched = p.held = false;
                        p.kept.clear();
                        p.frames.clear();
                    }
                }
                order_ = Order::None;
                done_.notify_all();
                if (order == Order::Stop) return;
                continue;
            }
            if (fds[1].revents & POLLIN) {
                const int client = accept(listen_, nullptr, nullptr);
                if (client >= 0) {
                    const int server = ConnectTarget();
                    if (server < 0) close(client);
                    else {
                        const bool cut = cutsLeft_ > 0;
                        if (cut) --cutsLeft_;
                        pairs_.push_back({client, server, armed_ || cut, false, cut});
                        std::lock_guard<std::mutex> lock(mutex_);
                        fromServer_.emplace_back();
                    }
                }
            }
            char buffer[65536];
            for (std::size_t i = 0; i + 2 < fds.size() && i / 2 < pairs_.size(); i += 2) {
                Pair& p = pairs_[i / 2];
                // One side's end (or error) ends the other with a FIN, as a plain relay does.
                if (p.client >= 0 && fds[i + 2].revents) {
                    const ssize_t n = read(p.client, buffer, sizeof buffer);
                    if (n <= 0 || (p.server >= 0 && !WriteAll(p.server, buffer, n))) {
                        Shut(p.client, Close::Fin);
                        Shut(p.server, Close::Fin);
                    }
                }
                if (p.server >= 0 && i + 3 < fds.size() && fds[i + 3].revents) {
                    const ssize_t n = read(p.server, buffer, sizeof buffer);
                    if (n > 0) {
                        std::lock_guard<std::mutex> lock(mutex_);
                        std::vector<std::uint8_t>& kept = fromServer_[i / 2];
                        kept.insert(kept.end(), buffer, buffer + n);
                    }
                    const bool passed = n > 0 && (p.client < 0 || (p.watched ? PassServerFrames(p, buffer, n) : WriteAll(p.client, buffer, n)));
                    if (!passed) {
                        Shut(p.server, Close::Fin);
                        Shut(p.client, Close::Fin);
                    }
                }
            }
        }
    }

    int target_;
    int listen_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable done_;
    Order order_ = Order::None;
    Close how_ = Close::Fin;
    std::vector<Pair> pairs_;  // touched by the relay's thread alone once it runs
    std::vector<std::vector<std::uint8_t>> fromServer_;  // by pair, under mutex_
    // What to hold from, set before it is armed; the relay's thread then reads them alone.
    std::int32_t holdId_ = 0;
    int holdNth_ = 0;
    // The message whose frame is cut, and on how many connections still to come; the same.
    std::int32_t cutId_ = 0;
    int cutsLeft_ = 0;
    bool armed_ = false;        // connections accepted from now on are watched
    std::size_t released_ = 0;  // by the last release; written by the relay's thread under the mutex
};
