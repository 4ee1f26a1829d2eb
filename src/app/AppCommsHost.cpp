#include "app/AppCommsHost.h"

#include "app/Areas.h"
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
#include "table/TableContext.h"
#include "table/TableViewCtrl.h"
#include "kit/ExternalInterface.h"
#include "lobby/CGatewayLayer.h"
#include "lobby/CLevel.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/tableList/CTableList.h"
#include "session/CSession.h"
#include "session/SessionContext.h"
#include "comms/Profile.h"
#include "app/CCommonCtrl.h"

AppCommsHost::AppCommsHost()
    : context{Program::local, Program::fbProfileData, Program::CLIENT_VERSION, Program::clientSocket, Program::bLocal,
              *this, lines} {}

void AppCommsHost::LinesToChat::Message(const std::string& text, const std::string& colour, bool lineBreak, bool bold,
                                        bool scroll, int fontSize) {
    if (chat) chat->Message(text, colour, lineBreak, bold, scroll, fontSize);
}
void AppCommsHost::LinesToChat::PostConsole(const std::string& text, const std::string& colour) {
    if (chat) chat->PostConsole(text, colour);
}
void AppCommsHost::LinesToChat::PostToConversation(int slot, const std::string& text, const std::string& colour) {
    if (chat) chat->PostToConversation(slot, text, colour);
}
void AppCommsHost::LinesToChat::PostToConversations(const std::string& text, const std::string& colour) {
    if (chat) chat->PostToConversations(text, colour);
}

namespace {

// The lobby's own widgets; none before the areas are made or after their end.
LobbyWidgets* lobbyWidgets() { return Main::areas ? Main::areas->lobbyWidgets.get() : nullptr; }

void emptyPlayerList() {
    LobbyWidgets* lobby = lobbyWidgets();
    if (lobby && lobby->playerList) lobby->playerList->RemoveAll();
}

void resetTableRecords() {
    if (Program::tableCtrl) Program::tableCtrl->ResetAll();
    if (Program::lobbyCtrl && Program::lobbyCtrl->lobbyTableList) Program::lobbyCtrl->lobbyTableList->ResetAll();
}

// Back from the local player's table to the lobby, as if the server had reported his exit;
// the shared controller `c` keeps where the chat views lie.
void leaveTableForNewLobby(CCommonCtrl* c) {
    if (!c || Program::local.InLobby() || !Program::gameCtrl) return;
    const std::string uid = Program::fbProfileData ? Program::fbProfileData->fbUID : std::string();
    Program::local.tableIdx = LocalPlayer::kLobby;
    if (Program::clientShell && Program::clientShell->m_users) Program::clientShell->m_users->UpdateTable(uid, -1);
    Main::JoinLobby();
    // What the server's report of his leave switches back (the table screen's full-screen
    // icon, its sizes, the chat's place, the player list) must not stay over the lobby.
    if (CScreenDisplay* sd = Main::areas ? Main::areas->table->screenDisplay() : nullptr) {
        sd->ShowFullScreenIcon(false);
        sd->UpdateScreenSizes(false);
    }
    c->UpdateChildChatInLobby(true);
    if (LobbyWidgets* lobby = lobbyWidgets()) {
        lobby->RemovePlayerListTable();
        if (lobby->playerList) lobby->playerList->setVisible(true);
    }
    // The table screen lets go of the old table too: its texts, set-up dialog and the
    // messages still held for it.
    Program::gameCtrl->ExitTableReceived(uid);
    // The seat's game buttons and the end-practice button belong to the table left behind.
    if (TableViewCtrl* view = Program::gameCtrl->tableView.get()) {
        view->DestroyButtonsDlg();
        view->ShowEndPracticeButton(false);
    }
}

} // namespace

// -- questions --------------------------------------------------------------------------------------

// The login session's type: -1 before any login road ran (no connection is made then).
int AppCommsHost::LoginType() {
    const CSession* session = Main::areas ? Main::areas->session().shared.session : nullptr;
    return session ? session->GetMyLoginType() : 0;
}

bool AppCommsHost::MyselfIsAdmin() {
    return CAdminCommands::IsAdmin(Program::fbProfileData ? Program::fbProfileData->fbUID : std::string());
}

bool AppCommsHost::HostsTable(int table, const std::string& uid) {
    return Program::tableCtrl && Program::tableCtrl->CheckHost(table, uid);
}

// -- the connection ----------------------------------------------------------------------------------
// The connect status, the overlay and the lobby-selection window are the shared controller's;
// it answers these itself, and nothing shows while there is none.

void AppCommsHost::Connecting(const std::string& status) {
    if (sharedCtrl) sharedCtrl->Connecting(status);
}

void AppCommsHost::Connected() {
    if (sharedCtrl) sharedCtrl->Connected();
}

// The players and the seats of the lost connection are nobody's now, whatever the screens: the
// lists let them go first, then the shared controller puts up the way back.
void AppCommsHost::Lost(bool hadSession) {
    if (hadSession) {
        emptyPlayerList();
        if (Program::lobbyCtrl) Program::lobbyCtrl->ClearFigures();
        if (Program::local.InLobby()) resetTableRecords();
    }
    if (sharedCtrl) sharedCtrl->Lost(hadSession);
}

void AppCommsHost::ConnectFailed() {
    if (sharedCtrl) sharedCtrl->ConnectFailed();
}

void AppCommsHost::LoginAnswered(bool accepted) {
    if (sharedCtrl) sharedCtrl->LoginAnswered(accepted);
}

void AppCommsHost::NoLobby() {
    if (sharedCtrl) sharedCtrl->NoLobby();
}

void AppCommsHost::LoginRefused(const std::string& reason) {
    if (sharedCtrl) sharedCtrl->ShowRefusal(reason);
}

// The news pop-up and the rankings panel belong to the lobby left behind.
void AppCommsHost::LeavingLobby() {
    leaveTableForNewLobby(sharedCtrl);
    emptyPlayerList();
    if (!sharedCtrl) return;
    if (LobbyWidgets* lobby = lobbyWidgets()) {
        lobby->DestroyInviteBonusDlg();
        lobby->DestroyRankingsDlg();
    }
}

void AppCommsHost::TablesReset() { resetTableRecords(); }

// The page around the client learns the lobby's port; the lobby-selection window goes.
void AppCommsHost::LobbyChosen(int port) {
    Main::UpdateLobbyPortJS(port);
    LobbyWidgets* lobby = lobbyWidgets();
    if (lobby && lobby->gatewaylayer) lobby->gatewaylayer->Destroy();
}

// -- the local player's table ---------------------------------------------------------------------------

void AppCommsHost::PlayersCueChanged() {
    TableViewCtrl* view = Program::gameCtrl ? Program::gameCtrl->tableView.get() : nullptr;
    if (view && view->cue) view->cue->UpdatePlayersCue();
}

void AppCommsHost::TableClothChanged(int cloth) {
    if (sharedCtrl) sharedCtrl->TableClothChanged(cloth);
}

void AppCommsHost::LevelChanged() {
    if (Program::gameCtrl && Program::gameCtrl->myLevel) Program::gameCtrl->myLevel->Init();
}

void AppCommsHost::OfferShare(const std::string& picture, const std::string& title, const std::string& caption,
                              const std::string& description) {
    if (!Program::EXTERNAL_INTERFACE) return;
    kit::ExternalInterface::call("FBShare", picture, title, caption, description);
}
