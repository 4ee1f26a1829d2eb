#include "app/TableWiring.h"

#include "app/Areas.h"
#include "lobby/LobbyWidgets.h"
#include "app/Main.h"
#include "app/Program.h"
#include "chat/ChatArea.h"
#include "lobby/CGamesRemaining.h"
#include "lobby/CLevel.h"
#include "lobby/LobbyForTable.h"
#include "money/MoneyArea.h"
#include "session/FBSession.h"
#include "table/CGameCtrl.h"

namespace {

// The pop-up after a match asks for invites only while the player has sent few.
constexpr int kInvitesAskedUntil = 20;

// ---- the program's answers: the table screen's moments, told to the owners of what follows them ----

void TableScreenOpening() {
    Main::CreateGameShell();
    // An offer made in the lobby has no table to be answered at any more. Money owns the offer.
    if (MoneyArea* money = Main::areas ? Main::areas->moneyArea.get() : nullptr) money->DestroyProposeBetDlg();
    if (Program::gameCtrl && Program::gameCtrl->myLevel) Program::gameCtrl->myLevel->Init();
}

void LocalMatchEnded(int invitesSent) {
    if (invitesSent >= kInvitesAskedUntil) return;
    // The lobby lays the how-to-play pop-up out and closes an open help under it.
    if (Main::areas) Main::areas->lobbyWidgets->CreateRakeItInDlg(invitesSent, 1);
}

bool AdminMode() { return Program::_fbSession && Program::_fbSession->adminMode == "admin"; }

} // namespace

TableWiring::TableWiring(LobbyForTable& l, MoneyArea& m, ChatArea& c) {
    // ---- the program's screens, and the session ---------------------------------------------------------
    program.lobbyScreenDone = [] { Main::RemoveLobbyCtrl(); };
    program.tableScreenOpening = [] { TableScreenOpening(); };
    program.localMatchEnded = [](int invitesSent) { LocalMatchEnded(invitesSent); };
    session.inAdminMode = [] { return AdminMode(); };

    // ---- the lobby ----------------------------------------------------------------------------------------
    lobby.screen.tableScreenMade = [&l](CGameCtrl& game) { l.TableScreenMade(game); };
    lobby.playerTableChanged = [&l](const std::string& uid, int table) { l.UpdatePlayerListTable(uid, table); };
    lobby.playerRatingChanged = [&l](const std::string& uid) { l.UpdateRating(uid); };
    lobby.playersFiguresChanged = [&l](const std::optional<std::string>& uid1,
                                       const std::optional<std::string>& uid2) {
        l.PlayersFiguresChanged(uid1, uid2);
    };
    lobby.tableSeatsChanged = [&l](int table, const std::optional<std::string>& seat1,
                                   const std::optional<std::string>& seat2) {
        l.UpdateTableListSeats(table, seat1, seat2);
    };
    lobby.gameSearchAsked = [&l] { l.StartSearch(); };
    lobby.gameSearchOver = [&l] { l.StopGameSearch(); };
    lobby.localPlayerMoved = [&l](int table) { l.LocalPlayerMoved(table); };
    lobby.lobbyScreenShown = [&l] { l.LobbyScreenShown(); };
    lobby.localPlayStarting = [&l] { l.LocalPlayStarting(); };
    lobby.lobbyScreenLaidOut = [&l] { l.LobbyScreenLaidOut(); };
    lobby.tableScreenPlaced = [&l](const TableLobbyNeeds::TableScreenPlace& place) { l.TableScreenPlaced(place); };
    lobby.playerListFormChosen = [&l](TableLobbyNeeds::ListForm form) { l.PlayerListFormChosen(form); };
    lobby.playerListPlace = [&l] { return l.PlayerList(); };
    lobby.lobbyBoardTitle = [&l](const kit::DisplayObject& space) { return l.LobbyBoardTitleBox(space); };

    // ---- money --------------------------------------------------------------------------------------------
    money.screen.tableScreenMade = [&m](CGameCtrl& game) { m.TableScreenMade(game); };
    // The games-remaining panel steps each frame at a table before money's store and bet tab; it
    // is the lobby's, which money may not include, so it steps here before money's own.
    money.screen.tableScreenFrame = [&m] {
        if (Program::gameCtrl && Program::gameCtrl->gamesremaining) Program::gameCtrl->gamesremaining->Process();
        m.TableScreenFrame();
    };
    money.screen.tableScreenLaidOut = [&m](const TableScreenLayout& layout) { m.TableScreenLaidOut(layout); };
    money.screen.localTableSettled = [&m](int table) { m.LocalTableSettled(table); };
    money.tableBetReported = [&m](int table, int bet, int seat) { m.UpdateBet(table, bet, seat); };
    money.tableBetReset = [&m](int table, int bet) { m.ResetBet(table, bet); };
    money.bettingAllowed = [&m](bool open) { m.BettingOpen(open); };
    money.matchStarted = [&m] { m.MatchStarted(); };
    money.matchEnded = [&m](int bet, int toX, int toY) { m.MatchOver(bet, toX, toY); };
    money.shopOpen = [&m] { return m.ShopShown(); };
    money.betOffered = [&m](int table, int amount, int seat) { m.ProposeBet(table, amount, seat); };
    money.betStatusSaid = [&m](const std::string& text, int size) { m.ShowBetStatus(text, size); };
    money.shopItem = [&m](TableMoneyNeeds::Shelf shelf, int item) { return m.ShopItem(shelf, item); };
    money.itemChosen = [&m](TableMoneyNeeds::Shelf shelf, int item) { m.ItemChosen(shelf, item); };

    // ---- the chat -----------------------------------------------------------------------------------------
    chat.screen.tableScreenLaidOut = [&c](const TableScreenLayout& layout) { c.TableScreenLaidOut(layout); };
    chat.screen.tableScreenLeft = [&c] { c.TableScreenLeft(); };
    chat.screen.localTableChanged = [&c](int table) { c.LocalTableChanged(table); };
    chat.screen.localTableSettled = [&c](int table) { c.LocalTableSettled(table); };
    chat.joinLine = [&c](const std::string& name, int table, int previousTable) {
        c.PostJoinLine(name, table, previousTable);
    };
    chat.chatButtonPressed = [&c](kit::Stage* stage) { c.ChatButtonPressed(stage); };
}
