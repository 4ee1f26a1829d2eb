// End to end: a player leaves a 25-cent bet's match by the table's cross while a shot rolls
// (his own or his opponent's), in a race to 1 or 2. The server ends the shot on its copy and
// the match goes to the one who stays; the leaver's client drops the held game over with the
// table, and its online-player list must still show both players at the cash the server paid
// them. The leaver is the real client (baize-drive); his opponent a bare loopback peer.
//
// Seed 5: table 5's game starts with rack 571 and seat 1 breaking.
#include "devserver/LoopbackClient.h"
#include "proto/GameMessages.h"
#include "proto/TableMessages.h"
#include "support/DriveRunFixture.h"
#include "support/LogMatch.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr std::int32_t kLeaverAddend = 4321;
constexpr std::int32_t kLeaverCode = 77;
constexpr std::int32_t kLeaverTable = 5;
constexpr std::int32_t kLeaverBet = 25;  // cents

using childprocess::linesWith;
using childprocess::readAll;

struct LeaveCase {
    bool ownShot;
    int raceTo;
};

class LeaverRecordsEndToEnd : public DriveRunFixture, public ::testing::WithParamInterface<LeaveCase> {
protected:
    void SetUp() override {
        setenv("BAIZE_FRAME_ADDEND", std::to_string(kLeaverAddend).c_str(), 1);
        setenv("BAIZE_MESSAGE_CODE", std::to_string(kLeaverCode).c_str(), 1);
        StartServer("5", {"--starting-level", "3", "--starting-cash", "50000"});
    }
};

TEST_P(LeaverRecordsEndToEnd, TheLeaversListShowsBothPlayersAtThePayment) {
    const LeaveCase c = GetParam();
    // Seat 1 breaks: the drive sits there to leave while its own break rolls.
    const int driveSeat = c.ownShot ? 1 : 0, peerSeat = 1 - driveSeat;
    const std::string waitForTheShot =
        c.ownShot ? "1 strike 182.98 98 0 0 0\n" : "1 hear \"message_id: " + std::to_string(proto::mSG_GAME_STRIKE_RECEIVE) + ",\"\n";
    StartDrive("leaver", "1 join 5\n"
                         "1 setup 1 " + std::to_string(c.raceTo) + " 0\n" +
                         // A race past 1, once the table has it, is put to whoever sits down.
                         (c.raceTo > 1 ? "1 hear \"Table Setup Changed - Race To: 2\"\n" : "") +
                         "1 sit " + std::to_string(driveSeat) + "\n" +
                         (c.raceTo > 1 ? "1 press joinTableDlg/btnYes\n" : "") +
                         "1 press proposeBetDlg/yes_btn\n"
                         "1 hear \"UpdateBet Myself, Bet: 25\"\n"
                         "1 start\n" + waitForTheShot +
                         "1 press cross_spr\n"
                         "1 press exitTableDlg/btnYes\n"
                         "1 hear \"lobby shown\" 2\n"
                         // The chat line comes back after all the server sent before it.
                         "1 say \"back in the lobby\"\n"
                         "1 hear \"- back in the lobby\"\n"
                         "1 read commonCtrl/playerList\n");
    AwaitServer("sat at table 5 seat " + std::to_string(driveSeat));
    AwaitServer("set up: game type 1");

    LoopbackClient peer(gamePort, kLeaverAddend, kLeaverCode);
    ASSERT_TRUE(peer.connected());
    peer.SendLogin("Guest", "peer-clock-uid");
    const auto login = peer.WaitFor(proto::mSG_LOGIN_RESULT);
    ASSERT_TRUE(login);
    MyByteArray m = *login;
    const proto::LoginResult result = proto::LoginResult::Read(m);
    peer.Send(peer.Msg(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{result.uid, kLeaverTable, peerSeat}));
    peer.Send(peer.Msg(proto::mSG_GAME_PROPOSEBET_SEND, proto::SeatNumber{kLeaverTable, peerSeat, kLeaverBet}));
    AwaitServer("accepts a bet of 25 at table 5");
    peer.Send(peer.Msg(proto::mSG_PRESSED_START_SEND, proto::SeatNumber{kLeaverTable, peerSeat, 1}));
    AwaitServer("game starts at table 5, rack 571, seat 1 breaks");
    if (!c.ownShot) peer.Send(peer.Msg(proto::mSG_GAME_STRIKE_SEND, OrdinaryBreak(result.uid, kLeaverTable)));
    AwaitServer("strike at table 5 relayed");
    EXPECT_EQ(childprocess::waitFor(drives[0], kWaitProcessorSeconds), 0) << Tail(drives[0].output);

    const std::string serverLog = readAll(work / "server.log");
    EXPECT_NE(serverLog.find("taken from the server's copy"), std::string::npos) << "the shot rolled at the exit\n"
                                                                                  << serverLog;
    const auto paid = logmatch::search(serverLog, "bet of 25 at table 5 paid: (\\S+) has ([0-9]+), (\\S+) has ([0-9]+)");
    ASSERT_FALSE(paid.empty()) << serverLog;
    auto dollars = [](const std::string& cents) {
        const int n = std::stoi(cents);
        const std::string frac = std::to_string(100 + n % 100).substr(1);
        return "$" + std::to_string(n / 100) + "." + frac;
    };
    const auto list = linesWith(readAll(drives[0].output), "read commonCtrl/playerList: ");
    ASSERT_EQ(list.size(), 1u) << Tail(drives[0].output);
    // Both rows, each at the cash the server paid.
    EXPECT_NE(list[0].find(dollars(paid[2])), std::string::npos) << paid[0] << "\n" << list[0];
    EXPECT_NE(list[0].find(dollars(paid[4])), std::string::npos) << paid[0] << "\n" << list[0];
    // And at the ratings after the match: one winner, one loser, both from 1200.
    EXPECT_NE(list[0].find("|R| 1210"), std::string::npos) << list[0];
    EXPECT_NE(list[0].find("|R| 1190"), std::string::npos) << list[0];
}

INSTANTIATE_TEST_SUITE_P(Leave, LeaverRecordsEndToEnd,
                         ::testing::Values(LeaveCase{true, 1}, LeaveCase{true, 2}, LeaveCase{false, 1}, LeaveCase{false, 2}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) {
                             return std::string(info.param.ownShot ? "OwnShot" : "OpponentsShot") + "RaceTo" +
                                    std::to_string(info.param.raceTo);
                         });

} // namespace
