#pragma once
// ViewNeeds: what the table view and its aiming widgets ask of the table screen above them,
// one question, event or operation each; the objects and values they only read or keep (the
// play controller, the table view, the screen display, the cloth's tint, the local player, the
// cue ball held, the protocol) are in their contexts. Every answer is safe while the
// object asked about does not exist yet (in the lobby, before the first table, in a test that
// builds a picture alone): a missing one answers "nothing", -1 or false.
#include "kit/Geom.h"
#include "sim/SimEvents.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kit {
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
    // The 3D view finished its set-up: the table screen may show the game.
    virtual void SetGameReady(bool ready) = 0;
    // The turn arrows show the first seat's turn, or the second's (once a tick at a table
    // whose game has started or that practises): the table screen's shot clock follows.
    virtual void TurnArrowShown(bool firstSeat) = 0;

    // -- what the player pressed on the table view -------------------------------------------------
    // A press on the cloth or on a ball: the table screen folds its player list away.
    virtual void OnTablePressed() = 0;
    // The table's exit cross: leaves at once, or first asks in the exit-table dialog.
    virtual void ExitTable(bool askFirst) = 0;
    // A seat's sit button at that table: the table screen asks first where it must, then
    // sends the sit.
    virtual void OnSitPressed(int seat, int table) = 0;
    virtual void OnTableSetupPressed() = 0;
    // The chat button, on the stage the view is on (none off the stage): the chat opens with
    // its input focused.
    virtual void OnChatPressed(kit::Stage* stage) = 0;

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
};
