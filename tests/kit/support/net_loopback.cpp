/*
 * Runs real socket peers on the loopback interface for network tests, with no outside server.
 * NetTest drives the network phase from the test thread until a condition holds or time runs out.
 * TcpPeer is stepped by hand from the test, FullListener keeps its accept queue occupied, and
 * HttpPeer answers by itself from an acceptor thread plus one worker per connection. HttpPeer's
 * routes and recorded requests are shared between those threads and the test, so they are accessed
 * under its mutex. Waits use short slices or deadlines, so a quiet connection does not hold up a
 * test for good.
 */
#include "support/net_loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kit::test {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as waiting forever.
int msLeft(Clock::time_point end) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// A listening socket on 127.0.0.1 with a kernel-chosen port.
int listenLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        throw std::runtime_error("bind/listen on loopback failed");
    }
    // With port 0 bound, the real number is known only by asking the socket, and it arrives in
    // network byte order.
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// A hang-up or error also counts as readable, so the following recv can report it. A timeout or a
// failed poll gives false.
bool waitReadable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

void sendAll(int fd, std::string_view bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error instead of a SIGPIPE that would end the process.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the client left; the test sees that on its side
        sent += static_cast<std::size_t>(n);
    }
}

std::string lower(std::string s) {
    // tolower is undefined for negative values, so the character goes through unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

} // namespace

// -- NetTest --------------------------------------------------------------------------------------

bool NetTest::pollUntil(const std::function<bool()>& pred, int limitMs) {
    auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    // The condition is tested before any polling, so one that already holds returns at once, while
    // a limit of 0 with a false condition never polls.
    while (!pred()) {
        if (Clock::now() >= end) return false;
        NetworkPhase::instance().poll();
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void NetTest::pollFor(int ms) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        NetworkPhase::instance().poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The port was free a moment ago and nothing is left listening on it, but it is not reserved after
// the return.
int unusedLoopbackPort() {
    int port = 0;
    int fd = listenLoopback(port);
    ::close(fd);
    return port;
}

// -- FullListener ---------------------------------------------------------------------------------

FullListener::FullListener() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // A failure here returns without throwing and without setting full_; the destructor still
    // closes whatever was opened.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listener_, 0) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return;
    port_ = ntohs(a.sin_port);
    // Connect fillers until one hangs: from then on the queue takes no one.
    for (int i = 0; i < 16 && !full_; ++i) {
        // Non-blocking, so connect returns immediately and the wait is bounded by the poll below.
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) break;
        // Fillers stay open until destruction because closing them could free places in the queue.
        fillers_.push_back(fd);
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        pollfd p{fd, POLLOUT, 0};
        // A finished or refused connect makes the socket ready; silence for 100 ms means the
        // handshake is stuck, so the queue is full.
        if (::poll(&p, 1, 100) == 0) full_ = true;
    }
}

FullListener::~FullListener() {
    for (int fd : fillers_) ::close(fd);
    if (listener_ >= 0) ::close(listener_);
}

// -- TcpPeer --------------------------------------------------------------------------------------

TcpPeer::TcpPeer() { listener_ = listenLoopback(port_); }

TcpPeer::~TcpPeer() {
    for (int fd : clients_)
        if (fd >= 0) ::close(fd);
    if (listener_ >= 0) ::close(listener_);
}

// A negative index picks the newest connection, others count from 0 in accept order, and an index
// past the end throws. The reference lets closeClient alter the slot itself.
int& TcpPeer::client(int which) {
    if (clients_.empty()) throw std::runtime_error("no accepted connection");
    return which < 0 ? clients_.back() : clients_.at(static_cast<std::size_t>(which));
}

bool TcpPeer::accept(int limitMs) {
    // Waiting first keeps accept4, which has no timeout of its own, from blocking on an idle
    // listener.
    if (!waitReadable(listener_, limitMs)) return false;
    int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return false;
    clients_.push_back(fd);
    return true;
}

void TcpPeer::send(std::string_view bytes, int which) { sendAll(client(which), bytes); }

std::size_t TcpPeer::sendSome(std::string_view bytes, int which) {
    // Takes only what fits in the socket buffer right now. 0 can mean a full buffer or an error.
    ssize_t n = ::send(client(which), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// Returns fewer than n bytes if the time runs out or the connection ends, so callers should check
// the size.
std::string TcpPeer::receive(std::size_t n, int limitMs, int which) {
    int fd = client(which);
    std::string out;
    auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (out.size() < n) {
        // The deadline covers the whole call, not each chunk.
        if (!waitReadable(fd, msLeft(end))) break;
        char buf[65536];
        // Never asks for more than is still missing, leaving the rest for the next call: with n =
        // 10 and 4 bytes in hand, it requests at most 6.
        ssize_t got = ::recv(fd, buf, std::min(sizeof buf, n - out.size()), 0);
        if (got <= 0) break;
        out.append(buf, static_cast<std::size_t>(got));
    }
    return out;
}

// Data that arrives before the close is read and dropped, so it cannot be received later. A
// connection reset also counts as a close.
bool TcpPeer::sawClientClose(int limitMs, int which) {
    int fd = client(which);
    auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        if (!waitReadable(fd, msLeft(end))) return false;
        char buf[4096];
        ssize_t got = ::recv(fd, buf, sizeof buf, 0);
        if (got == 0) return true;
        if (got < 0) return errno == ECONNRESET;
    }
}

void TcpPeer::closeClient(int which) {
    int& fd = client(which);
    if (fd >= 0) ::close(fd);
    // The slot stays, so later indices keep their meaning, and -1 stops the destructor from
    // closing a descriptor number that may since have been reused.
    fd = -1;
}

// -- HttpPeer -------------------------------------------------------------------------------------

HttpPeer::HttpPeer() {
    // The socket must exist before the thread starts, since acceptLoop uses it straight away.
    listener_ = listenLoopback(port_);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

HttpPeer::~HttpPeer() {
    stop_ = true;
    // The acceptor is joined first because it adds to workers_; only then can the list be walked.
    // The listener closes last, when no thread uses it.
    if (acceptor_.joinable()) acceptor_.join();
    for (auto& w : workers_)
        if (w.joinable()) w.join();
    ::close(listener_);
}

std::string HttpPeer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

// Setting a path again replaces its reply. Paths are given without a query, since serve strips
// that before looking them up.
void HttpPeer::route(const std::string& path, HttpReply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(reply);
}

// Returns a copy made under the lock, so the caller can go through it while workers add more.
std::vector<HttpSeen> HttpPeer::seen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

void HttpPeer::acceptLoop() {
    while (!stop_) {
        // The 20 ms limit is what lets the loop notice stop_ when nobody connects.
        if (!waitReadable(listener_, 20)) continue;
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // A thread per connection keeps a silent reply from holding up other requests. Finished
        // threads stay in the list until the destructor joins them.
        workers_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

void HttpPeer::serve(int fd) {
    // The head, then as much body as Content-Length announces; short waits so stop_ is seen.
    std::string in;
    std::size_t headEnd = std::string::npos;
    // Appends one chunk and returns true, or returns false when the client closes, an error occurs
    // or the peer is stopping.
    auto readSome = [&]() -> bool {
        while (!stop_) {
            if (!waitReadable(fd, 20)) continue;
            char buf[8192];
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            in.append(buf, static_cast<std::size_t>(n));
            return true;
        }
        return false;
    };
    // A connection that ends before the blank line is dropped without being recorded.
    while ((headEnd = in.find("\r\n\r\n")) == std::string::npos)
        if (!readSome()) return;

    HttpSeen seen;
    std::string head = in.substr(0, headEnd);
    std::size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    // The first and last spaces enclose the target: "GET /a?b HTTP/1.1" gives method "GET" and
    // target "/a?b".
    std::size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
    seen.method = requestLine.substr(0, sp1);
    seen.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    // A request without headers has no line break in its head, so pos starts at the end and the
    // loop is skipped.
    std::size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        std::size_t e = head.find("\r\n", pos);
        if (e == std::string::npos) e = head.size();
        std::string line = head.substr(pos, e - pos);
        std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::size_t v = line.find_first_not_of(' ', colon + 1);
            // Names are lowercased so lookups do not depend on the client's spelling; a repeated
            // header keeps its last value.
            seen.headers[lower(line.substr(0, colon))] = v == std::string::npos ? "" : line.substr(v);
        }
        pos = e + 2;
    }
    std::size_t want = 0;
    if (auto it = seen.headers.find("content-length"); it != seen.headers.end()) want = std::stoul(it->second);
    // The 4 skips the blank line ending the head. If the client stops early, the shorter body is
    // still recorded and answered.
    while (in.size() - (headEnd + 4) < want)
        if (!readSome()) break;
    seen.body = in.substr(headEnd + 4, want);

    std::string path = seen.target.substr(0, seen.target.find('?'));
    HttpReply reply;
    {
        // The request is recorded before any answer goes out, so a client holding a response will
        // find its request in seen(). The reply is copied, which frees the lock before the sends,
        // as those may block.
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(seen);
        auto r = routes_.find(path);
        if (r != routes_.end()) reply = r->second;
        else reply = HttpReply{404, "not found", {}, false, false};
    }
    if (reply.silent) {
        // Hold the connection, answering nothing, until the client gives up.
        while (!stop_) {
            if (!waitReadable(fd, 20)) continue;
            char buf[512];
            if (::recv(fd, buf, sizeof buf, 0) <= 0) return;
        }
        return;
    }
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    // Without a length, the client learns where the body ends from the closing of the sending side
    // below.
    if (!reply.noContentLength) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    out += "Connection: close\r\n";
    for (const auto& [k, v] : reply.headers) out += k + ": " + v + "\r\n";
    out += "\r\n";
    sendAll(fd, out);
    sendAll(fd, reply.body);
    ::shutdown(fd, SHUT_WR);
}

} // namespace kit::test
