// What the table shows of a cue or a cloth bought there through the store, with the pointer:
// the cue of the player to shoot is drawn again as soon as the server confirms his purchase
// (in practice and on his own turn, when no turn change would redraw it), and the table wears
// its host's cloth, whoever bought what. Pictures at both window sizes go into the
// screenshots folder.
#include "shop_fixture.h"

#include "aim/Cue.h"
#include "base/Geometry.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "app/CCommonCtrl.h"
#include "table/CTable.h"
#include "table/TableContext.h"
#include "table/TableViewCtrl.h"
#include "view/display3D/CRender3D.h"
#include "kit/Bitmap.h"
#include "kit/HeadlessBackend.h"
#include "kit/Sprite.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::int32_t kBuyCue = proto::mSG_GAME_CHANGE_CUE_SEND;
constexpr std::int32_t kBuyCloth = proto::mSG_GAME_CHANGE_CLOTH_SEND;
constexpr int kOwnsFirst = 0x10001;

class TableCueCloth : public StoreFixture {
protected:
    Cue& cue() const { return *tableView().cue; }
    // The skin the cue shows: its picture's only child.
    const kit::DisplayObject* cuePicture() const {
        kit::Sprite& spr = cue().picture();
        return spr.numChildren() == 1 ? spr.getChildAt(0).get() : nullptr;
    }
    // The cloth the 3D table view was last given.
    int clothShown() const { return tableView().render3D ? tableView().render3D->m_type : -1; }

    // The local player alone in seat 0 of a table the server has put into practice.
    void practising() {
        seat(5, 10000);
        practiceDetails();
        ASSERT_EQ(table().practice, 1);
    }
    // Buys the item of that page through the store's button; the server's answer follows.
    void buy(CShopChanger& page, int item) {
        if (shop().pos_y != shop().pos_indent) openStore();
        stepTo(page, item);
        changes();
        click(*page.button_spr);
    }
    void confirm(std::int32_t id, const std::string& uid, int item, int price, int inventory) {
        receive(id, flowtest::fieldsOf(proto::ChangeItem{uid, item, price, inventory}));
        frames(2);
    }
};

} // namespace

// Practising, the player buys the second cue: the cue he aims with is the new one at once.
TEST_F(TableCueCloth, ACueBoughtInPracticeIsDrawnAtOnce) {
    practising();
    ASSERT_FALSE(HasFatalFailure());
    const kit::DisplayObject* houseCue = cuePicture();
    ASSERT_NE(houseCue, nullptr);
    ASSERT_EQ(cue().m_cueidx, 0);
    buy(cues(), 1);
    ASSERT_EQ(changes(), (std::vector<ShopChange>{{kBuyCue, 1, 3000}}));
    confirm(proto::mSG_GAME_CHANGE_CUE_RECEIVE, myUid(), 1, 3000, kOwnsFirst | (1 << 1));
    EXPECT_EQ(me().cueIdx, 1);
    EXPECT_EQ(cue().m_cueidx, 1);
    EXPECT_NE(cuePicture(), houseCue) << "the bought cue is drawn before any turn changes";
}

// In a game, on his own turn, a cue he owns put back in use shows at once too; the opponent's
// change of cue waits for the opponent's turn, as the cue shown is the shooter's.
TEST_F(TableCueCloth, OnHisTurnTheShootersCueFollowsHisChoice) {
    seat(5, 10000, kOwnsFirst | (1 << 2), false);  // seat 1, Bob in seat 0
    ASSERT_FALSE(HasFatalFailure());
    startGame(5, false);  // seat 1 breaks: the player's turn
    ASSERT_FALSE(table().bTurn1P);
    confirm(proto::mSG_GAME_CHANGE_CUE_RECEIVE, BOB, 0, 0, kOwnsFirst);
    EXPECT_EQ(cue().m_cueidx, 0);
    confirm(proto::mSG_GAME_CHANGE_CUE_RECEIVE, myUid(), 2, 0, kOwnsFirst | (1 << 2));
    EXPECT_EQ(cue().m_cueidx, 2);
}

// The host buys a cloth: the table is recoloured with it. A player who does not host keeps
// the host's cloth on the table whatever he buys; the host's next choice shows again.
TEST_F(TableCueCloth, TheTableWearsItsHostsCloth) {
    seat(5, 20000);
    ASSERT_FALSE(HasFatalFailure());
    buy(cloths(), 3);
    ASSERT_EQ(changes(), (std::vector<ShopChange>{{kBuyCloth, 3, 5000}}));
    confirm(proto::mSG_GAME_CHANGE_CLOTH_RECEIVE, myUid(), 3, 5000, kOwnsFirst | (1 << 19));
    EXPECT_EQ(me().clothIdx, 3);
    EXPECT_EQ(clothShown(), 3);

    // Bob sits down beside the host and buys a cloth of his own.
    receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(BOB, TABLE, 1, myUid()));
    frames(3);
    confirm(proto::mSG_GAME_CHANGE_CLOTH_RECEIVE, BOB, 5, 5000, kOwnsFirst | (1 << 21));
    EXPECT_EQ(clothShown(), 3) << "only the host's cloth is the table's";
}

// Seated beside Bob, who hosts: his purchase recolours the table of the player, whose own
// purchase does not.
TEST_F(TableCueCloth, AGuestAtTheTableSeesTheHostsNewCloth) {
    seat(5, 20000, kOwnsFirst, false);
    ASSERT_FALSE(HasFatalFailure());
    confirm(proto::mSG_GAME_CHANGE_CLOTH_RECEIVE, BOB, 4, 5000, kOwnsFirst | (1 << 20));
    EXPECT_EQ(clothShown(), 4);
    buy(cloths(), 2);
    ASSERT_EQ(changes(), (std::vector<ShopChange>{{kBuyCloth, 2, 5000}}));
    confirm(proto::mSG_GAME_CHANGE_CLOTH_RECEIVE, myUid(), 2, 5000, kOwnsFirst | (1 << 18));
    EXPECT_EQ(me().clothIdx, 2);
    EXPECT_EQ(clothShown(), 4);
}

// The cue and the host's cloth after a purchase at the table, at both window sizes.
TEST_F(TableCueCloth, PicturesAtBothSizes) {
    struct Size {
        int width, height;
    };
    for (const Size s : {Size{950, 700}, Size{1920, 1080}}) {
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        SCOPED_TRACE(size);
        restartAt(s.width, s.height);
        practising();
        ASSERT_FALSE(HasFatalFailure());
        buy(cloths(), 4);
        confirm(proto::mSG_GAME_CHANGE_CLOTH_RECEIVE, myUid(), 4, 5000, kOwnsFirst | (1 << 20));
        buy(cues(), 1);
        confirm(proto::mSG_GAME_CHANGE_CUE_RECEIVE, myUid(), 1, 3000, kOwnsFirst | (1 << 20) | (1 << 1));
        // The store closed by its tab, the cue ball clicked and the pointer moved to aim:
        // the cue shows behind the ball.
        click(*shop().tab_spr);
        frames(120);
        const Ball* cueBall = console().ball(0);
        ASSERT_NE(cueBall, nullptr);
        const Geometry& g = ctx().geometry;
        const kit::Point at = game().localToGlobal(
            {cueBall->m_P.x * g.VPToScreenTableWidth, cueBall->m_P.y * g.VPToScreenTableHeight});
        pressAt(at);
        release();
        moveTo({at.x + 120 * g.gameScale, at.y - 30 * g.gameScale});
        frames(30);
        EXPECT_TRUE(cue().visible());
        EXPECT_EQ(clothShown(), 4);
        EXPECT_EQ(cue().m_cueidx, 1);
        savePicture("table_cue_cloth_" + size);
    }
}
