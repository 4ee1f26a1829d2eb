#include "app/AppCommsHost.h"

#include "aim/CCallShots.h"
#include "app/Constants.h"
#include "app/Main.h"
#include "chat/CAdminCommands.h"
#include "chat/CMessageCtrl.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "game/CGameCtrl.h"
#include "game/CRulesCtrl.h"
#include "game/CTableCtrl.h"
#include "kit/ExternalInterface.h"
#include "lobby/CGameSerach.h"
#include "lobby/CGatewayLayer.h"
#include "lobby/CPlayerList.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CTableList.h"
#include "money/CBet.h"
#include "money/CBetCtrl.h"
#include "session/Profile.h"
#include "sim/Console.h"
#include "ui/CButton.h"
#include "ui/CCommonCtrl.h"
#include "view/CChalkLines.h"
#include "view/DrawTable.h"

AppCommsHost& AppCommsHost::instance() {
    static AppCommsHost host;
    return host;
}

// -- the local player and the program's objects ------------------------------------------------

AppCommsHost::LoginDetails AppCommsHost::Login() {
    const auto profile = Main::fbProfileData;
    if (!profile) return {};
    return {profile->fbName, profile->fbPass, profile->fbUID, profile->fbSex};
}
int AppCommsHost::MyTableIdx() { return Main::commonCtrl ? Main::commonCtrl->myTableIdx : -1; }
Shell* AppCommsHost::ClientShell() { return Main::clientShell.get(); }
MySocket* AppCommsHost::ClientSocket() { return Main::clientSocket.get(); }
void AppCommsHost::SetClientSocket(std::shared_ptr<MySocket> socket) { Main::clientSocket = std::move(socket); }

// -- the chat history and the sharing of results -------------------------------------------------

void AppCommsHost::PostLine(const std::string& text, const std::string& colour) {
    if (Main::commonCtrl && Main::commonCtrl->messageCtrl) Main::commonCtrl->messageCtrl->Message(text, colour);
}
bool AppCommsHost::ConsoleLines() { return Constants::enableConsole(); }
void AppCommsHost::OfferShare(const std::string& picture, const std::string& title, const std::string& caption,
                              const std::string& description) {
    if (!Main::EXTERNAL_INTERFACE) return;
    kit::ExternalInterface::call("FBShare", picture, title, caption, description);
}

// -- the connection control's screens ---------------------------------------------------------------

bool AppCommsHost::LocalMode() { return Main::bLocal; }
bool AppCommsHost::MyselfIsAdmin() { return CAdminCommands::IsAdmin(Login().uid); }
void AppCommsHost::UpdateConnectStatus(const std::string& text) {
    if (Main::commonCtrl) Main::commonCtrl->UpdateConnectStatus(text);
}
CConnectCtrl* AppCommsHost::SharedConnectCtrl() {
    return Main::commonCtrl ? Main::commonCtrl->mConnectCtrl.get() : nullptr;
}
void AppCommsHost::LeaveTableForNewLobby() {
    const auto common = Main::commonCtrl;
    if (!common || common->myTableIdx == -1 || !Main::gameCtrl) return;
    const std::string uid = Login().uid;
    common->myTableIdx = -1;
    if (Main::clientShell && Main::clientShell->m_users) Main::clientShell->m_users->UpdateTable(uid, -1);
    Main::JoinLobby();
    // The table screen lets go of the old table too: its texts, set-up dialog and the
    // messages still held for it.
    Main::gameCtrl->ExitTableReceived(uid);
}
void AppCommsHost::ClearPlayerList() {
    if (Main::commonCtrl && Main::commonCtrl->playerList) Main::commonCtrl->playerList->RemoveAll();
}
void AppCommsHost::ResetTables() {
    if (Main::tableCtrl) Main::tableCtrl->ResetAll();
}
void AppCommsHost::UpdateLobbyPort(int port) { Main::UpdateLobbyPortJS(port); }
void AppCommsHost::RemoveGatewayLayer() {
    const auto common = Main::commonCtrl;
    if (!common || !common->gatewaylayer) return;
    if (common->gatewaylayer->parent()) common->gatewaylayer->parent()->removeChild(common->gatewaylayer);
    common->gatewaylayer.reset();
}

// -- the shared controller's overlays -------------------------------------------------------------------

void AppCommsHost::CreateDisconnectCtrl() {
    if (Main::commonCtrl) Main::commonCtrl->CreateDisconnectCtrl();
}
void AppCommsHost::DisconnectCtrlConnect(bool connected) {
    if (Main::commonCtrl) Main::commonCtrl->DisconnectCtrlConnect(connected);
}
void AppCommsHost::DestroyDisconnectCtrl() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyDisconnectCtrl();
}
void AppCommsHost::DestroyConnectStatus() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyConnectStatus();
}
void AppCommsHost::CreateGatewayLayer(bool force) {
    if (Main::commonCtrl) Main::commonCtrl->CreateGatewayLayer(force);
}

bool AppCommsHost::MyTurn() { return Main::tableCtrl && Main::tableCtrl->MyTurn(); }

// -- the table registry and the rules ---------------------------------------------------------

namespace {
CTableCtrl* registry() { return Main::tableCtrl.get(); }
CTable* record(int table) { return registry() ? registry()->GetTable(table) : nullptr; }
CRulesCtrl* rules() { return registry() ? registry()->rulesCtrl.get() : nullptr; }
Console* console() { return Main::gameCtrl ? Main::gameCtrl->console.get() : nullptr; }
DrawTable* drawTable() {
    Console* c = console();
    return c ? c->drawTable.get() : nullptr;
}
CBet* betPanel() {
    return Main::gameCtrl && Main::gameCtrl->betDlg ? Main::gameCtrl->betDlg->_betDisp.get() : nullptr;
}
} // namespace

int AppCommsHost::GetBet(int table) { return registry() ? registry()->GetBet(table) : 0; }
int AppCommsHost::GetRaceTo(int table) {
    const CTable* t = record(table);
    return t ? t->raceTo : 0;
}
int AppCommsHost::GetSimEndIdx(int table) {
    const CTable* t = record(table);
    return t ? t->SimEndIdx : 0;
}
int AppCommsHost::GetRacks(int table) {
    const CTable* t = record(table);
    return t ? t->racksP1 + t->racksP2 : 0;
}
bool AppCommsHost::GetTurn1P(int table) { return registry() && registry()->GetTurn(table); }
int AppCommsHost::RulesType() {
    const CRulesCtrl* r = rules();
    return r ? r->RulesType() : 0;
}
int AppCommsHost::RulesP1Spots() {
    const CRulesCtrl* r = rules();
    return r ? r->GetP1Spots() : 0;
}
int AppCommsHost::RulesNextBall() {
    const CRulesCtrl* r = rules();
    return r ? r->GetNextBall() : 0;
}

// -- the table view --------------------------------------------------------------------------------

int AppCommsHost::CalledPocketIdx() {
    const DrawTable* dt = drawTable();
    return dt && dt->callShotsCtrl ? dt->callShotsCtrl->_pocketIdx : -1;
}

bool AppCommsHost::SitButton(int seat, double& x, double& y, double& width) {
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

void AppCommsHost::CreateRakeItInDlg(int invitesSent, int type) {
    if (Main::commonCtrl) Main::commonCtrl->CreateRakeItInDlg(invitesSent, type);
}
void AppCommsHost::AddPlayer(const std::string& uid) {
    if (Main::gameCtrl) Main::gameCtrl->AddPlayer(uid);
}
void AppCommsHost::DestroyJoinTableDlg() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyJoinTableDlg();
}
void AppCommsHost::DestroyNoticeDlg() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyNoticeDlg();
}
void AppCommsHost::DestroyProposeBetDlg() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyProposeBetDlg();
}

// -- the table screen: leaves, sits and stands apply at once ------------------------------------

void AppCommsHost::JoinTableReceived(const std::string& uid, int table, int seat,
                                  const std::optional<std::string>& hostUid) {
    if (Main::gameCtrl) Main::gameCtrl->JoinTableReceived(uid, table, seat, hostUid);
}
void AppCommsHost::ExitTableReceived(const std::string& uid) {
    if (Main::gameCtrl) Main::gameCtrl->ExitTableReceived(uid);
}
void AppCommsHost::SitTableReceived(const std::string& uid, int table, int seat) {
    if (Main::gameCtrl) Main::gameCtrl->SitTableReceived(uid, table, seat);
}
void AppCommsHost::StandTableReceived(const std::string& uid, int table, int seat) {
    if (Main::gameCtrl) Main::gameCtrl->StandTableReceived(uid, table, seat);
}
void AppCommsHost::UpdateTableList(int table) {
    const CTable* t = record(table);
    CTableList* list = Main::lobbyCtrl ? Main::lobbyCtrl->lobbyTableList.get() : nullptr;
    if (t && list) list->UpdateTableList(table, t->seat1P_uid, t->seat2P_uid);
}
std::optional<std::string> AppCommsHost::SeatUid(int table, int seat) {
    const CTable* t = record(table);
    if (!t || (seat != 0 && seat != 1)) return std::nullopt;
    return seat == 0 ? t->seat1P_uid : t->seat2P_uid;
}
void AppCommsHost::UpdatePractice(int table, int practice) {
    if (registry()) registry()->UpdatePractice(table, practice);
}
void AppCommsHost::SetTableRecord(int table, bool callShots, int raceTo, int racksP1, int racksP2, int gameType) {
    CTable* t = record(table);
    if (!t) return;
    t->bCallShots = callShots;
    t->raceTo = raceTo;
    t->racksP1 = racksP1;
    t->racksP2 = racksP2;
    t->gameType = gameType;
}
void AppCommsHost::UpdateStartNames(int table, const std::optional<std::string>& name1,
                                 const std::optional<std::string>& name2) {
    if (registry()) registry()->UpdateStartNames(table, name1, name2);
}
void AppCommsHost::UpdateStarted(int table, int started1, int started2) {
    if (registry()) registry()->UpdateStarted(table, started1, started2);
}
void AppCommsHost::SetTurn1P(int table, bool turn1P) {
    if (CTable* t = record(table)) t->bTurn1P = turn1P;
}
void AppCommsHost::UpdateHost(int table, const std::optional<std::string>& hostUid) {
    if (registry()) registry()->UpdateHost(table, hostUid);
}
void AppCommsHost::SetSimEnd(int table, bool atRest) {
    if (registry()) registry()->SetSimEnd(table, atRest);
}
bool AppCommsHost::SeatAvailable(int table) { return registry() ? registry()->SeatAvailable(table) : true; }

// -- the table view and the aiming widgets ------------------------------------------------------------

void AppCommsHost::ToggleBallInHand(bool on, bool send) {
    if (DrawTable* dt = drawTable()) dt->ToggleBallInHand(on, send);
}
void AppCommsHost::ShowBallInHandRegion(bool show) {
    if (DrawTable* dt = drawTable()) dt->ShowBallIHandRegion(show);
}
void AppCommsHost::ShowEndPracticeButton(bool show) {
    if (Console* c = console()) c->ShowEndPracticeButton(show);
}
void AppCommsHost::StopSearch() {
    if (Main::commonCtrl && Main::commonCtrl->gameSearch) Main::commonCtrl->gameSearch->StopSearch();
}

// -- the rules controller ---------------------------------------------------------------------------

void AppCommsHost::SimEndShotTimeExpired() {
    if (CRulesCtrl* r = rules()) r->SimEndShotTimeExpired();
}
void AppCommsHost::UpdatePushShot(bool push) {
    if (CRulesCtrl* r = rules()) r->UpdatePushShot(push);
}
void AppCommsHost::UpdateTurn(bool answer) {
    if (CRulesCtrl* r = rules()) r->UpdateTurn(answer);
}

// -- bets ----------------------------------------------------------------------------------------------

void AppCommsHost::UpdateBet(int table, int amount, int seat) {
    if (CBet* bet = betPanel()) bet->UpdateBet(table, amount, seat);
}

// -- a relayed strike ------------------------------------------------------------------------------

void AppCommsHost::StrikeReplayed(const double (&P)[3], const double (&Q)[3], const double (&R)[3], double power) {
    // Every client replays the same strike, so shooter and watchers get the same chalk mark.
    Console* console = Main::gameCtrl ? Main::gameCtrl->console.get() : nullptr;
    if (console && console->drawTable && console->drawTable->chalkLines)
        console->drawTable->chalkLines->CreateChalkLine(CVector(P[0], P[1], P[2]), CVector(Q[0], Q[1], Q[2]),
                                                        CVector(R[0], R[1], R[2]), power);
}
