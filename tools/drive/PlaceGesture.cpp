/*
 * Plays one cue ball placement as a small state machine that is stepped until it returns Done or
 * Failed. A step sends its pointer events through the callback and returns, and the next call
 * reads the game's own grab flags and ball position to see what they did. The normal path is
 * press, drag, release and read back; a press that picks nothing up repeats its stage from a
 * nearer point. Targets are held in table units for judging the result and in stage coordinates
 * for the pointer.
 */
#include "PlaceGesture.h"

#include "aim/Cue.h"
#include "app/Program.h"
#include "table/CGameCtrl.h"
#include "table/TableViewCtrl.h"
#include "kit/Scheduler.h"
#include "kit/Sprite.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "app/CCommonCtrl.h"

#include <algorithm>
#include <cmath>

// Leaves stage_ as it is, so a step after a failure would run the same stage again.
PlaceGesture::Status PlaceGesture::fail(const std::string& why) {
    why_ = why;
    return Status::Failed;
}

PlaceGesture::Status PlaceGesture::step(const std::function<void(kit::InputEvent)>& input) {
    // Looked up afresh on each call, so a table that has gone between two steps ends in a failure,
    // not a stale pointer.
    TableViewCtrl* v = Program::gameCtrl ? Program::gameCtrl->tableView.get() : nullptr;
    Console* console = Program::gameCtrl ? Program::gameCtrl->console.get() : nullptr;
    Ball* cueBall = console ? console->ball(0) : nullptr;
    if (!v || !v->cue || !v->display() || !cueBall || !Program::commonCtrl)
        return fail("the table screen has no cue or cue ball");
    kit::Sprite& table = *v->display();
    // Table units are scaled to the table sprite's own pixels first, then mapped to the stage,
    // where the pointer events lie.
    auto onStage = [&](double ux, double uy) {
        return table.localToGlobal({ux * Program::VPToScreenTableWidth, uy * Program::VPToScreenTableHeight});
    };
    using kit::InputEvent;
    switch (stage_) {
    case Stage::Begin: {
        if (!console->bBallInHand) return fail("the player has no ball in hand");
        if (v->cue->select != 0) return fail("the cue is not idle: phase " + std::to_string(v->cue->select));
        if (onBall_ >= 1) {
            // The object ball's position is read once and replaces x_ and y_, so the final check
            // measures against it too.
            const Ball* target = console->ball(onBall_);
            if (!target) return fail("there is no ball " + std::to_string(onBall_));
            x_ = target->m_P.x;
            y_ = target->m_P.y;
        }
        fromX_ = cueBall->m_P.x;
        fromY_ = cueBall->m_P.y;
        const kit::Point ball = onStage(fromX_, fromY_);
        const kit::Point to = onStage(x_, y_);
        tx_ = to.x;
        ty_ = to.y;
        pressX_ = ball.x;
        pressY_ = ball.y;
        input(InputEvent::mouseMove(ball.x, ball.y));
        input(InputEvent::mouseButton(true, kit::MouseButton::Right, ball.x, ball.y));
        stage_ = Stage::Picked;
        return Status::Working;
    }
    case Stage::Picked: {
        if (!Program::commonCtrl->CueBallGrab() || !cueBall->g_CubBallGrab) {
            // A cue ball at rest against a cushion lies outside the cloth's pick-up area:
            // the press is let go and made again a ball's width nearer the place, as a player
            // presses where the cloth takes it (the ball then comes to the pointer).
            if (++repressed_ > kRepresses) return fail("the right press did not pick the cue ball up");
            // The button must come up where it went down before it can be pressed again.
            input(InputEvent::mouseButton(false, kit::MouseButton::Right, pressX_, pressY_));
            const double dx = tx_ - pressX_, dy = ty_ - pressY_, left = std::hypot(dx, dy);
            // Capped at the distance left so the press never passes the target: with 30 left and a
            // ball 20 wide, it moves 20, then 10.
            const double step = std::min(left, 2 * Ball::BALL_RADIUS * Program::VPToScreenTableHeight);
            if (left > 0) {
                pressX_ += dx / left * step;
                pressY_ += dy / left * step;
            }
            input(InputEvent::mouseMove(pressX_, pressY_));
            input(InputEvent::mouseButton(true, kit::MouseButton::Right, pressX_, pressY_));
            return Status::Working;
        }
        const kit::Point from = kit::Scheduler::instance().pointer();
        // The moves end exactly on the target: from 100 to 200 they go to 125, 150, 175 and 200.
        for (int i = 1; i <= 4; ++i)
            input(InputEvent::mouseMove(from.x + (tx_ - from.x) * i / 4, from.y + (ty_ - from.y) * i / 4));
        stage_ = Stage::Dragged;
        return Status::Working;
    }
    case Stage::Dragged:
        if (!cueBall->g_CubBallGrab) return fail("the cue ball was dropped during the drag");
        input(InputEvent::mouseButton(false, kit::MouseButton::Right, tx_, ty_));
        stage_ = Stage::Released;
        return Status::Working;
    case Stage::Released:
        if (cueBall->g_CubBallGrab) return fail("the right release did not put the cue ball down");
        placedX_ = cueBall->m_P.x;
        placedY_ = cueBall->m_P.y;
        // A refused place puts the ball back where it lay (to the pixel); a taken one leaves
        // it near the target, held back from the rails.
        placed_ = std::hypot(placedX_ - fromX_, placedY_ - fromY_) > 2 * Program::ScreenToVPTableWidth ||
                  std::hypot(placedX_ - x_, placedY_ - y_) < 2 * Program::ScreenToVPTableWidth;
        return Status::Done;
    }
    return fail("unknown step");
}
