#include "proto/GameMessages.h"

#include <array>

namespace {

// The strike's reals in wire order, from P to the power.
template <class Strike>
auto strikeReals(Strike& s) {
    return std::array<decltype(&s.power), 11>{&s.P[0], &s.P[1], &s.P[2], &s.Q[0], &s.Q[1], &s.Q[2],
                                              &s.R[0], &s.R[1], &s.R[2], &s.aimError, &s.power};
}

void writeStrikeFields(MyByteArray& m, const RelayedStrike& s) {
    m.writeInt(s.tableIdx);
    m.writeInt(s.ballIdx);
    m.writeInt(s.simEndIdx);
    for (const float* v : strikeReals(s)) m.WriteReal(*v);
}

// The reals are widened on the way in and narrowed back here: exact, so every client starts
// from the numbers the shooter sent.
void readStrikeFields(MyByteArray& m, RelayedStrike& s) {
    s.tableIdx = m.readInt();
    s.ballIdx = m.readInt();
    s.simEndIdx = m.readInt();
    for (float* v : strikeReals(s)) *v = static_cast<float>(m.ReadReal());
}

} // namespace

void RelayedStrike::Write(MyByteArray& m) const {
    writeStrikeFields(m, *this);
    m.WriteReal(errorFactor);
    m.writeInt(calledPocket);
}

RelayedStrike RelayedStrike::Read(MyByteArray& m) {
    RelayedStrike s;
    readStrikeFields(m, s);
    s.errorFactor = static_cast<float>(m.ReadReal());
    s.calledPocket = m.readInt();
    return s;
}

namespace proto {

void GameStrikeSend::Write(MyByteArray& m) const {
    m.WriteStr(uid);
    writeStrikeFields(m, strike);
    m.writeInt(strike.calledPocket);
}

GameStrikeSend GameStrikeSend::Read(MyByteArray& m) {
    GameStrikeSend g;
    g.uid = m.ReadStrField();
    readStrikeFields(m, g.strike);
    g.strike.calledPocket = m.readInt();
    return g;
}

// ---- rest state ----------------------------------------------------------------------------

void RestState::Write(MyByteArray& m) const {
    for (std::int32_t v : {simEndIdx, rackIdx, table, one, rules}) m.writeInt(v);
    m.WriteStr(target);
    WriteBalls(m);
}

void RestState::WriteBalls(MyByteArray& m) const {
    m.writeInt(static_cast<std::int32_t>(balls.size()));
    for (std::int32_t v : {turn1P, domino, rulesValue}) m.writeInt(v);
    for (const BallRecord& b : balls) {
        for (std::int32_t v : {b.index, b.colour, b.flags, b.hitCushion, b.pocket}) m.writeInt(v);
        m.WriteReal(b.x);
        m.WriteReal(b.y);
    }
}

RestState RestState::Read(MyByteArray& m) {
    RestState r;
    for (std::int32_t* v : {&r.simEndIdx, &r.rackIdx, &r.table, &r.one, &r.rules}) *v = m.readInt();
    r.target = m.ReadStrField();
    const std::int32_t count = ReadCount(m, "ball record", kMaxBallRecords);
    for (std::int32_t* v : {&r.turn1P, &r.domino, &r.rulesValue}) *v = m.readInt();
    for (std::int32_t i = 0; i < count; ++i) {
        BallRecord b;
        for (std::int32_t* v : {&b.index, &b.colour, &b.flags, &b.hitCushion, &b.pocket}) *v = m.readInt();
        b.x = m.ReadReal();
        b.y = m.ReadReal();
        r.balls.push_back(b);
    }
    return r;
}

// ---- cue ball, cue -------------------------------------------------------------------------

void CueBallPlace::Write(MyByteArray& m) const {
    m.writeInt(table);
    m.WriteStr(target);
    m.WriteReal(x);
    m.WriteReal(y);
}

CueBallPlace CueBallPlace::Read(MyByteArray& m) {
    CueBallPlace c;
    c.table = m.readInt();
    c.target = m.ReadStrField();
    c.x = m.ReadReal();
    c.y = m.ReadReal();
    return c;
}

void CueAim::Write(MyByteArray& m) const {
    m.writeInt(table);
    for (double v : {angle, power, tipX}) m.WriteReal(v);
    m.writeInt(cueIdx);
    m.writeInt(ball);
}

CueAim CueAim::Read(MyByteArray& m) {
    CueAim c;
    c.table = m.readInt();
    for (double* v : {&c.angle, &c.power, &c.tipX}) *v = m.ReadReal();
    c.cueIdx = m.readInt();
    c.ball = m.readInt();
    return c;
}

// ---- game over -----------------------------------------------------------------------------

void GameOverSend::Write(MyByteArray& m) const {
    for (std::int32_t v : {table, winnerSeat, conceded, runout}) m.writeInt(v);
}

GameOverSend GameOverSend::Read(MyByteArray& m) {
    GameOverSend g;
    for (std::int32_t* v : {&g.table, &g.winnerSeat, &g.conceded, &g.runout}) *v = m.readInt();
    return g;
}

namespace {

// A seat without a player is written as this uid and nothing else.
const char* const kNoPlayer = "null";

void writePlayer(MyByteArray& m, const std::optional<GameOver::Player>& p) {
    if (!p) {
        m.WriteStr(kNoPlayer);
        return;
    }
    m.WriteStr(p->uid);
    m.WriteStr(p->name);
    for (std::int32_t v : {p->rating, p->vcash, p->runouts, p->streak, p->wins, p->losses, p->highestStreak, p->level,
                           p->level_progress, p->dailyRunouts})
        m.writeInt(v);
}

std::optional<GameOver::Player> readPlayer(MyByteArray& m) {
    GameOver::Player p;
    p.uid = m.ReadStrField();
    if (p.uid == kNoPlayer) return std::nullopt;
    p.name = m.ReadStrField();
    for (std::int32_t* v : {&p.rating, &p.vcash, &p.runouts, &p.streak, &p.wins, &p.losses, &p.highestStreak, &p.level,
                            &p.level_progress, &p.dailyRunouts})
        *v = m.readInt();
    return p;
}

} // namespace

void GameOver::Write(MyByteArray& m) const {
    for (std::int32_t v : {table, winSeat, conceded, runout, racksP1, racksP2, raceTo, rackIdx, turn1P}) m.writeInt(v);
    writePlayer(m, p1);
    writePlayer(m, p2);
}

GameOver GameOver::Read(MyByteArray& m) {
    GameOver g;
    for (std::int32_t* v : {&g.table, &g.winSeat, &g.conceded, &g.runout, &g.racksP1, &g.racksP2, &g.raceTo,
                            &g.rackIdx, &g.turn1P})
        *v = m.readInt();
    g.p1 = readPlayer(m);
    g.p2 = readPlayer(m);
    return g;
}

// ---- bets, shop ----------------------------------------------------------------------------

void ProposeBet::Write(MyByteArray& m) const {
    for (std::int32_t v : {table, seat, amount, kind}) m.writeInt(v);
}

ProposeBet ProposeBet::Read(MyByteArray& m) {
    ProposeBet p;
    for (std::int32_t* v : {&p.table, &p.seat, &p.amount, &p.kind}) *v = m.readInt();
    return p;
}

void ChangeItemSend::Write(MyByteArray& m) const {
    m.writeInt(item);
    m.writeInt(price);
}

ChangeItemSend ChangeItemSend::Read(MyByteArray& m) {
    ChangeItemSend c;
    c.item = m.readInt();
    c.price = m.readInt();
    return c;
}

void ChangeItem::Write(MyByteArray& m) const {
    m.WriteStr(uid);
    for (std::int32_t v : {index, price, inventory}) m.writeInt(v);
}

ChangeItem ChangeItem::Read(MyByteArray& m) {
    ChangeItem c;
    c.uid = m.ReadStrField();
    for (std::int32_t* v : {&c.index, &c.price, &c.inventory}) *v = m.readInt();
    return c;
}

} // namespace proto
