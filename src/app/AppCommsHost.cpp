#include "app/AppCommsHost.h"

#include "app/Constants.h"
#include "app/Main.h"
#include "app/Program.h"
#include "chat/CAdminCommands.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "aim/Cue.h"
#include "table/CGameCtrl.h"
#include "table/CScreenDisplay.h"
#include "table/CTableCtrl.h"
#include "table/TableViewCtrl.h"
#include "kit/ExternalInterface.h"
#include "lobby/CGatewayLayer.h"
#include "lobby/CLevel.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/tableList/CTableList.h"
#include "session/CSession.h"
#include "comms/Profile.h"
#include "app/CCommonCtrl.h"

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
    // What the server's report of his leave switches back (the table screen's full-screen
    // icon, its sizes, the chat's place, the player list) must not stay over the lobby.
    if (CScreenDisplay* sd = common->screenDisplay.get()) {
        sd->ShowFullScreenIcon(false);
        sd->UpdateScreenSizes(false);
    }
    common->UpdateChildChatInLobby(true);
    common->RemovePlayerListTable();
    if (common->playerList) common->playerList->setVisible(true);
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

// -- the local player's table, for the users' records ------------------------------------------------

void AppCommsHost::UpdatePlayersCue() {
    TableViewCtrl* view = Program::gameCtrl ? Program::gameCtrl->tableView.get() : nullptr;
    if (view && view->cue) view->cue->UpdatePlayersCue();
}
bool AppCommsHost::CheckHost(int table, const std::string& uid) {
    return Program::tableCtrl && Program::tableCtrl->CheckHost(table, uid);
}
void AppCommsHost::SetClothType(int cloth, bool apply) {
    if (Program::commonCtrl) Program::commonCtrl->SetClothType(cloth, apply);
}
void AppCommsHost::RefreshLevelBar() {
    if (Program::gameCtrl && Program::gameCtrl->myLevel) Program::gameCtrl->myLevel->Init();
}
