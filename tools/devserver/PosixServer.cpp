#include "PosixServer.h"

#include "DevHttp.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxHttpHead = 8192;

using Clock = std::chrono::steady_clock;

std::int64_t msSince(Clock::time_point then, Clock::time_point now) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(now - then).count();
}

bool setNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

int listenOn(int port, int& bound, std::string& error) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    // Loopback only: this server trusts nobody, but it is not meant to be reachable either.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0 || !setNonBlocking(fd)) {
        error = "127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        close(fd);
        return -1;
    }
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    bound = ntohs(addr.sin_port);
    return fd;
}

} // namespace

PosixServer::PosixServer(DevServer::Options options, DevServer::LogFn log, Limits limits)
    : log_(std::move(log)), limits_(limits), options_(options) {
    Served main;
    main.lobby.name = "Development";
    main.lobby.description = "This machine's development lobby";
    main.lobby.maxUsers = options.maxUsers;
    main.lobby.locked = options.locked;
    main.server = MakeServer(std::move(options));
    lobbies_.push_back(std::move(main));
}

std::unique_ptr<DevServer> PosixServer::MakeServer(DevServer::Options options) {
    options.strikesPerTurn = limits_.strikesPerTurn;
    auto server = std::make_unique<DevServer>(
        std::move(options),
        [this](int conn, const std::vector<std::uint8_t>& frame) {
            auto it = sockets_.find(conn);
            if (it == sockets_.end() || it->second.closing) return;
            Socket& s = it->second;
            s.out.insert(s.out.end(), frame.begin(), frame.end());
            if (s.unsent() > limits_.maxPendingOutput) {
                // Its output stays unread: the peer is gone in all but name.
                s.closing = true;
                s.out.clear();
                s.outAt = 0;
                if (log_) log_("#" + std::to_string(conn) + ": more than " + std::to_string(limits_.maxPendingOutput) +
                               " bytes unread; dropped");
            }
        },
        log_);
    server->setCloser([this](int conn) {
        auto it = sockets_.find(conn);
        if (it != sockets_.end()) it->second.closing = true;
    });
    return server;
}

bool PosixServer::AddLobby(const Lobby& lobby, std::string& error) {
    Served served;
    served.lobby = lobby;
    served.fd = listenOn(0, served.port, error);
    if (served.fd < 0) return false;
    DevServer::Options options = options_;
    options.lobbyName = lobby.name;
    options.locked = lobby.locked;
    options.maxUsers = lobby.maxUsers;
    served.server = MakeServer(std::move(options));
    lobbies_.push_back(std::move(served));
    return true;
}

std::vector<int> PosixServer::lobbyPorts() const {
    std::vector<int> ports;
    for (const Served& l : lobbies_) ports.push_back(l.port);
    return ports;
}

std::vector<GatewayPage::Lobby> PosixServer::PageLobbies() const {
    std::vector<GatewayPage::Lobby> rows;
    for (const Served& l : lobbies_) {
        GatewayPage::Lobby row;
        row.name = l.lobby.name;
        row.description = l.lobby.description;
        row.host = "127.0.0.1";
        row.port = l.port;
        row.locked = l.lobby.locked;
        row.players = l.server->userCount();
        // The client judges "full" against its own capacity (row.maxPlayers), not this
        // server's: a lobby that takes no more logins says so by listing that many.
        if (row.players >= l.lobby.maxUsers) row.players = std::max(row.players, row.maxPlayers);
        rows.push_back(std::move(row));
    }
    return rows;
}

PosixServer::~PosixServer() {
    for (auto& [id, s] : sockets_) close(s.fd);
    for (const Served& l : lobbies_)
        if (l.fd >= 0) close(l.fd);
    if (httpFd_ >= 0) close(httpFd_);
}

bool PosixServer::Listen(int gamePort, int httpPort, std::string& error) {
    gameFd_ = listenOn(gamePort, gamePort_, error);
    if (gameFd_ < 0) return false;
    lobbies_.front().fd = gameFd_;
    lobbies_.front().port = gamePort_;
    if (httpPort < 0) {
        // Beside another server the next port may be taken; any free one serves as well,
        // since the ports bound are printed.
        if (gamePort_ < 65535) httpFd_ = listenOn(gamePort_ + 1, httpPort_, error);
        if (httpFd_ < 0) httpFd_ = listenOn(0, httpPort_, error);
    } else {
        httpFd_ = listenOn(httpPort, httpPort_, error);
    }
    return httpFd_ >= 0;
}

void PosixServer::Run(const volatile std::sig_atomic_t& stop) {
    while (!stop) RunOnce(100);
}

bool PosixServer::Reads(int id, const Socket& s) const {
    if (s.closing || s.answerDue) return false;
    return s.http || !lobbies_[s.lobby].server->HasQueued(id);
}

int PosixServer::OpenCount(bool http) const {
    return static_cast<int>(std::count_if(sockets_.begin(), sockets_.end(), [&](const auto& p) { return p.second.http == http; }));
}

void PosixServer::RunOnce(int timeoutMs) {
    const auto now = Clock::now();
    if (acceptPaused_ && now >= acceptPausedUntil_) acceptPaused_ = false;
    std::vector<pollfd> fds;
    std::vector<int> ids;
    // While accepting is paused the listening sockets sit out: they stay ready, and poll
    // would return at once every time.
    fds.push_back({acceptPaused_ ? -1 : httpFd_, POLLIN, 0});
    for (const Served& l : lobbies_) fds.push_back({acceptPaused_ ? -1 : l.fd, POLLIN, 0});
    const std::size_t listening = fds.size();
    if (acceptPaused_) timeoutMs = std::min<int>(timeoutMs, static_cast<int>(msSince(now, acceptPausedUntil_)) + 1);
    // Work left for later turns (input waiting behind a strike, requests waiting for their
    // answer) is taken up at once, not after the time-out.
    bool waiting = false;
    for (const auto& [id, s] : sockets_) {
        const bool reads = Reads(id, s);
        if (!reads && !s.closing) waiting = true;
        short events = reads ? POLLIN : 0;
        if (s.unsent() > 0) events |= POLLOUT;
        fds.push_back({s.fd, events, 0});
        ids.push_back(id);
    }
    if (waiting) timeoutMs = 0;
    if (poll(fds.data(), fds.size(), timeoutMs) < 0) return;  // EINTR: the caller looks at its flag
    // This turn's share of what earlier turns left waiting comes first.
    for (Served& l : lobbies_) l.server->NextTurn();
    if (fds[0].revents & POLLIN) Accept(httpFd_, true);
    for (std::size_t l = 0; l < lobbies_.size(); ++l)
        if (fds[l + 1].revents & POLLIN) Accept(lobbies_[l].fd, false, l);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int id = ids[i];
        const short re = fds[i + listening].revents;
        auto it = sockets_.find(id);
        if (it == sockets_.end() || !Reads(id, it->second)) continue;
        if (re & (POLLIN | POLLHUP | POLLERR)) ReadFrom(id);
    }
    AnswerHttp();
    for (Served& l : lobbies_) l.server->Tick();
    DropSilentLogins();
    DropIdleHttp();
    // What this turn produced goes out now, before the next slice of anyone's input is read;
    // a peer that cannot take it all keeps the rest for its next POLLOUT.
    std::vector<int> pending;
    for (const auto& [id, s] : sockets_)
        if (s.unsent() > 0) pending.push_back(id);
    std::size_t httpBudget = limits_.httpWriteAllPerTurn;
    for (int id : pending)
        if (sockets_.count(id)) WriteTo(id, httpBudget);
    std::vector<int> done;
    for (const auto& [id, s] : sockets_)
        if (s.closing && s.unsent() == 0) done.push_back(id);
    for (int id : done) Drop(id, "closed by the server");
}

void PosixServer::AnswerHttp() {
    int answered = 0;
    // By id: the oldest connection's request first.
    for (auto& [id, s] : sockets_) {
        if (answered >= limits_.httpAnswersPerTurn) return;
        if (!s.answerDue) continue;
        const std::string_view head(reinterpret_cast<const char*>(s.in.data()), s.in.size());
        // The member sign-in's redirect page goes to the main lobby, where that road's logins
        // are served.
        const std::string r = DevHttp::Respond(head, PageLobbies(), server());
        s.out.assign(r.begin(), r.end());
        s.outAt = 0;
        s.in.clear();
        s.answerDue = false;
        s.closing = true;
        ++answered;
    }
}

void PosixServer::DropIdleHttp() {
    const auto now = Clock::now();
    std::vector<int> idle;
    for (const auto& [id, s] : sockets_)
        // A request waiting for its answer waits on the server, not the peer.
        if (s.http && !s.answerDue && msSince(s.lastActive, now) >= limits_.httpTimeoutMs) idle.push_back(id);
    for (int id : idle) {
        if (log_) log_("http #" + std::to_string(id) + ": nothing sent or taken for " + std::to_string(limits_.httpTimeoutMs) +
                       " ms; closed");
        Drop(id, "idle");
    }
}

void PosixServer::DropSilentLogins() {
    const auto now = Clock::now();
    std::vector<int> silent;
    for (const auto& [id, s] : sockets_)
        if (!s.http && !s.closing && msSince(s.opened, now) >= limits_.loginTimeoutMs &&
            !lobbies_[s.lobby].server->uidOf(id) && !lobbies_[s.lobby].server->AwaitsSignIn(id))
            silent.push_back(id);
    for (int id : silent) Drop(id, "no login within " + std::to_string(limits_.loginTimeoutMs) + " ms");
}

void PosixServer::Accept(int listenFd, bool http, std::size_t lobby) {
    while (true) {
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        const int fd = accept(listenFd, reinterpret_cast<sockaddr*>(&peer), &peerLength);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                acceptPaused_ = true;
                acceptPausedUntil_ = Clock::now() + std::chrono::milliseconds(limits_.acceptPauseMs);
                if (log_) log_(std::string("accept: ") + std::strerror(errno) + "; not accepting for " +
                               std::to_string(limits_.acceptPauseMs) + " ms");
            }
            return;
        }
        const int open = OpenCount(http);
        if (open >= (http ? limits_.maxHttpConnections : limits_.maxConnections)) {
            Refuse(fd, http, lobby);
            if (log_) log_(std::string(http ? "http connection" : "connection") + " refused: " + std::to_string(open) +
                           (http ? " http connections open" : " connections open"));
            continue;
        }
        if (!setNonBlocking(fd)) {
            close(fd);
            continue;
        }
        const int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        const int id = nextId_++;
        Socket s;
        s.fd = fd;
        s.http = http;
        s.lobby = lobby;
        s.opened = s.lastActive = Clock::now();
        char address[INET_ADDRSTRLEN] = "";
        if (peer.sin_family == AF_INET) inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
        sockets_[id] = std::move(s);
        if (!http) lobbies_[lobby].server->Connected(id, address);
    }
}

namespace {

// An HTTP method (capital letters) so far, then a space once it is known.
bool CouldBeRequestLine(std::string_view head) {
    for (std::size_t i = 0; i < head.size() && i < 16; ++i) {
        if (head[i] == ' ') return i > 0;
        if (head[i] < 'A' || head[i] > 'Z') return false;
    }
    return head.size() < 16;
}

} // namespace

void PosixServer::ReadFrom(int id) {
    std::uint8_t buf[16384];
    std::size_t taken = 0;
    while (taken < limits_.readPerTurn) {
        Socket& s = sockets_.at(id);
        const std::size_t want = std::min(sizeof buf, limits_.readPerTurn - taken);
        const ssize_t n = recv(s.fd, buf, want, 0);
        if (n > 0) {
            taken += static_cast<std::size_t>(n);
            s.lastActive = Clock::now();
            if (s.http) {
                s.in.insert(s.in.end(), buf, buf + n);
                const std::string_view head(reinterpret_cast<const char*>(s.in.data()), s.in.size());
                // Anything that cannot start a request line (a TLS greeting, say) is answered
                // without waiting for a head that never comes.
                if (head.find("\r\n\r\n") != std::string_view::npos || s.in.size() > kMaxHttpHead ||
                    !CouldBeRequestLine(head)) {
                    s.answerDue = true;
                    return;
                }
                continue;
            }
            ServerOf(s).Received(id, buf, static_cast<std::size_t>(n));
            // A handler may have ended this connection (a kick, its own output over the cap),
            // or left the rest of its input for a later turn.
            if (!sockets_.count(id) || !Reads(id, sockets_.at(id))) return;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n < 0 && errno == EINTR) continue;
        Drop(id, n == 0 ? "peer closed" : std::string("read: ") + std::strerror(errno));
        return;
    }
}

void PosixServer::WriteTo(int id, std::size_t& httpBudget) {
    Socket& s = sockets_.at(id);
    // A file goes out a slice a turn, however much its socket would take, so that big
    // answers never hold up the others' turn.
    std::size_t budget = s.http ? std::min(limits_.httpWritePerTurn, httpBudget) : s.unsent();
    while (s.unsent() > 0 && budget > 0) {
        const ssize_t n = send(s.fd, s.out.data() + s.outAt, std::min(s.unsent(), budget), MSG_NOSIGNAL);
        if (n > 0) {
            s.outAt += static_cast<std::size_t>(n);
            budget -= static_cast<std::size_t>(n);
            if (s.http) httpBudget -= static_cast<std::size_t>(n);
            s.lastActive = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        Drop(id, std::string("write: ") + std::strerror(errno));
        return;
    }
    // What was written goes once it is most of the buffer, not on every send: moving the
    // rest down after each slice would copy a big answer over and over.
    if (s.outAt == s.out.size()) {
        s.out.clear();
        s.outAt = 0;
    } else if (s.outAt > s.out.size() / 2) {
        s.out.erase(s.out.begin(), s.out.begin() + static_cast<std::ptrdiff_t>(s.outAt));
        s.outAt = 0;
    }
}

void PosixServer::Drop(int id, const std::string& why) {
    auto it = sockets_.find(id);
    if (it == sockets_.end()) return;
    const bool http = it->second.http;
    const std::size_t lobby = it->second.lobby;
    close(it->second.fd);
    sockets_.erase(it);
    if (!http) {
        if (log_) log_("#" + std::to_string(id) + ": " + why);
        lobbies_[lobby].server->Disconnected(id);
    }
}

void PosixServer::Refuse(int fd, bool http, std::size_t lobby) {
    // A game connection hears why before the close, as a login past a full room does: one
    // small frame, which a fresh socket's buffer takes at once (or it is not sent at all).
    // Whatever the peer sent already is read away first, so the close is an orderly one and
    // does not reset the connection under the frame.
    if (!http) {
        const std::vector<std::uint8_t> frame = lobbies_[lobby].server->RefusalFrame(DevServer::kServerFull);
        if (!frame.empty()) send(fd, frame.data(), frame.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        shutdown(fd, SHUT_WR);
        std::uint8_t discard[4096];
        while (recv(fd, discard, sizeof discard, MSG_DONTWAIT) > 0) {
        }
    }
    close(fd);
}
