// The lobby's widgets on the table screen, worked by the pointer and the server at several
// window sizes: the player list's size icon makes the list large, up the screen's side with its
// sort tabs on its top, and a press off the list makes it small again in the strip below the
// table view, tabs hidden; a strip too low shows no list, and back in the lobby the list shows
// again and no table players panel stays. The level bar lies beneath the table view and the
// games-remaining panel between the view and the size icon, as the pictures have them.
#include "support/flow_fixture.h"
#include "support/stage_boxes.h"
#include "support/window_sizes.h"

#include "app/CCommonCtrl.h"
#include "app/Program.h"
#include "base/Geometry.h"
#include "kit/InputRouter.h"
#include "lobby/CGamesRemaining.h"
#include "lobby/CLevel.h"
#include "lobby/playerList/CPlayerList.h"
#include "proto/MessageIds.h"
#include "proto/TableMessages.h"
#include "table/CGameCtrl.h"
#include "table/TableViewCtrl.h"

#include <gtest/gtest.h>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace tableplayerlisttest {

using flowtest::FlowFixture;
using flowtest::fieldsOf;
using stageboxes::Box;
using stageboxes::onStage;
using stageboxes::shown;
using windowsizes::AtSize;
using windowsizes::Size;
using windowsizes::SizeName;
using windowsizes::tableViewBox;

namespace {

class TablePlayerList : public AtSize<FlowFixture> {
protected:
    // Seated before the start, Bob in the other seat.
    void SetUp() override {
        AtSize<FlowFixture>::SetUp();
        if (HasFatalFailure()) return;
        joinAsSeat(0, 1);
        frames(3);
    }

    CPlayerList& list() const { return *Program::commonCtrl->playerList; }
    kit::Sprite& tabs() const { return *Program::commonCtrl->playerListTab; }
    kit::Sprite& icon() const { return *game().upsize_spr; }
    const Geometry& geometry() const { return ctx().geometry; }

    // A press and release where the pointer finds the object itself.
    void click(kit::DisplayObject& o, const char* what) {
        const Box b = onStage(o);
        const kit::Point centre{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
        const kit::InteractiveObject* hit = kit::InputRouter::hitTest(stage(), centre);
        auto* c = dynamic_cast<kit::DisplayObjectContainer*>(&o);
        ASSERT_TRUE(hit && (hit == &o || (c && c->contains(hit)))) << what << " is covered";
        pressAt(centre);
        release();
        frames(1);
    }

    void expectTabsOnTheList() {
        EXPECT_DOUBLE_EQ(tabs().x(), list().x());
        EXPECT_DOUBLE_EQ(tabs().y() + tabs().height(), list().y()) << "the tabs' bottom lies on the list's top";
    }
};

} // namespace

TEST_P(TablePlayerList, TheIconMakesTheListLargeAndAPressOffItSmallAgain) {
    const Geometry& g = geometry();
    ASSERT_TRUE(shown(icon()));
    const double listX = list().x();

    click(icon(), "the size icon");
    ASSERT_TRUE(game().bUpSized);
    const int large = static_cast<int>(g._screenHeight * 0.6);
    EXPECT_DOUBLE_EQ(list().m_height, large);
    EXPECT_DOUBLE_EQ(list().y() + list().m_height, g._screenHeight) << "the large list stands on the screen's bottom";
    EXPECT_DOUBLE_EQ(list().x(), listX) << "the list keeps the table's corner";
    EXPECT_TRUE(list().visible());
    EXPECT_TRUE(tabs().visible());
    expectTabsOnTheList();
    EXPECT_FALSE(icon().visible());

    // Off the list, high on the table view.
    const Box view = tableViewBox();
    pressAt({(view.left + view.right) / 2, view.top + (view.bottom - view.top) * 0.3});
    release();
    frames(1);
    ASSERT_FALSE(game().bUpSized);
    EXPECT_DOUBLE_EQ(list().y(), g._tableHeight) << "the small list lies in the strip below the table view";
    EXPECT_DOUBLE_EQ(list().m_height, g._screenHeight - g._tableHeight);
    EXPECT_DOUBLE_EQ(list().x(), listX);
    EXPECT_TRUE(list().visible());
    EXPECT_FALSE(tabs().visible());
    expectTabsOnTheList();
    EXPECT_TRUE(shown(icon()));
}

TEST_P(TablePlayerList, TheLevelBarLiesBeneathTheTableViewAndTheGamesPanelBelowTheIcon) {
    CGameCtrl& screen = game();
    ASSERT_TRUE(screen.myLevel && screen.gamesremaining && tableView().display());
    const int level = screen.getChildIndex(screen.myLevel);
    const int view = screen.getChildIndex(tableView().display());
    const int games = screen.getChildIndex(screen.gamesremaining);
    const int sizeIcon = screen.getChildIndex(screen.upsize_spr);
    EXPECT_EQ(level, 0);
    EXPECT_LT(level, view);
    EXPECT_LT(view, games);
    EXPECT_EQ(games + 1, sizeIcon);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TablePlayerList, ::testing::Values(Size{950, 700}, Size{1920, 1080}), SizeName());

// A window so low that the strip below the table view holds no list.
class LowWindowPlayerList : public TablePlayerList {};

TEST_P(LowWindowPlayerList, AStripTooLowHidesTheListTillTheLobbyShowsItAgain) {
    const Geometry& g = geometry();
    ASSERT_LE(g._screenHeight - g._tableHeight, 90) << "the window leaves a strip of 90 or less";
    EXPECT_FALSE(list().visible()) << "no list in a strip of " << g._screenHeight - g._tableHeight;

    // A table players panel the table screen had: the way back leaves none.
    Program::commonCtrl->AddPlayerListTable();
    ASSERT_TRUE(Program::commonCtrl->playerListTable);
    receive(proto::mSG_TABLE_EXIT_RECEIVE, fieldsOf(proto::TableExit{myUid(), BOB}));
    frames(2);
    ASSERT_EQ(Program::commonCtrl->myTableIdx, -1);
    EXPECT_TRUE(list().visible()) << "the lobby shows its list";
    EXPECT_TRUE(shown(list()));
    EXPECT_FALSE(Program::commonCtrl->playerListTable);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LowWindowPlayerList, ::testing::Values(Size{800, 400}), SizeName());

} // namespace tableplayerlisttest
