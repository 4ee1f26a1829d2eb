// CCommonCtrl, its rankings panel and its two pop-ups: the lobby makes, places and closes them.
#include "app/CCommonCtrl.h"

#include "app/Program.h"
#include "lobby/CRakeItIn.h"
#include "lobby/CCommunityTab.h"
#include "ui/PopupScale.h"

// Program::_bAutoSize is read here at the call, so callers need not know about it; the other calls
// in this part hand on only what they were given.
void CCommonCtrl::CreateRankingsDlg() { lobbyWidgets.CreateRankingsDlg(Program::_bAutoSize); }

void CCommonCtrl::DestroyRankingsDlg() { lobbyWidgets.DestroyRankingsDlg(); }

void CCommonCtrl::CreateInviteBonusDlg(int invitesSent) { lobbyWidgets.CreateInviteBonusDlg(invitesSent); }

void CCommonCtrl::DestroyInviteBonusDlg() { lobbyWidgets.DestroyInviteBonusDlg(); }

// Both values go on unchecked and in the same order; ControllerHooks::CreateRakeItInDlg reaches
// the dialog through here.
void CCommonCtrl::CreateRakeItInDlg(int invitesSent, int type) { lobbyWidgets.CreateRakeItInDlg(invitesSent, type); }

void CCommonCtrl::DestroyRakeItInDlg() { lobbyWidgets.DestroyRakeItInDlg(); }

void CCommonCtrl::RakeItInDlgResize() { lobbyWidgets.RakeItInDlgResize(); }
