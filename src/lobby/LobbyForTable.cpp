#include "lobby/LobbyForTable.h"

#include "base/Geometry.h"
#include "comms/CProfile.h"
#include "comms/Profile.h"
#include "lobby/CDailyRunoutsBoard.h"
#include "lobby/CGameSerach.h"
#include "lobby/CGamesRemaining.h"
#include "lobby/CLevel.h"
#include "lobby/CListProfileDisp.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/LobbyContext.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/tableList/CTableList.h"
#include "table/CGameCtrl.h"

#include <algorithm>

namespace {

CTableList* lobbyTableList(const LobbyContext& context) {
    return context.lobbyCtrl ? context.lobbyCtrl->lobbyTableList.get() : nullptr;
}

} // namespace

// ---- the players and the tables the lobby lists ----------------------------------------------------

void LobbyForTable::UpdatePlayerListTable(const std::string& uid, int table) {
    if (CPlayerList* list = context_.widgets.playerList.get()) list->UpdateTable(uid, table);
}

void LobbyForTable::UpdateRating(const std::string& uid) {
    if (CPlayerList* list = context_.widgets.playerList.get()) {
        list->UpdateRating(uid);
        list->UpdateLevel(uid);
    }
    context_.needs.friendsBarRatingChanged(uid);
}

void LobbyForTable::PlayersFiguresChanged(const std::optional<std::string>& uid1,
                                          const std::optional<std::string>& uid2) {
    const auto either = [&](const std::string& uid) { return (uid1 && *uid1 == uid) || (uid2 && *uid2 == uid); };
    // The local player's cash panel follows his new cash as the other panels do.
    const std::string mine = context_.me ? context_.me->fbUID : std::string();
    CGameCtrl* game = context_.game.get();
    if (either(mine) && game && game->gamesremaining) game->gamesremaining->UpdateVCash();
    const CProfile* shown = context_.widgets.profileData.get();
    if (shown && !shown->friendUID.empty() && either(shown->friendUID)) {
        CLobbyCtrl* lobby = context_.lobbyCtrl.get();
        if (lobby && lobby->lobbyProfileDisp) lobby->lobbyProfileDisp->UpdateStats();
    }
    // The profile card follows its player's result, shown or not.
    if (shown && !shown->mouseoverUID.empty() && either(shown->mouseoverUID))
        if (CListProfileDisp* card = context_.widgets.listProfileDisp.get()) card->UpdateStats();
}

void LobbyForTable::UpdateTableListSeats(int table, const std::optional<std::string>& seat1,
                                         const std::optional<std::string>& seat2) {
    if (CTableList* list = lobbyTableList(context_)) list->UpdateTableList(table, seat1, seat2);
    // A table's record (its host among it) changed.
    if (CPlayerList* list = context_.widgets.playerList.get()) list->ShowHostMarks();
}

// ---- the game search --------------------------------------------------------------------------------

void LobbyForTable::StartSearch() {
    if (CGameSerach* search = context_.widgets.gameSearch.get()) search->StartSearch();
}

void LobbyForTable::StopGameSearch() {
    if (CGameSerach* search = context_.widgets.gameSearch.get()) search->StopSearch();
}

// ---- what happened to the screens ----------------------------------------------------------------------

void LobbyForTable::LocalPlayerMoved(int table) {
    if (table != -1) {
        if (CLobbyCtrl* lobby = context_.lobbyCtrl.get()) lobby->ExitLobby();
        // The bonus for inviting friends is offered in the lobby only.
        context_.widgets.DestroyInviteBonusDlg();
        return;
    }
    // Back in the lobby: the table's players panel goes, and the list the small form may
    // have hidden is the lobby's again.
    context_.widgets.RemovePlayerListTable();
    if (CPlayerList* list = context_.widgets.playerList.get()) list->setVisible(true);
}

void LobbyForTable::LobbyScreenShown() {
    // It stopped taking the pointer when the table screen opened over it.
    if (CLobbyCtrl* lobby = context_.lobbyCtrl.get()) {
        lobby->setVisible(true);
        lobby->setMouseEnabled(true);
    }
    LayOutLobby();
}

void LobbyForTable::LobbyScreenLaidOut() {
    LayOutLobby();
    // The how-to-play pop-up every login opens is centred again.
    FollowWindow();
}

// Play at the local player's table puts the rankings panel away: it would lie over the table.
void LobbyForTable::LocalPlayStarting() { context_.widgets.DestroyRankingsDlg(); }

void LobbyForTable::TableScreenMade(CGameCtrl& game) {
    // The level bar lies beneath the table view, as the screen's first child.
    game.myLevel = std::make_shared<CLevel>(context_);
    game.myLevel->setX(83);
    game.myLevel->setY(402);
    game.addChildAt(game.myLevel, 0);
    game.levelBar = game.myLevel;
    // Over the table view's top right; it shows itself while the player waits for a game.
    auto& panel = game.gamesremaining;
    panel = std::make_shared<CGamesRemaining>(context_);
    panel->setX(760 - panel->width() - 2);
    panel->setY(30);
    panel->setVisible(false);
    game.addChild(panel);
    game.gamesRemainingPanel = panel;
}

void LobbyForTable::TableScreenPlaced(const TableLobbyNeeds::TableScreenPlace& layout) {
    PlacePlayerListOnTable(layout.gameX, layout.gameY);
    // The table players panel does not follow the table screen: it goes with the chat's move there.
    context_.widgets.RemovePlayerListTable();
    PlaceGamesRemaining();
    PlaceLevelOnTable(layout.tableViewWidth, layout.tableViewHeight);
    FollowWindow();
}

void LobbyForTable::PlayerListFormChosen(TableLobbyNeeds::ListForm form) {
    CPlayerList* list = context_.widgets.playerList.get();
    if (!list) return;
    const Geometry& g = context_.geometry;
    kit::Sprite* tab = context_.widgets.playerListTab.get();
    if (form == TableLobbyNeeds::ListForm::Large) {
        // Up the screen's side from its bottom edge, over 60 % of its height, with its tabs.
        const int h = static_cast<int>(g._screenHeight * 0.6);
        const int rows = static_cast<int>(h / (g.gameScaleY * 60));
        list->Init(rows, 250 * g.gameScaleX, h);
        list->setY(g._screenHeight - list->m_height);
        if (tab) tab->setVisible(true);
        PlacePlayerListTab();
        list->setVisible(true);
        return;
    }
    // The strip below the table view; too low a strip shows no list. The player card is the
    // large form's: it goes as the list shrinks.
    context_.widgets.DestroyListProfileDisp();
    const double h = g._screenHeight - g._tableHeight;
    const int rows = static_cast<int>(h / (g.gameScaleY * 60));
    list->Init(rows, 250 * g.gameScaleX, h);
    list->setY(g._tableHeight);
    list->setVisible(h > 90);
    if (tab) tab->setVisible(false);
    PlacePlayerListTab();
}

// ---- questions -------------------------------------------------------------------------------------------

std::optional<TableLobbyNeeds::ListPlace> LobbyForTable::PlayerList() const {
    const CPlayerList* list = context_.widgets.playerList.get();
    if (!list) return std::nullopt;
    return TableLobbyNeeds::ListPlace{list->x(), list->y(), list->m_width, list->bOnMouseOver};
}

std::optional<kit::Rectangle> LobbyForTable::LobbyBoardTitleBox(const kit::DisplayObject& space) const {
    const CLobbyCtrl* lobby = context_.lobbyCtrl.get();
    const kit::DisplayObject* title =
        lobby && lobby->dailyRunoutsBoard ? lobby->dailyRunoutsBoard->titleText.get() : nullptr;
    if (!title) return std::nullopt;
    return title->getBounds(&space);
}

// ---- the lobby's widgets on the table screen ------------------------------------------------------------

void LobbyForTable::LayOutLobby() {
    if (CLobbyCtrl* lobby = context_.lobbyCtrl.get()) lobby->JoinLobby();
    if (CTableList* list = lobbyTableList(context_)) list->RefreshAll();
}

void LobbyForTable::FollowWindow() {
    context_.widgets.RakeItInDlgResize();
    context_.widgets.GatewayLayerResize();
    // Placed for the screen the player is on.
    if (CGameSerach* search = context_.widgets.gameSearch.get()) search->Resize();
}

void LobbyForTable::PlacePlayerListOnTable(double gameX, double gameY) {
    CPlayerList* shown = context_.widgets.playerList.get();
    if (!shown) return;
    const Geometry& g = context_.geometry;
    CPlayerList& list = *shown;
    list.Init(3, 250 * g.gameScaleX, 148 * g.gameScaleY);
    list.setX(gameX + g._tableWidth - list.m_width);
    list.setY(gameY + g._tableHeight - 20);
    PlacePlayerListTab();
}

void LobbyForTable::PlacePlayerListTab() {
    const CPlayerList* list = context_.widgets.playerList.get();
    kit::Sprite* tab = context_.widgets.playerListTab.get();
    if (!list || !tab) return;
    tab->setX(list->x());
    tab->setY(list->y() - tab->height());
}

void LobbyForTable::PlaceGamesRemaining() {
    CGameCtrl* game = context_.game.get();
    if (!game || !game->gamesremaining) return;
    const double scale = context_.geometry._scaleFactor;
    game->gamesremaining->setX(760 * scale - game->gamesremaining->width() - 2);
    game->gamesremaining->setY(30 * scale);
}

void LobbyForTable::PlaceLevelOnTable(double tableViewWidth, double tableViewHeight) {
    CGameCtrl* game = context_.game.get();
    if (!game || !game->myLevel || !game->myLevel->background) return;
    CLevel& level = *game->myLevel;
    level.FollowScale();
    const kit::DisplayObject& bg = *level.background;
    // Its text is taller than its bar in a wide window and reaches below it: the lower of
    // the two rests on the table view's bottom edge, above the chat.
    double bottom = bg.height();
    if (level.level_tf) bottom = std::max(bottom, level.level_tf->y() + level.level_tf->height());
    level.setX((tableViewWidth - bg.width()) * 0.5);
    level.setY(tableViewHeight - bottom - context_.geometry.gameScaleY);
    // Its text, once shown, keeps clear of the Stand button from the bar's new place.
    if (level.level_tf && !level.level_tf->text().empty()) level.Show(level.level, level.level_progress);
}
