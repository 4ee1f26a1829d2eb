#pragma once
// RelayedStrike: a shot as the server relays it to every client at the table
// (mSG_GAME_STRIKE_RECEIVE). The reals travel as 32-bit floats and are widened to double only
// when the strike is applied, so the shooter (who simulates only the relayed strike too) and
// every watcher start from the very same numbers.
#include "proto/Message.h"

#include <cstdint>

struct RelayedStrike {
    std::int32_t tableIdx = -1;   // -1: no table, the simulation index is not checked
    std::int32_t ballIdx = 0;     // the struck ball's index in the play controller's list
    std::int32_t simEndIdx = 0;   // the rest state the shot starts from
    float P[3] = {0, 0, 0};       // the point the ball travels towards, table units
    float Q[3] = {0, 0, 0};       // the cue ball's position as the shooter saw it
    float R[3] = {0, 0, 0};       // cue tip: side, height, raise
    float aimError = 0;           // degrees
    float power = 0;              // percent
    float errorFactor = 0;        // the server's random factor for this shot
    std::int32_t calledPocket = -1;

    PROTO_FIELDS(RelayedStrike, tableIdx, ballIdx, simEndIdx, P, Q, R, aimError, power, errorFactor, calledPocket)
};
