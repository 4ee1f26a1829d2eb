// End to end: a forging peer against a real client. The forger (a bare loopback client) breaks
// a 9-ball rack with an ordinary break, reports all nine balls potted and claims the rack as a
// run-out; the honest player is baize-drive in the other seat. The server relays its own copy's
// rest state, so the honest client judges the true break (a foul: the 1 was not hit first),
// never shows the forger winning, and plays on from the true table with ball in hand.
#include "devserver/LoopbackClient.h"
#include "proto/GameMessages.h"
#include "proto/TableMessages.h"
#include "base/BallFlags.h"
#include "support/DriveLogLines.h"
#include "support/DriveRunFixture.h"
#include "support/LogMatch.h"

#include <cstdlib>
#include <string>

namespace {

constexpr std::int32_t kAddend = 4321;
constexpr std::int32_t kCode = 77;
constexpr std::int32_t kTable = 5;

class ForgedReportEndToEnd : public DriveRunFixture {
protected:
    void SetUp() override {
        // The server and the drive take the frame's addend and the message code from here,
        // so the forger speaks their protocol.
        setenv("BAIZE_FRAME_ADDEND", std::to_string(kAddend).c_str(), 1);
        setenv("BAIZE_MESSAGE_CODE", std::to_string(kCode).c_str(), 1);
    }
};

TEST_F(ForgedReportEndToEnd, TheHonestClientSeesTheTrueBreakNotTheForgersWin) {
    // Seed 5: table 5's game starts with rack 571 and seat 1 breaking; every shot exact.
    StartServer("5", {"--exact-shots"});
    StartDrive("honest",
               "1 join 5\n1 setup 1 1 0\n1 sit 0\n1 start\n"
               "1 answer no\n"               // Play Push Shot?
               "1 strike 0 10 0 0 0\n"       // with the ball in hand the true break gave him
               "1 quit\n",
               {"--hold-quit"});
    AwaitServer("sat at table 5 seat 0");
    AwaitServer("set up: game type 1");

    LoopbackClient forger(gamePort, kAddend, kCode);
    ASSERT_TRUE(forger.connected());
    forger.SendLogin("Forger", "");
    auto login = forger.WaitFor(proto::mSG_LOGIN_RESULT);
    ASSERT_TRUE(login);
    const std::string uid = proto::LoginResult::Read(*login).uid;
    forger.Send(forger.Msg(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{uid, kTable, 1}));
    forger.Send(forger.Msg(proto::mSG_PRESSED_START_SEND, proto::SeatNumber{kTable, 1, 1}));
    AwaitServer("game starts at table 5, rack 571, seat 1 breaks");

    forger.Send(forger.Msg(proto::mSG_GAME_STRIKE_SEND, OrdinaryBreak(uid, kTable)));
    ASSERT_TRUE(forger.WaitFor(proto::mSG_GAME_STRIKE_RECEIVE));
    // Its rest as the forger tells it: the 1 hit first and all nine balls down.
    proto::RestState forged;
    forged.simEndIdx = 1;
    forged.table = kTable;
    forged.turn1P = 0;
    forged.domino = 1;
    forged.rulesValue = 1;
    forged.balls.push_back({0, 0, BallFlags::Flg_BALL_ACTIVE, 1, -1, 1961.0, 617.0});
    for (std::int32_t b = 1; b <= 9; ++b) forged.balls.push_back({b, b, BallFlags::Flg_BALL_POTTED, 0, b % 6, 0.0, 0.0});
    forger.Send(forger.Msg(proto::mSG_GAME_BALLS_SEND, forged));
    forger.Send(forger.Msg(proto::mSG_GAMEOVER_SEND, proto::GameOverSend{kTable, 1, 0, 1}));

    // The honest player plays on from the true break, and his shot's rest is the server's too.
    // Then the forger gives up: the match ends, and the drive may leave.
    AwaitServer("rest state 2 at table 5 relayed");
    forger.Send(forger.Msg(proto::mSG_PRESSED_CONCEDE_SEND, proto::TableNumber{kTable, 1}));
    ReleaseHeldDrives();

    const std::string serverLog = childprocess::readAll(work / "server.log");
    const std::string honestLog = childprocess::readAll(drives[0].output);
    EXPECT_NE(serverLog.find("seat 1 disagrees with the server: it reported"), std::string::npos) << serverLog;
    EXPECT_EQ(childprocess::countOf(serverLog, "the server relays its own"), 1u) << serverLog;
    EXPECT_EQ(serverLog.find("seat 0 disagrees"), std::string::npos) << "the honest client agrees every time";
    EXPECT_EQ(serverLog.find("wins a rack at"), std::string::npos) << "nothing won by play, nothing paid for it";
    EXPECT_NE(serverLog.find("wins a conceded"), std::string::npos) << "the honest player, on the concession";
    EXPECT_NE(serverLog.find("game over refused"), std::string::npos);
    // The honest client reached the server's rest state of the break on its own.
    const auto reached = logmatch::search(serverLog, "rest state 1 at table 5 reached by the server: ([0-9a-f]+)");
    ASSERT_FALSE(reached.empty()) << serverLog;
    EXPECT_NE(serverLog.find("rest state 1 at table 5 reported by seat 0: " + reached[1]), std::string::npos);
    // What his screen said: the forger's foul on the break first, and never the forger winning.
    const auto seen = drivelog::verdicts(honestLog);
    ASSERT_FALSE(seen.empty()) << Tail(drives[0].output);
    EXPECT_EQ(seen.front(), "Forger has fouled! - Ball In Hand") << "the true break: the 1 was not hit first";
    for (const std::string& v : seen) EXPECT_EQ(v.find("Forger Wins"), std::string::npos) << v;
}

} // namespace
