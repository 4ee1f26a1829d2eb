#pragma once
// LobbyNeeds: what the lobby asks of the areas it may not include: the shared controller's
// widgets and dialogs, the chat (history, input line, instant messages), the login session,
// the avatar picker and the program itself. app implements it (app/LobbyWiring).
//
// The lookups answer with the object as it stands at the call, or null (nullopt) while it is
// not made: the lobby's widgets are made before and live beside the objects they ask about.
#include "kit/Backend.h"

#include <memory>
#include <optional>
#include <string>

class CAvatarChanger;
class CBanners;
class CGameCtrl;
class CGameSerach;
class CGatewayLayer;
class CLobbyCtrl;
class CPlayerList;
class CProfile;
class CTableCtrl;
class Shell;
class Users;
struct Profile;
namespace kit {
class Sprite;
class Stage;
struct Rectangle;
} // namespace kit

class LobbyNeeds {
public:
    virtual ~LobbyNeeds() = default;

    // ---- the objects the lobby reads, as they stand now --------------------------------
    virtual Shell* shell() = 0;
    virtual Users* users() = 0;
    // The local player.
    virtual const Profile* me() = 0;
    virtual CGameCtrl* game() = 0;
    virtual CTableCtrl* tables() = 0;
    virtual CLobbyCtrl* lobbyCtrl() = 0;

    // ---- the shared controller's fields ------------------------------------------------
    // The table the local player sits or watches at (-1 in the lobby); nullopt without the
    // shared controller.
    virtual std::optional<int> myTableIdx() = 0;
    // The shared controller itself, as the layer the shared widgets lie on.
    virtual kit::Sprite* sharedLayer() = 0;
    virtual CPlayerList* playerList() = 0;
    // The player list's sort tabs (a CListTab).
    virtual kit::Sprite* playerListTab() = 0;
    // The table players panel (a CPlayerListTable), when shown.
    virtual kit::Sprite* playerListTable() = 0;
    // The player the profile panel shows (friendUID) and the pointer is over.
    virtual CProfile* profileData() = 0;
    virtual CGameSerach* gameSearch() = 0;
    virtual CBanners* banners() = 0;
    virtual CGatewayLayer* gatewayLayer() = 0;
    // The lobby's table list size the shared controller keeps (g_lobbyTableListWidth and
    // g_lobbyTableListHeight); nullopt without the shared controller.
    struct Size {
        int width = 0, height = 0;
    };
    virtual std::optional<Size> lobbyTableListSize() = 0;
    virtual void SetLobbyTableListSize(Size size) = 0;

    // ---- the shared controller's operations ------------------------------------------
    virtual void CreateListProfileDisp(double x, double y, int id) = 0;
    virtual void DestroyListProfileDisp() = 0;
    virtual void CreateGatewayLayer(bool force) = 0;
    virtual void DestroyGatewayLayer() = 0;
    virtual void CreateGatewayListTab() = 0;
    virtual void DestroyGatewayListTab() = 0;
    virtual void CreateCommunityTab() = 0;
    virtual void DestroyCommunityTab() = 0;
    virtual void DestroyBetAward() = 0;
    virtual void DestroyBetStars() = 0;
    virtual void DestroyRankingsDlg() = 0;
    virtual void DestroyRakeItInDlg() = 0;
    virtual void DestroyInviteBonusDlg() = 0;
    // The lobby's most players, as the connection control last heard it; nullopt without one.
    virtual std::optional<int> lobbyMaxPlayers() = 0;
    virtual void ConnectToServer(const std::string& host, int port) = 0;

    // The money text the shared controller writes (CCommonCtrl::VCashFormat).
    virtual std::string VCashFormat(long long cents) = 0;

    // ---- the chat ----------------------------------------------------------------------
    // Puts the chat views on the shared controller, once (AddChat).
    virtual void AddChat() = 0;
    // The instant-message bar's own strip height, and setting it.
    virtual double IMBarHeight() = 0;
    virtual void SetIMBarHeight(double height) = 0;
    // The chat history, the input line, the instant messages and the colour picker in their
    // lobby places (the history not overlaid, the bar at the stage's bottom).
    virtual void PlaceChatInLobby(double stageHeight) = 0;
    // The chat history field's box and the width of its scroll bar's column beside it; false
    // without a history.
    virtual bool ChatHistoryBox(kit::Rectangle& box, double& scrollBarColumn) = 0;
    virtual double ChatEditWidth() = 0;
    // The chat input line's box; false without one.
    virtual bool SendEditBox(kit::Rectangle& box) = 0;
    // Leaving the lobby: the friends bar hidden, the instant-message bar at its table place,
    // the history cleared.
    virtual void ChatLeavesLobby() = 0;
    // The chat history cleared, then a line of that colour added.
    virtual void ChatGreeting(const std::string& text, const std::string& colour) = 0;
    virtual void CreateIM(const std::string& uid) = 0;
    // The local time the chat stamps with, and its date-first stamp.
    virtual kit::LocalTime LocalNow() = 0;
    virtual std::string DateFirstStamp(const kit::LocalTime& t) = 0;

    // ---- the login session -------------------------------------------------------------
    // Asks the session for that player's profile; false without a session.
    virtual bool UpdateProfile(const std::string& uid) = 0;
    virtual int FriendsInfoReceived() = 0;

    // ---- the avatar picker -------------------------------------------------------------
    // A hidden picker on the stage, above every screen.
    virtual std::shared_ptr<CAvatarChanger> AddAvatarChanger(kit::Stage& stage) = 0;
    // Opens the picker from the stored avatar, or hides it; nothing when it would not change
    // whether it shows.
    virtual void ShowAvatarChanger(CAvatarChanger& picker, bool show) = 0;

    // ---- the program -------------------------------------------------------------------
    virtual void DestroyPostPopUp() = 0;
};
