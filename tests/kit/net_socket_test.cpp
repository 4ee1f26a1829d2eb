// Socket against a loopback peer the test drives: connecting, buffered writes, arrival of
// data in order, the peer's close, failures, the quiet close, reconnects, keep-alive and the
// creation order of events.
#include "kit/Errors.h"
#include "kit/Event.h"
#include "kit/Socket.h"
#include "support/net_loopback.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace kit;
using kit::test::NetTest;
using kit::test::TcpPeer;

namespace {

// What a socket dispatched, and in which poll (counted by a poller, which runs after the
// sockets in each poll).
struct SocketLog {
    std::vector<std::string> events;
    std::vector<int> polls;
    // Rises only through the poller that countPolls() adds. Without that call it stays 0, so
    // atMostOncePerPoll() would take any repeated event for two in one poll.
    int poll = 0;
    std::string lastError;

    // The listeners keep a pointer to this log, so it must not move and must outlive the socket's
    // last dispatch. Each listener holds its own copy of `add`, prefix included.
    void attach(Socket& s, const std::string& prefix = "") {
        auto add = [this, prefix](const std::string& what) {
            events.push_back(prefix + what);
            // Pushed together with the name, so events[i] was dispatched in poll number polls[i].
            polls.push_back(poll);
        };
        s.addEventListener(Event::CONNECT, [add](Event&) { add("connect"); });
        s.addEventListener<ProgressEvent>(ProgressEvent::SOCKET_DATA, [add](ProgressEvent&) { add("socketData"); });
        s.addEventListener(Event::CLOSE, [add](Event&) { add("close"); });
        s.addEventListener<IOErrorEvent>(IOErrorEvent::IO_ERROR, [this, add](IOErrorEvent& e) {
            lastError = e.text;
            add("ioError");
        });
    }
    void countPolls() { NetworkPhase::instance().addPoller([this] { ++poll; }); }
    int count(const std::string& what) const { return int(std::count(events.begin(), events.end(), what)); }
    // No event type was dispatched twice by one poll.
    bool atMostOncePerPoll() const {
        // Compares each pair once. "socketData" in polls 3 and 4 passes and in poll 3 twice fails,
        // while "socketData" and "close" may share a poll.
        for (std::size_t i = 0; i < events.size(); ++i)
            for (std::size_t j = i + 1; j < events.size(); ++j)
                if (events[i] == events[j] && polls[i] == polls[j]) return false;
        return true;
    }
};

// Puts a four-byte big-endian length before the body: frame("first") is 00 00 00 05 and five
// letters, nine bytes in all, and frame("") is four zero bytes.
std::string frame(const std::string& body) {
    std::string out(4, '\0');
    auto n = static_cast<std::uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) out[i] = char((n >> (8 * (3 - i))) & 0xFF);
    return out + body;
}

} // namespace

class SocketTest : public NetTest {
protected:
    // A socket connected to `peer`, its "connect" already dispatched.
    std::shared_ptr<Socket> connectTo(TcpPeer& peer, SocketLog& log, const std::string& host = "127.0.0.1") {
        // The log is attached before connect() so that "connect" cannot be missed. It has to be a
        // fresh log, because the wait below ends on a count of exactly one.
        auto s = Socket::create();
        log.attach(*s);
        s->connect(host, peer.port());
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(acceptWhilePolling(peer));
        EXPECT_TRUE(pollUntil([&] { return log.count("connect") == 1; }));
        return s;
    }
    // A looked-up name connects only once a poll has picked up the lookup's answer.
    bool acceptWhilePolling(TcpPeer& peer) {
        // Taken before polling, so connections the peer already had do not end the wait.
        int before = peer.connections();
        return pollUntil([&] { return peer.accept(0) || peer.connections() > before; });
    }
};

TEST_F(SocketTest, ConnectsThenSendsOnFlushAndReceivesData) {
    // "localhost" goes through the name lookup worker; the numeric form connects at once.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        // Peer and log are new in each round, because connectTo() waits for the log's first
        // "connect".
        TcpPeer peer;
        SocketLog log;
        auto s = connectTo(peer, log, host);
        EXPECT_TRUE(s->connected());

        // Four bytes for the integer and two for the text, with no length in front of it: 00 00 00
        // 07 68 69, the six bytes expected below.
        s->writeInt(7);
        s->writeUTFBytes("hi");
        EXPECT_EQ(peer.receive(6, 100), "") << "writes wait for flush";
        s->flush();
        // The explicit length is needed because the literal starts with a zero byte; taken as a C
        // string it would be empty.
        EXPECT_EQ(peer.receive(6), std::string("\0\0\0\x07hi", 6));

        // The literal is split because a hex escape takes in as many hex digits as follow, and a,
        // b and c are hex digits.
        peer.send(std::string("\0\0\x01\x00" "abc", 7));
        ASSERT_TRUE(pollUntil([&] { return log.count("socketData") == 1; }));
        EXPECT_EQ(s->bytesAvailable(), 7u);
        // 00 00 01 00 read big-endian is 256, which leaves three of the seven bytes for the text
        // and none for readByte().
        EXPECT_EQ(s->readUnsignedInt(), 256u);
        EXPECT_EQ(s->readUTFBytes(3), "abc");
        EXPECT_THROW(s->readByte(), EOFError);
        EXPECT_EQ(log.events, (std::vector<std::string>{"connect", "socketData"}));
        s->close();  // the next round's log must not hear this peer leave
    }
}

TEST_F(SocketTest, FramesSplitAcrossReadsArriveWholeAndInOrder) {
    TcpPeer peer;
    SocketLog log;
    // Called before connecting, so that "connect" too is stamped with a counted poll.
    log.countPolls();
    auto s = connectTo(peer, log);

    // A decoder in the game's manner: everything read into its own buffer, then whole frames
    // (length prefix, body) taken out, an incomplete one left for the next arrival.
    ByteArray buffer;
    std::vector<std::string> frames;
    s->addEventListener<ProgressEvent>(ProgressEvent::SOCKET_DATA, [&](ProgressEvent&) {
        // Appends at the end of the buffer while its read position stays at the first byte not yet
        // decoded.
        s->readBytes(buffer, buffer.length());
        while (buffer.bytesAvailable() >= 4) {
            std::size_t start = buffer.position();
            std::uint32_t n = buffer.readUnsignedInt();
            // The prefix has been read by now, so the position goes back to its start and the
            // whole frame is tried again on the next arrival. With 20 bytes in, the third frame
            // has its prefix and three of its nine body bytes, and waits.
            if (buffer.bytesAvailable() < n) {
                buffer.setPosition(start);
                break;
            }
            // A length of 0 passes the check above and gives an empty string, which counts as a
            // frame.
            frames.push_back(buffer.readUTFBytes(n));
        }
    });

    // Frames of 9, 4 and 13 bytes, 26 in all, so they start at offsets 0, 9 and 13.
    const std::string stream = frame("first") + frame("") + frame("third one");
    // Cut inside a prefix, at a frame boundary, after an empty frame and inside a body.
    const std::vector<std::size_t> cuts = {2, 9, 13, 20, stream.size()};
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        int before = log.count("socketData");
        peer.send(stream.substr(from, cut - from));
        from = cut;
        // Each piece must be announced before the next is sent; otherwise pieces could merge into
        // one arrival and the cuts would test nothing.
        ASSERT_TRUE(pollUntil([&] { return log.count("socketData") > before; }));
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"first", "", "third one"}));
    EXPECT_TRUE(log.atMostOncePerPoll());
}

TEST_F(SocketTest, LargeTransfersKeepTheirOrderInBothDirections) {
    TcpPeer peer;
    SocketLog log;
    log.countPolls();
    auto s = connectTo(peer, log);

    std::string big(6 * 1024 * 1024 + 17, '\0');
    // i * 7 alone would repeat every 256 bytes. Adding i / 251 shifts the pattern as it goes, so a
    // lost or swapped block shows up in the comparison.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = char((i * 7 + i / 251) & 0xFF);

    // Too much for one send: flush sends what it can and later polls send the rest.
    ByteArray out;
    out.writeUTFBytes(big);
    s->writeBytes(out);
    s->flush();
    std::string got;
    // The peer has to read between polls: if it did not, the kernel's buffers would fill and the
    // socket could send no more. Each turn asks only for the bytes still missing.
    ASSERT_TRUE(pollUntil([&] {
        got += peer.receive(big.size() - got.size(), 5);
        return got.size() == big.size();
    }, 20000));
    // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of 6 MiB.
    EXPECT_TRUE(got == big);

    // And from the peer: read across several polls, announced once per poll that brought bytes.
    std::size_t sent = 0;
    ByteArray in;
    ASSERT_TRUE(pollUntil([&] {
        // sendSome() may take only part of what it is offered, so the next turn goes on from
        // `sent`. Once all is sent the view is empty, which substr() allows at exactly the end.
        sent += peer.sendSome(std::string_view(big).substr(sent));
        if (s->bytesAvailable()) s->readBytes(in, in.length());
        return in.length() == big.size();
    }, 20000));
    EXPECT_TRUE(in.readUTFBytes(big.size()) == big);
    // Only a lower bound, because how many polls the transfer takes depends on the machine.
    EXPECT_GE(log.count("socketData"), 2);
    EXPECT_TRUE(log.atMostOncePerPoll());
}

TEST_F(SocketTest, PeerCloseComesAfterItsLastDataAndEndsTheSocket) {
    TcpPeer peer;
    SocketLog log;
    auto s = connectTo(peer, log);
    // Data and close go out with no poll between them, so the socket may find both waiting at once
    // and must still announce the data first.
    peer.send("bye");
    peer.closeClient();
    ASSERT_TRUE(pollUntil([&] { return log.count("close") == 1; }));
    // Polling goes on after "close" so that a repeated or late event would get into the log before
    // it is compared.
    pollFor(30);

    EXPECT_EQ(log.events, (std::vector<std::string>{"connect", "socketData", "close"}));
    EXPECT_FALSE(s->connected());
    EXPECT_EQ(s->readUTFBytes(3), "bye") << "what arrived stays readable after close";
    EXPECT_THROW(s->writeByte(1), IOError);
    EXPECT_THROW(s->flush(), IOError);
    // The network phase must let go of a finished socket, or one that nobody else holds would
    // never be freed.
    EXPECT_FALSE(NetworkPhase::instance().keptAlive(s.get()));
}

TEST_F(SocketTest, FailuresGiveOneIoErrorInTheNetworkPhase) {
    struct Case {
        const char* name;
        std::string host;
        int port;
    };
    // The out-of-range ports must be judged before they are narrowed to 16 bits, where 70000 would
    // become 4464 and -1 would become 65535. Port 65535 is itself valid and fails only because
    // nothing is expected to listen there.
    const std::vector<Case> cases = {
        {"refused", "127.0.0.1", kit::test::unusedLoopbackPort()},
        {"port 0", "127.0.0.1", 0},
        {"port 65535", "127.0.0.1", 65535},
        {"negative port", "127.0.0.1", -1},
        {"port above 16 bits", "127.0.0.1", 70000},
        {"empty host", "", 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SocketLog log;
        auto s = Socket::create();
        log.attach(*s);
        s->connect(c.host, c.port);
        // A caller may still be setting up when connect() returns, so even an error known at once
        // waits for a poll.
        EXPECT_TRUE(log.events.empty()) << "nothing is dispatched inside connect()";
        ASSERT_TRUE(pollUntil([&] { return log.count("ioError") == 1; }));
        pollFor(30);
        EXPECT_EQ(log.events, (std::vector<std::string>{"ioError"}));
        EXPECT_FALSE(log.lastError.empty());
        EXPECT_FALSE(s->connected());
        EXPECT_THROW(s->writeByte(1), IOError);
    }
}

TEST_F(SocketTest, AConnectionNobodyAnswersTimesOut) {
    kit::test::FullListener silent;
    // Without a full listener the connection would be answered and no timeout could be seen, so
    // the test is skipped rather than failed.
    if (!silent.full()) GTEST_SKIP() << "this machine answers every loopback connection";
    SocketLog log;
    auto s = Socket::create();
    EXPECT_EQ(s->timeout(), 20000);
    // Set before connect(), and far below the default of 20000 ms checked above, to keep the wait
    // short.
    s->setTimeout(150);
    log.attach(*s);
    s->connect("127.0.0.1", silent.port());
    ASSERT_TRUE(pollUntil([&] { return log.count("ioError") == 1; }));
    pollFor(30);
    EXPECT_EQ(log.events, (std::vector<std::string>{"ioError"}));
    // The text is checked because a refused connection gives the same event type.
    EXPECT_NE(log.lastError.find("timed out"), std::string::npos) << log.lastError;
}

TEST_F(SocketTest, BadPortFailsInTheVeryNextPoll) {
    SocketLog log;
    auto s = Socket::create();
    log.attach(*s);
    s->connect("127.0.0.1", 0);
    // One poll made by hand instead of pollUntil(), which would also accept an error that came
    // some polls later.
    NetworkPhase::instance().poll();
    EXPECT_EQ(log.events, (std::vector<std::string>{"ioError"}));
}

TEST_F(SocketTest, CloseIsQuietAndWritingToADeadSocketRaises) {
    // A socket that was never connected: writing and flushing raise, but close() may be called at
    // any time.
    auto fresh = Socket::create();
    EXPECT_THROW(fresh->writeInt(1), IOError);
    EXPECT_THROW(fresh->flush(), IOError);
    EXPECT_NO_THROW(fresh->close());

    TcpPeer peer;
    SocketLog log;
    auto s = connectTo(peer, log);
    s->writeUTFBytes("unflushed");
    s->close();
    EXPECT_TRUE(peer.sawClientClose());
    pollFor(30);
    // Closing from this side dispatches nothing; "close" is kept for the peer's leaving, as in
    // PeerCloseComesAfterItsLastDataAndEndsTheSocket.
    EXPECT_EQ(log.events, (std::vector<std::string>{"connect"}));
    EXPECT_FALSE(s->connected());
    EXPECT_THROW(s->writeUTFBytes("x"), IOError);
    EXPECT_THROW(s->flush(), IOError);
}

TEST_F(SocketTest, WritesMadeWhileConnectingAreSentOnceConnected) {
    TcpPeer peer;
    SocketLog log;
    auto s = Socket::create();
    log.attach(*s);
    s->connect("localhost", peer.port());  // still looking the name up
    s->writeUTFBytes("early");
    // Does not raise while a connection is being made, unlike on a fresh or closed socket; the
    // bytes are held until there is something to send them on.
    s->flush();
    ASSERT_TRUE(acceptWhilePolling(peer));
    ASSERT_TRUE(pollUntil([&] { return log.count("connect") == 1; }));
    // One more poll, in case the one that dispatched "connect" did not yet send the held bytes.
    NetworkPhase::instance().poll();
    EXPECT_EQ(peer.receive(5), "early");
}

TEST_F(SocketTest, ConnectAgainDropsTheOldConnectionWithoutClose) {
    TcpPeer peer;
    SocketLog log;
    auto s = connectTo(peer, log);
    // Called on a live socket. The peer must see the first connection end, and the listeners stay
    // attached for the second.
    s->connect("127.0.0.1", peer.port());
    EXPECT_TRUE(peer.sawClientClose(3000, 0));
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(pollUntil([&] { return log.count("connect") == 2; }));
    pollFor(30);
    EXPECT_EQ(log.events, (std::vector<std::string>{"connect", "connect"}));

    // Goes to the second accepted connection, index 1, to show that the socket now reads from the
    // new one.
    peer.send("new", 1);
    ASSERT_TRUE(pollUntil([&] { return log.count("socketData") == 1; }));
    EXPECT_EQ(s->readUTFBytes(3), "new");
}

TEST_F(SocketTest, AHandlerThatClosesStopsTheRestOfThatPoll) {
    TcpPeer peer;
    SocketLog log;
    auto s = connectTo(peer, log);
    // Runs after the log's own listener, so "socketData" is already recorded when the socket
    // closes. `s` is captured by reference; a copy would make the socket own itself through its
    // listener.
    s->addEventListener<ProgressEvent>(ProgressEvent::SOCKET_DATA, [&](ProgressEvent&) { s->close(); });
    peer.send("last words");
    peer.closeClient();
    ASSERT_TRUE(pollUntil([&] { return log.count("socketData") == 1; }));
    pollFor(30);
    // The peer's close was already on its way, yet no "close" follows once the handler has closed
    // the socket.
    EXPECT_EQ(log.events, (std::vector<std::string>{"connect", "socketData"}));
}

TEST_F(SocketTest, ASocketNobodyHoldsLivesWhileConnectingOrConnected) {
    TcpPeer peer;
    SocketLog log;
    std::weak_ptr<Socket> weak;
    {
        // The test's only strong reference ends with this block, so from there on the connection
        // itself has to keep the socket alive.
        auto s = Socket::create();
        log.attach(*s);
        s->connect("127.0.0.1", peer.port());
        weak = s;
    }
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(pollUntil([&] { return log.count("connect") == 1; }));
    peer.send("x");
    peer.closeClient();
    ASSERT_TRUE(pollUntil([&] { return log.count("close") == 1; }));
    EXPECT_EQ(log.events, (std::vector<std::string>{"connect", "socketData", "close"}));

    // Lets go of what the scheduler still holds for later release; only then can the weak pointer
    // tell whether anything else keeps the socket.
    Scheduler::instance().releaseDeferred();
    EXPECT_TRUE(weak.expired()) << "released once the connection is over";

    // The temporary shared pointer dies at the end of this statement, so the socket is gone at
    // once unless create() had registered it somewhere that owns it.
    std::weak_ptr<Socket> idle = Socket::create();
    EXPECT_TRUE(idle.expired()) << "an idle socket is not kept";
}

TEST_F(SocketTest, SocketsAreServedInCreationOrder) {
    TcpPeer peer;
    std::vector<std::string> order;
    auto first = Socket::create();
    auto second = Socket::create();
    first->addEventListener(Event::CONNECT, [&](Event&) { order.push_back("first"); });
    second->addEventListener(Event::CONNECT, [&](Event&) { order.push_back("second"); });
    // Connected in the reverse of creation order, so that serving sockets in the order of their
    // connect() calls would give a different result.
    second->connect("127.0.0.1", peer.port());
    first->connect("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(peer.accept());
    // Both handshakes are complete in the kernel; one poll announces both.
    NetworkPhase::instance().poll();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}
