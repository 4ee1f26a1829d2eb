/*
 * Lays out and reads back the two game messages whose shape varies: the rest state with its
 * counted balls, and game over with its optional players. Each Write and Read pair must name the
 * fields in the same order, since the bytes carry no field names.
 */
#include "proto/GameMessages.h"

namespace proto {

// ---- rest state ----------------------------------------------------------------------------

void RestState::Write(MyByteArray& m) const {
    field::WriteAll(m, simEndIdx, rackIdx, table, one, rules, target);
    WriteBalls(m);
}

void RestState::WriteBalls(MyByteArray& m) const {
    field::WriteAll(m, static_cast<std::int32_t>(balls.size()), turn1P, domino, rulesValue);
    for (const BallRecord& b : balls) b.Write(m);
}

RestState RestState::Read(MyByteArray& m) {
    RestState r;
    field::ReadAll(m, r.simEndIdx, r.rackIdx, r.table, r.one, r.rules, r.target);
    // A count below 0 or above 16 throws here, before any record is read or stored.
    const std::int32_t count = ReadCount(m, "ball", kMaxBallRecords);
    field::ReadAll(m, r.turn1P, r.domino, r.rulesValue);
    for (std::int32_t i = 0; i < count; ++i) r.balls.push_back(BallRecord::Read(m));
    return r;
}

// ---- game over -----------------------------------------------------------------------------

namespace {

// A seat without a player is written as this uid and nothing else.
const char* const kNoPlayer = "null";

void writePlayer(MyByteArray& m, const std::optional<GameOver::Player>& p) {
    if (p) p->Write(m);
    else m.WriteStr(kNoPlayer);
}

// The uid is read once to look for the marker. For a real player the position goes back to
// `start`, because Player::Read expects to read the uid itself.
std::optional<GameOver::Player> readPlayer(MyByteArray& m) {
    const std::size_t start = m.position();
    if (m.ReadStrField() == kNoPlayer) return std::nullopt;
    m.setPosition(start);
    return GameOver::Player::Read(m);
}

} // namespace

void GameOver::Write(MyByteArray& m) const {
    field::WriteAll(m, table, winSeat, conceded, runout, racksP1, racksP2, raceTo, rackIdx, turn1P);
    writePlayer(m, p1);
    writePlayer(m, p2);
}

GameOver GameOver::Read(MyByteArray& m) {
    GameOver g;
    field::ReadAll(m, g.table, g.winSeat, g.conceded, g.runout, g.racksP1, g.racksP2, g.raceTo, g.rackIdx, g.turn1P);
    g.p1 = readPlayer(m);
    g.p2 = readPlayer(m);
    return g;
}

} // namespace proto
