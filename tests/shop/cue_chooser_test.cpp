// The cue page of the store: the sixteen cues through the arrows, what its button sends or
// refuses, and what the server's answer does to it.
#include "shop_fixture.h"

#include "kit/BitmapFilter.h"

#include <gtest/gtest.h>

namespace {

class CueChooser : public StoreFixture {};

using flowtest::fieldsOf;

} // namespace

// The down arrow walks the sixteen cues in order, each written with its price until owned,
// and wraps to the first, which enters from above; the up arrow wraps back to the last,
// which enters from below.
TEST_F(CueChooser, TheArrowsWalkAllSixteenCues) {
    seat(5, 100000, 0x10001 | (1 << 7));
    openStore();
    const char* expected[] = {
        "1. House",
        "2. Black & White - $30 vCash",
        "3. Blue Lightning - $40 vCash",
        "4. Proton Pink - $40 vCash",
        "5. Purple Chrome - $50 vCash",
        "6 Wood - $50 vCash",
        "7. Dungeon - $80 vCash",
        "8. Dark Knight",  // owned
        "9. Mean Green - $150 vCash",
        "10. Emerald Gem - $150 vCash",
        "11. Combat Camo - $150 vCash",
        "12. Rose Bud - $150 vCash",
        "13. Red Dragon - $150 vCash",
        "14. Royal Blue - $250 vCash",
        "15. Flame Thrower - $500 vCash",
        "16. Killer - $50 vCash",
    };
    settle(cues());
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cues().cue_index, i);
        EXPECT_EQ(cues().info_tf->text(), expected[i]);
        const bool owned = i == 0 || i == 7;
        EXPECT_EQ(cues().button_spr->visible(), i != 0) << "the cue in use has no button";
        if (i != 0) {
            EXPECT_EQ(cues().button_spr->getChildAt(0), owned ? cues().select_bmp : cues().buynow_bmp);
        }
        click(*cues().downArrow_spr);
        if (i == 15) {
            EXPECT_EQ(cues().cue_index, 0);
            EXPECT_LT(cues().cue_new_y, cues()._cueYPosStart) << "the first cue enters from above";
        }
        settle(cues());
    }
    EXPECT_EQ(cues().cue_select, 16) << "the scroll position is not wrapped";
    click(*cues().upArrow_spr);
    EXPECT_EQ(cues().cue_index, 15);
    EXPECT_GT(cues().cue_new_y, cues()._cueYPosStart) << "the last cue enters from below";
    settle(cues());
    EXPECT_EQ(cues().info_tf->text(), "16. Killer - $50 vCash");
}

// Clicks made while a picture slides queue up: three quick downs end three cues on, wrapped.
TEST_F(CueChooser, QuickClicksQueueUp) {
    seat(5, 100000);
    openStore();
    stepTo(cues(), 14);
    for (int i = 0; i < 3; ++i) click(*cues().downArrow_spr);
    EXPECT_EQ(cues().cue_select_target, 17);
    EXPECT_EQ(cues().cue_select, 15) << "one step at a time";
    settle(cues());
    EXPECT_EQ(cues().cue_select, 17);
    EXPECT_EQ(cues().cue_index, 1);
}

// The button: what it sends for each player, or the line it writes instead.
struct CueButtonCase {
    const char* what;
    int cash, inventory, cue;
    std::vector<ShopChange> sent;
    std::vector<std::string> lines;
};

class CueButton : public StoreFixture, public ::testing::WithParamInterface<CueButtonCase> {};

TEST_P(CueButton, BuysSelectsOrRefuses) {
    const CueButtonCase& c = GetParam();
    seat(5, c.cash, c.inventory);
    openStore();
    stepTo(cues(), c.cue);
    changes();
    newLines();
    click(*cues().button_spr);
    EXPECT_EQ(changes(), c.sent);
    EXPECT_EQ(newLines(), c.lines);
}

constexpr std::int32_t CUE = proto::mSG_GAME_CHANGE_CUE_SEND;
INSTANTIATE_TEST_SUITE_P(
    Cases, CueButton,
    ::testing::Values(
        CueButtonCase{"ExactPriceBuys", 3000, 0x10001, 1, {{CUE, 1, 3000}}, {}},
        CueButtonCase{"OneCentShortIsRefusedHere",
                      2999,
                      0x10001,
                      1,
                      {},
                      {"You don't have enough Virtual Cash ($30 vCash is required to purchase 2. Black & White "
                       "cue)|DD4400"}},
        CueButtonCase{"OwnedCueAskedForAtZero", 0, 0x10001 | (1 << 3), 3, {{CUE, 3, 0}}, {}},
        CueButtonCase{"DearestCue", 100000, 0x10001, 14, {{CUE, 14, 50000}}, {}}),
    [](const auto& info) { return std::string(info.param.what); });

// A player whose level has fallen below a cue's (the record changed while the store was
// open) gets nothing from its button: no request, no line; the button is dimmed and the
// level panel answers the hover.
TEST_F(CueChooser, ACueAboveThePlayersLevelIsLocked) {
    seat(5, 100000);
    openStore();
    stepTo(cues(), 2);
    me().level = 2;
    changes();
    newLines();
    hover(*cues().button_spr);
    click(*cues().button_spr);
    EXPECT_TRUE(changes().empty());
    EXPECT_TRUE(newLines().empty());
    EXPECT_TRUE(cues().bLevelReqTopCues);
}

// The server's answer to a purchase: the lines in the chat history, the cue selected (its
// button hidden, the picture glowing); its refusal: the line and nothing selected.
TEST_F(CueChooser, TheServersAnswerSelectsOrRefuses) {
    seat(5, 10000);
    openStore();
    stepTo(cues(), 1);
    newLines();
    receive(proto::mSG_GAME_CHANGE_CUE_RECEIVE, fieldsOf(proto::ChangeItem{myUid(), 1, 3000, 0x10001 | 2}));
    frames(2);
    EXPECT_EQ(newLines(), (std::vector<std::string>{
                              "2. Black & White cue Purchased for $30 vCash. You now have $70 vCash|DD4400",
                              "2. Black & White cue Selected|DD4400"}));
    EXPECT_EQ(cues().cue_index_selected, 1);
    EXPECT_FALSE(cues().button_spr->visible());
    ASSERT_EQ(cues().cue_new->filters().size(), 1u);
    EXPECT_NE(dynamic_cast<kit::GlowFilter*>(cues().cue_new->filters()[0].get()), nullptr);
    click(*cues().downArrow_spr);
    frames();
    EXPECT_TRUE(cues().cue_new->filters().empty()) << "another cue shown, no glow";
    EXPECT_TRUE(cues().button_spr->visible());

    settle(cues());
    receive(proto::mSG_GAME_CHANGE_CUE_RECEIVE, fieldsOf(proto::ChangeItem{myUid(), -2, 4000, 0x10001 | 2}));
    frames();
    EXPECT_EQ(newLines(), (std::vector<std::string>{"You don't have enough Virtual Cash ($40 vCash is required to "
                                                    "purchase 3. Blue Lightning cue)|DD4400"}));
    EXPECT_EQ(cues().cue_index_selected, 1);
    EXPECT_TRUE(cues().button_spr->visible());
}
