#include "app/TableWiring.h"

#include "app/Areas.h"
#include "lobby/LobbyWidgets.h"
#include "app/Main.h"
#include "app/Program.h"
#include "lobby/CLevel.h"
#include "money/MoneyArea.h"
#include "session/FBSession.h"
#include "table/CGameCtrl.h"

namespace {

// The pop-up after a match asks for invites only while the player has sent few.
constexpr int kInvitesAskedUntil = 20;

} // namespace

// ---- TableProgramNeeds: the program's screens -----------------------------------------------------------

void TableWiring::RemoveLobbyCtrl() { Main::RemoveLobbyCtrl(); }

// ---- TableProgramNeeds: the table screen's moments, told to the owners of what follows them --------------

void TableWiring::TableScreenOpening() {
    Main::CreateGameShell();
    // An offer made in the lobby has no table to be answered at any more. Money owns the offer.
    if (MoneyArea* money = Main::areas ? Main::areas->moneyArea.get() : nullptr) money->DestroyProposeBetDlg();
    if (Program::gameCtrl && Program::gameCtrl->myLevel) Program::gameCtrl->myLevel->Init();
}

void TableWiring::LocalMatchEnded(int invitesSent) {
    if (invitesSent >= kInvitesAskedUntil) return;
    // The lobby lays the how-to-play pop-up out and closes an open help under it.
    if (Main::areas) Main::areas->lobbyWidgets->CreateRakeItInDlg(invitesSent, 1);
}

// ---- TableSessionNeeds: the session ---------------------------------------------------------------------

bool TableWiring::AdminMode() const { return Program::_fbSession && Program::_fbSession->adminMode == "admin"; }
