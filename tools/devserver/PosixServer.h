#pragma once
// PosixServer: the development server's sockets. Two listening sockets on 127.0.0.1 only
// (the game port and the gateway page's HTTP port), every socket non-blocking, one poll()
// loop on one thread. Game connections feed DevServer; HTTP connections get one response
// and are closed.
//
// A peer that stops reading cannot grow the server without bound: a connection whose unsent
// output passes a cap is dropped, as is an HTTP request head that passes its cap.
#include "DevServer.h"
#include "GatewayPage.h"

#include <csignal>
#include <map>
#include <memory>
#include <string>
#include <vector>

class PosixServer {
public:
    PosixServer(DevServer::Options options, DevServer::LogFn log);
    ~PosixServer();
    PosixServer(const PosixServer&) = delete;
    PosixServer& operator=(const PosixServer&) = delete;

    // Port 0 takes a free port. False, with `error` set, when a port cannot be bound.
    bool Listen(int gamePort, int httpPort, std::string& error);
    int gamePort() const { return gamePort_; }
    int httpPort() const { return httpPort_; }

    // One round of poll(), waiting at most timeoutMs.
    void RunOnce(int timeoutMs);
    // Until `stop` becomes non-zero (a signal handler sets it).
    void Run(const volatile std::sig_atomic_t& stop);

    DevServer& server() { return *server_; }

private:
    struct Socket {
        int fd = -1;
        bool http = false;
        bool closing = false;  // close once the output is written
        std::vector<std::uint8_t> in, out;
    };

    void Accept(int listenFd, bool http);
    void ReadFrom(int id);
    void WriteTo(int id);
    void Drop(int id, const std::string& why);

    DevServer::LogFn log_;
    std::unique_ptr<DevServer> server_;
    int gameFd_ = -1, httpFd_ = -1;
    int gamePort_ = 0, httpPort_ = 0;
    std::map<int, Socket> sockets_;  // by connection id
    int nextId_ = 1;
};
