// 8-ball: the spots (1-7) and the stripes (9-15) are split between the players by the first
// shot after the break that legally pots balls of one group only; a player hits his own group
// first while it has balls left, then plays the 8, whose pot ends the rack: a win when played
// legally, a loss otherwise, and on the break (table still open) it goes back on the table.
// With call shots on, a shot whose potted balls all missed the called pocket ends the turn.
#include "rules/Shot.h"

#include "sim/Ball.h"
#include "sim/Console.h"

namespace rules::detail {

namespace {

std::int32_t CountActive(const Console& balls, bool (*counts)(std::int32_t colour)) {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i <= 15; ++i)
        if (const Ball* b = balls.ball(i); b && counts(b->m_colour) && (b->m_flags & Ball::Flg_BALL_ACTIVE)) ++n;
    return n;
}

std::int32_t NumberOfSpots(const Console& balls) {
    return CountActive(balls, [](std::int32_t c) { return c >= 1 && c <= 7; });
}

std::int32_t NumberOfStripes(const Console& balls) {
    return CountActive(balls, [](std::int32_t c) { return c > 8; });
}

std::int32_t NumberOfObjectBalls(const Console& balls) {
    return CountActive(balls, [](std::int32_t c) { return c >= 1 && c <= 15; });
}

// The shooter's group, or kGroupNone while the table is open.
std::int32_t ShooterGroup(const RackState& s) {
    if ((s.turn1P && s.p1Spots == 1) || (!s.turn1P && s.p1Spots == 0)) return kGroupSpots;
    if ((s.turn1P && s.p1Spots == 0) || (!s.turn1P && s.p1Spots == 1)) return kGroupStripes;
    return kGroupNone;
}

// A ball of group `code` went down on the shot (and, with `first`, dropped first).
bool PottedCode(const Shot& shot, std::int32_t code, bool first) {
    for (std::int32_t i = 1; i <= 15; ++i)
        if (shot.JustPotted(i) && shot.justPotted[static_cast<std::size_t>(i)] == code &&
            (!first || i == shot.firstPotted))
            return true;
    return false;
}

bool PottedSpots(const Shot& shot) { return PottedCode(shot, kGroupSpots, false); }
bool PottedStripes(const Shot& shot) { return PottedCode(shot, kGroupStripes, false); }
bool Potted8Ball(const Shot& shot) { return PottedCode(shot, kGroupEight, false); }
bool Potted8BallFirst(const Shot& shot) { return PottedCode(shot, kGroupEight, true); }

// The call-pocket test: true when call shots are off, at the break, when nothing dropped, or
// when any ball down on the shot (not only the first) found the called pocket. Posts the
// wrong-pocket line otherwise.
bool CallPocketTest(Shot& shot) {
    if (!shot.facts.callShots || shot.state.breakShot || shot.firstPotted == -1) return true;
    for (std::int32_t i = 0; i <= 15 && shot.facts.calledPocket != -1; ++i) {
        const Ball* b = shot.BallAt(i);
        if (shot.JustPotted(i) && b && b->m_InsidePocketIdx == shot.facts.calledPocket) return true;
    }
    shot.PostLine(Line::kWrongPocket);
    return false;
}

// Gives the groups to the shooter when balls of one group only went down.
void CheckTableOpen(Shot& shot) {
    RackState& s = shot.state;
    if (s.p1Spots != -1) return;
    const bool spots = PottedSpots(shot), stripes = PottedStripes(shot);
    if (spots && !stripes) s.p1Spots = s.turn1P ? 1 : 0;
    if (stripes && !spots) s.p1Spots = s.turn1P ? 0 : 1;
}

// A scratch: the foul and the cue ball back on its spot.
void Scratch(Shot& shot) {
    if (shot.CueBallPotted()) {
        shot.PostFoulScratch();
        shot.RespotCueBall();
    }
}

bool NoCushionFoul(const Shot& shot) {
    return !shot.verdict.fouled && !PottedStripes(shot) && !PottedSpots(shot) && !Potted8BallFirst(shot) &&
           !shot.HitCushion();
}

} // namespace

bool EightBallTargetLegal(const RackState& state, const Console& balls, std::int32_t ballIdx) {
    const Ball* b = balls.ball(ballIdx);
    if (!b) return false;
    const std::int32_t c = b->m_colour;
    switch (ShooterGroup(state)) {
    case kGroupSpots: return NumberOfSpots(balls) > 0 ? c <= 7 : c == 8;
    case kGroupStripes: return NumberOfStripes(balls) > 0 ? c >= 9 : c == 8;
    default: return c != 8;
    }
}

// -- a shot in a game ------------------------------------------------------------------------------

Verdict JudgeEightBall(Shot& shot) {
    RackState& s = shot.state;
    const std::int32_t contact = shot.contact;
    bool& fouled = shot.verdict.fouled;
    bool endOfTurn = true;

    Scratch(shot);
    if (NoCushionFoul(shot)) shot.PostNoCushion();

    const bool callPocketOk = CallPocketTest(shot);

    const std::int32_t group = ShooterGroup(s);
    const std::int32_t groupOnTable =
        group == kGroupSpots ? NumberOfSpots(shot.balls) : group == kGroupStripes ? NumberOfStripes(shot.balls) : 0;
    const bool groupDown =
        group == kGroupSpots ? PottedSpots(shot) : group == kGroupStripes ? PottedStripes(shot) : false;

    // The 8 first: legal only for a shooter whose group is cleared and stays cleared.
    if (contact == 8) {
        if (s.p1Spots == -1 || groupOnTable > 0 || PottedSpots(shot) || PottedStripes(shot)) fouled = true;
    }

    if (Potted8Ball(shot)) {
        if (s.p1Spots == -1 && s.breakShot) {
            // An 8 on the break goes back and the breaker shoots again, even after a foul.
            shot.RespotKeyBallAt(8);
            endOfTurn = false;
        } else {
            bool shooterWins = false;
            if (contact == 8) {
                if (!callPocketOk) fouled = true;
                shooterWins = !fouled && group != kGroupNone && groupOnTable == 0 && !groupDown;
            }
            // The run-out counted is the one the winner held before this shot's bookkeeping.
            if (shooterWins)
                shot.Win(shot.Shooter(), (s.turn1P ? s.runout1P : s.runout2P) != 0);
            else
                shot.Win(1 - shot.Shooter(), false);
        }
    } else if (!fouled) {
        switch (group) {
        case kGroupSpots:
            if ((NumberOfSpots(shot.balls) > 0 || PottedSpots(shot)) && contact > 7) fouled = true;
            endOfTurn = !(PottedSpots(shot) && !fouled && callPocketOk);
            break;
        case kGroupStripes:
            if ((NumberOfStripes(shot.balls) > 0 || PottedStripes(shot)) && contact < 9) fouled = true;
            endOfTurn = !(PottedStripes(shot) && !fouled && callPocketOk);
            break;
        default:
            endOfTurn = !((PottedSpots(shot) || PottedStripes(shot)) && callPocketOk);
            // The break never assigns the groups.
            if (!s.breakShot && callPocketOk) CheckTableOpen(shot);
            break;
        }
    }

    if (s.p1Spots != -1 && (fouled || endOfTurn)) (s.turn1P ? s.runout1P : s.runout2P) = 0;

    if (fouled) shot.PostFoulLine();
    shot.TurnOut(endOfTurn);
    return shot.Close();
}

// -- a shot on a practice table ----------------------------------------------------------------------

Verdict JudgeEightBallPractice(Shot& shot) {
    const RackState& s = shot.state;
    const std::int32_t contact = shot.contact;
    bool& fouled = shot.verdict.fouled;

    Scratch(shot);
    shot.verdict.practiceCleared = NumberOfObjectBalls(shot.balls) == 0;
    if (NoCushionFoul(shot)) shot.PostNoCushion();

    CallPocketTest(shot);

    const std::int32_t group = ShooterGroup(s);
    if (contact == 8) {
        if (s.p1Spots == -1 || (group == kGroupSpots && NumberOfSpots(shot.balls) > 0) ||
            (group == kGroupStripes && NumberOfStripes(shot.balls) > 0))
            fouled = true;
    }

    if (Potted8Ball(shot)) {
        if (s.p1Spots == -1 && s.breakShot) shot.RespotKeyBallAt(8);
    } else if (!fouled) {
        const std::int32_t spots = NumberOfSpots(shot.balls), stripes = NumberOfStripes(shot.balls);
        if (group == kGroupSpots && !PottedCode(shot, kGroupSpots, true)) {
            if ((spots > 0 && contact > 7) || (spots == 0 && contact != 8)) fouled = true;
        } else if (group == kGroupStripes && !PottedCode(shot, kGroupStripes, true)) {
            if ((stripes > 0 && contact < 9) || (stripes == 0 && contact != 8)) fouled = true;
        }
    }

    // Practice posts no ball-in-hand line and never changes the turn.
    return shot.Close();
}

} // namespace rules::detail
