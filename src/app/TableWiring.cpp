#include "app/TableWiring.h"

#include "app/CCommonCtrl.h"
#include "app/Main.h"
#include "app/Program.h"
#include "lobby/CGameSerach.h"
#include "session/FBSession.h"

namespace {

CCommonCtrl* tableCommon() { return Program::commonCtrl.get(); }

// One of the shared controller's own operations, while it exists.
void onCommon(void (CCommonCtrl::*op)()) {
    if (CCommonCtrl* c = tableCommon()) (c->*op)();
}

} // namespace

// ---- TableProgramNeeds: the shared controller and the program's screens ---------------------------------

void TableWiring::DestroyRankingsDlg() { onCommon(&CCommonCtrl::DestroyRankingsDlg); }

void TableWiring::DestroyProposeBetDlg() { onCommon(&CCommonCtrl::DestroyProposeBetDlg); }

void TableWiring::DestroyInviteBonusDlg() { onCommon(&CCommonCtrl::DestroyInviteBonusDlg); }

void TableWiring::CreateRakeItInDlg(int invitesSent, int type) {
    if (tableCommon()) tableCommon()->CreateRakeItInDlg(invitesSent, type);
}

void TableWiring::RakeItInDlgResize() { onCommon(&CCommonCtrl::RakeItInDlgResize); }

void TableWiring::DestroyListProfileDisp() { onCommon(&CCommonCtrl::DestroyListProfileDisp); }

void TableWiring::ResizeSharedDialogs() {
    CCommonCtrl* c = tableCommon();
    if (!c) return;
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

// ---- TableSessionNeeds: the session ---------------------------------------------------------------------

bool TableWiring::AdminMode() const { return Program::_fbSession && Program::_fbSession->adminMode == "admin"; }
