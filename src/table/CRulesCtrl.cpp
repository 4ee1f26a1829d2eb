/*
 * Holds one rules object for the current game and passes each question or message on to it, with a
 * fixed fallback answer when there is none. SetGameType must run first, since it alone creates the
 * object here. Turn, break, target and time-up calls also need the local player at a table, while
 * SimEnd takes its table as an argument, and the rack and balls-message calls need only the rules
 * object. Calls that exist for a single game go through the typed accessors at the end, which
 * check the object's own game code.
 */
#include "table/TableViewCtrl.h"
#include "table/CRulesCtrl.h"

#include "aim/MouseCtrl.h"
#include "table/CGameCtrl.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "table/Rules15Ball.h"
#include "table/Rules6Ball.h"
#include "table/Rules8Ball.h"
#include "table/Rules9Ball.h"
#include "kit/Trace.h"
#include "table/TableContext.h"
#include "comms/ChatLines.h"
#include "view/display3D/CRender3D.h"

#include <string>

namespace {
bool atATable(const TableContext& ctx) { return ctx.local.tableIdx != -1; }
// A turn in a match and a turn in practice both count; without the table registry the answer is
// false.
bool onTurn(const TableContext& ctx) { return ctx.tables && (ctx.tables->MyTurn() || ctx.tables->MyTurnPractice()); }
TableViewCtrl* rulesCtrlTableView(const TableContext& ctx) { return ctx.game ? ctx.game->tableView.get() : nullptr; }
void resetClick(const TableContext& ctx) {
    if (TableViewCtrl* con = rulesCtrlTableView(ctx); con && con->mouseCtrl) con->mouseCtrl->ResetClick();
}
}  // namespace

CRulesCtrl::CRulesCtrl(TableContext& ctx) : ctx_(ctx) {}
// Defined here because the header only forward-declares RulesCommon, and unique_ptr needs the
// complete class to delete it.
CRulesCtrl::~CRulesCtrl() = default;

void CRulesCtrl::SetGameType(std::int32_t type) {
    switch (type) {
    // The new object is built before the old one is destroyed; a pointer obtained earlier from
    // rules8Ball() or its siblings dangles after this.
    case GAME_8BALL: rules = std::make_unique<Rules8Ball>(ctx_); break;
    case GAME_9BALL: rules = std::make_unique<Rules9Ball>(ctx_); break;
    case GAME_6BALL: rules = std::make_unique<Rules6Ball>(ctx_); break;
    case GAME_15BALL: rules = std::make_unique<Rules15Ball>(ctx_); break;
    default:
        KIT_TRACE("CRulesCtrl", "SetGameType", "no game of type " + std::to_string(type) + "; the rules stay");
        return;
    }
    // Reached only after a successful switch, so an unknown type such as 4 leaves both the code
    // and the rules as they were.
    m_gameType = type;
}

void CRulesCtrl::SimEnd(std::int32_t tableIdx, bool practice) {
    if (!rules) {
        KIT_TRACE("CRulesCtrl", "SimEnd", "no rules to judge the shot");
        return;
    }
    // Rejects -1, the "no table" value, as well as NUM_TABLES and above.
    if (tableIdx < 0 || tableIdx >= CTableCtrl::NUM_TABLES) {
        KIT_TRACE("CRulesCtrl", "SimEnd", "no table " + std::to_string(tableIdx) + " to judge a shot at");
        return;
    }
    if (practice)
        rules->SimEndPractice(tableIdx);
    else
        rules->SimEnd(tableIdx);
    // Asked after the judgement, so the reset follows the turn as it stands once the shot has been
    // judged.
    if (onTurn(ctx_)) resetClick(ctx_);
    if (TableViewCtrl* con = rulesCtrlTableView(ctx_); con && con->render3D) con->render3D->RenderFirstFrames();
}

void CRulesCtrl::SimEndShotTimeExpired() {
    if (atATable(ctx_) && rules) rules->SimEndShotTimeExpired();
}

bool CRulesCtrl::PlacementExpected() const { return !atATable(ctx_) || !rules || rules->PlacementExpected(); }

bool CRulesCtrl::IsBreak() const { return !atATable(ctx_) || !rules || rules->m_bBreak; }

bool CRulesCtrl::IsTurn1P() const { return !atATable(ctx_) || !rules || rules->m_bTurn1P; }

bool CRulesCtrl::IsTargetLegal(std::int32_t ballIdx) const {
    if (!atATable(ctx_) || !rules) return false;
    // A table that cannot be found counts as not being practice.
    const CTable* table = ctx_.tables ? ctx_.tables->GetTable(ctx_.local.tableIdx) : nullptr;
    return rules->IsTargetLegal(ballIdx, table && table->practice == 1);
}

void CRulesCtrl::UpdateTurn(bool bTurn1P) {
    if (atATable(ctx_) && rules) rules->UpdateTurn(bTurn1P);
}

void CRulesCtrl::UpdatePushShot(bool flag) {
    if (!atATable(ctx_)) return;
    ctx_.lines.Post("Push Shot called", "442200");
    if (Rules9Ball* nine = rules9Ball()) nine->UpdatePushShot(flag);
}

void CRulesCtrl::UpdateControls() {
    if (onTurn(ctx_)) resetClick(ctx_);
}

// Read from the object, not m_gameType, which is already 0 (8-ball) before any rules exist.
std::int32_t CRulesCtrl::RulesType() const { return rules ? rules->m_rulesType : -1; }

void CRulesCtrl::ReRack(bool bTurn1P) {
    if (rules) rules->ReRack(bTurn1P);
}

std::int32_t CRulesCtrl::GetP1Spots() const {
    const Rules8Ball* eight = rules8Ball();
    return eight ? eight->m_P1Spots : -1;
}

void CRulesCtrl::SetP1Spots(std::int32_t p1Spots) {
    Rules8Ball* eight = rules8Ball();
    if (!eight) return;
    // A value such as 2 is traced and dropped, leaving the earlier groups in place.
    if (p1Spots < -1 || p1Spots > 1) {
        KIT_TRACE("CRulesCtrl", "SetP1Spots", "groups value " + std::to_string(p1Spots) + " ignored");
        return;
    }
    eight->m_P1Spots = p1Spots;
}

std::int32_t CRulesCtrl::GetNextBall() const { return rules && rules->m_rulesType != GAME_8BALL ? rules->m_NextBall : 0; }

void CRulesCtrl::SetNextBall(std::int32_t nextBall) {
    if (rules && rules->m_rulesType != GAME_8BALL) rules->m_NextBall = nextBall;
}

void CRulesCtrl::MarkPottedBallsRecorded() {
    if (rules) rules->MarkPottedBallsRecorded();
}

// The cast relies on m_rulesType matching the object's real class; the controller keeps ownership
// of what is returned.
Rules8Ball* CRulesCtrl::rules8Ball() const {
    return rules && rules->m_rulesType == GAME_8BALL ? static_cast<Rules8Ball*>(rules.get()) : nullptr;
}
Rules9Ball* CRulesCtrl::rules9Ball() const {
    return rules && rules->m_rulesType == GAME_9BALL ? static_cast<Rules9Ball*>(rules.get()) : nullptr;
}
Rules6Ball* CRulesCtrl::rules6Ball() const {
    return rules && rules->m_rulesType == GAME_6BALL ? static_cast<Rules6Ball*>(rules.get()) : nullptr;
}
Rules15Ball* CRulesCtrl::rules15Ball() const {
    return rules && rules->m_rulesType == GAME_15BALL ? static_cast<Rules15Ball*>(rules.get()) : nullptr;
}
