#pragma once
// The game's messages: the strike, the rest state, the cue ball and the cue, game over, bets,
// the cue and cloth shop. Layouts after the id and the code (Message.h). The relayed strike
// has a header of its own (RelayedStrike.h).
#include "proto/Message.h"
#include "proto/RelayedStrike.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace proto {

// The most ball records a rest state may carry: every ball of the largest rack.
inline constexpr std::int32_t kMaxBallRecords = 16;

// mSG_GAME_STRIKE_SEND: the shooter's strike, the relayed strike's fields after the uid but
// for the error factor, which the server adds.
struct GameStrikeSend {
    std::string uid;
    RelayedStrike strike;  // errorFactor is not sent
    PROTO_FIELDS(GameStrikeSend, uid, strike.tableIdx, strike.ballIdx, strike.simEndIdx, strike.P, strike.Q, strike.R,
                 strike.aimError, strike.power, strike.calledPocket)
};

// mSG_GAME_BALLS_SEND and mSG_GAME_BALLS_RECEIVE (the server relays the fields as they came):
// the positions at rest. `target` "all" is a shot's rest state for everyone at the table;
// a uid, the host's positions for one newcomer. The ball count comes before the turn, the
// first contact and the rules' state, and the records after them.
struct RestState {
    struct BallRecord {
        std::int32_t index = 0, colour = 0, flags = 0, hitCushion = 0, pocket = -1;
        double x = 0, y = 0;  // single precision on the wire
        PROTO_FIELDS(BallRecord, index, colour, flags, hitCushion, pocket, x, y)
    };
    std::int32_t simEndIdx = 0, rackIdx = 0, table = -1;
    std::int32_t one = 1;    // always 1
    std::int32_t rules = 1;  // 1: the rules judge the shot
    std::string target = "all";
    std::int32_t turn1P = 0, domino = 0, rulesValue = 0;
    std::vector<BallRecord> balls;

    void Write(MyByteArray& m) const;
    static RestState Read(MyByteArray& m);
    // From the count on: what a rest state is compared by.
    void WriteBalls(MyByteArray& m) const;
};

// mSG_GAME_CUEBALL_SEND and mSG_GAME_CUEBALL_RECEIVE: the cue ball placed in hand.
struct CueBallPlace {
    std::int32_t table = -1;
    std::string target = "all";
    double x = 0, y = 0;
    PROTO_FIELDS(CueBallPlace, table, target, x, y)
};

// mSG_GAME_CUE_SEND and mSG_GAME_CUE_RECEIVE: the shooter's cue as it moves.
struct CueAim {
    std::int32_t table = -1;
    double angle = 0, power = 0, tipX = 0;
    std::int32_t cueIdx = 0, ball = 0;
    PROTO_FIELDS(CueAim, table, angle, power, tipX, cueIdx, ball)
};

// mSG_GAMEOVER_SEND: the winner's report of a rack.
struct GameOverSend {
    std::int32_t table = -1, winnerSeat = 0, conceded = 0, runout = 0;
    PROTO_FIELDS(GameOverSend, table, winnerSeat, conceded, runout)
};

// mSG_GAMEOVER_RECEIVE: the rack's result and each seat's player; an empty seat is the uid
// "null" and nothing more.
struct GameOver {
    struct Player {
        std::string uid, name;
        std::int32_t rating = 0, vcash = 0, runouts = 0, streak = 0, wins = 0, losses = 0, highestStreak = 0,
                     level = 0, level_progress = 0, dailyRunouts = 0;
        PROTO_FIELDS(Player, uid, name, rating, vcash, runouts, streak, wins, losses, highestStreak, level,
                     level_progress, dailyRunouts)
    };
    std::int32_t table = -1, winSeat = 0, conceded = 0, runout = 0, racksP1 = 0, racksP2 = 0, raceTo = 1,
                 rackIdx = 0, turn1P = 0;
    std::optional<Player> p1, p2;
    void Write(MyByteArray& m) const;
    static GameOver Read(MyByteArray& m);
};

// mSG_GAME_PROPOSEBET_RECEIVE: kind 0 a proposal, else an answer (amount -1: declined).
struct ProposeBet {
    std::int32_t table = -1, seat = -1, amount = 0, kind = 0;
    PROTO_FIELDS(ProposeBet, table, seat, amount, kind)
};

// mSG_GAME_CHANGE_CUE_SEND and mSG_GAME_CHANGE_CLOTH_SEND.
struct ChangeItemSend {
    std::int32_t item = 0, price = 0;
    PROTO_FIELDS(ChangeItemSend, item, price)
};

// mSG_GAME_CHANGE_CUE_RECEIVE and mSG_GAME_CHANGE_CLOTH_RECEIVE: a negative index with a
// price is the server's refusal of a purchase.
struct ChangeItem {
    std::string uid;
    std::int32_t index = 0, price = 0, inventory = 0;
    PROTO_FIELDS(ChangeItem, uid, index, price, inventory)
};

} // namespace proto
