#include "PosixServer.h"

#include "DevHttp.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <queue>
#include <set>
#include <dirent.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxHttpHead = 8192;
// Pieces of output gathered into one sendmsg.
constexpr int kGather = 64;

using Clock = std::chrono::steady_clock;

std::int64_t msSince(Clock::time_point then, Clock::time_point now) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(now - then).count();
}

// The processor time this thread has taken, in milliseconds.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// What a newcomer waiting in the HTTP line has sent so far, looked at without taking it.
enum class LineHeard { Nothing, Spoke, Gone };
LineHeard heardInLine(int fd) {
    char first = 0;
    const ssize_t n = recv(fd, &first, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) return LineHeard::Spoke;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return LineHeard::Nothing;
    return LineHeard::Gone;
}

bool setNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// A game connection's peer whose machine or link vanished sends nothing, not even a close, and
// acknowledges nothing: without timers of its own the socket would wait for hours. Either
// timer of KeepAliveOf ending it makes the next read or write fail (ETIMEDOUT), and the
// connection is dropped like any other.
void setPeerTimeout(int fd, const PosixServer::KeepAlive& k) {
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &k.idle, sizeof k.idle);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &k.interval, sizeof k.interval);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &k.count, sizeof k.count);
    setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &k.unackedMs, sizeof k.unackedMs);
}

// How long ago the peer was last heard from, data or acknowledgement (an answered keep-alive
// or window probe is one), in milliseconds, as the kernel counts it; nothing when it cannot say.
std::optional<std::uint32_t> heardMsAgo(int fd) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return std::nullopt;
    return std::min(info.tcpi_last_data_recv, info.tcpi_last_ack_recv);
}

// Bytes the peer has not acknowledged yet: sent, or waiting in the socket to be.
int unacknowledged(int fd) {
    int bytes = 0;
    return ioctl(fd, SIOCOUTQ, &bytes) == 0 ? bytes : 0;
}

// The port's queue of connections not yet accepted. Under a flood of connections a short one
// stays full, and the kernel drops a newcomer's SYN: the player's connect then waits for its
// retry, a second and more, before the server ever sees him. A turn takes
// Limits::acceptsPerTurn of the queue, so a long one is soon worked through.
constexpr int kListenQueue = 1024;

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
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, kListenQueue) != 0 || !setNonBlocking(fd)) {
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
    // One book of guest names for all the lobbies (AddLobby copies options_).
    if (!options_.guestBook) options_.guestBook = std::make_shared<DevServer::GuestBook>();
    options.guestBook = options_.guestBook;
    Served main;
    main.lobby.name = "Development";
    main.lobby.description = "This machine's development lobby";
    main.lobby.maxUsers = options.maxUsers;
    main.lobby.locked = options.locked;
    main.server = MakeServer(std::move(options));
    lobbies_.push_back(std::move(main));
}

std::unique_ptr<DevServer> PosixServer::MakeServer(DevServer::Options options) {
    auto server = std::make_unique<DevServer>(std::move(options), DevServer::SendFn{}, log_);
    // A frame for many readers is one buffer in all their queues.
    server->setShareSender([this](int conn, const DevServer::Frame& frame) {
        auto it = sockets_.find(conn);
        if (it == sockets_.end() || it->second.closing) return;
        Socket& s = it->second;
        Queue(s, frame);
        if (s.unsent > limits_.maxPendingOutput) {
            // Its output stays unread: the peer is gone in all but name. Its share of the
            // frames goes now.
            s.closing = true;
            s.out.clear();
            s.unsent = 0;
            if (log_) log_("#" + std::to_string(conn) + ": more than " + std::to_string(limits_.maxPendingOutput) +
                           " bytes unread; dropped");
        }
    });
    server->setScheduled(true);
    server->setCloser([this](int conn) {
        auto it = sockets_.find(conn);
        if (it != sockets_.end()) it->second.closing = true;
    });
    return server;
}

void PosixServer::Queue(Socket& s, DevServer::Frame bytes) {
    if (!bytes || bytes->empty()) return;
    s.unsent += bytes->size();
    s.out.push_back({std::move(bytes), 0});
}

std::size_t PosixServer::unsentTo(int id) const {
    auto it = sockets_.find(id);
    return it == sockets_.end() ? 0 : it->second.unsent;
}

std::size_t PosixServer::heldOutput() const {
    std::set<const std::vector<std::uint8_t>*> seen;
    std::size_t held = 0;
    for (const auto& [id, s] : sockets_)
        for (const Chunk& c : s.out)
            if (seen.insert(c.bytes.get()).second) held += c.bytes->size();
    return held;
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
    for (const Waiting& w : httpLine_) close(w.fd);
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

namespace {

// The descriptors this process has open.
int openDescriptors(rlim_t limit) {
    if (DIR* dir = opendir("/proc/self/fd")) {
        int n = 0;
        const std::string own = std::to_string(dirfd(dir));
        while (const dirent* e = readdir(dir))
            if (e->d_name[0] != '.' && e->d_name != own) ++n;
        closedir(dir);
        return n;
    }
    // No descriptor left for the folder (the limit is reached already): each one asked. An
    // inherited one may stand above the limit, so the count goes past it.
    int n = 0;
    for (rlim_t fd = 0; fd < std::max<rlim_t>(std::min<rlim_t>(limit, 1u << 20), 1u << 16); ++fd)
        n += fcntl(static_cast<int>(fd), F_GETFD) != -1;
    return n;
}

} // namespace

std::pair<int, int> PosixServer::CapsWithin(int game, int http, long room) {
    if (static_cast<long>(game) + http <= room) return {game, http};
    if (room <= 0) return {0, 0};
    long h = http == 0 ? 0 : std::max(1L, room * http / (static_cast<long>(game) + http));
    if (game > 0 && room - h < 1) h = room - 1;
    return {static_cast<int>(room - h), static_cast<int>(h)};
}

PosixServer::KeepAlive PosixServer::KeepAliveOf(int seconds) {
    seconds = std::max(1, seconds);
    // The probes are timed so that a look falls on the time-out itself (with the shortest, a
    // second after it).
    KeepAlive k;
    k.count = 3;
    k.interval = std::max(1, seconds / (2 * k.count));
    k.idle = std::max(1, seconds - k.count * k.interval);
    k.unackedMs = static_cast<unsigned>(seconds) * 1000u;
    k.silentMs = k.unackedMs + (k.idle >= seconds ? 500u : 0u);
    return k;
}

int PosixServer::HttpLineNeeded(int httpLine, int http) { return std::min(httpLine, http / 2); }

std::optional<PosixServer::FittedCaps> PosixServer::FitCapsToDescriptors() {
    rlimit nofile{};
    if (getrlimit(RLIMIT_NOFILE, &nofile) != 0 || nofile.rlim_cur == RLIM_INFINITY) return std::nullopt;
    const int open = openDescriptors(nofile.rlim_cur);
    // One besides for the newcomer a full server accepts before it frees a slot (or refuses it).
    const long room = static_cast<long>(std::min<rlim_t>(nofile.rlim_cur, LONG_MAX / 2)) - open - 1;
    // The HTTP line holds descriptors too. Without places of its own the server falls back to
    // waiting in the port's queue, where one address's flood of silent connections keeps every
    // other address's request behind it: the caps come down further to leave the line
    // HttpLineNeeded places; what the caps leave besides goes to it as well, up to its length.
    const int askedLine = limits_.httpLine;
    std::pair<int, int> caps = CapsWithin(limits_.maxConnections, limits_.maxHttpConnections, room);
    for (long capsRoom = room; capsRoom > 0 && room - caps.first - caps.second < HttpLineNeeded(askedLine, caps.second);)
        caps = CapsWithin(limits_.maxConnections, limits_.maxHttpConnections, --capsRoom);
    const auto [game, http] = caps;
    limits_.httpLine = static_cast<int>(std::clamp<long>(room - game - http, 0, askedLine));
    if (game == limits_.maxConnections && http == limits_.maxHttpConnections && limits_.httpLine == askedLine)
        return std::nullopt;
    const std::string limit = "descriptor limit " + std::to_string(nofile.rlim_cur) + " with " + std::to_string(open) + " open";
    const bool noGame = limits_.maxConnections > 0 && game == 0, noHttp = limits_.maxHttpConnections > 0 && http == 0;
    if (noGame || noHttp) {
        // The newcomer's descriptor, and one slot for each kind asked for.
        const long needed = open + 1L + (limits_.maxConnections > 0) + (limits_.maxHttpConnections > 0);
        const std::string none = noGame && noHttp ? "game connections nor HTTP ones"
                                 : noGame         ? "game connections"
                                                  : "HTTP connections";
        return FittedCaps{limit + " leaves no slot for " + none + "; at least " + std::to_string(needed) +
                              " are needed (ulimit -n)",
                          true};
    }
    std::string line = limit + ": connections capped at " + std::to_string(game) + " (--max-connections " +
                       std::to_string(limits_.maxConnections) + ") and HTTP ones at " + std::to_string(http) +
                       " (--max-http-connections " + std::to_string(limits_.maxHttpConnections) + "), the HTTP line at " +
                       std::to_string(limits_.httpLine) + " places of " + std::to_string(askedLine);
    limits_.maxConnections = game;
    limits_.maxHttpConnections = http;
    return FittedCaps{line, false};
}

void PosixServer::Run(const volatile std::sig_atomic_t& stop) {
    // The stop signals wait while a turn runs and are let in only during poll (ppoll), so one
    // that comes between the look at `stop` and the wait ends the wait.
    sigset_t held, open;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &held, &open);
    while (!stop) Turn(-1, &open);
    pthread_sigmask(SIG_SETMASK, &open, nullptr);
}

void PosixServer::RunOnce(int timeoutMs) { Turn(timeoutMs, nullptr); }

bool PosixServer::Reads(int id, const Socket& s) const {
    if (s.closing || s.answerDue || s.peerClosed) return false;
    return s.http || !lobbies_[s.lobby].server->HasQueued(id);
}

PosixServer::Clock::time_point PosixServer::OthersPaidAt(const Socket& s) const {
    if (limits_.othersPerSecond == 0) return {};
    // The burst is a time: however the rate is shared, a sender may be that far ahead of it.
    const std::chrono::duration<double> burst(limits_.othersBurstSeconds);
    return s.othersPaidUntil - std::chrono::duration_cast<Clock::duration>(burst);
}

bool PosixServer::LoginTimeRuns(int id, const Socket& s) const {
    const DevServer& server = *lobbies_[s.lobby].server;
    // A login the server holds waits on the server, not the peer.
    return !server.uidOf(id) && !server.AwaitsSignIn(id) && !server.LoginHeld(id);
}

int PosixServer::OpenCount(bool http) const {
    return static_cast<int>(std::count_if(sockets_.begin(), sockets_.end(), [&](const auto& p) { return p.second.http == http; }));
}

int PosixServer::WaitMs() const {
    const auto now = Clock::now();
    // Work left for later turns (input waiting behind the turn's bound, requests waiting for
    // their answer) is taken up at once; a new picture when the last ones are paid for.
    // Input whose sender still owes the others for what he made them take waits until then.
    bool pictureWaits = false;
    std::optional<Clock::time_point> owed;
    for (const auto& [id, s] : sockets_) {
        if (s.closing || Reads(id, s)) continue;
        if (PictureWaits(s, now)) pictureWaits = true;
        else if (!s.http && OwesOthers(s, now)) owed = std::min(owed.value_or(OthersPaidAt(s)), OthersPaidAt(s));
        else return 0;
    }
    std::optional<std::int64_t> wait;
    auto until = [&](std::int64_t ms) {
        ms = std::max<std::int64_t>(0, ms);
        if (!wait || ms < *wait) wait = ms;
    };
    // Rounded up, so that the turn after the wait finds the deadline passed.
    auto at = [&](Clock::time_point when) {
        until(std::chrono::ceil<std::chrono::milliseconds>(when - now).count());
    };
    if (acceptPaused_) at(acceptPausedUntil_);
    // A full line whose silent ones are all in their grace takes no newcomer until the first's ends.
    if (static_cast<int>(httpLine_.size()) >= limits_.httpLine)
        if (const auto ends = HttpLineGraceEnds(now)) at(*ends);
    if (HttpAcceptWaits(now)) at(*HttpGraceEnds(now));
    // The HTTP line may move: a slot came free, or none waits on a grace any longer.
    else if (!httpLine_.empty()) return 0;
    // A request in the line may have the slot of a silent one accepted in this turn, once the
    // next has read it and found nothing.
    if (std::any_of(httpLine_.begin(), httpLine_.end(), [](const Waiting& w) { return w.spoke; }) &&
        std::any_of(sockets_.begin(), sockets_.end(),
                    [&](const auto& p) { return p.second.http && !p.second.firstByte && p.second.acceptedTurn == turn_; }))
        return 0;
    // A picture waiting for answers to go out is woken by their sockets.
    if (pictureWaits && now < picturesPaidUntil_) at(picturesPaidUntil_);
    if (owed) at(*owed);
    for (const auto& [id, s] : sockets_) {
        // An answer its peer takes nothing of.
        if (s.http && s.closing && s.peerFull) at(s.lastActive + std::chrono::milliseconds(limits_.httpTimeoutMs));
        if (s.closing) continue;
        if (s.http) {
            // A whole request waiting for its answer waits on the server, and neither of its
            // time-outs runs (DropIdleHttp): their passed deadlines would have poll return at
            // once, turn after turn, while a picture waits for its share of the time.
            // Its own deadline runs for a picture's wait.
            if (s.answerDue) {
                if (PictureWaits(s, now)) at(s.lastActive + std::chrono::milliseconds(limits_.pictureWaitMs));
                continue;
            }
            at(s.lastActive + std::chrono::milliseconds(limits_.httpTimeoutMs));
            if (s.firstByte) at(*s.firstByte + std::chrono::milliseconds(limits_.httpHeadTimeoutMs));
        } else {
            if (LoginTimeRuns(id, s)) at(s.opened + std::chrono::milliseconds(limits_.loginTimeoutMs));
        }
    }
    // The first look at a quiet peer to fall due: the rest are in their order behind it.
    if (!looks_.empty()) at(looks_.begin()->first);
    for (const Served& l : lobbies_)
        if (const auto ms = l.server->MsToNextTimer()) until(*ms);
    if (!wait) return -1;
    return static_cast<int>(std::min<std::int64_t>(*wait, INT_MAX));
}

void PosixServer::Turn(int timeoutMs, const sigset_t* mask) {
    const auto now = Clock::now();
    if (acceptPaused_ && now >= acceptPausedUntil_) acceptPaused_ = false;
    std::vector<pollfd> fds;
    std::vector<int> ids;
    // While accepting is paused the listening sockets sit out: they stay ready, and poll
    // would return at once every time. So does the HTTP port's while its newcomers wait.
    // (Every silent one in the HTTP line is watched in this poll, so the line is full of
    // requests, after it, only when all in it have spoken.)
    const bool httpWaits = limits_.httpLine == 0 ? HttpAcceptWaits(now) : HttpLineTakesNobody(now, turn_ + 1);
    fds.push_back({acceptPaused_ || httpWaits ? -1 : httpFd_, POLLIN, 0});
    for (const Served& l : lobbies_) fds.push_back({acceptPaused_ ? -1 : l.fd, POLLIN, 0});
    const std::size_t listening = fds.size();
    for (const auto& [id, s] : sockets_) {
        short events = Reads(id, s) ? POLLIN : 0;
        if (s.unsent > 0) events |= POLLOUT;
        fds.push_back({s.fd, events, 0});
        ids.push_back(id);
    }
    // The line's newcomers are watched for their first byte, and no longer once it came.
    const std::size_t line = fds.size();
    for (const Waiting& w : httpLine_)
        if (!w.spoke) fds.push_back({w.fd, POLLIN, 0});
    const int wait = WaitMs();
    if (timeoutMs < 0 || (wait >= 0 && wait < timeoutMs)) timeoutMs = wait;
    timespec timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
    if (ppoll(fds.data(), fds.size(), timeoutMs < 0 ? nullptr : &timeout, mask) < 0) return;  // EINTR: the caller looks at its flag
    if (afterPoll_) afterPoll_();
    // A new turn: each lobby's connections may strike again.
    for (Served& l : lobbies_) l.server->NextTurn();
    ++turn_;
    // What the connections sent is read before newcomers are taken: a login that came is then
    // whole before a newcomer looks for a silent slot to take.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int id = ids[i];
        const short re = fds[i + listening].revents;
        auto it = sockets_.find(id);
        if (it == sockets_.end() || !Reads(id, it->second)) continue;
        if (re & (POLLIN | POLLHUP | POLLERR)) ReadFrom(id);
    }
    for (std::size_t i = line; i < fds.size(); ++i) {
        if (!fds[i].revents) continue;
        const auto w = std::find_if(httpLine_.begin(), httpLine_.end(), [&](const Waiting& v) { return v.fd == fds[i].fd; });
        if (w == httpLine_.end()) continue;
        const LineHeard heard = heardInLine(w->fd);
        if (heard == LineHeard::Spoke) {
            w->spoke = true;
        } else if (heard == LineHeard::Gone) {
            // Gone before its turn came.
            close(w->fd);
            httpLine_.erase(w);
        }
    }
    // The HTTP line before the port's queue: those waiting came first.
    ServeHttpLine();
    if (fds[0].revents & POLLIN) Accept(httpFd_, true);
    for (const auto& [address, n] : turnedAway_)
        if (log_)
            log_("http: " + std::to_string(n) + " from " + address + " turned away silent from the full line of " +
                 std::to_string(limits_.httpLine) + " (" + address + " holding " + std::to_string(HttpHeldBy(address)) +
                 " places of the slots and the line)");
    turnedAway_.clear();
    for (std::size_t l = 0; l < lobbies_.size(); ++l)
        if (fds[l + 1].revents & POLLIN) Accept(lobbies_[l].fd, false, l);
    EndVanishedPeers();
    // Everyone's input of this turn is in: the turn's work is shared out among them.
    Serve();
    AnswerHttp();
    for (Served& l : lobbies_) l.server->Tick();
    DropSilentLogins();
    // What this turn produced goes out now, before the next slice of anyone's input is read;
    // a peer that cannot take it all keeps the rest for its next POLLOUT.
    WriteAll();
    // After the writes: an answer is idle only when its socket still takes nothing.
    DropIdleHttp();
    std::vector<int> done, gone;
    for (const auto& [id, s] : sockets_) {
        if (s.closing && s.unsent == 0) done.push_back(id);
        else if (s.peerClosed && !lobbies_[s.lobby].server->HasQueued(id)) gone.push_back(id);
    }
    for (int id : done) Drop(id, "closed by the server");
    for (int id : gone) Drop(id, "peer closed");
}

void PosixServer::Serve() {
    // By the work done so far with the next message's, the least first (a chat line before a
    // strike that would end the same); ties to the older connection.
    using Next = std::pair<std::uint64_t, int>;
    std::priority_queue<Next, std::vector<Next>, std::greater<>> ready;
    auto expected = [&](int id, const Socket& s) {
        return limits_.messageWork + (ServerOf(s).NextIsStrike(id) ? limits_.strikeWork : 0);
    };
    const auto now = Clock::now();
    // The others a message's output is shared over: the lobby's other users, as the turn
    // began.
    std::vector<std::size_t> others;
    for (const Served& l : lobbies_) others.push_back(static_cast<std::size_t>(std::max(1, l.server->userCount() - 1)));
    // Those of each lobby who owe the others, counted as they come to owe: they share the
    // room's rate.
    std::vector<int> owing(lobbies_.size(), 0);
    for (const auto& [id, s] : sockets_)
        if (!s.http && s.othersPaidUntil > now) ++owing[s.lobby];
    // Each one's share of the room: a higher othersPerSecond never leaves anyone less.
    auto rate = [&](std::size_t lobby) {
        double r = static_cast<double>(limits_.othersPerSecond);
        if (limits_.roomShares > 0) r *= std::min(1.0, static_cast<double>(limits_.roomShares) / std::max(1, owing[lobby]));
        return r;
    };
    for (auto& [id, s] : sockets_) {
        s.strikesThisTurn = 0;
        if (s.http || s.closing || !ServerOf(s).HasQueued(id) || OwesOthers(s, now)) continue;
        // Idle, a connection banks nothing: it starts level with the least served.
        s.work = std::max(s.work, workClock_);
        ready.push({s.work + expected(id, s), id});
    }
    std::size_t budget = limits_.workPerTurn;
    lastTurnWork_ = 0;
    lastTurnStrikes_ = 0;
    while (!ready.empty() && budget > 0) {
        const int id = ready.top().second;
        ready.pop();
        auto it = sockets_.find(id);
        if (it == sockets_.end() || it->second.closing) continue;
        DevServer& server = ServerOf(it->second);
        // Its strikes past the turn's wait, and the rest of its input behind them; so does a
        // strike the turn has no room left for, unless it is the turn's first work.
        if (server.NextIsStrike(id) &&
            ((limits_.strikesPerTurn > 0 && it->second.strikesThisTurn >= limits_.strikesPerTurn) ||
             (lastTurnWork_ > 0 && budget < limits_.messageWork + limits_.strikeWork)))
            continue;
        const DevServer::Handled h = server.HandleNext(id);
        if (!h.done) continue;
        const std::size_t cost = limits_.messageWork + h.output + (h.strike ? limits_.strikeWork : 0);
        budget -= std::min(budget, cost);
        lastTurnWork_ += cost;
        lastTurnStrikes_ += h.strike ? 1 : 0;
        // The handler may have ended it (a kick), or made it too much output.
        it = sockets_.find(id);
        if (it == sockets_.end()) continue;
        Socket& s = it->second;
        s.work += cost;
        s.strikesThisTurn += h.strike ? 1 : 0;
        // The administrator's kicks, broadcasts and chat are the room's remedy, not its load:
        // they owe nothing, and what others owe never holds them.
        if (server.IsAdministrator(id)) s.othersPaidUntil = {};
        else if (h.forOthers > 0 && limits_.othersPerSecond > 0) {
            const double each = static_cast<double>(h.forOthers) / static_cast<double>(others[s.lobby]);
            if (s.othersPaidUntil <= now) ++owing[s.lobby];
            const std::chrono::duration<double> paid(each / rate(s.lobby));
            s.othersPaidUntil = std::max(s.othersPaidUntil, now) + std::chrono::duration_cast<Clock::duration>(paid);
        }
        if (!s.closing && server.HasQueued(id) && !OwesOthers(s, now)) ready.push({s.work + expected(id, s), id});
    }
    // The clock a connection with new input starts from: the least work of those whose input
    // still waits for the turn's work (none banks a claim by having waited less), or of all,
    // when none waits.
    std::optional<std::uint64_t> least, most;
    for (const auto& [id, s] : sockets_) {
        if (s.http || s.closing) continue;
        if (ServerOf(s).HasQueued(id) && !OwesOthers(s, now)) least = std::min(least.value_or(s.work), s.work);
        most = std::max(most.value_or(s.work), s.work);
    }
    if (least || most) workClock_ = std::max(workClock_, least ? *least : *most);
}

bool PosixServer::PictureWaits(const Socket& s, Clock::time_point now) const {
    return s.http && AsksNewPicture(s) && (now < picturesPaidUntil_ || AnswersInFlight() >= MostAnswersInFlight());
}

int PosixServer::AnswersInFlight() const {
    return static_cast<int>(std::count_if(sockets_.begin(), sockets_.end(),
                                          [](const auto& p) { return p.second.http && p.second.closing && p.second.unsent > 0; }));
}

int PosixServer::MostAnswersInFlight() const { return std::max(1, limits_.maxHttpConnections / 2); }

void PosixServer::AnswerHttp() {
    int answered = 0;
    const auto now = Clock::now();
    auto answer = [&](Socket& s, const std::string& r) {
        s.out.clear();
        s.unsent = 0;
        Queue(s, std::make_shared<const std::vector<std::uint8_t>>(r.begin(), r.end()));
        s.in.clear();
        s.answerDue = false;
        s.closing = true;
        // However long the request waited for its answer, that wait was the server's.
        s.lastActive = now;
        s.peerFull = false;
    };
    // A picture that waited its time is not made: the asker hears the server is busy (a
    // small answer, which no turn's count holds back).
    for (auto& [id, s] : sockets_) {
        if (!PictureWaits(s, now) || msSince(s.lastActive, now) < limits_.pictureWaitMs) continue;
        if (log_) log_("http #" + std::to_string(id) + ": its new picture waited " + std::to_string(limits_.pictureWaitMs) +
                       " ms; answered busy");
        answer(s, DevHttp::Busy());
    }
    // By id: the oldest connection's request first.
    for (auto& [id, s] : sockets_) {
        if (answered >= limits_.httpAnswersPerTurn) return;
        if (!s.answerDue || PictureWaits(s, now)) continue;
        const std::string_view head(reinterpret_cast<const char*>(s.in.data()), s.in.size());
        // A new picture is charged by the processor time it took: the next one waits until
        // the time since paid for it at the pictures' share.
        const bool makes = DevHttp::MakesPicture(head);
        const double before = makes ? threadCpuMs() : 0;
        // The member sign-in's redirect page goes to the main lobby, where that road's logins
        // are served.
        const std::string r = DevHttp::Respond(head, PageLobbies(), server());
        if (makes && limits_.pictureTimeShare > 0) {
            const double owed = (threadCpuMs() - before) / limits_.pictureTimeShare;
            picturesPaidUntil_ = std::max(picturesPaidUntil_, now) +
                                 std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(owed));
        }
        answer(s, r);
        ++answered;
    }
}

void PosixServer::DropIdleHttp() {
    const auto now = Clock::now();
    std::vector<int> idle, slow;
    for (const auto& [id, s] : sockets_) {
        // A request waiting for its answer waits on the server, not the peer; so does an
        // answer waiting for its turn's slice, unless its socket took nothing the last time.
        if (!s.http || s.answerDue || (s.unsent > 0 && !s.peerFull)) continue;
        // A request that came before this turn could read it (a newcomer accepted this turn, on a
        // loaded machine) is not silence: it is read in the next.
        if (msSince(s.lastActive, now) >= limits_.httpTimeoutMs) {
            if (!s.firstByte && heardInLine(s.fd) == LineHeard::Spoke) continue;
            idle.push_back(id);
        }
        // However it trickles in, a head has this long from its first byte.
        else if (s.firstByte && s.out.empty() && msSince(*s.firstByte, now) >= limits_.httpHeadTimeoutMs) slow.push_back(id);
    }
    for (int id : idle) {
        if (log_) log_("http #" + std::to_string(id) + ": nothing sent or taken for " + std::to_string(limits_.httpTimeoutMs) +
                       " ms; closed");
        Drop(id, "idle");
    }
    for (int id : slow) {
        if (log_) log_("http #" + std::to_string(id) + ": request head not whole " + std::to_string(limits_.httpHeadTimeoutMs) +
                       " ms after its first byte; closed");
        Drop(id, "slow head");
    }
}

bool PosixServer::MakeRoomForHttp(const std::string& address, bool spoke) {
    const auto slot = HttpSlotToGive(address, spoke);
    if (!slot) return false;
    const auto& [victim, what] = *slot;
    if (log_) log_("http #" + std::to_string(victim) + " from " + sockets_.at(victim).address + ", " + what +
                   ": its slot goes to a newcomer from " + address);
    Drop(victim, "its slot given up");
    return true;
}

std::optional<int> PosixServer::NextPicture() const {
    // AnswerHttp's order: by id, the oldest first.
    for (const auto& [id, s] : sockets_)
        if (s.http && !s.closing && AsksNewPicture(s)) return id;
    return std::nullopt;
}

bool PosixServer::AsksNewPicture(const Socket& s) {
    return s.answerDue && DevHttp::MakesPicture(std::string_view(reinterpret_cast<const char*>(s.in.data()), s.in.size()));
}

std::optional<std::pair<int, std::string>> PosixServer::HttpSlotToGive(const std::string& address, bool spoke) const {
    const auto now = Clock::now();
    std::map<std::string, int> held;
    for (const auto& [id, s] : sockets_)
        if (s.http) ++held[s.address];
    const auto own = held.find(address);
    const int newcomers = (own == held.end() ? 0 : own->second) + 1;
    const std::optional<int> next = NextPicture();
    // Of the address holding the most (its own address's when the newcomer's holds as many):
    // the oldest request whose head is unfinished; failing that, the request waiting for a
    // new picture that would be answered last. Not one being answered (nor the one whose
    // picture is made next), nor a silent one yet in its grace, unless the newcomer's request
    // came and a turn has read that one and found nothing: then it goes as an unfinished head
    // would, after the others of its address.
    struct Rank {
        int held = 0;
        bool settled = true;  // not a silent one in its grace
        bool head = false;
        int age = 0;  // the greater, the sooner it goes
        auto operator<=>(const Rank&) const = default;
    };
    std::optional<std::pair<int, Rank>> victim;
    for (const auto& [id, s] : sockets_) {
        if (!s.http || s.closing || !s.out.empty()) continue;
        Rank r;
        if (!s.answerDue) {
            if (!s.firstByte && msSince(s.opened, now) < limits_.httpSilentGraceMs) {
                if (!spoke || s.acceptedTurn >= turn_) continue;
                r.settled = false;
            }
            r.head = true;
            r.age = -id;
        } else if (AsksNewPicture(s) && id != next) {
            r.age = id;
        } else {
            continue;
        }
        r.held = s.address == address ? newcomers : held.at(s.address);
        if (r.held < newcomers) continue;
        if (!victim || victim->second < r) victim = std::pair{id, r};
    }
    if (!victim) return std::nullopt;
    const std::string what = !victim->second.settled ? "silent in its first second"
                             : victim->second.head   ? "its request head unfinished"
                                                     : "waiting for a new picture";
    return std::pair{victim->first, what +
                                        " (" + std::to_string(held.at(sockets_.at(victim->first).address)) + " of the " +
                                        std::to_string(limits_.maxHttpConnections) + " slots by its address)"};
}

bool PosixServer::MakeRoomForGame() {
    const auto now = Clock::now();
    const auto slot = GameSlotToGive();
    if (!slot) return false;
    const auto& [id, what] = *slot;
    const Socket& s = sockets_.at(id);
    // Told why, as a connection over the cap is, unless a frame of its own is half written.
    if (s.unsent == 0) TellFull(s.fd, s.lobby);
    Drop(id, what + " after " + std::to_string(msSince(s.opened, now)) + " ms; its slot goes to a newcomer (" +
                 std::to_string(limits_.maxConnections) + " connections open)");
    return true;
}

std::optional<std::pair<int, std::string>> PosixServer::GameSlotToGive() const {
    // The oldest silent one: not logged in, and no login of its own waits on the server (nor any
    // message it sent whole). A login held for the administrator budget, or waiting for its
    // sign-in, was sent whole and waits on the server, not its peer; one accepted in this turn
    // has not been read yet, and is new rather than silent. By id, the oldest first; closing
    // ones are on their way out.
    std::optional<int> signIn;
    for (const auto& [id, s] : sockets_) {
        if (s.http || s.closing || s.acceptedTurn == turn_) continue;
        const DevServer& server = *lobbies_[s.lobby].server;
        if (server.uidOf(id) || server.LoginHeld(id) || server.HasQueued(id)) continue;
        if (server.AwaitsSignIn(id)) {
            if (!signIn) signIn = id;
            continue;
        }
        return std::pair{id, std::string("not logged in")};
    }
    // Only held logins are left to give a slot: the one its lobby would compare last, in the
    // lobby holding the most, so guessers filling the slots keep no administrator out. A login
    // waiting for a member's sign-in goes only after them.
    std::size_t most = 0;
    std::optional<int> last;
    for (const Served& l : lobbies_)
        if (const auto id = l.server->HeldLoginComparedLast(); id && l.server->heldLoginCount() > most) {
            most = l.server->heldLoginCount();
            last = id;
        }
    if (last && sockets_.count(*last)) return std::pair{*last, "its administrator login compared last of " + std::to_string(most)};
    if (signIn) return std::pair{*signIn, std::string("waiting for its sign-in")};
    return std::nullopt;
}

bool PosixServer::AcceptedThisTurn() const {
    return std::any_of(sockets_.begin(), sockets_.end(),
                       [&](const auto& p) { return !p.second.http && !p.second.closing && p.second.acceptedTurn == turn_; });
}

std::optional<PosixServer::Clock::time_point> PosixServer::HttpGraceEnds(Clock::time_point now) const {
    std::optional<Clock::time_point> first;
    for (const auto& [id, s] : sockets_) {
        if (!s.http || s.closing || s.firstByte || s.answerDue) continue;
        const auto ends = s.opened + std::chrono::milliseconds(limits_.httpSilentGraceMs);
        if (ends > now) first = std::min(first.value_or(ends), ends);
    }
    return first;
}

bool PosixServer::HttpAcceptWaits(Clock::time_point now) const {
    return OpenCount(true) >= limits_.maxHttpConnections && HttpGraceEnds(now) && !HttpSlotToGive("");
}

void PosixServer::DropSilentLogins() {
    const auto now = Clock::now();
    std::vector<int> silent;
    for (const auto& [id, s] : sockets_)
        if (!s.http && !s.closing && msSince(s.opened, now) >= limits_.loginTimeoutMs && LoginTimeRuns(id, s))
            silent.push_back(id);
    for (int id : silent) {
        const std::string why = "no login within " + std::to_string(limits_.loginTimeoutMs) + " ms";
        Socket& s = sockets_.at(id);
        if (s.unsent == 0) {
            Drop(id, why);
            continue;
        }
        // An answer it waited for (a refused login) still goes out first.
        if (log_) log_("#" + std::to_string(id) + ": " + why + "; closed once its answer is written");
        s.closing = true;
    }
}

void PosixServer::Accept(int listenFd, bool http, std::size_t lobby) {
    for (int taken = 0; taken < limits_.acceptsPerTurn; ++taken) {
        // The slots all taken, and none to give but by ones accepted in this turn, which no
        // turn has read yet: the rest wait in the port's queue for the next turn, when those
        // are read and the silent among them give their slots up in order. Refused now, a
        // login among them would be turned away while silent connections hold the slots.
        if (!http && OpenCount(false) >= limits_.maxConnections && !GameSlotToGive() && AcceptedThisTurn()) return;
        // So with the HTTP slots while a silent newcomer holds one in its grace, where the
        // descriptors leave no line of the server's own for them to wait in; and while the
        // line is full of those whose requests came, which a newcomer takes no place from.
        if (http && (limits_.httpLine == 0 ? HttpAcceptWaits(Clock::now()) : HttpLineTakesNobody(Clock::now()))) return;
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
        char address[INET_ADDRSTRLEN] = "";
        if (peer.sin_family == AF_INET) inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
        if (http) {
            if (!setNonBlocking(fd)) {
                close(fd);
                continue;
            }
            // Whether its request came already: under a flood it waited in the port's queue.
            char first = 0;
            AdmitHttp({fd, address, turn_, recv(fd, &first, 1, MSG_PEEK) > 0, Clock::now()});
            continue;
        }
        // Full game slots: the oldest connection that has not logged in gives one up.
        if (OpenCount(false) >= limits_.maxConnections) MakeRoomForGame();
        const int open = OpenCount(false);
        if (open >= limits_.maxConnections) {
            Refuse(fd, false, lobby);
            if (log_) log_("connection refused: " + std::to_string(open) + " connections open");
            continue;
        }
        Open(fd, false, lobby, address);
    }
}

void PosixServer::Open(int fd, bool http, std::size_t lobby, const std::string& address) {
    if (!setNonBlocking(fd)) {
        close(fd);
        return;
    }
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (!http) setPeerTimeout(fd, KeepAliveOf(limits_.peerTimeoutSeconds));
    const int id = nextId_++;
    Socket s;
    s.fd = fd;
    s.http = http;
    s.lobby = lobby;
    s.address = address;
    s.opened = s.lastActive = Clock::now();
    s.acceptedTurn = turn_;
    sockets_[id] = std::move(s);
    if (!http) lobbies_[lobby].server->Connected(id, address);
}

void PosixServer::AdmitHttp(const Waiting& w) {
    // Full HTTP slots: the address holding the most gives one up, if it may.
    if (OpenCount(true) >= limits_.maxHttpConnections) MakeRoomForHttp(w.address, w.spoke);
    const int open = OpenCount(true);
    if (open < limits_.maxHttpConnections) {
        Open(w.fd, true, 0, w.address);
        return;
    }
    // Refused now, an honest request among the newcomers would be turned away, and each
    // picture asker refused would be back at once, ahead of it: it waits in the line until a
    // silent one is read or its grace ends, and it may have that slot.
    if (limits_.httpLine > 0 && HttpAcceptWaits(Clock::now())) {
        JoinHttpLine(w);
        return;
    }
    Refuse(w.fd, true, 0);
    if (log_) log_("http connection refused: " + std::to_string(open) + " http connections open");
}

int PosixServer::HttpHeldBy(const std::string& address) const {
    int held = 0;
    for (const auto& [id, s] : sockets_) held += s.http && s.address == address;
    for (const Waiting& w : httpLine_) held += w.address == address;
    return held;
}

bool PosixServer::HttpLinePastGrace(const Waiting& w, Clock::time_point now) const {
    return msSince(w.accepted, now) >= limits_.httpSilentGraceMs;
}

std::map<std::string, int> PosixServer::HttpPlacesByAddress() const {
    std::map<std::string, int> held;
    for (const auto& [id, s] : sockets_)
        if (s.http) ++held[s.address];
    for (const Waiting& v : httpLine_) ++held[v.address];
    return held;
}

std::optional<std::size_t> PosixServer::HttpLinePlaceToGive(const std::string& address, Clock::time_point now,
                                                            std::optional<std::uint64_t> watchedBefore) const {
    const auto held = HttpPlacesByAddress();
    auto holding = [&](const std::string& a) {
        const auto it = held.find(a);
        return it == held.end() ? 0 : it->second;
    };
    // The newcomer's address with the newcomer.
    const int newcomers = holding(address) + 1;
    struct Rank {
        int held = 0;
        bool pastGrace = false;
        std::size_t age = 0;  // the greater, the longer it has waited silent
        auto operator<=>(const Rank&) const = default;
    };
    std::optional<std::pair<std::size_t, Rank>> place;
    for (std::size_t i = 0; i < httpLine_.size(); ++i) {
        const Waiting& v = httpLine_[i];
        // Not watched yet, or spoken: it keeps its place.
        if (v.spoke || v.turn >= watchedBefore.value_or(turn_)) continue;
        Rank r{v.address == address ? newcomers : holding(v.address), HttpLinePastGrace(v, now), httpLine_.size() - i};
        // An address holding no more than the newcomer's keeps its places in their grace: a
        // request on its way has a second to come, however many came since.
        if (v.address != address && r.held <= newcomers && !r.pastGrace) continue;
        if (!place || place->second < r) place = std::pair{i, r};
    }
    if (!place) return std::nullopt;
    return place->first;
}

bool PosixServer::HttpLineTakesNobody(Clock::time_point now, std::optional<std::uint64_t> watchedBefore) const {
    if (static_cast<int>(httpLine_.size()) < limits_.httpLine) return false;
    // A newcomer from an address holding nothing yet, as any may be.
    return !HttpLinePlaceToGive("", now, watchedBefore) && !HttpSlotToGive("");
}

std::optional<PosixServer::Clock::time_point> PosixServer::HttpLineGraceEnds(Clock::time_point now) const {
    std::optional<Clock::time_point> first;
    for (const Waiting& w : httpLine_) {
        if (w.spoke) continue;
        const auto ends = w.accepted + std::chrono::milliseconds(limits_.httpSilentGraceMs);
        if (ends > now) first = std::min(first.value_or(ends), ends);
    }
    return first;
}

void PosixServer::JoinHttpLine(const Waiting& w) {
    if (static_cast<int>(httpLine_.size()) >= limits_.httpLine) {
        // The address holding the most, slots and line together, gives up its place that was
        // watched and found silent the longest; one of an address holding no more than the
        // newcomer's only once its grace is over (see the header).
        for (;;) {
            const auto place = HttpLinePlaceToGive(w.address, Clock::now());
            if (!place) {
                // Nobody silent to give way (Accept takes no newcomer then): the newcomer itself.
                ++turnedAway_[w.address];
                close(w.fd);
                return;
            }
            Waiting& v = httpLine_[*place];
            // Found silent when last watched, which may be a moment before its request came in
            // this very turn: looked at again now, one that has spoken keeps its place.
            const LineHeard heard = heardInLine(v.fd);
            if (heard == LineHeard::Spoke) {
                v.spoke = true;
                continue;
            }
            if (heard == LineHeard::Nothing) ++turnedAway_[v.address];
            close(v.fd);
            httpLine_.erase(httpLine_.begin() + static_cast<std::ptrdiff_t>(*place));
            break;
        }
    }
    httpLine_.push_back(w);
}

void PosixServer::ServeHttpLine() {
    std::deque<Waiting> waiting;
    waiting.swap(httpLine_);
    std::map<std::string, int> slots;
    auto countSlots = [&] {
        slots.clear();
        for (const auto& [id, s] : sockets_)
            if (s.http) ++slots[s.address];
    };
    countSlots();
    // Until a slot changes hands, whoever found no slot to take before finds none now, and
    // the line waits or not as it did: each such look goes through every slot's request.
    std::set<std::pair<std::string, bool>> noRoom;
    std::optional<bool> waits;
    while (!waiting.empty()) {
        // Those whose request came first, then the address holding the fewest slots; within
        // those, in their order.
        const auto next = std::min_element(waiting.begin(), waiting.end(), [&](const Waiting& a, const Waiting& b) {
            return std::pair{!a.spoke, slots[a.address]} < std::pair{!b.spoke, slots[b.address]};
        });
        const Waiting w = *next;
        waiting.erase(next);
        if (OpenCount(true) >= limits_.maxHttpConnections && !noRoom.count({w.address, w.spoke}) &&
            !MakeRoomForHttp(w.address, w.spoke))
            noRoom.insert({w.address, w.spoke});
        const int open = OpenCount(true);
        if (open < limits_.maxHttpConnections) {
            Open(w.fd, true, 0, w.address);
            countSlots();
            noRoom.clear();
            waits.reset();
            continue;
        }
        if (!waits) waits = HttpAcceptWaits(Clock::now());
        if (*waits) {
            httpLine_.push_back(w);
        } else {
            close(w.fd);
            if (log_) log_("http connection refused: " + std::to_string(open) + " http connections open");
        }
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
            if (!s.firstByte) s.firstByte = s.lastActive;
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
            // Queued whole messages: handled once everyone's input of the turn is in (Serve).
            ServerOf(s).Received(id, buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n < 0 && errno == EINTR) continue;
        // A close often comes in the same read as the peer's last messages (a goodbye, then
        // the quit): those are still handled, in their turn, before the connection goes.
        if (n == 0 && !s.http && ServerOf(s).HasQueued(id)) {
            s.peerClosed = true;
            return;
        }
        Drop(id, n == 0 ? "peer closed" : SocketError(s, "read", errno));
        return;
    }
}

std::size_t PosixServer::WriteTo(int id, std::size_t budget) {
    Socket& s = sockets_.at(id);
    std::size_t written = 0;
    while (s.unsent > 0 && written < budget) {
        // The queue's pieces as they are, gathered: nothing is copied to be written.
        iovec pieces[kGather];
        int count = 0;
        std::size_t want = 0;
        for (const Chunk& c : s.out) {
            if (count == kGather || written + want >= budget) break;
            const std::size_t n = std::min(c.bytes->size() - c.at, budget - written - want);
            pieces[count++] = {const_cast<std::uint8_t*>(c.bytes->data() + c.at), n};
            want += n;
        }
        msghdr message{};
        message.msg_iov = pieces;
        message.msg_iovlen = static_cast<std::size_t>(count);
        const ssize_t n = sendmsg(s.fd, &message, MSG_NOSIGNAL);
        if (n > 0) {
            std::size_t left = static_cast<std::size_t>(n);
            written += left;
            s.unsent -= left;
            // What is written leaves the queue; a frame whose last reader took it is freed.
            while (left > 0) {
                Chunk& c = s.out.front();
                const std::size_t take = std::min(left, c.bytes->size() - c.at);
                c.at += take;
                left -= take;
                if (c.at == c.bytes->size()) s.out.pop_front();
            }
            s.lastActive = Clock::now();
            s.peerFull = false;
            if (!s.http) LookAtPeerLater(id, s, s.lastActive);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            s.peerFull = true;
            if (!s.http) LookAtPeerLater(id, s, Clock::now());
            break;
        }
        Drop(id, SocketError(s, "write", errno));
        break;
    }
    return written;
}

void PosixServer::WriteAll() {
    // The turn's bytes shared out, the smallest backlog first and each at most an equal share
    // of what is left, so a chat line never waits behind a flood's, nor the gateway page
    // behind a picture. A file goes out a slice a turn besides, however much its socket
    // would take, so that big answers never hold up the others' turn.
    std::vector<std::pair<std::size_t, int>> game, http;
    for (const auto& [id, s] : sockets_)
        if (s.unsent > 0) (s.http ? http : game).push_back({s.unsent, id});
    auto share = [&](std::vector<std::pair<std::size_t, int>>& waiting, std::size_t left, std::size_t most) {
        std::sort(waiting.begin(), waiting.end());
        for (std::size_t i = 0; i < waiting.size() && left > 0; ++i) {
            const std::size_t slice = std::min(most, std::max<std::size_t>(1, left / (waiting.size() - i)));
            if (sockets_.count(waiting[i].second)) left -= std::min(left, WriteTo(waiting[i].second, slice));
        }
    };
    share(game, limits_.writePerTurn, limits_.writePerTurn);
    share(http, limits_.httpWriteAllPerTurn, limits_.httpWritePerTurn);
}

void PosixServer::Drop(int id, const std::string& why) {
    auto it = sockets_.find(id);
    if (it == sockets_.end()) return;
    const bool http = it->second.http;
    const std::size_t lobby = it->second.lobby;
    if (it->second.peerLookAt) looks_.erase({*it->second.peerLookAt, id});
    close(it->second.fd);
    sockets_.erase(it);
    if (!http) {
        if (log_) log_("#" + std::to_string(id) + ": " + why);
        lobbies_[lobby].server->Disconnected(id);
    }
}

std::string PosixServer::SocketError(const Socket& s, const char* call, int error) const {
    if (error != ETIMEDOUT) return std::string(call) + ": " + std::strerror(error);
    // The peer time-out ran out (setPeerTimeout): "Connection timed out" alone names no time,
    // nor which of its rules ended the connection. A peer heard from within it answered the
    // window probes while what it was sent waited behind its shut window: it is there, and
    // reads too slowly.
    const auto heard = heardMsAgo(s.fd);
    const auto timeoutMs = static_cast<std::uint32_t>(limits_.peerTimeoutSeconds) * 1000u;
    if (heard && *heard < timeoutMs)
        return "read nothing of what it was sent for " + std::to_string(limits_.peerTimeoutSeconds) +
               " s, its window full, though it answers; it reads too slowly";
    // The kernel's timers ended it before the server's own look came round (a late turn): the
    // record still says when that look was due, which is the server's promise.
    std::string record = "its socket timed out";
    if (heard) record += " " + std::to_string(*heard) + " ms after the last thing heard";
    if (s.peerLookAt)
        record += ", the server's look due " +
                  std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(*s.peerLookAt - s.heardAtLook).count()) +
                  " ms after the last thing heard";
    return VanishedLine() + " (" + record + ")";
}

std::string PosixServer::VanishedLine() const {
    return "nothing heard from the peer for " + std::to_string(limits_.peerTimeoutSeconds) + " s; its machine or link is gone";
}

void PosixServer::PlanLook(int id, Socket& s, std::optional<Clock::time_point> when) {
    if (s.peerLookAt) looks_.erase({*s.peerLookAt, id});
    s.peerLookAt = when;
    if (when) looks_.insert({*when, id});
}

void PosixServer::LookAtPeerLater(int id, Socket& s, Clock::time_point now) {
    if (s.peerLookAt) return;
    // Nothing in flight until now, so the keep-alive probes have kept the count; from here the
    // kernel would count from this send.
    const auto heard = heardMsAgo(s.fd);
    if (!heard) return;
    const std::int64_t silentMs = KeepAliveOf(limits_.peerTimeoutSeconds).silentMs;
    s.heardAtLook = now - std::chrono::milliseconds(*heard);
    PlanLook(id, s, now + std::chrono::milliseconds(std::max<std::int64_t>(0, silentMs - *heard)));
}

void PosixServer::EndVanishedPeers() {
    if (looks_.empty()) return;
    const auto now = Clock::now();
    const std::int64_t silentMs = KeepAliveOf(limits_.peerTimeoutSeconds).silentMs;
    // The looks falling due within half the silence to come are taken now, with the one that
    // woke the turn: looked at early, a peer heard from since, or with nothing left in flight,
    // needs no look, and a silent one is looked at again exactly when its silence would run
    // out (in a later turn). So looks planned a moment apart (the answers to a burst of logins)
    // wake a turn or two between them, not one each, and no turn looks at any connection but
    // those whose looks it takes.
    const auto ahead = now + std::chrono::milliseconds(silentMs / 2);
    std::vector<std::pair<Clock::time_point, int>> taken;
    while (!looks_.empty() && looks_.begin()->first <= ahead) {
        taken.push_back(*looks_.begin());
        looks_.erase(looks_.begin());
    }
    std::vector<std::pair<int, std::string>> gone;
    for (const auto& [due, id] : taken) {
        auto it = sockets_.find(id);
        if (it == sockets_.end()) continue;
        Socket& s = it->second;
        s.peerLookAt.reset();
        if (s.closing) continue;
        const auto heard = heardMsAgo(s.fd);
        if (!heard) continue;
        if (*heard >= silentMs) {
            gone.push_back({id, VanishedLine() + " (the server's look due " +
                                    std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(due - s.heardAtLook).count()) +
                                    " ms after the last thing heard found " + std::to_string(*heard) + " ms of silence)"});
            continue;
        }
        // Nothing left in flight: the keep-alive probes count the silence again.
        if (s.unsent == 0 && unacknowledged(s.fd) == 0) continue;
        s.heardAtLook = now - std::chrono::milliseconds(*heard);
        PlanLook(id, s, now + std::chrono::milliseconds(silentMs - *heard));
    }
    for (const auto& [id, why] : gone) Drop(id, why);
}

void PosixServer::Refuse(int fd, bool http, std::size_t lobby) {
    if (!http) TellFull(fd, lobby);
    close(fd);
}

void PosixServer::TellFull(int fd, std::size_t lobby) {
    // A game connection hears why before the close, as a login past a full room does: one
    // small frame, which a fresh socket's buffer takes at once (or it is not sent at all).
    // Whatever the peer sent already is read away first, so the close is an orderly one and
    // does not reset the connection under the frame.
    const std::vector<std::uint8_t> frame = lobbies_[lobby].server->RefusalFrame(DevServer::kServerFull);
    if (!frame.empty()) send(fd, frame.data(), frame.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    shutdown(fd, SHUT_WR);
    std::uint8_t discard[4096];
    while (recv(fd, discard, sizeof discard, MSG_DONTWAIT) > 0) {
    }
}
