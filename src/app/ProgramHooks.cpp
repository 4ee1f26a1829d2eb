// ProgramHooks: the program's answers to the areas' hooks, through the program's state (Program).
#include "app/ProgramHooks.h"

#include "app/CCommonCtrl.h"
#include "app/ControllerAccess.h"
#include "app/Main.h"
#include "app/Program.h"
#include "base/DisplaySettings.h"
#include "chat/CChatLog.h"
#include "chat/CColorPicker.h"
#include "chat/CFriendsList.h"
#include "chat/CIMCtrl.h"
#include "chat/CMessageCtrl.h"
#include "comms/CProfile.h"
#include "comms/Profile.h"
#include "kit/Trace.h"
#include "lobby/CDailyRunoutsBoard.h"
#include "lobby/CGameSerach.h"
#include "lobby/CGamesRemaining.h"
#include "lobby/CLevel.h"
#include "lobby/CListProfileDisp.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/Rankings.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/tableList/CTableList.h"
#include "money/CBet.h"
#include "money/CClothChanger.h"
#include "money/CCueChanger.h"
#include "money/CShop.h"
#include "session/CSession.h"
#include "session/FBSession.h"
#include "table/CGameCtrl.h"
#include "table/CTable.h"
#include "table/CTableSetup.h"

using namespace controllers;

// -- the local player and the program -------------------------------------------------------------



CSession* ProgramHooks::Session() { return Program::commonCtrl ? Program::commonCtrl->sessionCtrl.get() : nullptr; }

void ProgramHooks::CreateGameShell() { Main::CreateGameShell(); }

void ProgramHooks::SetDisplaySettings(const DisplaySettings& display) {
    Program::g_shadowType = display.shadow;
    Program::g_antiAlias = display.smoothing ? 1 : 0;
    Program::g_bContrlType = Program::CONTROL_TYPE_PC;
    Program::g_graphicsDetail = display.detail;
    Program::g_graphicsTextures = display.textures;
}

void ProgramHooks::SetMyLobbyName(const std::string& name) {
    if (Program::commonCtrl) Program::commonCtrl->myLobbyName = name;
}

// -- the chat history and the chat log --------------------------------------------------------------

CMessageCtrl* ProgramHooks::History() { return Program::commonCtrl ? Program::commonCtrl->messageCtrl.get() : nullptr; }

void ProgramHooks::RoomMessage(const std::string& text, const std::string& colour, bool lineBreak, bool bold,
                               bool scroll, int fontSize) {
    if (CMessageCtrl* history = History()) history->Message(text, colour, lineBreak, bold, scroll, fontSize);
}

std::string ProgramHooks::GetLoginStr(const std::string& name) { return CChatLog::instance().GetLoginStr(name); }

std::string ProgramHooks::ArrivalLine(const std::string& name) { return GetLoginStr(name); }

std::string ProgramHooks::DepartureLine(const std::string& name) { return CChatLog::instance().GetLogoutStr(name); }

// -- instant-message windows ---------------------------------------------------------------------------

int ProgramHooks::IMWindowOf(const std::string& uid) {
    return Program::commonCtrl && Program::commonCtrl->imCtrl ? Program::commonCtrl->imCtrl->GetIdx(uid) : -1;
}

void ProgramHooks::UpdateRatingByIdx(int friendIdx, int rating) {
    if (Program::commonCtrl && Program::commonCtrl->friendsList) Program::commonCtrl->friendsList->UpdateRatingByIdx(friendIdx, rating);
}

// -- dialogs, panels and the roster ----------------------------------------------------------------

void ProgramHooks::CreateRakeItInDlg(int invitesSent, int type) {
    if (Program::commonCtrl) Program::commonCtrl->CreateRakeItInDlg(invitesSent, type);
}
void ProgramHooks::AddPlayer(const std::string& uid) {
    if (Program::gameCtrl) Program::gameCtrl->AddPlayer(uid);
}
void ProgramHooks::DestroyJoinTableDlg() {
    if (Program::commonCtrl) Program::commonCtrl->DestroyJoinTableDlg();
}
void ProgramHooks::DestroyNoticeDlg() {
    if (Program::commonCtrl) Program::commonCtrl->DestroyNoticeDlg();
}
void ProgramHooks::DestroyProposeBetDlg() {
    if (Program::commonCtrl) Program::commonCtrl->DestroyProposeBetDlg();
}

// -- the table screen: leaves, sits and stands apply at once ------------------------------------

void ProgramHooks::UpdateAllTables() {
    if (Program::lobbyCtrl && Program::lobbyCtrl->lobbyTableList) Program::lobbyCtrl->lobbyTableList->UpdateAllTables();
}
CPlayerList* ProgramHooks::PlayerList() {
    return Program::commonCtrl ? Program::commonCtrl->playerList.get() : nullptr;
}
void ProgramHooks::PlayerListAdd(const std::string& uid, int idx, const std::string& name, int rating, int vcash,
                                 int level, const std::string& sex, int tableIdx) {
    if (CPlayerList* list = PlayerList()) list->Add(uid, idx, name, rating, vcash, level, sex, tableIdx);
}
void ProgramHooks::ShowProfilePanel(const std::string& uid) {
    if (CLobbyProfileDisp* panel = Program::lobbyCtrl ? Program::lobbyCtrl->lobbyProfileDisp.get() : nullptr) {
        panel->ShowGameSearch(true);
        panel->ShowPractice(true);
        // The lobby was laid out before the login: only now is there a record to show.
        if (Program::_fbSession) Program::_fbSession->UpdateProfile(uid);
    }
}
void ProgramHooks::UpdateImageUrl(const std::string& uid, const std::string& url, const std::string& squareUrl) {
    if (Program::commonCtrl && Program::commonCtrl->playerList) Program::commonCtrl->playerList->UpdateImageUrl(uid, url, squareUrl);
}

// -- the table view and the aiming widgets ------------------------------------------------------------

void ProgramHooks::UpdateChatColour(int colour) {
    if (Program::commonCtrl && Program::commonCtrl->colorPicker) Program::commonCtrl->colorPicker->UpdateColor(colour);
}

void ProgramHooks::UpdateLobbyName(const std::string& name) {
    if (Program::lobbyCtrl && Program::lobbyCtrl->dailyRunoutsBoard) Program::lobbyCtrl->dailyRunoutsBoard->UpdateLobbyName(name);
}

void ProgramHooks::UpdateVCash() {
    if (Program::gameCtrl && Program::gameCtrl->gamesremaining) Program::gameCtrl->gamesremaining->UpdateVCash();
}

void ProgramHooks::UpdateFriendsStats() {
    if (Program::gameCtrl && Program::gameCtrl->gamesremaining) Program::gameCtrl->gamesremaining->UpdateFriendsStats();
}

void ProgramHooks::LevelInit() {
    if (Program::gameCtrl && Program::gameCtrl->myLevel) Program::gameCtrl->myLevel->Init();
}


void ProgramHooks::StopSearch() {
    if (Program::commonCtrl && Program::commonCtrl->gameSearch) Program::commonCtrl->gameSearch->StopSearch();
}

// -- the rules controller ---------------------------------------------------------------------------



// -- bets ----------------------------------------------------------------------------------------------

void ProgramHooks::UpdateBet(int table, int amount, int seat) {
    if (CBet* bet = betPanel()) bet->UpdateBet(table, amount, seat);
}

void ProgramHooks::ProposeBet(int table, int amount, int seat) {
    if (CBet* bet = betPanel()) bet->ProposeBet(table, amount, seat);
}

void ProgramHooks::UpdateStatusInfo(const std::string& text, int size) {
    if (CBet* bet = betPanel()) bet->UpdateStatusInfo(text, size);
}

void ProgramHooks::UpdateStatusInfoSub(const std::string& text, int size) {
    if (CBet* bet = betPanel()) bet->UpdateStatusInfoSub(text, size);
}

// -- a relayed strike ------------------------------------------------------------------------------





void ProgramHooks::ResetSetupDialog(int detail, int shadow, int antiAlias, bool textures) {
    if (Program::gameCtrl && Program::gameCtrl->tableSetupDlg)
        Program::gameCtrl->tableSetupDlg->ResetDisplay(detail, shadow, antiAlias != 0, textures);
}

// -- the shop: what its messages do to the store tab's two pages -------------------------------------

namespace {

CShop* shop() { return Program::gameCtrl ? Program::gameCtrl->shopDlg.get() : nullptr; }

// The protocol sets the three indexes of the stored choice first, so the page shows it
// without a step.
void setDefault(CShopChanger* page, int item) {
    if (!page) return;
    page->index = item;
    page->select_target = item;
    page->index_selected = item;
    page->SetDefault(item);
}

void selectItem(CShopChanger* page, int item) {
    if (!page) return;
    page->index_selected = item;
    page->button_spr->setVisible(false);
}

} // namespace

void ProgramHooks::SetDefaultCue(int cue) {
    if (CShop* s = shop()) setDefault(s->_cueChanger.get(), cue);
}

void ProgramHooks::SetDefaultCloth(int cloth) {
    if (CShop* s = shop()) setDefault(s->_clothChanger.get(), cloth);
}

std::string ProgramHooks::ItemName(Shelf shelf, int item) {
    return shelf == Shelf::Cue ? CCueChanger::CueName(item) : CClothChanger::ClothName(item);
}

int ProgramHooks::ItemPrice(Shelf shelf, int item) {
    return shelf == Shelf::Cue ? CCueChanger::CuePrice(item) : CClothChanger::ClothPrice(item);
}

void ProgramHooks::SelectItem(Shelf shelf, int item) {
    CShop* s = shop();
    if (!s) return;
    if (shelf == Shelf::Cue) selectItem(s->_cueChanger.get(), item);
    else selectItem(s->_clothChanger.get(), item);
}
