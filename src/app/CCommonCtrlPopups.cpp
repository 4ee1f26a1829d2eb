// CCommonCtrl, its rankings panel and its two pop-ups: the lobby makes, places and closes them.
#include "app/CCommonCtrl.h"

#include "app/Program.h"
#include "lobby/CRakeItIn.h"
#include "lobby/CCommunityTab.h"
#include "ui/PopupScale.h"

void CCommonCtrl::CreateRankingsDlg() { lobbyWidgets.CreateRankingsDlg(Program::_bAutoSize); }

void CCommonCtrl::DestroyRankingsDlg() { lobbyWidgets.DestroyRankingsDlg(); }

void CCommonCtrl::CreateInviteBonusDlg(int invitesSent) { lobbyWidgets.CreateInviteBonusDlg(invitesSent); }

void CCommonCtrl::DestroyInviteBonusDlg() { lobbyWidgets.DestroyInviteBonusDlg(); }

void CCommonCtrl::CreateRakeItInDlg(int invitesSent, int type) {
    if (Program::PLATFORM != "FLASH") return;
    lobbyWidgets.DestroyRakeItInDlg();
    // The help shows the same picture: a second copy of it under this one helps nobody.
    DestroyHelpDlg();
    lobbyWidgets.CreateRakeItInDlg(invitesSent, type);
    // Laid out at once by the rule every resize applies, so the first frame is the one every
    // later layout gives and a resize there and back returns it to the same place. (Placed by
    // the table's scale instead, in a large window at a table it stood past the right edge.)
    RakeItInDlgResize();
}

void CCommonCtrl::DestroyRakeItInDlg() { lobbyWidgets.DestroyRakeItInDlg(); }

void CCommonCtrl::RakeItInDlgResize() { lobbyWidgets.RakeItInDlgResize(); }
