// The table layer's construction, its table picture in the flat view, the cloth tint, the
// re-layout after a screen change and the choice of potted-ball board.
#include "dt_fixture.h"
#include "app/Program.h"
#include "support/TraceCapture.h"

#include "table/TableViewCtrl.h"
#include "aim/CCallShots.h"
#include "aim/Cue.h"
#include "aim/MouseCtrl.h"
#include "table/CScreenDisplay.h"
#include "kit/Assets.h"
#include "kit/BitmapData.h"
#include "ui/CButton.h"
#include "view/CChalkLines.h"
#include "view/Draw15BallStats.h"
#include "view/Draw6BallStats.h"
#include "view/Draw8BallStats.h"
#include "view/Draw9BallStats.h"
#include "sim/PocketCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

class DtLayoutTest : public DrawTableFixture {
protected:
    // Seated at a race to 3 that stands at 1-2, its racks texts written.
    void atRaceTable() {
        atTable(0);
        CTable& record = *Program::tableCtrl->GetTable(kTable);
        record.raceTo = 3;
        record.racksP1 = 1;
        record.racksP2 = 2;
        dt->UpdateRacksInfo();
    }
};

TEST_F(DtLayoutTest, ConstructionLaysTheLayerOutForTheBasePicture) {
    EXPECT_DOUBLE_EQ(dt->_tableWidth, 960);
    EXPECT_DOUBLE_EQ(dt->_tableHeight, 524);
    EXPECT_DOUBLE_EQ(dt->sit1PButton->x(), 310);
    EXPECT_DOUBLE_EQ(dt->sit2PButton->x(), 600);
    EXPECT_EQ(dt->sit1PButton->Label(), "Sit");
    EXPECT_EQ(racksText(dt->racksP1Text), "win 0");
    EXPECT_EQ(racksText(dt->racksP2Text), "win 0");
    EXPECT_FALSE(dt->racksP1Text->visible());
    EXPECT_FALSE(dt->racksP2Text->visible());
    EXPECT_FALSE(dt->imgTurnP1_bmp->visible());
    EXPECT_FALSE(dt->imgTurnP2_bmp->visible());
    EXPECT_DOUBLE_EQ(dt->bounce_ystart, 524 - 25);
    EXPECT_EQ(dt->tableTextP1_id, -1);
    EXPECT_EQ(dt->tableTextP2_id, -1);
    EXPECT_EQ(dt->_updateStatsTimer, 60);
    EXPECT_GE(dt->counter, 0);
    EXPECT_LT(dt->counter, 2);

    // Bottom to top, as the other widgets expect to find them.
    kit::DisplayObject* const order[] = {
        dt->bgSurf.get(),
        dt->chalkLines.get(),
        dt->callShotsCtrl.get(),
        dt->sit1PButton.get(),
        dt->sit2PButton.get(),
        dt->imgTurnP1_bmp.get(),
        dt->imgTurnP2_bmp.get(),
        dt->breakoffregion_bmp.get(),
        dt->racksP1Text.get(),
        dt->racksP2Text.get(),
        dt->drawBallStats.get(),
        dt->cross_spr.get(),
        dt->imgArrow.get(),
        dt->imgHandGrab.get(),
        dt->speech_spr.get(),
        dt->options_spr.get(),
    };
    ASSERT_EQ(dt->numChildren(), int(std::size(order)));
    for (std::size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(dt->getChildAt(int(i)).get(), order[i]) << i;
    // The mask is never drawn.
    EXPECT_EQ(dt->breakMaskRect->parent(), nullptr);
    EXPECT_EQ(dt->breakMaskRect->bitmapData()->width(), 189);
    EXPECT_EQ(dt->breakMaskRect->bitmapData()->height(), 524);
}

TEST_F(DtLayoutTest, TablePictureIsShownInTheFlatViewOnlyAndFollowsTheViewSwitch) {
    // Without a table picture the flat view would draw its balls on the bare stage.
    EXPECT_TRUE(dt->bAddedTableSpr);
    EXPECT_EQ(dt->table_spr->parent(), dt->bgSurf.get());
    EXPECT_TRUE(dt->table_spr->hasEventListener(kit::MouseEvent::CLICK));

    ctx().sim.view3D = true;
    view->Enable3D(true);
    EXPECT_FALSE(dt->bAddedTableSpr);
    EXPECT_EQ(dt->table_spr->parent(), nullptr);
    EXPECT_FALSE(dt->table_spr->hasEventListener(kit::MouseEvent::CLICK));
    EXPECT_FALSE(dt->table_spr->hasEventListener(kit::MouseEvent::MOUSE_DOWN));

    ctx().sim.view3D = false;
    view->Enable3D(false);
    EXPECT_EQ(dt->table_spr->parent(), dt->bgSurf.get());
    EXPECT_TRUE(dt->table_spr->visible());
    // Switching twice attaches once.
    dt->InitTableSpr();
    EXPECT_EQ(dt->bgSurf->numChildren(), 1);
}

// Whether two pixels agree within `tol` in every channel (the picture is resampled).
bool near(std::uint32_t a, std::uint32_t b, int tol) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tol) return false;
    return true;
}

TEST_F(DtLayoutTest, FlatTablePicturePassesPressesToTheAiming) {
    stage().addChild(view->drawTable);
    TraceCapture aim;
    view->cue->select = 0;
    kit::MouseEvent click(kit::MouseEvent::CLICK, true);
    dt->table_spr->dispatchEvent(click);
    EXPECT_EQ(aim.count("table click at"), 1);

    struct Case {
        int control;
        bool aimSeesPress;
    };
    for (const Case c :
         {Case{DisplayOptions::CONTROL_TYPE_PC, true}, Case{DisplayOptions::CONTROL_TYPE_MOBILE, false}}) {
        SCOPED_TRACE(c.control);
        ctx().display.g_bContrlType = c.control;
        aim.lines.clear();
        dt->table_spr->dispatchEvent(kit::MouseEvent(kit::MouseEvent::MOUSE_DOWN, true));
        EXPECT_TRUE(dt->bMouseDown);
        EXPECT_EQ(aim.contains("Mouse Down on Table"), c.aimSeesPress);
        dt->table_spr->dispatchEvent(kit::MouseEvent(kit::MouseEvent::MOUSE_UP, true));
        EXPECT_FALSE(dt->bMouseDown);
        EXPECT_EQ(aim.contains("Mouse Up: "), c.aimSeesPress);
    }
}

TEST_F(DtLayoutTest, TablePictureHoldsTheWholeTableAndOnlyTheClothIsTinted) {
    const auto blue = kit::Assets::getBitmapData("img/tablecloth1024x512.png");
    const auto frame = kit::Assets::getBitmapData("img/tableframe1024x512.png");
    const double fx = double(blue->width()) / 512, fy = double(blue->height()) / 512;
    // Canvas points: the bed (cloth over frame) and the left and right rails (cloth clear).
    struct Point {
        int x, y;
    };
    const Point bed{256, 256}, leftRail{8, 256}, rightRail{504, 256};
    auto src = [&](const kit::BitmapData& b, Point p) { return b.getPixel32(int(p.x * fx), int(p.y * fy)); };

    dt->SetTableColour(0);
    const auto plain = dt->_tableBmp->bitmapData();
    EXPECT_TRUE(near(plain->getPixel32(bed.x, bed.y), src(*blue, bed), 16));
    // Both rails are there: the picture holds the whole table, not its left half.
    for (Point rail : {leftRail, rightRail}) {
        EXPECT_EQ(plain->getPixel32(rail.x, rail.y) >> 24, 0xFFu);
        EXPECT_TRUE(near(plain->getPixel32(rail.x, rail.y), src(*frame, rail), 24));
    }

    Program::commonCtrl->SetClothType(3, false);
    dt->SetTableColour(3);
    const auto tinted = dt->_tableBmp->bitmapData();
    EXPECT_NE(tinted, plain);  // a new picture, the old one is left alone
    EXPECT_FALSE(near(tinted->getPixel32(bed.x, bed.y), plain->getPixel32(bed.x, bed.y), 16));
    for (Point rail : {leftRail, rightRail})
        EXPECT_EQ(tinted->getPixel32(rail.x, rail.y), plain->getPixel32(rail.x, rail.y));
    // The shown picture is the new one, stretched to the base layout.
    ASSERT_EQ(dt->table_spr->numChildren(), 1);
    EXPECT_EQ(dt->table_spr->getChildAt(0), dt->_tableBmp);
    EXPECT_DOUBLE_EQ(dt->_tableBmp->width(), 960);
    EXPECT_DOUBLE_EQ(dt->_tableBmp->height(), 524);
    EXPECT_TRUE(dt->_tableBmp->smoothing());
}

TEST_F(DtLayoutTest, ResizeToA760WideViewScalesThePictureAndRemakesTheNames) {
    atTable(-1);
    roomUser(3, "u-anna", "Anna");
    table().seat1P_uid = "u-anna";
    dt->UpdateTableNames(kTable);
    ASSERT_NE(dt->tableTextP1_id, -1);

    Program::commonCtrl->screenDisplay->_tableViewWidth = 760;
    ctx().geometry._tableWidth = 760;
    TraceCapture trace;
    dt->Resize(123, true);

    const double t = 760.0 / 960.0;
    EXPECT_TRUE(trace.contains("tableScaleFactor: 0.791666666666667"));
    EXPECT_DOUBLE_EQ(dt->table_spr->scaleX(), t);
    EXPECT_NEAR(dt->_tableWidth, 760, 1e-9);
    EXPECT_NEAR(dt->_tableHeight, 524 * t, 1e-9);
    EXPECT_DOUBLE_EQ(dt->imgTurnP1_bmp->scaleX(), 0.8);
    EXPECT_DOUBLE_EQ(dt->turn2P_xpos, 680);
    EXPECT_DOUBLE_EQ(dt->imgTurnP2_bmp->x(), 685);
    EXPECT_DOUBLE_EQ(dt->bounce_vy, 0);
    EXPECT_DOUBLE_EQ(dt->bounce_ystart, dt->_tableHeight - 25);
    EXPECT_DOUBLE_EQ(dt->_namePlayer1Ypos, dt->_tableHeight - 29);
    EXPECT_DOUBLE_EQ(dt->_namePlayer1Xpos, 760 * 0.2);
    EXPECT_DOUBLE_EQ(dt->_namePlayer2Xpos, 760 * 0.67);
    // The break strip: 189 pixels at k = 1, 0.73 of the table along.
    EXPECT_EQ(dt->breakMaskRect->bitmapData()->width(), 189);
    EXPECT_DOUBLE_EQ(dt->breakMaskRect->x(), ctx().game->x() + 760 * 0.73);
    EXPECT_DOUBLE_EQ(dt->sit2PButton->x(), 760 / 2.0 + 50 * ctx().geometry.gameScaleX);
    EXPECT_DOUBLE_EQ(dt->sit1PButton->y(), dt->_namePlayer1Ypos);
    // The name was made again at its new place.
    EXPECT_TRUE(trace.contains("tableTextP1_id = -1 (a)"));
    ASSERT_NE(dt->tableTextP1_id, -1);
    EXPECT_EQ(label(dt->tableTextP1_id), "Anna");
}

// After a resize the potted-ball board stands right of the table's middle, further and a little
// lower in full screen (in a very wide window at least 20 pixels at the window's scale, clear of
// the store's tab), and the racks texts have the size UpdateRacksInfo writes.
TEST_F(DtLayoutTest, ResizePlacesTheBoardByTheDisplayStateAndSizesTheRacksTextsAsTheirUpdate) {
    struct Case {
        bool fullScreen;
        double dx, y;
    };
    for (const Case c : {Case{false, 30, 0}, Case{true, 50, 4}}) {
        SCOPED_TRACE(c.fullScreen ? "full screen" : "windowed");
        ctx().geometry._bFullScreenMode = c.fullScreen;
        dt->Resize(1, true);
        EXPECT_DOUBLE_EQ(dt->drawBallStats->x(), dt->_tableWidth / 2 + std::max(c.dx, 20 * ctx().geometry.gameScaleX));
        EXPECT_DOUBLE_EQ(dt->drawBallStats->y(), c.y);
        for (FontEngine* text : {dt->racksP1Text.get(), dt->racksP2Text.get()})
            EXPECT_EQ(text->field(0)->getTextFormat().size.value_or(0), static_cast<int>(14 * ctx().geometry.gameScale));
    }
    ctx().geometry._bFullScreenMode = false;
}

// The racks texts on the bottom rail stand clear of the pockets at every size, in a window
// resized there and as the racks' update writes them there: a ball dropping into the corner
// pocket beside the first seat's text must show (that text reached into the pocket's edge).
TEST_F(DtLayoutTest, TheRacksTextsStandClearOfThePockets) {
    atRaceTable();
    ASSERT_TRUE(dt->racksP1Text->visible());
    ASSERT_TRUE(console->m_PocketCtrl);
    const auto expectClear = [this](const char* when) {
        SCOPED_TRACE(when);
        const Geometry& g = ctx().geometry;
        const kit::DisplayObject& table = *view->display();
        for (const Pocket& p : console->m_PocketCtrl->m_pocket) {
            const kit::Point c = table.localToGlobal({p.m_pos.x * g.VPToScreenTableWidth, p.m_pos.y * g.VPToScreenTableHeight});
            const kit::Point rim =
                table.localToGlobal({(p.m_pos.x + p.m_radius) * g.VPToScreenTableWidth, p.m_pos.y * g.VPToScreenTableHeight});
            const double radius = std::hypot(rim.x - c.x, rim.y - c.y);
            for (const FontEngine* text : {dt->racksP1Text.get(), dt->racksP2Text.get()}) {
                const kit::Rectangle box = text->field(0)->getBounds(&stage());
                const double nx = std::clamp(c.x, box.x, box.right()), ny = std::clamp(c.y, box.y, box.bottom());
                EXPECT_GE(std::hypot(c.x - nx, c.y - ny), radius - 0.01)
                    << (text == dt->racksP1Text.get() ? "seat 0's" : "seat 1's") << " racks text [" << box.x << ", " << box.y
                    << ", " << box.width << "x" << box.height << "] reaches into the pocket at (" << c.x << ", " << c.y
                    << ") of radius " << radius;
            }
        }
    };
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2560, 1440}, std::pair{950, 700}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        backend().resizeWindow(w, h);
        step(2);
        ASSERT_EQ(stage().stageWidth(), w);
        expectClear("resized");
        dt->UpdateRacksInfo();
        expectClear("written at that size");
    }
}

// At a race table the racks texts a window's resize lays out are those the racks' update writes
// at that size, as a window opened there shows them: the same size and box, grown or shrunk.
TEST_F(DtLayoutTest, TheRacksTextsOfAResizedWindowAreThoseOfItsUpdate) {
    atRaceTable();
    ASSERT_TRUE(dt->racksP1Text->visible());
    struct Shown {
        double size;
        kit::Rectangle box;
    };
    const auto shown = [this] {
        std::vector<Shown> out;
        for (const FontEngine* text : {dt->racksP1Text.get(), dt->racksP2Text.get()}) {
            const kit::TextField& f = *text->field(0);
            out.push_back({f.getTextFormat().size.value_or(0), f.getBounds(&stage())});
        }
        return out;
    };
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{2560, 1440}, std::pair{1920, 1080}, std::pair{950, 700}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        backend().resizeWindow(w, h);
        step(2);
        ASSERT_EQ(stage().stageWidth(), w);
        const std::vector<Shown> resized = shown();
        dt->UpdateRacksInfo();
        const std::vector<Shown> updated = shown();
        for (std::size_t i = 0; i < updated.size(); ++i) {
            SCOPED_TRACE(i == 0 ? "seat 0" : "seat 1");
            EXPECT_EQ(resized[i].size, updated[i].size);
            EXPECT_NEAR(resized[i].box.x, updated[i].box.x, 0.5);
            EXPECT_NEAR(resized[i].box.y, updated[i].box.y, 0.5);
            EXPECT_NEAR(resized[i].box.width, updated[i].box.width, 0.5);
            EXPECT_NEAR(resized[i].box.height, updated[i].box.height, 0.5);
        }
    }
}

TEST_F(DtLayoutTest, ResizeOfADegenerateViewKeepsAUsableLayer) {
    Program::commonCtrl->screenDisplay->_tableViewWidth = 0;
    dt->Resize(1, true);
    EXPECT_GE(dt->breakMaskRect->bitmapData()->width(), 1);
    EXPECT_GE(dt->breakMaskRect->bitmapData()->height(), 1);

    // A width that is no number leaves the last layout as it was.
    Program::commonCtrl->screenDisplay->_tableViewWidth = 760;
    dt->Resize(1, true);
    const double w = dt->_tableWidth;
    TraceCapture trace;
    for (double bad : {std::nan(""), HUGE_VAL, -5.0}) {
        Program::commonCtrl->screenDisplay->_tableViewWidth = bad;
        dt->Resize(1, true);
        EXPECT_DOUBLE_EQ(dt->_tableWidth, w);
    }
    EXPECT_TRUE(trace.contains("ignored"));
}

TEST_F(DtLayoutTest, EachGameTypeShowsItsOwnBoard) {
    struct Case {
        int type;
        kit::DisplayObject* board;
    };
    const Case cases[] = {{0, dt->draw8BallStats.get()},
                          {1, dt->draw9BallStats.get()},
                          {2, dt->draw6BallStats.get()},
                          {3, dt->draw15BallStats.get()},
                          {4, nullptr},
                          {-1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        dt->SetDrawBallStats(c.type);
        EXPECT_EQ(dt->_gameType, c.type);
        if (c.board) {
            ASSERT_EQ(dt->drawBallStats->numChildren(), 1);
            EXPECT_EQ(dt->drawBallStats->getChildAt(0).get(), c.board);
        } else {
            EXPECT_EQ(dt->drawBallStats->numChildren(), 0);
        }
        dt->UpdateDrawBallStats();  // an unknown type refreshes nothing and must not fail
        EXPECT_DOUBLE_EQ(dt->drawBallStats->x(), dt->_tableWidth / 2 + std::max(30.0, 20 * ctx().geometry.gameScaleX));
    }
}

} // namespace
