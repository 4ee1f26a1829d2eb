// The table screen laid out at several window sizes and after resizes, with the local player
// seated in a game: the black filler covers only the strip right of the table, the centre
// texts stay centred on the table, and the chat input line covers no seat widget and no
// ball. Pictures of the whole screen go into the build tree for a person to look at.
#include "table/TableViewCtrl.h"
#include "support/ScreenshotDir.h"
#include "table/TableContext.h"
#include "base/Geometry.h"
#include "support/flow_fixture.h"

#include "aim/DrawMiniCam.h"
#include "table/CScreenDisplay.h"
#include "app/Program.h"
#include "chat/CChatEdit.h"
#include "chat/CSendEdit.h"
#include "comms/Shell.h"
#include "table/CGameCtrl.h"
#include "kit/Bitmap.h"
#include "kit/HeadlessBackend.h"
#include "kit/TextField.h"
#include "money/CBet.h"
#include "money/CBetCtrl.h"
#include "view/Draw8BallStats.h"
#include "view/Draw9BallStats.h"
#include "lobby/playerList/CPlayerList.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "ui/CButton.h"
#include "chat/CColorPicker.h"
#include "app/CCommonCtrl.h"
#include "view/DrawTable.h"
#include "ui/FontEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace tablelayouttest {

using flowtest::FlowFixture;
using flowtest::fieldsOf;

namespace {

struct Box {
    double left, top, right, bottom;
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << ", " << b.top << ") to (" << b.right << ", " << b.bottom << ")";
}

Box stageBox(const kit::DisplayObject& o) {
    const kit::Rectangle r = o.getBounds(o.stage());
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

struct Size {
    int w, h;
};

std::string sizeName(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

class FlowTableLayout : public FlowFixture {
protected:
    // The local player in seat 0 against Bob, both having pressed Start: a rack on the table.
    void seatedInAGame() {
        joinAsSeat(0, 1);
        startGame(5, true);
        frames(2);
    }

    void resizeTo(Size s) {
        backend().resizeWindow(s.w, s.h);
        step();
        ASSERT_EQ(ctx().geometry._screenWidth, s.w);
    }

    // The table view on the stage: the table-screen controller's box at the laid-out size.
    Box tableView() const {
        const CScreenDisplay& sd = *Program::commonCtrl->screenDisplay;
        const kit::Point at = game().localToGlobal({0, 0});
        return {at.x, at.y, at.x + sd._tableViewWidth, at.y + sd._tableViewHeight};
    }

    // The centre of a label's text on the stage; fails when the engine holds no label.
    static kit::Point labelCentre(const std::shared_ptr<kit::Sprite>& pool) {
        auto* e = dynamic_cast<FontEngine*>(pool.get());
        const kit::TextField* f = e ? e->field(0) : nullptr;
        EXPECT_NE(f, nullptr) << "no label shown";
        if (!f) return {};
        const Box b = stageBox(*f);
        return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    }

    void expectCentredOnTheTable(const std::shared_ptr<kit::Sprite>& pool, const std::string& what) {
        const Box t = tableView();
        const kit::Point c = labelCentre(pool);
        // Centred by its text width, to the pixel the truncated default point allows.
        EXPECT_NEAR(c.x, (t.left + t.right) / 2, 1.0) << what;
        EXPECT_GT(c.y, t.top) << what << " lies above the table";
        EXPECT_LT(c.y, t.bottom) << what << " lies below the table " << t;
    }
};

// At each size, and after resizes in both directions, the filler starts at the table's right
// edge and runs to the screen's: the table's right end shows, the strip beyond is black.
TEST_F(FlowTableLayout, TheFillerCoversOnlyTheStripRightOfTheTable) {
    seatedInAGame();
    for (const Size s : {Size{950, 700}, Size{1920, 1080}, Size{1280, 720}, Size{2560, 1080}, Size{950, 700},
                         Size{1920, 1080}}) {
        SCOPED_TRACE(sizeName(s));
        resizeTo(s);
        const Box t = tableView();
        const auto& filler = Program::commonCtrl->screenDisplay->borderSpr;
        if (t.right >= s.w) {
            // The table takes the whole width: nothing to fill, and nothing drawn if a filler
            // is kept from an earlier size.
            if (filler) {
                EXPECT_LE(stageBox(*filler).right - stageBox(*filler).left, 0.0) << stageBox(*filler);
            }
            continue;
        }
        ASSERT_NE(filler, nullptr);
        const Box f = stageBox(*filler);
        EXPECT_NEAR(f.left, t.right, 1.0 / 256);
        EXPECT_NEAR(f.right, s.w, 1.0 / 256);
        EXPECT_NEAR(f.top, 0, 1.0 / 256);
        EXPECT_NEAR(f.bottom, s.h, 1.0 / 256);

        step();
        const int midY = static_cast<int>(t.bottom / 2);
        EXPECT_NE(backend().framePixel(static_cast<int>(t.right) - 3, midY), 0xFF000000u)
            << "the table's right end is covered";
        EXPECT_EQ(backend().framePixel(static_cast<int>(t.right) + 2, midY), 0xFF000000u);
        EXPECT_EQ(backend().framePixel(s.w - 1, s.h - 1), 0xFF000000u);
    }
}

// "… has just clicked Start" and "Game Starting", shown at one size, stay centred on the
// table through resizes to smaller and larger windows.
TEST_F(FlowTableLayout, TheCentreTextsFollowTheTable) {
    joinAsSeat(0, 1);
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(TABLE, 1, 1, 1, 5));
    frames(2);
    for (const Size s : {Size{700, 500}, Size{1280, 720}, Size{1920, 1080}}) {
        SCOPED_TRACE(sizeName(s));
        resizeTo(s);
        expectCentredOnTheTable(ctx().game->tableView->TableInfoTextSub, "the start notice");
    }

    resizeTo({950, 700});
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(TABLE, 0, 1, 1, 5));
    frames(2);
    ASSERT_EQ(dynamic_cast<FontEngine*>(ctx().game->tableView->TableInfoText.get())->field(0)->text(), "Game Starting");
    for (const Size s : {Size{700, 500}, Size{1280, 720}, Size{1920, 1080}}) {
        SCOPED_TRACE(sizeName(s));
        resizeTo(s);
        expectCentredOnTheTable(ctx().game->tableView->TableInfoText, "Game Starting");
        if (s.w == 700) {
            step();
            EXPECT_TRUE(backend().savePng((screenshotDir() / "table_resized_700x500_game_starting.png").string()));
        }
    }
}

// The chat input line lies under the table view, between the close-up and the player list:
// it covers neither seat 0's name, Stand button, turn arrow and race-to text nor any ball.
TEST_F(FlowTableLayout, TheChatInputLineCoversNoTableWidget) {
    seatedInAGame();
    for (const Size s : {Size{950, 700}, Size{1920, 1080}, Size{1280, 720}, Size{950, 700}}) {
        SCOPED_TRACE(sizeName(s));
        resizeTo(s);
        step();
        const CCommonCtrl& common = *Program::commonCtrl;
        const DrawTable& dt = *ctx().game->tableView->drawTable;
        ASSERT_NE(common.sendEdit, nullptr);
        const Box line = stageBox(*common.sendEdit);
        EXPECT_GT(line.right - line.left, 100) << "a line to type in";
        EXPECT_LE(line.bottom, s.h) << "on the screen";

        struct Widget {
            const char* name;
            const kit::DisplayObject* object;
        };
        auto* names = dynamic_cast<FontEngine*>(ctx().game->tableView->GameText.get());
        const std::vector<Widget> widgets = {
            {"the table view", nullptr},
            {"seat 0's name", names && dt.tableTextP1_id != -1 ? names->field(dt.tableTextP1_id) : nullptr},
            {"the Stand button", game().standButton.get()},
            {"seat 0's sit button", dt.sit1PButton.get()},
            {"seat 0's turn arrow", dt.imgTurnP1_bmp.get()},
            {"seat 0's race-to text", dt.racksP1Text.get()},
            // Its picture and raise slider; the pointing arrow may bob beyond it.
            {"the cue-ball close-up", &ctx().game->tableView->drawMiniCam->layer()},
            {"the close-up's raise slider", &ctx().game->tableView->drawMiniCam->slider()},
            {"the player list", common.playerList.get()},
        };
        for (const Widget& w : widgets) {
            const Box b = w.object ? stageBox(*w.object) : tableView();
            EXPECT_FALSE(line.overlaps(b)) << "the input line " << line << " covers " << w.name << " " << b;
        }
        EXPECT_NE(widgets[1].object, nullptr) << "seat 0's name is shown";

        // Every ball of the rack, at its place on the stage.
        for (std::int32_t i = 0; i < console().ball_count; ++i) {
            const Ball& b = *console().balls[static_cast<std::size_t>(i)];
            const Geometry& g = ctx().geometry;
            const kit::Point at = game().localToGlobal({b.m_P.x * g.VPToScreenTableWidth, b.m_P.y * g.VPToScreenTableHeight});
            const double r = 33.2 * g.VPToScreenTableWidth;
            EXPECT_FALSE(line.overlaps({at.x - r, at.y - r, at.x + r, at.y + r})) << "ball " << i;
        }
        if (s.w == 1920) {
            EXPECT_TRUE(backend().savePng((screenshotDir() / "table_seated_1920x1080.png").string()));
        } else if (s.w == 950) {
            EXPECT_TRUE(backend().savePng((screenshotDir() / "table_seated_950x700.png").string()));
        }
    }

    // Back in the lobby the line returns under the lobby's chat history.
    receive(proto::mSG_TABLE_EXIT_RECEIVE, fieldsOf(proto::TableExit{myUid(), BOB}));
    frames(3);
    ASSERT_EQ(Program::commonCtrl->myTableIdx, -1);
    const CSendEdit& line = *Program::commonCtrl->sendEdit;
    const kit::TextField& history = *Program::commonCtrl->chatEdit;
    EXPECT_EQ(line.x(), 0);
    EXPECT_EQ(line.x(), history.x());
    EXPECT_DOUBLE_EQ(line.y(), history.y() + history.height());
    // The colour picker's button takes the right end of the line, which also runs under the
    // history's scroll bar column.
    EXPECT_EQ(line.width(), history.width() + Program::commonCtrl->chatEdit->ScrollBarColumn() -
                                Program::commonCtrl->colorPicker->GetButtonWidth());
}

} // namespace

// A round trip 950x700 -> 1920x1080 -> 950x700 lays the seated player's screen out again from
// the current size: the potted-ball board, the bet label and the Stand button return to the
// place and size they had before it.
TEST_F(FlowTableLayout, ARoundTripReturnsTheTableWidgetsToTheirPlaces) {
    joinAsSeat(0, 1);
    setGameType(0);  // the details bring the table's bet: the label shows it
    resizeTo({950, 700});
    step();
    const DrawTable& dt = *game().tableView->drawTable;
    ASSERT_NE(dt.draw8BallStats, nullptr);
    ASSERT_NE(game().betDlg, nullptr);
    auto* label = dynamic_cast<FontEngine*>(game().betDlg->_betDisp->betAgreedText.get());
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->field(0), nullptr) << "the bet label is shown";
    struct Widget {
        const char* name;
        const kit::DisplayObject* object;
    };
    const std::vector<Widget> widgets = {
        {"the potted-ball board", dt.draw8BallStats.get()},
        {"the bet label", label->field(0)},
        {"the Stand button", game().standButton.get()},
    };
    std::vector<Box> before;
    for (const Widget& w : widgets) before.push_back(stageBox(*w.object));

    resizeTo({1920, 1080});
    setGameType(0);  // details while the window is large draw the label at the large scale
    resizeTo({950, 700});
    step();
    EXPECT_TRUE(backend().savePng((screenshotDir() / "table_seated_950x700_after_round_trip.png").string()));

    ASSERT_NE(label->field(0), nullptr) << "the bet label is shown";
    const std::vector<const kit::DisplayObject*> now = {dt.draw8BallStats.get(), label->field(0),
                                                        game().standButton.get()};
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const Box a = before[i], b = stageBox(*now[i]);
        EXPECT_NEAR(b.left, a.left, 1.0) << widgets[i].name << " was " << a << ", is " << b;
        EXPECT_NEAR(b.top, a.top, 1.0) << widgets[i].name << " was " << a << ", is " << b;
        EXPECT_NEAR(b.right, a.right, 1.0) << widgets[i].name << " was " << a << ", is " << b;
        EXPECT_NEAR(b.bottom, a.bottom, 1.0) << widgets[i].name << " was " << a << ", is " << b;
    }
}

// A 9-ball board first shown while the window is large takes the small size again when the
// window shrinks: its pictures follow the scale and its last ball stays clear of the cross.
TEST_F(FlowTableLayout, ABoardShownWhileLargeShrinksWithTheWindow) {
    joinAsSeat(0, 1);
    setGameType(0);
    resizeTo({1920, 1080});
    setGameType(1);
    resizeTo({950, 700});
    step();
    const DrawTable& dt = *game().tableView->drawTable;
    ASSERT_NE(dt.draw9BallStats, nullptr);
    ASSERT_EQ(dt.draw9BallStats->pottedBalls_bmp.size(), 9u);
    const Box first = stageBox(*dt.draw9BallStats->pottedBalls_bmp.front());
    EXPECT_NEAR(first.right - first.left, CBallStatsBoard::CELL * Draw9BallStats::SCALE * ctx().geometry._scaleFactor, 1.0);
    const Box board = stageBox(*dt.draw9BallStats);
    const Box cross = stageBox(*dt.cross_spr);
    EXPECT_LT(board.right, cross.left) << "the board " << board << " reaches the cross " << cross;
}

} // namespace tablelayouttest
