// The store laid out at the window's size: opened by its tab with the pointer at 950x700 and at
// 1920x1080, its panel lies above every widget of the table (the game buttons of a player
// seated before the start too), hides them where it is drawn, ends inside the table view, and
// its tab lies clear of the bet button; a round trip of the window's size returns it to its
// place and size, still showing what it showed.
#include "shop_fixture.h"

#include "app/Program.h"
#include "table/CScreenDisplay.h"
#include "table/TableViewCtrl.h"
#include "kit/HeadlessBackend.h"
#include "kit/Stage.h"
#include "money/CBet.h"
#include "money/CBetCtrl.h"
#include "support/stage_boxes.h"
#include "support/window_sizes.h"
#include "ui/CButton.h"
#include "app/CCommonCtrl.h"
#include "table/CGameButtons.h"
#include "chat/CChatEdit.h"
#include "view/DrawTable.h"

#include <gtest/gtest.h>

#include <string>

using namespace stageboxes;
using namespace windowsizes;

namespace {

class StoreLayout : public StoreFixture {
protected:
    // A player of the store's level in seat 0 beside Bob, before the start: the game buttons show.
    void seatedBeforeTheStart() {
        me().level = 5;
        me().vcash = 100000;
        joinAsSeat(0, 1);
        frames(30);  // the game buttons fade in
        ASSERT_NE(tableView().gameButtons, nullptr);
        ASSERT_TRUE(shown(*tableView().gameButtons->gameStart_spr));
    }

    // Inside the window, and no lower than the table view's bottom (the chat lies below it).
    void expectWhole(const Box& panel) {
        EXPECT_TRUE(panel.inside(windowBox(stage()))) << "the panel " << panel << " leaves the window";
        EXPECT_LE(panel.bottom, tableViewBox().bottom + 0.5) << "the panel " << panel << " hangs below the table view";
    }

    void resizeTo(Size s) {
        backend().resizeWindow(s.w, s.h);
        frames(3);
    }
};

using StoreLayoutAtSize = AtSize<StoreLayout>;

TEST_P(StoreLayoutAtSize, TheOpenStoreCoversTheTableAndStaysInsideIt) {
    seatedBeforeTheStart();
    openStore();
    savePicture("store_open_" + sizeName(GetParam()));

    const Box panel = onStage(*shop().surface);
    // Nothing a player reaches outside the store is drawn over its panel: the game buttons lie
    // below it, and the chat below the table view does not reach it.
    for (const std::string& d : drawnOver(stage(), shop(), panel)) ADD_FAILURE() << d << " is drawn over the store " << panel;
    EXPECT_TRUE(drawnBelow(stage(), *tableView().gameButtons, shop()));
    expectWhole(panel);
    EXPECT_FALSE(panel.overlaps(onStage(*Program::commonCtrl->chatEdit))) << "the panel " << panel << " runs under the chat";

    // Opaque: where a game button lies under the panel and no page draws, the panel's black shows.
    int looked = 0;
    for (const kit::Sprite* b : {tableView().gameButtons->gameStart_spr.get(), tableView().gameButtons->gamePractice_spr.get(),
                                 tableView().gameButtons->gameHowtoplay_spr.get(), tableView().gameButtons->gameSearch_spr.get()}) {
        const Box r = onStage(*b);
        const Box corner{r.left + 2, r.top + 2, r.left + 5, r.top + 5};
        bool underPage = false;
        for (const CShopChanger* page : {static_cast<const CShopChanger*>(&cues()), static_cast<const CShopChanger*>(&cloths())})
            for (int i = 0; i < page->numChildren(); ++i)
                if (onStage(*page->getChildAt(i)).overlaps(corner)) underPage = true;
        if (!corner.inside(panel) || underPage) continue;
        ++looked;
        EXPECT_EQ(backend().framePixel(static_cast<int>(r.left) + 3, static_cast<int>(r.top) + 3), 0xFF000000u)
            << b->name() << " shows through the store at " << r;
    }
    EXPECT_GT(looked, 0) << "no game button lies under the panel to look at";
}

// The tab and the bet button are both whole: neither lies over the other, and the tab lies
// clear of the potted-ball board beside it.
TEST_P(StoreLayoutAtSize, TheTabLiesClearOfTheBetButtonAndTheBoard) {
    seatedBeforeTheStart();
    setGameType(0);
    const Box tab = onStage(*shop().tab_spr);
    const Box bet = onStage(*game().betDlg->_betDisp->_betButton);
    const Box board = onStage(*tableView().drawTable->drawBallStats);
    EXPECT_FALSE(tab.overlaps(bet)) << "the store's tab " << tab << " lies over the bet button " << bet;
    EXPECT_FALSE(tab.overlaps(board)) << "the store's tab " << tab << " lies over the potted-ball board " << board;
    EXPECT_TRUE(tab.inside(tableViewBox()));
    // The tab still opens the store from where it lies.
    openStore();
    EXPECT_TRUE(shop().bShow);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StoreLayoutAtSize, ::testing::Values(Size{950, 700}, Size{1920, 1080}),
                         SizeName());

// Open through 950x700 -> 1920x1080 -> 950x700: at the large size the store is built at the
// window's scale like the widgets beside it, and back at the small size the tab, the panel and
// the pages' arrows are where and as large as they were; the item the page showed stays.
TEST_F(StoreLayout, ARoundTripReturnsTheOpenStoreToItsPlace) {
    seatedBeforeTheStart();
    openStore();
    stepTo(cloths(), 2);
    const std::vector<const kit::DisplayObject*> parts = {shop().tab_spr.get(), shop().surface.get(),
                                                          cues().upArrow_spr.get(), cloths().downArrow_spr.get()};
    std::vector<Box> before;
    for (const kit::DisplayObject* p : parts) before.push_back(onStage(*p));

    const double smallScale = Program::gameScale;
    resizeTo({1920, 1080});
    const Box tab = onStage(*shop().tab_spr);
    EXPECT_NEAR(tab.right - tab.left, (before[0].right - before[0].left) * Program::gameScale / smallScale, 1)
        << "built at the window's scale";
    expectWhole(onStage(*shop().surface));
    EXPECT_TRUE(shop().bShow);
    EXPECT_EQ(cloths().index, 2);
    resizeTo({950, 700});
    savePicture("store_open_950x700_after_round_trip");

    const std::vector<const kit::DisplayObject*> now = {shop().tab_spr.get(), shop().surface.get(),
                                                        cues().upArrow_spr.get(), cloths().downArrow_spr.get()};
    const char* names[] = {"the tab", "the panel", "the cue page's up arrow", "the cloth page's down arrow"};
    for (std::size_t i = 0; i < now.size(); ++i) {
        const Box b = onStage(*now[i]);
        EXPECT_TRUE(same(b, before[i])) << names[i] << " was " << before[i] << ", is " << b;
    }
    EXPECT_TRUE(shop().bShow) << "still open";
    EXPECT_EQ(cloths().index, 2) << "still showing the item it showed";
    EXPECT_EQ(cloths().info_tf->text(), cloths().InfoText(2));
    // The pages still answer the pointer.
    click(*cloths().downArrow_spr);
    settle(cloths());
    EXPECT_EQ(cloths().index, 3);
}

} // namespace
