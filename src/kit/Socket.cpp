// Socket: connection set-up, the per-poll step and buffered writing.
//
//  1. name lookup (numeric at once, names on a worker)
//  2. connect, close and the address walk
//  3. the per-poll step
//  4. reading and writing
#include "Socket.h"

#include "Errors.h"
#include "NetworkPhase.h"
#include "Trace.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace kit {

namespace {

std::int64_t socketSteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string errnoText(int err) { return std::strerror(err); }

// One poll reads at most this much, so a flood from the server cannot stall a frame; the
// rest is read (and announced) in the following polls.
constexpr std::size_t MAX_READ_PER_POLL = 1 << 20;
// Host names longer than DNS allows are refused before any lookup.
constexpr std::size_t MAX_HOST_LENGTH = 253;
// Probes before the kernel would give up by itself: with the first after a third of the silence
// limit and the rest a sixth apart, the last leaves the peer a sixth of the limit to answer.
constexpr int KEEPALIVE_PROBES = 4;

} // namespace

struct Socket::Address {
    sockaddr_storage storage{};
    socklen_t length = 0;
    int family = AF_UNSPEC;
};

// Shared between the socket and its lookup thread; whichever lets go last frees it, so a
// socket may close or die while its lookup is still running.
struct Socket::Lookup {
    std::mutex mutex;
    bool done = false;
    std::vector<Address> addresses;
    std::string error;
};

namespace {

// getaddrinfo, collected into plain records so no addrinfo list outlives the call.
template <class A>
int resolve(const std::string& host, int port, bool numericOnly, std::vector<A>& out, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV | (numericOnly ? AI_NUMERICHOST : 0);
    addrinfo* list = nullptr;
    int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list);
    if (rc != 0) {
        error = ::gai_strerror(rc);
        return rc;
    }
    for (addrinfo* a = list; a; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        if (a->ai_family != AF_INET && a->ai_family != AF_INET6) continue;
        A addr;
        std::memcpy(&addr.storage, a->ai_addr, a->ai_addrlen);
        addr.length = a->ai_addrlen;
        addr.family = a->ai_family;
        out.push_back(addr);
    }
    ::freeaddrinfo(list);
    if (out.empty()) error = "no usable address";
    return 0;
}

} // namespace

Socket::Socket() = default;

Socket::~Socket() {
    if (fd_ >= 0) ::close(fd_);
}

std::shared_ptr<Socket> Socket::create() {
    auto s = std::make_shared<Socket>();
    NetworkPhase::instance().registerSocket(s);
    return s;
}

// -- 2. connect, close and the address walk -------------------------------------------------------

void Socket::connect(const std::string& host, int port) {
    auto self = sharedAs<Socket>();
    if (!self) {
        KIT_TRACE("Socket", "connect", "a socket must be made by Socket::create to connect");
        return;
    }
    dropConnection();
    ++generation_;
    input_.clear();
    output_.clear();
    addresses_.clear();
    nextAddress_ = 0;
    lastError_.clear();
    lookup_.reset();
    host_ = host;
    port_ = port;
    startedMs_ = socketSteadyMs();

    auto& phase = NetworkPhase::instance();
    phase.registerSocket(self);
    phase.keepAlive(self);

    if (port < 1 || port > 65534) {
        fail("port " + std::to_string(port) + " is outside 1..65534");
        return;
    }
    if (host.empty() || host.size() > MAX_HOST_LENGTH || host.find('\0') != std::string::npos) {
        fail("invalid host name");
        return;
    }

    // A numeric address needs no resolver and connects at once.
    std::string error;
    if (resolve(host, port, true, addresses_, error) == 0) {
        if (addresses_.empty()) fail(host + ": " + error);
        else startNextAddress();
        return;
    }

    state_ = State::Resolving;
    auto lookup = std::make_shared<Lookup>();
    lookup_ = lookup;
    try {
        std::thread([lookup, host, port] {
            std::vector<Address> found;
            std::string err;
            resolve(host, port, false, found, err);
            std::lock_guard<std::mutex> lock(lookup->mutex);
            lookup->addresses = std::move(found);
            lookup->error = err;
            lookup->done = true;
        }).detach();
    } catch (const std::system_error& e) {
        lookup_.reset();
        fail(std::string("cannot start name lookup: ") + e.what());
    }
}

void Socket::startNextAddress() {
    while (nextAddress_ < addresses_.size()) {
        const Address& a = addresses_[nextAddress_++];
        int fd = ::socket(a.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            lastError_ = errnoText(errno);
            continue;
        }
        // The protocol sends many small messages whose latency matters more than packing.
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        silenceWatched_ = watchForSilence(fd);
        int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&a.storage), a.length);
        if (rc == 0 || errno == EINPROGRESS) {
            // Even an immediate success is announced by poll(): events belong to the network phase.
            fd_ = fd;
            state_ = State::Connecting;
            return;
        }
        lastError_ = errnoText(errno);
        ::close(fd);
    }
    fail(host_ + ":" + std::to_string(port_) + ": " + (lastError_.empty() ? "no address" : lastError_));
}

void Socket::fail(std::string why) {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    lastError_ = std::move(why);
    state_ = State::Failing;
}

void Socket::dropConnection() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    pending_.clear();
    pendingSent_ = 0;
    peerGone_ = false;
    state_ = State::Idle;
}

void Socket::close() {
    bool wasActive = state_ != State::Idle || fd_ >= 0;
    dropConnection();
    output_.clear();
    lookup_.reset();
    ++generation_;
    if (wasActive) NetworkPhase::instance().releaseKeepAlive(this);
}

bool Socket::timedOut() const { return socketSteadyMs() - startedMs_ >= timeoutMs_; }

bool Socket::watchForSilence(int fd) const {
    // The kernel counts keep-alive times in whole seconds, at least one.
    const int idle = std::max(1, silenceLimitMs_ / 3000);
    const int interval = std::max(1, silenceLimitMs_ / 6000);
    const int probes = KEEPALIVE_PROBES;
    const unsigned userTimeout = static_cast<unsigned>(silenceLimitMs_);
    const int one = 1;
    const auto set = [fd](int level, int option, const auto& value, const char* name) {
        if (::setsockopt(fd, level, option, &value, sizeof value) == 0) return true;
        KIT_TRACE("Socket", "watchForSilence", std::string(name) + " refused: " + errnoText(errno));
        return false;
    };
    // Without probes an idle peer that is still there is silent too: no watch then.
    const bool probed = set(SOL_SOCKET, SO_KEEPALIVE, one, "SO_KEEPALIVE") &&
                        set(IPPROTO_TCP, TCP_KEEPIDLE, idle, "TCP_KEEPIDLE") &&
                        set(IPPROTO_TCP, TCP_KEEPINTVL, interval, "TCP_KEEPINTVL") &&
                        set(IPPROTO_TCP, TCP_KEEPCNT, probes, "TCP_KEEPCNT");
    set(IPPROTO_TCP, TCP_USER_TIMEOUT, userTimeout, "TCP_USER_TIMEOUT");
    return probed;
}

bool Socket::silentTooLong() const {
    if (!silenceWatched_) return false;
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return false;
    // Milliseconds since the last data and since the last acknowledgement (an answered probe is
    // one): the later of the two is the last thing heard.
    const std::uint32_t heard = std::min(info.tcpi_last_data_recv, info.tcpi_last_ack_recv);
    return heard >= static_cast<std::uint32_t>(silenceLimitMs_);
}

// -- 3. the per-poll step -------------------------------------------------------------------------

bool Socket::dispatchAndCheck(Event& e) {
    std::uint64_t before = generation_;
    dispatchEvent(e);
    return generation_ == before;
}

void Socket::poll() {
    if (state_ == State::Resolving && !lookup_) fail(host_ + ": name lookup lost");
    if (state_ == State::Resolving) {
        bool done = false;
        {
            std::lock_guard<std::mutex> lock(lookup_->mutex);
            done = lookup_->done;
            if (done) {
                addresses_ = std::move(lookup_->addresses);
                lastError_ = lookup_->error;
            }
        }
        if (done) {
            lookup_.reset();
            if (addresses_.empty()) fail(host_ + ": " + lastError_);
            else startNextAddress();
        } else if (timedOut()) {
            lookup_.reset();
            fail(host_ + ": name lookup timed out");
        }
    }

    while (state_ == State::Connecting) {
        pollfd p{fd_, POLLOUT, 0};
        int ready = ::poll(&p, 1, 0);
        if (ready == 0) {
            if (timedOut()) fail(host_ + ":" + std::to_string(port_) + ": connect timed out");
            break;
        }
        int err = 0;
        socklen_t len = sizeof err;
        if (ready < 0) err = errno;
        else if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
        if (err == 0) {
            state_ = State::Connected;
            Event e(Event::CONNECT);
            if (!dispatchAndCheck(e)) return;
            break;
        }
        // Refused on this address: try the next one the name gave.
        lastError_ = errnoText(err);
        ::close(fd_);
        fd_ = -1;
        state_ = State::Idle;
        startNextAddress();
    }

    if (state_ == State::Failing) {
        std::string why = lastError_;
        state_ = State::Idle;
        KIT_TRACE("Socket", "ioError", why);
        NetworkPhase::instance().releaseKeepAlive(this);
        IOErrorEvent e(IOErrorEvent::IO_ERROR, "socket error: " + why);
        dispatchEvent(e);
        return;
    }

    if (state_ != State::Connected) return;

    sendPending();
    std::size_t received = 0;
    bool open = receive(received) && !peerGone_;
    if (open && silentTooLong()) {
        KIT_TRACE("Socket", "close", "nothing heard from " + host_ + ":" + std::to_string(port_) + " for " +
                                         std::to_string(silenceLimitMs_ / 1000) + " s; the peer or the link is gone");
        open = false;
    }
    if (received > 0) {
        ProgressEvent e(ProgressEvent::SOCKET_DATA);
        e.bytesLoaded = static_cast<double>(received);
        e.bytesTotal = static_cast<double>(received);
        if (!dispatchAndCheck(e)) return;
    }
    if (!open) {
        dropConnection();
        ++generation_;
        NetworkPhase::instance().releaseKeepAlive(this);
        Event e(Event::CLOSE);
        dispatchEvent(e);
    }
}

bool Socket::receive(std::size_t& received) {
    // Consumed input is dropped here, between messages, so the buffer does not keep growing.
    if (input_.position() > 0) input_.discardRead();
    std::uint8_t buf[64 * 1024];
    while (received < MAX_READ_PER_POLL) {
        ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            input_.append(buf, static_cast<std::size_t>(n));
            received += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
        // A reset or any other failure ends an established connection like an orderly close:
        // either way the peer is gone and the game reconnects.
        KIT_TRACE("Socket", "receive", errnoText(errno));
        return false;
    }
    return true;
}

void Socket::sendPending() {
    while (pendingSent_ < pending_.size()) {
        ssize_t n = ::send(fd_, pending_.data() + pendingSent_, pending_.size() - pendingSent_,
                           MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            pendingSent_ += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        KIT_TRACE("Socket", "flush", n < 0 ? errnoText(errno) : std::string("send returned 0"));
        peerGone_ = true;  // reported as "close" by the next poll
        pending_.clear();
        pendingSent_ = 0;
        return;
    }
    if (pendingSent_ == pending_.size()) {
        pending_.clear();
        pendingSent_ = 0;
    }
}

// -- 4. reading and writing -----------------------------------------------------------------------

void Socket::readBytes(ByteArray& target, std::size_t offset, std::size_t len) {
    input_.readBytes(target, offset, len);
}

void Socket::requireConnection(const char* what) const {
    bool underWay = state_ == State::Resolving || state_ == State::Connecting ||
                    (state_ == State::Connected && !peerGone_);
    if (!underWay) throw IOError(std::string("Socket.") + what + ": the socket is not connected");
}

void Socket::writeBytes(const ByteArray& source, std::size_t offset, std::size_t len) {
    requireConnection("writeBytes");
    output_.writeBytes(source, offset, len);
}
void Socket::writeBoolean(bool v) { requireConnection("writeBoolean"); output_.writeBoolean(v); }
void Socket::writeByte(int v) { requireConnection("writeByte"); output_.writeByte(v); }
void Socket::writeShort(int v) { requireConnection("writeShort"); output_.writeShort(v); }
void Socket::writeInt(std::int32_t v) { requireConnection("writeInt"); output_.writeInt(v); }
void Socket::writeUnsignedInt(std::uint32_t v) { requireConnection("writeUnsignedInt"); output_.writeUnsignedInt(v); }
void Socket::writeFloat(float v) { requireConnection("writeFloat"); output_.writeFloat(v); }
void Socket::writeDouble(double v) { requireConnection("writeDouble"); output_.writeDouble(v); }
void Socket::writeUTFBytes(std::string_view s) { requireConnection("writeUTFBytes"); output_.writeUTFBytes(s); }

void Socket::flush() {
    requireConnection("flush");
    const auto& bytes = output_.bytes();
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    output_.clear();
    if (state_ == State::Connected) sendPending();
}

} // namespace kit
