// The development server's rule for experience and levels: what a won rack and a won match
// bring, where a level ends (the figure the client's level bar shows), the carry into the
// next level, and the level gates it makes reachable by playing.
#include "DevLevels.h"
#include "DevServerFixture.h"
#include "DevServerOptions.h"

#include "base/Levels.h"
#include "base/ShopCatalogue.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct WinCase {
    const char* what;
    std::int32_t level, progress;
    bool match;
    std::int32_t wantLevel, wantProgress;
};

class DevLevelsWin : public ::testing::TestWithParam<WinCase> {};

TEST_P(DevLevelsWin, AddsThePointsAndCarriesThemOver) {
    const WinCase& c = GetParam();
    std::int32_t level = c.level, progress = c.progress;
    DevLevels::Win(level, progress, c.match);
    EXPECT_EQ(level, c.wantLevel);
    EXPECT_EQ(progress, c.wantProgress);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DevLevelsWin,
    ::testing::Values(WinCase{"ARack", 1, 0, false, 1, 50},
                      WinCase{"ARackThatEndsTheLevel", 1, 50, false, 2, 0},
                      WinCase{"AMatchOfOneRackPassesLevelOne", 1, 0, true, 2, 50},
                      WinCase{"TheLevelEndsWhereTheBarIsFull", 2, 232, false, 3, 0},
                      WinCase{"OneShortOfTheEnd", 2, 231, false, 2, 281},
                      WinCase{"PastTwoLevelsAtOnceFromLevelZero", 0, 60, true, 2, 110},
                      WinCase{"AtTheTopTheBarStaysFull", 99, 98450, true, 99, 98503},
                      WinCase{"ALevelAboveTheTopIsTheTop", 120, 0, false, 99, 50},
                      WinCase{"NegativeProgressCountsFromNothing", 3, -40, false, 3, 50}),
    [](const auto& info) { return std::string(info.param.what); });

// From a new guest's level 1, matches of race to 1 (a rack and a match each) reach the bet at
// level 3 on the third and the store at level 5 on the twelfth.
TEST(DevLevels, PlayingReachesTheBetAndTheStore) {
    std::int32_t level = 1, progress = 0;
    int matches = 0, betAt = 0, storeAt = 0;
    while (level < ShopCatalogue::STORE_LEVEL && matches < 100) {
        DevLevels::Win(level, progress, true);
        ++matches;
        if (level >= 3 && betAt == 0) betAt = matches;
        EXPECT_LT(progress, Levels::ProgressMax(level)) << "a level's bar is never full but at the top";
    }
    storeAt = matches;
    EXPECT_EQ(betAt, 3);
    EXPECT_EQ(storeAt, 12);
}

// The client's level bar and the server count a level's end alike.
TEST(DevLevels, TheLevelEndsWhereTheClientsBarSays) {
    for (auto [level, max] : {std::pair{0, 0}, {1, 100}, {2, 282}, {3, 519}, {4, 800}, {5, 1118}, {10, 3162}, {20, 8944},
                              {77259, 2147452784}, {77260, INT32_MAX}, {INT32_MAX, INT32_MAX}})
        EXPECT_EQ(Levels::ProgressMax(level), max) << "level " << level;
}

TEST(DevLevels, TheHelpSaysTheRule) {
    const std::string help = DevServerOptions::usage();
    EXPECT_NE(help.find(DevLevels::Rule()), std::string::npos) << help;
    EXPECT_NE(help.find("50 experience points"), std::string::npos) << help;
    EXPECT_NE(help.find("100 more"), std::string::npos) << help;
    EXPECT_NE(help.find("trunc(L^1.5 x 100)"), std::string::npos) << help;
}

// The server keeps the points on the winner's record and every client hears them with the
// game over: a rack to Alice, then the rack and the match to Bob, race to 2.
class DevServerLevels : public DevServerFixture {
protected:
    proto::GameOver LastGameOver() {
        const auto over = ReceivedAs<proto::GameOver>(3, proto::mSG_GAMEOVER_RECEIVE);
        EXPECT_EQ(over.size(), 1u);
        return over.empty() ? proto::GameOver{} : over.back();
    }
};

TEST_F(DevServerLevels, TheGameOverCarriesTheWinnersNewLevelAndPoints) {
    constexpr std::int32_t kTable = 5;
    SeatTwoAndAWatcher(kTable);
    Send(1, Setup(kTable, false, 2, 1));
    ASSERT_NE(StartBothSeats(kTable), 0);

    WinRack(kTable, 0);
    proto::GameOver g = LastGameOver();
    ASSERT_TRUE(g.p1 && g.p2);
    EXPECT_EQ(std::pair(g.p1->level, g.p1->level_progress), std::pair(1, 50)) << "a rack";
    EXPECT_EQ(std::pair(g.p2->level, g.p2->level_progress), std::pair(1, 0)) << "a lost rack brings nothing";

    Clear();
    WinRack(kTable, 1);
    Clear();
    WinRack(kTable, 1);
    g = LastGameOver();
    ASSERT_TRUE(g.p1 && g.p2);
    EXPECT_EQ(g.racksP2, 2);
    EXPECT_EQ(std::pair(g.p2->level, g.p2->level_progress), std::pair(2, 100)) << "two racks and the match: 200";
    EXPECT_EQ(std::pair(g.p1->level, g.p1->level_progress), std::pair(1, 50));

    // The record keeps them: a newcomer to the room is told Bob's new level.
    Login(4, "Dave", "1004");
    bool told = false;
    for (const proto::UserRecord& r : ReceivedAs<proto::UserRecord>(4, proto::mSG_USER_DETAILS))
        if (r.uid == "1002") told = r.level == 2 && r.level_progress == 100;
    for (MyByteArray& m : Received(4, proto::mSG_USER_DETAILS_GRP))
        for (const proto::UserRecord& r : proto::UserDetailsGroup::Read(m).records)
            if (r.uid == "1002") told = r.level == 2 && r.level_progress == 100;
    EXPECT_TRUE(told);
}

} // namespace
