#include "NetworkPhase.h"

#include "HttpClient.h"
#include "Object.h"
#include "Socket.h"
#include "Trace.h"

#include <algorithm>

#include <poll.h>

namespace kit {

NetworkPhase& NetworkPhase::instance() {
    // Never destroyed, like HttpClient: sockets alive at exit are left to the operating system.
    static NetworkPhase* phase = new NetworkPhase;
    return *phase;
}

void NetworkPhase::poll() {
    if (polling_) {
        KIT_TRACE("NetworkPhase", "poll", "poll called from inside a network event; ignored");
        return;
    }
    polling_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{polling_};

    // Strong references for the whole step: a handler may drop the last outside reference
    // to its own socket. Sockets made during the step wait for the next poll.
    std::vector<std::shared_ptr<Socket>> live;
    live.reserve(sockets_.size());
    for (const auto& e : sockets_)
        if (auto s = e.socket.lock()) live.push_back(std::move(s));
    for (const auto& s : live) s->poll();
    std::erase_if(sockets_, [](const SocketEntry& e) { return e.socket.expired(); });

    HttpClient::instance().poll();

    auto pollers = pollers_;
    for (const auto& p : pollers) {
        bool stillThere = std::any_of(pollers_.begin(), pollers_.end(), [&](const Poller& q) { return q.id == p.id; });
        if (stillThere) p.fn();
    }
}

void NetworkPhase::waitForData(int timeoutMs, int extraFd) const {
    std::vector<pollfd> fds;
    if (extraFd >= 0) fds.push_back({extraFd, POLLIN, 0});
    for (const auto& e : sockets_)
        if (auto s = e.socket.lock(); s && s->descriptor() >= 0) fds.push_back({s->descriptor(), POLLIN, 0});
    ::poll(fds.data(), fds.size(), timeoutMs);
}

NetworkPhase::PollerId NetworkPhase::addPoller(std::function<void()> poller) {
    if (!poller) return 0;
    PollerId id = nextPoller_++;
    pollers_.push_back({id, std::move(poller)});
    return id;
}

void NetworkPhase::removePoller(PollerId id) {
    std::erase_if(pollers_, [&](const Poller& p) { return p.id == id; });
}

void NetworkPhase::reset() {
    auto entries = std::move(sockets_);
    sockets_.clear();
    for (auto& e : entries)
        if (auto s = e.socket.lock()) s->close();
    entries.clear();
    pollers_.clear();
    HttpClient::instance().reset();
}

void NetworkPhase::registerSocket(const std::shared_ptr<Socket>& s) {
    if (!s) return;
    for (const auto& e : sockets_)
        if (!e.socket.owner_before(s) && !s.owner_before(e.socket)) return;
    sockets_.push_back({s, nullptr});
}

void NetworkPhase::keepAlive(const std::shared_ptr<Socket>& s) {
    registerSocket(s);
    for (auto& e : sockets_)
        if (!e.socket.owner_before(s) && !s.owner_before(e.socket)) e.keep = s;
}

void NetworkPhase::releaseKeepAlive(const Socket* s) {
    for (auto& e : sockets_) {
        if (e.keep.get() != s) continue;
        // Not dropped now: the socket may be inside its own handler or its own close().
        releaseLater(std::move(e.keep));
        e.keep.reset();
    }
}

bool NetworkPhase::keptAlive(const Socket* s) const {
    return std::any_of(sockets_.begin(), sockets_.end(), [&](const SocketEntry& e) { return e.keep.get() == s; });
}

} // namespace kit
