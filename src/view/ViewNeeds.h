#pragma once
// ViewNeeds: what the table view and its aiming widgets ask of the table screen above them,
// one question or operation each; the objects they only read (the play controller, the table
// view, the local player, the protocol) are in their contexts. Every answer is safe while the
// object asked about does not exist yet (in the lobby, before the first table, in a test that
// builds a picture alone): a missing one answers "nothing", -1 or false.
#include "kit/Geom.h"
#include "sim/SimEvents.h"

#include <cstdint>
#include <optional>
#include <string>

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
    bool gameStarted = false;  // both seats pressed Start
    bool bSimEnd = true;       // the table's last shot has ended
    std::int32_t SimEndIdx = -1;

    // The id in seat 0 or 1; absent for an empty seat or any other seat.
    std::optional<std::string> SeatUid(int seat) const {
        if (seat == 0) return seat1P_uid;
        if (seat == 1) return seat2P_uid;
        return std::nullopt;
    }
    bool Seated(int seat) const { return SeatUid(seat).has_value(); }
};

class ViewNeeds {
public:
    virtual ~ViewNeeds() = default;

    // -- the table screen ------------------------------------------------------------------------
    // What the play controller's pointer moves and shot prediction are given now: the table
    // shown and the aim the player holds (the default input when there is no table screen).
    virtual FrameInput simInput() = 0;
    virtual void PlayerListDownSize() = 0;
    // The table's exit cross: leaves at once, or first asks in the exit-table dialog.
    virtual void ExitTable(bool askFirst) = 0;
    // A seat's sit button at that table: the table screen asks first where it must, then
    // sends the sit.
    virtual void OnSitPressed(int seat, int table) = 0;
    virtual void OnTableSetupPressed() = 0;
    // The 3D view finished its set-up: the table screen may show the game.
    virtual void SetGameReady(bool ready) = 0;
    // Puts the shot timer at x (at a table-view scale of 1), when it exists.
    virtual void PlaceShotTimer(double x) = 0;

    // -- the table registry and the rules ----------------------------------------------------------
    // A table's record; absent for an index outside the registry or without it.
    virtual std::optional<TableSeats> TableRecord(int tableIdx) = 0;
    // Whether the local player may shoot now in a game and in a practice; both false without
    // the registry.
    struct Turns {
        bool game = false, practice = false;
    };
    virtual Turns MyTurns() = 0;
    // The rules' turn and break; absent without rules. At 8-ball, which group the first seat
    // has (-1 open, 1 spots, 0 stripes) and whose turn the 8-ball rules hold.
    struct EightBallGroups {
        int p1Spots = -1;
        bool turn1P = true;
    };
    struct RulesNow {
        bool turn1P = true;
        bool isBreak = true;
        std::optional<EightBallGroups> eightBall;
    };
    virtual std::optional<RulesNow> Rules() = 0;
    // Keeps the rules on this game type.
    virtual void EnsureRulesGameType(int type) = 0;

    // -- the shared controller ---------------------------------------------------------------------
    // The window sizes itself to the page (the program's _bAutoSize).
    virtual bool AutoSize() = 0;
    // What the screen display holds now: the table view's size as it laid it out, the aim
    // point it keeps, the stage width at its last update and whether the shot's aim is being
    // set on a touch screen; absent before the display exists.
    struct Screen {
        double tableViewWidth = 0, tableViewHeight = 0;
        kit::Point aimPoint;
        double screenWidth = 0;
        bool shotAim = false;
    };
    virtual std::optional<Screen> ScreenDisplay() = 0;
    // The cue ball is held by the pointer (the shared controller's cueBallGrab).
    virtual bool CueBallGrab() = 0;
    virtual void SetCueBallGrab(bool held) = 0;
    // The cloth's tint (the shared controller's filter and colour transform); nulls without it.
    struct ClothTint {
        const HueColorMatrixFilter* filter = nullptr;
        const kit::ColorTransform* colour = nullptr;
    };
    virtual ClothTint Cloth() = 0;
    // Opens the chat input (focused on that stage, when there is one) and the chat.
    virtual void OpenChat(kit::Stage* stage) = 0;
};
