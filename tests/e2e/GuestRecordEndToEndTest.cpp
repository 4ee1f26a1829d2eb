// End to end: a guest keeps what he won when his connection drops. The real client
// (baize-drive) wins a 25-cent bet from a bare loopback peer who concedes; then its connection
// is cut between it and the server that runs on (the server's side, then the client's, each
// with a FIN or a reset), and the player clicks the lost-connection cover. The client logs in
// again under the uid and the name the server gave it, and shows the server's record: $500.25
// and rating 1210. The peer, logging in again under his uid, gets $499.75; a stranger who
// presents a uid the server never issued is a new guest.
#include "TcpRelay.h"
#include "devserver/LoopbackClient.h"
#include "proto/GameMessages.h"
#include "proto/TableMessages.h"
#include "support/DriveRunFixture.h"
#include "support/LogMatch.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr std::int32_t kAddend = 4321;
constexpr std::int32_t kCode = 77;
constexpr std::int32_t kTable = 5;
constexpr std::int32_t kBet = 25;  // cents

using childprocess::linesWith;
using childprocess::readAll;

class GuestRecordEndToEnd : public DriveRunFixture, public ::testing::WithParamInterface<TcpRelay::Close> {
protected:
    void SetUp() override {
        setenv("BAIZE_FRAME_ADDEND", std::to_string(kAddend).c_str(), 1);
        setenv("BAIZE_MESSAGE_CODE", std::to_string(kCode).c_str(), 1);
        StartServer("5", {"--starting-level", "3", "--starting-cash", "50000"});
    }

    // A bare client's login: its answer.
    std::optional<proto::LoginResult> LogIn(LoopbackClient& client, const std::string& name, const std::string& uid) {
        client.SendLogin(name, uid);
        const auto login = client.WaitFor(proto::mSG_LOGIN_RESULT);
        if (!login) return std::nullopt;
        MyByteArray m = *login;
        return proto::LoginResult::Read(m);
    }
};

TEST_P(GuestRecordEndToEnd, AGuestCutOffComesBackWithHisRecord) {
    const int serverPort = gamePort;
    TcpRelay relay(serverPort);
    ASSERT_NE(relay.port(), 0);
    // The drive reaches the server through the relay, and so does its login after the click.
    gamePort = relay.port();
    StartDrive("player",
               "1 join 5\n"
               "1 sit 0\n"
               "1 press proposeBetDlg/yes_btn\n"
               "1 hear \"UpdateBet Myself, Bet: 25\"\n"
               "1 start\n"
               "1 hear \"has Conceded\"\n"
               "1 hear \"the lost-connection cover shows\"\n"
               "1 hold\n"
               "1 press disconnectCtrl\n"
               "1 hear \"message_id: 9,\" 2\n"
               "1 read lobbyProfileDisp\n");
    gamePort = serverPort;
    AwaitServer("sat at table 5 seat 0");

    // The peer, a guest as the client logs in one: "Guest" and a uid of its own making.
    auto peer = std::make_unique<LoopbackClient>(gamePort, kAddend, kCode);
    ASSERT_TRUE(peer->connected());
    const std::optional<proto::LoginResult> peerLogin = LogIn(*peer, "Guest", "peer-clock-uid");
    ASSERT_TRUE(peerLogin);
    const std::string peerUid = peerLogin->uid, peerName = peerLogin->name;
    peer->Send(peer->Msg(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{peerUid, kTable, 1}));
    peer->Send(peer->Msg(proto::mSG_GAME_PROPOSEBET_SEND, proto::SeatNumber{kTable, 1, kBet}));
    AwaitServer("accepts a bet of 25 at table 5");
    peer->Send(peer->Msg(proto::mSG_PRESSED_START_SEND, proto::SeatNumber{kTable, 1, 1}));
    AwaitServer("game starts at table 5");
    peer->Send(peer->Msg(proto::mSG_PRESSED_CONCEDE_SEND, proto::TableNumber{kTable, 1}));
    AwaitServer("bet of 25 at table 5 paid");
    AwaitDrive(0, "has Conceded");

    const std::string before = readAll(work / "server.log");
    const auto sat = logmatch::search(linesWith(before, "sat at table 5 seat 0").at(0), "#[0-9]+ ([^ :]+): sat at");
    ASSERT_FALSE(sat.empty());
    const std::string driveUid = sat[1];
    const auto named = logmatch::search(before, "#[0-9]+ [^ :]*: logged in as \"([^\"]+)\"");
    ASSERT_FALSE(named.empty()) << before;
    const std::string driveName = named[1];
    ASSERT_NE(before.find("paid: " + driveUid + " has 50025, " + peerUid + " has 49975"), std::string::npos) << before;

    // The cut: the server hears its side end and logs the player out; then the client's ends.
    relay.CutServerSide(GetParam());
    AwaitServer("logged out: " + driveUid);
    relay.CutClientSide(GetParam());
    AwaitDrive(0, "the lost-connection cover shows");
    childprocess::closeInput(drives[0]);
    EXPECT_EQ(childprocess::waitFor(drives[0], kWaitProcessorSeconds), 0) << Tail(drives[0].output);

    const std::string serverLog = readAll(work / "server.log");
    EXPECT_NE(serverLog.find("guest " + driveUid + " gets his record back: cash 50025, rating 1210"), std::string::npos)
        << Tail(work / "server.log");
    EXPECT_EQ(childprocess::countOf(serverLog, "logged in as \"" + driveName + "\""), 2u) << "his name again\n"
                                                                                          << serverLog;
    const std::string driveLog = readAll(drives[0].output);
    const auto panel = linesWith(driveLog, "read lobbyProfileDisp: ");
    ASSERT_EQ(panel.size(), 1u) << Tail(drives[0].output);
    EXPECT_NE(panel[0].find("$500.25"), std::string::npos) << panel[0];
    EXPECT_NE(panel[0].find("1210"), std::string::npos) << panel[0];

    // The loser's connection ends too; under his uid he gets what the server holds for him.
    peer.reset();
    // The drive has ended: the server's own progress is what this wait watches.
    ASSERT_TRUE(childprocess::waitForText(work / "server.log", "logged out: " + peerUid, kWaitProcessorSeconds, 1, &server))
        << Tail(work / "server.log");
    LoopbackClient mirror(gamePort, kAddend, kCode);
    const std::optional<proto::LoginResult> back = LogIn(mirror, peerName, peerUid);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->uid, peerUid);
    EXPECT_EQ(back->name, peerName);
    EXPECT_EQ(back->vcash, 49975);
    EXPECT_EQ(back->rating, 1190);

    // A uid of the server's kind that it never issued is a stranger's: a new guest.
    LoopbackClient stranger(gamePort, kAddend, kCode);
    const std::optional<proto::LoginResult> fresh = LogIn(stranger, "Guest", "guest0123456789abcdef0123456789");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->uid, "guest0123456789abcdef0123456789");
    EXPECT_NE(fresh->uid, driveUid);
    EXPECT_EQ(fresh->vcash, 50000);
    EXPECT_EQ(fresh->rating, 1200);
}

INSTANTIATE_TEST_SUITE_P(Cut, GuestRecordEndToEnd, ::testing::Values(TcpRelay::Close::Fin, TcpRelay::Close::Rst),
                         [](const ::testing::TestParamInfo<TcpRelay::Close>& info) {
                             return std::string(info.param == TcpRelay::Close::Fin ? "ByFin" : "ByReset");
                         });

} // namespace
