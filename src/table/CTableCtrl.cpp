#include "aim/CControlsHelper.h"
#include "aim/MouseCtrl.h"
#include "table/TableViewCtrl.h"
#include "table/CTableCtrl.h"

// Sections: neighbours · construction and records · queries on one table · queries about the
// local player · updates · resets.

#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CShotTimer.h"
#include "kit/Trace.h"
#include "comms/Profile.h"
#include "sim/Console.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "table/TableContext.h"
#include "table/TableDialogs.h"
#include "table/TableLobbyNeeds.h"
#include "table/TableMoneyNeeds.h"
#include "table/ClothTint.h"
#include "table/SharedView.h"
#include "table/TableProgramNeeds.h"
#include "table/CGameButtons.h"
#include "view/DrawTable.h"

#include <string>

// -- neighbours -----------------------------------------------------------------------------------
// The registry lives from the login on, but the table screen's widgets come and go (the play
// controller's are built on the first table join, and tests build parts alone), so every
// neighbour is looked up at the moment of use and may be missing.
namespace {


const User* tableLocalUser(const TableContext& ctx) {
    Users* u = ctx.users();
    return u ? u->slot(0) : nullptr;
}


TableViewCtrl* tableView(const TableContext& ctx) { return ctx.game ? ctx.game->tableView.get() : nullptr; }

DrawTable* drawTable(const TableContext& ctx) {
    TableViewCtrl* c = tableView(ctx);
    return c ? c->drawTable.get() : nullptr;
}


CShotTimer* shotTimer(const TableContext& ctx) { return ctx.game ? ctx.game->shotTimer.get() : nullptr; }

void updateTableText(const TableContext& ctx) {
    if (ctx.game) ctx.game->UpdateTableText();
}

// The rules' questions about a shot of the local table (push shot, put in play) belong to its
// rack: when the rack or the match ends (a concession, the pusher leaving or dropping) the
// question goes with it, so no late answer reaches the server.
void closeShotQuestion(const TableContext& ctx, int table) {
    if (table == ctx.local.tableIdx && ctx.dialogs) ctx.dialogs->DestroyShotQuestion();
}

void updateTableButtons(const TableContext& ctx) {
    if (DrawTable* dt = drawTable(ctx)) dt->UpdateTableButtons();
}

std::string boolText(bool b) { return b ? "true" : "false"; }

// Diagnostics the registry has always written and the program has always dropped.
void print(const std::string&) {}

std::string uidText(const CTable::Uid& uid) { return uid ? *uid : "null"; }

} // namespace

// -- construction and records --------------------------------------------------------------------

CTableCtrl::CTableCtrl(TableContext& ctx) : ctx_(ctx), m_tables(static_cast<std::size_t>(NUM_TABLES), CTable(0)) {
    rulesCtrl = std::make_shared<CRulesCtrl>(ctx_);
    rulesCtrl->SetGameType(0);
}

CTableCtrl::~CTableCtrl() = default;

CTable* CTableCtrl::GetTable(int table) { return InRange(table) ? &m_tables[static_cast<std::size_t>(table)] : nullptr; }

const CTable* CTableCtrl::GetTable(int table) const {
    return InRange(table) ? &m_tables[static_cast<std::size_t>(table)] : nullptr;
}

// -- queries on one table -------------------------------------------------------------------------

bool CTableCtrl::GameStarted(int table) const {
    const CTable* t = GetTable(table);
    return t && t->bPressedStart[0] && t->bPressedStart[1];
}

std::int32_t CTableCtrl::GetBet(int table) const {
    const CTable* t = GetTable(table);
    return t ? t->bet : 0;
}

std::int32_t CTableCtrl::GetRaceTo(int table) const {
    const CTable* t = GetTable(table);
    return t ? t->raceTo : 1;
}

bool CTableCtrl::GetSimEnd(int table) const {
    const CTable* t = GetTable(table);
    return t ? t->bSimEnd : true;
}

std::int32_t CTableCtrl::GetSimEndIdx(int table) const {
    const CTable* t = GetTable(table);
    return t ? t->SimEndIdx : -1;
}

bool CTableCtrl::GetTurn(int table) const {
    const CTable* t = GetTable(table);
    return t ? t->bTurn1P : false;
}

bool CTableCtrl::SeatAvailable(int table) const {
    const CTable* t = GetTable(table);
    return t && (!t->seat1P_uid || !t->seat2P_uid);
}

int CTableCtrl::SeatAvailableIdx(int table) const {
    const CTable* t = GetTable(table);
    if (!t) return -1;
    if (!t->seat1P_uid) return 0;
    if (!t->seat2P_uid) return 1;
    return -1;
}

bool CTableCtrl::Seated(int table, int seat) const {
    const CTable* t = GetTable(table);
    if (!t) return true;
    if (seat == 0) return t->seat1P_uid.has_value();
    if (seat == 1) return t->seat2P_uid.has_value();
    return false;
}

namespace {
// The id in seat 0 or 1 of a record; absent for an empty seat or any other seat.
CTable::Uid seatUid(const CTable& t, int seat) {
    if (seat == 0) return t.seat1P_uid;
    if (seat == 1) return t.seat2P_uid;
    return std::nullopt;
}
} // namespace

std::optional<std::string> CTableCtrl::GetPlayer(int table, int seat) const {
    const CTable* t = GetTable(table);
    if (!t) return std::nullopt;
    CTable::Uid uid = seatUid(*t, seat);
    if (!uid) return std::nullopt;
    Users* u = ctx_.users();
    return u ? u->GetUserFromUID(*uid) : std::string();
}

int CTableCtrl::GetPlayerIdx(int table, int seat) const {
    const CTable* t = GetTable(table);
    if (!t) return -1;
    CTable::Uid uid = seatUid(*t, seat);
    Users* u = ctx_.users();
    return uid && u ? u->GetUserIdxFromUID(*uid) : -1;
}

int CTableCtrl::GetPlayerSearchGameStatus(int table, int seat) const {
    const CTable* t = GetTable(table);
    if (!t) return -1;
    CTable::Uid uid = seatUid(*t, seat);
    Users* u = ctx_.users();
    return uid && u ? u->GetSearchGameStatusFromUID(*uid) : 0;
}

int CTableCtrl::GetPlayerVCash(int table, int seat) const {
    const CTable* t = GetTable(table);
    if (!t) return 0;
    CTable::Uid uid = seatUid(*t, seat);
    Users* u = ctx_.users();
    return uid && u ? u->GetVCashFromUID(*uid) : 0;
}

bool CTableCtrl::CheckHost(int table, const Uid& uid) const {
    const CTable* t = GetTable(table);
    if (!t) {
        // -1 is the lobby and is asked about routinely; anything else is a bad index.
        if (table != -1) KIT_TRACE("CTableCtrl", "CheckHost", "table index out of range: " + std::to_string(table));
        return false;
    }
    return t->IsHost(uid);
}

// -- queries about the local player -----------------------------------------------------------------

namespace {
// Whether the local user's seat has the turn at table t (watchers never do).
bool seatHasTurn(const CTable& t, const User& me) { return t.bTurn1P ? me.seatIdx == 0 : me.seatIdx == 1; }
} // namespace

bool CTableCtrl::MyTurn() const {
    const User* me = tableLocalUser(ctx_);
    if (!me) return false;
    const CTable* t = GetTable(me->tableIdx);
    // In a won rack the turn the verdict left is nobody's shot: the rack waits for its game over.
    // A turn handed back by this client's answer is not its shot either, though the record
    // still says so until the server's turn message.
    if (!t || !t->bGameStarted || t->bRackWon || t->bTurnAnswered) return false;
    return seatHasTurn(*t, *me);
}

bool CTableCtrl::MyTurnPractice() const {
    const User* me = tableLocalUser(ctx_);
    if (!me) return false;
    const CTable* t = GetTable(me->tableIdx);
    if (!t || t->practice != 1) return false;
    return seatHasTurn(*t, *me);
}

int CTableCtrl::GetGameType() const {
    const int table = ctx_.local.tableIdx;
    if (table == -1) return 0;
    const CTable* t = GetTable(table);
    if (!t) {
        KIT_TRACE("CTableCtrl", "GetGameType", "table index out of range: " + std::to_string(table));
        return 0;
    }
    return t->gameType;
}

bool CTableCtrl::CheckHostOurself() const {
    const int table = ctx_.local.tableIdx;
    if (table == -1) return false;
    const CTable* t = GetTable(table);
    if (!t) return false;
    return t->IsHost(ctx_.me ? Uid(ctx_.me->fbUID) : Uid());
}

int CTableCtrl::FindEmptyTable() const {
    for (int i = 0; i < MAX_TABLES; ++i)
        if (!m_tables[static_cast<std::size_t>(i)].seat1P_uid && !m_tables[static_cast<std::size_t>(i)].seat2P_uid)
            return i;
    return -1;
}

int CTableCtrl::FindGameTable() const {
    Users* u = ctx_.users();
    if (!u) return -1;
    const int mine = ctx_.local.tableIdx;
    auto searching = [u](const Uid& uid) {
        return uid && u->GetUserIdxFromUID(*uid) != -1 && u->GetSearchGameStatusFromUID(*uid) == 1;
    };
    for (int i = 0; i < MAX_TABLES; ++i) {
        if (i == mine) continue;
        const CTable& t = m_tables[static_cast<std::size_t>(i)];
        if (searching(t.seat1P_uid) || searching(t.seat2P_uid)) return i;
    }
    return -1;
}

// -- updates -------------------------------------------------------------------------------------

void CTableCtrl::SetBet(int table, std::int32_t bet) {
    if (CTable* t = GetTable(table)) t->bet = bet;
}

void CTableCtrl::SetSimEnd(int table, bool simEnd) {
    if (CTable* t = GetTable(table)) t->bSimEnd = simEnd;
    // A shot struck or come to rest, whoever's, is activity: the tutorial waits afresh.
    if (TableViewCtrl* view = tableView(ctx_); view && view->controlsHelper) view->controlsHelper->ResetHelpDelay();
}

void CTableCtrl::SetSimEndIdx(int table, std::int32_t idx) {
    if (CTable* t = GetTable(table)) t->SimEndIdx = idx;
}

void CTableCtrl::UpdateTurn(int table, bool turn1P) {
    if (CTable* t = GetTable(table)) t->bTurn1PStart = turn1P;
}

void CTableCtrl::UpdateStartNames(int table, const std::optional<std::string>& name1,
                                  const std::optional<std::string>& name2) {
    CTable* t = GetTable(table);
    if (!t) return;
    t->P1StartName = name1;
    t->P2StartName = name2;
}

void CTableCtrl::UpdateStarted(int table, int started1, int started2) {
    CTable* t = GetTable(table);
    if (!t) return;
    t->bPressedStart[0] = started1 == 1;
    t->bPressedStart[1] = started2 == 1;
    t->bGameStarted = started1 == 1 && started2 == 1;
    if (t->bGameStarted && table == ctx_.local.tableIdx) updateTableButtons(ctx_);
}

bool CTableCtrl::StartPressed(int table, int seat, bool state) {
    print("StartPressed - tableIdx: " + std::to_string(table) + ", seatIdx" + std::to_string(seat) +
                    ", state: " + boolText(state));
    CTable* t = GetTable(table);
    if (!t) return false;
    if (seat == 0) t->bPressedStart[0] = state;
    if (seat == 1) t->bPressedStart[1] = state;
    if (!t->bPressedStart[0] || !t->bPressedStart[1]) return false;
    t->bGameStarted = true;
    if (Users* u = ctx_.users()) {
        if (t->seat1P_uid) t->P1StartName = u->GetUserFromUID(*t->seat1P_uid);
        if (t->seat2P_uid) t->P2StartName = u->GetUserFromUID(*t->seat2P_uid);
    }
    if (table == ctx_.local.tableIdx)
        ctx_.money.bettingAllowed(false);
    return true;
}

void CTableCtrl::UpdateHost(int table, const Uid& uid) {
    print("UpdateHost: tableIdx: " + std::to_string(table) + ", host_uid: " + uidText(uid));
    CTable* t = GetTable(table);
    if (!t) return;
    // The player list reads its host marks from the record when it hears of the move or the
    // seats that came with this change.
    t->UpdateHost(uid);
    if (table != ctx_.local.tableIdx || !uid) return;
    Users* u = ctx_.users();
    if (!u) return;
    const User* host = u->slot(u->GetUserIdxFromUID(*uid));
    if (host && ctx_.shared)
        SetClothTint(ctx_, ctx_.shared->clothFilter, ctx_.shared->clothColorTransform, host->clothIdx, true);
}

void CTableCtrl::UpdatePractice(int table, int practice) {
    CTable* t = GetTable(table);
    if (!t) return;
    t->practice = practice;
    const User* me = tableLocalUser(ctx_);
    if (!me || me->tableIdx != table) return;
    CShotTimer* clock = shotTimer(ctx_);
    if (practice != 0) {
        ctx_.money.bettingAllowed(false);
        if (clock) {
            clock->Reset();
            clock->Start();
        }
        ctx_.lobby.localPlayStarting();
        if (TableViewCtrl* c = tableView(ctx_); c && c->gameButtons) c->gameButtons->bOn = false;
    } else {
        if (!GameStarted(table)) ctx_.money.bettingAllowed(true);
        if (clock) {
            clock->Stop();
            clock->setVisible(false);
        }
        if (TableViewCtrl* c = tableView(ctx_); c && c->mouseCtrl) c->mouseCtrl->ResetClick();
    }
    updateTableText(ctx_);
}

void CTableCtrl::UpdateTableJoinData(const Uid& uid, int table) {
    print("TableCtrl -> UpdateTableJoinData - tableIdx: " + std::to_string(table));
    if (table < -1 || table >= MAX_TABLES) return;
    Users* u = ctx_.users();
    if (u && uid) u->UpdateTable(*uid, table);
}

void CTableCtrl::UpdateTableSitData(const Uid& uid, int table, int seat) {
    CTable* t = GetTable(table);
    if (!t) return;
    // A sit names seat 0 or 1; anything else would put a nonsense seat into the user table.
    if (seat != 0 && seat != 1) {
        KIT_TRACE("CTableCtrl", "UpdateTableSitData", "seat index out of range: " + std::to_string(seat));
        return;
    }
    print("TableCtrl -> UpdateTableSitData [1]");
    Users* u = ctx_.users();
    if (u && uid) u->UpdateSeat(*uid, seat);
    t->UpdateSit(uid, seat);
    print("-> UpdateTableSitData - seatIdx: " + std::to_string(seat));
    if (table != ctx_.local.tableIdx) return;
    updateTableText(ctx_);
    const User* me = tableLocalUser(ctx_);
    if (!SeatAvailable(table) && (!me || me->searchGameStatus != 0))
        ctx_.lobby.gameSearchOver();
    updateTableButtons(ctx_);
    ctx_.money.bettingAllowed(true);
}

void CTableCtrl::UpdateTableStandData(const Uid& uid, int table, int seat) {
    CTable* t = GetTable(table);
    if (!t) return;
    KIT_TRACE("CTableCtrl", "UpdateTableStandData", "TableCtrl -> UpdateTableStandData, uid: " + uidText(uid));
    Users* u = ctx_.users();
    if (u && uid) u->UpdateSeat(*uid, -1);
    t->UpdateStand(uid, -1);
    KIT_TRACE("CTableCtrl", "UpdateTableStandData", "-> UpdateTableStandData - seatIdx: " + std::to_string(seat));
    if (uid && ctx_.me && *uid == ctx_.me->fbUID)
        ctx_.money.bettingAllowed(false);
    DrawTable* dt = drawTable(ctx_);
    if (!t->seat1P_uid && !t->seat2P_uid) {
        t->Clear();
        if (dt) dt->UpdateRacksInfo();
    }
    if (table == ctx_.local.tableIdx && dt) {
        updateTableText(ctx_);
        dt->UpdateTableButtons();
    }
}

// -- resets ----------------------------------------------------------------------------------------
// The resets are driven by the server's game-over, match-end and leave messages; a table
// index outside the registry there is bad input, so it is reported and changes nothing.

void CTableCtrl::ResetAll() {
    for (CTable& t : m_tables) t.ResetAll();
}

void CTableCtrl::ResetForGameOver(int table) {
    CTable* t = GetTable(table);
    if (!t) {
        KIT_TRACE("CTableCtrl", "ResetForGameOver", "table index out of range: " + std::to_string(table));
        return;
    }
    t->ResetGame();
    closeShotQuestion(ctx_, table);
}

void CTableCtrl::ResetForMatchOver(int table) {
    CTable* t = GetTable(table);
    if (!t) {
        KIT_TRACE("CTableCtrl", "ResetForMatchOver", "table index out of range: " + std::to_string(table));
        return;
    }
    t->ResetMatch();
    closeShotQuestion(ctx_, table);
    if (TableViewCtrl* c = tableView(ctx_); c && c->gameButtons) c->gameButtons->UpdateButtons();
}

void CTableCtrl::ResetBet(int table) {
    if (!InRange(table)) return;
    ctx_.money.tableBetReset(table, 10);
}
