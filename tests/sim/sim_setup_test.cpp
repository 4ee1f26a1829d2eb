// The play controller's first set-up on a displayed table and on a headless one, the switch
// between the 3D and the flat view, and the hidden debug pictures of the boundary, the
// pockets and the cushion band.
#include "sim_fixture.h"

#include "aim/CPowerBar.h"
#include "aim/Cue.h"
#include "aim/DrawMiniCam.h"
#include "aim/DrawSightLine.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "ui/CControlsHelper.h"
#include "view/DrawTable.h"
#include "view/display3D/CRender3D.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace simtest;

namespace {

struct Displayed {
    const char* name;
    std::function<kit::DisplayObject*(const Console&)> get;
    bool visible;  // as the set-up leaves it
};

const std::vector<Displayed>& displayedObjects() {
    static const std::vector<Displayed> rows = {
        {"drawTable", [](const Console& c) { return c.drawTable.get(); }, true},
        {"cue", [](const Console& c) { return c.cue.get(); }, true},
        {"drawMiniCam", [](const Console& c) { return c.drawMiniCam.get(); }, true},
        {"controlsHelper", [](const Console& c) { return c.controlsHelper.get(); }, true},
        {"powerBar", [](const Console& c) { return c.powerBar.get(); }, true},
        {"drawSightLineCueBall", [](const Console& c) { return c.drawSightLineCueBall.get(); }, false},
        {"drawSightLineObjectBall", [](const Console& c) { return c.drawSightLineObjectBall.get(); }, false},
        {"GameText", [](const Console& c) { return c.GameText.get(); }, true},
        {"CuePowerText", [](const Console& c) { return c.CuePowerText.get(); }, true},
        {"CueInfoText", [](const Console& c) { return c.CueInfoText.get(); }, true},
        {"TableInfoText", [](const Console& c) { return c.TableInfoText.get(); }, true},
        {"TableInfoTextSub", [](const Console& c) { return c.TableInfoTextSub.get(); }, true},
        {"FineTunerInfoText", [](const Console& c) { return c.FineTunerInfoText.get(); }, true},
        {"gameEndpractice_spr", [](const Console& c) { return c.gameEndpractice_spr.get(); }, false},
    };
    return rows;
}

class SetupTest : public SimTest {
protected:
    // A controller that is shown: its display layer exists before the 3D context does.
    std::unique_ptr<Console> displayed() {
        auto c = std::make_unique<Console>();
        c->CreateDisplay();
        return c;
    }
};

TEST_F(SetupTest, FirstContextBuildsEveryTableObjectOnceIntoTheDisplay) {
    auto c = displayed();
    c->OnContext3DCreated(true);
    std::vector<kit::DisplayObject*> first;
    for (const auto& row : displayedObjects()) {
        SCOPED_TRACE(row.name);
        kit::DisplayObject* o = row.get(*c);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->parent(), c->display());
        EXPECT_EQ(o->visible(), row.visible);
        first.push_back(o);
    }
    ObstacleCourse* course = c->m_ObstacleCourse.get();
    PocketCtrl* pockets = c->m_PocketCtrl.get();
    CCushionError* band = c->cushionError.get();
    ASSERT_NE(course, nullptr);
    ASSERT_NE(pockets, nullptr);
    ASSERT_NE(band, nullptr);
    EXPECT_DOUBLE_EQ(c->gameEndpractice_spr->x(), 200);
    EXPECT_DOUBLE_EQ(c->gameEndpractice_spr->y(), 385);
    // The sixteen balls' pictures are in the display too, the cue ball above the others.
    const int children = c->display()->numChildren();
    const int cueAt = c->display()->getChildIndex(c->ball(0)->spr);
    for (int i = 1; i < Console::kMaxBalls; ++i) {
        const int at = c->display()->getChildIndex(c->ball(i)->spr);
        EXPECT_GE(at, 0) << i;
        EXPECT_LT(at, cueAt) << i;
    }

    // A second context (the view lost and found its context) rebuilds nothing.
    c->OnContext3DCreated(true);
    for (std::size_t i = 0; i < displayedObjects().size(); ++i) {
        SCOPED_TRACE(displayedObjects()[i].name);
        EXPECT_EQ(displayedObjects()[i].get(*c), first[i]);
    }
    EXPECT_EQ(c->m_ObstacleCourse.get(), course);
    EXPECT_EQ(c->m_PocketCtrl.get(), pockets);
    EXPECT_EQ(c->cushionError.get(), band);
    EXPECT_EQ(c->display()->numChildren(), children);
}

TEST_F(SetupTest, HeadlessTableBuildsTheSimulationAndNoDisplayObject) {
    HeadlessTable t;
    const Console& c = t.console;
    EXPECT_EQ(c.display(), nullptr);
    for (const auto& row : displayedObjects()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.get(c), nullptr);
    }
    ASSERT_NE(c.m_ObstacleCourse, nullptr);
    ASSERT_NE(c.m_PocketCtrl, nullptr);
    ASSERT_NE(c.cushionError, nullptr);
    for (const auto& l : c.m_ObstacleCourse->obstacleLine) EXPECT_FALSE(l.HasDebugDrawing());
    for (const auto& p : c.m_ObstacleCourse->obstaclePoint) EXPECT_FALSE(p.HasDebugDrawing());
    for (const auto& p : c.m_PocketCtrl->m_pocket) EXPECT_FALSE(p.HasDebugDrawing());
    EXPECT_FALSE(c.cushionError->HasDebugPicture());
    for (int i = 0; i < Console::kMaxBalls; ++i) EXPECT_EQ(c.ball(i)->spr, nullptr) << i;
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
        Main::b3D = !k.hardware;
        auto c = displayed();
        c->render3D = std::make_shared<CRender3D>();
        c->display()->addChild(c->render3D);
        c->OnContext3DCreated(k.hardware);
        EXPECT_EQ(Main::b3D, k.hardware);
        ASSERT_NE(c->drawTable, nullptr);
        EXPECT_EQ(c->drawTable->table_spr->visible(), k.flatTableVisible);
        EXPECT_EQ(c->render3D->parent() != nullptr, k.render3DOnDisplay);
    }
}

TEST_F(SetupTest, FlatViewShowsEveryBallOpaqueAgain) {
    auto c = displayed();
    c->OnContext3DCreated(true);
    for (int i = 0; i < Console::kMaxBalls; ++i) {
        c->ball(i)->sprVisible = false;
        c->ball(i)->sprAlpha = 0.2;
    }
    c->drawTable->table_spr->setVisible(false);
    c->Enable3D(false);
    EXPECT_TRUE(c->drawTable->table_spr->visible());
    for (int i = 0; i < Console::kMaxBalls; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(c->ball(i)->spr->visible());
        EXPECT_DOUBLE_EQ(c->ball(i)->spr->alpha(), 1);
    }
    c->Enable3D(true);
    EXPECT_FALSE(c->drawTable->table_spr->visible());
}

TEST_F(SetupTest, DebugPicturesExistOnRequestHiddenAndUnattached) {
    HeadlessTable t;
    Console& c = t.console;
    ObstacleCourse& course = *c.m_ObstacleCourse;
    std::vector<kit::DisplayObject*> pictures;
    for (auto& l : course.obstacleLine) pictures.push_back(&l.DebugDrawing());
    for (auto& p : course.obstaclePoint) pictures.push_back(&p.DebugDrawing());
    for (auto& p : c.m_PocketCtrl->m_pocket) pictures.push_back(&p.DebugDrawing());
    pictures.push_back(&c.cushionError->cushionErrorBmp());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(pictures[i]->visible());
        EXPECT_EQ(pictures[i]->parent(), nullptr);
    }
    // Each draws itself where the table is: the first line runs from (27, 4) to (51, 32),
    // pocket 1's suction disc has radius 21 around (379, 10).
    kit::BoundsBox line = course.obstacleLine[0].DebugDrawing().contentBounds();
    EXPECT_LE(line.minX, 27);
    EXPECT_GE(line.maxX, 51);
    kit::BoundsBox pocket = c.m_PocketCtrl->m_pocket[1].DebugDrawing().contentBounds();
    EXPECT_NEAR(pocket.minX, 379 - 21, 1e-9);
    EXPECT_NEAR(pocket.maxY, 10 + 21, 1e-9);
    EXPECT_DOUBLE_EQ(c.m_PocketCtrl->m_pocket[1].DebugDrawing().alpha(), 0.5);

    // The band picture covers the cloth, red where the bands are, clear in the middle.
    auto data = c.cushionError->cushionErrorBmp().bitmapData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->width(), 700);
    EXPECT_EQ(data->height(), 350);
    EXPECT_EQ(data->getPixel32(1, 175) >> 24, 0x55u);
    EXPECT_EQ(data->getPixel32(350, 175), 0u);

    // Showing and hiding change only visibility; still no container.
    course.ShowLines();
    course.ShowPoints();
    c.m_PocketCtrl->ShowPockets();
    c.cushionError->ShowError(true);
    for (auto* p : pictures) EXPECT_TRUE(p->visible());
    course.Hide();
    c.m_PocketCtrl->HidePockets();
    c.cushionError->ShowError(false);
    for (auto* p : pictures) {
        EXPECT_FALSE(p->visible());
        EXPECT_EQ(p->parent(), nullptr);
    }
}

TEST_F(SetupTest, HidingOrResizingNeverMakesADebugPicture) {
    HeadlessTable t;
    Console& c = t.console;
    c.m_ObstacleCourse->Hide();
    c.m_ObstacleCourse->Resize();
    c.m_PocketCtrl->HidePockets();
    c.cushionError->ShowError(false);
    c.cushionError->ReSize();
    EXPECT_FALSE(c.m_ObstacleCourse->obstacleLine[0].HasDebugDrawing());
    EXPECT_FALSE(c.m_ObstacleCourse->obstaclePoint[0].HasDebugDrawing());
    EXPECT_FALSE(c.m_PocketCtrl->m_pocket[0].HasDebugDrawing());
    EXPECT_FALSE(c.cushionError->HasDebugPicture());
}

TEST_F(SetupTest, ResizeRedrawsTheBoundaryAtTheNewScaleKeepingTheTable) {
    HeadlessTable t;
    ObstacleCourse& course = *t.console.m_ObstacleCourse;
    ObstacleLine& top = course.obstacleLine[1];  // (51, 32) to (362, 32)
    const CVector start = top.m_start;
    top.DebugDrawing();
    Main::VPToScreenTableWidth = 1400.0 / 2400.0;
    Main::VPToScreenTableHeight = 700.0 / 1200.0;
    course.Resize();
    const kit::BoundsBox b = top.DebugDrawing().contentBounds();
    EXPECT_GE(b.maxX, 362 * 2 - 1e-6);
    EXPECT_FALSE(top.DebugDrawing().visible());
    EXPECT_EQ(top.m_start.x, start.x);
    EXPECT_EQ(top.m_start.y, start.y);
}

} // namespace
