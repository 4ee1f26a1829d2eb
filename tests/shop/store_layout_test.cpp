// The store laid out at the window's size: opened by its tab with the pointer at 950x700 and at
// 1920x1080, its panel lies above every widget of the table (the game buttons of a player
// seated before the start too), dims them through its translucent black, ends inside the table view, and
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
#include "lobby/CGamesRemaining.h"
#include "lobby/CLevel.h"
#include "ui/FontEngine.h"
#include "base/Geometry.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "table/TableContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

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

    // Translucent: where no page draws, what lies below shows through the panel's black at
    // half strength.
    std::vector<std::pair<kit::Point, std::uint32_t>> spots;
    const auto underPage = [&](const Box& spot) {
        for (const CShopChanger* page : {static_cast<const CShopChanger*>(&cues()), static_cast<const CShopChanger*>(&cloths())})
            for (int i = 0; i < page->numChildren(); ++i)
                if (onStage(*page->getChildAt(i)).overlaps(spot)) return true;
        return false;
    };
    // The panel's own black rectangle (a page may reach past it).
    const kit::Point fillTop = shop().surface->localToGlobal({0, 0});
    const kit::Point fillEnd = shop().surface->localToGlobal({shop()._width, shop()._height});
    for (double fy : {0.1, 0.5, 0.9})
        for (double fx : {0.05, 0.3, 0.5, 0.7, 0.95}) {
            const kit::Point p{fillTop.x + (fillEnd.x - fillTop.x) * fx, fillTop.y + (fillEnd.y - fillTop.y) * fy};
            if (underPage(Box{p.x - 2, p.y - 2, p.x + 2, p.y + 2})) continue;
            spots.emplace_back(p, backend().framePixel(static_cast<int>(p.x), static_cast<int>(p.y)));
        }
    ASSERT_FALSE(spots.empty()) << "the pages cover the whole panel";
    shop().surface->setVisible(false);
    frames();
    // A page's pictures and texts may still draw at a spot; most spots show the dimmed table.
    std::size_t bright = 0, dimmed = 0;
    for (auto& [p, seen] : spots) {
        const std::uint32_t under = backend().framePixel(static_cast<int>(p.x), static_cast<int>(p.y));
        if (!brightEnough(under)) continue;
        ++bright;
        dimmed += throughBlack(under, seen, 0.5);
    }
    EXPECT_GT(bright, 0u) << "every spot looked at is too dark to tell";
    EXPECT_GE(2 * dimmed, bright) << dimmed << " of " << bright << " spots show the table dimmed by half";
    shop().surface->setVisible(true);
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

// With both seats taken before the start, the open store's pages and what the table shows meet
// nowhere: each page's name, picture, arrows and button against the game's four buttons, Stand
// on the bottom rail, the table's status, the level bar's text and the games-remaining panel's
// Send Invites, which stay shown. Closed again, the buttons are back
// centred over the table.
class StorePagesClear : public StoreLayout {
protected:
    std::vector<std::pair<std::string, Box>> pageParts() {
        std::vector<std::pair<std::string, Box>> out;
        for (const CShopChanger* page : {static_cast<const CShopChanger*>(&cues()), static_cast<const CShopChanger*>(&cloths())}) {
            const std::string name = page == &cues() ? "the cue page's " : "the cloth page's ";
            for (const auto& [part, what] : {std::pair<const kit::DisplayObject*, const char*>{page->info_tf.get(), "name"},
                                             {page->holder.get(), "picture"},
                                             {page->upArrow_spr.get(), "up arrow"},
                                             {page->downArrow_spr.get(), "down arrow"},
                                             {page->button_spr.get(), "button"}})
                if (shown(*part)) out.emplace_back(name + what + " \"" + page->info_tf->text() + "\"", onStage(*part));
        }
        return out;
    }
    std::vector<std::pair<std::string, const kit::DisplayObject*>> tableParts() {
        const CGameButtons& b = *tableView().gameButtons;
        return {{"Start Game", b.gameStart_spr.get()},
                {"Practice", b.gamePractice_spr.get()},
                {"How to Play", b.gameHowtoplay_spr.get()},
                {"Find Match", b.gameSearch_spr.get()},
                {"Stand", game().standButton.get()},
                {"the status", tableView().TableInfoText->field(0)},
                {"the level bar's text", game().myLevel->level_tf.get()},
                {"Send Invites", game().gamesremaining->sendinvites_spr.get()}};
    }

    // Every part of `tableParts` shows whole in the table view and meets no page part.
    void expectTablePartsClear(const std::string& when) {
        SCOPED_TRACE(when);
        const auto pages = pageParts();
        ASSERT_GE(pages.size(), 8u) << "both pages show their names, pictures and arrows";
        for (const auto& [what, part] : tableParts()) {
            ASSERT_NE(part, nullptr) << what;
            EXPECT_TRUE(shown(*part)) << what << " is hidden while the store is open";
            const Box box = onStage(*part);
            EXPECT_TRUE(box.inside(tableViewBox())) << what << " " << box << " leaves the table view";
            for (const auto& [page, pageBox] : pages)
                EXPECT_FALSE(box.overlaps(pageBox)) << what << " " << box << " meets " << page << " " << pageBox;
        }
    }

    // No button of the game's lies over a ball at rest on the table.
    void expectButtonsOffTheBalls(const std::string& when) {
        SCOPED_TRACE(when);
        const Geometry& g = ctx().geometry;
        const double r = Ball::BALL_RADIUS * g.VPToScreenTableWidth;
        int balls = 0;
        for (std::int32_t i = 0; i < console().ball_count; ++i) {
            const Ball& b = *console().ball(i);
            if (!Ball::TestFlag(b.m_flags, Ball::Flg_BALL_ACTIVE) || Ball::TestFlag(b.m_flags, Ball::Flg_BALL_POTTED)) continue;
            ++balls;
            const kit::Point c = game().localToGlobal({b.m_P.x * g.VPToScreenTableWidth, b.m_P.y * g.VPToScreenTableHeight});
            for (const auto& [what, part] : tableParts()) {
                if (dynamic_cast<const kit::TextField*>(part) || part == game().standButton.get() ||
                    part == game().gamesremaining->sendinvites_spr.get())
                    continue;
                const Box box = onStage(*part);
                const double nx = std::clamp(c.x, box.left, box.right), ny = std::clamp(c.y, box.top, box.bottom);
                EXPECT_GE(std::hypot(nx - c.x, ny - c.y), r)
                    << what << " " << box << " lies over ball " << i << " at (" << c.x << ", " << c.y << ")";
            }
        }
        EXPECT_GT(balls, 1) << "a rack on the table";
    }
    // A ball of the rack put to rest in the middle of Start, where the buttons stand now; `was`
    // takes where it lay.
    Ball& ballOnStart(CVector* was = nullptr) {
        const Geometry& g = ctx().geometry;
        const Box start = onStage(*tableView().gameButtons->gameStart_spr);
        const kit::Point at = game().globalToLocal({(start.left + start.right) / 2, (start.top + start.bottom) / 2});
        Ball* moved = nullptr;
        for (std::int32_t i = 1; i < console().ball_count && !moved; ++i) {
            Ball& b = *console().ball(i);
            if (Ball::TestFlag(b.m_flags, Ball::Flg_BALL_ACTIVE) && !Ball::TestFlag(b.m_flags, Ball::Flg_BALL_POTTED)) moved = &b;
        }
        EXPECT_NE(moved, nullptr);
        if (was) *was = moved->m_P;
        moved->m_P.x = at.x / g.VPToScreenTableWidth;
        moved->m_P.y = at.y / g.VPToScreenTableHeight;
        frames(2);
        return *moved;
    }
};

using StorePagesClearAtSize = AtSize<StorePagesClear>;

TEST_P(StorePagesClearAtSize, TheOpenStoresPagesMeetNoneOfTheTablesButtonsAndTexts) {
    seatedBeforeTheStart();
    const Box centred = onStage(*tableView().gameButtons);
    const kit::TextField* status = tableView().TableInfoText->field(0);
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->text(), "Click 'Start' to begin game");
    openStore();
    frames(2);
    savePicture("store_open_both_seated_" + sizeName(GetParam()));
    expectTablePartsClear("the store just opened");

    click(*shop().tab_spr);
    for (int i = 0; i < 600 && shop().surface->visible(); ++i) frames();
    frames();
    EXPECT_TRUE(same(onStage(*tableView().gameButtons), centred)) << "the buttons are back over the table's middle";
}

// The second centre line that shows for a while when the opponent presses Start comes with the
// store already open: it shows whole, clear of every page part, and the status stays clear of it.
TEST_P(StorePagesClearAtSize, TheOpponentsPressLineLiesClearOfTheOpenStoresPages) {
    seatedBeforeTheStart();
    openStore();
    frames(2);
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(TABLE, 1, 1, 1, 4));
    frames();
    const kit::TextField* line = tableView().TableInfoTextSub->field(0);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->text(), "Bob has just clicked Start");
    savePicture("store_open_start_pressed_" + sizeName(GetParam()));

    const auto pages = pageParts();
    ASSERT_GE(pages.size(), 8u) << "both pages show their names, pictures and arrows";
    const Box box = onStage(*line);
    EXPECT_TRUE(shown(*line)) << "the line is hidden while the store is open";
    EXPECT_TRUE(box.inside(tableViewBox())) << "the line " << box << " leaves the table view";
    for (const auto& [page, pageBox] : pages)
        EXPECT_FALSE(box.overlaps(pageBox)) << "the line " << box << " meets " << page << " " << pageBox;
    for (const auto& [what, part] : tableParts())
        EXPECT_FALSE(box.overlaps(onStage(*part))) << "the line " << box << " meets " << what << " " << onStage(*part);
}

// The status and the passing line, which make way for the pages, never read as one line with a
// page's name: a text beside another on the same line keeps at least a line's height from it,
// while the line shows and once it has gone.
TEST_P(StorePagesClearAtSize, TheCentreTextsKeepALinesGapFromThePagesNames) {
    seatedBeforeTheStart();
    openStore();
    frames(2);
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(TABLE, 1, 1, 1, 4));
    frames();
    ASSERT_TRUE(tableView().TableInfoTextSub->exists(0));
    const auto expectSpaced = [&](const std::string& when) {
        SCOPED_TRACE(when);
        std::vector<std::pair<std::string, const kit::TextField*>> texts;
        for (const CShopChanger* page : {static_cast<const CShopChanger*>(&cues()), static_cast<const CShopChanger*>(&cloths())})
            texts.emplace_back("the page's name \"" + page->info_tf->text() + "\"", page->info_tf.get());
        for (FontEngine* centre : {tableView().TableInfoText.get(), tableView().TableInfoTextSub.get()})
            if (const kit::TextField* f = centre->field(0)) texts.emplace_back("the centre text \"" + f->text() + "\"", f);
        ASSERT_EQ(texts.size(), when == "the line shows" ? 4u : 3u);
        for (FontEngine* centre : {tableView().TableInfoText.get(), tableView().TableInfoTextSub.get()}) {
            const kit::TextField* mover = centre->field(0);
            if (!mover) continue;
            const Box m = onStage(*mover);
            const double line = m.bottom - m.top;
            for (const auto& [name, other] : texts) {
                if (other == mover) continue;
                const Box o = onStage(*other);
                if (m.bottom <= o.top || o.bottom <= m.top) continue;  // on different lines
                const double gap = std::max(o.left - m.right, m.left - o.right);
                EXPECT_GE(gap, line) << "\"" << mover->text() << "\" " << m << " lies " << gap << " px beside " << name << " "
                                     << o << " on its line, where a line is " << line << " px";
            }
        }
    };
    expectSpaced("the line shows");
    for (int i = 0; i < 400 && tableView().TableInfoTextSub->exists(0); ++i) frames();
    ASSERT_FALSE(tableView().TableInfoTextSub->exists(0));
    frames();
    expectSpaced("the line has gone");
}

// The game's buttons, stepping aside for the pages, do not land on a ball of the rack at rest,
// in a window opened at the size and after a round trip of its size. At 950x700 the rack lies
// clear of the column they step into, so a ball of it is put to rest in the middle of Start:
// they step off it.
TEST_P(StorePagesClearAtSize, TheButtonsMakingWayForThePagesLandOnNoBall) {
    seatedBeforeTheStart();
    openStore();
    frames(2);
    expectButtonsOffTheBalls("opened at that size");
    resizeTo(other(GetParam()));
    resizeTo(GetParam());
    ASSERT_TRUE(shop().bShow);
    expectButtonsOffTheBalls("after a round trip");
    if (GetParam().w != 950) return;
    ballOnStart();
    expectButtonsOffTheBalls("a ball put where Start stood");
}

// With the store closed the buttons keep their own place, centred near the table's top, unless
// a ball rests there (the balls stay where a rack or a match left them until the next start):
// then they step off it, and they come back once it has gone.
TEST_P(StorePagesClearAtSize, TheButtonsStepOffABallRestingWhereTheyStandWithTheStoreClosed) {
    seatedBeforeTheStart();
    frames(2);
    const Box own = onStage(*tableView().gameButtons);
    expectButtonsOffTheBalls("the rack at rest");
    CVector was;
    Ball& moved = ballOnStart(&was);
    expectButtonsOffTheBalls("a ball put where Start stood");
    EXPECT_NE(onStage(*tableView().gameButtons).left, own.left) << "stepped aside";
    resizeTo(other(GetParam()));
    resizeTo(GetParam());
    expectButtonsOffTheBalls("after a round trip");
    moved.m_P = was;
    frames(2);
    const Box back = onStage(*tableView().gameButtons);
    EXPECT_NEAR(back.left, own.left, 0.5) << "back at their own place once the ball went";
    EXPECT_NEAR(back.top, own.top, 0.5);
}

// What the pages show changes while the store stays open: each page steps through its items
// (names of other lengths, the button shown or not), and the table's widgets follow each step.
TEST_P(StorePagesClearAtSize, TheTablesWidgetsStayClearAsThePagesStepThroughTheirItems) {
    seatedBeforeTheStart();
    openStore();
    for (CShopChanger* page : {static_cast<CShopChanger*>(&cues()), static_cast<CShopChanger*>(&cloths())})
        for (int step = 0; step < page->ItemCount(); ++step) {
            click(*page->downArrow_spr);
            settle(*page);
            expectTablePartsClear(std::string(page == &cues() ? "cue " : "cloth ") + std::to_string(page->index) +
                                  " \"" + page->info_tf->text() + "\"");
        }
}

// A corner widget goes while the store is open: the game starts (both presses of Start
// arrive), and the games-remaining panel goes away. The pages fit to the room it leaves at
// once, as large as the store makes them when it lays itself out afresh for the window.
TEST_P(StorePagesClearAtSize, TheOpenStoresPagesGrowIntoTheRoomTheCornerWidgetsLeave) {
    seatedBeforeTheStart();
    openStore();
    const double with = cues().scaleX();
    startGame();
    frames(2);
    ASSERT_TRUE(shop().bShow);
    ASSERT_FALSE(shown(*game().gamesremaining)) << "the game put the games-remaining panel away";
    const double after = cues().scaleX();
    // A round trip of the window's size fits the pages from nothing to what lies there now.
    resizeTo(other(GetParam()));
    resizeTo(GetParam());
    ASSERT_TRUE(shop().bShow);
    EXPECT_DOUBLE_EQ(after, cues().scaleX()) << "still fitted to the panel's corner, at " << with;
}

INSTANTIATE_TEST_SUITE_P(Sizes, StorePagesClearAtSize,
                         ::testing::Values(Size{950, 700}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1440}), SizeName());

// Opened at one size and the window made another with the store open and both seats taken: each
// part of each page (its name, picture, arrows and button) lies as in a store opened in a
// window of that size, from every other size.
class StoreResized : public StorePagesClear, public ::testing::WithParamInterface<Size> {
protected:
    void openedAt(Size s) {
        reopenAt(s.w, s.h);
        seatedBeforeTheStart();
        openStore();
        frames(2);
    }
};

TEST_P(StoreResized, ThePagesReachedByAResizeAreThoseOfAStoreOpenedAtThatSize) {
    const Size made = GetParam();
    openedAt(made);
    if (HasFatalFailure()) return;
    const auto opened = pageParts();
    ASSERT_GE(opened.size(), 8u);
    for (const Size from : {Size{950, 700}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1440}}) {
        if (from.w == made.w) continue;
        SCOPED_TRACE("opened at " + sizeName(from) + ", made " + sizeName(made));
        openedAt(from);
        if (HasFatalFailure()) return;
        resizeTo(made);
        ASSERT_TRUE(shop().bShow);
        const auto resized = pageParts();
        ASSERT_EQ(resized.size(), opened.size());
        for (std::size_t i = 0; i < opened.size(); ++i)
            EXPECT_TRUE(same(resized[i].second, opened[i].second, 2))
                << resized[i].first << " lies at " << resized[i].second << "; opened at that size at " << opened[i].second;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StoreResized,
                         ::testing::Values(Size{950, 700}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1440}), SizeName());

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
    // The pages are built at the window's scale (the tab may be narrowed to its room on the
    // rail beside the top middle pocket), and made smaller where they would reach the bottom
    // rail, but not by much.
    const Box arrow = onStage(*cues().upArrow_spr);
    EXPECT_GT(cues().scaleX(), 0.95);
    EXPECT_NEAR(arrow.right - arrow.left,
                (before[2].right - before[2].left) * Program::gameScale / smallScale * cues().scaleX(), 1)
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
