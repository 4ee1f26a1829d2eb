#pragma once
// NetworkPhase: the network step of each frame, and the registry that keeps network objects
// alive while they work.
//
// The frame loop calls poll() once per frame, after the input phase and before the timers.
// One poll runs, in this order:
//   1. every Socket, in creation order (each dispatches connect, socketData, then close or
//      ioError, each at most once per poll);
//   2. the HTTP transfers of URLLoader and Loader (HttpClient), in start order;
//   3. the extra pollers, in registration order (the 3D context outcomes).
// Nothing here runs a thread of its own: sockets are non-blocking, libcurl's multi interface
// is driven from poll(), and only name lookups may finish on a worker (see Socket).
//
// A Socket that is connecting or connected is held strongly here, so a connection made by an
// object nobody refers to still delivers its events; in-flight HTTP requests are held by
// HttpClient in the same way.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kit {

class Socket;

class NetworkPhase {
public:
    static NetworkPhase& instance();

    void poll();

    using PollerId = std::uint64_t;
    PollerId addPoller(std::function<void()> poller);
    void removePoller(PollerId id);

    // Blocks until a socket of the phase has data or its connection changes, `extraFd` (when
    // not -1) is readable, or `timeoutMs` pass. It only waits: what arrived is delivered by
    // the next poll(). For a headless run that has nothing to do until the network speaks.
    void waitForData(int timeoutMs, int extraFd = -1) const;

    // Closes every socket without events, cancels every HTTP transfer, drops the pollers, the
    // HTTP interceptor and its record, and restores the request time limit (between tests).
    void reset();

    // -- for Socket ---------------------------------------------------------------------------
    void registerSocket(const std::shared_ptr<Socket>& s);  // idempotent; fixes its poll order
    void keepAlive(const std::shared_ptr<Socket>& s);
    void releaseKeepAlive(const Socket* s);                 // dropped at the end of the frame step
    bool keptAlive(const Socket* s) const;

private:
    NetworkPhase() = default;
    struct SocketEntry {
        std::weak_ptr<Socket> socket;
        std::shared_ptr<Socket> keep;  // set while connecting or connected
    };
    struct Poller {
        PollerId id;
        std::function<void()> fn;
    };
    std::vector<SocketEntry> sockets_;
    std::vector<Poller> pollers_;
    PollerId nextPoller_ = 1;
    bool polling_ = false;
};

} // namespace kit
