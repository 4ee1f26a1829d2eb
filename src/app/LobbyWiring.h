#pragma once
// LobbyWiring: what the lobby asks of the other areas (LobbyNeeds), answered from the
// program's objects as they stand at each call, so it serves every lobby widget whenever it
// is made: by the start-up (Areas), by the shared controller, or alone in a test.
#include "lobby/LobbyContext.h"
#include "lobby/LobbyNeeds.h"

class LobbyWiring final : public LobbyNeeds {
public:
    // The program's lobby context: its geometry and settings and this wiring. One for the
    // run, ended after every display object.
    static LobbyContext& Context();

    Shell* shell() override;
    Users* users() override;
    const Profile* me() override;
    CGameCtrl* game() override;
    CTableCtrl* tables() override;
    CLobbyCtrl* lobbyCtrl() override;

    std::optional<int> myTableIdx() override;
    kit::Sprite* sharedLayer() override;
    CPlayerList* playerList() override;
    kit::Sprite* playerListTab() override;
    kit::Sprite* playerListTable() override;
    CProfile* profileData() override;
    CGameSerach* gameSearch() override;
    CBanners* banners() override;
    CGatewayLayer* gatewayLayer() override;
    std::optional<Size> lobbyTableListSize() override;
    void SetLobbyTableListSize(Size size) override;

    void CreateListProfileDisp(double x, double y, int id) override;
    void DestroyListProfileDisp() override;
    void CreateGatewayLayer(bool force) override;
    void DestroyGatewayLayer() override;
    void CreateGatewayListTab() override;
    void DestroyGatewayListTab() override;
    void CreateCommunityTab() override;
    void DestroyCommunityTab() override;
    void DestroyBetAward() override;
    void DestroyBetStars() override;
    void DestroyRankingsDlg() override;
    void DestroyRakeItInDlg() override;
    void DestroyInviteBonusDlg() override;
    std::optional<int> lobbyMaxPlayers() override;
    void ConnectToServer(const std::string& host, int port) override;

    std::string VCashFormat(long long cents) override;

    void AddChat() override;
    double IMBarHeight() override;
    void SetIMBarHeight(double height) override;
    void PlaceChatInLobby(double stageHeight) override;
    bool ChatHistoryBox(kit::Rectangle& box, double& scrollBarColumn) override;
    double ChatEditWidth() override;
    bool SendEditBox(kit::Rectangle& box) override;
    void ChatLeavesLobby() override;
    void ChatGreeting(const std::string& text, const std::string& colour) override;
    void CreateIM(const std::string& uid) override;
    kit::LocalTime LocalNow() override;
    std::string DateFirstStamp(const kit::LocalTime& t) override;

    bool UpdateProfile(const std::string& uid) override;
    int FriendsInfoReceived() override;

    std::shared_ptr<CAvatarChanger> AddAvatarChanger(kit::Stage& stage) override;
    void ShowAvatarChanger(CAvatarChanger& picker, bool show) override;

    void DestroyPostPopUp() override;
};
