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
    void Write(MyByteArray& m) const;
    static TableSeat Read(MyByteArray& m);
};

// A table and one number: mSG_PRESSED_CONCEDE_SEND (the seat), mSG_PRESSED_PRACTICE_SEND
// (1: start) and mSG_GAME_PLAYERTURN_* (1: seat 0 plays).
struct TableNumber {
    std::int32_t table = -1, value = 0;
    void Write(MyByteArray& m) const;
    static TableNumber Read(MyByteArray& m);
};

// A table, a seat and one number: mSG_PRESSED_START_SEND (pressed), mSG_GAME_BET_SEND (the
// answer) and mSG_GAME_PROPOSEBET_SEND (the amount).
struct SeatNumber {
    std::int32_t table = -1, seat = -1, value = 0;
    void Write(MyByteArray& m) const;
    static SeatNumber Read(MyByteArray& m);
};

// mSG_TABLE_JOIN_RECEIVE.
struct TableJoin {
    std::string uid;
    std::int32_t table = -1, seat = -1;
    std::string host;
    std::int32_t start1 = 0, start2 = 0;
    void Write(MyByteArray& m) const;
    static TableJoin Read(MyByteArray& m);
    // The joiner alone: the protocol acts on it and hands the whole message to the table
    // screen, which reads the rest.
    static std::string ReadUid(MyByteArray& m);
};

// mSG_TABLE_EXIT_RECEIVE: who left, and the table's host now.
struct TableExit {
    std::string uid, host;
    void Write(MyByteArray& m) const;
    static TableExit Read(MyByteArray& m);
};

// mSG_TABLE_DETAILS_SEND: the host's set-up of a table.
struct TableSetup {
    std::int32_t table = -1;
    bool callShots = false;
    std::int32_t raceTo = 1, gameType = 0;
    void Write(MyByteArray& m) const;
    static TableSetup Read(MyByteArray& m);
};

// mSG_TABLE_DETAILS_RECEIVE: one table as the server holds it.
struct TableDetails {
    std::int32_t table = -1, rackIdx = 0, practice = 0, callShots = 0, raceTo = 1, racksP1 = 0, racksP2 = 0,
                 gameType = 0, turn1P = 0, start1 = 0, start2 = 0;
    std::string seat1, seat2, host, name1, name2;
    std::int32_t simEnd = 0, setupChanged = 0, bet = 0;
    void Write(MyByteArray& m) const;
    static TableDetails Read(MyByteArray& m);
};

// One record of mSG_TABLE_DETAILS_GROUP_RECEIVE.
struct TableRecord {
    std::int32_t table = -1, practice = 0, callShots = 0, raceTo = 1, racksP1 = 0, racksP2 = 0, gameType = 0,
                 turn1P = 0, started1 = 0, started2 = 0;
    std::string seat1, seat2, host, name1, name2;
    std::int32_t inPlay = 0, bet = 0;
    void Write(MyByteArray& m) const;
    static TableRecord Read(MyByteArray& m);
};

// mSG_TABLE_DETAILS_GROUP_RECEIVE: a count, then the records. A count below 1 carries none;
// the client applies each record as it is read, so a cut record ends the group there.
struct TableDetailsGroup {
    std::vector<TableRecord> tables;
    void Write(MyByteArray& m) const;
    static TableDetailsGroup Read(MyByteArray& m);
    // The count alone (below 0 read as 0); the records follow it.
    static std::int32_t ReadCount(MyByteArray& m);
};

// mSG_PRESSED_START_RECEIVE.
struct PressedStart {
    std::int32_t table = -1, seat = -1, turn1P = 0, state = 0, rackIdx = 0;
    void Write(MyByteArray& m) const;
    static PressedStart Read(MyByteArray& m);
};

} // namespace proto
