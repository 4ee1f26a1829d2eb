// The frame transport over an in-memory stream: framing on the way out, reassembly on the
// way in, resynchronisation after bad frames, the send queue and its timer, and what a
// close and a reconnect leave behind.
#include "support/CommsFixture.h"

#include "base/Settings.h"

#include <gtest/gtest.h>

#include <climits>

using namespace commstest;

namespace {

class CommsTransport : public CommsFixture {
protected:
    void SetUp() override {
        CommsFixture::SetUp();
        shell->bLoggedIn = true;
    }
    std::vector<std::string> handlers() const {
        std::vector<std::string> out;
        for (const auto& c : shell->calls) out.push_back(c.handler);
        return out;
    }
    void deliverBytes(const Bytes& bytes) { link->deliver(bytes); }
    // A room chat message with a text long enough to span several reads.
    Bytes chatFrame(const std::string& text) {
        return frame(message(proto::mSG_MSGROOM_RECEIVE, CODE, concat({i32(0), str("2002"), str(text), str("000000")})), K);
    }
    // Every byte taken; the next one starts a frame.
    void expectBufferConsumed() {
        EXPECT_FALSE(socket->reader().readingPayload());
        EXPECT_EQ(socket->reader().held(), 0u);
    }
    void expectNoFrameStarted() {
        expectBufferConsumed();
        EXPECT_EQ(socket->reader().payloadSize(), -1);
    }
};

} // namespace

TEST_F(CommsTransport, AMessageWithoutFieldsTravelsAsASixteenByteFrame) {
    open();
    shell->SendServerFindGame();
    ASSERT_EQ(link->written.size(), 16u);
    const auto f = frames(link->written);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].length, 16);
    EXPECT_EQ(toHex(f[0].payload), toHex(message(proto::mSG_GAME_FINDMATCH_SEND, CODE)));
    EXPECT_EQ(f[0].checksum, proto::FrameChecksum(kit::ByteArray(f[0].payload), 8, 0, K));
    EXPECT_EQ(socket->m_crc, f[0].checksum);
}

TEST_F(CommsTransport, MessagesBeforeTheConnectionAreLostAndTheLoginLeavesFirst) {
    shell->SendServerFindGame();
    EXPECT_TRUE(link->written.empty());
    EXPECT_TRUE(socket->m_sendQueue.empty());

    host.loginType = 3;
    open(/*keepLogin=*/true);
    const auto sent = sentPayloads();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(toHex(sent[0]), toHex(message(proto::mSG_LOGIN_DETAILS, CODE,
                                            concat({str("1.6.02"), str("Ann"), str("pw-secret"), str("1001"),
                                                    str("female"), i32(3)}))));
    // Any lost-connection overlay is put up anew, told the connection is back, and taken down.
    EXPECT_EQ(host.overlayCalls,
              (std::vector<std::string>{"CreateDisconnectCtrl", "Connect(true)", "DestroyDisconnectCtrl"}));
    EXPECT_TRUE(trace.contains("SendServerLoginDetails(Ann, <hidden>, 1001"));
    for (const auto& line : trace.lines) EXPECT_EQ(line.find("pw-secret"), std::string::npos) << line;
}

// The way back after a lost connection proves the player with the key the server gave his last
// login, in place of the password; any other connection sends the password. Neither is traced.
TEST_F(CommsTransport, TheWayBackPresentsTheLastLoginsKeyInPlaceOfThePassword) {
    host.me->wayBackKey = "key-0123456789";
    for (const bool wayBack : {false, true}) {
        SCOPED_TRACE(wayBack ? "the way back" : "a first connection");
        recreateSocket();
        socket->bWayBack = wayBack;
        open(/*keepLogin=*/true);
        const auto sent = sentPayloads();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(toHex(sent[0]), toHex(message(proto::mSG_LOGIN_DETAILS, CODE,
                                                concat({str("1.6.02"), str("Ann"),
                                                        str(wayBack ? "key-0123456789" : "pw-secret"), str("1001"),
                                                        str("female"), i32(host.loginType)}))));
    }
    // A way back with no key (none was given) sends the password.
    host.me->wayBackKey.clear();
    recreateSocket();
    socket->bWayBack = true;
    open(/*keepLogin=*/true);
    const auto sent = sentPayloads();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(std::string(sent[0].begin(), sent[0].end()).find("pw-secret"), std::string::npos);
    for (const auto& line : trace.lines) {
        EXPECT_EQ(line.find("key-0123456789"), std::string::npos) << line;
        EXPECT_EQ(line.find("pw-secret"), std::string::npos) << line;
    }
}

TEST_F(CommsTransport, AFrameSplitAcrossReadsIsDeliveredOnceComplete) {
    open();
    const Bytes f = chatFrame("a line long enough to need several reads");
    const std::vector<std::vector<std::size_t>> splits = {
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // byte by byte, then the rest
        {8, 3, 1},       // a header alone, then up to the 12th byte
        {11, 1},
        {12},
        {20},
    };
    for (const auto& split : splits) {
        shell->calls.clear();
        std::size_t at = 0;
        for (std::size_t n : split) {
            deliverBytes(Bytes(f.begin() + static_cast<std::ptrdiff_t>(at), f.begin() + static_cast<std::ptrdiff_t>(at + n)));
            at += n;
            EXPECT_TRUE(shell->calls.empty()) << "delivered after " << at << " bytes";
            // Nothing is read before 12 bytes lie in the buffer, even with a whole header there.
            EXPECT_EQ(socket->reader().readingPayload(), at >= 12) << at << " bytes";
        }
        deliverBytes(Bytes(f.begin() + static_cast<std::ptrdiff_t>(at), f.end()));
        EXPECT_EQ(handlers(), std::vector<std::string>{"ReceiveMsgRoom"});
        expectBufferConsumed();
    }
}

TEST_F(CommsTransport, SeveralFramesInOneReadAreAllDeliveredInOrder) {
    open();
    const Bytes third = frame(message(proto::mSG_MSGIM_RECEIVE, CODE, concat({str("2002"), str("1001"), str("hi"), str("00ff00")})), K);
    const std::size_t cut = third.size() / 2;
    deliverBytes(concat({chatFrame("one"), frame(message(proto::mSG_USER_DETAILS, CODE, i32(7)), K),
                         Bytes(third.begin(), third.begin() + static_cast<std::ptrdiff_t>(cut))}));
    EXPECT_EQ(handlers(), (std::vector<std::string>{"ReceiveMsgRoom", "ReceiveUserDetails"}));
    // Each payload reached its handler on its own, right after its id and code.
    for (const auto& c : shell->calls) EXPECT_EQ(c.position, 8u);
    deliverBytes(Bytes(third.begin() + static_cast<std::ptrdiff_t>(cut), third.end()));
    EXPECT_EQ(handlers(), (std::vector<std::string>{"ReceiveMsgRoom", "ReceiveUserDetails", "ReceiveMsgIM"}));
}

// Which frames are bad is the codec's business (tests/proto); the socket traces the drop and
// reads the next byte as the start of a frame.
TEST_F(CommsTransport, ABadFrameDropsItselfAndEverythingAfterIt) {
    Settings::overrideForTest("MAX_FRAME_BYTES", "64");
    recreateSocket();
    shell->bLoggedIn = true;
    open();
    const Bytes good = frame(message(proto::mSG_USER_DETAILS, CODE, i32(7)), K);  // 20 bytes
    const Bytes payload = message(proto::mSG_USER_DETAILS, CODE, i32(7));
    const std::int32_t crc = proto::FrameChecksum(kit::ByteArray(payload), 12, 0, K);
    struct Case {
        const char* what;
        Bytes bad;
    };
    const Case cases[] = {
        {"wrong checksum", concat({header(20, crc ^ 2), payload})},
        {"length above the cap", concat({header(65, 0), Bytes(57, 0)})},
    };
    for (const Case& c : cases) {
        shell->calls.clear();
        trace.lines.clear();
        deliverBytes(concat({c.bad, good}));
        EXPECT_TRUE(shell->calls.empty()) << c.what;
        EXPECT_TRUE(trace.contains("MySocket.Pump: bad frame")) << c.what;
        expectNoFrameStarted();
        deliverBytes(good);
        EXPECT_EQ(handlers(), std::vector<std::string>{"ReceiveUserDetails"}) << c.what;
    }
}

TEST_F(CommsTransport, AServerClosingMidFrameLeavesNothingForTheNextConnection) {
    open();
    const Bytes f = chatFrame("cut off by the server");
    deliverBytes(Bytes(f.begin(), f.begin() + 20));
    ASSERT_TRUE(socket->reader().readingPayload());

    link->peerClose();
    EXPECT_FALSE(socket->bConnected);
    expectNoFrameStarted();
    // Logged in, in the lobby: the table's way back, the cover whose click logs in again.
    EXPECT_EQ(chatLines(), std::vector<std::string>{"Disconnected from Server (timeout) - Click Anywhere to Reconnect.|995500"});
    EXPECT_EQ(host.overlayCalls, (std::vector<std::string>{"CreateDisconnectCtrl", "Connect(true)",
                                                           "DestroyDisconnectCtrl", "DestroyConnectStatus",
                                                           "CreateDisconnectCtrl", "Connect(false)"}));

    socket->SetReconnect();
    socket->close();
    socket->connect("127.0.0.1", 1722);
    link->accept();
    const auto sent = sentPayloads();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(toHex(Bytes(sent[0].begin(), sent[0].begin() + 4)), toHex(i32(proto::mSG_LOGIN_DETAILS)));

    // The new connection's first frame is read as a frame, not as the rest of the old one.
    deliverBytes(chatFrame("fresh"));
    EXPECT_EQ(handlers(), std::vector<std::string>{"ReceiveMsgRoom"});
}

// A close before any login was taken on the connection has no session to go back to: the
// lobby-selection window. After a refused login the close is the end of
// the server's answer (its reason is shown): nothing more is said or opened.
TEST_F(CommsTransport, ACloseWithoutASessionOpensTheLobbyWindowAndAfterARefusalSaysNothing) {
    shell->bLoggedIn = false;
    open();
    host.overlayCalls.clear();
    link->peerClose();
    EXPECT_EQ(chatLines(), std::vector<std::string>{"Disconnected from Server (timeout), please rejoin a room|995500"});
    EXPECT_EQ(host.overlayCalls, (std::vector<std::string>{"DestroyConnectStatus", "CreateGatewayLayer(true)"}));

    socket->SetReconnect();
    socket->close();
    socket->connect("127.0.0.1", 1722);
    link->accept();
    EXPECT_FALSE(shell->bLoginRefused) << "a new connection starts unrefused";
    shell->bLoginRefused = true;  // as the refused login result leaves it
    host.overlayCalls.clear();
    const std::size_t before = chatLines().size();
    link->peerClose();
    EXPECT_FALSE(socket->bConnected);
    EXPECT_EQ(chatLines().size(), before) << "no time-out is claimed";
    EXPECT_TRUE(host.overlayCalls.empty());
    EXPECT_TRUE(trace.contains("the server closed the connection after refusing the login"));
}

TEST_F(CommsTransport, AServerClosingAtATableShowsTheOverlayAndTellsTheIMWindows) {
    open();
    host.overlayCalls.clear();
    host.local.tableIdx = 4;
    host.imWindows = {2, 5};
    link->peerClose();
    EXPECT_EQ(host.imLines, (std::vector<std::pair<int, std::string>>{{2, "Logged Out!|995500"}, {5, "Logged Out!|995500"}}));
    EXPECT_EQ(host.overlayCalls, (std::vector<std::string>{"CreateDisconnectCtrl", "Connect(false)"}));
    EXPECT_EQ(chatLines(),
              std::vector<std::string>{"Disconnected from Server (timeout) - Click Anywhere to Reconnect.|995500"});
}

TEST_F(CommsTransport, ACloseAnnouncedByAReconnectIsSwallowedButStillResetsTheStream) {
    open();
    const Bytes f = chatFrame("half");
    deliverBytes(Bytes(f.begin(), f.begin() + 14));
    socket->SetReconnect();
    deliverBytes(Bytes(f.begin(), f.begin() + 14));
    link->peerClose();
    EXPECT_FALSE(socket->bReconnecting);
    EXPECT_TRUE(chatLines().empty());
    expectNoFrameStarted();
}

TEST_F(CommsTransport, AMessageSentByAHandlerLeavesOnTheNextTick) {
    open();
    shell->body = [this](MyByteArray&) {
        shell->SendServerFindGame();
        shell->SendServerSearchStatus(1);
    };
    deliverBytes(chatFrame("please answer"));
    ASSERT_EQ(shell->calls.size(), 1u);
    EXPECT_TRUE(link->written.empty());
    EXPECT_EQ(socket->m_sendQueue.size(), 2u);

    tick();
    auto sent = sentPayloads();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(toHex(sent[0]), toHex(message(proto::mSG_GAME_FINDMATCH_SEND, CODE)));
    tick();
    sent = sentPayloads();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(toHex(sent[0]), toHex(message(proto::mSG_GAME_SEARCH_SEND, CODE, i32(1))));
    tick();
    EXPECT_TRUE(link->written.empty());
}

TEST_F(CommsTransport, FramesQueuedForAClosedConnectionNeverReachTheNextOne) {
    open();
    shell->body = [this](MyByteArray&) { shell->SendServerFindGame(); };
    deliverBytes(chatFrame("queue something"));
    ASSERT_EQ(socket->m_sendQueue.size(), 1u);

    socket->SetReconnect();
    socket->close();
    socket->connect("127.0.0.1", 1722);
    link->accept();
    tick();
    const auto sent = sentPayloads();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(toHex(Bytes(sent[0].begin(), sent[0].begin() + 4)), toHex(i32(proto::mSG_LOGIN_DETAILS)));
}

TEST_F(CommsTransport, AFailedWriteIsReportedAndNotRetried) {
    open();
    link->failWrites = true;
    const MyByteArray m = shell->NewMessage(proto::mSG_GAME_FINDMATCH_SEND);
    socket->SendToQueue(m, static_cast<std::int32_t>(m.length()));
    EXPECT_FALSE(socket->SendFromQueue());
    EXPECT_TRUE(trace.contains("sendBytes error: "));
    EXPECT_TRUE(trace.contains("MySocket.SendFromQueue: a frame of 8 bytes was not written"));
    EXPECT_TRUE(socket->m_sendQueue.empty());

    link->failWrites = false;
    tick();
    EXPECT_TRUE(link->written.empty());
}

TEST_F(CommsTransport, SendFromQueueWritesAtMostOneFrameAndDropsEmptyOnes) {
    open();
    EXPECT_FALSE(socket->SendFromQueue());  // nothing queued

    socket->SendToQueue(kit::ByteArray(), 0);
    EXPECT_TRUE(socket->SendFromQueue());
    EXPECT_TRUE(link->written.empty());

    const MyByteArray a = shell->NewMessage(proto::mSG_GAME_FINDMATCH_SEND);
    const MyByteArray b = shell->NewMessage(proto::mSG_GAME_SEARCH_SEND);
    EXPECT_EQ(socket->SendToQueue(a, static_cast<std::int32_t>(a.length())), 0);
    EXPECT_EQ(socket->SendToQueue(b, static_cast<std::int32_t>(b.length())), 1);
    EXPECT_TRUE(socket->SendFromQueue());
    EXPECT_EQ(sentPayloads().size(), 1u);
    EXPECT_EQ(socket->m_sendQueue.size(), 1u);
}

TEST_F(CommsTransport, AnIOErrorIsOnlyTraced) {
    open();
    host.overlayCalls.clear();
    link->failConnect();
    EXPECT_TRUE(trace.contains("MySocket.ioErrorHandler: ioErrorHandler: "));
    EXPECT_TRUE(socket->bConnected);
    EXPECT_TRUE(host.overlayCalls.empty());
    EXPECT_TRUE(chatLines().empty());
}
