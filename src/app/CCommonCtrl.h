#pragma once
// CCommonCtrl: the shared controller. It holds the widgets shared by every screen, the screen
// display (geometry and aiming) and the connection control, takes the stage's mouse events from
// Main and routes them on, and steps its widgets once per frame while logged in. What the
// connection means for its own widgets (the connect status, the lost-connection overlay, the
// cloth's tint) it answers itself, as the program's connection host passes it on.
#include "chat/ChatLayerViews.h"
#include "comms/ConnectionEvents.h"
#include "kit/ColorTransform.h"
#include "kit/FPS.h"
#include "kit/Geom.h"
#include "kit/Sprite.h"
#include "kit/Timer.h"
#include "comms/CProfile.h"
#include "table/TableDialogs.h"
#include "lobby/LobbyWidgets.h"
#include "view/HueColorMatrixFilter.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Areas;
class CBanners;
class CChatEdit;
class CListProfileDisp;
class CCommunityTab;
class CConnectCtrl;
class CDisconnectCtrl;
class CExitTableDlg;
class CJoinTableDlg;
class CColorPicker;
class CGameSerach;
class CHelpDlg;
class CRakeItIn;
class InviteBonus;
class Rankings;
class CGatewayLayer;
class CFriendsList;
class CGatewayListTab;
class CIMCtrl;
class CLoadTest;
class CMessageCtrl;
class CNoticeDlg;
class CBetAward;
class CStarCtrl;
class CProposeBetDlg;
class MoneyArea;
class CPlayerList;
class CScreenDisplay;
class CSendEdit;
class CSession;
struct SharedView;
namespace kit {
class TextField;
}

class CCommonCtrl : public kit::Sprite, public ConnectionEvents {
    // The program's areas, which the widgets laid here are made with.
    Areas& areas_;
    // The table screen's dialogs, on this controller as their layer. Made first: the dialog
    // fields below name its own.
    std::shared_ptr<TableDialogs> dialogs_;

public:
    explicit CCommonCtrl(Areas& areas);
    ~CCommonCtrl() override;

    // The table the local player sits or watches at; -1 in the lobby. The program's one
    // LocalPlayer value, so every area that was handed it reads the same.
    int& myTableIdx;
    // The lobby's widgets on this layer: the lobby makes and ends them; the fields below of
    // the same names are the lobby's, so every reader finds them where it always did. Kept
    // while this controller lives, even past the program's areas.
    const std::shared_ptr<LobbyWidgets> lobbyWidgetsKept;
    LobbyWidgets& lobbyWidgets = *lobbyWidgetsKept;
    // The lobby the player is in: the program's one LocalPlayer value.
    std::string& myLobbyName;
    std::shared_ptr<CScreenDisplay> screenDisplay;
    std::shared_ptr<CConnectCtrl> mConnectCtrl;        // the connection control
    std::shared_ptr<CDisconnectCtrl> mDisconnectCtrl;  // the lost-connection overlay, or null
    std::shared_ptr<CGatewayLayer>& gatewaylayer = lobbyWidgets.gatewaylayer;
    std::shared_ptr<CMessageCtrl> messageCtrl;    // the chat history
    std::shared_ptr<CPlayerList>& playerList = lobbyWidgets.playerList;
    // Shared widgets the screen layout places; not built yet, so they stay null.
    std::shared_ptr<kit::Sprite>& playerListTab = lobbyWidgets.playerListTab;
    std::shared_ptr<kit::Sprite>& playerListTable = lobbyWidgets.playerListTable;
    std::shared_ptr<CChatEdit> chatEdit;           // the chat history field
    std::shared_ptr<CSendEdit> sendEdit;           // the chat input line
    std::shared_ptr<CIMCtrl> imCtrl;               // the instant-message windows
    std::shared_ptr<CFriendsList> friendsList;     // the friends bar: hidden, on no display list
    std::shared_ptr<CColorPicker> colorPicker;     // the chat colour picker
    // Where the four chat views above lie: on this controller, or (an overlaid history) on the
    // table view. The chat's own object; the chat area moves them.
    ChatLayerViews chatLayer;
    std::shared_ptr<CGameSerach>& gameSearch = lobbyWidgets.gameSearch;
    // The login session (login type, the Facebook and Google Play back-ends); a child.
    std::shared_ptr<CSession> sessionCtrl;
    // The players the lobby shows; imData is made first and never used.
    std::shared_ptr<CProfile> imData = std::make_shared<CProfile>();
    std::shared_ptr<CProfile>& profileData = lobbyWidgets.profileData;
    // The "Community Page" tab above the player list; the lobby replaces it on each entry.
    std::shared_ptr<CCommunityTab>& communityTab = lobbyWidgets.communityTab;
    // Replaces the tab in place (if any) with one of 150 x 25 scaled, at x 6 on the player
    // list's top edge.
    void CreateCommunityTab();
    void DestroyCommunityTab();
    std::shared_ptr<CLoadTest> loadTest;
    // The player holds the cue ball for placing (a right press with the cue idle, or a press
    // on a ball with the touch control); the cue, the play controller and the pointer
    // display ask through CueBallGrab. The program's one value, which the table screen is
    // handed too.
    bool& cueBallGrab;
    void SetCueBallGrab(bool b) { cueBallGrab = b; }

    // ---- the cloth's tint --------------------------------------------------------------
    // Rewritten in place by every SetClothType, never replaced: the table view, the 3D
    // background, the close-up and the cloth chooser read them.
    HueColorMatrixFilter _clothFilter;
    kit::ColorTransform _clothColorTransform;
    // Sets the tint of cloth `clothType` (0 to 9; any other value leaves the plain cloth);
    // with `apply` the table view and the close-up are recoloured too.
    void SetClothType(int clothType, bool apply = true);

    void OnAddedToStage(kit::Event& e);
    // The frame-rate counter at (2, 2), made when the controller first goes on the stage; the
    // set-up dialog's "Show Frame Rate" box shows and hides it. Only the counter changes: the
    // table screen stays as it is.
    void ShowFPS(bool show);
    std::shared_ptr<kit::FPS> fps;
    bool bShowAdded = false;
    void OnProcessTimer(kit::TimerEvent& e);
    // The 20 ms step: colour picker, player list, instant messages, search box, chat history.
    void ProcessOnTimer();
    // The per-frame step while logged in: the sliding and flying pop-ups, the pointer display.
    void Process();
    // Called with each step's name as the 20 ms step and the per-frame step take it, for
    // whoever watches the order (a profiler, a test); unset in the program.
    std::function<void(std::string_view)> stepProbe;
    // Puts the chat history field, the input line, the history and the colour picker (on top)
    // on this controller, once; the lobby has the chat do it when it is first laid out.
    void AddChat() { chatLayer.AddChat(); }
    void RemoveChat() { chatLayer.RemoveChat(); }
    bool& bChat = chatLayer.added;
    // The player list's width in the lobby.
    int g_playerListLobbyWidth = 0;
    void MouseMove(kit::MouseEvent& e);
    void MouseDown();
    // A left press that a dialog kept from the table: only what a press anywhere does.
    void DialogPressed();
    void MouseUp();
    void MouseRightDown();
    void MouseRightUp();
    // At a table, one power step per notch: deltas beyond one notch count as one.
    void MouseWheel(int delta);
    static int WheelClamp(int delta);
    // Ends every drag a release ends: the thumbs of the lobby's table list and of the player
    // list; at a table the fine tuner's knob, a held cue ball, the power bar's drag, and the
    // close-up's press (which strikes when released over it).
    void ReleaseControl();
    bool CueBallGrab() const { return cueBallGrab; }
    // Puts the cue ball under the pointer and starts its drag, when the player holds it and the
    // pointer is in the placing area (on the break, at or right of the break line). A point
    // outside the cue ball's drag region is brought onto it, so it never lies on a rail.
    void ProcessBallInHand();
    void Resize();
    // The table screen's dialogs follow the window (TableDialogs::HelpDlgResize).
    void HelpDlgResize();
    // Scales an open how-to-play pop-up with the window and centres it on the screen area;
    // the screen layout calls it on every recomputation, in the lobby and at a table.
    void RakeItInDlgResize();
    // Removes the player-list table panel when it is shown; every table layout calls it.
    void RemovePlayerListTable();
    // Shows the table players panel for the local player's table, unless one is shown.
    void AddPlayerListTable();

    // ---- the lobby's lists -------------------------------------------------------------
    // The lobby's (LobbyWidgets, which tells what each is); these operations forward to it.
    int& g_lobbyTableListWidth = lobbyWidgets.g_lobbyTableListWidth;
    int& g_lobbyTableListHeight = lobbyWidgets.g_lobbyTableListHeight;
    bool PlayerListTabMouseOver() const;
    void CreateListProfileDisp(double x, double y, int id);
    std::shared_ptr<CListProfileDisp>& listProfileDisp = lobbyWidgets.listProfileDisp;
    bool& bListProfileDispAdded = lobbyWidgets.bListProfileDispAdded;
    std::shared_ptr<CBanners>& banners = lobbyWidgets.banners;

    // ---- connect status, lobby-selection window, lost-connection overlay ------------------
    // Shows the text in the connect-status display (shade and band made if absent) and starts
    // waiting afresh: a new 500 ms timer adds a cycle of one to five dots and none, and at its
    // 16th tick (8 s after this call) gives up: the display goes and the lobby-selection
    // window opens without a close cross. Every attempt gets its own full wait.
    void UpdateConnectStatus(const std::string& text);
    void DestroyConnectStatus();
    // The server's reason for refusing the login, in the connect status's place: on top of
    // the pop-ups, with no timer (nothing is awaited any more) and letting clicks through to
    // the lobby (its "Lobby Select" tab). The next attempt or a login replaces it.
    void ShowRefusal(const std::string& reason);
    // The status covers the window whatever its size: the shade over all of it, the band
    // across it, the text at its place in the 950 x 700 picture scaled and centred as the
    // pop-ups are, kept inside the window. Every change of the window's size lays it again.
    void PlaceConnectStatus();
    void PlaceConnectStatusText();
    // The window's box on the stage (the opening size before there is a stage).
    kit::Rectangle ConnectStatusWindow() const;
    // Around a layout of the screens (Main::Resize): what lies over the status before it,
    // and, after it, the status laid again for the window and back over what the layout made.
    std::vector<std::shared_ptr<kit::DisplayObject>> OverConnectStatus() const;
    void ConnectStatusLaidOut(const std::vector<std::shared_ptr<kit::DisplayObject>>& over);
    // A connection that could not be made is asked for again at each tick of the connect
    // status, until the server answers or the 16th tick gives way to the lobby-selection
    // window: the click that goes back after a server's restart gets there once it listens,
    // even when it came before. The way back from a lost session (the cover's click) fails
    // also when a connection closes before its login is answered, and gives way to the cover
    // again, whose next click tries once more: a lost player is never left in a lobby that no
    // server holds.
    void ConnectFailed() override;
    void OnConnectStatusTimer(kit::TimerEvent& e);
    void CreateGatewayLayer(bool force);
    void DestroyGatewayLayer();
    void CreateGatewayListTab();
    void DestroyGatewayListTab();
    std::shared_ptr<CGatewayListTab>& gatewayListTab = lobbyWidgets.gatewayListTab;
    // Replaces any overlay (its listeners first) with a new one on top of everything.
    void CreateDisconnectCtrl();
    // CDisconnectCtrl::Connect on the overlay, when there is one.
    void DisconnectCtrlConnect(bool connected);
    void DestroyDisconnectCtrl();
    // After a layout of the screens: the overlay back on top of what the layout made anew (the
    // lobby's tabs), as it lies over them in a window opened at that size.
    void DisconnectCtrlLaidOut();
    // What the connection tells these widgets (the program's host passes it on). A step of the
    // way shows in the status display; a made connection puts any overlay up anew, tells it the
    // connection is back and takes it down. A close before any login in the lobby has no session
    // to go back to: the lobby-selection window; otherwise the cover whose click logs in again
    // (not the lobby-selection window, which without the server's page is empty and leads
    // nowhere); at a table the table's dialogs close first. A login answered clears the status
    // and takes the overlay down.
    void Connecting(const std::string& status) override;
    void Connected() override;
    void Lost(bool hadSession) override;
    void LoginAnswered(bool accepted) override;
    void NoLobby() override;
    // The host of the local player's table chose that cloth: the tint follows, on the table too.
    void TableClothChanged(int cloth) override;
    std::string connectMessage;                       // the status text last shown
    std::shared_ptr<kit::TextField> connectStatus;    // the connect-status display, or null
    std::shared_ptr<kit::Sprite> connectStatusBackground;  // the shade behind it, or null
    std::shared_ptr<kit::Timer> connectStatusTimer;   // the running wait, or null
    int connectStatusTicks = 0;                       // of the running wait
    bool connectRetryDue = false;                     // the attempt failed; ask again at the next tick
    // The way back failed with no attempt running: the cover again, for another click.
    void CoverAgain();
    // Closes every question and dialog of the local player's table: the notice (the rules'
    // questions among them), the sit and exit questions, the help, the set-up dialog, the bet
    // offer, the bet amount dialog and the store. A connection lost at a table closes them:
    // nothing they would send reaches that table any more, and the way back leads to the lobby.
    void CloseTableDialogs();

    // ---- the table flow's dialogs and panels ----------------------------------------------
    // The notice, the join or sit question, the exit question and the help are the table
    // screen's dialogs (TableDialogs), which make, place and close them on this controller;
    // the operations here hand over to them, and the fields name theirs.
    void UpdateMyTableIdx(int table) { myTableIdx = table; }
    // true: the chat views (history field, input line, history) go onto this controller for
    // the lobby; false: onto the top of the table view. Only an overlaid history moves. The
    // chat area does it as the local player's table changes.
    void UpdateChildChatInLobby(bool lobby) { chatLayer.UpdateChildChatInLobby(lobby); }
    bool& chatInLobby = chatLayer.inLobby;
    bool& bChatAddedToCommonCtrl = chatLayer.onLayer;
    bool& bChatAddedToConsole = chatLayer.onTableView;
    // The sit-at-table question, over the lobby's table list in the lobby.
    void CreateJoinTableDlg(int tableIdx, int seatIdx, const std::string& text, int joinType);
    void DestroyJoinTableDlg();
    std::shared_ptr<CJoinTableDlg>& joinTableDlg;  // the open sit question, or null
    // The bet offer dialog, under the bet tab; a newer offer replaces an open one. Money owns
    // it (MoneyArea); this controller names it and lends its layer.
    void CreateProposeBetDlg(const std::string& name, int bet);
    void DestroyProposeBetDlg();
    std::shared_ptr<CProposeBetDlg>& proposeBetDlg;  // the open bet offer, or null
    void DestroyListProfileDisp();
    void CreateExitTableDlg();
    void DestroyExitTableDlg();
    std::shared_ptr<CExitTableDlg>& exitTableDlg;  // the open exit question, or null
    void CreateHelpDlg(bool force);
    bool& bHelpFirstTime;
    void DestroyHelpDlg();
    std::shared_ptr<CHelpDlg>& helpDlg;  // the open help dialog, or null
    // The coin animation of a bet paid out, from (fromX, fromY) to (toX, toY): a running
    // award is replaced; the sparkle layer is made afresh below it. Money owns both, on this
    // controller's layer.
    void CreateBetAward(int bet, int fromX, int fromY, int toX, int toY);
    void DestroyBetAward();
    // The bet's sparkle layer: made empty and nothing fills it.
    void CreateBetStars();
    void DestroyBetStars();
    std::shared_ptr<CBetAward>& betAward;      // the running award, or null
    std::shared_ptr<CStarCtrl>& betStars;      // the sparkle layer, or null
    // The money text (NumberText::cashText).
    static std::string VCashFormat(long long cents);

    // ---- the rankings panel and the two pop-ups (CCommonCtrlPopups.cpp) --------------------
    // Each Create replaces an open one of its kind, so one exists at most; each Destroy with
    // none open does nothing. A handler of the closed object may still be running: the kit
    // keeps it alive to the end of that dispatch.
    // The rankings panel, empty, in the lobby at (60, 160) and at a table at (100, 60), scaled;
    // an open how-to-play pop-up stays above it. The rank data's rows are added to it after.
    void CreateRankingsDlg();
    void DestroyRankingsDlg();
    // The news pop-up at (165, 80) × _scaleFactor; nothing in the game opens it.
    void CreateInviteBonusDlg(int invitesSent);
    void DestroyInviteBonusDlg();
    // The how-to-play pop-up (type 0 without the counter line), on the platform "FLASH" only:
    // centred on the screen at the pop-ups' scale from the start, as every layout places it;
    // it closes an open help, which shows the same picture.
    void CreateRakeItInDlg(int invitesSent, int type);
    void DestroyRakeItInDlg();
    std::shared_ptr<Rankings>& rankingsDlg = lobbyWidgets.rankingsDlg;
    std::shared_ptr<InviteBonus>& inviteBonusDlg = lobbyWidgets.inviteBonusDlg;
    std::shared_ptr<CRakeItIn>& rakeitinDlg = lobbyWidgets.rakeitinDlg;

    // ---- the notice dialog (yes/no questions of the rules) ------------------------------
    void CreateNoticeDlg(const std::string& text, int type, double x = -1, double y = -1);
    void DestroyNoticeDlg();
    std::shared_ptr<CNoticeDlg>& noticeDlg;  // the open notice, or null

    bool mouseDown() const { return mouseDown_; }
    bool mouseUp() const { return mouseUp_; }
    bool rightMouseDown() const { return rightMouseDown_; }
    // How many pointer moves Main has passed on (the routing rule of the control types).
    int mouseMovesReceived() const { return mouseMovesReceived_; }

private:
    // At a table with a play controller, on the local player's turn (or practice turn).
    bool aimingTurn() const;
    // The pointer in stage coordinates.
    void pointer(double& x, double& y) const;

    std::shared_ptr<kit::Timer> processTimer_;
    // Whether the pointer is over the player list or its sort tabs (a press there keeps the
    // table screen's list at its size).
    bool pointerOverPlayerList() const;
    // Hides an open shop when the press fell outside it.
    void hideShopOutside(double x, double y);
    void stopConnectTimer();
    // The lobby's table list, over which the sit question stands in the lobby; null without it.
    const kit::DisplayObject* lobbyTableList() const;
    // The table screen's help asks it before opening (TableDialogs::HelpCover).
    bool HowToPlayShown() const { return rakeitinDlg != nullptr; }
    // What the table screen reads of this controller (its fields), published with the dialogs.
    std::shared_ptr<SharedView> view_;
    // Hands that controller's screen display and cloth tint (none: null) to the table view.
    void publishToTableView(const CCommonCtrl* c);
    // Where the table view's (0, 0) lies in this controller's space.
    kit::Point tableViewOrigin() const;
    void step(std::string_view name, bool runs);
    // Money's own object, which owns the bet offer, the award and the sparkles.
    MoneyArea& money();

    bool mouseDown_ = false;
    bool mouseUp_ = false;
    bool rightMouseDown_ = false;
    int mouseMovesReceived_ = 0;
};
