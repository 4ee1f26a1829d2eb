#include "StrikeGesture.h"

#include "aim/CCallShotPocket.h"
#include "aim/CCallShots.h"
#include "aim/CControlsHelper.h"
#include "aim/CPowerBar.h"
#include "aim/Cue.h"
#include "aim/DrawMiniCam.h"
#include "app/Program.h"
#include "table/CGameCtrl.h"
#include "table/CShotTimer.h"
#include "table/CTableCtrl.h"
#include "table/TableViewCtrl.h"
#include "kit/InputRouter.h"
#include "kit/Scheduler.h"
#include "kit/Stage.h"
#include "sim/Console.h"
#include "view/DrawTable.h"
#include "app/CCommonCtrl.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <typeinfo>

namespace {

// The aiming distance before the power is set: far enough for the second press to count
// (1 % is 40 table units), near enough to stay on the table.
constexpr double kAimReach = 100;
constexpr double kClose = 1e-6;

TableViewCtrl* view() { return Program::gameCtrl ? Program::gameCtrl->tableView.get() : nullptr; }

std::string number(double v) {
    std::ostringstream s;
    s.precision(10);
    s << v;
    return s.str();
}

// A press on the power bar lands in the middle of its hit area, at the height its own mapping
// turns into the power.
double barPressX(CPowerBar& bar) {
    kit::Sprite& hit = bar.hitArea();
    return hit.localToGlobal({hit.width() / hit.scaleX() / 2, 0}).x;
}

void moveTo(const std::function<void(kit::InputEvent)>& input, double x, double y) {
    input(kit::InputEvent::mouseMove(x, y));
}

void pressAt(const std::function<void(kit::InputEvent)>& input, double x, double y, bool release = true,
             kit::MouseButton button = kit::MouseButton::Left) {
    input(kit::InputEvent::mouseMove(x, y));
    input(kit::InputEvent::mouseButton(true, button, x, y));
    if (release) input(kit::InputEvent::mouseButton(false, button, x, y));
}

// Where a player presses to call pocket `idx`: the marker's centre, or, when a ball or the
// cue lies over it there, another point of the marker that the pointer reaches (a person
// presses the part he sees). The centre when no point does; the press then reports what it met.
kit::Point reachableMarkerPoint(const CCallShots& calls, int idx) {
    const kit::Point centre = calls.MarkerOnStage(idx);
    kit::Stage* stage = calls.stage();
    if (!stage || idx < 0 || idx >= static_cast<int>(calls.pockets().size())) return centre;
    const CCallShotPocket* marker = calls.pockets()[static_cast<std::size_t>(idx)].get();
    auto reaches = [&](kit::Point p) {
        for (const kit::DisplayObject* o = kit::InputRouter::hitTest(*stage, p); o; o = o->parent())
            if (o == marker) return true;
        return false;
    };
    if (reaches(centre)) return centre;
    const kit::Rectangle r = marker->getBounds(stage);
    constexpr int kSteps = 12;
    kit::Point best = centre;
    double bestDistance = -1;
    for (int i = 1; i < kSteps; ++i)
        for (int j = 1; j < kSteps; ++j) {
            const kit::Point p{r.x + r.width * i / kSteps, r.y + r.height * j / kSteps};
            const double d = std::hypot(p.x - centre.x, p.y - centre.y);
            if ((bestDistance < 0 || d < bestDistance) && reaches(p)) {
                best = p;
                bestDistance = d;
            }
        }
    return best;
}

} // namespace

StrikeGesture::Status StrikeGesture::fail(const std::string& why) {
    why_ = why;
    // The turn's end shows twice: the record no longer gives the player the turn, and the
    // client has put the cue back to no shot (or closed the table screen). Either alone is no
    // proof: a refused press leaves the cue idle in a turn still held, and a record that moves
    // on while the shot is still set did not stop the check that failed.
    const TableViewCtrl* v = view();
    const bool held = Program::tableCtrl && Program::commonCtrl && Program::commonCtrl->myTableIdx != -1 &&
                      (Program::tableCtrl->MyTurn() || Program::tableCtrl->MyTurnPractice());
    const bool dropped = !v || !v->cue || v->cue->select == 0;
    // A shot clock run out is the turn gone too, though the record says so only once the
    // server's time-up is back: the time-up has left, and the client sends no strike after it.
    const bool ranOut = Program::gameCtrl && Program::gameCtrl->shotTimer && Program::gameCtrl->shotTimer->RanOut();
    turnWent_ = ranOut || (!held && dropped);
    return Status::Failed;
}

StrikeGesture::Status StrikeGesture::step(const std::function<void(kit::InputEvent)>& input) {
    TableViewCtrl* v = view();
    Console* console = Program::gameCtrl ? Program::gameCtrl->console.get() : nullptr;
    const Ball* cueBall = console ? console->ball(0) : nullptr;
    if (!v || !v->cue || !v->drawMiniCam || !v->powerBar || !v->display() || !cueBall)
        return fail("the table screen has no cue, close-up, power bar or cue ball");
    Cue& cue = *v->cue;
    DrawMiniCam& cam = *v->drawMiniCam;
    kit::Sprite& table = *v->display();
    const kit::Point ball = table.localToGlobal(
        {cueBall->m_P.x * Program::VPToScreenTableWidth, cueBall->m_P.y * Program::VPToScreenTableHeight});
    const std::string phase = "phase " + std::to_string(cue.select) + ", ball " + std::to_string(cue.ball_select);

    switch (stage_) {
    case Stage::Begin:
        // A shot aimed or set before is given up first, with a right press, as a player would.
        if (cue.select == 1 || cue.select == 2) {
            if (++resets_ > 2) return fail("the aim could not be cancelled: " + phase);
            const kit::Point p = kit::Scheduler::instance().pointer();
            pressAt(input, p.x, p.y, true, kit::MouseButton::Right);
            return Status::Working;
        }
        if (cue.select != 0) return fail("the cue is not ready for a new shot: " + phase);
        pressAt(input, ball.x, ball.y);
        stage_ = Stage::PickBall;
        return Status::Working;

    case Stage::PickBall: {
        if (cue.select != 1 || cue.ball_select != 0) return fail("the press on the cue ball did not start the aim: " + phase);
        // The pointer on the shot line past the ball: the aim point is its mirror behind it.
        const double a = shot_.angle * std::numbers::pi / 180;
        px_ = ball.x + std::cos(a) * kAimReach * Program::VPToScreenTableWidth;
        py_ = ball.y + std::sin(a) * kAimReach * Program::VPToScreenTableHeight;
        // The first move after the pick may still measure from the ball's old place; the
        // later ones from where the cue now lies.
        moveTo(input, px_ + 1, py_);
        moveTo(input, px_, py_ + 1);
        moveTo(input, px_, py_);
        stage_ = Stage::Aim;
        return Status::Working;
    }

    case Stage::Aim:
        if (cue.select != 1) return fail("the aim was lost: " + phase);
        if (v->powerBar->powerPercent < 1)
            return fail("the aim's power is " + number(v->powerBar->powerPercent) + " %, too little to set the shot");
        pressAt(input, px_, py_);
        stage_ = Stage::SetShot;
        return Status::Working;

    case Stage::SetShot: {
        if (cue.select != 2) return fail("the second press did not set the shot: " + phase);
        // Press low on the bar, then drag to the power's height.
        CPowerBar& bar = *v->powerBar;
        const double x = barPressX(bar);
        input(kit::InputEvent::mouseMove(x, bar.StageYForPower(10)));
        input(kit::InputEvent::mouseButton(true, kit::MouseButton::Left, x, bar.StageYForPower(10)));
        moveTo(input, x, bar.StageYForPower((10 + shot_.power) / 2));
        moveTo(input, x, bar.StageYForPower(shot_.power));
        input(kit::InputEvent::mouseButton(false, kit::MouseButton::Left, x, bar.StageYForPower(shot_.power)));
        stage_ = Stage::Power;
        return Status::Working;
    }

    case Stage::Power: {
        if (cue.select != 2) return fail("the power bar lost the set shot: " + phase);
        // The bar never leaves the power at 0: a press at its foot gives a tenth of a percent.
        if (std::fabs(cue.cuePower - std::max(shot_.power, 0.1)) > kClose)
            return fail("the power bar gave " + number(cue.cuePower) + " %, not " + number(shot_.power));
        if (shot_.setOnly) {
            stage_ = Stage::Sent;
            return Status::Done;
        }
        if (shot_.pocket >= 0) {
            CCallShots* calls = v->drawTable ? v->drawTable->callShotsCtrl.get() : nullptr;
            if (!calls || !calls->_bCallShots) return fail("the table calls no shots: pocket " + std::to_string(shot_.pocket) + " cannot be called");
            const kit::Point at = reachableMarkerPoint(*calls, shot_.pocket);
            pressAt(input, at.x, at.y);
        }
        stage_ = Stage::Call;
        return Status::Working;
    }

    case Stage::Call: {
        if (shot_.pocket >= 0) {
            const CCallShots* calls = v->drawTable ? v->drawTable->callShotsCtrl.get() : nullptr;
            if (!calls || calls->_pocketIdx != shot_.pocket) {
                std::string under = "nothing";
                if (calls && calls->stage()) {
                    const kit::Point at = reachableMarkerPoint(*calls, shot_.pocket);
                    if (kit::InteractiveObject* o = kit::InputRouter::hitTest(*calls->stage(), at))
                        under = "\"" + o->name() + "\" (" + typeid(*o).name() + ")";
                }
                return fail("the press on pocket " + std::to_string(shot_.pocket) + "'s marker called " +
                            (calls ? std::to_string(calls->_pocketIdx) : std::string("nothing")) + "; the pointer there reaches " + under);
            }
        }
        if (shot_.raise > 0) {
            kit::Sprite& slider = cam.slider();
            const double h = cam.picture().height(), sh = slider.height();
            const double targetY = h - sh - shot_.raise * (h - sh);
            const kit::Point grip = slider.localToGlobal({slider.width() / 2, sh / 2});
            const double dy = targetY - slider.y();
            input(kit::InputEvent::mouseMove(grip.x, grip.y));
            input(kit::InputEvent::mouseButton(true, kit::MouseButton::Left, grip.x, grip.y));
            moveTo(input, grip.x, grip.y + dy / 2);
            moveTo(input, grip.x, grip.y + dy);
            input(kit::InputEvent::mouseButton(false, kit::MouseButton::Left, grip.x, grip.y + dy));
        }
        stage_ = Stage::Raise;
        return Status::Working;
    }

    case Stage::Raise: {
        // The tip's place on the picture: the offset in half-widths of the picture, over 0.78.
        kit::Sprite& pic = cam.picture();
        const double w = cam._width, h = cam._height;
        const kit::Point centre = cam.localToGlobal({pic.x() + w / 2, pic.y() + h / 2});
        px_ = centre.x + shot_.spinX / 0.78 * (w / 2);
        py_ = centre.y - shot_.spinY / 0.78 * (h / 2);
        moveTo(input, px_ + 1, py_);
        moveTo(input, px_, py_);
        stage_ = Stage::Tip;
        return Status::Working;
    }

    case Stage::Tip: {
        if (std::fabs(cam.m_cuetip.z - shot_.raise) > kClose)
            return fail("the raise is " + number(cam.m_cuetip.z) + ", not " + number(shot_.raise));
        if (!cam.bMouseOver) return fail("the pointer is not over the close-up");
        // A cue over a cushion (the cue ball near it, struck away from it) cannot reach the
        // ball's low part: the close-up keeps the tip above its no-go zone, as high as 0.7337
        // with the ball hanging over the cushion line. A tip asked below that line is played
        // where the close-up lifts it, as a player's pointer would be.
        kit::Sprite& pic = cam.picture();
        const double lowest = DrawMiniCam::TipOf(0, cam.noZoneY - pic.height() / 2, pic.width(), pic.height()).y;
        const double wantY = std::max(shot_.spinY, lowest);
        if (std::fabs(cam.m_cuetip.x - shot_.spinX) > kClose || std::fabs(cam.m_cuetip.y - wantY) > kClose)
            return fail("the tip is at " + number(cam.m_cuetip.x) + ", " + number(cam.m_cuetip.y) + ", not " +
                        number(shot_.spinX) + ", " + number(wantY) +
                        (wantY != shot_.spinY ? " (the close-up lifts " + number(shot_.spinY) + " to its no-go line)" : ""));
        forcedTip_ = wantY != shot_.spinY;
        tipY_ = cam.m_cuetip.y;
        simEndIdx_ = Program::tableCtrl && Program::commonCtrl ? Program::tableCtrl->GetSimEndIdx(Program::commonCtrl->myTableIdx) : -1;
        helperBefore_ = v->controlsHelper.get();
        shotsBefore_ = helperBefore_ ? helperBefore_->g_myShotCount : 0;
        pressAt(input, px_, py_);
        stage_ = Stage::Strike;
        return Status::Working;
    }

    case Stage::Strike: {
        // Judged by what the client did, not by the cue's phase: the server's answer to
        // another player (a stand, which resets the cue) may come in the frame after the press.
        // The table screen counts the player's strikes where it sends the strike message, so a
        // count gone up is the message sent; a shot rolling is a strike the server relayed.
        const CControlsHelper* helper = v->controlsHelper.get();
        const bool sent = helper && helper == helperBefore_ && helper->g_myShotCount > shotsBefore_;
        if (!sent && !console->bActiveSim)
            return fail("the press on the close-up sent no strike and started no shot: " + phase);
        stage_ = Stage::Sent;
        return Status::Done;
    }

    case Stage::Sent: return Status::Done;
    }
    return Status::Working;
}
