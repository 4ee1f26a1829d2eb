// The development server under load, on real loopback sockets: nobody's flood holds up the
// others, and a server with nothing to do sleeps.
//  - HTTP: a request head has a deadline from its first byte however it trickles in, and a
//    request waiting for its picture one of its own; when the slots are all taken, the address
//    holding the most gives one up to a newcomer (a slow head, else a picture wait), so the
//    gateway page is served while slow heads and picture askers wait;
//  - the fan-out: a frame for many readers is one buffer in all their queues, delivered in one
//    order to every reader; a reader that does not read holds up nobody, and one that goes
//    frees its share;
//  - the turn's work: strikes and output made, shared out among the connections, a chat line
//    first;
//  - the idle server: poll waits for a socket or the next timer, and nothing else.
//
// The server is a PosixServer in this process, turned by the test (RunOnce), except where the
// program itself is watched asleep. No test judges a time.
#include "DevHttp.h"
#include "InProcessTurns.h"
#include "LoopbackClient.h"
#include "PosixServer.h"
#include "PracticeFlood.h"
#include "proto/GameMessages.h"
#include "proto/TableMessages.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <iostream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::int32_t kAddend = 4321;
constexpr std::int32_t kCode = 77;

DevServer::Options serverOptions() {
    DevServer::Options o;
    o.frameAddend = kAddend;
    o.messageCode = kCode;
    o.maxUsers = 200;
    return o;
}

bool IsText(MyByteArray m, const std::string& text) { return proto::RoomChat::Read(m).text == text; }

struct Logged {
    std::vector<std::string> lines;
    DevServer::LogFn fn() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
    std::size_t count(const std::string& part) const {
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
};

// -- HTTP: the head's deadline and the slots' share ----------------------------------------------

// An HTTP peer from a loopback address of its own choosing.
class HttpPeer {
public:
    HttpPeer(int port, const char* from = nullptr) : client_(port, 0, 0, from) {}
    bool connected() const { return client_.connected(); }
    bool Send(const std::string& bytes) { return client_.SendRaw(std::vector<std::uint8_t>(bytes.begin(), bytes.end())); }
    // Takes what came; true once the server closed the connection.
    bool Closed() {
        char buf[65536];
        while (!closed_) {
            const ssize_t n = recv(client_.fd(), buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0) received_.append(buf, static_cast<std::size_t>(n));
            else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) closed_ = true;
            else break;
        }
        return closed_;
    }
    const std::string& received() const { return received_; }

private:
    LoopbackClient client_;
    std::string received_;
    bool closed_ = false;
};

// Whether this machine lets a socket use another loopback address than 127.0.0.1.
bool secondLoopbackAddress() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.2", &source.sin_addr);
    const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0;
    close(fd);
    return ok;
}

const std::string kGatewayRequest = "GET /vardrel_bz/ HTTP/1.0\r\n\r\n";

TEST(DevServerHttpSlots, ARequestHeadHasItsDeadlineFromItsFirstByteHoweverItTrickles) {
    PosixServer::Limits limits;
    limits.httpHeadTimeoutMs = 300;
    limits.httpTimeoutMs = 60000;
    Logged log;
    PosixServer server(serverOptions(), log.fn(), limits);
    ASSERT_TRUE(Listens(server));

    HttpPeer silent(server.httpPort());
    HttpPeer slow(server.httpPort());
    ASSERT_TRUE(TurnUntil(server, [&] { return server.connectionCount() == 2; }));
    // A byte every 20 ms: each one used to put the time-out off again, and the head (a long
    // one) is never whole before the deadline.
    const std::string head = "GET /vardrel_bz/?" + std::string(2000, 'x') + " HTTP/1.0\r\n\r\n";
    std::size_t sent = 0;
    while (!slow.Closed() && sent < head.size()) {
        ASSERT_TRUE(slow.Send(head.substr(sent++, 1)));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        server.RunOnce(0);
    }
    EXPECT_TRUE(slow.Closed()) << "the head's deadline ended it";
    EXPECT_LT(sent, head.size());
    EXPECT_EQ(slow.received(), "") << "closed unanswered";
    EXPECT_EQ(log.count("request head not whole 300 ms after its first byte; closed"), 1u);
    // The silent one has sent no first byte: only the idle time-out (a minute here) ends it.
    EXPECT_FALSE(silent.Closed());
    EXPECT_EQ(server.connectionCount(), 1u);
}

// All slots taken by heads that trickle in from one address: an honest request from another
// takes the slot of that address's oldest, and is answered.
TEST(DevServerHttpSlots, WhenTheSlotsAreFullTheAddressHoldingMostGivesOneUp) {
    if (!secondLoopbackAddress()) GTEST_SKIP() << "no second loopback address here";
    PosixServer::Limits limits;
    limits.maxHttpConnections = 4;
    Logged log;
    PosixServer server(serverOptions(), log.fn(), limits);
    ASSERT_TRUE(Listens(server));

    std::vector<std::unique_ptr<HttpPeer>> slow;
    for (int i = 0; i < 4; ++i) {
        slow.push_back(std::make_unique<HttpPeer>(server.httpPort(), "127.0.0.2"));
        ASSERT_TRUE(slow.back()->connected());
        ASSERT_TRUE(TurnUntil(server, [&] { return server.connectionCount() == slow.size(); }));
        ASSERT_TRUE(slow.back()->Send("G"));
    }
    // Each has sent its first byte.
    for (int i = 0; i < 5; ++i) server.RunOnce(10);

    HttpPeer honest(server.httpPort(), "127.0.0.1");
    ASSERT_TRUE(honest.Send(kGatewayRequest));
    ASSERT_TRUE(TurnUntil(server, [&] { return honest.Closed(); }));
    EXPECT_EQ(honest.received().rfind("HTTP/1.0 200", 0), 0u) << honest.received().substr(0, 200);
    EXPECT_EQ(log.count("its slot goes to a newcomer from 127.0.0.1"), 1u);
    // The oldest of the slow ones went; the others still wait.
    EXPECT_TRUE(slow[0]->Closed());
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(slow[static_cast<std::size_t>(i)]->Closed()) << i;
}

// From the one address everybody shares here (the client's loaders and forty slow heads alike):
// the newcomer takes the slot of its own address's oldest unfinished head, and the page is
// served every time.
TEST(DevServerHttpSlots, TheGatewayPageIsServedWhileFortySlowHeadsWait) {
    Logged log;
    PosixServer server(serverOptions(), log.fn());
    ASSERT_TRUE(Listens(server));

    const std::string slowHead = "GET /vardrel_bz/ HTTP/1.0\r\n";
    std::vector<std::unique_ptr<HttpPeer>> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::make_unique<HttpPeer>(server.httpPort()));
        ASSERT_TRUE(slow.back()->Send(slowHead.substr(0, 1)));
        server.RunOnce(0);
    }
    for (int i = 0; i < 10; ++i) server.RunOnce(10);
    const int slots = PosixServer::Limits{}.maxHttpConnections;
    EXPECT_EQ(server.connectionCount(), static_cast<std::size_t>(slots));

    for (int request = 0; request < 10; ++request) {
        HttpPeer honest(server.httpPort());
        ASSERT_TRUE(honest.Send(kGatewayRequest));
        ASSERT_TRUE(TurnUntil(server, [&] { return honest.Closed(); })) << "request " << request;
        EXPECT_EQ(honest.received().rfind("HTTP/1.0 200", 0), 0u) << "request " << request;
        // The slow ones trickle on.
        for (auto& s : slow)
            if (!s->Closed()) s->Send("E");
    }
    EXPECT_LE(server.connectionCount(), static_cast<std::size_t>(slots));
}

// Three HTTP slots, and new pictures that wait: one large picture made first leaves the next
// ones unpaid for far longer than a test. Pictures are named after the test, since the server
// keeps the last few made for all.
struct PictureQueue {
    explicit PictureQueue(std::string prefix, int slots = 3) : prefix(std::move(prefix)) {
        PosixServer::Limits limits;
        limits.maxHttpConnections = slots;
        limits.pictureTimeShare = 0.0001;
        limits.pictureWaitMs = 600000;
        limits.httpSilentGraceMs = 600000;
        server = std::make_unique<PosixServer>(serverOptions(), log.fn(), limits);
        EXPECT_TRUE(Listens(*server));
        HttpPeer paid(server->httpPort());
        paid.Send(Picture("paid", 724));
        EXPECT_TRUE(TurnUntil(*server, [&] { return paid.Closed(); }));
    }
    std::string Picture(const std::string& name, int side = 64) const {
        return "GET /pictures/" + prefix + name + ".png?w=" + std::to_string(side) + "&h=" + std::to_string(side) +
               " HTTP/1.0\r\n\r\n";
    }
    std::string prefix;
    Logged log;
    std::unique_ptr<PosixServer> server;
};

// The order in which the HTTP slots are given up, all from one address: an unfinished head
// first; then, of the requests waiting for a new picture, the one that would be answered last;
// never the one whose picture is made next, nor a silent newcomer in its grace to a newcomer
// as silent.
TEST(DevServerHttpSlots, APictureWaitGivesUpItsSlotAfterHeadsTheLastInLineFirst) {
    PictureQueue q("order-");
    PosixServer& server = *q.server;
    Logged& log = q.log;
    auto picture = [&](const std::string& name) { return q.Picture(name); };
    // A connection, its request sent ("": none) and read: accepted in one turn, read in the next.
    auto open = [&](const std::string& request) {
        auto peer = std::make_unique<HttpPeer>(server.httpPort());
        if (!request.empty()) peer->Send(request);
        for (int i = 0; i < 10; ++i) server.RunOnce(5);
        return peer;
    };
    auto served = [&](HttpPeer& p) { return TurnUntil(server, [&] { return p.Closed(); }) && p.received().rfind("HTTP/1.0 200", 0) == 0; };
    auto next = open(picture("next"));
    auto second = open(picture("second"));
    // Each step: the slots are the next picture's, the second one's and a third; a newcomer
    // asks for the page and is served, and one of them gave way.
    const struct {
        const char* why;
        std::string third;  // its request: "G" is a head begun, "" a silent newcomer
        bool secondGoes;
    } steps[] = {
        {"its request head unfinished", "G", false},
        {"waiting for a new picture", picture("third"), false},
        {"waiting for a new picture", "", true},
    };
    std::vector<std::unique_ptr<HttpPeer>> kept;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.third.empty() ? "a silent third" : step.third);
        auto third = open(step.third);
        ASSERT_EQ(server.connectionCount(), 3u);
        const std::size_t before = log.count(std::string(step.why) + " (3 of the 3 slots by its address)");
        auto page = open(kGatewayRequest);
        EXPECT_TRUE(served(*page));
        EXPECT_EQ(log.count(std::string(step.why) + " (3 of the 3 slots by its address): its slot goes to a newcomer from 127.0.0.1"),
                  before + 1);
        EXPECT_EQ(second->Closed(), step.secondGoes);
        EXPECT_EQ(third->Closed(), !step.secondGoes);
        EXPECT_EQ(third->received(), "");
        kept.push_back(std::move(third));
    }
    // The next picture's request and two silent newcomers in their grace: a newcomer as
    // silent as they are takes no slot of theirs, and waits, not refused, until one of them
    // asks for a picture and so may give its slot up. (One whose request came would have the
    // slot of a silent one at once: SilentConnectionsKeepNoRequestOut.)
    kept.push_back(open(""));
    ASSERT_EQ(server.connectionCount(), 3u);
    HttpPeer waits(server.httpPort());
    for (int i = 0; i < 20; ++i) server.RunOnce(5);
    EXPECT_FALSE(waits.Closed());
    EXPECT_EQ(log.count("http connection refused"), 0u);
    EXPECT_GT(server.WaitMs(), 0) << "asleep meanwhile";
    kept.back()->Send(picture("late"));
    EXPECT_TRUE(TurnUntil(server, [&] { return kept.back()->Closed(); })) << "the silent one gave way once it asked for a picture";
    EXPECT_EQ(kept.back()->received(), "");
    waits.Send(kGatewayRequest);
    EXPECT_TRUE(served(waits));
    EXPECT_FALSE(kept[2]->Closed());
    EXPECT_FALSE(next->Closed());
    EXPECT_EQ(next->received(), "");
}

// The one slot held by the request whose picture is made next, and nobody silent: a newcomer
// is refused at once.
TEST(DevServerHttpSlots, ANewcomerIsRefusedWhenNoSlotMayGoAndNoneIsInItsGrace) {
    PictureQueue q("refused-", 1);
    HttpPeer next(q.server->httpPort());
    next.Send(q.Picture("next"));
    for (int i = 0; i < 10; ++i) q.server->RunOnce(5);
    HttpPeer refused(q.server->httpPort());
    EXPECT_TRUE(TurnUntil(*q.server, [&] { return refused.Closed(); }));
    EXPECT_EQ(refused.received(), "");
    EXPECT_EQ(q.log.count("http connection refused: 1 http connections open"), 1u);
    EXPECT_FALSE(next.Closed());
}

// More newcomers in one turn than slots to give: those past the last slot given up wait, in
// the server's line, for the next turn, when the ones before them are read and may give way in
// turn, rather than be refused while picture askers hold the slots.
TEST(DevServerHttpSlots, NewcomersPastTheSlotsGivenUpInATurnWaitForTheNext) {
    PictureQueue q("newcomers-");
    PosixServer& server = *q.server;
    auto picture = [&](const std::string& name) { return q.Picture(name); };
    std::vector<std::unique_ptr<HttpPeer>> waiting;
    for (const char* name : {"next", "w2", "w3"}) {
        waiting.push_back(std::make_unique<HttpPeer>(server.httpPort()));
        waiting.back()->Send(picture(name));
        for (int i = 0; i < 10; ++i) server.RunOnce(5);
    }
    ASSERT_EQ(server.connectionCount(), 3u);
    // Three newcomers in the port's queue at once, the honest one last.
    HttpPeer a(server.httpPort()), b(server.httpPort()), honest(server.httpPort());
    a.Send(picture("a"));
    b.Send(picture("b"));
    honest.Send(kGatewayRequest);
    ASSERT_TRUE(TurnUntil(server, [&] { return honest.Closed(); }));
    EXPECT_EQ(honest.received().rfind("HTTP/1.0 200", 0), 0u) << honest.received();
    EXPECT_EQ(q.log.count("http connection refused"), 0u);
    EXPECT_FALSE(waiting[0]->Closed()) << "the next picture's request keeps its slot";
}

// A request waits for its new picture until its deadline, asleep meanwhile, and then hears
// that the server is busy rather than wait on.
TEST(DevServerHttpSlots, ARequestWaitsForItsPictureUntilItsDeadline) {
    PosixServer::Limits limits;
    limits.pictureTimeShare = 0.0001;
    limits.pictureWaitMs = 500;
    limits.httpTimeoutMs = 600000;
    Logged log;
    PosixServer server(serverOptions(), log.fn(), limits);
    ASSERT_TRUE(Listens(server));
    HttpPeer first(server.httpPort()), second(server.httpPort());
    first.Send("GET /pictures/deadline-1.png?w=724&h=724 HTTP/1.0\r\n\r\n");
    ASSERT_TRUE(TurnUntil(server, [&] { return first.Closed(); }));
    second.Send("GET /pictures/deadline-2.png?w=64&h=64 HTTP/1.0\r\n\r\n");
    // Once the request is read: asleep until its deadline, not until the picture is paid for
    // (more than ten seconds).
    ASSERT_TRUE(TurnUntil(server, [&] { return server.WaitMs() <= 500; }));
    EXPECT_FALSE(second.Closed());
    ASSERT_TRUE(TurnUntil(server, [&] { return second.Closed(); }));
    EXPECT_EQ(second.received().rfind("HTTP/1.0 503 Service Unavailable", 0), 0u) << second.received();
    EXPECT_EQ(log.count("its new picture waited 500 ms; answered busy"), 1u);
}

// Sixty-four clients ask for new pictures one after another, each again as soon as its last
// request ended (answered, its slot given up or refused): twice as many as the HTTP slots,
// from one address and from an address each, and with the pictures made faster than they go
// out (not charged by their time, and a small write budget): the answers going out never take
// every slot. An honest asker's requests for the gateway page and the news are all served,
// and the pictures still come. Each case a test of its own, so the program's shards share
// them out.
struct PictureFlood {
    const char* what;
    const char* name;
    bool addressEach;
    bool madeFast;
};
class DevServerHttpSlotsFlood : public ::testing::TestWithParam<PictureFlood> {};

TEST_P(DevServerHttpSlotsFlood, ThePageAndTheNewsAreServedWhileSixtyFourClientsAskForNewPictures) {
    const PictureFlood& c = GetParam();
    const bool addressEach = c.addressEach;
    SCOPED_TRACE(c.what);
    if (addressEach && !secondLoopbackAddress()) GTEST_SKIP() << "no second loopback address here";
    // A newcomer is read in the turn after it was accepted, so its grace never ends first,
    // however slow the machine.
    PosixServer::Limits limits;
    limits.httpSilentGraceMs = 600000;
    if (c.madeFast) {
        limits.pictureTimeShare = 0;
        limits.httpWritePerTurn = limits.httpWriteAllPerTurn = 16u << 10;
    }
    Logged log;
    PosixServer server(serverOptions(), log.fn(), limits);
    ASSERT_TRUE(Listens(server));
    constexpr int kAskers = 64;
    struct Asker {
        std::string from;
        std::unique_ptr<HttpPeer> peer;
        int asked = 0;
    };
    std::vector<Asker> askers(kAskers);
    int pictures = 0;
    auto ask = [&](std::size_t i) {
        Asker& a = askers[i];
        a.peer = std::make_unique<HttpPeer>(server.httpPort(), a.from.empty() ? nullptr : a.from.c_str());
        a.peer->Send("GET /pictures/flood-" + std::string(c.name) + "-" + std::to_string(i) + "-" +
                     std::to_string(a.asked++) +
                     ".png?w=128&h=128 HTTP/1.0\r\n\r\n");
    };
    for (std::size_t i = 0; i < askers.size(); ++i) {
        if (addressEach) askers[i].from = "127.0.1." + std::to_string(i + 1);
        ask(i);
    }
    auto askAgain = [&] {
        for (std::size_t i = 0; i < askers.size(); ++i) {
            if (!askers[i].peer->Closed()) continue;
            if (askers[i].peer->received().rfind("HTTP/1.0 200", 0) == 0) ++pictures;
            ask(i);
        }
    };
    constexpr int kTries = 40;
    int pages = 0, news = 0;
    for (int attempt = 0; attempt < 2 * kTries; ++attempt) {
        for (int t = 0; t < 5; ++t) {
            server.RunOnce(10);
            askAgain();
        }
        const bool page = attempt % 2 == 0;
        HttpPeer honest(server.httpPort());
        honest.Send(page ? kGatewayRequest : std::string("GET /news.json HTTP/1.0\r\n\r\n"));
        ASSERT_TRUE(TurnUntil(server, [&] {
            askAgain();
            return honest.Closed();
        }));
        if (honest.received().rfind("HTTP/1.0 200", 0) == 0) ++(page ? pages : news);
    }
    std::cout << c.what << ": the gateway page served " << pages << " of "
              << kTries << " times, the news " << news << " of " << kTries << "; " << pictures << " pictures whole\n";
    EXPECT_EQ(pages, kTries);
    EXPECT_EQ(news, kTries);
    EXPECT_GT(pictures, 0);
}
INSTANTIATE_TEST_SUITE_P(, DevServerHttpSlotsFlood,
                         ::testing::Values(PictureFlood{"one address", "OneAddress", false, false},
                                           PictureFlood{"an address each", "AnAddressEach", true, false},
                                           PictureFlood{"pictures made faster than they go out", "MadeFast", false, true}),
                         [](const ::testing::TestParamInfo<PictureFlood>& p) { return std::string(p.param.name); });

// Silent connections keep their slots in their grace from a newcomer as silent: it meanwhile
// waits in the server's line, asleep, and when the grace ends takes the oldest one's slot.
TEST(DevServerHttpSlots, FreshSilentConnectionsKeepTheirSlotsForTheirGrace) {
    PosixServer::Limits limits;
    limits.maxHttpConnections = 2;
    limits.httpSilentGraceMs = 300;
    Logged log;
    PosixServer server(serverOptions(), log.fn(), limits);
    ASSERT_TRUE(Listens(server));
    HttpPeer a(server.httpPort()), b(server.httpPort());
    ASSERT_TRUE(TurnUntil(server, [&] { return server.connectionCount() == 2; }));
    HttpPeer c(server.httpPort());
    server.RunOnce(0);
    EXPECT_GT(server.WaitMs(), 0) << "asleep until the grace ends";
    EXPECT_LE(server.WaitMs(), 300);
    EXPECT_FALSE(a.Closed());
    ASSERT_TRUE(TurnUntil(server, [&] { return a.Closed(); }));
    EXPECT_FALSE(c.Closed());
    c.Send(kGatewayRequest);
    ASSERT_TRUE(TurnUntil(server, [&] { return c.Closed(); }));
    EXPECT_EQ(c.received().rfind("HTTP/1.0 200", 0), 0u) << c.received();
    EXPECT_EQ(log.count("http connection refused"), 0u);
    EXPECT_TRUE(a.Closed()) << "the oldest silent one gave way";
    EXPECT_FALSE(b.Closed());
}

// One address's silent connections fill the slots, each in its grace (for the whole test here),
// and its newcomers wait in the server's line; those who found it full turned away the oldest
// of it, watched and found silent. A request for the page, from another address or the same
// one, takes the slot of the flood's oldest at once, where it used to wait in the port's queue
// behind them all until their graces ended.
TEST(DevServerHttpSlots, SilentConnectionsKeepNoRequestOut) {
    if (!secondLoopbackAddress()) GTEST_SKIP() << "no second loopback address here";
    PosixServer::Limits limits;
    limits.maxHttpConnections = 4;
    limits.httpLine = 4;
    limits.httpSilentGraceMs = limits.httpTimeoutMs = 600000;
    Logged log;
    PosixServer server(serverOptions(), log.fn(), limits);
    ASSERT_TRUE(Listens(server));
    std::vector<std::unique_ptr<HttpPeer>> flood;
    for (int i = 0; i < 12; ++i) {
        flood.push_back(std::make_unique<HttpPeer>(server.httpPort(), "127.0.0.1"));
        ASSERT_TRUE(flood.back()->connected());
    }
    // Four in the slots, the four newest in the line, and the four before them turned away.
    for (int i = 0; i < 10; ++i) server.RunOnce(5);
    for (std::size_t i = 0; i < flood.size(); ++i) EXPECT_EQ(flood[i]->Closed(), i >= 4 && i < 8) << i;
    EXPECT_EQ(log.count("http: 4 from 127.0.0.1 turned away silent from the full line of 4 (127.0.0.1 holding 8 places"), 1u);
    EXPECT_GT(server.WaitMs(), 0) << "asleep meanwhile";

    int served = 0;
    for (const char* from : {"127.0.0.2", "127.0.0.1"}) {
        SCOPED_TRACE(from);
        HttpPeer honest(server.httpPort(), from);
        ASSERT_TRUE(honest.Send(kGatewayRequest));
        EXPECT_TRUE(TurnUntil(server, [&] { return honest.Closed(); }));
        EXPECT_EQ(honest.received().rfind("HTTP/1.0 200", 0), 0u) << honest.received().substr(0, 200);
        EXPECT_EQ(log.count("silent in its first second (4 of the 4 slots by its address): its slot goes to a newcomer from " +
                            std::string(from)),
                  1u);
        ++served;
        // The flood's oldest gave their slots up, one each; the rest still wait.
        for (std::size_t i = 0; i < flood.size(); ++i)
            EXPECT_EQ(flood[i]->Closed(), i < static_cast<std::size_t>(served) || (i >= 4 && i < 8)) << i;
    }
    EXPECT_EQ(log.count("http connection refused"), 0u);
}

// The line's order: when a slot comes free, the newcomer whose address holds the fewest slots
// takes it, ahead of another address's that came before it; a full line turns away the oldest
// silent newcomer of the address holding the most, not a newcomer from an address holding
// fewer.
TEST(DevServerHttpSlots, TheLineServesTheAddressHoldingFewestFirst) {
    if (!secondLoopbackAddress()) GTEST_SKIP() << "no second loopback address here";
    PosixServer::Limits limits;
    limits.maxHttpConnections = 4;
    limits.httpLine = 3;
    limits.httpSilentGraceMs = limits.httpTimeoutMs = 600000;
    Logged log;
    PosixServer server(serverOptions(), log.fn(), limits);
    ASSERT_TRUE(Listens(server));
    auto open = [&](const char* from) {
        auto peer = std::make_unique<HttpPeer>(server.httpPort(), from);
        for (int i = 0; i < 5; ++i) server.RunOnce(5);
        return peer;
    };
    // Two slots each, silent; three of the first address wait in the line.
    auto a1 = open("127.0.0.1"), a2 = open("127.0.0.1"), b1 = open("127.0.0.2"), b2 = open("127.0.0.2");
    auto a3 = open("127.0.0.1"), a4 = open("127.0.0.1"), a5 = open("127.0.0.1");
    ASSERT_EQ(server.connectionCount(), 4u);
    // The line full: the second address holds fewer, so the first's oldest waiting goes.
    auto b3 = open("127.0.0.2");
    EXPECT_TRUE(a3->Closed());
    EXPECT_EQ(a3->received(), "");
    EXPECT_EQ(log.count("http: 1 from 127.0.0.1 turned away silent from the full line of 3 (127.0.0.1 holding 4 places"), 1u);
    // A slot comes free: the second address's newcomer has it, ahead of the first's two.
    ASSERT_TRUE(b1->Send(kGatewayRequest));
    ASSERT_TRUE(TurnUntil(server, [&] { return b1->Closed() && server.connectionCount() == 4; }));
    EXPECT_EQ(b1->received().rfind("HTTP/1.0 200", 0), 0u);
    // In its slot, it is read and answered; from the line it would have taken its own
    // address's silent slot.
    ASSERT_TRUE(b3->Send(kGatewayRequest));
    ASSERT_TRUE(TurnUntil(server, [&] { return b3->Closed(); }));
    EXPECT_EQ(b3->received().rfind("HTTP/1.0 200", 0), 0u) << b3->received().substr(0, 200);
    for (auto* p : {a1.get(), a2.get(), a4.get(), a5.get(), b2.get()}) EXPECT_FALSE(p->Closed());
    EXPECT_EQ(log.count("its slot goes to a newcomer"), 0u);
    EXPECT_EQ(log.count("http connection refused"), 0u);
}

// -- the fan-out ------------------------------------------------------------------------------------

struct Room {
    Logged log;
    std::unique_ptr<PosixServer> server;
    std::vector<std::unique_ptr<LoopbackClient>> clients;

    explicit Room(int users, PosixServer::Limits limits = {}, DevServer::Options options = serverOptions()) {
        server = std::make_unique<PosixServer>(std::move(options), log.fn(), limits);
        EXPECT_TRUE(Listens(*server));
        for (int i = 0; i < users; ++i) {
            clients.push_back(std::make_unique<LoopbackClient>(server->gamePort(), kAddend, kCode));
            clients.back()->SendLogin("u" + std::to_string(i), std::to_string(1001 + i));
            // One at a time, so connection i + 1 is user i.
            TurnUntil(*server, [&] { return server->server().userCount() == i + 1; });
        }
        for (int i = 0; i < 20; ++i) server->RunOnce(5);
        for (auto& c : clients) {
            ReadWhatCame(*c);
            c->Clear();
        }
    }
    LoopbackClient& operator[](std::size_t i) { return *clients[i]; }
};

// The lines of the room's chat a reader has read, in order.
std::vector<std::string> ChatLines(LoopbackClient& c) {
    std::vector<std::string> lines;
    while (auto m = c.WaitFor(proto::mSG_MSGROOM_RECEIVE, 0)) lines.push_back(proto::RoomChat::Read(*m).text);
    return lines;
}

TEST(DevServerFanOut, EveryReaderGetsTheRoomsLinesInOneOrder) {
    Room room(5);
    // Three senders, their lines interleaved in time and in each one's write.
    constexpr int kLines = 300;
    std::vector<std::vector<std::string>> got(5);
    for (int i = 0; i < kLines; ++i) {
        for (std::size_t s = 0; s < 3; ++s) room[s].Chat("s" + std::to_string(s) + " " + std::to_string(i));
        if (i % 50 == 49) {
            for (int t = 0; t < 5; ++t) room.server->RunOnce(0);
            for (std::size_t r = 0; r < 5; ++r) {
                ReadWhatCame(room[r]);
                for (auto& l : ChatLines(room[r])) got[r].push_back(l);
            }
        }
    }
    ASSERT_TRUE(TurnUntil(*room.server, [&] {
        for (std::size_t r = 0; r < 5; ++r) {
            ReadWhatCame(room[r]);
            for (auto& l : ChatLines(room[r])) got[r].push_back(l);
        }
        return std::all_of(got.begin(), got.end(), [](const auto& g) { return g.size() == 3 * kLines; });
    }));
    for (std::size_t r = 1; r < 5; ++r) EXPECT_EQ(got[r], got[0]) << "reader " << r << " in another order";
    // Each sender's lines in the order it wrote them.
    for (int s = 0; s < 3; ++s) {
        int next = 0;
        for (const std::string& l : got[0]) {
            if (l.starts_with("s" + std::to_string(s) + " ")) {
                EXPECT_EQ(l, "s" + std::to_string(s) + " " + std::to_string(next));
                ++next;
            }
        }
        EXPECT_EQ(next, kLines);
    }
}

// A player's last words before he closes (a goodbye, then the quit) arrive with the close in
// one read: they are handled before his connection goes, and the room hears them.
TEST(DevServerFanOut, TheLinesSentJustBeforeACloseStillReachTheRoom) {
    Room room(3);
    room[0].Chat("last words");
    room.clients[0].reset();
    std::vector<std::string> got;
    ASSERT_TRUE(TurnUntil(*room.server, [&] {
        ReadWhatCame(room[1]);
        for (auto& l : ChatLines(room[1])) got.push_back(l);
        return room.server->server().userCount() == 2;
    }));
    for (int i = 0; i < 20; ++i) room.server->RunOnce(0);
    ReadWhatCame(room[1]);
    for (auto& l : ChatLines(room[1])) got.push_back(l);
    EXPECT_EQ(got, std::vector<std::string>{"last words"});
}

// A reader that does not read: the room's frames wait for it, each held once for all their
// readers, and the others get every line meanwhile. When it goes, its share goes with it.
// (Megabytes for each reader from one sender: the bound on what one connection may make the
// others take is off, as if many sent them.)
TEST(DevServerFanOut, ASlowReaderHoldsUpNobodyAndAClosedOneFreesItsShare) {
    PosixServer::Limits unbounded;
    unbounded.othersPerSecond = 0;
    Room room(4, unbounded);
    const std::string text(500, 'w');
    // 7.4 MB to each reader: more than a socket's buffers hold (4 MB at most on this
    // machine's loopback), less than the server keeps for a reader.
    constexpr int kLines = 14000;
    std::thread send([&] {
        std::vector<std::uint8_t> flood;
        for (int i = 0; i < kLines; ++i) {
            const auto f = room[0].Frame(room[0].Msg(proto::mSG_MSGROOM_SEND, proto::RoomChatSend{0, text, "000000"}));
            flood.insert(flood.end(), f.begin(), f.end());
        }
        room[0].SendRaw(flood);
    });
    // Reader 1 reads; readers 2 and 3 do not; the sender reads its own echoes.
    std::size_t got = 0;
    ASSERT_TRUE(TurnUntil(
        *room.server,
        [&] {
            for (std::size_t r : {0u, 1u}) {
                ReadWhatCame(room[r]);
                if (r == 1) got += room[r].Count(proto::mSG_MSGROOM_RECEIVE);
                room[r].Clear();
            }
            return got == static_cast<std::size_t>(kLines);
        },
        100000));
    send.join();
    // Connections 3 and 4 are the readers that sleep: what waits for them is the same frames
    // (each socket's buffers took a little of them), held once.
    const std::size_t frame = text.size() + 100;
    const std::size_t three = room.server->unsentTo(3), four = room.server->unsentTo(4);
    EXPECT_GT(three, 1000000u);
    EXPECT_GT(four, 1000000u);
    EXPECT_GE(room.server->heldOutput(), std::max(three, four));
    EXPECT_LE(room.server->heldOutput(), std::max(three, four) + frame) << "one buffer per frame, however many queues hold it";

    // One of them goes: its share is let go, and the frames stay for the other.
    room.clients[2].reset();
    ASSERT_TRUE(TurnUntil(*room.server, [&] { return room.server->connectionCount() == 3; }));
    EXPECT_GE(room.server->heldOutput(), room.server->unsentTo(4));
    EXPECT_LE(room.server->heldOutput(), room.server->unsentTo(4) + frame);
    // The other takes all: nothing is held any more.
    ASSERT_TRUE(TurnUntil(
        *room.server,
        [&] {
            ReadWhatCame(room[3]);
            room[3].Clear();
            return room.server->unsentTo(4) == 0;
        },
        100000));
    EXPECT_EQ(room.server->heldOutput(), 0u);
    EXPECT_EQ(room.log.count("unread; dropped"), 0u);
}

// -- the turn's work ----------------------------------------------------------------------------------

// Forty practice tables flood strikes at once: each turn runs at most what the turn's work
// allows, a chat line written after the floods goes out in the first turn, and the strikes are
// shared out evenly among the floods.
TEST(DevServerTurns, FortyStrikeFloodsShareTheTurnsWorkAndAChatLineGoesFirst) {
    constexpr int kFlooders = 40, kRounds = 6;
    Room room(kFlooders + 2);
    PosixServer& server = *room.server;
    for (int f = 0; f < kFlooders; ++f) {
        LoopbackClient& c = room[static_cast<std::size_t>(f)];
        c.Send(c.Msg(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{std::to_string(1001 + f), 99, 0}));
        ASSERT_TRUE(TurnUntil(server, [&] { return server.server().table(f).practice; })) << f;
    }
    LoopbackClient &writer = room[kFlooders], &reader = room[kFlooders + 1];
    for (int i = 0; i < 20; ++i) server.RunOnce(5);
    for (auto& c : room.clients) {
        ReadWhatCame(*c);
        c->Clear();
    }
    for (int f = 0; f < kFlooders; ++f) {
        LoopbackClient& c = room[static_cast<std::size_t>(f)];
        std::vector<std::uint8_t> flood;
        for (int r = 0; r < kRounds; ++r)
            for (const MyByteArray& m : PracticeFloodRound(kCode, std::to_string(1001 + f), f, r)) {
                const auto frame = c.Frame(m);
                flood.insert(flood.end(), frame.begin(), frame.end());
            }
        ASSERT_TRUE(c.SendRaw(flood));
    }
    writer.Chat("past the floods");
    const PosixServer::Limits limits;
    const int strikesATurn = static_cast<int>(limits.workPerTurn / (limits.strikeWork + limits.messageWork));
    server.RunOnce(0);
    EXPECT_LE(server.lastTurnStrikes(), strikesATurn);
    ReadWhatCame(reader);
    EXPECT_EQ(reader.Count(proto::mSG_MSGROOM_RECEIVE, [](MyByteArray m) { return IsText(m, "past the floods"); }), 1u)
        << "the chat line goes out in the first turn";

    std::vector<int> strikes(kFlooders, 0);
    int total = 0, turns = 1;
    while (total < kFlooders * kRounds && turns < 100000) {
        server.RunOnce(10);
        ++turns;
        EXPECT_LE(server.lastTurnStrikes(), strikesATurn);
        EXPECT_LE(server.lastTurnWork(), limits.workPerTurn + limits.messageWork + (64u << 10));
        for (int f = 0; f < kFlooders; ++f) {
            LoopbackClient& c = room[static_cast<std::size_t>(f)];
            ReadWhatCame(c);
            const int n = static_cast<int>(c.Count(proto::mSG_GAME_STRIKE_RECEIVE));
            strikes[static_cast<std::size_t>(f)] += n;
            total += n;
            c.Clear();
        }
        // Shared out evenly: no flood runs more than one strike ahead of another.
        const auto [least, most] = std::minmax_element(strikes.begin(), strikes.end());
        EXPECT_LE(*most - *least, 2) << "after turn " << turns;
    }
    EXPECT_EQ(total, kFlooders * kRounds) << "every strike is taken";
    EXPECT_EQ(room.log.count("ignored"), 0u);
}

// Long lines fanned out to a full lobby: the output a turn makes is bounded, and a line at a
// table goes out in the first turn all the same.
TEST(DevServerTurns, ALongLineFloodMakesNoMoreOutputATurnThanTheTurnsWork) {
    constexpr int kUsers = 40;
    // What the flooders owe the room would hold them after their burst, and the turns would
    // wait on the clock for it: off, every turn has the floods' lines to make.
    PosixServer::Limits unbounded;
    unbounded.othersPerSecond = 0;
    Room room(kUsers, unbounded);
    PosixServer& server = *room.server;
    LoopbackClient &writer = room[kUsers - 2], &reader = room[kUsers - 1];
    for (std::size_t i : {kUsers - 2u, kUsers - 1u}) {
        room[i].Send(room[i].Msg(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{std::to_string(1001 + i), 45, -1}));
    }
    ASSERT_TRUE(TurnUntil(server, [&] { return server.server().table(45).watchers.size() == 2; }));
    for (int i = 0; i < 20; ++i) server.RunOnce(5);
    for (auto& c : room.clients) {
        ReadWhatCame(*c);
        c->Clear();
    }
    const std::string text(500, 'l');
    for (int f = 0; f < kUsers - 2; ++f) {
        LoopbackClient& c = room[static_cast<std::size_t>(f)];
        std::vector<std::uint8_t> flood;
        for (int i = 0; i < 40; ++i) {
            const auto frame = c.Frame(c.Msg(proto::mSG_MSGROOM_SEND, proto::RoomChatSend{0, text, "000000"}));
            flood.insert(flood.end(), frame.begin(), frame.end());
        }
        ASSERT_TRUE(c.SendRaw(flood));
    }
    writer.Chat("at the table");
    const PosixServer::Limits limits;
    // One line to the lobby: its frame to every reader there.
    const std::size_t oneLine = limits.messageWork + (kUsers - 2) * (text.size() + 64);
    server.RunOnce(0);
    EXPECT_LE(server.lastTurnWork(), limits.workPerTurn + oneLine);
    ReadWhatCame(reader);
    EXPECT_EQ(reader.Count(proto::mSG_MSGROOM_RECEIVE, [](MyByteArray m) { return IsText(m, "at the table"); }), 1u);
    std::size_t lines = 0;
    for (int turn = 0; turn < 20000 && lines < (kUsers - 2) * 40u; ++turn) {
        server.RunOnce(10);
        EXPECT_LE(server.lastTurnWork(), limits.workPerTurn + oneLine);
        // The flooders read the lobby's lines as they come; the first counts them.
        for (int f = 0; f < kUsers - 2; ++f) {
            LoopbackClient& c = room[static_cast<std::size_t>(f)];
            ReadWhatCame(c);
            if (f == 0) lines += c.Count(proto::mSG_MSGROOM_RECEIVE);
            c.Clear();
        }
    }
    EXPECT_EQ(lines, (kUsers - 2) * 40u) << "every line reaches the lobby";
}

// -- what one connection makes the others take --------------------------------------------------------

// Guests join a table each and leave it again as fast as their sockets take it: every join
// and exit goes to everyone in the room. The reader reads nothing while the floods run (a
// client busy drawing); then the writer chats. Returns how many of the floods' messages the
// reader took before the chat line, or nothing when it never came; `handled`: the joins the
// server had handled when the line was sent.
std::optional<std::size_t> FloodMessagesBeforeALine(Room& room, int flooders, std::size_t& handled) {
    PosixServer& server = *room.server;
    LoopbackClient &writer = room[static_cast<std::size_t>(flooders)], &reader = room[static_cast<std::size_t>(flooders) + 1];
    std::vector<std::vector<std::uint8_t>> floods(static_cast<std::size_t>(flooders));
    std::vector<std::size_t> sent(floods.size(), 0);
    for (int f = 0; f < flooders; ++f) {
        LoopbackClient& c = room[static_cast<std::size_t>(f)];
        const std::string uid = std::to_string(1001 + f);
        for (int i = 0; i < 20000; ++i)
            for (const MyByteArray& m : {c.Msg(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{uid, f, -1}),
                                         c.Msg(proto::mSG_TABLE_EXIT_SEND, proto::UserNumber{uid, f})}) {
                const auto frame = c.Frame(m);
                floods[static_cast<std::size_t>(f)].insert(floods[static_cast<std::size_t>(f)].end(), frame.begin(), frame.end());
            }
    }
    std::size_t joins = 0, seen = 0;
    auto joined = [&] {
        for (; seen < room.log.lines.size(); ++seen) joins += room.log.lines[seen].find(": joined table ") != std::string::npos;
        return joins;
    };
    // The floods are written as their sockets take them; everyone but the reader reads all
    // that comes.
    auto turn = [&] {
        for (std::size_t f = 0; f < floods.size(); ++f) {
            const auto& flood = floods[f];
            while (sent[f] < flood.size()) {
                const ssize_t n = send(room[f].fd(), flood.data() + sent[f], flood.size() - sent[f], MSG_DONTWAIT | MSG_NOSIGNAL);
                if (n <= 0) break;
                sent[f] += static_cast<std::size_t>(n);
            }
        }
        server.RunOnce(1);
        for (std::size_t c = 0; c < floods.size() + 1; ++c) {
            ReadWhatCame(room[c]);
            room[c].Clear();
        }
    };
    for (int t = 0; t < 600 && joined() < 20000; ++t) turn();
    handled = joined();

    writer.Chat("past the flood");
    auto isLine = [](MyByteArray m) {
        m.setPosition(0);
        return proto::Header::Read(m).id == proto::mSG_MSGROOM_RECEIVE && IsText(m, "past the flood");
    };
    auto lineCame = [&] {
        ReadWhatCame(reader);
        return std::any_of(reader.inbox().begin(), reader.inbox().end(), isLine);
    };
    for (int t = 0; t < 3000 && !lineCame(); ++t) turn();
    std::size_t ahead = 0;
    for (MyByteArray m : reader.inbox()) {
        if (isLine(m)) {
            // The floods go on, a little at a time.
            reader.Clear();
            const bool goesOn = TurnUntil(server, [&] {
                turn();
                ReadWhatCame(reader);
                return reader.Count(proto::mSG_TABLE_EXIT_RECEIVE) >= 100;
            });
            EXPECT_TRUE(goesOn);
            EXPECT_EQ(room.log.count("ignored"), 0u);
            return ahead;
        }
        m.setPosition(0);
        const std::int32_t id = proto::Header::Read(m).id;
        ahead += id == proto::mSG_TABLE_JOIN_RECEIVE || id == proto::mSG_TABLE_EXIT_RECEIVE;
    }
    return std::nullopt;
}

// One guest's flood: the reader finds the chat line behind a burst of it (some 900 of its
// messages) and what the time since allowed (a couple of hundred a second), not behind all
// the flood handled meanwhile.
TEST(DevServerRoomTraffic, OneGuestsJoinsAndExitsDoNotHoldAnothersChatLine) {
    Room room(3);
    std::size_t handled = 0;
    const auto ahead = FloodMessagesBeforeALine(room, 1, handled);
    ASSERT_TRUE(ahead) << "the chat line came";
    EXPECT_LT(*ahead, 3000u) << "flood messages the reader took before the chat line; " << handled
                             << " joins were handled before it was sent";
}

// Forty guests at once: together they share one room's rate, and the line is behind a few
// thousand of their messages, not each one's burst forty times over.
TEST(DevServerRoomTraffic, FortyGuestsJoinsAndExitsShareOneRoomsWorth) {
    constexpr int kFlooders = 40;
    Room room(kFlooders + 2);
    std::size_t handled = 0;
    const auto ahead = FloodMessagesBeforeALine(room, kFlooders, handled);
    ASSERT_TRUE(ahead) << "the chat line came";
    EXPECT_LT(*ahead, 12000u) << "flood messages the reader took before the chat line; " << handled
                              << " joins were handled before it was sent";
}

// One writer's lines to one reader, far past what the default lets through at once: the rate
// the operator gives is what holds the writer, and a higher one never holds him sooner. 0 and
// the largest rate let all of it through as it comes; the default holds him once his burst
// (32 KB) is spent.
TEST(DevServerRoomTraffic, AHigherRoomTrafficNeverHoldsAWriterSooner) {
    constexpr std::size_t kLines = 2000;
    const std::string text(50, 'w');
    struct Case {
        std::size_t perSecond;
        bool allPass;
    };
    const Case cases[] = {{0, true}, {8u << 10, false}, {64u << 10, true}, {std::size_t{1} << 30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("--room-traffic " + std::to_string(c.perSecond));
        PosixServer::Limits limits;
        limits.othersPerSecond = c.perSecond;
        // The server looks at a peer with something in flight a time-out after the last thing
        // heard from it: an hour here, long after any debt of this test is paid.
        limits.peerTimeoutSeconds = 3600;
        Room room(2, limits);
        std::vector<std::uint8_t> lines;
        for (std::size_t i = 0; i < kLines; ++i) {
            const auto f = room[0].Frame(room[0].Msg(proto::mSG_MSGROOM_SEND, proto::RoomChatSend{0, text, "000000"}));
            lines.insert(lines.end(), f.begin(), f.end());
        }
        // Written as the socket takes it, until all of it reached the reader or the server
        // holds the writer's input for what it owes (nothing else in this room waits on a
        // timer but the look at the peers).
        std::size_t sent = 0, got = 0;
        bool held = false;
        for (int turn = 0; turn < 100000 && got < kLines && !held; ++turn) {
            const ssize_t n = send(room[0].fd(), lines.data() + sent, lines.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) sent += static_cast<std::size_t>(n);
            room.server->RunOnce(0);
            for (std::size_t r : {0u, 1u}) {
                ReadWhatCame(room[r]);
                if (r == 1) got += room[r].Count(proto::mSG_MSGROOM_RECEIVE);
                room[r].Clear();
            }
            const int wait = room.server->WaitMs();
            held = wait > 0 && wait < 1800 * 1000;
        }
        if (c.allPass) {
            EXPECT_EQ(got, kLines) << "lines through before the writer was held";
        } else {
            EXPECT_TRUE(held);
            // His burst went through at once, some 440 of these lines.
            EXPECT_GT(got, 300u);
            EXPECT_LT(got, kLines);
        }
    }
}

// 180 guests owe the room for what their logins made everyone take, at a room's rate so low
// that each owes for many minutes, longer than this test lives however slowly the machine runs
// it; their floods of joins and exits wait unread. The administrator kicks twenty guests out
// and broadcasts a notice: his messages are handled as they come, ahead of the debts, the kicks
// in the order he sent them and before the broadcast, which reaches a reader within a few of
// the server's turns. (Charged as a guest is, his login alone would have him owe the room for
// longer than the test, and nothing of his would be handled.)
TEST(DevServerRoomTraffic, TheAdministratorsKicksAndBroadcastWaitOnNobodysDebts) {
    constexpr int kDebtors = 180, kKicks = 20;
    DevServer::Options options = serverOptions();
    options.maxUsers = 250;
    options.adminIds = {900};
    options.adminPassword = "letmein-42";
    // A byte a second for the whole room, shared among all who owe: the n-th login owes n
    // times its notice's 40 bytes or so in seconds. The reader logs in first (to nobody, so he
    // owes nothing), then those to be kicked, then the debtors, the first of whom owes some
    // twenty minutes.
    PosixServer::Limits limits;
    limits.othersPerSecond = 1;
    limits.roomShares = 1;
    Room room(1 + kKicks + kDebtors, limits, options);
    PosixServer& server = *room.server;
    LoopbackClient& reader = room[0];
    auto debtor = [&](int f) -> LoopbackClient& { return room[static_cast<std::size_t>(1 + kKicks + f)]; };
    auto uidOf = [](std::size_t user) { return std::to_string(1001 + user); };
    LoopbackClient admin(server.gamePort(), kAddend, kCode);
    admin.SendLogin("Root", "900", "letmein-42");
    ASSERT_TRUE(TurnUntil(server, [&] { return server.server().userCount() == 1 + kKicks + kDebtors + 1; }));
    ASSERT_TRUE(TurnUntil(server, [&] { return room.log.count("as an administrator") == 1; })) << "logged in as one";

    std::vector<std::vector<std::uint8_t>> floods(kDebtors);
    std::vector<std::size_t> sent(kDebtors, 0);
    for (int f = 0; f < kDebtors; ++f) {
        LoopbackClient& c = debtor(f);
        const std::string uid = uidOf(static_cast<std::size_t>(1 + kKicks + f));
        for (int i = 0; i < 200; ++i)
            for (const MyByteArray& m : {c.Msg(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{uid, f % 40, -1}),
                                         c.Msg(proto::mSG_TABLE_EXIT_SEND, proto::UserNumber{uid, f % 40})}) {
                const auto frame = c.Frame(m);
                floods[static_cast<std::size_t>(f)].insert(floods[static_cast<std::size_t>(f)].end(), frame.begin(), frame.end());
            }
    }
    // The floods are written as the sockets take them; everyone reads what comes, the reader
    // into its inbox.
    auto turn = [&] {
        for (int f = 0; f < kDebtors; ++f) {
            const std::size_t i = static_cast<std::size_t>(f);
            while (sent[i] < floods[i].size()) {
                const ssize_t n = send(debtor(f).fd(), floods[i].data() + sent[i], floods[i].size() - sent[i], MSG_DONTWAIT | MSG_NOSIGNAL);
                if (n <= 0) break;
                sent[i] += static_cast<std::size_t>(n);
            }
        }
        server.RunOnce(1);
        for (std::size_t c = 1; c < room.clients.size(); ++c) {
            ReadWhatCame(room[c]);
            room[c].Clear();
        }
        ReadWhatCame(admin);
        admin.Clear();
        ReadWhatCame(reader);
    };
    for (int t = 0; t < 20; ++t) turn();
    EXPECT_EQ(room.log.count(": joined table "), 0u) << "the debtors' floods wait, unread";
    reader.Clear();

    std::vector<std::uint8_t> commands;
    for (int k = 0; k < kKicks; ++k) {
        const auto f = admin.Frame(admin.Msg(proto::mSG_KICK, proto::OneText{uidOf(static_cast<std::size_t>(1 + k))}));
        commands.insert(commands.end(), f.begin(), f.end());
    }
    const std::string notice = "behave: " + std::string(300, '!');
    const auto b = admin.Frame(admin.Msg(proto::mSG_BROADCAST, proto::OneText{notice}));
    commands.insert(commands.end(), b.begin(), b.end());
    ASSERT_TRUE(admin.SendRaw(commands));
    auto broadcastCame = [&] {
        return std::any_of(reader.inbox().begin(), reader.inbox().end(), [&](MyByteArray m) {
            m.setPosition(0);
            return proto::Header::Read(m).id == proto::mSG_MSGROOM_RECEIVE && IsText(m, notice);
        });
    };
    // Held by a debt, the broadcast would not come in these turns, nor in any number the test
    // could run.
    int turns = 0;
    for (; turns < 200 && !broadcastCame(); ++turns) turn();
    ASSERT_TRUE(broadcastCame()) << "the broadcast came";
    EXPECT_LE(turns, 4) << "turns from the administrator's sending to his broadcast reaching the reader";
    // The server's record: every kick done, in order, then the broadcast; the floods still wait.
    std::vector<std::string> done;
    for (const std::string& line : room.log.lines)
        if (line.find("admin command ") != std::string::npos && line.ends_with(" done")) done.push_back(line);
    ASSERT_EQ(done.size(), static_cast<std::size_t>(kKicks + 1));
    for (int k = 0; k < kKicks; ++k)
        EXPECT_NE(done[static_cast<std::size_t>(k)].find("admin command " + std::to_string(proto::mSG_KICK) + " done"), std::string::npos) << k;
    EXPECT_NE(done.back().find("admin command " + std::to_string(proto::mSG_BROADCAST) + " done"), std::string::npos);
    EXPECT_EQ(server.server().userCount(), 1 + kDebtors + 1);
    EXPECT_EQ(room.log.count(": joined table "), 0u) << "the debtors' floods still wait";
}

// -- asleep -------------------------------------------------------------------------------------------

TEST(DevServerAsleep, PollWaitsForASocketOrTheNextTimerOnly) {
    PosixServer::Limits limits;
    limits.loginTimeoutMs = 30000;
    limits.peerTimeoutSeconds = 2;
    DevServer::Options options = serverOptions();
    options.shotClockMs = 20000;
    PosixServer server(options, {}, limits);
    ASSERT_TRUE(Listens(server));
    EXPECT_EQ(server.WaitMs(), -1) << "nobody there: no time-out at all";

    // A connection that has not logged in: until its login time-out.
    LoopbackClient a(server.gamePort(), kAddend, kCode);
    ASSERT_TRUE(TurnUntil(server, [&] { return server.connectionCount() == 1; }));
    EXPECT_GT(server.WaitMs(), 0);
    EXPECT_LE(server.WaitMs(), 30000);
    // Logged in, in the lobby: what it was sent is in flight, so the server looks at its peer
    // when the time-out since the last thing heard runs out; that found all acknowledged,
    // nothing is timed.
    a.SendLogin("Alice", "1001");
    ASSERT_TRUE(TurnUntil(server, [&] { return server.server().userCount() == 1; }));
    EXPECT_GT(server.WaitMs(), 0);
    EXPECT_LE(server.WaitMs(), 2000);
    EXPECT_TRUE(TurnUntil(server, [&] { return server.WaitMs() == -1; }));
    EXPECT_EQ(server.connectionCount(), 1u);

    // A game between two seats: the server's shot clock.
    LoopbackClient b(server.gamePort(), kAddend, kCode);
    b.SendLogin("Bob", "1002");
    ASSERT_TRUE(TurnUntil(server, [&] { return server.server().userCount() == 2; }));
    a.Send(a.Msg(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{"1001", 0, 0}));
    b.Send(b.Msg(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{"1002", 0, 1}));
    ASSERT_TRUE(TurnUntil(server, [&] { return server.server().table(0).seat[1] != -1; }));
    a.Send(a.Msg(proto::mSG_PRESSED_START_SEND, proto::SeatNumber{0, 0, 1}));
    b.Send(b.Msg(proto::mSG_PRESSED_START_SEND, proto::SeatNumber{0, 1, 1}));
    ASSERT_TRUE(TurnUntil(server, [&] { return server.server().table(0).inPlay; }));
    // Once the looks at the peers found all acknowledged: the shot clock alone.
    ASSERT_TRUE(TurnUntil(server, [&] { return server.WaitMs() > 2000; }));
    EXPECT_LE(server.WaitMs(), 20000);

    // An HTTP request begun: its head's deadline.
    HttpPeer page(server.httpPort());
    ASSERT_TRUE(page.Send("G"));
    ASSERT_TRUE(TurnUntil(server, [&] { return server.connectionCount() == 3 && server.WaitMs() <= limits.httpHeadTimeoutMs; }));
}

// The program itself, with nobody connected, is not woken at all: not by a time-out of its
// own, nor by housekeeping.
TEST(DevServerAsleep, TheIdleProgramIsNotWoken) {
    const fs::path work = childprocess::freshTestFolder(BAIZE_DEVSERVER_WORK_DIR, "TheIdleProgramIsNotWoken");
    childprocess::Process server;
    ASSERT_NE(childprocess::startDevServer(BAIZE_DEVSERVER_PROGRAM, work, "1", server), 0);
    // Its start-up is over once it listens; a moment more for its last line's write.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto wakes = [&] {
        std::istringstream status(childprocess::readAll("/proc/" + std::to_string(server.pid) + "/status"));
        long n = 0;
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("voluntary_ctxt_switches:")) n = std::stol(line.substr(line.find(':') + 1));
        return n;
    };
    const long before = wakes();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // The old loop woke ten times a second.
    EXPECT_LE(wakes() - before, 1) << "times the idle server woke in 2 s";
    childprocess::stop(server);
}

} // namespace
