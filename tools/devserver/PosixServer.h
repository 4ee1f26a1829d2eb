#pragma once
// PosixServer: the development server's sockets. Two listening sockets on 127.0.0.1 only
// (the game port and the gateway page's HTTP port), every socket non-blocking, one poll()
// loop on one thread. Game connections feed DevServer; HTTP connections get one response
// and are closed.
//
// No peer can take the server from the others:
// - each turn reads at most Limits::readPerTurn bytes from a connection, and every turn ends
//   by writing what it produced, so one sender's flood is handled a slice at a time while the
//   others' output keeps flowing;
// - a connection whose unsent output passes Limits::maxPendingOutput does not read what it is
//   sent and is dropped, as is an HTTP request head that passes its cap;
// - connections past Limits::maxConnections are closed as soon as they are accepted, and a
//   game connection that has not logged in after Limits::loginTimeoutMs is closed;
// - when accept fails for want of descriptors or memory, the listening sockets are left out
//   of poll for Limits::acceptPauseMs instead of waking it at once, again and again.
#include "DevServer.h"
#include "GatewayPage.h"

#include <chrono>
#include <csignal>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct PosixServerLimits {
    std::size_t readPerTurn = 64u << 10;
    std::size_t maxPendingOutput = 8u << 20;
    int maxConnections = 256;
    std::int64_t loginTimeoutMs = 30000;
    std::int64_t acceptPauseMs = 250;
};

class PosixServer {
public:
    using Limits = PosixServerLimits;

    PosixServer(DevServer::Options options, DevServer::LogFn log, Limits limits = {});
    ~PosixServer();
    PosixServer(const PosixServer&) = delete;
    PosixServer& operator=(const PosixServer&) = delete;

    // Port 0 takes a free port. A negative httpPort follows the game port: the port after
    // the one bound, or a free one when that is taken. False, with `error` set, when a port
    // cannot be bound.
    bool Listen(int gamePort, int httpPort, std::string& error);
    int gamePort() const { return gamePort_; }
    int httpPort() const { return httpPort_; }

    // One round of poll(), waiting at most timeoutMs.
    void RunOnce(int timeoutMs);
    // Until `stop` becomes non-zero (a signal handler sets it).
    void Run(const volatile std::sig_atomic_t& stop);

    DevServer& server() { return *server_; }
    // Open connections, game and HTTP.
    std::size_t connectionCount() const { return sockets_.size(); }

private:
    struct Socket {
        int fd = -1;
        bool http = false;
        bool closing = false;  // close once the output is written
        std::chrono::steady_clock::time_point opened;
        std::vector<std::uint8_t> in, out;
    };

    void Accept(int listenFd, bool http);
    void ReadFrom(int id);
    void WriteTo(int id);
    void Drop(int id, const std::string& why);
    void DropSilentLogins();

    DevServer::LogFn log_;
    Limits limits_;
    std::unique_ptr<DevServer> server_;
    int gameFd_ = -1, httpFd_ = -1;
    int gamePort_ = 0, httpPort_ = 0;
    std::map<int, Socket> sockets_;  // by connection id
    int nextId_ = 1;
    // Accepting waits until then after a failure for want of resources.
    std::chrono::steady_clock::time_point acceptPausedUntil_{};
    bool acceptPaused_ = false;
};
