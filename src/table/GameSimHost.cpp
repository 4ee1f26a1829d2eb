#include "table/GameSimHost.h"

#include "aim/CCallShots.h"
#include "aim/CPowerBar.h"
#include "aim/Cue.h"
#include "aim/DrawSightLine.h"
#include "table/CScreenDisplay.h"
#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CShotTimer.h"
#include "table/CTableCtrl.h"
#include "table/RestReport.h"
#include "table/TableViewCtrl.h"
#include "kit/Scheduler.h"
#include "sim/Console.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "table/TableContext.h"
#include "table/TableProgramNeeds.h"
#include "view/DrawTable.h"

CRulesCtrl* GameSimHost::rules() const { return ctx_.tables ? ctx_.tables->rulesCtrl.get() : nullptr; }

CTable* GameSimHost::table(int idx) const { return ctx_.tables ? ctx_.tables->GetTable(idx) : nullptr; }

const User* GameSimHost::localUser() const {
    Users* u = ctx_.users();
    return u ? &u->users[0] : nullptr;
}

// -- where the local player is --------------------------------------------------------------

int GameSimHost::MyTableIdx() const { return ctx_.program.MyTableIdx(); }

int GameSimHost::LocalUserTableIdx() const {
    const User* me = localUser();
    return me ? me->tableIdx : -1;
}

int GameSimHost::LocalUserSeatIdx() const {
    const User* me = localUser();
    return me ? me->seatIdx : -1;
}

bool GameSimHost::MyTurn() const { return ctx_.tables && ctx_.tables->MyTurn(); }

bool GameSimHost::MyTurnPractice() const { return ctx_.tables && ctx_.tables->MyTurnPractice(); }

bool GameSimHost::GameReady() const { return owner_.GameReady(); }

double GameSimHost::GameCtrlX() const { return owner_.x(); }

double GameSimHost::GameCtrlY() const { return owner_.y(); }

// -- the table registry ---------------------------------------------------------------------

int GameSimHost::TableGameType(int idx) const {
    const CTable* t = table(idx);
    return t ? t->gameType : 0;
}

bool GameSimHost::TablePractice(int idx, int& practice) const {
    const CTable* t = table(idx);
    if (!t) return false;
    practice = t->practice;
    return true;
}

int GameSimHost::GetSimEndIdx(int idx) const { return ctx_.tables ? ctx_.tables->GetSimEndIdx(idx) : 0; }


// -- the rules ------------------------------------------------------------------------------

int GameSimHost::RulesGameType() const {
    const CRulesCtrl* r = rules();
    return r ? r->m_gameType : -1;
}

void GameSimHost::SetGameType(int gameType) {
    if (CRulesCtrl* r = rules()) r->SetGameType(gameType);
}

int GameSimHost::RulesType() const {
    const CRulesCtrl* r = rules();
    return r ? r->RulesType() : -1;
}

void GameSimHost::RulesReRack(int, bool bTurn1P) {
    if (CRulesCtrl* r = rules()) r->ReRack(bTurn1P);
}

bool GameSimHost::IsTargetLegal(int ballIdx) const {
    const CRulesCtrl* r = rules();
    return r ? r->IsTargetLegal(ballIdx) : true;
}

// -- the frame step ------------------------------------------------------------------------

FrameInput GameSimHost::Input() const {
    FrameInput in;
    in.tableIdx = MyTableIdx();
    in.gameType = in.tableIdx != -1 ? TableGameType(in.tableIdx) : 0;
    in.nowMillis = static_cast<std::int32_t>(kit::Scheduler::instance().now());
    in.seat.tableIdx = LocalUserTableIdx();
    in.seat.seatIdx = LocalUserSeatIdx();
    in.seat.gameStarted = ctx_.tables && ctx_.tables->GameStarted(in.seat.tableIdx);
    int practice = 0;
    in.seat.practice = TablePractice(in.seat.tableIdx, practice) && practice == 1;
    return in;
}

void GameSimHost::Read(const SimEvents& events) {
    Console* console = owner_.console.get();
    SimView* view = console ? console->ballView() : nullptr;
    for (const SimEvent& e : events.events) {
        if (e.kind == SimEvent::Kind::Strike) RealStrikeStarted();
        if (e.sounds && view)
            if (const Ball* b = console->ball(e.ball)) view->PlaySound(*b, e.sfx, e.volume);
    }
    if (!events.rest || !events.rest->report) return;
    if (CTable* t = table(events.rest->tableIdx)) ++t->SimEndIdx;
    SendRestReport(ctx_, std::nullopt, true, &events.rest->balls);
    if (TableViewCtrl* v = owner_.tableView.get(); v && view) v->RestReported();
}

// -- the shot and the clock ------------------------------------------------------------------

void GameSimHost::RealStrikeStarted() {
    if (owner_.shotTimer) owner_.shotTimer->Stop();
    TableViewCtrl* v = owner_.tableView.get();
    if (v && v->drawTable && v->drawTable->callShotsCtrl) v->drawTable->callShotsCtrl->Hide();
}


// ---------------------------------------------------------------------------------------------
// The aim the player holds
// ---------------------------------------------------------------------------------------------

namespace {
const TableViewCtrl* aimView(const CGameCtrl& owner) { return owner.tableView.get(); }
} // namespace

int GameSimHost::CueBallSelect() const {
    const TableViewCtrl* v = aimView(owner_);
    return v && v->cue ? v->cue->ball_select : -1;
}

int GameSimHost::CueSelect() const {
    const TableViewCtrl* v = aimView(owner_);
    return v && v->cue ? v->cue->select : 0;
}

void GameSimHost::CueVectd(double& x, double& y, double& z) const {
    const TableViewCtrl* v = aimView(owner_);
    if (!v || !v->cue) {
        x = y = z = 0;
        return;
    }
    x = v->cue->vectd.x;
    y = v->cue->vectd.y;
    z = v->cue->vectd.z;
}

double GameSimHost::PowerPercent() const {
    const TableViewCtrl* v = aimView(owner_);
    return v && v->powerBar ? v->powerBar->powerPercent : 0;
}

double GameSimHost::SightLineAngleCueBall() const {
    const TableViewCtrl* v = aimView(owner_);
    return v && v->drawSightLineCueBall ? v->drawSightLineCueBall->m_angle : 0;
}

double GameSimHost::SightLineAngleObjectBall() const {
    const TableViewCtrl* v = aimView(owner_);
    return v && v->drawSightLineObjectBall ? v->drawSightLineObjectBall->m_angle : 0;
}

bool GameSimHost::CueBallHeld() const { return ctx_.program.CueBallGrab(); }

double GameSimHost::PointerX() const {
    const CScreenDisplay* sd = ctx_.program.screenDisplay();
    return sd ? sd->_lMouseX : 0;
}

double GameSimHost::PointerY() const {
    const CScreenDisplay* sd = ctx_.program.screenDisplay();
    return sd ? sd->_lMouseY : 0;
}
