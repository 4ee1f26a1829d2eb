// While the player takes aim, the pointer over the cue ball wobbles on the table layer's 20 ms
// timer. With the balls at rest and the turn arrows between two bounces, that wobble is the
// only thing that moves, and a frame redraws no more than where the pointer was and is now:
// never the table under it, the boards or the rest of the window.
//
// The wobble starts at a random phase, and how many frames move the pointer by a whole pixel
// depends on it (60 to 73 of 120 at this cue ball's spot). Each case pins the draw, so a run is
// the same every time, and checks what holds at any phase: a frame is redrawn exactly when the
// pointer's picture lands on other pixels.
#include "support/HeadlessTable.h"

#include "aim/Cue.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Renderer.h"
#include "kit/Stage.h"
#include "table/CRulesCtrl.h"
#include "table/CTable.h"
#include "table/RulesCommon.h"
#include "view/DrawTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>

namespace {

// The random draw that sets the wobble's starting phase.
struct PhaseDraw {
    const char* name;
    double draw;
};

void PrintTo(const PhaseDraw& p, std::ostream* os) { *os << p.name << " (draw " << p.draw << ")"; }

class TablePointerDamage : public ::testing::TestWithParam<PhaseDraw> {
protected:
    void TearDown() override {
        app.reset();
        resetWholeProgram();
    }

    // The table screen at 950x700 with the local player in seat 0 of a started game, to
    // shoot, the balls racked and at rest; every random draw answers `draw`.
    void openMyTurn(double draw) {
        resetWholeProgram();
        std::string error;
        app = openHeadlessTable(950, 700, error, {draw});
        ASSERT_NE(app, nullptr) << error;
        view = Program::gameCtrl->tableView.get();
        dt = view->drawTable.get();
        ASSERT_NE(dt, nullptr);
        TableContext& ctx = view->context();
        User& me = ctx.shell->m_users->users[0];
        me.idx = 0;
        me.tableIdx = 0;
        me.seatIdx = 0;
        CTable& table = ctx.tables->m_tables[0];
        table.bPressedStart = {true, true};
        table.bGameStarted = true;
        table.bTurn1P = true;
        CRulesCtrl& rules = *ctx.tables->rulesCtrl;
        if (!rules.rules) rules.SetGameType(0);
        rules.rules->m_bTurn1P = true;
        view->cue->select = 0;
    }

    void step() {
        stepAndDraw(*Program::gameCtrl->console);
        app->step();
    }

    // The device pixels the pointer covers, widened by the pixel the renderer adds around
    // anything it may anti-alias, and one more for a picture snapped to whole pixels.
    kit::IntRect pointerPixels() {
        const kit::Rectangle r = dt->imgArrow->getBounds(app->stage().get());
        const int x0 = int(std::floor(r.x)) - 2, y0 = int(std::floor(r.y)) - 2;
        const int x1 = int(std::ceil(r.x + r.width)) + 2, y1 = int(std::ceil(r.y + r.height)) + 2;
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // The whole pixel the pointer's picture is drawn at: a picture shown unscaled snaps there.
    std::pair<long, long> pointerSpot() {
        const kit::Rectangle r = dt->ArrowCueBall_bmp->getBounds(app->stage().get());
        return {std::lround(r.x), std::lround(r.y)};
    }

    std::unique_ptr<kit::Application> app;
    TableViewCtrl* view = nullptr;
    DrawTable* dt = nullptr;
};

bool within(const kit::IntRect& r, const kit::IntRect& a, const kit::IntRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return r.x >= x0 && r.y >= y0 && r.x + r.w <= x1 && r.y + r.h <= y1;
}

std::string text(const kit::IntRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

TEST_P(TablePointerDamage, TheWobblingPointerDamagesOnlyItsOwnPixels) {
    ASSERT_NO_FATAL_FAILURE(openMyTurn(GetParam().draw));
    for (int i = 0; i < 30; ++i) step();
    ASSERT_TRUE(dt->imgArrow->visible()) << "the player's turn shows the pointer";
    // Past a kick of the turn arrows and their bounce: a hundred and fifty ticks without one.
    for (int i = 0; i < 400 && dt->ticker != 20; ++i) step();
    ASSERT_EQ(dt->ticker, 20);
    ASSERT_EQ(dt->bounce_y, dt->bounce_ystart) << "the arrows came to rest after their bounce";

    int damagedFrames = 0;
    for (int frame = 1; frame <= 120; ++frame) {
        const kit::IntRect before = pointerPixels();
        const auto spotBefore = pointerSpot();
        step();
        const kit::IntRect after = pointerPixels();
        const bool moved = pointerSpot() != spotBefore;
        const auto& damage = app->renderer().lastDamage();
        damagedFrames += !damage.empty();
        EXPECT_EQ(!damage.empty(), moved) << "frame " << frame << ": a frame is redrawn when, and only when, the "
                                          << "pointer lands on other pixels";
        for (const kit::IntRect& r : damage)
            ASSERT_TRUE(within(r, before, after)) << "frame " << frame << " damaged " << text(r)
                                                  << " beyond the pointer's " << text(before) << " and "
                                                  << text(after);
    }
    EXPECT_GT(damagedFrames, 60) << "the pointer wobbled";
}

// Three draws away from the few phases that move the pointer on only 60 or 61 frames here.
INSTANTIATE_TEST_SUITE_P(AtEachPhase, TablePointerDamage,
                         ::testing::Values(PhaseDraw{"early", 0.1}, PhaseDraw{"midway", 0.5},
                                           PhaseDraw{"late", 0.9}),
                         [](const ::testing::TestParamInfo<PhaseDraw>& info) { return std::string(info.param.name); });

} // namespace
