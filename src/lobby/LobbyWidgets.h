#pragma once
// LobbyWidgets: the lobby's widgets that lie on the shared layer (the shared controller) on
// both screens: the online-player list, its sort tabs and the table players panel, the
// "Lobby Select" tab and the lobby-selection window, the banner strip, the quick-match search,
// the player card and the record of the player the lobby shows, the rankings panel and the two
// pop-ups. The lobby makes, shows and ends them here; the shared controller's operations of
// the same names forward to these.
//
// One for the run, made by app before the first frame. Each new shared layer has a fresh set
// laid on itself (Lay...), and its end ends them (Release), so the widgets live as long as the
// layer they lie on, and without a layer every operation does nothing.
#include <memory>

class CBanners;
class CCommunityTab;
class CConnectCtrl;
class CGameSerach;
class CGatewayLayer;
class CGatewayListTab;
class CListProfileDisp;
class CPlayerList;
class CProfile;
class CRakeItIn;
class InviteBonus;
class Rankings;
struct LobbyContext;
namespace kit {
class Sprite;
}

class LobbyWidgets {
public:
    // The layer the widgets lie on; null before the first and after its end.
    kit::Sprite* layer() const { return layer_; }

    // ---- made with the layer -------------------------------------------------------------------
    std::shared_ptr<CPlayerList> playerList;        // the online-player list
    std::shared_ptr<kit::Sprite> playerListTab;     // the player list's sort tabs (a CListTab)
    std::shared_ptr<kit::Sprite> playerListTable;   // the table players panel (a CPlayerListTable), when shown
    std::shared_ptr<CGatewayListTab> gatewayListTab;
    // The "Community Page" tab above the player list; the lobby replaces it on each entry.
    std::shared_ptr<CCommunityTab> communityTab;
    // The banner strip the lobby fills from the web server's news; hidden at a table.
    std::shared_ptr<CBanners> banners;
    std::shared_ptr<CGameSerach> gameSearch;        // the quick-match search panel
    // The player the lobby's profile panel shows (friendUID) and the pointer is over.
    std::shared_ptr<CProfile> profileData;
    // The player profile card, made once and kept; on the display while bListProfileDispAdded.
    std::shared_ptr<CListProfileDisp> listProfileDisp;
    bool bListProfileDispAdded = false;
    // The lobby's table list size: half the stage wide, eight rows of 45 × gameScaleY high;
    // set when the layer is made and by every lobby lay-out.
    int g_lobbyTableListWidth = 0;
    int g_lobbyTableListHeight = 0;
    // The layer's connection control, which the lobby-selection window's rows read and connect
    // through; the layer's own, so it ends with the layer.
    std::weak_ptr<CConnectCtrl> connection;

    // ---- opened and closed on the way ------------------------------------------------------
    std::shared_ptr<CGatewayLayer> gatewaylayer;  // the open lobby-selection window, or null
    std::shared_ptr<Rankings> rankingsDlg;
    std::shared_ptr<InviteBonus> inviteBonusDlg;
    std::shared_ptr<CRakeItIn> rakeitinDlg;

    // A fresh set on a new layer, in the order of its children: the record of the shown player,
    // the list (listLobbyWidth wide in the lobby), its sort tabs and the "Lobby Select" tab.
    void LayLists(kit::Sprite& layer, LobbyContext& context, int listLobbyWidth);
    // The banner strip, then (LaySearch) the search panel and the card, each over what the
    // layer holds by then.
    void LayBanners();
    // The layer's first "Community Page" tab, 120 x 20 scaled (LayCommunityTab, between the
    // lists and the banners); each lobby entry replaces it with one of 150 x 25 scaled
    // (CreateCommunityTab, on the layer's top). Either lies at x 6, its bottom on the player
    // list's top.
    void LayCommunityTab();
    void CreateCommunityTab();
    void DestroyCommunityTab();
    void LaySearch();
    // The end of that layer: every widget with it. Nothing for a layer whose set was replaced.
    void Release(const kit::Sprite& layer);

    // ---- the player list's panels ------------------------------------------------------------------
    // Whether the pointer is over the sort tabs.
    bool PlayerListTabMouseOver() const;
    // The profile card of the player-list row whose user index (m_idx) is id, at (x, y): the
    // card is refilled with that row's player and shown if it is not; nothing without a row.
    void CreateListProfileDisp(double x, double y, int id);
    void DestroyListProfileDisp();
    // Shows the table players panel for the local player's table, unless one is shown.
    void AddPlayerListTable();
    void RemovePlayerListTable();

    // ---- the lobby-selection window and its tab ----------------------------------------------------
    // Replaces any open window with a new one (the old one taken down first, its page request
    // with it); a forced window has no close cross.
    void CreateGatewayLayer(bool force);
    void DestroyGatewayLayer();
    // An open lobby-selection window follows the window's new size (each layout calls it, after
    // the how-to-play pop-up's, so a pop-up opened over the window stays over it).
    void GatewayLayerResize();
    // The lobby's "Lobby Select" tab, its bottom on the player list's top; replaces any tab.
    // Like the community tab it lies just above the player list's tabs, under anything opened
    // on the layer since.
    void CreateGatewayListTab();
    void DestroyGatewayListTab();

    // ---- the rankings panel and the two pop-ups ----------------------------------------------------
    // Each Create replaces an open one of its kind; each Destroy with none open does nothing.
    // The rankings panel, empty, in the lobby at (60, 160) and at a table at (100, 60) scaled
    // (with autoSize centred over the table); an open how-to-play pop-up stays above it.
    void CreateRankingsDlg(bool autoSize);
    void DestroyRankingsDlg();
    void CreateInviteBonusDlg(int invitesSent);
    void DestroyInviteBonusDlg();
    // The how-to-play pop-up (type 0 without the counter line), on the platform "FLASH" only:
    // on the layer's top, replacing an open one, and centred at the pop-ups' scale as every
    // layout places it; it closes an open help, which shows the same picture.
    void CreateRakeItInDlg(int invitesSent, int type);
    void DestroyRakeItInDlg();
    // The open how-to-play pop-up centred on the screen at the window's pop-up scale; nothing
    // with none open.
    void RakeItInDlgResize();

private:
    kit::Sprite* layer_ = nullptr;
    LobbyContext* context_ = nullptr;
};
