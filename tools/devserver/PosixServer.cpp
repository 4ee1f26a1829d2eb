#include "PosixServer.h"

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

constexpr std::size_t kMaxPendingOutput = 8u << 20;
constexpr std::size_t kMaxHttpHead = 8192;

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

PosixServer::PosixServer(DevServer::Options options, DevServer::LogFn log) : log_(std::move(log)) {
    server_ = std::make_unique<DevServer>(
        std::move(options),
        [this](int conn, const std::vector<std::uint8_t>& frame) {
            auto it = sockets_.find(conn);
            if (it == sockets_.end()) return;
            it->second.out.insert(it->second.out.end(), frame.begin(), frame.end());
            if (it->second.out.size() > kMaxPendingOutput) it->second.closing = true, it->second.out.clear();
        },
        log_);
    server_->setCloser([this](int conn) {
        auto it = sockets_.find(conn);
        if (it != sockets_.end()) it->second.closing = true;
    });
}

PosixServer::~PosixServer() {
    for (auto& [id, s] : sockets_) close(s.fd);
    if (gameFd_ >= 0) close(gameFd_);
    if (httpFd_ >= 0) close(httpFd_);
}

bool PosixServer::Listen(int gamePort, int httpPort, std::string& error) {
    gameFd_ = listenOn(gamePort, gamePort_, error);
    if (gameFd_ < 0) return false;
    httpFd_ = listenOn(httpPort, httpPort_, error);
    return httpFd_ >= 0;
}

void PosixServer::Run(const volatile std::sig_atomic_t& stop) {
    while (!stop) RunOnce(200);
}

void PosixServer::RunOnce(int timeoutMs) {
    std::vector<pollfd> fds;
    std::vector<int> ids;
    fds.push_back({gameFd_, POLLIN, 0});
    fds.push_back({httpFd_, POLLIN, 0});
    for (const auto& [id, s] : sockets_) {
        short events = s.closing ? 0 : POLLIN;
        if (!s.out.empty()) events |= POLLOUT;
        fds.push_back({s.fd, events, 0});
        ids.push_back(id);
    }
    if (poll(fds.data(), fds.size(), timeoutMs) < 0) return;  // EINTR: the caller looks at its flag
    if (fds[0].revents & POLLIN) Accept(gameFd_, false);
    if (fds[1].revents & POLLIN) Accept(httpFd_, true);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int id = ids[i];
        const short re = fds[i + 2].revents;
        if (!sockets_.count(id)) continue;
        if (re & (POLLIN | POLLHUP | POLLERR)) ReadFrom(id);
        if (sockets_.count(id) && (re & POLLOUT)) WriteTo(id);
    }
    // Whatever the handlers wrote to other connections goes out on their next POLLOUT;
    // those with nothing left to say and marked for closing go now.
    std::vector<int> done;
    for (const auto& [id, s] : sockets_)
        if (s.closing && s.out.empty()) done.push_back(id);
    for (int id : done) Drop(id, "closed by the server");
}

void PosixServer::Accept(int listenFd, bool http) {
    while (true) {
        const int fd = accept(listenFd, nullptr, nullptr);
        if (fd < 0) return;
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
        sockets_[id] = std::move(s);
        if (!http) server_->Connected(id);
    }
}

void PosixServer::ReadFrom(int id) {
    Socket& s = sockets_.at(id);
    std::uint8_t buf[16384];
    while (true) {
        const ssize_t n = recv(s.fd, buf, sizeof buf, 0);
        if (n > 0) {
            if (s.http) {
                s.in.insert(s.in.end(), buf, buf + n);
                const std::string_view head(reinterpret_cast<const char*>(s.in.data()), s.in.size());
                if (head.find("\r\n\r\n") != std::string_view::npos || s.in.size() > kMaxHttpHead) {
                    GatewayPage::Lobby lobby;
                    lobby.name = "Development";
                    lobby.description = "This machine's development lobby";
                    lobby.host = "127.0.0.1";
                    lobby.port = gamePort_;
                    lobby.players = server_->userCount();
                    const std::string r = GatewayPage::Respond(head, lobby);
                    s.out.assign(r.begin(), r.end());
                    s.closing = true;
                    return;
                }
                continue;
            }
            server_->Received(id, buf, static_cast<std::size_t>(n));
            if (!sockets_.count(id)) return;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n < 0 && errno == EINTR) continue;
        Drop(id, n == 0 ? "peer closed" : std::string("read: ") + std::strerror(errno));
        return;
    }
}

void PosixServer::WriteTo(int id) {
    Socket& s = sockets_.at(id);
    while (!s.out.empty()) {
        const ssize_t n = send(s.fd, s.out.data(), s.out.size(), MSG_NOSIGNAL);
        if (n > 0) {
            s.out.erase(s.out.begin(), s.out.begin() + n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n < 0 && errno == EINTR) continue;
        Drop(id, std::string("write: ") + std::strerror(errno));
        return;
    }
}

void PosixServer::Drop(int id, const std::string& why) {
    auto it = sockets_.find(id);
    if (it == sockets_.end()) return;
    const bool http = it->second.http;
    close(it->second.fd);
    sockets_.erase(it);
    if (!http) {
        if (log_) log_("#" + std::to_string(id) + ": " + why);
        server_->Disconnected(id);
    }
}
