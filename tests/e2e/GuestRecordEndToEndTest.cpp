// End to end: a guest keeps what he won when his connection drops. The real client
// (baize-drive) wins a 25-cent bet from a bare loopback peer who concedes; then its connection
// is cut between it and the server that runs on (the server's side, then the client's, each
// with a FIN or a reset, or both at once), and the player clicks the lost-connection cover. The client logs in
// again under the uid and the name the server gave it, and shows the server's record: $500.25
// and rating 1210. The peer, logging in again under his uid, gets $499.75; a stranger who
// presents a uid the server never issued is a new guest. And the drop only the client sees,
// where the server still holds the old connection: the key of his login takes it over, also
// when the answer to that way back is cut on its way, once or twice in a row.
#include "TcpRelay.h"
#include "devserver/LoopbackClient.h"
#include "proto/FrameCodec.h"
#include "proto/GameMessages.h"
#include "proto/TableMessages.h"
#include "support/DriveRunFixture.h"
#include "support/LogMatch.h"

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kAddend = 4321;
constexpr std::int32_t kCode = 77;
constexpr std::int32_t kTable = 5;
constexpr std::int32_t kBet = 25;  // cents

using childprocess::linesWith;
using childprocess::readAll;

class GuestRecordRun : public DriveRunFixture {
protected:
    void SetUp() override {
        setenv("BAIZE_FRAME_ADDEND", std::to_string(kAddend).c_str(), 1);
        setenv("BAIZE_MESSAGE_CODE", std::to_string(kCode).c_str(), 1);
        StartServer("5", {"--starting-level", "3", "--starting-cash", "50000"});
    }

    // A bare client's login: its answer.
    std::optional<proto::LoginResult> LogIn(LoopbackClient& client, const std::string& name, const std::string& uid,
                                            const std::string& password = "") {
        client.SendLogin(name, uid, password);
        const auto login = client.WaitFor(proto::mSG_LOGIN_RESULT);
        if (!login) return std::nullopt;
        MyByteArray m = *login;
        return proto::LoginResult::Read(m);
    }

    // The drive (through `relay`) sits at table 5 seat 0 and wins a 25-cent bet from a bare
    // peer who concedes; then it waits under the lost-connection cover for the test to let it
    // click. Its uid and name as the server gave them, and the peer.
    struct BetWon {
        std::string driveUid, driveName;
        std::unique_ptr<LoopbackClient> peer;
        proto::LoginResult peerLogin;
    };
    void WinABet(TcpRelay& relay, BetWon& won) {
        const int serverPort = gamePort;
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
                   // The list draws the records it was given in its own frame step, after
                   // the frame that took them.
                   "1 wait 2\n"
                   "1 read lobbyProfileDisp\n"
                   "1 read commonCtrl/playerList\n");
        gamePort = serverPort;
        AwaitServer("sat at table 5 seat 0");

        // The peer, a guest as the client logs in one: "Guest" and a uid of its own making.
        won.peer = std::make_unique<LoopbackClient>(gamePort, kAddend, kCode);
        ASSERT_TRUE(won.peer->connected());
        const std::optional<proto::LoginResult> peerLogin = LogIn(*won.peer, "Guest", "peer-clock-uid");
        ASSERT_TRUE(peerLogin);
        won.peerLogin = *peerLogin;
        LoopbackClient& peer = *won.peer;
        const std::string peerUid = peerLogin->uid;
        peer.Send(peer.Msg(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{peerUid, kTable, 1}));
        peer.Send(peer.Msg(proto::mSG_GAME_PROPOSEBET_SEND, proto::SeatNumber{kTable, 1, kBet}));
        AwaitServer("accepts a bet of 25 at table 5");
        peer.Send(peer.Msg(proto::mSG_PRESSED_START_SEND, proto::SeatNumber{kTable, 1, 1}));
        AwaitServer("game starts at table 5");
        peer.Send(peer.Msg(proto::mSG_PRESSED_CONCEDE_SEND, proto::TableNumber{kTable, 1}));
        AwaitServer("bet of 25 at table 5 paid");
        AwaitDrive(0, "has Conceded");

        const std::string before = readAll(work / "server.log");
        const auto sat = logmatch::search(linesWith(before, "sat at table 5 seat 0").at(0), "#[0-9]+ ([^ :]+): sat at");
        ASSERT_FALSE(sat.empty());
        won.driveUid = sat[1];
        const auto named = logmatch::search(before, "#[0-9]+ [^ :]*: logged in as \"([^\"]+)\"");
        ASSERT_FALSE(named.empty()) << before;
        won.driveName = named[1];
        ASSERT_NE(before.find("paid: " + won.driveUid + " has 50025, " + peerUid + " has 49975"), std::string::npos)
            << before;
    }

    // The winner is back as himself: his record given back under his name at each login after
    // the first (`logins` in all), his uid never taken for another's, and his panel showing
    // $500.25 and the rating 1210.
    void ExpectTheWinnerBack(const BetWon& won, const std::string& serverLog, const std::string& driveLog,
                             std::size_t logins = 2) {
        EXPECT_EQ(childprocess::countOf(serverLog, "guest " + won.driveUid + " gets his record back: cash 50025, rating 1210"),
                  logins - 1)
            << serverLog;
        EXPECT_EQ(childprocess::countOf(serverLog, "logged in as \"" + won.driveName + "\""), logins)
            << "his name again\n"
            << serverLog;
        EXPECT_EQ(serverLog.find("is in use; given"), std::string::npos) << serverLog;
        const auto panel = linesWith(driveLog, "read lobbyProfileDisp: ");
        ASSERT_EQ(panel.size(), 1u) << Tail(drives[0].output);
        EXPECT_NE(panel[0].find("$500.25"), std::string::npos) << panel[0];
        EXPECT_NE(panel[0].find("1210"), std::string::npos) << panel[0];
    }
};

// Each login's answer among the frames the server sent on one connection.
std::vector<proto::LoginResult> loginAnswers(const std::vector<std::uint8_t>& bytes) {
    proto::FrameReader reader(kAddend, 1 << 20);
    std::vector<proto::LoginResult> answers;
    for (auto& payload : reader.Feed(bytes.data(), bytes.size())) {
        MyByteArray m(std::move(payload));
        m.setEndian(kit::Endian::Big);
        if (proto::Header::Read(m).id == proto::mSG_LOGIN_RESULT) answers.push_back(proto::LoginResult::Read(m));
    }
    return answers;
}

// How the connection is cut: each side with a FIN or a reset, the server's side first (the
// server has let the player go when he clicks) or both at once.
struct Cut {
    TcpRelay::Close how;
    bool together;
};
void PrintTo(const Cut& cut, std::ostream* os) {
    *os << (cut.together ? "both sides at once, " : "the server's side first, ")
        << (cut.how == TcpRelay::Close::Fin ? "FIN" : "reset");
}
class GuestRecordEndToEnd : public GuestRecordRun, public ::testing::WithParamInterface<Cut> {};

TEST_P(GuestRecordEndToEnd, AGuestCutOffComesBackWithHisRecord) {
    TcpRelay relay(gamePort);
    BetWon won;
    ASSERT_NO_FATAL_FAILURE(WinABet(relay, won));
    const std::string driveUid = won.driveUid;
    const std::string peerUid = won.peerLogin.uid, peerName = won.peerLogin.name;
    std::unique_ptr<LoopbackClient>& peer = won.peer;

    // The cut: the server hears its side end and logs the player out; then the client's ends.
    relay.CutServerSide(GetParam().how);
    if (!GetParam().together) AwaitServer("logged out: " + driveUid);
    relay.CutClientSide(GetParam().how);
    AwaitDrive(0, "the lost-connection cover shows");
    AwaitServer("logged out: " + driveUid);
    childprocess::closeInput(drives[0]);
    EXPECT_EQ(childprocess::waitFor(drives[0], kWaitProcessorSeconds), 0) << Tail(drives[0].output);

    const std::string serverLog = readAll(work / "server.log");
    ExpectTheWinnerBack(won, serverLog, readAll(drives[0].output));
    // His key came as his password to a server that had already let the old connection go: it
    // took nothing over.
    EXPECT_EQ(serverLog.find("comes back with his key"), std::string::npos) << serverLog;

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

// The drop only the client sees: the relay resets the client's side and keeps the server's
// open and silent, so the server still holds the player seated when his click on the cover
// logs in again. The key his login was given proves him: the old connection ends as a drop,
// and he is back under his name with his record, his old self gone from the room. The loser,
// whose connection the server also still holds, comes back the same way with his own key; a
// login with no key or a wrong one meanwhile is a new guest and ends nothing. No key shows
// in the server's log, in another client's messages or in the client's trace.
class KeyedWayBackEndToEnd : public GuestRecordRun {};

TEST_F(KeyedWayBackEndToEnd, ADropOnlyTheClientSawEndsTheOldConnectionAndHeIsBack) {
    TcpRelay relay(gamePort);
    BetWon won;
    ASSERT_NO_FATAL_FAILURE(WinABet(relay, won));
    LoopbackClient& peer = *won.peer;
    const proto::LoginResult& loser = won.peerLogin;

    relay.CutClientSide(TcpRelay::Close::Rst);
    AwaitDrive(0, "the lost-connection cover shows");
    ASSERT_TRUE(peer.RoundTrip("the server still holds him"));
    EXPECT_EQ(readAll(work / "server.log").find("logged out: " + won.driveUid), std::string::npos)
        << "the server saw nothing of the drop";
    peer.Clear();
    childprocess::closeInput(drives[0]);
    EXPECT_EQ(childprocess::waitFor(drives[0], kWaitProcessorSeconds), 0) << Tail(drives[0].output);

    std::string serverLog = readAll(work / "server.log");
    EXPECT_NE(serverLog.find("guest " + won.driveUid + " comes back with his key"), std::string::npos)
        << Tail(work / "server.log");
    const std::string driveLog = readAll(drives[0].output);
    ExpectTheWinnerBack(won, serverLog, driveLog);
    // His own list holds him once, and the peer.
    const auto list = linesWith(driveLog, "read commonCtrl/playerList: ");
    ASSERT_EQ(list.size(), 1u) << Tail(drives[0].output);
    EXPECT_EQ(childprocess::countOf(list[0], won.driveName), 1u) << list[0];
    EXPECT_NE(list[0].find(loser.name), std::string::npos) << list[0];

    // The peer's room: the old self went, the new one came, with the record.
    const std::vector<proto::LoginResult> first = loginAnswers(relay.FromServer(0));
    const std::vector<proto::LoginResult> again = loginAnswers(relay.FromServer(1));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].uid, won.driveUid);
    const auto gone = peer.WaitFor(proto::mSG_USER_LOGOUT);
    ASSERT_TRUE(gone);
    MyByteArray goneMessage = *gone;
    EXPECT_EQ(proto::UserLogout::Read(goneMessage).idx, first[0].idx);
    const auto arrived = peer.WaitFor(proto::mSG_USER_LOGIN);
    ASSERT_TRUE(arrived);
    MyByteArray arrivedMessage = *arrived;
    const proto::UserRecord newSelf = proto::UserRecord::Read(arrivedMessage);
    EXPECT_EQ(newSelf.idx, again[0].idx);
    EXPECT_EQ(newSelf.vcash, 50025);

    // The loser's live connection is not taken over without its key.
    const struct {
        const char* what;
        std::string password;
    } strangers[] = {{"no key", ""}, {"a wrong key", std::string(32, '0')}, {"the winner's key", first[0].reason}};
    for (const auto& stranger : strangers) {
        SCOPED_TRACE(stranger.what);
        LoopbackClient other(gamePort, kAddend, kCode);
        const std::optional<proto::LoginResult> fresh = LogIn(other, loser.name, loser.uid, stranger.password);
        ASSERT_TRUE(fresh);
        EXPECT_NE(fresh->uid, loser.uid);
        EXPECT_EQ(fresh->vcash, 50000);
        EXPECT_TRUE(peer.RoundTrip(std::string("still here after ") + stranger.what));
    }
    // With it, the loser is back with $499.75, and his old connection is ended.
    LoopbackClient mirror(gamePort, kAddend, kCode);
    const std::optional<proto::LoginResult> back = LogIn(mirror, loser.name, loser.uid, loser.reason);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->uid, loser.uid);
    EXPECT_EQ(back->name, loser.name);
    EXPECT_EQ(back->vcash, 49975);
    EXPECT_EQ(back->rating, 1190);
    EXPECT_TRUE(peer.WaitClosed(60));

    // The keys: in no log line of the server, in nothing another client heard, not in the trace.
    serverLog = readAll(work / "server.log");
    std::string driveHeard;
    for (std::size_t i = 0; i < 2; ++i) {
        const std::vector<std::uint8_t> bytes = relay.FromServer(i);
        driveHeard.append(bytes.begin(), bytes.end());
    }
    for (const std::string& key : {first[0].reason, again[0].reason, loser.reason, back->reason}) {
        ASSERT_EQ(key.size(), 32u);
        EXPECT_EQ(serverLog.find(key), std::string::npos);
        EXPECT_EQ(driveLog.find(key), std::string::npos);
        for (const MyByteArray& m : mirror.inbox())
            EXPECT_EQ(std::string(m.bytes().begin(), m.bytes().end()).find(key), std::string::npos);
    }
    for (const std::string& key : {loser.reason, back->reason})
        EXPECT_EQ(driveHeard.find(key), std::string::npos) << "the drive heard another's key";
    for (const std::string& key : {first[0].reason, again[0].reason})
        for (const MyByteArray& m : peer.inbox())
            EXPECT_EQ(std::string(m.bytes().begin(), m.bytes().end()).find(key), std::string::npos);
}

// The way back's own answer cut on its way: the drop only the client sees, then half the answer
// to the click's login (which took the old connection over and carried a new key) and a reset
// of the client's side again, once or twice in a row, while the server holds each connection
// the way back made. The client asks again with the key it holds, the one it came with, and
// that key still takes over the connection it made: the one click brings him back with the won
// bet's cash and rating, and no list (his own, the peer's) shows an old self.
class KeyedWayBackCutAgainEndToEnd : public GuestRecordRun, public ::testing::WithParamInterface<int> {};

TEST_P(KeyedWayBackCutAgainEndToEnd, AWayBackWhoseAnswerIsCutStillBringsHimBack) {
    const int cuts = GetParam();
    TcpRelay relay(gamePort);
    BetWon won;
    ASSERT_NO_FATAL_FAILURE(WinABet(relay, won));
    LoopbackClient& peer = *won.peer;

    relay.CutClientSideMidMessage(proto::mSG_LOGIN_RESULT, cuts);
    relay.CutClientSide(TcpRelay::Close::Rst);
    AwaitDrive(0, "the lost-connection cover shows");
    childprocess::closeInput(drives[0]);
    EXPECT_EQ(childprocess::waitFor(drives[0], kWaitProcessorSeconds), 0) << Tail(drives[0].output);

    const std::string serverLog = readAll(work / "server.log");
    const std::string driveLog = readAll(drives[0].output);
    EXPECT_EQ(childprocess::countOf(driveLog, "press on disconnectCtrl"), 1u) << "one click";
    EXPECT_EQ(childprocess::countOf(serverLog, "guest " + won.driveUid + " comes back with his key"),
              static_cast<std::size_t>(cuts + 1))
        << Tail(work / "server.log");
    ExpectTheWinnerBack(won, serverLog, driveLog, static_cast<std::size_t>(cuts + 2));
    // Each connection of the way back had its login answered with his record; the client read
    // only the last answer.
    for (int i = 1; i <= cuts + 1; ++i) {
        const std::vector<proto::LoginResult> answers = loginAnswers(relay.FromServer(static_cast<std::size_t>(i)));
        ASSERT_EQ(answers.size(), 1u) << "connection " << i;
        EXPECT_EQ(answers[0].uid, won.driveUid) << "connection " << i;
        EXPECT_EQ(answers[0].vcash, 50025) << "connection " << i;
    }
    const proto::LoginResult last = loginAnswers(relay.FromServer(static_cast<std::size_t>(cuts + 1))).at(0);

    // His own list holds him once.
    const auto list = linesWith(driveLog, "read commonCtrl/playerList: ");
    ASSERT_EQ(list.size(), 1u) << Tail(drives[0].output);
    EXPECT_EQ(childprocess::countOf(list[0], won.driveName), 1u) << list[0];
    // The peer's list, as the room told it: every old self had gone when the last one came
    // (who went in turn when the drive ended).
    ASSERT_TRUE(peer.RoundTrip("after the way back"));
    std::vector<std::int32_t> present;
    bool lastCame = false;
    for (MyByteArray m : peer.inbox()) {
        m.setPosition(0);
        const std::int32_t id = proto::Header::Read(m).id;
        if (id == proto::mSG_USER_DETAILS_GRP) {
            for (const proto::UserRecord& r : proto::UserDetailsGroup::Read(m).records)
                if (r.uid == won.driveUid) present.push_back(r.idx);
        } else if (id == proto::mSG_USER_LOGIN) {
            const proto::UserRecord r = proto::UserRecord::Read(m);
            if (r.idx == last.idx) {
                EXPECT_EQ(present, std::vector<std::int32_t>{}) << "an old self in the peer's list";
                EXPECT_EQ(r.vcash, 50025);
                lastCame = true;
            }
            if (r.uid == won.driveUid) present.push_back(r.idx);
        } else if (id == proto::mSG_USER_LOGOUT) {
            std::erase(present, proto::UserLogout::Read(m).idx);
        }
    }
    EXPECT_TRUE(lastCame);
    EXPECT_EQ(present, std::vector<std::int32_t>{}) << "the drive has ended";
}

INSTANTIATE_TEST_SUITE_P(Cuts, KeyedWayBackCutAgainEndToEnd, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 1 ? "Once" : "TwiceInARow");
                         });

INSTANTIATE_TEST_SUITE_P(Cut, GuestRecordEndToEnd,
                         ::testing::Values(Cut{TcpRelay::Close::Fin, false}, Cut{TcpRelay::Close::Rst, false},
                                           Cut{TcpRelay::Close::Rst, true}),
                         [](const ::testing::TestParamInfo<Cut>& info) {
                             return std::string(info.param.together ? "BothAtOnce" : "") +
                                    (info.param.how == TcpRelay::Close::Fin ? "ByFin" : "ByReset");
                         });

} // namespace
