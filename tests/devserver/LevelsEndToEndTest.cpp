// End to end: a won match raises the winner's level by the development server's rule, and the
// winner's client shows it at once under the table. baize-devserver (seed 5, exact shots) and
// two headless clients (baize-drive --guest) play the README's 8-ball game, race to 1: seat 1
// breaks, seat 0 sends the 8-ball down early and loses. The winner's rack and match bring 150
// points, a new guest's level 1 ends at 100: level 2 with 50 of its 282.
//
// Waits are on lines in the processes' logs, with limits that only stop a run gone wrong.
#include "support/DriveRunFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace childprocess;

class LevelsEndToEnd : public DriveRunFixture {
protected:
    void SetUp() override { StartServer("5"); }
};

} // namespace

TEST_F(LevelsEndToEnd, TheMatchWinnersLevelBarShowsTheServersPointsAtOnce) {
    // Each player stays until his client has shown what is checked below: the level comes
    // after the match's end, and a quick quit would leave before it, however the two
    // programs' speeds fall.
    StartDrive("seat0", "1 join 5\n1 sit 0\n1 start\n1 strike -169.59 74.6 0 0 0\n1 hear \"has reached level 2!\"\n1 quit\n",
               {"--hold-quit"});
    AwaitServer("sat at table 5 seat 0");
    if (HasFatalFailure()) return;
    StartDrive("seat1",
               "2 join 5\n2 sit 1\n2 start\n2 strike 182.98 98 0 0 0\n2 hear \"has reached level 2!\"\n"
               "2 hear \"level 2: 50 / 282 XP\"\n2 hear \"Congratulations, you can now access Text Colours.\"\n2 quit\n",
               {"--hold-quit"});
    ReleaseHeldDrives();
    if (HasFatalFailure()) return;

    const std::string serverLog = readAll(work / "server.log");
    ASSERT_EQ(linesWith(serverLog, "wins a rack at table 5: 0-1 (race to 1), match over").size(), 1u) << serverLog;
    const std::string winner = readAll(work / "seat1.log"), loser = readAll(work / "seat0.log");

    // The level bar of the winner went from level 1's empty bar to level 2's, without a new
    // join of the table.
    const auto joined = winner.find("level 1: 0 / 100 XP");
    const auto raised = winner.find("level 2: 50 / 282 XP");
    EXPECT_NE(joined, std::string::npos) << Tail(work / "seat1.log");
    EXPECT_NE(raised, std::string::npos) << "the winner's level bar after the match\n" << Tail(work / "seat1.log");
    EXPECT_LT(joined, raised);
    EXPECT_EQ(linesWith(winner, "has reached level 2!").size(), 1u) << Tail(work / "seat1.log");
    EXPECT_EQ(linesWith(winner, "Congratulations, you can now access Text Colours.").size(), 1u) << Tail(work / "seat1.log");

    // The loser's client announces the winner's level; his own stays as it was.
    EXPECT_EQ(linesWith(loser, "has reached level 2!").size(), 1u) << Tail(work / "seat0.log");
    EXPECT_TRUE(linesWith(loser, "Congratulations").empty());
    EXPECT_EQ(loser.find("level 2: "), std::string::npos);
}
