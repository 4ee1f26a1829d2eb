// The games-remaining panel at a table: the shown level and cash roll towards the local
// record a step a frame, the panel slides in while the player waits for a game and out when
// it starts or at a practice table, and it hides in the lobby.
#include "table_widgets_fixture.h"

#include "app/Program.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "lobby/CGamesRemaining.h"
#include "proto/MessageIds.h"
#include "app/CCommonCtrl.h"
#include "chat/CFriendsList.h"

#include <gtest/gtest.h>

using namespace flowtest;

namespace {

class GamesRemaining : public TableWidgetsFixture {
protected:
    CGamesRemaining& panel() const { return *game().gamesremaining; }
};

// 0 to 1000 cents: a tenth of the gap, rounded, each frame; single cents from a gap of 14 down
// to 10; the last 9 at once. 46 frames, ending exactly on the target.
TEST(GamesRemainingCash, RollsATenthOfTheGapAFrame) {
    std::vector<std::int32_t> seen;
    std::int32_t v = 0;
    while (v != 1000 && seen.size() < 200) seen.push_back(v = CGamesRemaining::VCashStep(v, 1000));
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(std::vector<std::int32_t>(seen.begin(), seen.begin() + 6),
              (std::vector<std::int32_t>{100, 190, 271, 344, 410, 469}));
    EXPECT_EQ(seen.size(), 46u);
    EXPECT_EQ(seen[44], 991) << "the last 9 cents in one step";
    EXPECT_EQ(CGamesRemaining::VCashStep(1000, 995), 995);
    EXPECT_EQ(CGamesRemaining::VCashStep(-2147483647 - 1, 2147483647), -2147483647 - 1 + 429496730)
        << "the widest gap, in 64 bits";
    EXPECT_EQ(CGamesRemaining::VCashText(1250), "vCash: $12.5");
    EXPECT_EQ(CGamesRemaining::VCashText(1200), "vCash: $12");
}

// At a table whose game has not started the panel slides in from the right and shows the
// record's level, rolling one a frame, and cash; the game's start sends it out and hides it.
TEST_F(GamesRemaining, SlidesInWhileWaitingAndOutWhenTheGameStarts) {
    me().level = 7;
    me().vcash = 1250;
    me().invites_sent = 3;
    joinAsSeat(0, 1);
    EXPECT_EQ(panel().level_target, 7) << "the level bar's Init on the own join";
    panel().UpdateVCash();
    panel().UpdateFriendsStats();
    frames(120);
    EXPECT_TRUE(panel().visible());
    EXPECT_NEAR(panel().pos_x, 0, 0.5) << "slid in";
    EXPECT_EQ(panel().level_tf->text(), "7");
    EXPECT_EQ(panel().vcash_tf->text(), "vCash: $12.5");
    EXPECT_EQ(panel().friendscount_tf->text(), "Friends: 0\nInvites Sent: 3 (max. 200)");
    picture("table_games_remaining_950x700");

    startGame();
    frames(120);
    EXPECT_FALSE(panel().visible());
    EXPECT_DOUBLE_EQ(panel().pos_x, panel().surface->width());
}

// The level rises one a frame and never falls.
TEST_F(GamesRemaining, TheLevelRisesOneAFrame) {
    joinAsSeat(0);
    panel().level = 1;
    panel().level_target = 7;
    std::vector<std::string> shown;
    for (int i = 0; i < 7; ++i) {
        frames();
        shown.push_back(panel().level_tf->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "7"}));
    panel().level_target = 3;
    frames(3);
    EXPECT_EQ(panel().level, 7);
}

// At a practice table the panel goes out and stays hidden; in the lobby it is hidden.
TEST_F(GamesRemaining, HiddenAtPracticeAndInTheLobby) {
    joinAsSeat(0);
    frames(60);
    ASSERT_TRUE(panel().visible());
    practiceTable();
    frames(120);
    EXPECT_FALSE(panel().visible());
    Program::commonCtrl->myTableIdx = -1;
    panel().Process();
    EXPECT_FALSE(panel().visible());
}

// A game's end at the player's table moves the panel's cash to his new record only when he
// played in it, in either seat; the result of others leaves it where it was.
TEST_F(GamesRemaining, AGameOfHisMovesItsCashToHisRecord) {
    struct Case {
        const char* what;
        bool mineFirst, mineSecond;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"he played the first seat", true, false, 4321},
        {"he played the second seat", false, true, 4321},
        {"he watched", false, false, 1000},
    };
    joinAsSeat(0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        me().vcash = 1000;
        panel().UpdateVCash();
        ASSERT_EQ(panel().vCash_target, 1000);
        // What the record holds after the game, when no block of his is in the result.
        me().vcash = 4321;
        GameOver g;
        g.p1 = {c.mineFirst ? myUid() : CAT, "First"};
        g.p1.vcash = c.mineFirst ? 4321 : 10;
        g.p2 = {c.mineSecond ? myUid() : BOB, "Second"};
        g.p2.vcash = c.mineSecond ? 4321 : 20;
        receive(proto::mSG_GAMEOVER_RECEIVE, g.fields());
        // The table screen takes held results in its own frame.
        for (int i = 0; i < 60 && game().gameoverReceiveBuf.MessageCount() > 0; ++i) frames();
        ASSERT_EQ(game().gameoverReceiveBuf.MessageCount(), 0u) << "the result was never taken";
        EXPECT_EQ(panel().vCash_target, c.expected);
    }
}

TEST_F(GamesRemaining, PictureAtTheLargeSize) {
    atSize(1920, 1080);
    me().level = 4;
    joinAsSeat(0);
    frames(120);
    picture("table_games_remaining_1920x1080");
}

} // namespace

// A friend added to the friends bar has the panel write its friends' figures again.
TEST_F(GamesRemaining, AFriendAddedRewritesTheFriendsFigures) {
    joinAsSeat(0, 1);
    panel().UpdateFriendsStats();
    me().invites_sent += 9;
    const std::string now = "Friends: 0\nInvites Sent: " + std::to_string(me().invites_sent) + " (max. 200)";
    ASSERT_NE(panel().friendscount_tf->text(), now);
    Program::commonCtrl->friendsList->Add("fr1", "Fran", 1300);
    EXPECT_EQ(panel().friendscount_tf->text(), now);
}
