#include "proto/RoomMessages.h"

#include <algorithm>
#include <climits>

namespace proto {

namespace {

// The shortest record of each variable message: a string is at least its zero byte.
constexpr std::size_t kIntBytes = 4;
constexpr std::size_t kUserRecordBytes = 22 * kIntBytes + 3;
constexpr std::size_t kRankRowBytes = 1 + kIntBytes;

} // namespace

// ---- login ---------------------------------------------------------------------------------

void LoginDetails::Write(MyByteArray& m) const {
    for (const std::string* s : {&version, &name, &password, &uid, &sex}) m.WriteStr(*s);
    m.writeInt(loginType);
}

LoginDetails LoginDetails::Read(MyByteArray& m) {
    LoginDetails d;
    for (std::string* s : {&d.version, &d.name, &d.password, &d.uid, &d.sex}) *s = m.ReadStrField();
    d.loginType = m.readInt();
    return d;
}

void LoginResult::Write(MyByteArray& m) const {
    m.writeInt(idx);
    if (Refused()) {
        m.WriteStr(reason);
        return;
    }
    m.WriteStr(name);
    m.WriteStr(uid);
    for (std::int32_t v : {colour, rating, vcash, runouts, streak, wins, losses, highestStreak, invites_sent, level,
                           level_progress, cueIdx, clothIdx, inventory, highestRating, dailyRunouts,
                           highestDailyRunouts, loginType})
        m.writeInt(v);
    if (!HasTail()) return;
    for (std::int32_t v : {avatarData, newUser, memberId, bonus, settings}) m.writeInt(v);
    m.WriteStr(lobbyName);
}

LoginResult LoginResult::ReadHead(MyByteArray& m) {
    LoginResult r;
    r.idx = m.readInt();
    if (r.Refused()) {
        r.reason = m.ReadStrField();
        return r;
    }
    r.name = m.ReadStrField();
    r.uid = m.ReadStrField();
    for (std::int32_t* v : {&r.colour, &r.rating, &r.vcash, &r.runouts, &r.streak, &r.wins, &r.losses,
                            &r.highestStreak, &r.invites_sent, &r.level, &r.level_progress, &r.cueIdx, &r.clothIdx,
                            &r.inventory, &r.highestRating, &r.dailyRunouts, &r.highestDailyRunouts, &r.loginType})
        *v = m.readInt();
    return r;
}

void LoginResult::ReadTail(MyByteArray& m) {
    for (std::int32_t* v : {&avatarData, &newUser, &memberId, &bonus, &settings}) *v = m.readInt();
    lobbyName = m.ReadStrField();
}

LoginResult LoginResult::Read(MyByteArray& m) {
    LoginResult r = ReadHead(m);
    if (r.HasTail()) r.ReadTail(m);
    return r;
}

// ---- users ---------------------------------------------------------------------------------

void UserRecord::Write(MyByteArray& m) const {
    m.writeInt(idx);
    for (const std::string* s : {&name, &uid, &sex}) m.WriteStr(*s);
    for (std::int32_t v : {tableIdx, seatIdx, rating, vcash, runouts, streak, wins, losses, highestStreak, invites_sent,
                           level, level_progress, cueIdx, clothIdx, inventory, highestRating, dailyRunouts,
                           highestDailyRunouts, searchGameStatus, loginType, avatarData})
        m.writeInt(v);
}

UserRecord UserRecord::Read(MyByteArray& m) {
    UserRecord r;
    r.idx = m.readInt();
    for (std::string* s : {&r.name, &r.uid, &r.sex}) *s = m.ReadStrField();
    for (std::int32_t* v :
         {&r.tableIdx, &r.seatIdx, &r.rating, &r.vcash, &r.runouts, &r.streak, &r.wins, &r.losses, &r.highestStreak,
          &r.invites_sent, &r.level, &r.level_progress, &r.cueIdx, &r.clothIdx, &r.inventory, &r.highestRating,
          &r.dailyRunouts, &r.highestDailyRunouts, &r.searchGameStatus, &r.loginType, &r.avatarData})
        *v = m.readInt();
    return r;
}

void UserDetailsGroup::Write(MyByteArray& m) const {
    m.writeInt(static_cast<std::int32_t>(users.size()));
    for (const UserRecord& u : users) u.Write(m);
}

std::int32_t UserDetailsGroup::ReadCount(MyByteArray& m) {
    const std::int32_t count = m.readInt();
    return count < 0 ? 0 : count;
}

UserDetailsGroup UserDetailsGroup::Read(MyByteArray& m) {
    UserDetailsGroup g;
    const std::int32_t count = ReadRecordCount(m, "user record", kUserRecordBytes);
    for (std::int32_t i = 0; i < count; ++i) g.users.push_back(UserRecord::Read(m));
    return g;
}

void UserLogout::Write(MyByteArray& m) const {
    m.writeInt(idx);
    m.WriteStr(name);
    m.WriteStr(uid);
}

UserLogout UserLogout::Read(MyByteArray& m) {
    UserLogout u;
    u.idx = m.readInt();
    u.name = m.ReadStrField();
    u.uid = m.ReadStrField();
    return u;
}

// ---- chat ----------------------------------------------------------------------------------

void RoomChatSend::Write(MyByteArray& m) const {
    m.writeInt(room);
    m.WriteStr(text);
    m.WriteStr(colour);
}

RoomChatSend RoomChatSend::Read(MyByteArray& m) {
    RoomChatSend c;
    c.room = m.readInt();
    c.text = m.ReadStrField();
    c.colour = m.ReadStrField();
    return c;
}

void RoomChat::Write(MyByteArray& m) const {
    m.writeInt(channel);
    for (const std::string* s : {&uid, &text, &colour}) m.WriteStr(*s);
}

RoomChat RoomChat::Read(MyByteArray& m) {
    RoomChat c;
    c.channel = m.readInt();
    for (std::string* s : {&c.uid, &c.text, &c.colour}) *s = m.ReadStrField();
    return c;
}

void IMSend::Write(MyByteArray& m) const {
    for (const std::string* s : {&to, &text, &colour}) m.WriteStr(*s);
}

IMSend IMSend::Read(MyByteArray& m) {
    IMSend c;
    for (std::string* s : {&c.to, &c.text, &c.colour}) *s = m.ReadStrField();
    return c;
}

void IM::Write(MyByteArray& m) const {
    for (const std::string* s : {&from, &to, &text, &colour}) m.WriteStr(*s);
}

IM IM::Read(MyByteArray& m) {
    IM c;
    for (std::string* s : {&c.from, &c.to, &c.text, &c.colour}) *s = m.ReadStrField();
    return c;
}

void ChangeRoom::Write(MyByteArray& m) const {
    m.writeInt(number);
    m.WriteStr(text);
}

ChangeRoom ChangeRoom::Read(MyByteArray& m) {
    ChangeRoom c;
    c.number = m.readInt();
    c.text = m.ReadStrField();
    return c;
}

// ---- one field -----------------------------------------------------------------------------

void OneNumber::Write(MyByteArray& m) const { m.writeInt(value); }

OneNumber OneNumber::Read(MyByteArray& m) { return {m.readInt()}; }

void OneText::Write(MyByteArray& m) const { m.WriteStr(text); }

OneText OneText::Read(MyByteArray& m) { return {m.ReadStrField()}; }

// ---- rankings, run-outs, friends -----------------------------------------------------------

void RankData::Write(MyByteArray& m) const {
    m.writeInt(first);
    m.writeInt(mine);
    m.writeInt(static_cast<std::int32_t>(rows.size()));
    for (const Row& r : rows) {
        m.WriteStr(r.name);
        m.writeInt(r.value);
    }
}

RankData RankData::Read(MyByteArray& m) {
    RankData d;
    d.first = m.readInt();
    d.mine = m.readInt();
    const std::int32_t count = ReadRecordCount(m, "rank row", kRankRowBytes);
    for (std::int32_t i = 0; i < count; ++i) {
        Row r;
        r.name = m.ReadStrField();
        r.value = m.readInt();
        d.rows.push_back(std::move(r));
    }
    return d;
}

void DailyRunouts::Write(MyByteArray& m) const {
    const std::size_t n = std::min(names.size(), runouts.size());
    m.writeInt(static_cast<std::int32_t>(n));
    m.writeInt(announce);
    for (std::size_t i = 0; i < n; ++i) {
        m.WriteStr(names[i]);
        m.writeInt(runouts[i]);
    }
}

DailyRunouts DailyRunouts::Read(MyByteArray& m) {
    DailyRunouts d;
    const std::int32_t count = m.readInt();
    d.announce = m.readInt();
    // The count comes before the announce flag, so it is checked against what follows that.
    const auto fit = static_cast<std::int32_t>(std::min<std::size_t>(m.bytesAvailable() / kRankRowBytes, INT32_MAX));
    if (count > fit) throw CountError("run-out row", count, fit);
    for (std::int32_t i = 0; i < count; ++i) {
        d.names.push_back(m.ReadStrField());
        d.runouts.push_back(m.readInt());
    }
    return d;
}

void FriendsRating::Write(MyByteArray& m) const {
    m.writeInt(static_cast<std::int32_t>(ratings.size()));
    m.writeInt(offset);
    for (std::int32_t r : ratings) m.writeInt(r);
}

FriendsRating FriendsRating::Read(MyByteArray& m) {
    FriendsRating f;
    const std::int32_t count = m.readInt();
    f.offset = m.readInt();
    const auto fit = static_cast<std::int32_t>(std::min<std::size_t>(m.bytesAvailable() / kIntBytes, INT32_MAX));
    if (count > fit) throw CountError("rating", count, fit);
    for (std::int32_t i = 0; i < count; ++i) f.ratings.push_back(m.readInt());
    return f;
}

// ---- invitations, token, user numbers, stats -----------------------------------------------

void Invites::Write(MyByteArray& m) const {
    m.WriteStr(uid);
    for (std::int32_t v : {vcash, invited, invitesSent}) m.writeInt(v);
}

Invites Invites::Read(MyByteArray& m) {
    Invites i;
    i.uid = m.ReadStrField();
    for (std::int32_t* v : {&i.vcash, &i.invited, &i.invitesSent}) *v = m.readInt();
    return i;
}

void AccessToken::Write(MyByteArray& m) const {
    m.WriteStr(uid);
    m.WriteStr(token);
}

AccessToken AccessToken::Read(MyByteArray& m) {
    AccessToken t;
    t.uid = m.ReadStrField();
    t.token = m.ReadStrField();
    return t;
}

void UserNumber::Write(MyByteArray& m) const {
    m.WriteStr(uid);
    m.writeInt(value);
}

UserNumber UserNumber::Read(MyByteArray& m) {
    UserNumber u;
    u.uid = m.ReadStrField();
    u.value = m.readInt();
    return u;
}

void UpdateStats::Write(MyByteArray& m) const {
    m.writeInt(vcash);
    m.writeInt(gamesRemaining);
}

UpdateStats UpdateStats::Read(MyByteArray& m) {
    UpdateStats s;
    s.vcash = m.readInt();
    s.gamesRemaining = m.readInt();
    return s;
}

} // namespace proto
