// The network phase: the order inside one poll, extra pollers, and the headless
// interceptor that answers HTTP without the network and records every request.
#include "kit/BitmapData.h"
#include "kit/HttpClient.h"
#include "kit/ImageCodec.h"
#include "kit/Loader.h"
#include "kit/Socket.h"
#include "kit/URLLoader.h"
#include "support/net_loopback.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace kit;
using kit::test::NetTest;
using kit::test::TcpPeer;

namespace {

// Copies text byte by byte into the vector type that a canned response uses for its body.
std::vector<unsigned char> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// An address that would fail at once if anything really connected to it.
std::string deadUrl(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(kit::test::unusedLoopbackPort()) + path;
}

} // namespace

class NetworkPhaseTest : public NetTest {};

// Makes a socket, a transfer and a poller all due in the same poll, so the recorded order can come
// only from the phase itself and not from timing.
TEST_F(NetworkPhaseTest, OnePollServesSocketsThenTransfersThenPollers) {
    std::vector<std::string> order;
    // The delay of 0 makes the answer due in the very next poll.
    setHttpInterceptor([](const URLRequest&) { return CannedResponse{200, bytesOf("x"), 0, false}; });

    TcpPeer peer;
    auto socket = Socket::create();
    socket->addEventListener(Event::CONNECT, [&](Event&) { order.push_back("socket"); });
    auto loader = URLLoader::create();
    loader->addEventListener(Event::COMPLETE, [&](Event&) { order.push_back("loader"); });
    auto poller = NetworkPhase::instance().addPoller([&] { order.push_back("poller"); });

    // Started in the reverse of the phase's order, all due in the same poll.
    loader->load(URLRequest(deadUrl("/x")));
    socket->connect("127.0.0.1", peer.port());
    // Once the peer has accepted, the connection is established, so the single poll below can
    // report it. Without this wait, "socket" might come a poll later.
    ASSERT_TRUE(peer.accept());
    NetworkPhase::instance().poll();
    EXPECT_EQ(order, (std::vector<std::string>{"socket", "loader", "poller"}));

    NetworkPhase::instance().removePoller(poller);
    order.clear();
    // With the poller gone nothing may be recorded: the connect and complete events have been
    // delivered and must not repeat.
    NetworkPhase::instance().poll();
    EXPECT_TRUE(order.empty());
}

// The first poller changes the list while the phase is walking through it, which must neither run
// a removed poller nor start a new one in the same round.
TEST_F(NetworkPhaseTest, PollersAddedOrRemovedDuringAPollTakeEffectFromTheNext) {
    std::vector<std::string> order;
    auto& phase = NetworkPhase::instance();
    // Zero stands for "none" here. The first poller captures this variable by reference, so it
    // sees the id assigned after its own registration.
    NetworkPhase::PollerId second = 0;
    phase.addPoller([&] {
        order.push_back("first");
        if (second) phase.removePoller(second);
        else phase.addPoller([&] { order.push_back("added"); });
    });
    second = phase.addPoller([&] { order.push_back("second"); });
    phase.poll();
    EXPECT_EQ(order, (std::vector<std::string>{"first"})) << "second was removed before its turn";
    // Switches the first poller from removing to adding.
    second = 0;
    order.clear();
    phase.poll();
    phase.poll();
    // The first of these two polls runs "first", which adds a poller; the second runs "first"
    // again and then that poller. The one added in the second poll has not had its turn yet.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "first", "added"}));
}

TEST_F(NetworkPhaseTest, TheInterceptorRecordsEveryRequestAndAnswersWithoutTheNetwork) {
    // Kept in a variable because the interceptor compares whole addresses and each deadUrl call
    // asks for a port anew.
    const std::string known = deadUrl("/known");
    setHttpInterceptor([&](const URLRequest& r) -> std::optional<CannedResponse> {
        if (r.url == known) return CannedResponse{200, bytesOf("canned"), 2, false};
        // No answer means failure: the request ends in an ioError and does not fall through to a
        // real connection.
        return std::nullopt;
    });

    auto good = URLLoader::create();
    auto unknown = URLLoader::create();
    std::vector<std::string> log;
    good->addEventListener(Event::COMPLETE, [&](Event&) { log.push_back("good:complete"); });
    unknown->addEventListener(IOErrorEvent::IO_ERROR, [&](Event&) { log.push_back("unknown:ioError"); });

    URLRequest req(known);
    req.method = URLRequestMethod::POST;
    req.requestHeaders = {{"Cache-Control", "no-cache"}};
    req.data = "a=1";
    good->load(req);
    unknown->load(URLRequest(deadUrl("/unknown")));
    // Loading again on the same loader replaces its pending request, which is why the log below
    // holds one "unknown:ioError" and not two.
    unknown->load(URLRequest("file:///etc/hosts"));  // recorded too, though never fetched

    auto& phase = NetworkPhase::instance();
    phase.poll();
    EXPECT_EQ(log, (std::vector<std::string>{"unknown:ioError"})) << "an unknown address fails in the next poll";
    phase.poll();
    EXPECT_EQ(log.size(), 1u) << "a delay of 2 polls is not over after 2";
    // A delay of 2 lets two polls pass, so the answer arrives in the third.
    phase.poll();
    EXPECT_EQ(log, (std::vector<std::string>{"unknown:ioError", "good:complete"}));
    EXPECT_EQ(good->data(), "canned");

    const auto& rec = recordedHttpRequests();
    // Requests are listed in the order of the load calls, including the one that was replaced
    // before it could fail.
    ASSERT_EQ(rec.size(), 3u);
    EXPECT_EQ(rec[0].url, known);
    EXPECT_EQ(rec[0].method, "POST");
    ASSERT_EQ(rec[0].headers.size(), 1u);
    EXPECT_EQ(rec[0].headers[0].name, "Cache-Control");
    EXPECT_EQ(rec[0].headers[0].value, "no-cache");
    EXPECT_EQ(rec[0].data, "a=1");
    EXPECT_EQ(rec[2].url, "file:///etc/hosts");
    clearRecordedHttpRequests();
    EXPECT_TRUE(recordedHttpRequests().empty());
}

// Gives the same canned answer to a URLLoader and a Loader. Status, failure flag and body size
// count for both, while only the Loader also needs a body that decodes, so "200 text" completes
// for one and fails for the other.
TEST_F(NetworkPhaseTest, CannedAnswersAreJudgedLikeRealOnes) {
    // The width of 7 is checked again at the end, to show that this very picture was decoded.
    auto png = encodePng(*BitmapData::create(7, 3, false, 0xFF336699));
    struct Case {
        const char* name;
        CannedResponse answer;
        const char* textOutcome;
        const char* pictureOutcome;
    };
    const std::vector<Case> cases = {
        {"200 text", {200, bytesOf("hello"), 0, false}, "complete", "ioError"},
        {"200 picture", {200, png, 0, false}, "complete", "complete"},
        {"404 picture", {404, png, 0, false}, "ioError", "ioError"},
        {"302 without a follow", {302, {}, 0, false}, "ioError", "ioError"},
        {"failure", {200, png, 0, true}, "ioError", "ioError"},
        {"over the cap", {200, std::vector<unsigned char>(MAX_HTTP_BODY + 1, 'x'), 0, false}, "ioError", "ioError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setHttpInterceptor([&](const URLRequest&) { return c.answer; });
        std::vector<std::string> text, picture;
        auto urlLoader = URLLoader::create();
        urlLoader->addEventListener(Event::COMPLETE, [&](Event&) { text.push_back("complete"); });
        urlLoader->addEventListener(IOErrorEvent::IO_ERROR, [&](Event&) { text.push_back("ioError"); });
        auto loader = Loader::create();
        loader->contentLoaderInfo()->addEventListener(Event::COMPLETE, [&](Event&) { picture.push_back("complete"); });
        loader->contentLoaderInfo()->addEventListener(IOErrorEvent::IO_ERROR, [&](Event&) { picture.push_back("ioError"); });
        urlLoader->load(URLRequest(deadUrl("/a")));
        loader->load(URLRequest(deadUrl("/b")));
        // A delay of 0 is over in the first poll; the other two would bring out a duplicate event.
        for (int i = 0; i < 3; ++i) NetworkPhase::instance().poll();
        EXPECT_EQ(text, (std::vector<std::string>{c.textOutcome}));
        EXPECT_EQ(picture, (std::vector<std::string>{c.pictureOutcome}));
        if (std::string(c.pictureOutcome) == "complete") {
            ASSERT_TRUE(loader->content());
            EXPECT_EQ(loader->content()->bitmapData()->width(), 7);
        }
    }
}

// Leaves a socket, a transfer and a poller pending with no poll in between, so any event in the
// log must have been dispatched by reset or after it.
TEST_F(NetworkPhaseTest, ResetEndsEverythingQuietly) {
    TcpPeer peer;
    std::vector<std::string> log;
    auto socket = Socket::create();
    socket->addEventListener(Event::CONNECT, [&](Event&) { log.push_back("connect"); });
    socket->connect("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.accept());
    setHttpInterceptor([](const URLRequest&) { return CannedResponse{}; });
    auto loader = URLLoader::create();
    loader->addEventListener(Event::COMPLETE, [&](Event&) { log.push_back("complete"); });
    loader->load(URLRequest(deadUrl("/x")));
    NetworkPhase::instance().addPoller([&] { log.push_back("poller"); });

    NetworkPhase::instance().reset();
    // Resetting closes the connection itself, which the peer can observe, and does not merely
    // forget the socket.
    EXPECT_TRUE(peer.sawClientClose());
    EXPECT_EQ(HttpClient::instance().inFlight(), 0u);
    // Goes on polling after the reset, so a poller or transfer that had survived it would show up
    // in the log.
    pollFor(20);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(socket->connected());
}

// A headless run with nothing to do waits on the network instead of spinning: the wait ends
// as soon as a socket of the phase or the extra descriptor has something to read. Each wait
// below would last a minute if the descriptor were not watched.
TEST_F(NetworkPhaseTest, AWaitEndsWhenASocketOrTheExtraDescriptorHasData) {
    using Clock = std::chrono::steady_clock;
    constexpr int kLongMs = 60000;
    // Half of the one-minute limit: a slow machine stays well under it, while a wait that ran to
    // its time-out is clearly over.
    const auto waitedLong = [](Clock::time_point from) { return Clock::now() - from > std::chrono::seconds(30); };

    TcpPeer peer;
    auto socket = Socket::create();
    socket->connect("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.accept());
    // The socket reports itself connected only after a poll has handled the finished connection.
    NetworkPhase::instance().poll();
    ASSERT_TRUE(socket->connected());

    peer.send("x");
    auto from = Clock::now();
    NetworkPhase::instance().waitForData(kLongMs);
    EXPECT_FALSE(waitedLong(from)) << "the socket's data did not end the wait";
    // Waiting does not deliver anything by itself; the byte becomes available to the socket in
    // this poll.
    NetworkPhase::instance().poll();
    EXPECT_EQ(socket->bytesAvailable(), 1u);
    // Takes the byte out, so that only the pipe has data for the second wait.
    socket->readUTFBytes(1);

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The byte is in the pipe before the wait begins, so the read end is ready at once and no
    // second thread is needed.
    ASSERT_EQ(::write(ends[1], "y", 1), 1);
    from = Clock::now();
    NetworkPhase::instance().waitForData(kLongMs, ends[0]);
    EXPECT_FALSE(waitedLong(from)) << "the extra descriptor did not end the wait";
    ::close(ends[0]);
    ::close(ends[1]);

    // Nothing to read: the time-out ends it.
    NetworkPhase::instance().waitForData(10);
}
