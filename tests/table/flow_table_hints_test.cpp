// Texts and buttons over the table before a start, whole and on top of nothing they should not
// cover: the status line ("Click 'Start' to begin game") keeps clear of the balls a finished
// match left on the table, a watcher's ("Click 'Sit' ...") of them, the Sit buttons and the
// pockets, and a practising player's End Practice button lies inside the table view, above the
// chat strip, at every window size and after a round trip.
#include "support/ScreenshotDir.h"
#include "table/TableContext.h"
#include "base/Geometry.h"
#include "support/flow_fixture.h"

#include "app/Program.h"
#include "table/CGameCtrl.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "table/TableViewCtrl.h"
#include "kit/Bitmap.h"
#include "kit/HeadlessBackend.h"
#include "kit/TextField.h"
#include "lobby/CRakeItIn.h"
#include "app/CCommonCtrl.h"
#include "proto/MessageIds.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "sim/PocketCtrl.h"
#include "ui/CButton.h"
#include "ui/FontEngine.h"
#include "view/DrawTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace flowtest;

namespace {

std::string text(const kit::Rectangle& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

class FlowTableHints : public FlowFixture {
protected:
    FlowTableHints() { closeHelpOnJoin = true; }

    kit::Rectangle onStage(const kit::DisplayObject& o) { return o.getBounds(&stage()); }
    kit::Rectangle viewBox() const {
        const kit::Point at = game().localToGlobal({0, 0});
        const Geometry& g = ctx().geometry;
        return {at.x, at.y, g._tableWidth, g._tableHeight};
    }
    static bool inside(const kit::Rectangle& a, const kit::Rectangle& box) {
        return a.x >= box.x - 0.5 && a.y >= box.y - 0.5 && a.right() <= box.right() + 0.5 &&
               a.bottom() <= box.bottom() + 0.5;
    }
    void resizeTo(int w, int h) {
        backend().resizeWindow(w, h);
        step();
        ASSERT_EQ(ctx().geometry._screenWidth, w);
    }
    const kit::TextField* status() const {
        auto* e = dynamic_cast<FontEngine*>(tableView().TableInfoText.get());
        return e ? e->field(0) : nullptr;
    }
    // A ball's box on the stage.
    kit::Rectangle ballBox(const Ball& b) const {
        const Geometry& g = ctx().geometry;
        const kit::Point c = game().localToGlobal({b.m_P.x * g.VPToScreenTableWidth, b.m_P.y * g.VPToScreenTableHeight});
        const double r = Ball::BALL_RADIUS * g.VPToScreenTableWidth;
        return {c.x - r, c.y - r, 2 * r, 2 * r};
    }
    // How far the circle at `centre` lies from the box: below its radius, the box covers it.
    static double distance(const kit::Point& centre, const kit::Rectangle& box) {
        const double nx = std::clamp(centre.x, box.x, box.right()), ny = std::clamp(centre.y, box.y, box.bottom());
        return std::hypot(centre.x - nx, centre.y - ny);
    }
    // The status's box, on the stage, covers no ball on the table.
    void expectClearOfBalls(const kit::Rectangle& box) const {
        for (std::int32_t i = 0; i < console().ball_count; ++i) {
            const Ball& b = *console().ball(i);
            if (!Ball::TestFlag(b.m_flags, Ball::Flg_BALL_ACTIVE) || Ball::TestFlag(b.m_flags, Ball::Flg_BALL_POTTED))
                continue;
            const kit::Rectangle r = ballBox(b);
            EXPECT_GE(distance({r.x + r.width / 2, r.y + r.height / 2}, box), r.width / 2 - 0.5)
                << "ball " << i << " " << text(r) << " under the status " << text(box);
        }
    }
    // The balls a rest state from the server puts at the middle of the status line's rule place,
    // each this many lines of `lineHeight` lower (negative: higher).
    void ballsOnTheStatusLine(const std::vector<double>& linesDown, double lineHeight) {
        const double ruleY = game()._tableInfoTextDefaultY;
        const Geometry& geo = ctx().geometry;
        std::int32_t next = 1;
        for (const double down : linesDown) {
            Ball& b = *console().ball(next++);
            b.m_P.x = game()._tableInfoTextDefaultX / geo.VPToScreenTableWidth;
            b.m_P.y = (ruleY + lineHeight * (0.5 + down)) / geo.VPToScreenTableHeight;
            // Drawn where it now lies, for the pictures.
            b.bForceDraw = true;
        }
        receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 0, 1, ctx().tables->GetSimEndIdx(TABLE)));
        frames();
    }
};

// A match of one rack won by the local player: the balls stay where the last shot left them,
// and the status line asks for a start again. Balls put where the line's rule places it push
// it up or down to a band clear of every ball; with none there it keeps its place.
TEST_F(FlowTableHints, TheStatusLineKeepsClearOfTheBallsAMatchLeft) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<double> linesDown;  // balls at the line's middle, this many line heights lower
    };
    const Case cases[] = {
        {"no ball under it", 950, 700, {}},
        {"a ball under it", 950, 700, {0}},
        {"balls under it and the line below", 950, 700, {0, 1}},
        {"a ball under it, large window", 1920, 1080, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        resizeTo(c.width, c.height);
        joinAsSeat(0, 1);
        startGame(5);
        frames(2);

        // The line's place by its rule, and its height at this size, read from the line the
        // seated players saw before the start.
        const double ruleY = game()._tableInfoTextDefaultY;
        ballsOnTheStatusLine(c.linesDown, 20 * ctx().geometry.gameScale * 1.3);

        GameOver g;
        g.p1 = {myUid(), "Me"};
        g.p2 = {BOB, "Bob"};
        receive(proto::mSG_GAMEOVER_RECEIVE, g.fields());
        frames(2);
        ASSERT_FALSE(ctx().tables->GameStarted(TABLE));
        const kit::TextField* line = status();
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->text(), "Click 'Start' to begin game");
        const kit::Rectangle box = onStage(*line);
        EXPECT_TRUE(inside(box, viewBox())) << text(box);
        expectClearOfBalls(box);
        if (c.linesDown.empty()) {
            EXPECT_NEAR(box.y, viewBox().y + ruleY, 0.5) << "with nothing under it the line keeps its place";
        }
        if (c.linesDown.size() == 1 && c.width == 950) {
            // The pop-up a match's end opens lies over the table: closed first, as a player would.
            if (Program::commonCtrl->rakeitinDlg) closeByCross(*Program::commonCtrl->rakeitinDlg->cross);
            step(2);
            savePicture("table_status_clear_of_a_ball_950x700");
        }
    }
}

// A watcher at a table where a finished match left its balls: his status ("Click 'Sit' to be
// seated at this table") makes way for balls at its place, the line below it and the line above.
// At 950x700 the nearest line clear of them lies two below, over the Sit buttons on the rail and
// the bottom middle pocket; the status takes the next one instead. At every size, with one seat
// free or both, it lies clear of the Sit buttons, every pocket and every ball, inside the table
// view.
TEST_F(FlowTableHints, AWatchersStatusKeepsClearOfTheSitButtonsAndThePockets) {
    for (const auto& [width, height] : {std::pair{950, 700}, {1280, 720}, {1920, 1080}, {2560, 1440}})
        for (const bool bobSeated : {true, false}) {
            const std::string name = std::to_string(width) + "x" + std::to_string(height) + (bobSeated ? "" : "_both_seats_free");
            SCOPED_TRACE(name);
            reopenAt(width, height);
            // The watcher joins; the server's details of the table follow, as on every join.
            joinAsSeat(-1, bobSeated ? std::optional<std::int32_t>(1) : std::nullopt);
            Details d;
            if (bobSeated) d.seat2 = d.host = BOB;
            receive(proto::mSG_TABLE_DETAILS_RECEIVE, d.fields());
            frames(2);
            ASSERT_NE(status(), nullptr);
            ballsOnTheStatusLine({0, 1, -1}, status()->height());
            frames(2);
            const kit::TextField* line = status();
            ASSERT_NE(line, nullptr);
            ASSERT_EQ(line->text(), "Click 'Sit' to be seated at this table");
            const kit::Rectangle box = onStage(*line);
            EXPECT_TRUE(inside(box, viewBox())) << text(box);

            const DrawTable& dt = *tableView().drawTable;
            int sitButtons = 0;
            for (const CButton* sit : {dt.sit1PButton.get(), dt.sit2PButton.get()}) {
                if (!sit->visible()) continue;
                ++sitButtons;
                const kit::Rectangle b = onStage(*sit);
                EXPECT_TRUE(box.intersection(b).isEmpty()) << "the status " << text(box) << " over a Sit button " << text(b);
            }
            EXPECT_EQ(sitButtons, bobSeated ? 1 : 2) << "the free seats' Sit buttons";
            const Geometry& g = ctx().geometry;
            for (const Pocket& p : console().m_PocketCtrl->m_pocket) {
                const kit::Point c =
                    game().localToGlobal({p.m_pos.x * g.VPToScreenTableWidth, p.m_pos.y * g.VPToScreenTableHeight});
                EXPECT_GE(distance(c, box), p.m_radius * g.VPToScreenTableWidth - 0.5)
                    << "the status " << text(box) << " over the pocket at (" << c.x << ", " << c.y << ")";
            }
            expectClearOfBalls(box);
            if (bobSeated && (width == 950 || width == 1920)) savePicture("table_watcher_status_clear_" + name);
        }
}

// The End Practice button of a player practising alone: inside the table view, above the chat
// strip; a round trip returns it to its first place and size, and the
// pointer reaches it there.
TEST_F(FlowTableHints, TheEndPracticeButtonLiesInsideTheTableView) {
    joinAsSeat(0);
    practiceDetails();
    kit::Sprite& button = *tableView().gameEndpractice_spr;
    ASSERT_TRUE(button.visible());

    kit::Rectangle first{};
    for (const auto& [w, h] : {std::pair{950, 700}, std::pair{1920, 1080}, std::pair{1280, 720}, std::pair{950, 700}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        resizeTo(w, h);
        step();
        const kit::Rectangle b = onStage(button);
        EXPECT_TRUE(inside(b, viewBox())) << "the button " << text(b) << ", the view " << text(viewBox());
        if (w == 950 && first.width == 0) first = b;
        moveTo({b.x + b.width / 2, b.y + b.height / 2});
        ASSERT_EQ(button.numChildren(), 1);
        EXPECT_EQ(button.getChildAt(0), tableView().gameEndpractice_mo_bmp) << "nothing covers the button";
        moveTo({2, 2});
        if (w == 950) savePicture("table_end_practice_inside_950x700");
        if (w == 1920) savePicture("table_end_practice_inside_1920x1080");
    }
    const kit::Rectangle back = onStage(button);
    EXPECT_NEAR(back.x, first.x, 0.5) << text(first) << " then " << text(back);
    EXPECT_NEAR(back.y, first.y, 0.5) << text(first) << " then " << text(back);
    EXPECT_NEAR(back.width, first.width, 0.5) << text(first) << " then " << text(back);
}

} // namespace
