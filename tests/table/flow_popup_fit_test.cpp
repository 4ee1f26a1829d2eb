// The table screen's pop-ups whole at every window size: the help a newcomer gets on joining
// is scaled with the window and stands over the table view wherever the table screen is
// placed, a resize round trip returning it; the three-step picture shows once at most (the
// login's how-to-play pop-up and the help show the same picture); and the panel about the
// local player (level, cash, invitations) shows whole at its place from its first frame.
#include "support/ScreenshotDir.h"
#include "table/TableContext.h"
#include "base/Geometry.h"
#include "support/flow_fixture.h"
#include "kit/Context3DOutcome.h"
#include "view/display3D/CRender3D.h"

#include "app/Program.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "kit/HeadlessBackend.h"
#include "kit/Stage.h"
#include "lobby/CGamesRemaining.h"
#include "lobby/CRakeItIn.h"
#include "proto/MessageIds.h"
#include "app/CCommonCtrl.h"
#include "table/CHelpDlg.h"

#include "support/StageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace popupfittest {

using flowtest::FlowFixture;

namespace {

using Box = StageBox;
using Size = WindowSize;

Box stageBox(const kit::DisplayObject& o) { return StageBox::of(o); }

class PopupFitAtTable : public FlowFixture {
protected:
    CCommonCtrl& common() const { return *Program::commonCtrl; }
    void resize(Size s) {
        backend().resizeWindow(s.w, s.h);
        step();
        ASSERT_EQ(ctx().geometry._screenWidth, s.w);
    }
    // The table view on the stage: the table screen's place, the view's size.
    Box tableView() const {
        const kit::Point o = game().localToGlobal({0, 0});
        const Geometry& g = ctx().geometry;
        return {o.x, o.y, o.x + g._tableWidth, o.y + g._tableHeight};
    }
    // The pop-ups showing the three-step picture.
    int threeStepPictures() const {
        int n = 0;
        for (int i = 0; i < common().numChildren(); ++i) {
            const auto& child = common().getChildAt(i);
            if (child->visible() && (dynamic_cast<CHelpDlg*>(child.get()) || dynamic_cast<CRakeItIn*>(child.get())))
                ++n;
        }
        return n;
    }
    void playersPanelWhole();
};

// A player without wins watching a table gets the help; at every size it has the window's share
// of its size in a 950x700 window, stands over the table view 30 pixels right of its middle,
// and a round trip puts it back.
TEST_F(PopupFitAtTable, TheHelpFollowsTheTableAtEverySize) {
    me().wins = 0;
    joinAsSeat(-1);
    ASSERT_TRUE(common().helpDlg) << "no help for a newcomer";
    CHelpDlg& help = *common().helpDlg;
    const Box first = stageBox(help);
    const double width950 = first.width();
    EXPECT_DOUBLE_EQ(width950, help.background_bmp->width());
    for (Size s : {Size{1920, 1080}, Size{1280, 720}, Size{2560, 1440}, Size{950, 700}}) {
        SCOPED_TRACE(testing::Message() << s);
        resize(s);
        const Box b = stageBox(help), view = tableView();
        EXPECT_NEAR(b.width(), width950 * std::min(s.w / 950.0, s.h / 700.0), 1e-6);
        EXPECT_NEAR((b.left + b.right) / 2, (view.left + view.right) / 2 + 30, 1e-6);
        EXPECT_NEAR(b.top, view.top + 80 * ctx().geometry._scaleFactor, 1e-6);
        EXPECT_TRUE(view.holds(b)) << b << " over " << view;
        if (s.w == 1920) {
            EXPECT_TRUE(backend().savePng((screenshotDir() / "help_resized_1920x1080.png").string()));
        }
    }
    EXPECT_EQ(stageBox(help), first);
}

// The login's pop-up still open, a newcomer's join opens no help under it; a game's end opening
// the pop-up over an open help closes the help. Either way one three-step picture shows.
TEST_F(PopupFitAtTable, TheThreeStepPictureShowsOnceAtMost) {
    me().wins = 0;
    common().CreateRakeItInDlg(0, 0);  // what every accepted login opens
    ASSERT_TRUE(common().rakeitinDlg);
    joinAsSeat(-1);
    EXPECT_FALSE(common().helpDlg) << "the help opened under the login's pop-up";
    EXPECT_EQ(threeStepPictures(), 1);

    closeByCross(*common().rakeitinDlg->cross);
    ASSERT_FALSE(common().rakeitinDlg);
    common().CreateHelpDlg(true);  // what the game buttons' how-to-play button does
    ASSERT_TRUE(common().helpDlg);
    common().CreateRakeItInDlg(3, 1);  // what a game's end opens
    EXPECT_FALSE(common().helpDlg);
    EXPECT_EQ(threeStepPictures(), 1);
}

// The lobby's Practice button seats a newcomer: the server's join, then the table's details
// making it his practice table. Whatever the frames between them, the join is taken first, as
// the server sent it, so the newcomer's help opens as at any table he joins (the details used
// to overtake a join that waited for the table's view, and the table was a practice table
// before he sat there: no help).
TEST_F(PopupFitAtTable, ANewcomerSeatedForPracticeByTheLobbyGetsTheHelp) {
    // A table before, on a software context (flat balls), then back in the lobby.
    backend().scriptContext3D(kit::Context3DOutcome::software());
    me().wins = 1;
    joinAsSeat(-1);
    receive(proto::mSG_TABLE_EXIT_RECEIVE, fieldsOf(proto::TableExit{myUid(), "empty"}));
    for (int i = 0; i < 10 && game().myTableIdx != -1; ++i) step();
    ASSERT_EQ(game().myTableIdx, -1);
    ASSERT_FALSE(common().helpDlg);

    // The table's view not ready when the join comes (as while a context's outcome is still to
    // come): the own join waits for it, and the details the server sent after it wait too.
    me().wins = 0;
    ASSERT_TRUE(game().tableView && game().tableView->render3D);
    CRender3D& view3D = *game().tableView->render3D;
    view3D.bReady = false;
    constexpr std::int32_t kPracticeTable = 5;
    receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(myUid(), kPracticeTable, 0, myUid()));
    Details open;
    open.table = kPracticeTable;
    open.seat1 = open.host = myUid();
    receive(proto::mSG_TABLE_DETAILS_RECEIVE, open.fields());
    Details practice = open;
    practice.practice = 1;
    receive(proto::mSG_TABLE_DETAILS_RECEIVE, practice.fields());
    step(3);
    EXPECT_EQ(game().myTableIdx, -1) << "the join waits for the view";
    EXPECT_EQ(ctx().tables->GetTable(kPracticeTable)->practice, 0) << "the details behind the join wait with it";

    view3D.bReady = true;
    for (int i = 0; i < 10 && (!game().joinTableReceiveBuf.empty() || game().bJoiningTable); ++i) step();
    ASSERT_EQ(game().myTableIdx, kPracticeTable);
    step(2);
    EXPECT_EQ(ctx().tables->GetTable(kPracticeTable)->practice, 1) << "the details were taken after the join";
    EXPECT_TRUE(common().helpDlg) << "no help for a newcomer at his practice table";
}

// Seated at a table whose game has not started, the panel about the local player shows at its
// place whole from its first frame, inside the table view and the window; when the game starts
// it is gone at once.
void PopupFitAtTable::playersPanelWhole() {
    joinAsSeat(0, 1);
    frames(1);
    CGamesRemaining& panel = *game().gamesremaining;
    ASSERT_TRUE(panel.visible());
    const Box surface = stageBox(*panel.surface), view = tableView();
    const Box window{0, 0, double(stageWidth), double(stageHeight)};
    EXPECT_TRUE(view.holds(surface)) << surface << " in " << view;
    EXPECT_TRUE(window.holds(stageBox(*panel.sendinvites_spr))) << stageBox(*panel.sendinvites_spr);
    startGame();
    frames(1);
    EXPECT_FALSE(panel.visible());
}

TEST_F(PopupFitAtTable, ThePlayersPanelShowsWholeFromItsFirstFrame) { playersPanelWhole(); }

class PopupFitAtLargeTable : public PopupFitAtTable {
protected:
    PopupFitAtLargeTable() {
        stageWidth = 1920;
        stageHeight = 1080;
    }
};

TEST_F(PopupFitAtLargeTable, ThePlayersPanelShowsWholeFromItsFirstFrame) { playersPanelWhole(); }

} // namespace

} // namespace popupfittest
