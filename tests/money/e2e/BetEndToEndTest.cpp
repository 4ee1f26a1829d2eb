// End to end: a bet between two headless clients (baize-drive --guest, local mode) through
// baize-devserver on a free loopback port. Seat 1 sits first; seat 0 sits, presses Start,
// presses "Bet", raises the amount with the money box's right arrow and presses OK; seat 1
// presses Yes on the offer; seat 1 breaks and seat 0 drops the 8-ball (the 8-ball rack of the
// game end to end, seed 5), so seat 1 wins the match and the bet. Both clients fly the award
// for the real amount, and both clients and the server agree on both players' cash to the
// cent.
//
// Guests start at the betting level and with $500.00, so the players' standing lines show
// cents. Everything waits on events: the drives on widgets and messages, the test on log
// lines; the time-outs are a generous last resort and say what was waited for.
#include "support/DriveLogLines.h"
#include "support/DriveRunFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kBet = 25;  // cents: 25 presses of the right arrow from the table's bet of 0

using childprocess::linesWith;
using childprocess::readAll;

class BetEndToEnd : public DriveRunFixture {
protected:
    void SetUp() override { StartServer("5", {"--starting-level", "3", "--starting-cash", "50000"}); }
};

TEST_F(BetEndToEnd, ProposedAcceptedPlayedAndPaidAlikeEverywhere) {
    // Start waits for the bet's result: the answer must reach the server before the game.
    StartDrive("seat1",
               "1 join 5\n1 sit 1\n"
               "1 press \"proposeBetDlg/yes_btn\"\n"
               "1 hear \"UpdateBet Myself, Bet: " + std::to_string(kBet) + "\"\n"
               "1 start\n"
               "1 strike 182.98 98 0 0 0\n"
               "1 quit\n",
               {"--hold-quit"});
    AwaitServer("sat at table 5 seat 1");
    std::string raise;
    for (int i = 0; i < kBet; ++i) raise += "1 press \"betNumBox/arrowR\"\n";
    StartDrive("seat0",
               "1 join 5\n1 sit 0\n1 start\n"
               "1 press \"betDisp/betButton\"\n" +
                   raise +
                   "1 press \"betSetDlg/okBtn\"\n"
                   "1 hear \"UpdateBet Myself, Bet: " + std::to_string(kBet) + "\"\n"
                   "1 strike -169.59 74.6 0 0 0\n"
                   "1 quit\n",
               {"--hold-quit"});
    ReleaseHeldDrives();

    const std::string serverLog = readAll(work / "server.log");
    const std::string seat1Log = readAll(work / "seat1.log"), seat0Log = readAll(work / "seat0.log");
    EXPECT_EQ(linesWith(serverLog, "proposes a bet of 25 at table 5").size(), 1u) << serverLog;
    EXPECT_EQ(linesWith(serverLog, "accepts a bet of 25 at table 5").size(), 1u) << serverLog;
    EXPECT_TRUE(linesWith(serverLog, "bet refused").empty()) << serverLog;

    // The server paid the bet: seat 1's player won 25 cents, seat 0's lost them.
    const auto paid = linesWith(serverLog, "bet of 25 at table 5 paid: ");
    ASSERT_EQ(paid.size(), 1u) << serverLog;
    EXPECT_NE(paid[0].find(" has 50025, "), std::string::npos) << paid[0];
    EXPECT_NE(paid[0].find(" has 49975"), std::string::npos) << paid[0];

    for (const std::string* log : {&seat0Log, &seat1Log}) {
        EXPECT_FALSE(linesWith(*log, "UpdateBet Myself, Bet: 25").empty()) << "the bet reached the panel";
        EXPECT_FALSE(linesWith(*log, "bet award 25 from ").empty()) << "the award flies the real amount";
    }
    // Both clients show both players' new cash to the cent, and alike.
    const auto s0 = drivelog::standings(seat0Log), s1 = drivelog::standings(seat1Log);
    ASSERT_EQ(s0.size(), 2u) << Tail(work / "seat0.log");
    EXPECT_EQ(s0, s1);
    EXPECT_NE(s0[0].find("& vCash: $500.25"), std::string::npos) << s0[0];
    EXPECT_NE(s0[1].find("& vCash: $499.75"), std::string::npos) << s0[1];
}

} // namespace
