#include "lobby/LobbyWidgets.h"

#include "base/Geometry.h"
#include "comms/CProfile.h"
#include "kit/Sprite.h"
#include "kit/Trace.h"
#include "lobby/CBanners.h"
#include "lobby/CCommunityTab.h"
#include "lobby/CGameSerach.h"
#include "lobby/CGatewayLayer.h"
#include "lobby/CListProfileDisp.h"
#include "lobby/CRakeItIn.h"
#include "lobby/InviteBonus.h"
#include "lobby/LobbyContext.h"
#include "lobby/Rankings.h"
#include "lobby/gateway/CGatewayListTab.h"
#include "lobby/playerList/CListTab.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "lobby/playerList/CPlayerListTable.h"
#include "table/TableDialogs.h"
#include "ui/PopupScale.h"

#include <cmath>
#include <utility>

namespace {

// Takes a widget off the layer, if it is still there.
void takeOffLayer(kit::Sprite* layer, const std::shared_ptr<kit::DisplayObject>& widget) {
    if (layer && widget && widget->parent() == layer) layer->removeChild(widget);
}

// The lobby makes its "Lobby Select" and community tabs anew each time it is laid out. Each goes
// where the first layout put it, just above the player list's tab, and so under every pop-up,
// dialog and cover opened on the layer meanwhile (a how-to-play pop-up opened at a table's end
// is still open when the lobby is laid out on the way back): laid on top, it covered them and
// took the presses on their edges.
void layTab(kit::Sprite& layer, const std::shared_ptr<kit::DisplayObject>& listTab,
            const std::shared_ptr<kit::DisplayObject>& tab) {
    if (listTab && listTab->parent() == &layer)
        layer.addChildAt(tab, layer.getChildIndex(listTab) + 1);
    else
        layer.addChild(tab);
}

} // namespace

void LobbyWidgets::LayLists(kit::Sprite& layer, LobbyContext& context, int listLobbyWidth) {
    layer_ = &layer;
    context_ = &context;
    const Geometry& g = context.geometry;
    profileData = std::make_shared<CProfile>();
    bListProfileDispAdded = false;
    connection.reset();
    gatewaylayer.reset();
    playerListTable.reset();
    rankingsDlg.reset();
    inviteBonusDlg.reset();
    rakeitinDlg.reset();
    g_lobbyTableListWidth = static_cast<int>(std::floor(g.stageWidth / 2 + 0.5));
    g_lobbyTableListHeight = static_cast<int>(std::floor(8 * std::floor(45 * g.gameScaleY + 0.5) + 0.5));
    const int listWidth = static_cast<int>(250 * g.gameScaleX);
    playerList = std::make_shared<CPlayerList>(context, listWidth, 10, listLobbyWidth, 406);
    playerList->setName("playerList");
    layer.addChild(playerList);
    playerListTab = std::make_shared<CListTab>(context, listWidth, static_cast<int>(20 * g.gameScale));
    playerListTab->setName("playerListTab");
    playerListTab->setX(playerList->x());
    playerListTab->setY(playerList->y() - playerListTab->height());
    layer.addChild(playerListTab);
    gatewayListTab = std::make_shared<CGatewayListTab>(context, 120, 20 * g.gameScaleY);
    gatewayListTab->setName("gatewayListTab");
    gatewayListTab->setX(135);
    gatewayListTab->setY(playerList->y() - gatewayListTab->height());
    layer.addChild(gatewayListTab);
}

void LobbyWidgets::LayBanners() {
    if (!layer_) return;
    // The lobby moves the strip to where its news banners show.
    banners = std::make_shared<CBanners>();
    banners->setX(0);
    banners->setY(586);
    layer_->addChild(banners);
}

void LobbyWidgets::LayCommunityTab() {
    if (!layer_ || !context_) return;
    const Geometry& g = context_->geometry;
    communityTab = std::make_shared<CCommunityTab>(g, 120, 20 * g.gameScaleY);
    communityTab->setName("communityTab");
    communityTab->setX(6);
    communityTab->setY((playerList ? playerList->y() : 0) - communityTab->height());
    layer_->addChild(communityTab);
}

void LobbyWidgets::CreateCommunityTab() {
    DestroyCommunityTab();
    if (!layer_ || !context_) return;
    const Geometry& g = context_->geometry;
    communityTab = std::make_shared<CCommunityTab>(g, 150 * g.gameScaleX, 25 * g.gameScaleY);
    communityTab->setName("communityTab");
    communityTab->setX(6);
    communityTab->setY((playerList ? playerList->y() : 0) - communityTab->height());
    layTab(*layer_, playerListTab, communityTab);
}

void LobbyWidgets::DestroyCommunityTab() {
    takeOffLayer(layer_, communityTab);
    communityTab.reset();
}

void LobbyWidgets::LaySearch() {
    if (!layer_) return;
    gameSearch = std::make_shared<CGameSerach>(*context_);
    gameSearch->setName("gameSearch");
    layer_->addChild(gameSearch);
    listProfileDisp = std::make_shared<CListProfileDisp>(*context_);
}

void LobbyWidgets::Release(const kit::Sprite& layer) {
    if (layer_ != &layer) return;
    layer_ = nullptr;
    playerList.reset();
    playerListTab.reset();
    playerListTable.reset();
    gatewayListTab.reset();
    communityTab.reset();
    banners.reset();
    gameSearch.reset();
    profileData.reset();
    listProfileDisp.reset();
    bListProfileDispAdded = false;
    g_lobbyTableListWidth = g_lobbyTableListHeight = 0;
    connection.reset();
    gatewaylayer.reset();
    rankingsDlg.reset();
    inviteBonusDlg.reset();
    rakeitinDlg.reset();
}

// ---- the player list's panels ---------------------------------------------------------------------

bool LobbyWidgets::PlayerListTabMouseOver() const {
    const auto* tab = dynamic_cast<const CListTab*>(playerListTab.get());
    return tab && tab->m_bMouseOver;
}

void LobbyWidgets::CreateListProfileDisp(double x, double y, int id) {
    if (!layer_ || !playerList || !listProfileDisp) return;
    for (int slot = 0; slot < playerList->m_max; ++slot) {
        const CPlayerListObj* row = playerList->Row(slot);
        if (!row || row->m_idx != id) continue;
        listProfileDisp->setX(x);
        listProfileDisp->setY(y);
        KIT_TRACE("CCommonCtrl", "CreateListProfileDisp",
                  "CreateListProfileDisp - pIdx: " + std::to_string(slot) + ", m_name: " + row->m_name);
        profileData->mouseoverUID = row->m_uid;
        profileData->mouseoverName = row->m_name;
        profileData->mouseoverSex = row->m_sex;
        profileData->sex = row->m_sex;
        profileData->mouseoverPicUrl = row->m_picBig.value_or("");
        listProfileDisp->UpdateProfileImage(slot);
        listProfileDisp->UpdateStats();
        if (!bListProfileDispAdded) {
            layer_->addChild(listProfileDisp);
            listProfileDisp->AddChildren();
            bListProfileDispAdded = true;
        }
        return;
    }
}

void LobbyWidgets::DestroyListProfileDisp() {
    if (!layer_ || !bListProfileDispAdded || !listProfileDisp) return;
    listProfileDisp->RemoveChildren();
    if (layer_->contains(listProfileDisp)) layer_->removeChild(listProfileDisp);
    bListProfileDispAdded = false;
}

void LobbyWidgets::AddPlayerListTable() {
    if (!layer_ || playerListTable) return;
    playerListTable = std::make_shared<CPlayerListTable>(*context_, context_->local.tableIdx);
    layer_->addChild(playerListTable);
}

void LobbyWidgets::RemovePlayerListTable() {
    if (!playerListTable) return;
    if (kit::DisplayObjectContainer* parent = playerListTable->parent()) parent->removeChild(playerListTable);
    playerListTable.reset();
}

// ---- the lobby-selection window and its tab -----------------------------------------------------------

void LobbyWidgets::CreateGatewayLayer(bool force) {
    if (!layer_) return;
    if (gatewaylayer) gatewaylayer->Destroy();
    DestroyGatewayLayer();
    gatewaylayer = std::make_shared<CGatewayLayer>(*context_, force);
    layer_->addChild(gatewaylayer);
}

void LobbyWidgets::GatewayLayerResize() {
    if (!gatewaylayer || !layer_) return;
    gatewaylayer->Relayout();
}

void LobbyWidgets::DestroyGatewayLayer() {
    if (!gatewaylayer) return;
    if (gatewaylayer->parent()) gatewaylayer->parent()->removeChild(gatewaylayer);
    gatewaylayer.reset();
}

void LobbyWidgets::CreateGatewayListTab() {
    if (!layer_) return;
    DestroyGatewayListTab();
    const Geometry& g = context_->geometry;
    gatewayListTab = std::make_shared<CGatewayListTab>(*context_, 150 * g.gameScaleX, 25 * g.gameScaleY);
    gatewayListTab->setName("gatewayListTab");
    gatewayListTab->setX(170 * g.gameScaleX);
    if (playerList) gatewayListTab->setY(playerList->y() - gatewayListTab->height());
    layTab(*layer_, playerListTab, gatewayListTab);
}

void LobbyWidgets::DestroyGatewayListTab() {
    if (!gatewayListTab) return;
    if (layer_ && layer_->contains(gatewayListTab)) layer_->removeChild(gatewayListTab);
    gatewayListTab.reset();
}

// ---- the rankings panel and the two pop-ups -----------------------------------------------------------
// A handler of the closed object may still be running: the kit keeps it alive to the end of
// that dispatch.

void LobbyWidgets::CreateRankingsDlg(bool autoSize) {
    if (!layer_) return;
    DestroyRankingsDlg();
    const Geometry& g = context_->geometry;
    rankingsDlg = std::make_shared<Rankings>(*context_);
    if (context_->local.InLobby()) {
        rankingsDlg->setX(g.gameScaleX * 60);
        rankingsDlg->setY(g.gameScaleY * 160);
    } else if (autoSize) {
        rankingsDlg->setX(g._tableWidth * 0.5 - rankingsDlg->width() * 0.5);
        rankingsDlg->setY(g._scaleFactor * 60);
    } else {
        rankingsDlg->setX(g.gameScaleX * 100);
        rankingsDlg->setY(g.gameScaleY * 60);
    }
    layer_->addChild(rankingsDlg);
    // Taking the panel's place in the child list puts the pop-up just above it.
    if (rakeitinDlg && rakeitinDlg->parent() == layer_)
        layer_->setChildIndex(rakeitinDlg, layer_->getChildIndex(rankingsDlg));
}

void LobbyWidgets::DestroyRankingsDlg() {
    if (!rankingsDlg) return;
    const std::shared_ptr<Rankings> panel = std::exchange(rankingsDlg, nullptr);
    panel->Destroy();
    takeOffLayer(layer_, panel);
}

void LobbyWidgets::CreateInviteBonusDlg(int invitesSent) {
    if (!layer_) return;
    DestroyInviteBonusDlg();
    const double scale = context_->geometry._scaleFactor;
    inviteBonusDlg = std::make_shared<InviteBonus>(*context_, invitesSent);
    inviteBonusDlg->setX(165 * scale);
    inviteBonusDlg->setY(80 * scale);
    layer_->addChild(inviteBonusDlg);
}

void LobbyWidgets::DestroyInviteBonusDlg() {
    if (!inviteBonusDlg) return;
    const std::shared_ptr<InviteBonus> popup = std::exchange(inviteBonusDlg, nullptr);
    takeOffLayer(layer_, popup);
}

void LobbyWidgets::CreateRakeItInDlg(int invitesSent, int type) {
    if (!context_ || context_->platform != "FLASH") return;
    // One at a time: a pop-up left under a newer one could never be closed, as the cross
    // would only ever reach the newer one.
    DestroyRakeItInDlg();
    // The help shows the same picture: a second copy of it under this one helps nobody.
    if (context_->tableDialogs) context_->tableDialogs->DestroyHelpDlg();
    if (!layer_) return;
    rakeitinDlg = std::make_shared<CRakeItIn>(*context_, invitesSent, type);
    layer_->addChild(rakeitinDlg);
    // Laid out at once by the rule every resize applies, so the first frame is the one every
    // later layout gives and a resize there and back returns it to the same place. (Placed by
    // the table's scale instead, in a large window at a table it stood past the right edge.)
    RakeItInDlgResize();
}

void LobbyWidgets::DestroyRakeItInDlg() {
    if (!rakeitinDlg) return;
    const std::shared_ptr<CRakeItIn> popup = std::exchange(rakeitinDlg, nullptr);
    popup->RemoveEventListeners();
    takeOffLayer(layer_, popup);
}

void LobbyWidgets::RakeItInDlgResize() {
    if (!rakeitinDlg || !context_) return;
    const Geometry& g = context_->geometry;
    const double scale = popupscale::ForWindow(g.stageWidth, g.stageHeight);
    rakeitinDlg->setScaleX(scale);
    rakeitinDlg->setScaleY(scale);
    rakeitinDlg->setX(g._screenWidth * 0.5 - rakeitinDlg->width() * 0.5);
    rakeitinDlg->setY(g._screenHeight * 0.5 - rakeitinDlg->height() * 0.5);
}
