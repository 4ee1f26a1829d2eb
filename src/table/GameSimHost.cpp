/*
 * Turns the table screen's state into the plain values a simulation step works on, and turns that
 * step's events back into drawing, sound, a stopped clock and a report to the server. Input
 * gathers in the first direction, with Aim filling in the aim; Read works in the other. Both go
 * through small lookups that give null, 0, -1 or false when the registry, the user list or a
 * record is absent. Nothing is cached here, so each call sees the context and the owner as they
 * are at that moment.
 */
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
#include "view/DrawTable.h"

CRulesCtrl* GameSimHost::rules() const { return ctx_.tables ? ctx_.tables->rulesCtrl.get() : nullptr; }

CTable* GameSimHost::table(int idx) const { return ctx_.tables ? ctx_.tables->GetTable(idx) : nullptr; }

// The first entry of the user list is the local player's own record; the result is null only while
// there is no list.
const User* GameSimHost::localUser() const {
    Users* u = ctx_.users();
    return u ? &u->users[0] : nullptr;
}

// -- where the local player is --------------------------------------------------------------

int GameSimHost::MyTableIdx() const { return ctx_.local.tableIdx; }

// Empty in the lobby, but 0 at a table the registry has no record of, which reads the same as a
// game of type 0.
std::optional<int> GameSimHost::ServedGameType() const {
    const int t = MyTableIdx();
    if (t == -1) return std::nullopt;
    return TableGameType(t);
}

int GameSimHost::LocalUserTableIdx() const {
    const User* me = localUser();
    return me ? me->tableIdx : -1;
}

int GameSimHost::LocalUserSeatIdx() const {
    const User* me = localUser();
    return me ? me->seatIdx : -1;
}

bool GameSimHost::MayChooseBall(int& t) const {
    t = LocalUserTableIdx();
    if (t == -1) return false;
    int practice = 0;
    const bool hasPractice = TablePractice(t, practice);
    // A table without a record counts as practice: no record, or a practice value of 1, asks
    // MyTurnPractice, and only a record holding 0 asks MyTurn.
    return (!hasPractice || practice != 0) ? MyTurnPractice() : MyTurn();
}

bool GameSimHost::MyTurn() const { return ctx_.tables && ctx_.tables->MyTurn(); }

bool GameSimHost::MyTurnPractice() const { return ctx_.tables && ctx_.tables->MyTurnPractice(); }


// -- the table registry ---------------------------------------------------------------------

int GameSimHost::TableGameType(int idx) const {
    const CTable* t = table(idx);
    return t ? t->gameType : 0;
}

// Leaves practice untouched when there is no record, so callers set it to 0 beforehand and check
// the result.
bool GameSimHost::TablePractice(int idx, int& practice) const {
    const CTable* t = table(idx);
    if (!t) return false;
    practice = t->practice;
    return true;
}

int GameSimHost::GetSimEndIdx(int idx) const { return ctx_.tables ? ctx_.tables->GetSimEndIdx(idx) : 0; }


// -- the rules ------------------------------------------------------------------------------

void GameSimHost::SetGameType(int gameType) {
    if (CRulesCtrl* r = rules()) r->SetGameType(gameType);
}

int GameSimHost::RulesReRack(int gameType, bool bTurn1P) {
    CRulesCtrl* r = rules();
    if (!r) return -1;
    if (r->m_gameType != gameType) r->SetGameType(gameType);
    // Read after the switch, so it names the rules now in force. A value outside 0 to 3 is still
    // returned, though no rack is started for it.
    const int rack = r->RulesType();
    // Only the four games' rules have a rack to start.
    if (rack >= 0 && rack <= 3) r->ReRack(bTurn1P);
    return rack;
}


// -- the frame step ------------------------------------------------------------------------

FrameInput GameSimHost::Input() const {
    FrameInput in;
    in.tableIdx = MyTableIdx();
    in.gameType = in.tableIdx != -1 ? TableGameType(in.tableIdx) : 0;
    in.nowMillis = static_cast<std::int32_t>(kit::Scheduler::instance().now());
    // The seat facts follow the user record's table, while in.tableIdx above comes from the
    // context's local player; they are two separate values and need not change at the same moment.
    in.seat.tableIdx = LocalUserTableIdx();
    in.seat.seatIdx = LocalUserSeatIdx();
    in.seat.gameStarted = ctx_.tables && ctx_.tables->GameStarted(in.seat.tableIdx);
    int practice = 0;
    // Only the value 1 counts as practice here and a missing record gives false, which is stricter
    // than MayChooseBall.
    in.seat.practice = TablePractice(in.seat.tableIdx, practice) && practice == 1;
    in.aim = Aim();
    return in;
}

void GameSimHost::Read(const SimEvents& events) {
    Console* console = owner_.console.get();
    SimView* view = console ? console->ballView() : nullptr;
    // The table view is used only when the console has a ball view. Without one, drawing and
    // sounds are skipped, but strikes still stop the clock and a rest is still reported.
    TableViewCtrl* v = view ? owner_.tableView.get() : nullptr;
    // The frame's drawing first: the balls as the step left them, before anything else the
    // step's events set off.
    if (v) v->DrawBalls(*console, events.drawn);
    for (const SimEvent& e : events.events) {
        if (e.kind == SimEvent::Kind::Strike) RealStrikeStarted();
        if (e.sounds && view)
            if (const Ball* b = console->ball(e.ball)) view->PlaySound(*b, e.sfx, e.volume);
    }
    // The count goes up before the report is built, because RestReport reads SimEndIdx from the
    // record of the local player's table: a rest there that follows count 4 is sent as 5. Swapping
    // the two would send the old count.
    if (events.rest && events.rest->report) {
        if (CTable* t = table(events.rest->tableIdx)) ++t->SimEndIdx;
        SendRestReport(ctx_, std::nullopt, true, &events.rest->balls);
        if (v) v->RestReported();
    }
    if (events.stepped && v) v->FrameStepped(events.activeSim);
}

// -- the shot and the clock ------------------------------------------------------------------

void GameSimHost::RealStrikeStarted() {
    // Reached for relayed strikes too, since the replay's events also pass through Read. The clock
    // stops even when there is no table view to hide markers in.
    if (owner_.shotTimer) owner_.shotTimer->Stop();
    TableViewCtrl* v = owner_.tableView.get();
    if (v && v->drawTable && v->drawTable->callShotsCtrl) v->drawTable->callShotsCtrl->Hide();
}


// ---------------------------------------------------------------------------------------------
// The aim the player holds
// ---------------------------------------------------------------------------------------------

AimInput GameSimHost::Aim() const {
    // Each group of fields is filled only when its widget exists; otherwise it keeps the value
    // AimInput starts with.
    AimInput a;
    a.myTurn = MyTurn() || MyTurnPractice();
    a.gameReady = owner_.GameReady();
    a.originX = owner_.x();
    a.originY = owner_.y();
    if (const TableViewCtrl* v = owner_.tableView.get()) {
        if (v->cue) {
            a.cueBallSelect = v->cue->ball_select;
            a.cueSelect = v->cue->select;
            a.cueX = v->cue->vectd.x;
            a.cueY = v->cue->vectd.y;
            a.cueZ = v->cue->vectd.z;
        }
        if (v->powerBar) a.powerPercent = v->powerBar->powerPercent;
        if (v->drawSightLineCueBall) a.sightLineAngleCueBall = v->drawSightLineCueBall->m_angle;
        if (v->drawSightLineObjectBall) a.sightLineAngleObjectBall = v->drawSightLineObjectBall->m_angle;
    }
    a.cueBallHeld = ctx_.cueBallGrab;
    if (const CScreenDisplay* sd = ctx_.screenDisplay()) {
        a.pointerX = sd->_lMouseX;
        a.pointerY = sd->_lMouseY;
    }
    // The array's own size sets which ball indexes are asked about, so the rules must accept each
    // index below it.
    if (const CRulesCtrl* r = rules())
        for (std::size_t i = 0; i < a.legalTarget.size(); ++i) a.legalTarget[i] = r->IsTargetLegal(static_cast<int>(i));
    return a;
}
