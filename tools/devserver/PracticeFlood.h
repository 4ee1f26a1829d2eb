#pragma once
// One round of a client that floods its practice table, as the latency measurement and the
// server's tests send it: practice again (a fresh rack), a full-power break from rest state
// `simEndIdx`, and that shot's rest state. Every strike of it runs the server's copy of a full
// rack to rest, the costliest message a seated client can send.
#include "proto/GameMessages.h"
#include "proto/TableMessages.h"

#include <array>
#include <cstdint>
#include <string>

inline std::array<MyByteArray, 3> PracticeFloodRound(std::int32_t code, const std::string& uid, std::int32_t table,
                                                     std::int32_t simEndIdx) {
    proto::GameStrikeSend strike{uid, {}};
    strike.strike.tableIdx = table;
    strike.strike.simEndIdx = simEndIdx;
    strike.strike.P[0] = 1200;
    strike.strike.P[1] = 600;
    strike.strike.Q[0] = 1961;
    strike.strike.Q[1] = 617;
    strike.strike.power = 100;
    strike.strike.calledPocket = -1;
    proto::RestState rest;
    rest.simEndIdx = simEndIdx + 1;
    rest.table = table;
    rest.turn1P = 1;
    rest.domino = -1;
    rest.rulesValue = 1;
    rest.balls = {{0, 0, 1, 0, -1, 1200.0, 600.0}};  // the cue ball, in play
    return {proto::Encode(proto::mSG_PRESSED_PRACTICE_SEND, code, proto::TableNumber{table, 1}),
            proto::Encode(proto::mSG_GAME_STRIKE_SEND, code, strike),
            proto::Encode(proto::mSG_GAME_BALLS_SEND, code, rest)};
}
