// The table view's first set-up with its play controller, the switch between the 3D and the
// flat view, and the hidden debug pictures of the boundary, the pockets and the cushion band.
#include "support/TableContextFixture.h"
#include "support/table_view_contexts.h"
#include "view_sim_fixture.h"

#include "table/TableViewCtrl.h"
#include "ui/FontEngine.h"
#include "view/TableDebugPictures.h"

#include "aim/CPowerBar.h"
#include "aim/Cue.h"
#include "aim/DrawMiniCam.h"
#include "aim/DrawSightLine.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "aim/CControlsHelper.h"
#include "view/DrawTable.h"
#include "view/display3D/CRender3D.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace viewsimtest;

namespace {

// One row per widget the table view owns. The getter takes the view instead of holding a pointer,
// because each test makes its own view and the same row is read at different moments: before
// anything is built it gives null, after the set-up the widget, and after a second context it must
// give the same address again.
struct Displayed {
    const char* name;
    std::function<kit::DisplayObject*(const TableViewCtrl&)> get;
    bool visible;  // as the set-up leaves it
};

// The rows are built on the first call and shared by the tests after that. The getters capture
// nothing, so no row can outlive a view it refers to. Their order is fixed, which lets a test keep
// its results in a plain vector and match them by index.
const std::vector<Displayed>& displayedObjects() {
    static const std::vector<Displayed> rows = {
        {"drawTable", [](const TableViewCtrl& c) { return c.drawTable.get(); }, true},
        {"cue", [](const TableViewCtrl& c) { return c.cue.get(); }, true},
        {"drawMiniCam", [](const TableViewCtrl& c) { return c.drawMiniCam.get(); }, true},
        {"controlsHelper", [](const TableViewCtrl& c) { return c.controlsHelper.get(); }, false},
        {"powerBar", [](const TableViewCtrl& c) { return c.powerBar.get(); }, true},
        {"drawSightLineCueBall", [](const TableViewCtrl& c) { return c.drawSightLineCueBall.get(); }, false},
        {"drawSightLineObjectBall", [](const TableViewCtrl& c) { return c.drawSightLineObjectBall.get(); }, false},
        {"GameText", [](const TableViewCtrl& c) { return c.GameText.get(); }, true},
        {"CuePowerText", [](const TableViewCtrl& c) { return c.CuePowerText.get(); }, true},
        {"CueInfoText", [](const TableViewCtrl& c) { return c.CueInfoText.get(); }, true},
        {"TableInfoText", [](const TableViewCtrl& c) { return c.TableInfoText.get(); }, true},
        {"TableInfoTextSub", [](const TableViewCtrl& c) { return c.TableInfoTextSub.get(); }, true},
        {"FineTunerInfoText", [](const TableViewCtrl& c) { return c.FineTunerInfoText.get(); }, true},
        {"gameEndpractice_spr", [](const TableViewCtrl& c) { return c.gameEndpractice_spr.get(); }, false},
    };
    return rows;
}

// A play controller shown by its table view: the view's display layer exists before the
// 3D context does.
struct Shown {
    // The view is declared before the console because the console's initializer takes its address.
    // Members are destroyed in reverse order, so the console goes first, while the view it points
    // to still exists.
    TableViewCtrl view{programTableContext(), testViewContexts().view, testViewContexts().aim};
    Console console{nullptr, &view};
    Shown() {
        console.ShareConfig(view.ctx.sim);
        view.SetConsole(&console);
        view.CreateDisplay();
    }
};

class SetupTest : public BallViewTest {};

TEST_F(SetupTest, FirstContextBuildsEveryTableObjectOnceIntoTheDisplay) {
    Shown s;
    TableViewCtrl* c = &s.view;
    c->OnContext3DCreated(true);
    // Filled in row order, so entry i belongs to row i when the widgets are compared after the
    // second context.
    std::vector<kit::DisplayObject*> first;
    for (const auto& row : displayedObjects()) {
        SCOPED_TRACE(row.name);
        kit::DisplayObject* o = row.get(s.view);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->parent(), c->display());
        EXPECT_EQ(o->visible(), row.visible);
        first.push_back(o);
    }
    // These are plain addresses, kept only to compare identity later; the console goes on owning
    // the objects.
    ObstacleCourse* course = s.console.m_ObstacleCourse.get();
    PocketCtrl* pockets = s.console.m_PocketCtrl.get();
    CCushionError* band = s.console.cushionError.get();
    ASSERT_NE(course, nullptr);
    ASSERT_NE(pockets, nullptr);
    ASSERT_NE(band, nullptr);
    EXPECT_DOUBLE_EQ(c->gameEndpractice_spr->x(), 200);
    EXPECT_DOUBLE_EQ(c->gameEndpractice_spr->y(), 385);
    // The sixteen balls' pictures are in the display too, the cue ball above the others.
    const int children = c->display()->numChildren();
    // A higher child index is drawn later, so on top. Ball 0 is the cue ball. Its index needs no
    // check of its own: each other ball must be at 0 or above and still below cueAt, which cannot
    // hold if the cue ball is absent and its index is negative.
    const int cueAt = c->display()->getChildIndex(s.view.sprite(*s.console.ball(0)).spr);
    for (int i = 1; i < Console::kMaxBalls; ++i) {
        const int at = c->display()->getChildIndex(s.view.sprite(*s.console.ball(i)).spr);
        EXPECT_GE(at, 0) << i;
        EXPECT_LT(at, cueAt) << i;
    }

    // A second context (the view lost and found its context) rebuilds nothing.
    c->OnContext3DCreated(true);
    for (std::size_t i = 0; i < displayedObjects().size(); ++i) {
        SCOPED_TRACE(displayedObjects()[i].name);
        EXPECT_EQ(displayedObjects()[i].get(s.view), first[i]);
    }
    EXPECT_EQ(s.console.m_ObstacleCourse.get(), course);
    EXPECT_EQ(s.console.m_PocketCtrl.get(), pockets);
    EXPECT_EQ(s.console.cushionError.get(), band);
    // Equal addresses alone would miss an extra child added beside the old ones; the count catches
    // that.
    EXPECT_EQ(c->display()->numChildren(), children);
}

TEST_F(SetupTest, AViewWithoutADisplayBuildsNoWidgetAndNoPicture) {
    // Unlike Shown, this never calls CreateDisplay, so there is no layer to put widgets or ball
    // pictures on. The obstacle course must exist all the same, since the console needs it without
    // any picture.
    TableViewCtrl view{programTableContext(), testViewContexts().view, testViewContexts().aim};
    HeadlessTable t(&view);
    view.SetConsole(&t.console);
    for (const auto& row : displayedObjects()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.get(view), nullptr);
    }
    ASSERT_NE(t.console.m_ObstacleCourse, nullptr);
    for (int i = 0; i < Console::kMaxBalls; ++i) EXPECT_EQ(view.spriteOf(*t.console.ball(i)), nullptr) << i;
}

TEST_F(SetupTest, ContextKindSwitchesTheViewAndWhatItShows) {
    struct Case {
        bool hardware;
        bool flatTableVisible;
        bool render3DOnDisplay;
    };
    const Case cases[] = {
        {true, false, true},
        {false, true, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.hardware ? "hardware" : "software");
        // Starts at the opposite of the expected value, so the check of view3D below passes only
        // if OnContext3DCreated writes it: for the hardware case it goes from false to true.
        ctx().sim.view3D = !k.hardware;
        Shown s;
        TableViewCtrl* c = &s.view;
        c->render3D = std::make_shared<CRender3D>(c->ctx);
        // Put on the display by hand before the context arrives, so the software case has
        // something to take off. There parent() must turn null, while in the hardware case the
        // object must stay attached.
        c->display()->addChild(c->render3D);
        c->OnContext3DCreated(k.hardware);
        EXPECT_EQ(ctx().sim.view3D, k.hardware);
        ASSERT_NE(c->drawTable, nullptr);
        EXPECT_EQ(c->drawTable->table_spr->visible(), k.flatTableVisible);
        EXPECT_EQ(c->render3D->parent() != nullptr, k.render3DOnDisplay);
    }
}

TEST_F(SetupTest, FlatViewShowsEveryBallOpaqueAgain) {
    Shown s;
    TableViewCtrl* c = &s.view;
    c->OnContext3DCreated(true);
    // Hiding and fading the balls first gives Enable3D(false) something to undo. The values are
    // set on the ball, and SyncPicture is called to carry them to its sprite, which is what the
    // checks below read.
    for (int i = 0; i < Console::kMaxBalls; ++i) {
        s.console.ball(i)->sprVisible = false;
        s.console.ball(i)->sprAlpha = 0.2;
        s.view.SyncPicture(*s.console.ball(i));
    }
    // Hidden explicitly, so the check after Enable3D(false) does not depend on what the context
    // set-up left.
    c->drawTable->table_spr->setVisible(false);
    c->Enable3D(false);
    EXPECT_TRUE(c->drawTable->table_spr->visible());
    for (int i = 0; i < Console::kMaxBalls; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(s.view.sprite(*s.console.ball(i)).spr->visible());
        EXPECT_DOUBLE_EQ(s.view.sprite(*s.console.ball(i)).spr->alpha(), 1);
    }
    c->Enable3D(true);
    EXPECT_FALSE(c->drawTable->table_spr->visible());
}

TEST_F(SetupTest, DebugPicturesExistOnRequestHiddenAndUnattached) {
    HeadlessTable t;
    Console& c = t.console;
    TableDebugPictures debug(ctx().geometry, c);
    std::vector<kit::DisplayObject*> pictures;
    // Asking for a picture by index is what makes it, so these loops create one for every line,
    // point and pocket before the state of each is checked.
    for (std::size_t i = 0; i < c.m_ObstacleCourse->obstacleLine.size(); ++i) pictures.push_back(&debug.Line(i));
    for (std::size_t i = 0; i < c.m_ObstacleCourse->obstaclePoint.size(); ++i) pictures.push_back(&debug.Point(i));
    for (std::size_t i = 0; i < c.m_PocketCtrl->m_pocket.size(); ++i) pictures.push_back(&debug.Pocket(i));
    pictures.push_back(&debug.CushionBands());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(pictures[i]->visible());
        EXPECT_EQ(pictures[i]->parent(), nullptr);
    }
    // Each draws itself where the table is: the first line runs from (27, 4) to (51, 32),
    // pocket 1's suction disc has radius 21 around (379, 10).
    kit::BoundsBox line = debug.Line(0).contentBounds();
    // Bounds are compared as at least this wide, not as equal, because a drawn stroke may reach
    // past the line's end points.
    EXPECT_LE(line.minX, 27);
    EXPECT_GE(line.maxX, 51);
    kit::BoundsBox pocket = debug.Pocket(1).contentBounds();
    // The disc's left edge is at 379 - 21 = 358 and its lowest point at 10 + 21 = 31.
    EXPECT_NEAR(pocket.minX, 379 - 21, 1e-9);
    EXPECT_NEAR(pocket.maxY, 10 + 21, 1e-9);
    EXPECT_DOUBLE_EQ(debug.Pocket(1).alpha(), 0.5);

    // The band picture covers the cloth, red where the bands are, clear in the middle.
    auto data = debug.CushionBands().bitmapData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->width(), 700);
    EXPECT_EQ(data->height(), 350);
    // Shifting by 24 leaves the alpha byte: 0x55 is 85 of 255, a third opaque. The pixel is one in
    // from the left edge at half height, inside a band; the next one, at the centre of the 700 by
    // 350 picture, must be wholly transparent.
    EXPECT_EQ(data->getPixel32(1, 175) >> 24, 0x55u);
    EXPECT_EQ(data->getPixel32(350, 175), 0u);

    // Showing and hiding change only visibility; still no container.
    debug.ShowLines(true);
    debug.ShowPoints(true);
    debug.ShowPockets(true);
    debug.ShowCushionBands(true);
    for (auto* p : pictures) EXPECT_TRUE(p->visible());
    debug.ShowLines(false);
    debug.ShowPoints(false);
    debug.ShowPockets(false);
    debug.ShowCushionBands(false);
    for (auto* p : pictures) {
        EXPECT_FALSE(p->visible());
        EXPECT_EQ(p->parent(), nullptr);
    }
}

// Pictures are made lazily, and only a request or a show may make one. The checks use the Has
// queries because Line(0) and its like would create the very picture whose absence is being
// tested.
TEST_F(SetupTest, HidingOrResizingNeverMakesADebugPicture) {
    HeadlessTable t;
    Console& c = t.console;
    TableDebugPictures debug(ctx().geometry, c);
    debug.ShowLines(false);
    debug.ShowPoints(false);
    debug.ShowPockets(false);
    debug.ShowCushionBands(false);
    debug.Refresh();
    c.cushionError->ReSize();
    EXPECT_FALSE(debug.HasLine(0));
    EXPECT_FALSE(debug.HasPoint(0));
    EXPECT_FALSE(debug.HasPocket(0));
    EXPECT_FALSE(debug.HasCushionBands());
}

TEST_F(SetupTest, ResizeRedrawsTheBoundaryAtTheNewScaleKeepingTheTable) {
    HeadlessTable t;
    t.console.ShareConfig(ctx().sim);
    TableDebugPictures debug(ctx().geometry, t.console);
    ObstacleLine& top = t.console.m_ObstacleCourse->obstacleLine[1];  // (51, 32) to (362, 32)
    // A copy, while top is a reference to the live line; the comparison at the end needs the value
    // from before the resize.
    const CVector start = top.m_start;
    // Called for its effect alone: the picture must already exist at the old scale, or Refresh
    // would have nothing to redraw.
    debug.Line(1);
    // Both factors come to about 0.583, so the table grows evenly. The line's right end at 362 is
    // then expected at 362 * 2 = 724 on screen.
    ctx().geometry.VPToScreenTableWidth = 1400.0 / 2400.0;
    ctx().geometry.VPToScreenTableHeight = 700.0 / 1200.0;
    debug.Refresh();
    // At least 724 leaves room for the stroke, and the 1e-6 for rounding. The redraw must also
    // leave the picture hidden.
    const kit::BoundsBox b = debug.Line(1).contentBounds();
    EXPECT_GE(b.maxX, 362 * 2 - 1e-6);
    EXPECT_FALSE(debug.Line(1).visible());
    // Exact equality is meant: the scale belongs to the picture only, and the line the balls
    // collide with must keep its coordinates.
    EXPECT_EQ(top.m_start.x, start.x);
    EXPECT_EQ(top.m_start.y, start.y);
}

} // namespace
