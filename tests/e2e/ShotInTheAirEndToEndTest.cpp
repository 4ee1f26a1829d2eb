// End to end: a player goes while a shot rolls, and the real client that stays sees the shot
// end, then the result. The one who goes is a bare loopback peer: he drops his connection the
// moment the strike reaches him, long before any client could report the shot's rest. The one
// who stays is baize-drive. The server ends the shot on its own copy of the table, as it ends a
// shot whose report is overdue: the rack goes as that shot decides, and with it (a race to 1)
// the match and the bet.
//
// Seed 5: table 5's game starts with rack 571 and seat 1 breaking; every shot exact.
#include "devserver/LoopbackClient.h"
#include "ServerTable.h"
#include "proto/GameMessages.h"
#include "proto/TableMessages.h"
#include "rules/Judgement.h"
#include "support/DriveLogLines.h"
#include "support/DriveRunFixture.h"
#include "support/LogMatch.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kAddend = 4321;
constexpr std::int32_t kCode = 77;
constexpr std::int32_t kTable = 5;
constexpr std::int32_t kRack = 571;
constexpr std::int32_t kBet = 25;  // cents

using childprocess::linesWith;
using childprocess::readAll;

// A 9-ball break of rack kRack by seat 1 that wins the rack, as an honest client finds it on
// its own copy of the table.
std::optional<RelayedStrike> WinningBreakOfSeat1() {
    for (int dy = -30; dy <= 30; dy += 2) {
        for (float side : {0.0f, 0.2f, -0.2f, 0.4f, -0.4f}) {
            ServerTable trial(kTable);
            trial.Rack(1, kRack, false, 0);
            rules::RackState rules = rules::NewRack(1, false);
            RelayedStrike s;
            s.tableIdx = kTable;
            s.Q[0] = static_cast<float>(trial.console().ball(0)->m_P.x);
            s.Q[1] = static_cast<float>(trial.console().ball(0)->m_P.y);
            s.P[0] = static_cast<float>(trial.console().ball(1)->m_P.x);
            s.P[1] = static_cast<float>(trial.console().ball(1)->m_P.y) + static_cast<float>(dy);
            s.R[0] = side;
            s.power = 100;
            s.calledPocket = -1;
            if (trial.Simulate(s) != ServerTable::Run::Rested) continue;
            proto::RestState rest = trial.Report();
            rest.rules = 1;
            rest.target = "all";
            rest.turn1P = 0;
            rest.rulesValue = rules.ReportedValue();
            MyByteArray wire;
            rest.Write(wire);
            wire.setPosition(0);
            if (!trial.Apply(proto::RestState::Read(wire)).empty()) continue;
            if (trial.Judge(rules, rules::ShotFacts{false, false, -1}).winnerSeat == 1) return s;
        }
    }
    return std::nullopt;
}

class ShotInTheAirEndToEnd : public DriveRunFixture {
protected:
    void SetUp() override {
        // The server and the drive take the frame's addend and the message code from here,
        // so the peer speaks their protocol.
        setenv("BAIZE_FRAME_ADDEND", std::to_string(kAddend).c_str(), 1);
        setenv("BAIZE_MESSAGE_CODE", std::to_string(kCode).c_str(), 1);
        // Guests start at the betting level and with $500.00, so the standing lines show cents.
        StartServer("5", {"--starting-level", "3", "--starting-cash", "50000"});
    }

    // The drive's script up to its Start: it accepts the peer's bet first.
    static std::string SitAndAcceptTheBet(const std::string& before, int seat) {
        return "1 join 5\n" + before + "1 sit " + std::to_string(seat) +
               "\n"
               "1 press proposeBetDlg/yes_btn\n"
               "1 hear \"UpdateBet Myself, Bet: " +
               std::to_string(kBet) +
               "\"\n"
               "1 start\n";
    }

    // The peer logs in, sits in `seat` beside the drive, offers the bet, waits for it to be
    // taken and presses Start; the game starts.
    void PeerSitsAndBets(int seat) {
        peer = std::make_unique<LoopbackClient>(gamePort, kAddend, kCode);
        ASSERT_TRUE(peer->connected());
        peer->SendLogin("Peer", "");
        auto login = peer->WaitFor(proto::mSG_LOGIN_RESULT);
        ASSERT_TRUE(login);
        const proto::LoginResult result = proto::LoginResult::Read(*login);
        peerUid = result.uid;
        peerName = result.name;
        peer->Send(peer->Msg(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{peerUid, kTable, seat}));
        peer->Send(peer->Msg(proto::mSG_GAME_PROPOSEBET_SEND, proto::SeatNumber{kTable, seat, kBet}));
        ASSERT_TRUE(PeerAwaits(proto::mSG_GAME_PROPOSEBET_RECEIVE, [](MyByteArray m) {
            const proto::ProposeBet r = proto::ProposeBet::Read(m);
            return r.kind == 1 && r.amount == kBet;
        })) << Tail(work / "server.log");
        peer->Send(peer->Msg(proto::mSG_PRESSED_START_SEND, proto::SeatNumber{kTable, seat, 1}));
        AwaitServer("game starts at table 5, rack 571, seat 1 breaks");
    }

    // The peer waits on what the drive does: as long as the drive runs and has not spent the
    // harness's limit of processor time in the wait, as the harness's own waits give up, so a
    // loaded machine that only slows the drive fails nothing.
    std::optional<MyByteArray> PeerAwaits(std::int32_t id, const std::function<bool(MyByteArray)>& match = {}) {
        const double before = drives.empty() ? 0 : childprocess::processorSeconds(drives[0]);
        while (true) {
            if (auto m = peer->WaitFor(id, 1, match)) return m;
            if (peer->closedByServer() || drives.empty() || !childprocess::running(drives[0]) ||
                childprocess::processorSeconds(drives[0]) - before > kWaitProcessorSeconds)
                return std::nullopt;
        }
    }

    // The peer's connection drops as a killed client's does.
    void PeerDrops() { peer.reset(); }

    void ReadLogs() {
        serverLog = readAll(work / "server.log");
        driveLog = readAll(drives[0].output);
        const auto sat = linesWith(serverLog, "sat at table 5 seat " + std::to_string(driveSeat));
        ASSERT_EQ(sat.size(), 1u) << serverLog;
        const auto uid = logmatch::search(sat[0], "#[0-9]+ ([^ :]+): sat at");
        ASSERT_FALSE(uid.empty()) << sat[0];
        driveUid = uid[1];
    }

    // The server ended shot `restState` on its copy when the peer went, and the drive played
    // that shot out to the very same rest before it showed the result: the peer's rack won by
    // `winner`'s play, the match and the bet with it, on the server and on the drive's screen.
    void ExpectTheShotEndedThenTheResult(int restState, bool peerWins) {
        const std::string ended = "rest state " + std::to_string(restState) +
                                  " at table 5 taken from the server's copy \\(([0-9a-f]+)\\): seat " +
                                  std::to_string(1 - driveSeat) + " leaves the match first";
        const auto copy = logmatch::search(serverLog, ended);
        ASSERT_FALSE(copy.empty()) << "the server did not end the rolling shot on its copy\n" << serverLog;
        const std::string report = "rest state " + std::to_string(restState) + " at table 5 reported by seat " +
                                   std::to_string(driveSeat) + ": " + copy[1];
        EXPECT_NE(serverLog.find(report), std::string::npos)
            << "the staying client played the shot out to the server's rest state\n" << serverLog;
        EXPECT_EQ(serverLog.find("wins a conceded"), std::string::npos) << "won by play, nothing conceded";
        const int winSeat = peerWins ? 1 - driveSeat : driveSeat;
        EXPECT_EQ(linesWith(serverLog, std::string("wins a rack at table 5: ") + (winSeat == 0 ? "1-0" : "0-1") +
                                           " (race to 1), match over")
                      .size(),
                  1u)
            << serverLog;
        const auto paid = linesWith(serverLog, "bet of " + std::to_string(kBet) + " at table 5 paid: ");
        ASSERT_EQ(paid.size(), 1u) << serverLog;
        const std::string& winnerUid = peerWins ? peerUid : driveUid;
        const std::string& loserUid = peerWins ? driveUid : peerUid;
        EXPECT_NE(paid[0].find(winnerUid + " has 50025"), std::string::npos) << paid[0];
        EXPECT_NE(paid[0].find(loserUid + " has 49975"), std::string::npos) << paid[0];

        // The stayer's screen: its own report of the shot's rest, then the result.
        const std::vector<std::string> seen = drivelog::verdicts(driveLog);
        const std::string winnerName = peerWins ? peerName : "";
        auto won = std::find_if(seen.begin(), seen.end(), [&](const std::string& v) {
            return v.find("Wins") != std::string::npos && (winnerName.empty() || v.find(winnerName) != std::string::npos);
        });
        ASSERT_NE(won, seen.end()) << "the drive shows the winner\n" << Tail(drives[0].output);
        for (const std::string& v : seen) EXPECT_EQ(v.find("Conceded"), std::string::npos) << v;
        const std::size_t reported = driveLog.rfind("ShellSendToQueue Balls");
        const std::size_t shown = driveLog.find(*won);
        ASSERT_NE(reported, std::string::npos) << Tail(drives[0].output);
        EXPECT_LT(reported, shown) << "the shot ended on the stayer's screen before its result showed";
        const std::vector<std::string> standings = drivelog::standings(driveLog);
        ASSERT_EQ(standings.size(), 2u) << Tail(drives[0].output);
        for (const std::string& s : standings) {
            const bool peerLine = s.rfind(peerName + " ", 0) == 0;
            EXPECT_NE(s.find(peerLine == peerWins ? "vCash: $500.25" : "vCash: $499.75"), std::string::npos) << s;
        }
    }

    std::unique_ptr<LoopbackClient> peer;
    std::string peerUid, peerName, driveUid, serverLog, driveLog;
    int driveSeat = 0;
};

// 9-ball: the peer breaks in seat 1 with a break that wins the rack, and his connection drops
// as the strike comes back to him. The rack, the match and the bet are his.
TEST_F(ShotInTheAirEndToEnd, TheStrikerDropsWhileHisWinningShotRolls) {
    const std::optional<RelayedStrike> golden = WinningBreakOfSeat1();
    ASSERT_TRUE(golden) << "no winning break of rack " << kRack;
    driveSeat = 0;
    StartDrive("stayer", SitAndAcceptTheBet("1 setup 1 1 0\n", 0) + "1 quit\n", {"--hold-quit"});
    AwaitServer("sat at table 5 seat 0");
    AwaitServer("set up: game type 1");
    ASSERT_NO_FATAL_FAILURE(PeerSitsAndBets(1));

    peer->Send(peer->Msg(proto::mSG_GAME_STRIKE_SEND, proto::GameStrikeSend{peerUid, *golden}));
    ASSERT_TRUE(PeerAwaits(proto::mSG_GAME_STRIKE_RECEIVE)) << Tail(work / "server.log");
    PeerDrops();
    ReleaseHeldDrives();
    ASSERT_NO_FATAL_FAILURE(ReadLogs());
    ExpectTheShotEndedThenTheResult(1, true);
}

// 8-ball: the drive breaks in seat 1 and pots nothing; the peer lets his clock run out, and the
// drive, with the ball in hand, sends the 8 down off the 15 on the open table: a lost rack. The
// peer's connection drops as that strike reaches him. The rack, the match and the bet are his.
TEST_F(ShotInTheAirEndToEnd, TheOpponentDropsWhileTheStrikersLosingShotRolls) {
    driveSeat = 1;
    StartDrive("stayer",
               SitAndAcceptTheBet("", 1) +
                   "1 strike 182.98 98 0 0 0\n"
                   "1 strike -169.59 74.6 0 0 0\n"
                   "1 quit\n",
               {"--hold-quit"});
    AwaitServer("sat at table 5 seat 1");
    ASSERT_NO_FATAL_FAILURE(PeerSitsAndBets(0));

    ASSERT_TRUE(PeerAwaits(proto::mSG_GAME_STRIKE_RECEIVE)) << "the break";
    ASSERT_TRUE(PeerAwaits(proto::mSG_GAME_BALLS_RECEIVE)) << "the break's rest";
    peer->Send(peer->Msg(proto::mSG_GAME_TIME_UP_SEND, proto::OneNumber{kTable}));
    ASSERT_TRUE(PeerAwaits(proto::mSG_GAME_TIME_UP_RECEIVE));
    ASSERT_TRUE(PeerAwaits(proto::mSG_GAME_STRIKE_RECEIVE)) << "the losing shot";
    PeerDrops();
    ReleaseHeldDrives();
    ASSERT_NO_FATAL_FAILURE(ReadLogs());
    ExpectTheShotEndedThenTheResult(2, true);
}

} // namespace
