#pragma once
// The tables' messages: joining, leaving, sitting and standing, the table's set-up and
// details, Start, practice and the concession. Layouts after the id and the code
// (Message.h). In the uid fields of table messages "empty" means nobody.
#include "proto/Message.h"

#include <cstdint>
#include <string>
#include <vector>

namespace proto {

// The text that stands for "nobody" in a table message's uid and name fields.
inline constexpr const char* kNobody = "empty";

// A user and a seat at a table: mSG_TABLE_JOIN_SEND, mSG_TABLE_SIT_SEND, mSG_TABLE_STAND_SEND,
// mSG_TABLE_SIT_RECEIVE and mSG_TABLE_STAND_RECEIVE.
struct TableSeat {
    std::string uid;
    std::int32_t table = -1, seat = -1;
    PROTO_FIELDS(TableSeat, uid, table, seat)
};

// A table and one number: mSG_PRESSED_CONCEDE_SEND (the seat), mSG_PRESSED_PRACTICE_SEND
// (1: start) and mSG_GAME_PLAYERTURN_* (1: seat 0 plays).
struct TableNumber {
    std::int32_t table = -1, value = 0;
    PROTO_FIELDS(TableNumber, table, value)
};

// A table, a seat and one number: mSG_PRESSED_START_SEND (pressed), mSG_GAME_BET_SEND (the
// answer) and mSG_GAME_PROPOSEBET_SEND (the amount).
struct SeatNumber {
    std::int32_t table = -1, seat = -1, value = 0;
    PROTO_FIELDS(SeatNumber, table, seat, value)
};

// mSG_TABLE_JOIN_RECEIVE.
struct TableJoin {
    std::string uid;
    std::int32_t table = -1, seat = -1;
    std::string host;
    std::int32_t start1 = 0, start2 = 0;
    PROTO_FIELDS(TableJoin, uid, table, seat, host, start1, start2)
    // The joiner alone: the protocol acts on it and hands the whole message to the table
    // screen, which reads the rest.
    static std::string ReadUid(MyByteArray& m) { return m.ReadStrField(); }
};

// mSG_TABLE_EXIT_RECEIVE: who left, and the table's host now.
struct TableExit {
    std::string uid, host;
    PROTO_FIELDS(TableExit, uid, host)
};

// mSG_TABLE_DETAILS_SEND: the host's set-up of a table.
struct TableSetup {
    std::int32_t table = -1;
    bool callShots = false;
    std::int32_t raceTo = 1, gameType = 0;
    PROTO_FIELDS(TableSetup, table, callShots, raceTo, gameType)
};

// mSG_TABLE_DETAILS_RECEIVE: one table as the server holds it.
struct TableDetails {
    std::int32_t table = -1, rackIdx = 0, practice = 0, callShots = 0, raceTo = 1, racksP1 = 0, racksP2 = 0,
                 gameType = 0, turn1P = 0, start1 = 0, start2 = 0;
    std::string seat1, seat2, host, name1, name2;
    std::int32_t simEnd = 0, setupChanged = 0, bet = 0;
    PROTO_FIELDS(TableDetails, table, rackIdx, practice, callShots, raceTo, racksP1, racksP2, gameType, turn1P, start1,
                 start2, seat1, seat2, host, name1, name2, simEnd, setupChanged, bet)
};

// One record of mSG_TABLE_DETAILS_GROUP_RECEIVE.
struct TableRecord {
    static constexpr const char* kName = "table record";
    static constexpr std::size_t kMinBytes = 12 * 4 + 5;  // the ints, and the strings' zeros
    std::int32_t table = -1, practice = 0, callShots = 0, raceTo = 1, racksP1 = 0, racksP2 = 0, gameType = 0,
                 turn1P = 0, started1 = 0, started2 = 0;
    std::string seat1, seat2, host, name1, name2;
    std::int32_t inPlay = 0, bet = 0;
    PROTO_FIELDS(TableRecord, table, practice, callShots, raceTo, racksP1, racksP2, gameType, turn1P, started1,
                 started2, seat1, seat2, host, name1, name2, inPlay, bet)
};

// mSG_TABLE_DETAILS_GROUP_RECEIVE.
using TableDetailsGroup = Group<TableRecord>;

// mSG_PRESSED_START_RECEIVE.
struct PressedStart {
    std::int32_t table = -1, seat = -1, turn1P = 0, state = 0, rackIdx = 0;
    PROTO_FIELDS(PressedStart, table, seat, turn1P, state, rackIdx)
};

} // namespace proto
