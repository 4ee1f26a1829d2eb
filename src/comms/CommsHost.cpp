#include "comms/CommsHost.h"

#include "aim/CCallShots.h"
#include "app/Main.h"
#include "game/CGameCtrl.h"
#include "game/CRulesCtrl.h"
#include "game/CTableCtrl.h"
#include "lobby/CGameSerach.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CTableList.h"
#include "money/CBet.h"
#include "money/CBetCtrl.h"
#include "game/TableViewCtrl.h"
#include "sim/Console.h"
#include "ui/CButton.h"
#include "ui/CCommonCtrl.h"
#include "view/CChalkLines.h"
#include "view/DrawTable.h"

CommsHost& CommsHost::standard() {
    static CommsHost host;
    return host;
}

void CommsHost::CreateDisconnectCtrl() {
    if (Main::commonCtrl) Main::commonCtrl->CreateDisconnectCtrl();
}
void CommsHost::DisconnectCtrlConnect(bool connected) {
    if (Main::commonCtrl) Main::commonCtrl->DisconnectCtrlConnect(connected);
}
void CommsHost::DestroyDisconnectCtrl() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyDisconnectCtrl();
}
void CommsHost::DestroyConnectStatus() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyConnectStatus();
}
void CommsHost::CreateGatewayLayer(bool force) {
    if (Main::commonCtrl) Main::commonCtrl->CreateGatewayLayer(force);
}

bool CommsHost::MyTurn() { return Main::tableCtrl && Main::tableCtrl->MyTurn(); }

// -- the table registry and the rules ---------------------------------------------------------

namespace {
CTableCtrl* registry() { return Main::tableCtrl.get(); }
CTable* record(int table) { return registry() ? registry()->GetTable(table) : nullptr; }
CRulesCtrl* rules() { return registry() ? registry()->rulesCtrl.get() : nullptr; }
DrawTable* drawTable() {
    TableViewCtrl* v = Main::gameCtrl ? Main::gameCtrl->tableView.get() : nullptr;
    return v ? v->drawTable.get() : nullptr;
}
CBet* betPanel() {
    return Main::gameCtrl && Main::gameCtrl->betDlg ? Main::gameCtrl->betDlg->_betDisp.get() : nullptr;
}
} // namespace

int CommsHost::GetBet(int table) { return registry() ? registry()->GetBet(table) : 0; }
int CommsHost::GetRaceTo(int table) {
    const CTable* t = record(table);
    return t ? t->raceTo : 0;
}
int CommsHost::GetSimEndIdx(int table) {
    const CTable* t = record(table);
    return t ? t->SimEndIdx : 0;
}
int CommsHost::GetRacks(int table) {
    const CTable* t = record(table);
    return t ? t->racksP1 + t->racksP2 : 0;
}
bool CommsHost::GetTurn1P(int table) { return registry() && registry()->GetTurn(table); }
int CommsHost::RulesType() {
    const CRulesCtrl* r = rules();
    return r ? r->RulesType() : 0;
}
int CommsHost::RulesP1Spots() {
    const CRulesCtrl* r = rules();
    return r ? r->GetP1Spots() : 0;
}
int CommsHost::RulesNextBall() {
    const CRulesCtrl* r = rules();
    return r ? r->GetNextBall() : 0;
}

// -- the table view --------------------------------------------------------------------------------

int CommsHost::CalledPocketIdx() {
    const DrawTable* dt = drawTable();
    return dt && dt->callShotsCtrl ? dt->callShotsCtrl->_pocketIdx : -1;
}

bool CommsHost::SitButton(int seat, double& x, double& y, double& width) {
    const DrawTable* dt = drawTable();
    if (!dt) return false;
    const auto& button = seat == 0 ? dt->sit1PButton : seat == 1 ? dt->sit2PButton : nullptr;
    if (!button) return false;
    x = button->x();
    y = button->y();
    width = button->width();
    return true;
}

// -- dialogs, panels and the roster ----------------------------------------------------------------

void CommsHost::CreateRakeItInDlg(int invitesSent, int type) {
    if (Main::commonCtrl) Main::commonCtrl->CreateRakeItInDlg(invitesSent, type);
}
void CommsHost::AddPlayer(const std::string& uid) {
    if (Main::gameCtrl) Main::gameCtrl->AddPlayer(uid);
}
void CommsHost::DestroyJoinTableDlg() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyJoinTableDlg();
}
void CommsHost::DestroyNoticeDlg() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyNoticeDlg();
}
void CommsHost::DestroyProposeBetDlg() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyProposeBetDlg();
}

// -- the table screen: leaves, sits and stands apply at once ------------------------------------

void CommsHost::JoinTableReceived(const std::string& uid, int table, int seat,
                                  const std::optional<std::string>& hostUid) {
    if (Main::gameCtrl) Main::gameCtrl->JoinTableReceived(uid, table, seat, hostUid);
}
void CommsHost::ExitTableReceived(const std::string& uid) {
    if (Main::gameCtrl) Main::gameCtrl->ExitTableReceived(uid);
}
void CommsHost::SitTableReceived(const std::string& uid, int table, int seat) {
    if (Main::gameCtrl) Main::gameCtrl->SitTableReceived(uid, table, seat);
}
void CommsHost::StandTableReceived(const std::string& uid, int table, int seat) {
    if (Main::gameCtrl) Main::gameCtrl->StandTableReceived(uid, table, seat);
}
void CommsHost::UpdateTableList(int table) {
    const CTable* t = record(table);
    CTableList* list = Main::lobbyCtrl ? Main::lobbyCtrl->lobbyTableList.get() : nullptr;
    if (t && list) list->UpdateTableList(table, t->seat1P_uid, t->seat2P_uid);
}
std::optional<std::string> CommsHost::SeatUid(int table, int seat) {
    const CTable* t = record(table);
    if (!t || (seat != 0 && seat != 1)) return std::nullopt;
    return seat == 0 ? t->seat1P_uid : t->seat2P_uid;
}
void CommsHost::UpdatePractice(int table, int practice) {
    if (registry()) registry()->UpdatePractice(table, practice);
}
void CommsHost::SetTableRecord(int table, bool callShots, int raceTo, int racksP1, int racksP2, int gameType) {
    CTable* t = record(table);
    if (!t) return;
    t->bCallShots = callShots;
    t->raceTo = raceTo;
    t->racksP1 = racksP1;
    t->racksP2 = racksP2;
    t->gameType = gameType;
}
void CommsHost::UpdateStartNames(int table, const std::optional<std::string>& name1,
                                 const std::optional<std::string>& name2) {
    if (registry()) registry()->UpdateStartNames(table, name1, name2);
}
void CommsHost::UpdateStarted(int table, int started1, int started2) {
    if (registry()) registry()->UpdateStarted(table, started1, started2);
}
void CommsHost::SetTurn1P(int table, bool turn1P) {
    if (CTable* t = record(table)) t->bTurn1P = turn1P;
}
void CommsHost::UpdateHost(int table, const std::optional<std::string>& hostUid) {
    if (registry()) registry()->UpdateHost(table, hostUid);
}
void CommsHost::SetSimEnd(int table, bool atRest) {
    if (registry()) registry()->SetSimEnd(table, atRest);
}
bool CommsHost::SeatAvailable(int table) { return registry() ? registry()->SeatAvailable(table) : true; }

// -- the table view and the aiming widgets ------------------------------------------------------------

void CommsHost::ToggleBallInHand(bool on, bool send) {
    if (DrawTable* dt = drawTable()) dt->ToggleBallInHand(on, send);
}
void CommsHost::ShowBallInHandRegion(bool show) {
    if (DrawTable* dt = drawTable()) dt->ShowBallIHandRegion(show);
}
void CommsHost::ShowEndPracticeButton(bool show) {
    if (TableViewCtrl* v = Main::gameCtrl ? Main::gameCtrl->tableView.get() : nullptr) v->ShowEndPracticeButton(show);
}
void CommsHost::StopSearch() {
    if (Main::commonCtrl && Main::commonCtrl->gameSearch) Main::commonCtrl->gameSearch->StopSearch();
}

// -- the rules controller ---------------------------------------------------------------------------

void CommsHost::SimEndShotTimeExpired() {
    if (CRulesCtrl* r = rules()) r->SimEndShotTimeExpired();
}
void CommsHost::UpdatePushShot(bool push) {
    if (CRulesCtrl* r = rules()) r->UpdatePushShot(push);
}
void CommsHost::UpdateTurn(bool answer) {
    if (CRulesCtrl* r = rules()) r->UpdateTurn(answer);
}

// -- bets ----------------------------------------------------------------------------------------------

void CommsHost::UpdateBet(int table, int amount, int seat) {
    if (CBet* bet = betPanel()) bet->UpdateBet(table, amount, seat);
}

// -- a relayed strike ------------------------------------------------------------------------------

void CommsHost::StrikeReplayed(const double (&P)[3], const double (&Q)[3], const double (&R)[3], double power) {
    // Every client replays the same strike, so shooter and watchers get the same chalk mark.
    if (DrawTable* table = drawTable(); table && table->chalkLines)
        table->chalkLines->CreateChalkLine(CVector(P[0], P[1], P[2]), CVector(Q[0], Q[1], Q[2]),
                                                        CVector(R[0], R[1], R[2]), power);
}
