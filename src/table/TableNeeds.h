#pragma once
// TableNeeds: what the table screen asks of the areas above it (the lobby, the chat, the
// shared controller, the program's screens). app implements it; the table screen reaches it
// through its TableContext. Each operation keeps the name the program gives it; each does
// nothing when what it reaches is not there (yet), as the table screen has always checked.
#include <cstdint>
#include <optional>
#include <string>

class CGameCtrl;
class CUtils;
class CProfile;
class CScreenDisplay;
class HueColorMatrixFilter;
namespace kit {
struct ColorTransform;
class DisplayObject;
class FPS;
class Sprite;
class Stage;
}

class TableNeeds {
public:
    virtual ~TableNeeds() = default;

    // ---- the shared controller's state --------------------------------------------------------
    // The table the local player sits or watches at; -1 in the lobby (and before start-up).
    virtual int MyTableIdx() const = 0;
    virtual void UpdateMyTableIdx(int table) = 0;
    // The player holds the cue ball in hand with the mouse.
    virtual bool CueBallGrab() const = 0;
    virtual void SetCueBallGrab(bool held) = 0;
    // The cloth's tint the shared controller keeps; null before it exists.
    virtual const HueColorMatrixFilter* clothFilter() const = 0;
    virtual const kit::ColorTransform* clothColorTransform() const = 0;
    virtual void CreateExitTableDlg() = 0;
    // The chat's input line shown with the focus, and the history opened.
    virtual void OpenChat(kit::Stage* stage) = 0;
    // Whether the window sizes the game to itself.
    virtual bool AutoSize() const = 0;
    // The program's whole-degree sine table (one for the run).
    virtual const CUtils& SineTable() const = 0;
    // Whether the store is open over the table.
    virtual bool ShopShown() const = 0;
    // The shared controller's screen display; null before it is made.
    virtual CScreenDisplay* screenDisplay() const = 0;
    // The frame-rate counter is on the stage.
    virtual bool FrameRateShown() const = 0;
    virtual void ShowFPS(bool show) = 0;
    virtual void SetClothType(int clothIdx, bool apply) = 0;
    virtual std::string VCashFormat(long long cents) const = 0;

    // ---- the shared controller's dialogs ------------------------------------------------------------
    virtual void CreateNoticeDlg(const std::string& text, int type) = 0;
    virtual void DestroyNoticeDlg() = 0;
    virtual void DestroyJoinTableDlg() = 0;
    virtual void DestroyExitTableDlg() = 0;
    virtual void CreateHelpDlg(bool force) = 0;
    virtual void DestroyHelpDlg() = 0;
    virtual void DestroyRankingsDlg() = 0;
    virtual void DestroyProposeBetDlg() = 0;
    virtual void DestroyInviteBonusDlg() = 0;
    virtual void CreateRakeItInDlg(int invitesSent, int type) = 0;
    virtual void RakeItInDlgResize() = 0;
    virtual void DestroyListProfileDisp() = 0;

    // ---- the chat ----------------------------------------------------------------------------------
    // A line in the chat history, colour as six hex digits.
    virtual void Message(const std::string& text, const std::string& colour) = 0;
    virtual void MessageStyled(const std::string& text, const std::string& colour, bool lineBreak, bool bold,
                               bool scroll, int fontSize) = 0;
    // The chat's line for a user who joined (or left) a table; none when there is nothing to say.
    virtual std::optional<std::string> GetJoinStr(const std::string& name, int table, int previousTable) const = 0;
    virtual void UpdateChatScrollBar() = 0;
    virtual void UpdateChildChatInLobby(bool inLobby) = 0;

    // ---- the player list and the game search ---------------------------------------------------------
    virtual void UpdatePlayerListTable(const std::string& uid, int table) = 0;
    // A player's new rating and level in the player list and the friends bar.
    virtual void UpdateRating(const std::string& uid) = 0;
    // Where the player list lies (in its parent's coordinates) and its width; none while there is no list.
    struct ListPlace {
        double x, y, width;
    };
    virtual std::optional<ListPlace> PlayerListPlace() const = 0;
    // The list with that many rows at that size; at `y`, or with its bottom on the screen's
    // bottom edge (the screen's height) when `y` is none.
    virtual void PlayerListInit(int rows, double width, double height, std::optional<double> y) = 0;
    virtual void ShowPlayerList(bool show) = 0;
    // The list's sort tabs shown or hidden, or placed right above the list.
    virtual void ShowPlayerListTab(bool show) = 0;
    virtual void PlacePlayerListTab() = 0;
    // The profile shown in the shared controller's profile panels; null before it exists.
    virtual const CProfile* profileData() const = 0;
    virtual void UpdateListProfileDispStats() = 0;
    // The lobby's profile panel shows its player's figures afresh (after a game of theirs).
    virtual void UpdateProfileStats() = 0;
    virtual void RemovePlayerListTable() = 0;
    // The pointer is over the player list.
    virtual bool PlayerListMouseOver() const = 0;
    virtual void StartSearch() = 0;
    virtual void StopSearch() = 0;

    // ---- the bet panel of the table screen (money's) ----------------------------------------------
    virtual void BetSetStatus(bool status) = 0;
    virtual void BetAddEventListeners() = 0;
    virtual void BetRemoveEventListeners() = 0;
    virtual void ResetBet(int table, int bet) = 0;
    virtual void BetInit(int bet) = 0;
    virtual void UpdateBet(int table, int bet, int seat) = 0;
    virtual void UpdateMatchBet() = 0;
    // The pot flies from the bet tab to the winner's name at (toX, toY).
    virtual void CreateBetAwardFromBetTab(int bet, int toX, int toY) = 0;

    // ---- the table screen's panels of the areas above it -----------------------------------------------
    // Each makes its panel into the table screen's field and adds it as the screen's child (the
    // order of the calls is the order of the children).
    virtual void MakeLevel(CGameCtrl& game) = 0;
    virtual void MakeGamesRemaining(CGameCtrl& game) = 0;
    virtual void MakeBetAndShop(CGameCtrl& game) = 0;
    // The frame step of the games-remaining panel, the shop and the bet controls (in that order).
    virtual void ProcessTableWidgets() = 0;
    virtual void ResizeBet() = 0;
    // The bet controls at the table view's top, right of the set-up button.
    virtual void PlaceBetOnTable() = 0;
    // The store's tab keeps clear of the bet button, in the room before `roomEnd` (the potted-ball
    // board's left edge, in the table screen's coordinates).
    virtual void ResizeShop(double width, double roomEnd) = 0;
    virtual void PlaceGamesRemaining() = 0;
    // The level bar, which the status text keeps clear of; null while there is none.
    virtual const kit::DisplayObject* LevelBar() const = 0;

    // ---- the lobby ---------------------------------------------------------------------------------
    // The lobby's own JoinLobby (its widgets back on the stage).
    virtual void LobbyJoinLobby() = 0;
    // The program's own screen switches: back to the lobby, and the lobby's controller taken
    // away once the table screen is shown.
    virtual void JoinLobby() = 0;
    virtual void RemoveLobbyCtrl() = 0;
    // The session runs in the administrator's mode.
    virtual bool AdminMode() const = 0;
    virtual void ExitLobby() = 0;
    // The lobby's table list: all rows again, or one table's seats.
    virtual void RefreshTableList() = 0;
    virtual void UpdateTableList(int table, const std::optional<std::string>& seat1,
                                 const std::optional<std::string>& seat2) = 0;
    // The title of the lobby's daily run-outs board; null when the lobby shows none.
    virtual kit::DisplayObject* LobbyBoardTitle() const = 0;

    // ---- the shared controller's layout (the screen display lays the table screen out) ----------------
    // The shared controller as a display object (its own place and coordinates); null before it is made.
    virtual kit::Sprite* sharedCtrl() const = 0;
    // The frame-rate counter; null while it is not made.
    virtual kit::FPS* frameRate() const = 0;
    // The shared controller's own Resize (the sit question and its other table widgets).
    virtual void SharedResize() = 0;
    // The player list in the table view's bottom-right corner (the table screen at gameX, gameY),
    // its tabs right above it.
    virtual void PlacePlayerListOnTable(double gameX, double gameY) = 0;
    // The chat history, input line, instant messages and colour picker for the table screen,
    // below a table view of that height; the table players panel is taken away.
    virtual void PlaceChatOnTable(double tableViewHeight) = 0;
    // The chat input line and the instant messages back in their lobby places.
    virtual void PlaceChatInLobby() = 0;
    // The level bar centred over the table view's bottom edge.
    virtual void PlaceLevelOnTable(double tableViewWidth, double tableViewHeight) = 0;
    // The help and invitation pop-ups and the game search panel follow the window.
    virtual void ResizeSharedDialogs() = 0;

    // ---- the program's screens --------------------------------------------------------------------
    // The window's scales follow the stage's size.
    virtual void UpdateScale() = 0;
    virtual void InitScreenSize(double screenWidth, double screenHeight, double tableWidth, double tableHeight,
                                bool fullScreen, double s, double scaleX, double scaleY) = 0;
    // The chat lies over the table view (full screen only).
    virtual void SetOverlayChatMode(bool overlay) = 0;
    // The program runs on the platform whose full-screen switch is its own.
    virtual bool PlatformFullScreen() const = 0;
};
