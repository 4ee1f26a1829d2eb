// CCommonCtrl, its rankings panel and its two pop-ups: the lobby makes and closes them; the
// how-to-play pop-up is placed here, with the tabs of this layer.
#include "app/CCommonCtrl.h"

#include "app/Program.h"
#include "lobby/gateway/CGatewayListTab.h"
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

void CCommonCtrl::RakeItInDlgResize() {
    if (!rakeitinDlg) return;
    const double scale = popupscale::ForWindow(Program::stageWidth, Program::stageHeight);
    rakeitinDlg->setScaleX(scale);
    rakeitinDlg->setScaleY(scale);
    rakeitinDlg->setX(Program::_screenWidth * 0.5 - rakeitinDlg->width() * 0.5);
    rakeitinDlg->setY(Program::_screenHeight * 0.5 - rakeitinDlg->height() * 0.5);
    // The lobby makes its tabs anew on each of its layouts, on top of this controller's
    // children: the open pop-up goes back above them, or "Lobby Select" would take the presses
    // on the pop-up's top edge.
    for (const std::shared_ptr<kit::DisplayObject>& tab :
         {std::shared_ptr<kit::DisplayObject>(gatewayListTab), std::shared_ptr<kit::DisplayObject>(communityTab)})
        if (tab && tab->parent() == this && rakeitinDlg->parent() == this &&
            getChildIndex(tab) > getChildIndex(rakeitinDlg))
            setChildIndex(rakeitinDlg, getChildIndex(tab));
}
