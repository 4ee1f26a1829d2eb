#pragma once
// ViewNeeds: what the table view and its aiming widgets ask of the table screen above them,
// one hook per question, event or operation, which the table screen registers; the objects
// and values they only read or keep (the play controller, the table view, the screen display,
// the cloth's tint, the local player, the cue ball held, the protocol) are in their contexts.
// Every answer is safe while the object asked about does not exist yet (in the lobby, before
// the first table, in a test that builds a picture alone): a missing one answers "nothing",
// -1 or false, as does a hook nobody registered.
#include "base/Hook.h"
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

struct ViewNeeds {
    // -- the table screen ------------------------------------------------------------------------
    // What the play controller's pointer moves and shot prediction are given now: the table
    // shown and the aim the player holds (the default input when there is no table screen).
    Hook<FrameInput()> frameInput;
    // The 3D view finished its set-up: the table screen may show the game.
    Hook<void(bool ready)> viewReady;
    // The turn arrows show the first seat's turn, or the second's (once a tick at a table
    // whose game has started or that practises): the table screen's shot clock follows.
    Hook<void(bool firstSeat)> turnArrowSide;

    // -- what the player pressed on the table view -------------------------------------------------
    // A press on the cloth or on a ball: the table screen folds its player list away.
    Hook<void()> tablePressed;
    // The table's exit cross: leaves at once, or first asks in the exit-table dialog.
    Hook<void(bool askFirst)> exitPressed;
    // A seat's sit button at that table: the table screen asks first where it must, then
    // sends the sit.
    Hook<void(int seat, int table)> sitPressed;
    Hook<void()> setupPressed;
    // The chat button, on the stage the view is on (none off the stage): the chat opens with
    // its input focused.
    Hook<void(kit::Stage* stage)> chatPressed;

    // -- the table registry and the rules ----------------------------------------------------------
    // A table's record; absent for an index outside the registry or without it.
    Hook<std::optional<TableSeats>(int tableIdx)> tableSeats;
    // Whether the local player may shoot now in a game and in a practice; both false without
    // the registry.
    struct Turns {
        bool game = false, practice = false;
    };
    Hook<Turns()> turnsNow;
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
    Hook<std::optional<RulesNow>()> rulesNow;
    // Keeps the rules on this game type.
    Hook<void(int type)> keepRulesOn;
};
