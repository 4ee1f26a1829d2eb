#include "app/AppCommsHost.h"

#include "aim/CCallShots.h"
#include "app/Constants.h"
#include "app/ControllerAccess.h"
#include "app/Main.h"
#include "chat/CAdminCommands.h"
#include "chat/CIMCtrl.h"
#include "chat/CMessageCtrl.h"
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
    return Main::commonCtrl && Main::commonCtrl->sessionCtrl ? Main::commonCtrl->sessionCtrl->GetMyLoginType() : 0;
}

AppCommsHost::LoginDetails AppCommsHost::Login() {
    const auto profile = Main::fbProfileData;
    if (!profile) return {};
    return {profile->fbName, profile->fbPass, profile->fbUID, profile->fbSex};
}
std::string AppCommsHost::ClientVersion() { return Main::CLIENT_VERSION; }
int AppCommsHost::MyTableIdx() { return Main::commonCtrl ? Main::commonCtrl->myTableIdx : -1; }
Shell* AppCommsHost::ClientShell() { return Main::clientShell.get(); }
MySocket* AppCommsHost::ClientSocket() { return Main::clientSocket.get(); }
void AppCommsHost::SetClientSocket(std::shared_ptr<MySocket> socket) { Main::clientSocket = std::move(socket); }

// -- the chat history and the sharing of results -------------------------------------------------

void AppCommsHost::PostLine(const std::string& text, const std::string& colour) {
    if (Main::commonCtrl && Main::commonCtrl->messageCtrl) Main::commonCtrl->messageCtrl->Message(text, colour);
}
bool AppCommsHost::ChatCommand(const std::string& text, Outbox& out) {
    return CAdminCommands::ProcessServerMessage(text, Login().uid, out,
                                                [this](const std::string& line, const std::string& colour) {
                                                    PostLine(line, colour);
                                                });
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
    // The seat's game buttons and the end-practice button belong to the table left behind.
    if (TableViewCtrl* view = Main::gameCtrl->tableView.get()) {
        view->DestroyButtonsDlg();
        view->ShowEndPracticeButton(false);
    }
}
void AppCommsHost::ClearPlayerList() {
    if (Main::commonCtrl && Main::commonCtrl->playerList) Main::commonCtrl->playerList->RemoveAll();
}
void AppCommsHost::CloseLobbyPopups() {
    if (!Main::commonCtrl) return;
    Main::commonCtrl->DestroyInviteBonusDlg();
    Main::commonCtrl->DestroyRankingsDlg();
}
void AppCommsHost::ResetTables() {
    if (Main::tableCtrl) Main::tableCtrl->ResetAll();
    if (Main::lobbyCtrl && Main::lobbyCtrl->lobbyTableList) Main::lobbyCtrl->lobbyTableList->ResetAll();
}
void AppCommsHost::UpdateLobbyPort(int port) { Main::UpdateLobbyPortJS(port); }
void AppCommsHost::RemoveGatewayLayer() {
    const auto common = Main::commonCtrl;
    if (!common || !common->gatewaylayer) return;
    common->gatewaylayer->Destroy();
}

// -- the shared controller's overlays -------------------------------------------------------------------

// The protocol's checks before a join or a sit (cash against the table's bet) tell the
// player through the notice.
void AppCommsHost::CreateNoticeDlg(const std::string& text, int type, double x, double y) {
    if (Main::commonCtrl) Main::commonCtrl->CreateNoticeDlg(text, type, x, y);
}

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

// A table out of the ordinary (its bet, its race-to) asks first.
void AppCommsHost::CreateJoinTableDlg(int table, int seat, const std::string& text, int joinType) {
    if (Main::commonCtrl) Main::commonCtrl->CreateJoinTableDlg(table, seat, text, joinType);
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
    if (button->parent() && Main::commonCtrl)
        at = Main::commonCtrl->globalToLocal(button->parent()->localToGlobal(at));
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

std::vector<int> AppCommsHost::OpenIMWindows() {
    std::vector<int> slots;
    if (Main::commonCtrl && Main::commonCtrl->imCtrl)
        for (const auto& w : Main::commonCtrl->imCtrl->imObj)
            if (w) slots.push_back(w->idx);
    return slots;
}

void AppCommsHost::IMMessage(int slot, const std::string& text, const std::string& colour) {
    if (Main::commonCtrl && Main::commonCtrl->imCtrl) Main::commonCtrl->imCtrl->Message(slot, text, colour);
}
