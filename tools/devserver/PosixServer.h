#pragma once
// PosixServer: the development server's sockets. Listening sockets on 127.0.0.1 only (one game
// port per lobby and the gateway page's HTTP port), every socket non-blocking, one poll() loop
// on one thread. Each lobby is a DevServer of its own with its own room and tables; a game
// connection feeds the lobby whose port it came in on. HTTP connections get one response
// (the gateway page lists every lobby) and are closed.
//
// No peer can take the server from the others:
// - each turn reads at most Limits::readPerTurn bytes from a connection, and every turn ends
//   by writing what it produced, so one sender's flood is handled a slice at a time while the
//   others' output keeps flowing;
// - a connection whose unsent output passes Limits::maxPendingOutput does not read what it is
//   sent and is dropped, as is an HTTP request head that passes its cap;
// - connections past Limits::maxConnections are closed as soon as they are accepted, and a
//   game connection that has not logged in after Limits::loginTimeoutMs is closed;
// - HTTP connections count against a cap of their own (Limits::maxHttpConnections), so silent
//   ones never keep a player out, and one that neither sends nor takes a byte for
//   Limits::httpTimeoutMs is closed;
// - what costs the server time is spread over turns: a connection's strikes past
//   Limits::strikesPerTurn wait (with the rest of its input behind them, unread) for the next
//   turn, at most Limits::httpAnswersPerTurn HTTP answers are made in a turn, and an HTTP
//   answer goes out at most Limits::httpWritePerTurn bytes a turn, as its socket takes them
//   (all HTTP answers together at most Limits::httpWriteAllPerTurn, the oldest first);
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
    int maxConnections = 256;  // game connections
    std::int64_t loginTimeoutMs = 30000;
    std::int64_t acceptPauseMs = 250;
    int maxHttpConnections = 32;
    std::int64_t httpTimeoutMs = 10000;
    // A strike runs the server's copy of the table to rest: a few milliseconds each.
    int strikesPerTurn = 1;
    // The largest picture takes milliseconds to make.
    int httpAnswersPerTurn = 2;
    // Bytes of HTTP answers written in a turn: to one connection, and to all of them.
    std::size_t httpWritePerTurn = 64u << 10;
    std::size_t httpWriteAllPerTurn = 256u << 10;
};

class PosixServer {
public:
    using Limits = PosixServerLimits;

    // A lobby beside the main one: its own room on its own port, listed on the gateway page.
    struct Lobby {
        std::string name, description;
        bool locked = false;  // only administrators may log in
        int maxUsers = 64;    // logins past this many are refused as from a full lobby
    };

    PosixServer(DevServer::Options options, DevServer::LogFn log, Limits limits = {});
    ~PosixServer();
    PosixServer(const PosixServer&) = delete;
    PosixServer& operator=(const PosixServer&) = delete;

    // Port 0 takes a free port. A negative httpPort follows the game port: the port after
    // the one bound, or a free one when that is taken. False, with `error` set, when a port
    // cannot be bound.
    bool Listen(int gamePort, int httpPort, std::string& error);
    // Another lobby on a free port of its own; after Listen. False, with `error`, when no port
    // can be bound.
    bool AddLobby(const Lobby& lobby, std::string& error);
    int gamePort() const { return gamePort_; }
    // Every lobby's port, the main one first.
    std::vector<int> lobbyPorts() const;
    int httpPort() const { return httpPort_; }

    // One round of poll(), waiting at most timeoutMs.
    void RunOnce(int timeoutMs);
    // Until `stop` becomes non-zero (a signal handler sets it).
    void Run(const volatile std::sig_atomic_t& stop);

    DevServer& server() { return *lobbies_.front().server; }
    DevServer& server(std::size_t lobby) { return *lobbies_.at(lobby).server; }
    // Open connections, game and HTTP.
    std::size_t connectionCount() const { return sockets_.size(); }

private:
    struct Socket {
        int fd = -1;
        bool http = false;
        bool closing = false;  // close once the output is written
        bool answerDue = false; // HTTP: the request head is whole and waits for its answer
        std::size_t lobby = 0; // the lobby of a game connection
        std::chrono::steady_clock::time_point opened, lastActive;
        std::vector<std::uint8_t> in, out;
        std::size_t outAt = 0;  // how much of `out` is written
        std::size_t unsent() const { return out.size() - outAt; }
    };

    struct Served {
        Lobby lobby;
        std::unique_ptr<DevServer> server;
        int fd = -1, port = 0;
    };
    std::unique_ptr<DevServer> MakeServer(DevServer::Options options);
    // The gateway page's rows, one per lobby.
    std::vector<GatewayPage::Lobby> PageLobbies() const;
    DevServer& ServerOf(const Socket& s) { return *lobbies_.at(s.lobby).server; }

    void Accept(int listenFd, bool http, std::size_t lobby = 0);
    // Closes a connection Accept will not take (past its cap); a game connection is told why
    // first, as a refused login: the server is full.
    void Refuse(int fd, bool http, std::size_t lobby);
    void ReadFrom(int id);
    // `httpBudget`: what HTTP answers may still write this turn; an HTTP write takes from it.
    void WriteTo(int id, std::size_t& httpBudget);
    void Drop(int id, const std::string& why);
    void DropSilentLogins();
    void DropIdleHttp();
    // The oldest HTTP requests waiting, as many as a turn answers.
    void AnswerHttp();
    // Connections open now, HTTP or game.
    int OpenCount(bool http) const;
    // A game connection whose input waits for a later turn is not read meanwhile.
    bool Reads(int id, const Socket& s) const;

    DevServer::LogFn log_;
    Limits limits_;
    DevServer::Options options_;  // the main lobby's; the others derive theirs from it
    std::vector<Served> lobbies_;  // the main lobby first
    int gameFd_ = -1, httpFd_ = -1;
    int gamePort_ = 0, httpPort_ = 0;
    std::map<int, Socket> sockets_;  // by connection id
    int nextId_ = 1;
    // Accepting waits until then after a failure for want of resources.
    std::chrono::steady_clock::time_point acceptPausedUntil_{};
    bool acceptPaused_ = false;
};
