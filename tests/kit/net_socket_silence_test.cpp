// Socket and a peer that falls silent: an established connection from which nothing is heard
// for the silence limit ends with "close", counted from the last thing heard whatever was sent
// meanwhile; an idle peer that is still there answers the keep-alive probes and keeps it.
//
// A peer can only vanish where its packets can be dropped: those cases take a network of their
// own (the test's thread unshares one, with its own loopback) and drop the peer's packets with
// the packet filter. Without the right to (not root) or without the filter's program
// (nftables) they are skipped, saying why.
#include "kit/Event.h"
#include "kit/Socket.h"
#include "support/net_loopback.h"
#include "support/net_own_network.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace kit;
using kit::test::NetTest;
using kit::test::TcpPeer;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLimitMs = 3000;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The packet filter's program, or "".
std::string nftProgram() {
    std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
    dirs += ":/usr/sbin:/sbin";
    std::istringstream each(dirs);
    for (std::string dir; std::getline(each, dir, ':');)
        if (!dir.empty() && ::access((dir + "/nft").c_str(), X_OK) == 0) return dir + "/nft";
    return "";
}

// Runs the filter with one script (a fixed text of the test's own); true when it took it.
bool filter(const std::string& nft, const std::string& script) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execl(nft.c_str(), nft.c_str(), script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid < 0) return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The calling thread in a network of its own with its loopback up and the packet filter
// usable there; why not, or "".
std::string ownNetwork(const std::string& nft) {
    if (nft.empty()) return "no nft here (the nftables package)";
    if (std::string why = nettest::ownNetwork(); !why.empty()) return why;
    if (!filter(nft, "add table inet probe; delete table inet probe")) return "the packet filter refused";
    return "";
}

} // namespace

class SocketSilence : public NetTest {
protected:
    // A socket with the test's silence limit connected to `peer`, one byte exchanged each way
    // so that nothing is left unacknowledged; the events it dispatched go to `events`.
    std::shared_ptr<Socket> connected(TcpPeer& peer, std::vector<std::string>& events) {
        auto s = Socket::create();
        EXPECT_EQ(s->silenceLimit(), Socket::DEFAULT_SILENCE_LIMIT_MS);
        s->setSilenceLimit(kLimitMs);
        s->addEventListener(Event::CONNECT, [&events](Event&) { events.push_back("connect"); });
        s->addEventListener<ProgressEvent>(ProgressEvent::SOCKET_DATA, [&events](ProgressEvent&) { events.push_back("socketData"); });
        s->addEventListener(Event::CLOSE, [&events](Event&) { events.push_back("close"); });
        s->addEventListener<IOErrorEvent>(IOErrorEvent::IO_ERROR, [&events](IOErrorEvent&) { events.push_back("ioError"); });
        s->connect("127.0.0.1", peer.port());
        EXPECT_TRUE(pollUntil([&] { return peer.accept(0); }));
        EXPECT_TRUE(pollUntil([&] { return !events.empty(); }));
        peer.send("p");
        EXPECT_TRUE(pollUntil([&] { return s->bytesAvailable() == 1; }));
        s->writeByte('c');
        s->flush();
        EXPECT_EQ(peer.receive(1), "c");
        return s;
    }
};

TEST_F(SocketSilence, AnIdlePeerThatIsStillThereKeepsTheConnection) {
    TcpPeer peer;
    std::vector<std::string> events;
    auto s = connected(peer, events);
    // Twice the limit with nothing sent either way: only the probes' answers are heard.
    pollFor(2 * kLimitMs);
    EXPECT_TRUE(s->connected());
    peer.send("still here");
    ASSERT_TRUE(pollUntil([&] { return s->bytesAvailable() == 1 + 10; }));
    EXPECT_EQ(events, (std::vector<std::string>{"connect", "socketData", "socketData"}));
}

// The peer's every packet is dropped once a byte went each way: nothing sent into the silence
// (only the probes go unanswered), a byte sent at once, or one sent half way to the limit,
// whose own time-out would run a whole limit past it. Each ends within the limit and a second
// of the drop. The silence counts from the last thing heard, before the filter's program ran:
// on a loaded machine that run alone may take a few tenths of the limit, so the late byte goes
// half way, not just before the end, or the socket has rightly ended first.
TEST_F(SocketSilence, AVanishedPeerIsAClosedOneWithinTheLimitOfTheLastThingHeard) {
    const std::string nft = nftProgram();
    std::string skip;
    std::thread own([&] {
        skip = ownNetwork(nft);
        if (!skip.empty()) return;
        struct Case {
            const char* what;
            int sendAtMs;  // -1: nothing sent
        };
        // One case: the peer's packets dropped, and what the socket did about it.
        const auto vanish = [&](const Case& c) {
            TcpPeer peer;
            std::vector<std::string> events;
            auto s = connected(peer, events);
            // The network phase keeps an open socket alive: it must not outlive `events`.
            const struct Closer {
                Socket& s;
                ~Closer() { s.close(); }
            } closer{*s};
            ASSERT_TRUE(filter(nft, "add table inet vanish; add chain inet vanish out { type filter hook output "
                                    "priority 0; }; add rule inet vanish out tcp sport " + std::to_string(peer.port()) +
                                        " drop"));
            const auto cut = Clock::now();
            if (c.sendAtMs >= 0) {
                pollUntil([&] { return msSince(cut) >= c.sendAtMs; }, c.sendAtMs + 1000);
                ASSERT_TRUE(s->connected()) << "ended before the limit, " << msSince(cut) << " ms after the drop";
                s->writeByte('x');
                s->flush();
            }
            ASSERT_TRUE(pollUntil([&] { return events.back() == "close"; }, kLimitMs + 5000))
                << "still open " << msSince(cut) << " ms after the drop";
            const double took = msSince(cut);
            EXPECT_LE(took, kLimitMs + 1000.0);
            std::cout << c.what << ": ended " << took << " ms after the drop\n";
            EXPECT_FALSE(s->connected());
            EXPECT_EQ(events, (std::vector<std::string>{"connect", "socketData", "close"}));
        };
        for (const Case& c : {Case{"nothing sent", -1}, Case{"a byte sent at once", 0},
                              Case{"a byte sent half way to the limit", kLimitMs / 2}}) {
            SCOPED_TRACE(c.what);
            vanish(c);
            filter(nft, "delete table inet vanish");
        }
    });
    own.join();
    if (!skip.empty()) GTEST_SKIP() << skip;
}
