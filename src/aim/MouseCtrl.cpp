// MouseCtrl: the phases of a shot.
#include "aim/MouseCtrl.h"

#include "aim/AimContext.h"
#include "aim/AimWidgets.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/Console.h"
#include "sim/Ball.h"
#include "aim/CCallShots.h"
#include "aim/CPowerBar.h"
#include "aim/Cue.h"
#include "aim/DrawAimFineTuner.h"
#include "aim/DrawMiniCam.h"
#include "aim/DrawSightLine.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Trace.h"
#include "aim/CControlsHelper.h"
#include "view/DrawTable.h"
#include "ui/FontEngine.h"

#include <cmath>

namespace {

constexpr std::int32_t kHelpColour = 0xE8FFFF;

// The local player's table: the first record of the room's users, -1 when none.
int mouseLocalTable(const AimContext& ctx) {
    const Users* users = ctx.view.users();
    if (!users || users->users.empty()) return -1;
    return users->users[0].tableIdx;
}

// A help text over the aiming: fading, with a black outline. Its place follows the ball or
// the aim point (at table units `ux`, `uy`), moved by (dx, dy) pixels; that point may lie at the
// cushion or off the table, so the text is held inside the table view: a help cut at the
// window's edge helps no one. A window resized while it shows places it as a window opened there.
void helpText(const Geometry& geometry, FontEngine* engine, double ux, double uy, double dx, double dy, const std::string& text, int size,
              int delay, bool centred) {
    if (!engine) return;
    // Captured by value because the engine is handed the rule to place the text again later, when
    // this call's parameters are gone. The first placing below uses the same rule, so both agree.
    const FontEngineObj::Rule rule = [ux, uy, dx, dy, size](const Geometry& g) {
        return FontEngineSpot{ux * g.VPToScreenTableWidth + dx, uy * g.VPToScreenTableHeight + dy, size,
                              kit::Rectangle{0, 0, g._tableWidth, g._tableHeight}};
    };
    const FontEngineSpot at = rule(geometry);
    engine->Create(at.x, at.y, text, size, kHelpColour, 0, 0, true, delay, centred, 1.3, 15, 0x000000);
    engine->KeepInside(0, 0, 0, geometry._tableWidth, geometry._tableHeight);
    engine->Follow(0, rule);
}

} // namespace

bool MouseCtrl::OnTurn() const { return ctx.onTurn(); }

// Works as a chain of guards followed by one step chosen by cue->select. Each step returns, so a
// single click never advances two phases.
void MouseCtrl::Click(double x, double y, bool strike) {
    KIT_TRACE("MouseCtrl", "Click", "table click at " + std::to_string(x) + ", " + std::to_string(y));
    AimWidgets* view = ctx.widgets();
    Cue* cue = view ? view->cue.get() : nullptr;
    if (!cue) return;
    // A press on the close-up while the cue addresses ball 1 is not a table click.
    if (cue->ball_select == 1 && view->drawMiniCam && view->drawMiniCam->bMouseOver) return;
    const int t = mouseLocalTable(ctx);
    // -1 covers both an empty room and a local player who sits at no table.
    if (t == -1) return;
    // The turn that counts at a practising table is the practice turn.
    const std::optional<TableSeats> rec = ctx.view.needs.tableSeats(t);
    const ViewNeeds::Turns turns = ctx.view.needs.turnsNow();
    // Chosen by the table's record rather than through OnTurn; without a record the game turn
    // decides.
    if (!(rec && rec->practice != 0 ? turns.practice : turns.game)) return;
    // While the table's simulation has not ended, clicks change nothing; a missing record does not
    // block them.
    if (rec && !rec->bSimEnd) return;
    const int b = cue->ball_select;
    // No ball is addressed, as after StrikeDone or a cancel with the pointer control, so there is
    // nothing to aim.
    if (b == -1) return;
    const Console* console = ctx.console();
    const Ball* ball = console ? console->ball(b) : nullptr;
    if (!ball) {
        KIT_TRACE("MouseCtrl", "Click", "no ball at index " + std::to_string(b));
        return;
    }

    if (cue->select == 0) {
        if (ScreenAim* screen = ctx.view.play.screenAim()) screen->powerReach(20);
        if (gHelpCount > 0)
            helpText(ctx.geometry, view->CueInfoText.get(), ball->m_P.x, ball->m_P.y, -50, -30, "Click again to Set Shot", 14, 120, true);
        cue->select = 1;
        cue->ShowCue();
        // The sideways tip offset is kept both in the cue and in the close-up, so the two are
        // zeroed together.
        cue->cueTipX = 0;
        if (view->drawMiniCam) view->drawMiniCam->m_cuetip.x = 0;
        if (view->powerBar) view->powerBar->SetLabelAlpha(1);
        cue->ResetTimerCueUpdate();
        // The ball-in-hand region gives way while aiming; ResetClick and StrikeDone bring it back
        // if the ball is still in hand.
        if (console->bBallInHand && view->drawTable) view->drawTable->ShowBallIHandRegion(false);
        return;
    }
    if (cue->select == 1) {
        // Only ball 0 can go on to a set shot. Any other addressed ball cancels here, before
        // select is raised to 2.
        if (b != 0) {
            ResetClick();
            return;
        }
        cue->select = 2;
        if (gHelpCount > 0) {
            helpText(ctx.geometry, view->CueInfoText.get(), ball->m_P.x, ball->m_P.y, -50, -30, "Right Click to Cancel", 14, 90, true);
            // helpText takes table units and multiplies them back to pixels, so the screen
            // position in epos is converted first.
            helpText(ctx.geometry, view->FineTunerInfoText.get(), cue->epos.x * ctx.geometry.ScreenToVPTableWidth,
                     cue->epos.y * ctx.geometry.ScreenToVPTableHeight, 10, -40, "Adjust Shot", 15, 1000, false);
        }
        if (view->drawMiniCam) {
            view->drawMiniCam->SetStrikeCueBallTextState(true);
            if (gHelpCount > 0) view->drawMiniCam->ShowMouseIcon(true);
        }
        if (ctx.display.g_bContrlType == DisplayOptions::CONTROL_TYPE_PC) {
            view->fineTunerWanted(true);
            // The pointer is read after fineTunerWanted(true), so a tuner made by that call gets
            // centred too. The click is turned from stage to game coordinates: x 500 with gameX
            // 120 gives 380.
            if (DrawAimFineTuner* tuner = view->drawAimFineTuner.get())
                tuner->CentreOn(x - ctx.view.play.gameX(), y - ctx.view.play.gameY());
            if (view->powerBar) view->powerBar->AddEventListeners();
        }
        const std::optional<ViewNeeds::RulesNow> rules = ctx.view.needs.rulesNow();
        // Missing rules count as a break, which skips the called-shot check.
        const bool isBreak = !rules || rules->isBreak;
        CCallShots* calls = view->drawTable ? view->drawTable->callShotsCtrl.get() : nullptr;
        if (!isBreak && calls && calls->_bCallShots) calls->Check();
        return;
    }
    // Reached only when select is neither 0 nor 1. The test above zero keeps the shared counter
    // from going negative.
    if (strike && gHelpCount > 0) --gHelpCount;
}

void MouseCtrl::MouseDown(double x, double y) {
    (void)x;
    (void)y;
    if (ctx.display.g_bContrlType != DisplayOptions::CONTROL_TYPE_PC) return;
    KIT_TRACE("MouseCtrl", "MouseDown", "Mouse Down on Table");
    AimWidgets* view = ctx.widgets();
    // Changes the phase directly, without Click's help texts, fine tuner or power bar listeners. A
    // MouseUp that follows finds select at 2 and does nothing.
    if (OnTurn() && view && view->cue && view->cue->select == 1) view->cue->select = 2;
}

void MouseCtrl::MouseUp(double x, double y) {
    AimWidgets* view = ctx.widgets();
    Cue* cue = view ? view->cue.get() : nullptr;
    KIT_TRACE("MouseCtrl", "MouseUp", "Mouse Up: " + std::to_string(cue ? cue->select : -1));
    if (!cue || !OnTurn() || ctx.display.g_bContrlType != DisplayOptions::CONTROL_TYPE_PC || cue->select != 1) return;
    // A missing power bar reads as zero power, so the release is then ignored.
    const double power = view->powerBar ? view->powerBar->powerPercent : 0;
    KIT_TRACE("MouseCtrl", "MouseUp", "Mouse Up: power" + std::to_string(power));
    if (power < 1) return;
    // Goes through Click, so its turn, simulation and ball checks apply again, and an addressed
    // object ball still cancels instead of setting the shot.
    Click(x, y, false);
}

double MouseCtrl::WheelStep(double delta) {
    // 0.3 becomes 1 and -0.25 becomes -1, while 3 stays 3 and 0 stays 0.
    if (delta > -1 && delta < 0) return -1;
    if (delta > 0 && delta < 1) return 1;
    return delta;
}

double MouseCtrl::WheelPower(double power, double delta) {
    const double step = WheelStep(delta);
    // The limit is tested on the power before the step: 99 with a delta of 0.3 gives 100, but 99.5
    // stays. Downwards, 40 with -0.25 gives 39 and 0.5 stays. A zero delta takes the lower return
    // and adds nothing.
    if (delta > 0) return power <= 99 ? power + step : power;
    return power >= 1 ? power + step : power;
}

void MouseCtrl::MouseWheel(double delta) {
    AimWidgets* view = ctx.widgets();
    if (!OnTurn() || !view || !view->cue || view->cue->select != 2 || !view->powerBar) return;
    // A NaN delta would fail each comparison in WheelStep and WheelPower and be added to the
    // power, leaving NaN in the bar.
    if (!std::isfinite(delta)) {
        KIT_TRACE("MouseCtrl", "MouseWheel", "a wheel step that is not a number is ignored");
        return;
    }
    CPowerBar& bar = *view->powerBar;
    bar.powerPercent = WheelPower(bar.powerPercent, delta);
    bar.UpdatePower();
    bar.UpdatePowerBar();
}

void MouseCtrl::ResetClick(bool) {
    // Cancelling depends on the turn, so a caller cannot rely on the shot being cleared once the
    // turn has passed.
    if (!OnTurn()) return;
    KIT_TRACE("MouseCtrl", "ResetClick", "Reset Click");
    AimWidgets* view = ctx.widgets();
    if (!view || !view->cue) return;
    Cue& cue = *view->cue;
    cue.ResetClick();
    // The guides are hidden, not destroyed, and either may be absent.
    for (DrawSightLine* line : {view->drawSightLineCueBall.get(), view->drawSightLineObjectBall.get()})
        if (line) line->setVisible(false);
    if (view->drawMiniCam) view->drawMiniCam->bMouseOver = false;
    ScreenAim* screen = ctx.view.play.screenAim();
    if (ctx.display.g_bContrlType == DisplayOptions::CONTROL_TYPE_MOBILE) {
        // Aiming starts again at once on the cue ball.
        cue.select = 1;
        // The ball must be set here, since SelectCueBall sets the phase and shows the cue but
        // leaves ball_select alone.
        cue.ball_select = 0;
        SelectCueBall();
        if (screen) {
            // Puts the remembered pointer 600 table units to the right of the cue at the same
            // height, so aiming restarts from a point apart from it. With a factor of 0.5 that is
            // 300 pixels.
            screen->_lMouseX = cue._x + 600 * ctx.geometry.VPToScreenTableWidth;
            screen->_lMouseY = cue._y;
        }
        cue.ProcessTriggered();
        if (screen) screen->aimRestart(std::nullopt);
        if (view->powerBar) view->powerBar->AddEventListeners();
    } else {
        cue.select = 0;
        // With no ball addressed, Click returns early until a ball has been chosen again.
        cue.ball_select = -1;
        if (screen && screen->zoneSpr) screen->zoneSpr->setVisible(false);
        cue.HideCue();
        view->fineTunerRestart();
        view->fineTunerWanted(false);
        cue.ProcessTriggered();
    }
    if (view->CuePowerText) view->CuePowerText->Destroy();
    view->ghostBallOff();
    if (view->drawMiniCam) {
        view->drawMiniCam->SetStrikeCueBallTextState(true);
        view->drawMiniCam->ShowMouseIcon(false);
        view->drawMiniCam->Reset();
    }
    Console* console = ctx.console();
    // Has to follow the mobile branch, where SelectCueBall hides this region; done earlier, the
    // region would end up hidden.
    if (console && console->bBallInHand && view->drawTable) view->drawTable->ShowBallIHandRegion(true);
    if (view->drawTable && view->drawTable->callShotsCtrl) view->drawTable->callShotsCtrl->Clear();
    // Runs last so that the move is processed with the phase, ball and widgets already reset.
    if (console) console->ProcessMouseMove(ctx.view.needs.frameInput());
}

void MouseCtrl::SelectCueBall(bool) {
    KIT_TRACE("MouseCtrl", "SelectCueBall", "********** SELECT CUEBALL *****");
    if (!OnTurn()) return;
    AimWidgets* view = ctx.widgets();
    if (!view || !view->cue) return;
    Cue& cue = *view->cue;
    if (view->controlsHelper) view->controlsHelper->ResetHelpDelay();
    // Mobile control goes straight to aiming. With the others the phase stays 0, and the next
    // accepted Click raises it to 1.
    if (ctx.display.g_bContrlType == DisplayOptions::CONTROL_TYPE_MOBILE) {
        if (ScreenAim* screen = ctx.view.play.screenAim()) screen->powerReach(15);
        cue.select = 1;
    } else {
        cue.select = 0;
    }
    cue.ShowCue();
    cue.cueTipX = 0;
    if (view->drawMiniCam) view->drawMiniCam->m_cuetip.x = 0;
    if (view->powerBar) view->powerBar->SetLabelAlpha(1);
    cue.ResetTimerCueUpdate();
    const Console* console = ctx.console();
    if (console && console->bBallInHand && view->drawTable) view->drawTable->ShowBallIHandRegion(false);
}

// Has no turn check, unlike ResetClick, so it clears the shot even if the turn has already passed
// on.
void MouseCtrl::StrikeDone() {
    AimWidgets* view = ctx.widgets();
    if (!view || !view->cue) return;
    // Only the ball is let go and select keeps its value; -1 is enough to make Click return early.
    view->cue->ball_select = -1;
    if (view->CuePowerText) view->CuePowerText->Destroy();
    view->ghostBallOff();
    // The next shot starts from zero, and MouseUp ignores releases until the power is at least 1
    // again.
    if (view->powerBar) view->powerBar->powerPercent = 0;
    if (view->drawMiniCam) {
        view->drawMiniCam->SetStrikeCueBallTextState(false);
        view->drawMiniCam->ShowMouseIcon(false);
    }
    const Console* console = ctx.console();
    if (console && console->bBallInHand && view->drawTable) view->drawTable->ShowBallIHandRegion(true);
}
