#pragma once
// AimFixture: a whole client seated at a started game (8-ball and seat 0 unless a
// derived fixture sets others) against Bob, on its turn with the balls at rest and the pointer
// control in force, with the test as the server.
// Input goes through the headless backend and the kit's router; helpers find the widgets on
// the stage.
#include "support/flow_fixture.h"

#include "aim/CPowerBar.h"
#include "aim/Cue.h"
#include "aim/DrawMiniCam.h"
#include "aim/DrawSightLine.h"
#include "aim/MouseCtrl.h"
#include "table/CScreenDisplay.h"
#include "table/CRulesCtrl.h"
#include "table/CTableCtrl.h"
#include "app/Program.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "table/CGameCtrl.h"
#include "table/TableContext.h"
#include "table/TableViewCtrl.h"
#include "proto/FrameCodec.h"
#include "proto/GameMessages.h"
#include "proto/MessageIds.h"
#include "proto/RoomMessages.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "app/CCommonCtrl.h"
#include "ui/FontEngine.h"
#include "kit/InputRouter.h"

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

namespace aimtest {

using namespace flowtest;

class AimFixture : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // A player without wins gets the how-to-play picture on joining; it lies over the table.
        closeHelpOnJoin = true;
        joinAsSeat(seat, 1 - seat);
        if (raceTo != 1 || gameType != 0) {
            // The host's details set the game and the race before the start, as the set-up
            // dialog does.
            Details d;
            d.seat1 = seat == 0 ? myUid() : BOB;
            d.seat2 = seat == 0 ? BOB : myUid();
            d.host = BOB;
            d.raceTo = raceTo;
            d.gameType = gameType;
            receive(proto::mSG_TABLE_DETAILS_RECEIVE, d.fields());
            frames(2);
        }
        startGame(5, seat == 0);
        frames(2);
        useControls(DisplayOptions::CONTROL_TYPE_PC);
        MouseCtrl::gHelpCount = 2;
        // Idle, no ball chosen: the next shot starts with a press on the cue ball.
        tableView().mouseCtrl->ResetClick();
        step();
        sent();
    }

    // The race and the game of the match, and my seat (Bob has the other; I break); a derived
    // fixture may set others before SetUp.
    std::int32_t raceTo = 1;
    std::int32_t gameType = 0;
    std::int32_t seat = 0;

public:
    // What the table screen hands its view and the aiming widgets.
    TableContext& ctx() const { return tableView().context(); }
    void useControls(int type) { ctx().display.g_bContrlType = type; }
    Cue& cue() { return *tableView().cue; }
    DrawMiniCam& cam() { return *tableView().drawMiniCam; }
    CPowerBar& bar() { return *tableView().powerBar; }
    CScreenDisplay& screen() { return *Program::commonCtrl->screenDisplay; }

    // A ball's centre on the stage.
    kit::Point ballAt(int idx) {
        const Ball& b = *console().ball(idx);
        return tableView().display()->localToGlobal(
            {b.m_P.x * ctx().geometry.VPToScreenTableWidth, b.m_P.y * ctx().geometry.VPToScreenTableHeight});
    }
    // The close-up picture's centre on the stage.
    kit::Point camCentre() { return cam().localToGlobal({cam()._width / 2, cam()._height / 2}); }

    void move(double x, double y) {
        backend().move(x, y);
        step();
    }
    void press(double x, double y) {
        backend().move(x, y);
        backend().press();
        backend().release();
        step();
    }
    void rightPress() {
        backend().press(kit::MouseButton::Right);
        backend().release(kit::MouseButton::Right);
        step();
    }
    void wheel(double notches) {
        backend().wheel(notches);
        step();
    }

    // Chooses the cue ball and aims with the pointer `dx`, `dy` pixels from it (the aim point
    // mirrored behind it), moving twice so the cue measures from where it now lies.
    void aim(double dx, double dy) {
        const kit::Point b = ballAt(0);
        press(b.x, b.y);
        move(b.x + dx + 1, b.y + dy);
        move(b.x + dx, b.y + dy);
    }
    // Aims and sets the shot with a second press where the pointer is.
    void setShot(double dx = 60, double dy = 0) {
        aim(dx, dy);
        const kit::Point b = ballAt(0);
        press(b.x + dx, b.y + dy);
    }

    // The cue ball put at (x, y) table units as a placement puts it (a seated player's client
    // takes no positions message mid-game), the local player to play.
    void putCueBall(double x, double y) {
        console().ball(0)->Init(x, y, 0, 0);
        ctx().tables->rulesCtrl->UpdateTurn(true);
        step(2);
    }
    // What the pointer meets at a stage point, innermost first, named for a failure message.
    std::string pathAt(kit::Point p) {
        std::string path;
        for (const kit::DisplayObject* o = kit::InputRouter::hitTest(stage(), p); o; o = o->parent()) {
            if (!path.empty()) path += " < ";
            path += o->name().empty() ? typeid(*o).name() : o->name();
        }
        return path;
    }
    // A press on the close-up's centre, the pointer brought there by a move as a hand would.
    void pressOnTheCloseUp() {
        const kit::Point c = camCentre();
        move(c.x + 1, c.y);
        move(c.x, c.y);
        press(c.x, c.y);
    }

    int countSent(std::int32_t id) {
        int n = 0;
        for (std::int32_t i : sentIds()) n += i == id;
        return n;
    }
};

} // namespace aimtest
