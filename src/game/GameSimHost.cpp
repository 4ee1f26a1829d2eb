/*
 * Answers questions about the table, rules and local player by forwarding them to Main's shared
 * controllers or to owner_, and passes a few actions the other way. The controllers are looked up
 * again on each call and may be absent; a query then gives a fixed fallback and an action does
 * nothing.
 */
#include "game/GameSimHost.h"

#include "aim/CCallShots.h"
#include "app/Main.h"
#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "game/CGameCtrl.h"
#include "game/CRulesCtrl.h"
#include "game/CShotTimer.h"
#include "game/CTableCtrl.h"
#include "game/TableViewCtrl.h"
#include "kit/Scheduler.h"
#include "sim/Console.h"
#include "ui/CCommonCtrl.h"
#include "view/DrawTable.h"

CRulesCtrl* GameSimHost::rules() const { return Main::tableCtrl ? Main::tableCtrl->rulesCtrl.get() : nullptr; }

CTable* GameSimHost::table(int idx) const { return Main::tableCtrl ? Main::tableCtrl->GetTable(idx) : nullptr; }

// Gives slot 0 without testing occupied(), so a table of users that nobody has entered yet still
// yields a record with its defaults: table -1, seat 0. Null means there is no shell or no user
// table.
const User* GameSimHost::localUser() const {
    return Main::clientShell && Main::clientShell->m_users ? &Main::clientShell->m_users->users[0] : nullptr;
}

// -- where the local player is --------------------------------------------------------------

int GameSimHost::MyTableIdx() const { return Main::commonCtrl ? Main::commonCtrl->myTableIdx : -1; }

int GameSimHost::LocalUserTableIdx() const {
    const User* me = localUser();
    return me ? me->tableIdx : -1;
}

// -1 comes only from a missing user table; an untouched slot 0 answers 0, which is also a seat
// number, so this value alone does not show that the player is seated.
int GameSimHost::LocalUserSeatIdx() const {
    const User* me = localUser();
    return me ? me->seatIdx : -1;
}

bool GameSimHost::MyTurn() const { return Main::tableCtrl && Main::tableCtrl->MyTurn(); }

bool GameSimHost::MyTurnPractice() const { return Main::tableCtrl && Main::tableCtrl->MyTurnPractice(); }

bool GameSimHost::GameReady() const { return owner_.GameReady(); }

double GameSimHost::GameCtrlX() const { return owner_.x(); }

double GameSimHost::GameCtrlY() const { return owner_.y(); }

// -- the table registry ---------------------------------------------------------------------

int GameSimHost::TableGameType(int idx) const {
    const CTable* t = table(idx);
    return t ? t->gameType : 0;
}

bool GameSimHost::GameStarted(int idx) const { return Main::tableCtrl && Main::tableCtrl->GameStarted(idx); }

// The result tells whether the table was found, not whether it is in practice. On false,
// `practice` keeps the caller's value.
bool GameSimHost::TablePractice(int idx, int& practice) const {
    const CTable* t = table(idx);
    if (!t) return false;
    practice = t->practice;
    return true;
}

int GameSimHost::GetSimEndIdx(int idx) const { return Main::tableCtrl ? Main::tableCtrl->GetSimEndIdx(idx) : 0; }

void GameSimHost::IncrementSimEndIdx(int idx) {
    if (CTable* t = table(idx)) ++t->SimEndIdx;
}

// -- the rules ------------------------------------------------------------------------------

int GameSimHost::RulesGameType() const {
    // The fallback is -1 here but 0 in TableGameType, so the two differ when nothing is loaded.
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

// The first argument is ignored: the one rules controller is re-racked whatever index is passed.
void GameSimHost::RulesReRack(int, bool bTurn1P) {
    if (CRulesCtrl* r = rules()) r->ReRack(bTurn1P);
}

bool GameSimHost::IsTargetLegal(int ballIdx) const {
    const CRulesCtrl* r = rules();
    // Without rules every ball counts as a legal target.
    return r ? r->IsTargetLegal(ballIdx) : true;
}

// -- the protocol ---------------------------------------------------------------------------

void GameSimHost::SendServerBalls() {
    // With no current outbox the request is dropped, not kept for later.
    if (Outbox::Current()) Outbox::Current()->SendServerBalls();
}

// -- the shot and the clock ------------------------------------------------------------------

void GameSimHost::RealStrikeStarted() {
    if (owner_.shotTimer) owner_.shotTimer->Stop();
    TableViewCtrl* v = owner_.tableView.get();
    // Each link is tested because the view, its drawing and the call-shot control may each be
    // absent; a missing timer above does not stop the hiding.
    if (v && v->drawTable && v->drawTable->callShotsCtrl) v->drawTable->callShotsCtrl->Hide();
}

// Scheduler time, which Application::step sets from the backend clock before the frame's input,
// network and timer work.
int GameSimHost::GetTimer() const { return static_cast<int>(kit::Scheduler::instance().now()); }
