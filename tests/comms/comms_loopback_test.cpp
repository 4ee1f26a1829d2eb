// The transport over a real TCP connection on loopback: the login leaves on connect, a frame
// sent in parts arrives whole, and a server that closes mid-frame leaves nothing behind for
// the next connection.
#include "comms/MySocket.h"
#include "support/RecordingHost.h"
#include "support/RecordingShell.h"
#include "support/net_loopback.h"

#include "base/Settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::int32_t K = 0x4d2;
constexpr std::int32_t CODE = 77;

std::string be32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8), static_cast<char>(u)};
}

// A server's frame around a room chat message.
std::string chatFrame(const std::string& text) {
    std::string payload = be32(proto::mSG_MSGROOM_RECEIVE) + be32(CODE) + be32(0) + std::string("2002", 5) + text +
                          std::string(1, '\0') + std::string("000000", 7);
    kit::ByteArray bytes(std::vector<std::uint8_t>(payload.begin(), payload.end()));
    const auto crc = proto::FrameChecksum(bytes, static_cast<std::int32_t>(payload.size()), 0, K);
    return be32(static_cast<std::int32_t>(payload.size()) + 8) + be32(crc) + payload;
}

std::int32_t readBe32(const std::string& s, std::size_t at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])));
}

class CommsLoopback : public kit::test::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        Settings::resetForTest();
        Settings::overrideForTest("FRAME_ADDEND", std::to_string(K));
        Settings::overrideForTest("MESSAGE_CODE", std::to_string(CODE));
        host.setLogin("Ann", "", "1001", "");
        shell = std::make_shared<RecordingShell>();
        shell->bLoggedIn = true;
        shell->setContext(&host.context());
    }
    void TearDown() override {
        host.socket.reset();
        socket.reset();
        shell.reset();
        Settings::resetForTest();
        NetTest::TearDown();
    }
    // The first frame the server reads on a connection; its id, and whether its checksum held.
    std::int32_t receiveFrameId(int which) {
        const std::string head = peer.receive(8, 3000, which);
        if (head.size() != 8) return -1;
        const std::int32_t length = readBe32(head, 0);
        const std::string payload = peer.receive(static_cast<std::size_t>(length - 8), 3000, which);
        kit::ByteArray bytes(std::vector<std::uint8_t>(payload.begin(), payload.end()));
        EXPECT_EQ(readBe32(head, 4), proto::FrameChecksum(bytes, length - 8, 0, K));
        return payload.size() >= 4 ? readBe32(payload, 0) : -1;
    }

    kit::test::TcpPeer peer;
    RecordingHost host;
    std::shared_ptr<RecordingShell> shell;
    std::shared_ptr<MySocket> socket;
};

} // namespace

TEST_F(CommsLoopback, LoginSplitFrameAndReconnectAfterACloseMidFrame) {
    socket = MySocket::create("127.0.0.1", peer.port());
    socket->setContext(&host.context());
    socket->setShell(shell);
    host.socket = socket;
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(pollUntil([&] { return socket->bConnected; }));
    EXPECT_EQ(receiveFrameId(0), proto::mSG_LOGIN_DETAILS);

    // One frame in two sends, with polls between them.
    const std::string f = chatFrame("over a real connection");
    peer.send(f.substr(0, 13));
    pollFor(30);
    EXPECT_TRUE(shell->calls.empty());
    peer.send(f.substr(13));
    ASSERT_TRUE(pollUntil([&] { return shell->calls.size() == 1; }));

    // The server leaves in the middle of the next frame.
    peer.send(f.substr(0, 20));
    ASSERT_TRUE(pollUntil([&] { return socket->reader().readingPayload(); }));
    peer.closeClient();
    ASSERT_TRUE(pollUntil([&] { return !socket->bConnected; }));
    EXPECT_FALSE(socket->reader().readingPayload());
    EXPECT_EQ(socket->reader().held(), 0u);
    // Logged in, in the lobby: the cover's line (its click logs in again).
    EXPECT_EQ(host.lines, std::vector<std::string>{"Disconnected from Server (timeout) - Click Anywhere to Reconnect.|995500"});

    // Back again on the same object: the login first, then the new frame read as a frame.
    socket->SetReconnect();
    socket->close();
    socket->connect("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(pollUntil([&] { return socket->bConnected; }));
    EXPECT_EQ(receiveFrameId(1), proto::mSG_LOGIN_DETAILS);
    peer.send(chatFrame("after the reconnect"), 1);
    ASSERT_TRUE(pollUntil([&] { return shell->calls.size() == 2; }));
}
