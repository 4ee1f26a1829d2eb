#include "app/TableWiring.h"

#include "app/CCommonCtrl.h"
#include "app/Main.h"
#include "app/Program.h"
#include "lobby/CLevel.h"
#include "session/FBSession.h"
#include "table/CGameCtrl.h"

namespace {

CCommonCtrl* tableCommon() { return Program::commonCtrl.get(); }

// One of the shared controller's own operations, while it exists: each hands over to the
// pop-up's owner.
void onCommon(void (CCommonCtrl::*op)()) {
    if (CCommonCtrl* c = tableCommon()) (c->*op)();
}

// The pop-up after a match asks for invites only while the player has sent few.
constexpr int kInvitesAskedUntil = 20;

} // namespace

// ---- TableProgramNeeds: the program's screens -----------------------------------------------------------

void TableWiring::RemoveLobbyCtrl() { Main::RemoveLobbyCtrl(); }

// ---- TableProgramNeeds: the table screen's moments, told to the owners of what follows them --------------

void TableWiring::TableScreenOpening() {
    Main::CreateGameShell();
    // An offer made in the lobby has no table to be answered at any more.
    onCommon(&CCommonCtrl::DestroyProposeBetDlg);
    if (Program::gameCtrl && Program::gameCtrl->myLevel) Program::gameCtrl->myLevel->Init();
}

void TableWiring::LocalMatchEnded(int invitesSent) {
    if (invitesSent >= kInvitesAskedUntil) return;
    if (CCommonCtrl* c = tableCommon()) c->CreateRakeItInDlg(invitesSent, 1);
}

// ---- TableSessionNeeds: the session ---------------------------------------------------------------------

bool TableWiring::AdminMode() const { return Program::_fbSession && Program::_fbSession->adminMode == "admin"; }
