// The table view's top-left corner at every window size: the full-screen icon lies in it, on
// the table, and takes the pointer; the frame-rate counter, once a player shows it, covers
// neither the icon nor, back in the lobby, the leaderboard's title. A round trip to a large
// window and back returns the icon to its first place.
#include "support/flow_fixture.h"
#include "table/TableContext.h"
#include "base/Geometry.h"

#include "table/CScreenDisplay.h"
#include "app/Program.h"
#include "table/CGameCtrl.h"
#include "table/TableViewCtrl.h"
#include "kit/Bitmap.h"
#include "kit/FPS.h"
#include "kit/HeadlessBackend.h"
#include "kit/InputRouter.h"
#include "kit/TextField.h"
#include "lobby/CDailyRunoutsBoard.h"
#include "lobby/CLobbyCtrl.h"
#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"
#include "ui/CCheckBox.h"
#include "app/CCommonCtrl.h"
#include "table/CTableSetup.h"
#include "view/DrawTable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace tablecornertest {

using flowtest::FlowFixture;
using flowtest::fieldsOf;

namespace {

struct Box {
    double left, top, right, bottom;
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    kit::Point centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << ", " << b.top << ") to (" << b.right << ", " << b.bottom << ")";
}

struct Size {
    int w, h;
};

std::string sizeName(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

class FlowTableCorner : public FlowFixture {
protected:
    FlowTableCorner() { closeHelpOnJoin = true; }

    Box onStage(const kit::DisplayObject& o) {
        const kit::Rectangle r = o.getBounds(&stage());
        return {r.x, r.y, r.x + r.width, r.y + r.height};
    }
    CScreenDisplay& screen() const { return *Program::commonCtrl->screenDisplay; }
    Box icon() { return onStage(*screen()._fullScreenSpr); }
    Box tableBox() const {
        const kit::Point at = game().localToGlobal({0, 0});
        return {at.x, at.y, at.x + screen()._tableViewWidth, at.y + screen()._tableViewHeight};
    }
    void resizeTo(Size s) {
        backend().resizeWindow(s.w, s.h);
        step();
        ASSERT_EQ(ctx().geometry._screenWidth, s.w);
    }
    // A press and release at the centre of an object, which must be what the pointer finds
    // there.
    void click(kit::DisplayObject& o, const char* what) {
        const Box b = onStage(o);
        kit::InteractiveObject* hit = kit::InputRouter::hitTest(stage(), b.centre());
        // The target, one of its children, or the sprite that holds it as its face.
        bool reached = hit && (hit == &o || hit == o.parent());
        if (auto* c = dynamic_cast<kit::DisplayObjectContainer*>(&o); c && hit) reached = reached || c->contains(hit);
        ASSERT_TRUE(reached) << what << " is covered";
        pressAt(b.centre());
        release();
        step();
    }
    // The player shows the frame rate with the set-up dialog's box, then closes the dialog by
    // the cog that opened it.
    void showFrameRate() {
        DrawTable& dt = *FlowFixture::tableView().drawTable;
        click(*dt.options_spr->getChildAt(0), "the cog");
        ASSERT_TRUE(game().tableSetupDlg) << "the set-up dialog opened";
        click(*game().tableSetupDlg->showframerateCheckBox->checkbox, "the frame-rate box");
        ASSERT_TRUE(Program::commonCtrl->bShowAdded) << "the frame rate is shown";
    }
    kit::FPS& counter() const { return *Program::commonCtrl->fps; }
};

TEST_F(FlowTableCorner, TheFullScreenIconLiesInTheTablesCornerAtEverySize) {
    joinAsSeat(0, 1);
    ASSERT_TRUE(screen().bFullScreenIcon);
    Box first{};
    for (const Size s : {Size{950, 700}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1440}, Size{950, 700}}) {
        SCOPED_TRACE(sizeName(s));
        resizeTo(s);
        const Box i = icon(), t = tableBox();
        EXPECT_NEAR(i.left, t.left + 10 * ctx().geometry.gameScaleX, 0.5) << "the icon " << i << ", the table " << t;
        EXPECT_NEAR(i.top, t.top, 0.5);
        EXPECT_LE(i.right, t.right);
        EXPECT_LE(i.bottom, t.bottom);
        if (s.w == 950 && first.right == 0) first = i;

        // Under the pointer it lights: nothing lies over it.
        moveTo(i.centre());
        ASSERT_EQ(screen()._fullScreenSpr->numChildren(), 1);
        EXPECT_EQ(screen()._fullScreenSpr->getChildAt(0), screen()._fullScreenMouseOverBmp);
        moveTo({t.centre().x, t.centre().y});
    }
    const Box back = icon();
    EXPECT_NEAR(back.left, first.left, 0.5) << "after the round trip " << back << ", first " << first;
    EXPECT_NEAR(back.top, first.top, 0.5);
    EXPECT_NEAR(back.right, first.right, 0.5);
    EXPECT_NEAR(back.bottom, first.bottom, 0.5);
}

TEST_F(FlowTableCorner, TheFrameRateCoversNeitherTheIconNorTheLeaderboardTitle) {
    joinAsSeat(0, 1);
    showFrameRate();
    ASSERT_FALSE(HasFatalFailure());
    step(70);  // a second of frames: the counter shows its number
    for (const Size s : {Size{950, 700}, Size{1920, 1080}, Size{1280, 720}, Size{2560, 1440}, Size{950, 700}}) {
        SCOPED_TRACE(sizeName(s));
        resizeTo(s);
        const Box f = onStage(counter()), i = icon();
        EXPECT_FALSE(f.overlaps(i)) << "the counter " << f << " lies over the icon " << i;
        EXPECT_GE(f.left, 0);
        EXPECT_LE(f.bottom, s.h);
        savePicture("table_frame_rate_" + sizeName(s));
    }

    receive(proto::mSG_TABLE_EXIT_RECEIVE, fieldsOf(proto::TableExit{myUid(), BOB}));
    frames(3);
    ASSERT_EQ(Program::commonCtrl->myTableIdx, -1);
    ASSERT_TRUE(counter().stage()) << "still shown in the lobby";
    const kit::TextField& title = *Program::lobbyCtrl->dailyRunoutsBoard->titleText;
    ASSERT_EQ(title.text(), "Daily Runouts Leaderboard");
    for (const Size s : {Size{950, 700}, Size{1920, 1080}, Size{950, 700}}) {
        SCOPED_TRACE("lobby " + sizeName(s));
        resizeTo(s);
        const Box f = onStage(counter()), t = onStage(title);
        EXPECT_FALSE(f.overlaps(t)) << "the counter " << f << " lies over the title " << t;
        EXPECT_LE(f.right, s.w);
        savePicture("lobby_frame_rate_" + sizeName(s));
    }
}

} // namespace

} // namespace tablecornertest
