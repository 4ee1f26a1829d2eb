#pragma once
// CLobbyCtrl: the lobby screen, shown whenever the player is not at a table. It owns the
// lobby's own widgets (the header, the table list, the "Chat" button), puts the lobby's widgets
// on the shared layer (LobbyWidgets: the online-player list and its sort tabs, the tabs above
// it) and the chat's (the history, the input line) in their lobby places.
//
// One for the run: the program makes it at start-up and adds it to the content layer, which
// builds it (OnAddedToStage). JoinLobby lays it out and shows it (after the login, after a
// table exit, and again on every window resize while in the lobby); ExitLobby takes it down
// when the player's own table join is applied. Process steps the table list every frame
// while the player is in the lobby.
//
// The strip right of the player list holds the profile panel (lobbyProfileDisp); the band
// under the table list is the chat history's.
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Event.h"
#include "kit/Sprite.h"

#include <memory>

class CAvatarChanger;
class CButton;
class CDailyRunoutsBoard;
class CLobbyNewsDisp;
class CLobbyProfileDisp;
class CTableList;
struct LobbyContext;

class CLobbyCtrl : public kit::Sprite {
public:
    explicit CLobbyCtrl(LobbyContext& context);

    LobbyContext& context;

    std::shared_ptr<CTableList> lobbyTableList;
    std::shared_ptr<kit::Bitmap> header_img;
    std::shared_ptr<kit::Sprite> header_spr;
    double hDist = 0;
    double scaleRatio = 1;
    std::shared_ptr<CButton> _chatBtn;
    // The profile panel right of the player list: made anew by every lay-out, null between
    // ExitLobby and the next one.
    std::shared_ptr<CLobbyProfileDisp> lobbyProfileDisp;
    // The session is lost: the panel's figures were the lost server's (cash with a stake in it,
    // rating, wins) and are nobody's now. The name stays. Until a server accepts a login
    // (LoginAccepted) no panel shows them again, a panel made afresh included: the lost
    // login's records are still held while the way back or a resize lays the lobby out again.
    void ClearFigures();
    // A server accepted a login: the figures shown from now on are that server's.
    void LoginAccepted();
    bool FiguresWithheld() const { return figuresWithheld_; }
    // The news in the header band's right end, for the whole run; asked for on the first show.
    std::shared_ptr<CLobbyNewsDisp> lobbyNewsDisp;
    // The daily run-outs board in the top left corner, for the whole run.
    std::shared_ptr<CDailyRunoutsBoard> dailyRunoutsBoard;
    // The avatar picker, on the stage above every screen from the first lay-out on; hidden
    // until the profile card's picture opens it.
    std::shared_ptr<CAvatarChanger> avatarChanger;
    double g_SendEditLobbyPosX = 0, g_SendEditLobbyPosY = 0, g_SendEditLobbyWidth = 0, g_SendEditLobbyHeight = 0;
    double _stageOffsetX = 0;

    void OnAddedToStage(kit::Event& e);
    // Shows the lobby. A call while the lobby already shows (a window resize) only lays it
    // out again: the chat history keeps its lines.
    void JoinLobby();
    void ExitLobby();
    void InitPositionsLobby();
    void Process();
    double GetHeaderHeight() const;
    void JoinLobbyCenter();
    void JoinTableCenter() { JoinLobbyCenter(); }
    void AddEventListeners();
    void RemoveEventListeners();
    void OnChatBtnClick(kit::MouseEvent& e);
    // Opens the avatar picker from the stored avatar, or hides it; a call that would not
    // change whether it shows does nothing (an open picker is neither reloaded nor moved).
    void ShowAvatarChanger(bool show);
    // The banner strip in the profile panel's free part, shown; the panel asks again when its
    // figures change, as they decide where that part begins.
    void PlaceBanners();

    // Whether JoinLobby has shown the lobby since it was built or last left.
    bool shown() const { return shown_; }
    int processCount() const { return processCount_; }

private:
    // The shared widgets in their lobby places.
    void PlaceSharedWidgets();
    // A new profile panel in the strip right of the player list, in place of the old one.
    void PlaceProfilePanel(bool buttonsEnabled);
    // The uid of the player a new profile panel shows.
    std::string ShownPlayer() const;
    // The header 170 × gameScaleY high, its picture in proportion, across the window.
    void LayHeader();
    // The lobby sizes of the shared controller (g_lobbyTableList…) for the present window.
    void SizeTableList();
    static std::shared_ptr<kit::BitmapData> WidenHeader(const std::shared_ptr<kit::BitmapData>& picture, double width);

    std::shared_ptr<kit::BitmapData> headerPicture_;

    bool built_ = false;
    bool shown_ = false;
    int processCount_ = 0;
    bool figuresWithheld_ = false;
};
