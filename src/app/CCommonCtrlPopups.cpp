// CCommonCtrl, its rankings panel and its two pop-ups: opening, placing and closing them.
#include "app/CCommonCtrl.h"

#include "app/LobbyWiring.h"
#include "app/Program.h"
#include "lobby/gateway/CGatewayListTab.h"
#include "lobby/CRakeItIn.h"
#include "lobby/InviteBonus.h"
#include "lobby/Rankings.h"
#include "session/CCommunityTab.h"
#include "ui/PopupScale.h"

namespace {

// Takes a dialog off the controller, if it is still there.
void takeOff(kit::Sprite& layer, const std::shared_ptr<kit::DisplayObject>& dialog) {
    if (dialog && dialog->parent() == &layer) layer.removeChild(dialog);
}

} // namespace

void CCommonCtrl::CreateRankingsDlg() {
    DestroyRankingsDlg();
    rankingsDlg = std::make_shared<Rankings>(LobbyWiring::Context());
    if (myTableIdx == -1) {
        rankingsDlg->setX(Program::gameScaleX * 60);
        rankingsDlg->setY(Program::gameScaleY * 160);
    } else if (Program::_bAutoSize) {
        rankingsDlg->setX(Program::_tableWidth * 0.5 - rankingsDlg->width() * 0.5);
        rankingsDlg->setY(Program::_scaleFactor * 60);
    } else {
        rankingsDlg->setX(Program::gameScaleX * 100);
        rankingsDlg->setY(Program::gameScaleY * 60);
    }
    addChild(rankingsDlg);
    // Taking the panel's place in the child list puts the pop-up just above it.
    if (rakeitinDlg && rakeitinDlg->parent() == this) setChildIndex(rakeitinDlg, getChildIndex(rankingsDlg));
}

void CCommonCtrl::DestroyRankingsDlg() {
    if (!rankingsDlg) return;
    const std::shared_ptr<Rankings> panel = std::move(rankingsDlg);
    rankingsDlg.reset();
    panel->Destroy();
    takeOff(*this, panel);
}

void CCommonCtrl::CreateInviteBonusDlg(int invitesSent) {
    DestroyInviteBonusDlg();
    inviteBonusDlg = std::make_shared<InviteBonus>(LobbyWiring::Context(), invitesSent);
    inviteBonusDlg->setX(165 * Program::_scaleFactor);
    inviteBonusDlg->setY(80 * Program::_scaleFactor);
    addChild(inviteBonusDlg);
}

void CCommonCtrl::DestroyInviteBonusDlg() {
    if (!inviteBonusDlg) return;
    const std::shared_ptr<InviteBonus> popup = std::move(inviteBonusDlg);
    inviteBonusDlg.reset();
    takeOff(*this, popup);
}

void CCommonCtrl::CreateRakeItInDlg(int invitesSent, int type) {
    if (Program::PLATFORM != "FLASH") return;
    // One at a time: a pop-up left under a newer one could never be closed, as the cross
    // would only ever reach the newer one.
    DestroyRakeItInDlg();
    // The help shows the same picture: a second copy of it under this one helps nobody.
    DestroyHelpDlg();
    rakeitinDlg = std::make_shared<CRakeItIn>(LobbyWiring::Context(), invitesSent, type);
    addChild(rakeitinDlg);
    // Laid out at once by the rule every resize applies, so the first frame is the one every
    // later layout gives and a resize there and back returns it to the same place. (Placed by
    // the table's scale instead, in a large window at a table it stood past the right edge.)
    RakeItInDlgResize();
}

void CCommonCtrl::DestroyRakeItInDlg() {
    if (!rakeitinDlg) return;
    const std::shared_ptr<CRakeItIn> popup = std::move(rakeitinDlg);
    rakeitinDlg.reset();
    popup->RemoveEventListeners();
    takeOff(*this, popup);
}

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
