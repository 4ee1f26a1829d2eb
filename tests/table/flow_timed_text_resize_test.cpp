// A text that shows for a while or until an event (a refused ball-in-hand placement, another
// player's press of Start, the game's start, a rack or a match won, the status before a start,
// the aiming's help, an answered bet) lies, after the window is resized while it shows, where a window opened at
// the new size shows it, and at its size of letter: its box within 2 pixels. Each text is
// brought up as in play, through the pointer on the router or by the server's messages; shown
// at 2560x1440 and the window then made each other size, and the reverse from 950x700.
#include "support/flow_fixture.h"
#include "support/stage_boxes.h"
#include "support/window_sizes.h"

#include "kit/HeadlessBackend.h"
#include "kit/Stage.h"
#include "kit/TextField.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CTableCtrl.h"
#include "table/RulesCommon.h"
#include "table/TableContext.h"
#include "aim/MouseCtrl.h"
#include "base/DisplayOptions.h"
#include "view/BallSprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace timedtextresizetest {

using stageboxes::Box;
using stageboxes::onStage;

namespace {

using windowsizes::Size;
using windowsizes::sizeName;

constexpr Size kSizes[] = {{950, 700}, {1280, 720}, {1920, 1080}, {2560, 1440}};

// A rounding of a fractional scale, not a text left at another window's size.
constexpr double kSlack = 2;
// Frames after the text came up and after the resize: the same in the opened window.
constexpr int kBefore = 3, kAfter = 3;

class TimedText;

struct Case {
    const char* name;
    std::string text;  // the text as it shows
    std::function<void(TimedText&)> bringUp;
};

class TimedText : public flowtest::FlowFixture, public ::testing::WithParamInterface<Case> {
public:
    // The server's side and the scenarios, for the cases' ways of bringing their text up.
    using FlowFixture::frames;
    using FlowFixture::overWithBob;
    using FlowFixture::pressFields;
    using FlowFixture::receive;
    using FlowFixture::startGame;
    using FlowFixture::winMatch;

    // A 9-ball game in which Bob has just fouled: the local player holds ball in hand.
    void ballInHand() {
        // The pointer control, whose right press takes the cue ball in hand.
        ctx().display.g_bContrlType = DisplayOptions::CONTROL_TYPE_PC;
        nineBallGame();
        // The local player's break hits the 1 and a cushion: a legal miss; Bob's shot hits
        // nothing: a foul. Each rest names the seat that shot (turn1P 1: the first).
        console().balls[1]->m_hitCushion = 1;
        receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, 1, 1, 1));
        frames();
        console().balls[1]->m_hitCushion = 0;
        receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, 0, 2, -1));
        frames();
        ASSERT_TRUE(ctx().tables->rulesCtrl->rules->m_bFouled) << "Bob's shot was no foul";
    }

    // The cue ball picked up with a right press on the cloth (it comes to the pointer), dragged
    // onto the 1 and put down there with the right release, as a player places it.
    void placeOnTheOne() {
        const kit::Point cue = onStageAt(*console().balls[0]), one = onStageAt(*console().balls[1]);
        const kit::Point between{(cue.x + one.x) / 2, (cue.y + one.y) / 2};
        backend().move(between.x, between.y);
        backend().press(kit::MouseButton::Right);
        frames();
        ASSERT_TRUE(console().balls[0]->g_CubBallGrab) << "the right press took no cue ball";
        moveTo({(between.x + one.x) / 2, (between.y + one.y) / 2});
        moveTo(one);
        backend().release(kit::MouseButton::Right);
        frames();
    }

    // The local player to break with the pointer control, the aiming's help not yet used up:
    // a click on the cue ball starts the aim and shows the help beside the ball.
    void aimBegun() {
        ctx().display.g_bContrlType = DisplayOptions::CONTROL_TYPE_PC;
        MouseCtrl::gHelpCount = 2;
        seatedWithBob();
        startGame();
        frames(2);
        const kit::Point cue = onStageAt(*console().balls[0]);
        pressAt(cue);
        release();
    }

    void seatedWithBob() {
        joinAsSeat(0, 1);
        frames(3);
    }

    // The text's field as it shows now, or none.
    std::optional<Box> boxOf(const std::string& text) {
        std::vector<kit::DisplayObject*> all;
        stageboxes::drawingOrder(stage(), all);
        std::optional<Box> found;
        for (kit::DisplayObject* d : all) {
            const auto* f = dynamic_cast<const kit::TextField*>(d);
            if (!f || f->text() != text || !stageboxes::shown(*f)) continue;
            EXPECT_FALSE(found) << "\"" << text << "\" shows twice";
            found = onStage(*f);
        }
        return found;
    }

    // The text brought up in a window opened at `s`, `kBefore` frames on.
    void shownAt(Size s) {
        reopenAt(s.w, s.h);
        GetParam().bringUp(*this);
        if (HasFatalFailure()) return;
        frames(kBefore);
    }

private:
    kit::Point onStageAt(const Ball& b) {
        const Geometry& g = ctx().geometry;
        return game().localToGlobal({b.m_P.x * g.VPToScreenTableWidth, b.m_P.y * g.VPToScreenTableHeight});
    }
};

// The pictures of the refused placement for a person to look at: shown at 2560x1440, then the
// window made 1280x720, beside a window opened at 1280x720.
bool pictured(const Case& c, Size from, Size to) {
    return std::string(c.name) == "RefusedPlacement" && to.w == 1280 && (from.w == 2560 || from.w == to.w);
}

TEST_P(TimedText, AfterAResizeLiesAsInAWindowOpenedAtThatSize) {
    const Case& c = GetParam();
    for (const Size from : {Size{2560, 1440}, Size{950, 700}})
        for (const Size to : kSizes) {
            if (to.w == from.w) continue;
            SCOPED_TRACE("shown at " + sizeName(from) + ", made " + sizeName(to));
            shownAt(to);
            if (HasFatalFailure()) return;
            frames(kAfter);
            const std::optional<Box> opened = boxOf(c.text);
            ASSERT_TRUE(opened) << "\"" << c.text << "\" does not show in a window opened at " << sizeName(to);
            if (pictured(c, to, to)) savePicture("timed_text_refused_opened_" + sizeName(to));

            shownAt(from);
            if (HasFatalFailure()) return;
            ASSERT_TRUE(boxOf(c.text)) << "\"" << c.text << "\" does not show at " << sizeName(from);
            backend().resizeWindow(to.w, to.h);
            frames(kAfter);
            ASSERT_EQ(stage().stageWidth(), to.w);
            const std::optional<Box> resized = boxOf(c.text);
            ASSERT_TRUE(resized) << "\"" << c.text << "\" went with the resize";
            if (pictured(c, from, to)) savePicture("timed_text_refused_" + sizeName(from) + "_to_" + sizeName(to));
            EXPECT_TRUE(stageboxes::same(*resized, *opened, kSlack))
                << "\"" << c.text << "\" lies at " << *resized << " (" << resized->right - resized->left << " x "
                << resized->bottom - resized->top << "); opened there it lies at " << *opened << " ("
                << opened->right - opened->left << " x " << opened->bottom - opened->top << ")";
        }
}

const Case kCases[] = {
    {"RefusedPlacement", BallSprite::kPlacementRefused,
     [](TimedText& t) {
         t.ballInHand();
         if (::testing::Test::HasFatalFailure()) return;
         t.placeOnTheOne();
     }},
    {"BobPressedStart", "Bob has just clicked Start",
     [](TimedText& t) {
         t.seatedWithBob();
         t.receive(proto::mSG_PRESSED_START_RECEIVE, TimedText::pressFields(4, 1, 1, 1, 0));
         t.frames();
     }},
    {"StatusBeforeTheStart", "Click 'Start' to begin game", [](TimedText& t) { t.seatedWithBob(); }},
    {"GameStarting", "Game Starting",
     [](TimedText& t) {
         t.seatedWithBob();
         t.startGame();
     }},
    {"RackWon", "Me 1 (2) 0 Bob",
     [](TimedText& t) {
         t.seatedWithBob();
         t.startGame();
         t.receive(proto::mSG_GAMEOVER_RECEIVE, t.overWithBob(0, 1, 0, 2).fields());
         t.frames();
     }},
    {"MatchWon", "Me Wins the Game!", [](TimedText& t) { t.seatedWithBob(), t.winMatch(); }},
    {"AimHelp", "Click again to Set Shot", [](TimedText& t) { t.aimBegun(); }},
    {"BetAccepted", "Bet Accepted!",
     [](TimedText& t) {
         t.seatedWithBob();
         t.receive(proto::mSG_GAME_PROPOSEBET_RECEIVE, flowtest::fieldsOf(proto::ProposeBet{4, 1, 20, 1}));
         t.frames();
     }},
};

INSTANTIATE_TEST_SUITE_P(Texts, TimedText, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

} // namespace

} // namespace timedtextresizetest
