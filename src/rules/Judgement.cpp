/*
 * Turns the balls of a shot at rest into a verdict and moves the rack's state on to the next shot.
 * Judge builds a Shot, whose constructor scans the balls once, then hands it to one game's
 * judgement, which calls the shared steps in its own order. Those steps talk to each other through
 * justPotted, the pots of this shot, and verdict.fouled, so their order matters. Close comes last:
 * it folds the shot's pots into the lasting records and returns the verdict. The remaining
 * functions start a rack, word the lines, handle an expired clock and answer the aiming.
 */
#include "rules/Judgement.h"
#include "rules/Shot.h"

#include "sim/Ball.h"
#include "sim/Console.h"
#include "sim/Respot.h"

#include <algorithm>
#include <cstddef>

namespace rules {

namespace {

// The index must not be negative: -1 would become a huge unsigned value, so callers check or loop
// from 0 upwards.
std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

bool IsGame(std::int32_t game) { return game >= kEightBall && game <= kFifteenBall; }

// A number that is no game is judged as 8-ball, as KeyBall and LastBall answer for it.
bool LowestBallGame(std::int32_t game) { return game != kEightBall && IsGame(game); }

// The value a potted ball leaves in the records: its number, or 8-ball's group code.
std::int32_t PotCode(std::int32_t game, std::int32_t colour) {
    if (LowestBallGame(game)) return colour;
    if (colour >= 1 && colour <= 7) return kGroupSpots;
    if (colour >= 9 && colour <= 15) return kGroupStripes;
    if (colour == 8) return kGroupEight;
    // Still counts as a pot, because only -1 means not potted.
    return kGroupNone;
}

} // namespace

std::int32_t KeyBall(std::int32_t game) {
    switch (game) {
    case kNineBall: return 9;
    case kSixBall: return 6;
    case kFifteenBall: return 15;
    default: return 8;
    }
}

std::int32_t LastBall(std::int32_t game) { return LowestBallGame(game) ? KeyBall(game) : 15; }

std::int32_t RackState::ReportedValue() const { return LowestBallGame(game) ? nextBall : p1Spots; }

RackState NewRack(std::int32_t game, bool turn1P) {
    RackState s;
    s.game = game;
    s.breakShot = true;
    s.turn1P = turn1P;
    // One slot more than the highest ball, so that a ball's number is its index: 9-ball gets 10
    // slots, 0 to 9, with slot 0 for the cue ball.
    s.potted.assign(at(LastBall(game) + 1), -1);
    if (LowestBallGame(game)) {
        s.nextBall = 1;
        s.runout = 1;
    } else {
        s.runout1P = 1;
        s.runout2P = 1;
    }
    return s;
}

std::string LineText(const Line& line, const std::string& name) {
    switch (line.kind) {
    case Line::kScratch: return "Foul - Scratch";
    case Line::kNoCushion: return "Foul - Cue Ball must hit cushion after object ball";
    case Line::kWrongPocket: return "End of Turn! - Wrong Pocket";
    case Line::kFouled: return name + " has fouled! - Ball In Hand";
    case Line::kRanOutOfTime: return name + " has ran out of Time - Foul!";
    }
    // Reached only by a value outside the enum, since each kind returns above.
    return "";
}

std::string QuestionText(Verdict::Question question) {
    switch (question) {
    case Verdict::kPlayPushShot: return "Play Push Shot?";
    case Verdict::kPutOpponentInPlay: return "Put Opponent In Play?";
    case Verdict::kNone: break;
    }
    return "";
}

// -- the shared steps ----------------------------------------------------------------------------

namespace detail {

Shot::Shot(RackState& s, Console& b, const ShotFacts& f)
    : state(s), balls(b), facts(f), key(KeyBall(s.game)), last(LastBall(s.game)) {
    const std::size_t size = at(last + 1);
    // Records of another length cannot belong to this game, so they start afresh; records of the
    // right length are kept.
    if (state.potted.size() != size) state.potted.assign(size, -1);
    justPotted.assign(size, -1);
    for (std::int32_t i = 0; i <= last; ++i) {
        // A ball recorded earlier is passed over, so a potted flag it still carries does not count
        // as a pot of this shot.
        if (state.potted[at(i)] != -1) continue;
        const Ball* ball = BallAt(i);
        if (!ball) continue;
        if (ball->m_flags & Ball::Flg_BALL_POTTED) justPotted[at(i)] = PotCode(state.game, ball->m_colour);
        if (ball->m_flags & Ball::Flg_BALL_POTTED_FIRST) firstPotted = i;
    }
    contact = balls.m_dominoHit1st;
}

Ball* Shot::BallAt(std::int32_t i) const { return balls.ball(i); }

bool Shot::JustPotted(std::int32_t i) const {
    return i >= 0 && i < static_cast<std::int32_t>(justPotted.size()) && justPotted[at(i)] != -1;
}

bool Shot::BallPotted() const {
    for (std::int32_t i = 1; i <= key; ++i)
        if (JustPotted(i)) return true;
    return false;
}

// Compares the stored code with the key ball's number, which fits the games whose code is the
// ball's number. After RespotKeyBall has cleared the entry this answers false.
bool Shot::PottedKeyBall() const {
    for (std::int32_t i = 1; i <= key && i < static_cast<std::int32_t>(justPotted.size()); ++i)
        if (justPotted[at(i)] == key) return true;
    return false;
}

bool Shot::PottedKeyBallFirst() const {
    for (std::int32_t i = 1; i <= key && i < static_cast<std::int32_t>(justPotted.size()); ++i)
        if (justPotted[at(i)] == key && i == firstPotted) return true;
    return false;
}

bool Shot::HitCushion() const {
    for (std::int32_t i = 0; i <= last; ++i)
        if (const Ball* b = BallAt(i); b && b->m_hitCushion > 0) return true;
    return false;
}

std::int32_t Shot::NumberOfBalls() const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i <= last; ++i)
        if (const Ball* b = BallAt(i); b && b->m_colour > 0 && (b->m_flags & Ball::Flg_BALL_ACTIVE)) ++n;
    return n;
}

void Shot::PostLine(Line::Kind kind) { verdict.lines.push_back({kind, -1}); }

void Shot::PostFoulScratch() {
    PostLine(Line::kScratch);
    verdict.fouled = true;
}

void Shot::PostNoCushion() {
    PostLine(Line::kNoCushion);
    verdict.fouled = true;
}

void Shot::PostFoulLine() { verdict.lines.push_back({Line::kFouled, Shooter()}); }

// The foul is set before the later steps run, so CushionTest adds no second line. With respotKey,
// a key ball back on the table no longer counts as potted and cannot win the rack.
void Shot::Scratch(bool respotKey) {
    if (!CueBallPotted()) return;
    PostFoulScratch();
    RespotCueBall();
    if (respotKey && PottedKeyBall()) RespotKeyBall();
}

void Shot::CushionTest() {
    if (!verdict.fouled && !BallPotted() && !PottedKeyBallFirst() && !HitCushion()) PostNoCushion();
}

// Returns true for a wrong contact even when excused, so a push shot that pots the 9 off the wrong
// ball gets no foul but no win either. With nextBall 3, a contact of 5 or of -1 is wrong. No line
// is posted here; the game's judgement posts the foul line later.
bool Shot::ContactTest(bool excused) {
    if (contact == state.nextBall) return false;
    if (!excused) verdict.fouled = true;
    if (PottedKeyBall()) RespotKeyBall();
    return true;
}

// The cue ball's entry in justPotted stays set, so CueBallPotted still answers true after the
// re-spot.
void Shot::RespotCueBall() {
    if (!BallAt(0)) return;
    verdict.cueBallTries = respot::CueBall(balls);
    verdict.cueBallRespotted = true;
}

bool Shot::RespotKeyBallAt(std::int32_t k) {
    if (!BallAt(k)) return false;
    verdict.keyBallRespotted = true;
    return respot::KeyBall(balls, k);
}

bool Shot::RespotKeyBall() {
    // On failure the entries stay as they are, and the key ball still counts as potted.
    if (!RespotKeyBallAt(key)) return false;
    state.potted[at(key)] = -1;
    justPotted[at(key)] = -1;
    return true;
}

// Changes the verdict only. The seat is passed in, so a caller using Shooter() must do so before
// TurnOut.
void Shot::Win(std::int32_t seat, bool runout) {
    verdict.winnerSeat = seat;
    verdict.runout = runout;
}

void Shot::TurnOut(bool endOfTurn) {
    verdict.turnPasses = endOfTurn;
    // Shooter() reads turn1P, so the foul line has to be posted before this flip or it would name
    // the opponent.
    if (endOfTurn) state.turn1P = !state.turn1P;
}

Verdict Shot::Close() {
    for (std::int32_t i = 1; i <= last; ++i)
        if (i != key && justPotted[at(i)] != -1) state.potted[at(i)] = justPotted[at(i)];
    std::fill(justPotted.begin(), justPotted.end(), -1);
    // Anything that depends on the break, such as 9-ball's push shot question, must be decided
    // before this.
    state.breakShot = false;
    state.inHand = verdict.fouled;
    // Needs the records merged above. If 1 and 2 were down and this shot potted the 4, the next
    // ball is 3; once the 3 falls it is 5.
    if (LowestBallGame(state.game)) state.nextBall = NextBallToPot();
    return verdict;
}

std::int32_t Shot::NextBallToPot() const {
    // As the key ball is never recorded, the search stops at it when the rest are down: with 1 to
    // 8 recorded in 9-ball the answer is 9.
    for (std::int32_t n = 1; n <= key && n < static_cast<std::int32_t>(state.potted.size()); ++n)
        if (state.potted[at(n)] == -1) return n;
    return 1;
}

} // namespace detail

// -- the entry points ----------------------------------------------------------------------------

Verdict Judge(RackState& state, Console& balls, const ShotFacts& facts) {
    // The Shot keeps references to all three arguments, so the steps change the caller's state and
    // balls directly.
    detail::Shot shot(state, balls, facts);
    switch (state.game) {
    case kNineBall: return facts.practice ? JudgeNineBallPractice(shot) : JudgeNineBall(shot);
    case kSixBall:
    case kFifteenBall: return facts.practice ? JudgeRotationPractice(shot) : JudgeRotation(shot);
    default: return facts.practice ? JudgeEightBallPractice(shot) : JudgeEightBall(shot);
    }
}

Verdict TimeExpired(RackState& state, bool practice) {
    Verdict v;
    // The seat is read before the turn flips below, so the line names the player whose clock ran
    // out. breakShot and nextBall are left alone: a break that was never struck is still to come.
    v.lines.push_back({Line::kRanOutOfTime, state.turn1P ? 0 : 1});
    if (!practice) {
        v.fouled = true;
        v.turnPasses = true;
        state.inHand = true;
        state.turn1P = !state.turn1P;
    }
    return v;
}

// Balls recorded here are skipped by the next Shot's scan, so that shot is not credited with them.
// Existing entries are kept and nextBall is not recalculated.
void MarkPottedBallsRecorded(RackState& state, const Console& balls) {
    const std::int32_t last = LastBall(state.game), key = KeyBall(state.game);
    const std::size_t size = at(last + 1);
    if (state.potted.size() != size) state.potted.assign(size, -1);
    // Exactly what a judgement would have recorded shot by shot: never the cue ball nor the
    // key ball.
    for (std::int32_t i = 1; i <= last; ++i) {
        if (i == key) continue;
        const Ball* b = balls.ball(i);
        if (b && (b->m_flags & Ball::Flg_BALL_POTTED)) state.potted[at(i)] = PotCode(state.game, b->m_colour);
    }
}

bool IsTargetLegal(const RackState& state, const Console& balls, std::int32_t ballIdx, bool practice) {
    // Practice lifts the restriction in 8-ball only; the other games ask for the next ball on a
    // practice table too.
    if (!LowestBallGame(state.game)) return practice || detail::EightBallTargetLegal(state, balls, ballIdx);
    // The aiming asks with -1 when the predicted path meets no ball.
    const Ball* b = balls.ball(ballIdx);
    return b && b->m_colour == state.nextBall;
}

} // namespace rules
