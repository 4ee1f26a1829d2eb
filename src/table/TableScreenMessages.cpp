// The table screen's own answers to what the table's and the play's messages do to it.
#include "table/TableScreenMessages.h"

#include "aim/CCallShots.h"
#include "aim/CPowerBar.h"
#include "aim/Cue.h"
#include "base/LocalPlayer.h"
#include "kit/Trace.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "table/TableContext.h"
#include "table/TableLobbyNeeds.h"
#include "table/TableViewCtrl.h"
#include "view/CChalkLines.h"
#include "view/DrawTable.h"

// -- the table screen's objects --------------------------------------------------------------------

TableViewCtrl* TableScreenMessages::View() {
    CGameCtrl* game = ctx_.game.get();
    return game ? game->tableView.get() : nullptr;
}

DrawTable* TableScreenMessages::Drawing() {
    TableViewCtrl* view = View();
    return view ? view->drawTable.get() : nullptr;
}

CTable* TableScreenMessages::Record(int table) {
    CTableCtrl* tables = ctx_.tables.get();
    return tables ? tables->GetTable(table) : nullptr;
}

CRulesCtrl* TableScreenMessages::Rules() {
    CTableCtrl* tables = ctx_.tables.get();
    return tables ? tables->rulesCtrl.get() : nullptr;
}

// -- what a table's messages do to its record and the table screen ---------------------------------

void TableScreenMessages::JoinTableReceived(const std::string& uid, int table, int seat,
                                            const std::optional<std::string>& hostUid) {
    if (CGameCtrl* game = ctx_.game.get()) game->JoinTableReceived(uid, table, seat, hostUid);
}

void TableScreenMessages::ExitTableReceived(const std::string& uid) {
    if (CGameCtrl* game = ctx_.game.get()) game->ExitTableReceived(uid);
}

void TableScreenMessages::SitTableReceived(const std::string& uid, int table, int seat) {
    if (CGameCtrl* game = ctx_.game.get()) game->SitTableReceived(uid, table, seat);
}

void TableScreenMessages::StandTableReceived(const std::string& uid, int table, int seat) {
    if (CGameCtrl* game = ctx_.game.get()) game->StandTableReceived(uid, table, seat);
}

void TableScreenMessages::UpdateTableList(int table) {
    if (const CTable* t = Record(table)) ctx_.lobby.UpdateTableListSeats(table, t->seat1P_uid, t->seat2P_uid);
}

void TableScreenMessages::UpdateSeats(int table, const std::optional<std::string>& seat1,
                                      const std::optional<std::string>& seat2) {
    if (CTable* t = Record(table)) {
        t->UpdateSit(seat1, 0);
        t->UpdateSit(seat2, 1);
    }
    ctx_.lobby.UpdateTableListSeats(table, seat1, seat2);
}

std::optional<std::string> TableScreenMessages::SeatUid(int table, int seat) {
    const CTable* t = Record(table);
    if (!t || (seat != 0 && seat != 1)) return std::nullopt;
    return seat == 0 ? t->seat1P_uid : t->seat2P_uid;
}

void TableScreenMessages::UpdatePractice(int table, int practice) {
    if (CTableCtrl* tables = ctx_.tables.get()) tables->UpdatePractice(table, practice);
}

void TableScreenMessages::SetTableRecord(int table, bool callShots, int raceTo, int racksP1, int racksP2,
                                         int gameType) {
    CTable* t = Record(table);
    if (!t) return;
    t->bCallShots = callShots;
    t->raceTo = raceTo;
    t->racksP1 = racksP1;
    t->racksP2 = racksP2;
    t->gameType = gameType;
    // Every client, the host's included, takes the call-shot markers from the echoed table
    // details, so all judge the same game: call shots hold at 8-ball only.
    if (TableViewCtrl* view = View(); view && table == ctx_.local.tableIdx) view->SyncCallShots();
}

void TableScreenMessages::UpdateStartNames(int table, const std::optional<std::string>& name1,
                                           const std::optional<std::string>& name2) {
    if (CTableCtrl* tables = ctx_.tables.get()) tables->UpdateStartNames(table, name1, name2);
}

void TableScreenMessages::UpdateHost(int table, const std::optional<std::string>& hostUid) {
    if (CTableCtrl* tables = ctx_.tables.get()) tables->UpdateHost(table, hostUid);
}

void TableScreenMessages::SetSimEnd(int table, bool atRest) {
    if (CTableCtrl* tables = ctx_.tables.get()) tables->SetSimEnd(table, atRest);
}

bool TableScreenMessages::SeatAvailable(int table) {
    CTableCtrl* tables = ctx_.tables.get();
    return tables ? tables->SeatAvailable(table) : true;
}

void TableScreenMessages::ToggleBallInHand(bool on, bool send) {
    if (DrawTable* dt = Drawing()) dt->ToggleBallInHand(on, send);
}

void TableScreenMessages::ShowSitButton(int seat, bool show) {
    DrawTable* dt = Drawing();
    if (!dt) return;
    const auto& button = seat == 0 ? dt->sit1PButton : seat == 1 ? dt->sit2PButton : nullptr;
    if (button) button->setVisible(show);
}

void TableScreenMessages::CallPocketReceived(int pocket) {
    DrawTable* table = Drawing();
    if (!table || !table->callShotsCtrl) return;
    // Written whatever the cue's phase, so a watcher judges the call as the shooter does.
    if (pocket < -1 || pocket >= 6) {
        KIT_TRACE("TableScreenMessages", "CallPocketReceived",
                  "called pocket " + std::to_string(pocket) + " is no pocket; none called");
        pocket = -1;
    }
    // The markers follow where the cue allows it; the value is written whatever the phase.
    table->callShotsCtrl->CallPocket(pocket);
    table->callShotsCtrl->_pocketIdx = pocket;
    KIT_TRACE("TableScreenMessages", "CallPocketReceived", "the strike calls pocket " + std::to_string(pocket));
}

void TableScreenMessages::ServerUpdateCue(double angle, double power, double side, int ball) {
    if (TableViewCtrl* view = View(); view && view->cue) view->cue->ServerUpdateCue(angle, power, side, ball);
}

void TableScreenMessages::HideCue() {
    if (TableViewCtrl* view = View(); view && view->cue) view->cue->HideCue();
}

void TableScreenMessages::StrikeReplayed(const double (&P)[3], const double (&Q)[3], const double (&R)[3],
                                         double power) {
    // The stroke plays on every client; the shooter's power bar takes no more presses.
    if (TableViewCtrl* view = View()) {
        if (view->cue) view->cue->StartStrike(CVector(P[0], P[1], P[2]), CVector(Q[0], Q[1], Q[2]));
        if (view->powerBar) view->powerBar->RemoveEventListeners();
    }
    // Every client replays the same strike, so shooter and watchers get the same chalk mark.
    if (DrawTable* table = Drawing(); table && table->chalkLines)
        table->chalkLines->CreateChalkLine(CVector(P[0], P[1], P[2]), CVector(Q[0], Q[1], Q[2]),
                                           CVector(R[0], R[1], R[2]), power);
}

bool TableScreenMessages::MyTurn() {
    CTableCtrl* tables = ctx_.tables.get();
    return tables && tables->MyTurn();
}

void TableScreenMessages::SimEndShotTimeExpired() {
    if (CRulesCtrl* r = Rules()) r->SimEndShotTimeExpired();
}

void TableScreenMessages::UpdatePushShot(bool push) {
    if (CRulesCtrl* r = Rules()) r->UpdatePushShot(push);
}

void TableScreenMessages::UpdateTurn(bool answer) {
    if (CRulesCtrl* r = Rules()) r->UpdateTurn(answer);
}
