#include "app/TableWiring.h"

#include "app/Areas.h"
#include "app/CCommonCtrl.h"
#include "app/ControllerAccess.h"
#include "app/LobbyWiring.h"
#include "app/Main.h"
#include "app/Program.h"
#include "base/CUtils.h"
#include "app/ProgramHooks.h"
#include "chat/CFriendsList.h"
#include "kit/FPS.h"
#include "kit/Stage.h"
#include "lobby/CDailyRunoutsBoard.h"
#include "lobby/CGameSerach.h"
#include "lobby/CGamesRemaining.h"
#include "lobby/CLevel.h"
#include "lobby/CListProfileDisp.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/tableList/CTableList.h"
#include "session/FBSession.h"
#include "table/CGameCtrl.h"

#include <algorithm>

namespace {

CCommonCtrl* tableCommon() { return Program::commonCtrl.get(); }

// One of the shared controller's own operations, while it exists.
void onCommon(void (CCommonCtrl::*op)()) {
    if (CCommonCtrl* c = tableCommon()) (c->*op)();
}

CPlayerList* playerList() { return tableCommon() ? tableCommon()->playerList.get() : nullptr; }

CGameSerach* gameSearch() { return tableCommon() ? tableCommon()->gameSearch.get() : nullptr; }

CTableList* tableList() { return Program::lobbyCtrl ? Program::lobbyCtrl->lobbyTableList.get() : nullptr; }

} // namespace

// ---- TableProgramNeeds: the shared controller and the program's screens ---------------------------------

int TableWiring::MyTableIdx() const { return tableCommon() ? tableCommon()->myTableIdx : -1; }

void TableWiring::UpdateMyTableIdx(int table) {
    if (tableCommon()) tableCommon()->UpdateMyTableIdx(table);
}

bool TableWiring::CueBallGrab() const { return tableCommon() && tableCommon()->CueBallGrab(); }

void TableWiring::SetCueBallGrab(bool held) {
    if (tableCommon()) tableCommon()->cueBallGrab = held;
}

const HueColorMatrixFilter* TableWiring::clothFilter() const { return tableCommon() ? &tableCommon()->_clothFilter : nullptr; }

const kit::ColorTransform* TableWiring::clothColorTransform() const {
    return tableCommon() ? &tableCommon()->_clothColorTransform : nullptr;
}

bool TableWiring::AutoSize() const { return Program::_bAutoSize; }

const CUtils& TableWiring::SineTable() const {
    // Before start-up has made the program's table, one of the very same values.
    static const CUtils beforeStartUp;
    return Program::utils ? *Program::utils : beforeStartUp;
}

CScreenDisplay* TableWiring::screenDisplay() const { return tableCommon() ? tableCommon()->screenDisplay.get() : nullptr; }

bool TableWiring::FrameRateShown() const { return tableCommon() && tableCommon()->bShowAdded; }

void TableWiring::ShowFPS(bool show) {
    if (tableCommon()) tableCommon()->ShowFPS(show);
}

void TableWiring::SetClothType(int clothIdx, bool apply) {
    if (tableCommon()) tableCommon()->SetClothType(clothIdx, apply);
}

std::string TableWiring::VCashFormat(long long cents) const { return CCommonCtrl::VCashFormat(cents); }

const CProfile* TableWiring::profileData() const { return tableCommon() ? tableCommon()->profileData.get() : nullptr; }

void TableWiring::CreateExitTableDlg() {
    if (tableCommon()) tableCommon()->CreateExitTableDlg();
}

void TableWiring::CreateNoticeDlg(const std::string& text, int type) {
    if (tableCommon()) tableCommon()->CreateNoticeDlg(text, type);
}

void TableWiring::CreateNoticeDlg(const std::string& text, int type, double x, double y) {
    if (tableCommon()) tableCommon()->CreateNoticeDlg(text, type, x, y);
}

void TableWiring::CreateJoinTableDlg(int table, int seat, const std::string& text, int joinType) {
    if (tableCommon()) tableCommon()->CreateJoinTableDlg(table, seat, text, joinType);
}

void TableWiring::DestroyNoticeDlg() { onCommon(&CCommonCtrl::DestroyNoticeDlg); }

void TableWiring::DestroyJoinTableDlg() { onCommon(&CCommonCtrl::DestroyJoinTableDlg); }

void TableWiring::DestroyExitTableDlg() { onCommon(&CCommonCtrl::DestroyExitTableDlg); }

void TableWiring::CreateHelpDlg(bool force) {
    if (tableCommon()) tableCommon()->CreateHelpDlg(force);
}

void TableWiring::DestroyHelpDlg() { onCommon(&CCommonCtrl::DestroyHelpDlg); }

void TableWiring::DestroyRankingsDlg() { onCommon(&CCommonCtrl::DestroyRankingsDlg); }

void TableWiring::DestroyProposeBetDlg() { onCommon(&CCommonCtrl::DestroyProposeBetDlg); }

void TableWiring::DestroyInviteBonusDlg() { onCommon(&CCommonCtrl::DestroyInviteBonusDlg); }

void TableWiring::CreateRakeItInDlg(int invitesSent, int type) {
    if (tableCommon()) tableCommon()->CreateRakeItInDlg(invitesSent, type);
}

void TableWiring::RakeItInDlgResize() { onCommon(&CCommonCtrl::RakeItInDlgResize); }

void TableWiring::DestroyListProfileDisp() { onCommon(&CCommonCtrl::DestroyListProfileDisp); }

kit::Sprite* TableWiring::sharedCtrl() const { return tableCommon(); }

kit::FPS* TableWiring::frameRate() const { return tableCommon() ? tableCommon()->fps.get() : nullptr; }

void TableWiring::SharedResize() { onCommon(&CCommonCtrl::Resize); }

void TableWiring::ResizeSharedDialogs() {
    CCommonCtrl* c = tableCommon();
    if (!c) return;
    c->HelpDlgResize();
    c->RakeItInDlgResize();
    if (c->gameSearch) c->gameSearch->Resize();
}

void TableWiring::JoinLobby() { Main::JoinLobby(); }

void TableWiring::RemoveLobbyCtrl() { Main::RemoveLobbyCtrl(); }

void TableWiring::UpdateScale() { Program::UpdateScale(); }

void TableWiring::InitScreenSize(double screenWidth, double screenHeight, double tableWidth, double tableHeight,
                                 bool fullScreen, double s, double scaleX, double scaleY) {
    Program::InitScreenSize(screenWidth, screenHeight, tableWidth, tableHeight, fullScreen, s, scaleX, scaleY);
}

bool TableWiring::PlatformFullScreen() const { return Program::PLATFORM == "FLASH"; }

// ---- TableLobbyNeeds: the lobby -------------------------------------------------------------------------

void TableWiring::UpdatePlayerListTable(const std::string& uid, int table) {
    if (CPlayerList* list = playerList()) list->UpdateTable(uid, table);
}

void TableWiring::UpdateRating(const std::string& uid) {
    if (CPlayerList* list = playerList()) {
        list->UpdateRating(uid);
        list->UpdateLevel(uid);
    }
    if (tableCommon() && tableCommon()->friendsList) tableCommon()->friendsList->UpdateRating(uid);
}

std::optional<TableLobbyNeeds::ListPlace> TableWiring::PlayerListPlace() const {
    const CPlayerList* list = playerList();
    if (!list) return std::nullopt;
    return ListPlace{list->x(), list->y(), list->m_width};
}

void TableWiring::PlayerListInit(int rows, double width, double height, std::optional<double> y) {
    CPlayerList* list = playerList();
    if (!list) return;
    list->Init(rows, width, height);
    list->setY(y ? *y : Program::_screenHeight - list->m_height);
}

void TableWiring::ShowPlayerList(bool show) {
    if (CPlayerList* list = playerList()) list->setVisible(show);
}

void TableWiring::ShowPlayerListTab(bool show) {
    if (tableCommon() && tableCommon()->playerListTab) tableCommon()->playerListTab->setVisible(show);
}

void TableWiring::PlacePlayerListTab() {
    const CPlayerList* list = playerList();
    if (!list || !tableCommon()->playerListTab) return;
    kit::Sprite& tab = *tableCommon()->playerListTab;
    tab.setX(list->x());
    tab.setY(list->y() - tab.height());
}

void TableWiring::PlacePlayerListOnTable(double gameX, double gameY) {
    CCommonCtrl* c = tableCommon();
    if (!c || !c->playerList) return;
    CPlayerList& list = *c->playerList;
    list.Init(3, 250 * Program::gameScaleX, 148 * Program::gameScaleY);
    list.setX(gameX + Program::_tableWidth - list.m_width);
    list.setY(gameY + Program::_tableHeight - 20);
    if (c->playerListTab) {
        c->playerListTab->setX(list.x());
        c->playerListTab->setY(list.y() - c->playerListTab->height());
    }
}

void TableWiring::UpdateListProfileDispStats() {
    if (tableCommon() && tableCommon()->listProfileDisp) tableCommon()->listProfileDisp->UpdateStats();
}

void TableWiring::UpdateProfileStats() { ProgramHooks::standard().UpdateProfileStats(); }

void TableWiring::UpdateVCash() { ProgramHooks::standard().UpdateVCash(); }

void TableWiring::RemovePlayerListTable() { onCommon(&CCommonCtrl::RemovePlayerListTable); }

bool TableWiring::PlayerListMouseOver() const { return playerList() && playerList()->bOnMouseOver; }

void TableWiring::StartSearch() {
    if (CGameSerach* s = gameSearch()) s->StartSearch();
}

void TableWiring::StopSearch() {
    if (CGameSerach* s = gameSearch()) s->StopSearch();
}

void TableWiring::LobbyJoinLobby() {
    if (Program::lobbyCtrl) Program::lobbyCtrl->JoinLobby();
}

void TableWiring::ExitLobby() {
    if (Program::lobbyCtrl) Program::lobbyCtrl->ExitLobby();
}

void TableWiring::RefreshTableList() {
    if (CTableList* list = tableList()) list->RefreshAll();
}

void TableWiring::UpdateTableList(int table, const std::optional<std::string>& seat1,
                                  const std::optional<std::string>& seat2) {
    if (CTableList* list = tableList()) list->UpdateTableList(table, seat1, seat2);
}

kit::DisplayObject* TableWiring::LobbyBoardTitle() const {
    if (!Program::lobbyCtrl || !Program::lobbyCtrl->dailyRunoutsBoard) return nullptr;
    return Program::lobbyCtrl->dailyRunoutsBoard->titleText.get();
}

void TableWiring::MakeLevel(CGameCtrl& game) {
    game.myLevel = std::make_shared<CLevel>(LobbyWiring::Context());
    game.myLevel->setX(83);
    game.myLevel->setY(402);
    game.addChild(game.myLevel);
}

void TableWiring::MakeGamesRemaining(CGameCtrl& game) {
    // Over the table view's top right; it shows itself while the player waits for a game.
    auto& panel = game.gamesremaining;
    panel = std::make_shared<CGamesRemaining>(LobbyWiring::Context());
    panel->setX(760 - panel->width() - 2);
    panel->setY(30);
    panel->setVisible(false);
    game.addChild(panel);
}

void TableWiring::PlaceGamesRemaining() {
    CGameCtrl* game = Program::gameCtrl.get();
    if (!game || !game->gamesremaining) return;
    game->gamesremaining->setX(760 * Program::_scaleFactor - game->gamesremaining->width() - 2);
    game->gamesremaining->setY(30 * Program::_scaleFactor);
}

const kit::DisplayObject* TableWiring::LevelBar() const {
    return Program::gameCtrl ? Program::gameCtrl->myLevel.get() : nullptr;
}

void TableWiring::PlaceLevelOnTable(double tableViewWidth, double tableViewHeight) {
    CGameCtrl* game = Program::gameCtrl.get();
    if (!game || !game->myLevel || !game->myLevel->background) return;
    CLevel& level = *game->myLevel;
    const kit::DisplayObject& bg = *level.background;
    // Its text is taller than its bar in a wide window and reaches below it: the lower of
    // the two rests on the table view's bottom edge, above the chat.
    double bottom = bg.height();
    if (level.level_tf) bottom = std::max(bottom, level.level_tf->y() + level.level_tf->height());
    level.setX((tableViewWidth - bg.width()) * 0.5);
    level.setY(tableViewHeight - bottom - Program::gameScaleY);
    // Its text, once shown, keeps clear of the Stand button from the bar's new place.
    if (level.level_tf && !level.level_tf->text().empty()) level.Show(level.level, level.level_progress);
}

// ---- TableSessionNeeds: the session ---------------------------------------------------------------------

bool TableWiring::AdminMode() const { return Program::_fbSession && Program::_fbSession->adminMode == "admin"; }
