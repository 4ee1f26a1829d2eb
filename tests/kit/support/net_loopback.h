#pragma once
// Loopback peers for the network tests, on plain POSIX sockets bound to 127.0.0.1 only.
//
//  - NetTest: a fixture that resets the kit's registries and polls the network phase.
//  - TcpPeer: a server the test drives step by step from its own thread (accept, send,
//    receive, close), so the order of what the client sees is under the test's control.
//  - HttpPeer: a tiny HTTP/1.1 server on its own thread that answers from a route table and
//    records what it was asked; one request per connection.
#include "kit/NetworkPhase.h"
#include "kit/Scheduler.h"
#include "support/core_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace kit::test {

class NetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scheduler::instance().reset();
        NetworkPhase::instance().reset();
    }
    void TearDown() override {
        NetworkPhase::instance().reset();
        Scheduler::instance().releaseDeferred();
        Scheduler::instance().reset();
    }
    // Polls the network phase (with short sleeps) until pred holds or the wall-clock limit
    // passes; returns pred(). The limit only bounds a failing test, it measures nothing.
    bool pollUntil(const std::function<bool()>& pred, int limitMs = 5000);
    // Polls for a while without a condition (to show that something does not happen).
    void pollFor(int ms);
    TraceRecorder trace;
};

// A port on 127.0.0.1 that nothing listens on (bound once, then released).
int unusedLoopbackPort();

// A listener whose accept queue is full: a further connection attempt is never answered, so
// connecting to port() can only end by a timeout.
class FullListener {
public:
    FullListener();
    ~FullListener();
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;
    int port() const { return port_; }
    bool full() const { return full_; }

private:
    int listener_ = -1;
    int port_ = 0;
    bool full_ = false;
    std::vector<int> fillers_;
};

class TcpPeer {
public:
    TcpPeer();
    ~TcpPeer();
    TcpPeer(const TcpPeer&) = delete;
    TcpPeer& operator=(const TcpPeer&) = delete;

    int port() const { return port_; }
    // Accepts the next connection; false when none came within the limit.
    bool accept(int limitMs = 3000);
    int connections() const { return static_cast<int>(clients_.size()); }
    // The following act on the most recently accepted connection unless told otherwise.
    void send(std::string_view bytes, int which = -1);
    // As much as the kernel takes now, without waiting; returns how much that was.
    std::size_t sendSome(std::string_view bytes, int which = -1);
    // Up to n bytes, waiting at most limitMs for them.
    std::string receive(std::size_t n, int limitMs = 3000, int which = -1);
    // True when the client has closed its end (reads hit the end of the stream).
    bool sawClientClose(int limitMs = 3000, int which = -1);
    void closeClient(int which = -1);

private:
    int& client(int which);
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> clients_;
};

struct HttpReply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool silent = false;         // never answers; holds the connection until the client leaves
    bool noContentLength = false;  // the end of the body is the end of the connection
};

struct HttpSeen {
    std::string method;
    std::string target;                        // path and query as sent
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

class HttpPeer {
public:
    HttpPeer();
    ~HttpPeer();
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    int port() const { return port_; }
    std::string url(std::string_view path) const;
    // Answers requests for `path` (the target without its query); others get 404.
    void route(const std::string& path, HttpReply reply);
    std::vector<HttpSeen> seen() const;

private:
    void acceptLoop();
    void serve(int fd);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, HttpReply> routes_;
    std::vector<HttpSeen> seen_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

} // namespace kit::test
