#pragma once
// ViewNeeds: what the table view asks of the areas above it (the table screen's controllers
// and the program's shared controller), one operation each. Every answer is safe while the
// object asked about does not exist yet (in the lobby, before the first table, in a test that
// builds a picture alone): a missing controller answers "nothing", -1 or false.
#include "sim/SimEvents.h"

#include <cstdint>
#include <optional>
#include <string>

class BallView;
class CButton;
class Console;
class DrawTable;
class User;
class HueColorMatrixFilter;
namespace kit {
struct ColorTransform;
class Stage;
}

// What the table layer shows of a table's record.
struct TableSeats {
    int practice = 0;
    std::optional<std::string> seat1P_uid, seat2P_uid;
    std::int32_t raceTo = 0, racksP1 = 0, racksP2 = 0;
    bool bTurn1P = true;
};

class ViewNeeds {
public:
    virtual ~ViewNeeds() = default;

    // -- the table screen ------------------------------------------------------------------------
    // The table view the screen shows, or null before it exists.
    virtual BallView* tableView() = 0;
    // The table screen's play controller, or null.
    virtual Console* console() = 0;
    // What the play controller's pointer moves and shot prediction are given now: the table
    // shown and the aim the player holds (the default input when there is no table screen).
    virtual FrameInput simInput() = 0;
    // The table screen's offset on the stage.
    virtual double gameX() = 0;
    virtual double gameY() = 0;
    // The table screen's Stand button, or null.
    virtual CButton* standButton() = 0;
    virtual void PlayerListDownSize() = 0;
    virtual void OnTableExitPressed() = 0;
    // A seat's sit button at that table: the table screen asks first where it must, then
    // sends the sit.
    virtual void OnSitPressed(int seat, int table) = 0;
    virtual void OnTableSetupPressed() = 0;
    // The 3D view finished its set-up: the table screen may show the game.
    virtual void SetGameReady(bool ready) = 0;
    // Puts the shot timer at x (at a table-view scale of 1), when it exists.
    virtual void PlaceShotTimer(double x) = 0;

    // -- the table registry and the rules ----------------------------------------------------------
    virtual std::optional<TableSeats> TableRecord(int tableIdx) = 0;
    virtual bool GameStarted(int tableIdx) = 0;
    virtual bool Seated(int tableIdx, int seat) = 0;
    virtual bool MyTurnOrPractice() = 0;
    // The rules' turn and break; absent without rules.
    virtual std::optional<bool> RulesTurn1P() = 0;
    virtual bool RulesIsBreak() = 0;
    // Keeps the rules on this game type.
    virtual void EnsureRulesGameType(int type) = 0;
    // At 8-ball: which group the first seat has (-1 open, 1 spots, 0 stripes) and whose turn
    // it is; absent at any other game.
    struct EightBallGroups {
        int p1Spots = -1;
        bool turn1P = true;
    };
    virtual std::optional<EightBallGroups> EightBall() = 0;

    // -- the shared controller ---------------------------------------------------------------------
    // The table the local player sits or watches at, -1 in the lobby.
    virtual int myTableIdx() = 0;
    // The window sizes itself to the page (the program's _bAutoSize).
    virtual bool AutoSize() = 0;
    // The table view's size as the screen display laid it out; absent before the display.
    virtual std::optional<double> TableViewWidth() = 0;
    virtual std::optional<double> TableViewHeight() = 0;
    // The cue ball is held by the pointer (the shared controller's cueBallGrab).
    virtual void SetCueBallGrab(bool held) = 0;
    // The cloth's tint (the shared controller's filter and colour transform); null without it.
    virtual const HueColorMatrixFilter* clothFilter() = 0;
    virtual const kit::ColorTransform* clothColorTransform() = 0;
    virtual void CreateExitTableDlg() = 0;
    // Opens the chat input (focused on that stage, when there is one) and the chat.
    virtual void OpenChat(kit::Stage* stage) = 0;
    // Adds the called-pocket overlay (the aiming's) to the table layer, at this point of its
    // children, and keeps it as the layer's callShotsCtrl.
    virtual void AddCallShots(DrawTable& table) = 0;

    // -- the users -------------------------------------------------------------------------------------
    // Entry 0 of the user table: the local player; null without the users.
    virtual User* localUser() = 0;
    virtual std::string UserName(const std::string& uid) = 0;
};
