#include "app/AppCommsHost.h"

#include "aim/CCallShots.h"
#include "app/ControllerAccess.h"
#include "app/Main.h"
#include "app/Program.h"
#include "chat/CAdminCommands.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CRulesCtrl.h"
#include "table/TableViewCtrl.h"
#include "kit/ExternalInterface.h"
#include "lobby/CGatewayLayer.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/tableList/CTableList.h"
#include "proto/GameMessages.h"
#include "session/CSession.h"
#include "comms/Profile.h"
#include "sim/Console.h"
#include "sim/RestRecord.h"
#include "ui/CButton.h"
#include "app/CCommonCtrl.h"
#include "view/DrawTable.h"

AppCommsHost& AppCommsHost::instance() {
    static AppCommsHost host;
    return host;
}

// -- the local player and the program's objects ------------------------------------------------

// The login session's type: -1 before any login road ran (no connection is made then).
int AppCommsHost::GetMyLoginType() {
    return Program::commonCtrl && Program::commonCtrl->sessionCtrl ? Program::commonCtrl->sessionCtrl->GetMyLoginType() : 0;
}

AppCommsHost::LoginDetails AppCommsHost::Login() {
    const auto profile = Program::fbProfileData;
    if (!profile) return {};
    return {profile->fbName, profile->fbPass, profile->fbUID, profile->fbSex};
}
std::string AppCommsHost::ClientVersion() { return Program::CLIENT_VERSION; }
int AppCommsHost::MyTableIdx() { return Program::commonCtrl ? Program::commonCtrl->myTableIdx : -1; }
Shell* AppCommsHost::ClientShell() { return Program::clientShell.get(); }
MySocket* AppCommsHost::ClientSocket() { return Program::clientSocket.get(); }
void AppCommsHost::SetClientSocket(std::shared_ptr<MySocket> socket) { Program::clientSocket = std::move(socket); }

// -- the sharing of results -----------------------------------------------------------------------

void AppCommsHost::OfferShare(const std::string& picture, const std::string& title, const std::string& caption,
                              const std::string& description) {
    if (!Program::EXTERNAL_INTERFACE) return;
    kit::ExternalInterface::call("FBShare", picture, title, caption, description);
}

// -- the connection control's screens ---------------------------------------------------------------

bool AppCommsHost::LocalMode() { return Program::bLocal; }
bool AppCommsHost::MyselfIsAdmin() { return CAdminCommands::IsAdmin(Login().uid); }
void AppCommsHost::UpdateConnectStatus(const std::string& text) {
    if (Program::commonCtrl) Program::commonCtrl->UpdateConnectStatus(text);
}
CConnectCtrl* AppCommsHost::SharedConnectCtrl() {
    return Program::commonCtrl ? Program::commonCtrl->mConnectCtrl.get() : nullptr;
}
void AppCommsHost::LeaveTableForNewLobby() {
    const auto common = Program::commonCtrl;
    if (!common || common->myTableIdx == -1 || !Program::gameCtrl) return;
    const std::string uid = Login().uid;
    common->myTableIdx = -1;
    if (Program::clientShell && Program::clientShell->m_users) Program::clientShell->m_users->UpdateTable(uid, -1);
    Main::JoinLobby();
    // The table screen lets go of the old table too: its texts, set-up dialog and the
    // messages still held for it.
    Program::gameCtrl->ExitTableReceived(uid);
    // The seat's game buttons and the end-practice button belong to the table left behind.
    if (TableViewCtrl* view = Program::gameCtrl->tableView.get()) {
        view->DestroyButtonsDlg();
        view->ShowEndPracticeButton(false);
    }
}
void AppCommsHost::ClearPlayerList() {
    if (Program::commonCtrl && Program::commonCtrl->playerList) Program::commonCtrl->playerList->RemoveAll();
}
void AppCommsHost::CloseLobbyPopups() {
    if (!Program::commonCtrl) return;
    Program::commonCtrl->DestroyInviteBonusDlg();
    Program::commonCtrl->DestroyRankingsDlg();
}
void AppCommsHost::ResetTables() {
    if (Program::tableCtrl) Program::tableCtrl->ResetAll();
    if (Program::lobbyCtrl && Program::lobbyCtrl->lobbyTableList) Program::lobbyCtrl->lobbyTableList->ResetAll();
}
void AppCommsHost::UpdateLobbyPort(int port) { Main::UpdateLobbyPortJS(port); }
void AppCommsHost::RemoveGatewayLayer() {
    const auto common = Program::commonCtrl;
    if (!common || !common->gatewaylayer) return;
    common->gatewaylayer->Destroy();
}

// -- the shared controller's overlays -------------------------------------------------------------------

// The protocol's checks before a join or a sit (cash against the table's bet) tell the
// player through the notice.
void AppCommsHost::CreateNoticeDlg(const std::string& text, int type, double x, double y) {
    if (Program::commonCtrl) Program::commonCtrl->CreateNoticeDlg(text, type, x, y);
}

void AppCommsHost::CreateDisconnectCtrl() {
    if (Program::commonCtrl) Program::commonCtrl->CreateDisconnectCtrl();
}
void AppCommsHost::DisconnectCtrlConnect(bool connected) {
    if (Program::commonCtrl) Program::commonCtrl->DisconnectCtrlConnect(connected);
}
void AppCommsHost::DestroyDisconnectCtrl() {
    if (Program::commonCtrl) Program::commonCtrl->DestroyDisconnectCtrl();
}
void AppCommsHost::DestroyConnectStatus() {
    if (Program::commonCtrl) Program::commonCtrl->DestroyConnectStatus();
}
void AppCommsHost::CreateGatewayLayer(bool force) {
    if (Program::commonCtrl) Program::commonCtrl->CreateGatewayLayer(force);
}

// A table out of the ordinary (its bet, its race-to) asks first.
void AppCommsHost::CreateJoinTableDlg(int table, int seat, const std::string& text, int joinType) {
    if (Program::commonCtrl) Program::commonCtrl->CreateJoinTableDlg(table, seat, text, joinType);
}

// -- the table registry and the rules ---------------------------------------------------------

using namespace controllers;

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
    // In the shared controller's space, where the notice that uses it is placed.
    kit::Point at{button->x(), button->y()};
    if (button->parent() && Program::commonCtrl)
        at = Program::commonCtrl->globalToLocal(button->parent()->localToGlobal(at));
    x = at.x;
    y = at.y;
    width = button->width();
    return true;
}

// -- the play controller ------------------------------------------------------------------------------

double AppCommsHost::CueError() {
    const Console* c = console();
    return c ? c->m_cueError : 0.0;
}

bool AppCommsHost::TableBalls(proto::RestState& into) {
    const Console* c = console();
    if (!c) return false;
    restrecord::Take(*c, into);
    return true;
}

std::optional<CommsHost::Position> AppCommsHost::CueBallPosition() {
    const Console* c = console();
    const Ball* cueBall = c && !c->balls.empty() ? c->balls[0].get() : nullptr;
    if (!cueBall) return std::nullopt;
    return Position{cueBall->m_P.x, cueBall->m_P.y};
}
