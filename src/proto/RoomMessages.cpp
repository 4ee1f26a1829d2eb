/*
 * Writes and reads the room messages whose layout depends on their content: a login result that
 * can stop early, and row lists led by a count. Values go out back to back without names or tags,
 * so a Write and its Read must list the fields in the same order. The run-out and rating readers
 * compare the count with the bytes left before their loops fill any vector.
 */
#include "proto/RoomMessages.h"

#include <algorithm>
#include <climits>

namespace proto {

namespace {

// How many records of recordBytes each the rest of the message can hold.
std::int32_t fit(const MyByteArray& m, std::size_t recordBytes) {
    // With 23 bytes left and records of 5 bytes this gives 4; the cap at INT32_MAX keeps the cast
    // from overflowing.
    return static_cast<std::int32_t>(std::min<std::size_t>(m.bytesAvailable() / recordBytes, INT32_MAX));
}

} // namespace

// ---- login result ----------------------------------------------------------------------------

void LoginResult::Write(MyByteArray& m) const {
    m.writeInt(idx);
    if (Refused()) {
        m.WriteStr(reason);
        return;
    }
    field::WriteAll(m, name, uid, colour, rating, vcash, runouts, streak, wins, losses, highestStreak, invites_sent,
                    level, level_progress, cueIdx, clothIdx, inventory, highestRating, dailyRunouts,
                    highestDailyRunouts, loginType);
    // A login of type 3 stops here, so a reason set on it is not sent.
    if (!HasTail()) return;
    field::WriteAll(m, avatarData, newUser, memberId, bonus, settings, lobbyName);
    if (!reason.empty()) m.WriteStr(reason);
}

LoginResult LoginResult::ReadHead(MyByteArray& m) {
    LoginResult r;
    r.idx = m.readInt();
    if (r.Refused()) {
        r.reason = m.ReadStrField();
        return r;
    }
    field::ReadAll(m, r.name, r.uid, r.colour, r.rating, r.vcash, r.runouts, r.streak, r.wins, r.losses,
                   r.highestStreak, r.invites_sent, r.level, r.level_progress, r.cueIdx, r.clothIdx, r.inventory,
                   r.highestRating, r.dailyRunouts, r.highestDailyRunouts, r.loginType);
    return r;
}

void LoginResult::ReadTail(MyByteArray& m) {
    field::ReadAll(m, avatarData, newUser, memberId, bonus, settings, lobbyName);
    // Bytes left after lobbyName are the only sign that a reason follows, so a new field put
    // behind the tail would be taken for it.
    if (m.bytesAvailable() > 0) reason = m.ReadStrField();
}

LoginResult LoginResult::Read(MyByteArray& m) {
    LoginResult r = ReadHead(m);
    if (r.HasTail()) r.ReadTail(m);
    return r;
}

// ---- rankings, run-outs, friends -------------------------------------------------------------

void RankData::Write(MyByteArray& m) const {
    field::WriteAll(m, first, mine, static_cast<std::int32_t>(rows.size()));
    for (const Row& r : rows) r.Write(m);
}

RankData RankData::ReadHead(MyByteArray& m, std::int32_t& count) {
    RankData d;
    field::ReadAll(m, d.first, d.mine, count);
    return d;
}

RankData RankData::Read(MyByteArray& m) {
    RankData d;
    field::ReadAll(m, d.first, d.mine);
    const std::int32_t count = ReadRecordCount(m, Row::kName, Row::kMinBytes);
    for (std::int32_t i = 0; i < count; ++i) d.rows.push_back(Row::Read(m));
    return d;
}

void DailyRunouts::Write(MyByteArray& m) const {
    // The shorter list sets the count: with 3 names and 2 run-outs the count says 2 and two rows
    // follow.
    const std::size_t n = std::min(names.size(), runouts.size());
    field::WriteAll(m, static_cast<std::int32_t>(n), announce);
    for (std::size_t i = 0; i < n; ++i) NamedNumber{names[i], runouts[i]}.Write(m);
}

DailyRunouts DailyRunouts::Read(MyByteArray& m) {
    DailyRunouts d;
    std::int32_t count = 0;
    field::ReadAll(m, count, d.announce);
    // The test has to come after announce is read, because only then do the bytes left belong to
    // the rows. A negative count passes, and the loop then runs zero times.
    if (count > fit(m, NamedNumber::kMinBytes)) throw CountError("run-out row", count, fit(m, NamedNumber::kMinBytes));
    for (std::int32_t i = 0; i < count; ++i) {
        const NamedNumber row = NamedNumber::Read(m);
        d.names.push_back(row.name);
        d.runouts.push_back(row.value);
    }
    return d;
}

void FriendsRating::Write(MyByteArray& m) const {
    field::WriteAll(m, static_cast<std::int32_t>(ratings.size()), offset);
    for (std::int32_t r : ratings) m.writeInt(r);
}

FriendsRating FriendsRating::Read(MyByteArray& m) {
    FriendsRating f;
    std::int32_t count = 0;
    field::ReadAll(m, count, f.offset);
    // A rating is a bare 4-byte int, so 12 bytes left allow a count of up to 3.
    if (count > fit(m, 4)) throw CountError("rating", count, fit(m, 4));
    for (std::int32_t i = 0; i < count; ++i) f.ratings.push_back(m.readInt());
    return f;
}

} // namespace proto
