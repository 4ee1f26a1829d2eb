#pragma once
// CGameCtrl: the table screen. One instance for the run, made by the program at start-up after
// the shared controller and before the lobby; the program brings it to the front when the
// player joins a table (CreateGameShell) and hides it again in the lobby (JoinLobby).
//
// It owns the play controller (Console, given a GameSimHost so that the simulation reaches
// the registry, the rules and the protocol, and a TableViewCtrl that shows it), the shot clock, the bet controls,
// the shop, the level and games-remaining panels, the stand button, the player-list size
// toggle, the roster of 128 CPlayer entries and the six receive buffers of the table
// messages. Once per frame (the program's frame step, once logged in) it applies the buffered table
// messages, then steps the play controller and the panels.
//
// Callers: the table messages' handlers hand it the six buffered table messages
// (JoinTableReceive … ReadPressedStartReceive) and, through TableScreenMessages, the leaves, sits
// and stands it applies at once; the screen display lays it out (PlayerListDownSize, SetupUpSize,
// Resize, UpdateTableText); the table registry refreshes its status text; the 3D renderer
// marks it ready (SetGameReady); the table layer's buttons call the On…Pressed operations.
//
// Sections of CGameCtrl.cpp: construction · the frame step · buttons and the set-up dialog ·
// the player-list toggle and layout · the status text · incoming table messages · joining
// and leaving · game start · rack and match end.
#include "base/CVector.h"
#include "table/TableMessageBuffer.h"
#include "kit/Sprite.h"
#include "ui/CButton.h"

#include <array>
#include <map>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CBetCtrl;
class CGamesRemaining;
class CLevel;
class Console;
class CPlayer;
class CShop;
class CShotTimer;
class CTableSetup;
class FontEngine;
class GameSimHost;
class TableViewCtrl;
struct TableContext;
struct TablePlay;
struct TableViewContexts;
namespace kit {
class Bitmap;
class DisplayObject;
class Event;
class MouseEvent;
}

class CGameCtrl : public kit::Sprite {
    TableContext& ctx_;

public:
    static constexpr int MAX_PLAYERS = 128;

    explicit CGameCtrl(TableContext& ctx);

    // What the program handed the table screen.
    TableContext& context() const { return ctx_; }
    ~CGameCtrl() override;

    // ---- what the table screen owns -----------------------------------------------------------
    // The contexts the table view and its aiming widgets are made with; they outlive both.
    std::unique_ptr<TableViewContexts> viewContexts;
    std::shared_ptr<Console> console;                         // made by CreateConsole, never replaced
    std::shared_ptr<TableViewCtrl> tableView;                 // the console's widgets, made with it
    std::vector<std::shared_ptr<CPlayer>> m_player;           // the roster, MAX_PLAYERS entries
    // The six receive buffers (IncomingTableMessages): whole messages, id and code first, each
    // with its arrival number.
    TableMessageBuffer ballsReceiveBuf, cueballReceiveBuf, gameoverReceiveBuf, pressedStartReceiveBuf,
        joinTableReceiveBuf, tableDetailsReceiveBuf;
    CVector m_P;                                              // a ball position while a message is read
    std::int32_t myTableIdx = -1;                             // the local player's table, -1 in the lobby
    std::shared_ptr<kit::Sprite> upsize_spr;                  // the player-list size icon
    std::shared_ptr<kit::Bitmap> upsizeUp_bmp, upsizeDn_bmp;
    bool bUpSized = false;
    // The level and games-remaining panels, the bet controls and the shop belong to the areas
    // above the table screen: the program makes them into these fields
    // (the lobby and money when told tableScreenMade) as this controller's children, and
    // steps and places them on its behalf.
    std::shared_ptr<CGamesRemaining> gamesremaining;
    std::shared_ptr<CLevel> myLevel;
    // The level bar as this screen's own texts see it, a widget to keep clear of: set with
    // myLevel by its maker, as this screen cannot know its kind.
    std::weak_ptr<const kit::DisplayObject> levelBar;
    // The games-remaining panel likewise, a widget that what makes way for the store avoids.
    std::weak_ptr<const kit::DisplayObject> gamesRemainingPanel;
    std::shared_ptr<CBetCtrl> betDlg;
    std::shared_ptr<CShop> shopDlg;
    std::shared_ptr<CShotTimer> shotTimer;
    // The shot clock by the seat to shoot: at the left rail for the first seat, the right for the
    // second, at the table view's scale of the moment. Each layout places it again by the seat
    // last given, so it stands where a window opened at the new size puts it.
    void PlaceShotTimer(bool firstSeat);
    bool bBallMouseDown = false;  // the last press went down on a ball
    std::shared_ptr<CTableSetup> tableSetupDlg;
    bool bAddedSetupDlg = false;
    std::int32_t _tableInfoTextDefaultX = 380, _tableInfoTextDefaultY = 295;
    std::int32_t _tableInfoTextSubDefaultX = 380, _tableInfoTextSubDefaultY = 315;
    std::int32_t _tableInfoTextSubWinDefaultX = 380, _tableInfoTextSubWinDefaultY = 270;
    bool bfirstTime = true;
    std::shared_ptr<CButton> standButton;
    bool bGameReady = false;
    bool bJoiningTable = false;
    double tableSetupX = 0, tableSetupY = 0;

    // The host the play controller was given; it lives as long as this controller.
    GameSimHost& simHost() { return *simHost_; }

    // ---- the frame step -------------------------------------------------------------------------
    void Process();
    void Process60FPS();
    // Applies the held table messages without stepping the table. A relayed strike is replayed
    // the moment it arrives, so the rest state and the Start presses held before it must be
    // in force first: else the strike meets a stale simulation index, or a re-rack lands on
    // top of the break.
    void ApplyHeldMessages();
    // A shot runs on this client: its balls still moved at the last frame step, or a strike
    // has been replayed that no frame step has moved yet. The balls of a rack just racked
    // count too while they settle: every client settles them before the break, and a contact
    // while they settle would be taken for the break's first.
    bool ShotRunning() const;
    void onStage(kit::Event& e);

    // ---- readiness --------------------------------------------------------------------------------
    bool GameReady() const { return bGameReady; }
    void SetGameReady(bool ready) { bGameReady = ready; }

    // ---- the play controller ------------------------------------------------------------------------
    void CreateConsole();
    // The frame-rate switch: takes the table view's display off the table screen.
    void Debug();

    // ---- the roster -----------------------------------------------------------------------------------
    bool AddPlayer(const std::string& uid, bool unused = false);
    bool RemovePlayer(const std::string& uid);

    // ---- buttons ----------------------------------------------------------------------------------------
    void OnClickStand(kit::MouseEvent& e);
    void OnTableStartPressed();
    void OnTableExitPressed();
    void OnTableSetupPressed();
    void OnTableConcede();
    void OnTableStandPressed();
    void UpdateStandButtonPosition() {}

    // ---- the set-up dialog --------------------------------------------------------------------------------
    void CreateSetupDlg();
    void ShowSetupDlg(bool show);
    void DestroySetupDlg();

    // ---- the player-list size toggle and layout ----------------------------------------------------------
    void AddEventListeners();
    void RemoveEventListeners();
    void OnUpSizeClick(kit::MouseEvent& e);
    void PlayerListUpSize();
    void PlayerListDownSize();
    void SetupUpSize();
    void ProcessPlayerListSize();
    void Resize(double width, double height);
    // The screen's own widgets made at the scale the program opened with (the Stand button, the
    // player-list button's pictures) take the widgets' scale in force; first in every layout.
    void FollowScale();

    // ---- the status text ------------------------------------------------------------------------------------
    void UpdateTableText();
    // Each frame while the balls rest: the game's buttons, the status and the second line
    // placed from their own places again, clear of what shows now, once anything they are
    // placed from has changed since they were last placed here.
    void FollowScreen();
    // The balls' places on the table and their flags as one number (the hash a rest state is
    // compared by): it changes when a ball moves, drops or comes back, and never with the
    // window's size.
    std::uint64_t BallsStamp() const;
    // Where the open store's pages rest (each one's name, picture, arrows and button), in this
    // screen's coordinates; none once it has closed. The store says so as it opens, closes,
    // refits or steps its pages, and the game's buttons, the status and the second line are
    // placed again, clear of them, at once.
    void StorePagesAt(std::vector<kit::Rectangle> pages);
    // Those pages in `space`'s coordinates: what the table screen's texts keep clear of, the
    // level bar's among them.
    std::vector<kit::Rectangle> ShopPagesIn(const kit::DisplayObject& space) const;
    // Changes whenever the pages do: the level bar, which the lobby places, follows them by it.
    std::uint64_t StorePagesStamp() const { return storePagesStamp_; }
    // The widgets in the table view's corners (the games-remaining panel with its invitations,
    // the player-list button), in `space`'s coordinates: what makes way for the store sideways
    // does not land on them.
    std::vector<kit::Rectangle> CornerWidgetsIn(const kit::DisplayObject& space) const;
    // The call-shot markers showing, each as the box its picture covers over its bob, in
    // `space`'s coordinates: what the centre texts keep clear of. None while they don't show.
    std::vector<kit::Rectangle> CallShotMarkersIn(const kit::DisplayObject& space) const;
    // The balls on the table, each as the box round it, in `space`'s coordinates: what the game's
    // buttons do not land on where they make way for the store.
    std::vector<kit::Rectangle> BallsIn(const kit::DisplayObject& space) const;
    // Their owners tell when one of them showed or went between layouts: what makes way for the
    // store is placed again, and the count changes, by which the store fits its pages again.
    void CornerWidgetsMoved();
    std::uint64_t CornerWidgetsStamp() const { return cornerWidgetsStamp_; }
    // The centre texts (the second line, then the status clear of it and of what it must not
    // cover) from their own places again, as what they make way for lies now: a layout calls it
    // once the game's buttons have their new size, which the status met at their old one when
    // UpdateTableText placed it.
    void PlaceCentreTexts();

    // ---- incoming table messages ------------------------------------------------------------------------------
    // Each takes one whole server message (id and code first). The frame step runs first, so
    // whatever is held and can be applied is applied before the new message lands.
    using Payload = std::vector<std::uint8_t>;
    void JoinTableReceive(const Payload& message, bool ownJoin);
    void TableDetailsReceive(const Payload& message);
    void ReadBallsReceive(const Payload& message);
    void ReadCueBallReceive(const Payload& message);
    void ReadGameOverReceive(const Payload& message);
    void ReadPressedStartReceive(const Payload& message);
    void ProcessJoinTableReceive();
    void ProcessTableDetailsReceive();
    // This table's details while a shot runs here or table messages are held: held behind them
    // as a call, in arrival order (true), since they re-rack the table. Else false.
    bool HoldTableDetails(const MyByteArray& message);
    void ApplyTableDetails(const MyByteArray& message);
    void ProcessPressedStartReceive();
    // Empties the balls, cue-ball, pressed-start and game-over buffers, and drops the held
    // strikes and the calls still waiting for a held rest state; the other players' held
    // stands, exits and logouts are applied instead (see HoldForTableResult).
    void ClearAllBuffers();
    // While a shot runs on this client, the rest states, cue-ball places, game overs and
    // relayed strikes that reach it are held; once it has ended they are applied strictly in
    // the order they arrived. A held strike starts its shot, and whatever arrived after it
    // waits again for that shot to end. The order is what keeps clients alike: a strike must
    // meet the rest state it was made on, and a game over re-racks and spots the cue ball, so
    // the cue ball placed for the next break must land after it.
    //
    // A relayed strike goes through here: `replay` replays it and says whether a shot started.
    // It runs at once when no shot runs and nothing is held; else it is held behind them.
    // True when the strike was held.
    bool ReplayStrikeInTurn(std::function<bool()> replay);
    // A rest state, cue-ball place, game over, strike or call is held.
    bool HoldsTableMessages() const;
    // A relayed call that the rules take on arrival (a push shot called, the answer to "Put
    // Opponent In Play?") was made by a client that had judged the last rest state. Here that
    // rest state may still be held: this client's replay still runs, or no frame step has
    // applied it yet. The call runs once no rest state is held, right after the held one has
    // been applied and judged, so the judgement of a shot never takes a call meant for the
    // next one. A call that waits runs in arrival order with the held messages, after every
    // one that arrived before it.
    void AfterHeldRestState(std::function<void()> call);
    // What a dropped player's stand, table exit and logout do to the records this table's
    // result reads (his seat, his table, his user record) waits while this client still
    // replays a shot or holds table messages: the game over he left behind (a lost rack, a
    // conceded match) must still find him seated and known, or its result lacks his line.
    // When `uid` is another player at this client's table and something is held, `call` is
    // held behind it and true is returned; else false, and the caller applies it now. A held
    // call runs even if the held messages are dropped (this client leaves the table).
    //
    // Once one of a player's moves is held, every later one of his (a join elsewhere, a sit
    // or stand there, his exit from there, his logout) is held behind it, wherever it leads:
    // each applies to the table and record it was sent for only when the ones before it have.
    // Applied early, his join at another table would make that table the one a held exit
    // leaves, and the room's records and lists would then move the players of the wrong table.
    bool HoldForTableResult(const std::string& uid, std::function<void()> call);

    // ---- joining and leaving ---------------------------------------------------------------------------------------
    // tableIdx -1 and seatIdx -1: a leave (the table-exit message); another player's leave of
    // this client's table is held as HoldForTableResult says. Always true.
    bool JoinTableReceived(const std::string& uid, std::int32_t tableIdx, std::int32_t seatIdx,
                           const std::optional<std::string>& host_uid);
    void ExitTableReceived(const std::string& uid);
    void SitTableReceived(const std::string& uid, std::int32_t tableIdx, std::int32_t seatIdx);
    void StandTableReceived(const std::string& uid, std::int32_t tableIdx, std::int32_t seatIdx);

    // ---- game start -----------------------------------------------------------------------------------------------
    void TableStartReceive(std::int32_t tableIdx, std::int32_t seatIdx, bool turn1P, std::int32_t state,
                           std::int32_t rackIdx);
    void StartGame(std::int32_t tableIdx, std::int32_t rackIdx);

    // ---- rack and match end -----------------------------------------------------------------------------------------
    void GameOverReceive(std::int32_t tableIdx, std::int32_t winSeatIdx, std::int32_t conceded, std::int32_t runout,
                         std::int32_t racksP1, std::int32_t racksP2, std::int32_t raceTo, const std::string& name1,
                         const std::string& name2, std::int32_t rackIdx);
    // A result line's figures: the game over's, and the player's before it.
    struct ResultFigures {
        std::int32_t rating = 0, ratingOld = 0, vcash = 0, vcashOld = 0;
    };
    // By seat; none: the line is counted from the seated player's record.
    using ResultLines = std::array<std::optional<ResultFigures>, 2>;
    void MatchOverReceive(std::int32_t tableIdx, std::int32_t winSeatIdx, std::int32_t conceded, std::int32_t runout,
                          std::int32_t racksP1, std::int32_t racksP2, std::int32_t raceTo, const std::string& name1,
                          const std::string& name2, const ResultLines& lines = {});

private:
    std::optional<bool> shotTimerFirstSeat_;  // the seat the shot clock stands by; none yet
    void placeShotTimer();
    // The second line ("... has just clicked Start", a rack's or a match's result) from its
    // own place, and while the store is open or the call-shot markers show, clear of what lies
    // there as the status is.
    void PlaceSecondLine();
    // `text`'s first line at the place its anchor gives it, and with `keepClear`, moved from
    // there clear of the balls, the pockets, the call-shot markers, the game's buttons, Stand,
    // the Sit buttons, the level bar, the store's pages and `alsoOf`'s lines.
    void PlaceText(FontEngine& text, const FontEngine* alsoOf, bool keepClear);
    // The game's buttons, then the centre texts, placed from their own places again, clear of
    // what shows now (the store's pages among it).
    void PlaceButtonsAndTexts();
    // What the game's buttons and the centre texts are placed from, as FollowScreen last placed
    // them: the table screen's widgets, texts and boxes (the screen's version changes with any
    // of them), the balls, the store's pages and corner widgets, the table's size and scale.
    // While it stays the same their places stay right, and the frame places nothing.
    struct PlacingInputs {
        std::uint64_t screen = 0, balls = 0, storePages = 0, cornerWidgets = 0;
        double tableWidth = 0, tableHeight = 0, scale = 0;
        bool onStage = false;
        bool operator==(const PlacingInputs&) const = default;
    };
    PlacingInputs placingInputs() const;
    std::optional<PlacingInputs> placedFor_;
    std::vector<kit::Rectangle> storePages_;  // as the store last said, in this screen's coordinates
    std::uint64_t storePagesStamp_ = 0, cornerWidgetsStamp_ = 0;
    // The player-list button shown or hidden, a corner widget.
    void showPlayerListButton(bool on);
    // Puts the set-up panel on top of its layer, above whatever was added after it.
    void raiseSetupDlg();
    // Builds the set-up panel again at the game scale in force, in the old one's place and state.
    void rebuildSetupDlg();
    // The whole frame step runs from the frame loop and from every Read…Receive; a message
    // that arrives while a step is already running (a send inside the step can poll the
    // socket) is only appended, so the step never re-enters itself.
    void runFrameStep();
    void applyBuffers();
    // Applies the held rest states, cue-ball places, game overs, strikes and calls, earliest
    // arrival first, until none is left, a shot runs or a rest state waits for the screen.
    void applyHeldInOrder();
    // One held message each; a rest state says whether it was applied.
    bool ProcessBallsReceive(const MyByteArray& message);
    void ProcessCueBallReceive(const MyByteArray& message);
    // A held game over's result lines, counted from its players' records when it arrived: a
    // record that arrives while it is held (a purchase just after the match) is no part of
    // its result. By the game over's arrival.
    std::map<std::uint64_t, ResultLines> resultLinesAtArrival_;
    // `recordsAtArrival`: the users' record stamp when the game over arrived; `lines`: its
    // result lines then (a player unknown then counts from his record now).
    void ProcessGameOverReceive(const MyByteArray& message, std::uint64_t recordsAtArrival, ResultLines lines);
    // `old`: the table the player leaves, as it stood when the message arrived.
    void ApplyJoinTable(const std::string& uid, std::int32_t tableIdx, std::int32_t seatIdx,
                        const std::optional<std::string>& host_uid, int old);
    bool processing_ = false;
    // The held strikes and the calls waiting for a held rest state, in arrival order; `run`
    // says whether it started a shot.
    struct HeldCall {
        std::uint64_t arrival;
        bool strike;
        std::function<bool()> run;
        // What another player's stand, exit or logout does to the room's records: it still
        // runs when the held messages are dropped, or he would stay seated, at the table or
        // logged in here for good.
        bool runWhenDropped = false;
        // The player whose seat, table or login the call moves; empty for the others.
        std::string mover = {};
        // A join's table (-1: an exit to the lobby); none for the other calls.
        std::optional<std::int32_t> destination = {};
    };
    // The player's table once his held joins and exits are applied: his record's without any.
    int tableAfterHeldMoves(const std::string& uid) const;
    // A move of that player is held.
    bool holdsMovesOf(const std::string& uid) const;
    // A move of another player at `table` (his seat there, his leaving it; -1: none of this
    // client's) waits behind what is held: one of his is held already, or it is this client's
    // table while a shot or held messages are still to be applied.
    bool moveWaits(const std::string& uid, int table) const;
    // Holds `call`, a move of `uid`, behind what is held; it runs even if that is dropped.
    // `destination`: a join's table (-1: an exit).
    void holdMove(const std::string& uid, std::function<void()> call, std::optional<std::int32_t> destination = {});
    std::deque<HeldCall> heldCalls_;
    std::uint64_t nextArrival_ = 1;
    // A strike was replayed and no frame step has moved it yet.
    bool strikeUnstepped_ = false;
    std::unique_ptr<GameSimHost> simHost_;
    // The play state this screen handed its view and aiming (the program's, which outlives it).
    TablePlay* play_ = nullptr;
};
