// The cloth page of the store: the ten cloths and their tints, the host and game rules of its
// button, purchases, and the stored cloths that have no picture.
#include "shop_fixture.h"

#include "app/Program.h"
#include "app/ProgramHooks.h"
#include "table/CTableCtrl.h"
#include "kit/BitmapData.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class ClothChooser : public StoreFixture {};

constexpr std::int32_t CLOTH = proto::mSG_GAME_CHANGE_CLOTH_SEND;

} // namespace

// Ten cloths and no more: "10. Metal" steps on to "1. Blue", which enters at y 10; the up
// arrow on "1. Blue" shows "10. Metal" entering at y 80. Each tinted picture differs from the
// plain table inside the wooden border and keeps the border's colours.
TEST_F(ClothChooser, TenTintedClothsWrapAround) {
    seat(5, 100000);
    openStore();
    std::set<std::string> names;
    for (int i = 0; i < 10; ++i) {
        names.insert(cloths().info_tf->text());
        click(*cloths().downArrow_spr);
        if (i == 9) {
            EXPECT_LT(cloths().cloth_new_y, 20) << "entered at 10, two frames ago";
        }
        settle(cloths());
    }
    EXPECT_EQ(cloths().cloth_index, 0);
    EXPECT_EQ(names.size(), 10u);
    EXPECT_TRUE(names.count("1. Blue") && names.count("2. Cyan - $50 vCash") && names.count("10. Metal - $50 vCash"));
    click(*cloths().upArrow_spr);
    EXPECT_GT(cloths().cloth_new_y, 70) << "entered at 80, two frames ago";
    settle(cloths());
    EXPECT_EQ(cloths().info_tf->text(), "10. Metal - $50 vCash");

    const kit::BitmapData& plain = *cloths().cloths_bmp[0]->bitmapData();
    for (int t = 1; t <= 10; ++t) {
        SCOPED_TRACE(t);
        const kit::BitmapData& tinted = *cloths().cloths_bmp[static_cast<std::size_t>(t)]->bitmapData();
        ASSERT_EQ(tinted.width(), plain.width());
        EXPECT_EQ(tinted.getPixel32(2, 2), plain.getPixel32(2, 2)) << "the border is not tinted";
        if (t != 10) {
            EXPECT_NE(tinted.getPixel32(128, 64), plain.getPixel32(128, 64)) << "the cloth is";
        }
    }
}

// The button for each situation at the table: what it sends, or the line it writes instead.
struct ClothButtonCase {
    const char* what;
    int cash, inventory;
    bool host, started;
    int cloth;
    std::vector<ShopChange> sent;
    std::vector<std::string> lines;
    double alpha;  // the button's opacity before the click
};

class ClothButton : public StoreFixture, public ::testing::WithParamInterface<ClothButtonCase> {};

TEST_P(ClothButton, BuysChoosesOrRefuses) {
    const ClothButtonCase& c = GetParam();
    seat(5, c.cash, c.inventory, c.host);
    if (c.started) startGame();
    openStore();
    stepTo(cloths(), c.cloth);
    frames();
    EXPECT_DOUBLE_EQ(cloths().button_spr->alpha(), c.alpha);
    changes();
    newLines();
    click(*cloths().button_spr);
    EXPECT_EQ(changes(), c.sent);
    EXPECT_EQ(newLines(), c.lines);
}

const int kOwnsCyan = 0x10001 | (1 << 17);
INSTANTIATE_TEST_SUITE_P(
    Cases, ClothButton,
    ::testing::Values(
        ClothButtonCase{"HostBuysAtTheExactPrice", 5000, 0x10001, true, false, 3, {{CLOTH, 3, 5000}}, {}, 1.0},
        ClothButtonCase{"OneCentShort",
                        4999,
                        0x10001,
                        true,
                        false,
                        1,
                        {},
                        {"You don't have enough Virtual Cash ($50 vCash is required to purchase 2. Cyan cloth)|DD4400"},
                        1.0},
        ClothButtonCase{"AGuestMayBuyToo", 5000, 0x10001, false, false, 2, {{CLOTH, 2, 5000}}, {}, 1.0},
        ClothButtonCase{"HostPutsAnOwnedClothOn", 0, kOwnsCyan, true, false, 1, {{CLOTH, 1, 0}}, {}, 1.0},
        ClothButtonCase{"OnlyTheHostPutsItOn",
                        0,
                        kOwnsCyan,
                        false,
                        false,
                        1,
                        {},
                        {"Only the Table Host can change the table type|DD4400"},
                        0.5},
        ClothButtonCase{"NotOnceTheGameHasStarted",
                        100000,
                        0x10001,
                        true,
                        true,
                        4,
                        {},
                        {"Table cloth cannot be changed once the game has started|DD4400"},
                        1.0}),
    [](const auto& info) { return std::string(info.param.what); });

// A stored cloth with no picture (slots 10 to 15, or an index no list holds) shows the first
// cloth; the stored choice itself stays, and the arrows step on from the first cloth.
TEST_F(ClothChooser, AStoredClothWithoutAPictureShowsTheFirst) {
    seat(5, 100000);
    for (int stored : {12, 10, 15, -1, 1000}) {
        SCOPED_TRACE(stored);
        restoreChoices(Program::local.cue, stored);
        frames();
        EXPECT_EQ(cloths().cloth_index, 0);
        EXPECT_EQ(cloths().cloth_index_selected, stored);
        EXPECT_EQ(cloths().info_tf->text(), "1. Blue");
        EXPECT_EQ(cloths().cloth_new->getChildAt(0), cloths().cloths_bmp[0]);
    }
    restoreChoices(Program::local.cue, 3);
    openStore();
    EXPECT_EQ(cloths().cloth_index, 3);
    EXPECT_FALSE(cloths().button_spr->visible()) << "the cloth in use";
    click(*cloths().downArrow_spr);
    settle(cloths());
    EXPECT_EQ(cloths().cloth_index, 4);
}

// The server's answer to the host's purchase tints the table: the shared tint is the cloth's.
TEST_F(ClothChooser, TheHostsPurchaseTintsTheTable) {
    seat(5, 10000);
    receive(proto::mSG_GAME_CHANGE_CLOTH_RECEIVE,
            flowtest::fieldsOf(proto::ChangeItem{myUid(), 4, 5000, 0x10001 | (1 << 20)}));
    frames();
    EXPECT_EQ(cloths().cloth_index_selected, 4);
    EXPECT_EQ(me().clothIdx, 4);
    EXPECT_EQ(me().vcash, 5000);
    EXPECT_DOUBLE_EQ(Program::commonCtrl->_clothFilter.Hue(), -175);
    EXPECT_TRUE(chatHas("5. Rust cloth Purchased for $50 vCash. You now have $50 vCash|DD4400"));
}
