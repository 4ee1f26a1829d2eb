/*
 * Turns the table messages into bytes and back, field by field in a fixed order. Ints take four
 * bytes and strings run to their zero, with nothing to mark where a field begins, so a Write and
 * its Read have to change together or the later fields shift. The readers fill a local struct and
 * return it at the end, so a message cut short gives the caller an exception and no half-filled
 * result.
 */
#include "proto/TableMessages.h"

namespace proto {

namespace {
// Ten ints before the strings and two after make 48 bytes, and five empty strings add one zero
// each: 53 in all.
constexpr std::size_t kTableRecordBytes = 12 * 4 + 5;
} // namespace

void TableSeat::Write(MyByteArray& m) const {
    m.WriteStr(uid);
    m.writeInt(table);
    m.writeInt(seat);
}

TableSeat TableSeat::Read(MyByteArray& m) {
    TableSeat s;
    s.uid = m.ReadStrField();
    s.table = m.readInt();
    s.seat = m.readInt();
    return s;
}

void TableNumber::Write(MyByteArray& m) const {
    m.writeInt(table);
    m.writeInt(value);
}

TableNumber TableNumber::Read(MyByteArray& m) {
    TableNumber t;
    t.table = m.readInt();
    t.value = m.readInt();
    return t;
}

void SeatNumber::Write(MyByteArray& m) const {
    for (std::int32_t v : {table, seat, value}) m.writeInt(v);
}

SeatNumber SeatNumber::Read(MyByteArray& m) {
    SeatNumber s;
    // Pointers let the loop store into the members; the order of this list is the wire order and
    // must match Write's.
    for (std::int32_t* v : {&s.table, &s.seat, &s.value}) *v = m.readInt();
    return s;
}

void TableJoin::Write(MyByteArray& m) const {
    m.WriteStr(uid);
    m.writeInt(table);
    m.writeInt(seat);
    m.WriteStr(host);
    m.writeInt(start1);
    m.writeInt(start2);
}

std::string TableJoin::ReadUid(MyByteArray& m) { return m.ReadStrField(); }

TableJoin TableJoin::Read(MyByteArray& m) {
    TableJoin j;
    j.uid = ReadUid(m);
    j.table = m.readInt();
    j.seat = m.readInt();
    j.host = m.ReadStrField();
    j.start1 = m.readInt();
    j.start2 = m.readInt();
    return j;
}

void TableExit::Write(MyByteArray& m) const {
    m.WriteStr(uid);
    m.WriteStr(host);
}

TableExit TableExit::Read(MyByteArray& m) {
    TableExit e;
    e.uid = m.ReadStrField();
    e.host = m.ReadStrField();
    return e;
}

void TableSetup::Write(MyByteArray& m) const {
    m.writeInt(table);
    // The flag travels as a whole int, which makes this message 16 bytes long; Read takes any
    // value but 0 as true.
    m.WriteFlag(callShots);
    m.writeInt(raceTo);
    m.writeInt(gameType);
}

TableSetup TableSetup::Read(MyByteArray& m) {
    TableSetup s;
    s.table = m.readInt();
    s.callShots = m.ReadFlag();
    s.raceTo = m.readInt();
    s.gameType = m.readInt();
    return s;
}

void TableDetails::Write(MyByteArray& m) const {
    for (std::int32_t v : {table, rackIdx, practice, callShots, raceTo, racksP1, racksP2, gameType, turn1P, start1,
                           start2})
        m.writeInt(v);
    // The lengths of these five strings decide where simEnd starts, so it has no fixed offset.
    for (const std::string* s : {&seat1, &seat2, &host, &name1, &name2}) m.WriteStr(*s);
    for (std::int32_t v : {simEnd, setupChanged, bet}) m.writeInt(v);
}

TableDetails TableDetails::Read(MyByteArray& m) {
    TableDetails d;
    for (std::int32_t* v : {&d.table, &d.rackIdx, &d.practice, &d.callShots, &d.raceTo, &d.racksP1, &d.racksP2,
                            &d.gameType, &d.turn1P, &d.start1, &d.start2})
        *v = m.readInt();
    for (std::string* s : {&d.seat1, &d.seat2, &d.host, &d.name1, &d.name2}) *s = m.ReadStrField();
    for (std::int32_t* v : {&d.simEnd, &d.setupChanged, &d.bet}) *v = m.readInt();
    return d;
}

void TableRecord::Write(MyByteArray& m) const {
    // Unlike TableDetails, no rackIdx follows the table and the closing ints differ, so neither
    // reader can take the other's bytes.
    for (std::int32_t v :
         {table, practice, callShots, raceTo, racksP1, racksP2, gameType, turn1P, started1, started2})
        m.writeInt(v);
    for (const std::string* s : {&seat1, &seat2, &host, &name1, &name2}) m.WriteStr(*s);
    m.writeInt(inPlay);
    m.writeInt(bet);
}

TableRecord TableRecord::Read(MyByteArray& m) {
    TableRecord r;
    for (std::int32_t* v : {&r.table, &r.practice, &r.callShots, &r.raceTo, &r.racksP1, &r.racksP2, &r.gameType,
                            &r.turn1P, &r.started1, &r.started2})
        *v = m.readInt();
    for (std::string* s : {&r.seat1, &r.seat2, &r.host, &r.name1, &r.name2}) *s = m.ReadStrField();
    r.inPlay = m.readInt();
    r.bet = m.readInt();
    return r;
}

void TableDetailsGroup::Write(MyByteArray& m) const {
    m.writeInt(static_cast<std::int32_t>(tables.size()));
    for (const TableRecord& t : tables) t.Write(m);
}

std::int32_t TableDetailsGroup::ReadCount(MyByteArray& m) {
    const std::int32_t count = m.readInt();
    // A negative count means no records: -1 comes back as 0, and a loop over it does nothing.
    return count < 0 ? 0 : count;
}

TableDetailsGroup TableDetailsGroup::Read(MyByteArray& m) {
    TableDetailsGroup g;
    const std::int32_t count = ReadRecordCount(m, "table record", kTableRecordBytes);
    // Records carry no length of their own, so the next one starts where the last field of this
    // one ended.
    for (std::int32_t i = 0; i < count; ++i) g.tables.push_back(TableRecord::Read(m));
    return g;
}

void PressedStart::Write(MyByteArray& m) const {
    // Five ints, 20 bytes; rackIdx comes last here but second in TableDetails.
    for (std::int32_t v : {table, seat, turn1P, state, rackIdx}) m.writeInt(v);
}

PressedStart PressedStart::Read(MyByteArray& m) {
    PressedStart p;
    for (std::int32_t* v : {&p.table, &p.seat, &p.turn1P, &p.state, &p.rackIdx}) *v = m.readInt();
    return p;
}

} // namespace proto
