// 9-ball: balls 1 to 9; the cue ball must touch the lowest ball on the table first, and a
// legal shot that pots the 9 wins the rack, on the break too. After the break the player on
// turn may call a push shot, judged without the usual fouls, after which the opponent chooses
// who plays on.
#include "rules/Shot.h"

namespace rules::detail {

// -- a shot in a game ------------------------------------------------------------------------------

Verdict JudgeNineBall(Shot& shot) {
    RackState& s = shot.state;
    bool& fouled = shot.verdict.fouled;
    bool endOfTurn = true;
    bool won = false;

    // A push shot has no scratch, cushion or first-contact fouls; the balls still come back.
    if (shot.CueBallPotted()) {
        if (!s.pushShot) shot.PostFoulScratch();
        shot.RespotCueBall();
        if (shot.PottedKeyBall()) shot.RespotKeyBall();
    }
    if (!fouled && !s.pushShot && !shot.BallPotted() && !shot.PottedKeyBallFirst() && !shot.HitCushion())
        shot.PostNoCushion();

    if (!shot.ContactTest(s.pushShot) && !fouled && shot.PottedKeyBall()) {
        if (shot.NumberOfBalls() >= 1) s.runout = 0;
        shot.Win(shot.Shooter(), s.runout != 0);
        endOfTurn = false;
        won = true;
    }

    if (!fouled && shot.BallPotted()) endOfTurn = false;

    // While all nine balls are up, a missed visit leaves the run-out to the next player.
    if (s.runout == 1 && shot.NumberOfBalls() < 9 && (fouled || endOfTurn)) s.runout = 0;

    if (fouled) shot.PostFoulLine();

    // A push always hands the table over: the opponent answers whether to play on.
    shot.TurnOut(endOfTurn || s.pushShot);
    // No question once the rack is won: a late answer would turn the next rack's turn.
    if (!won) {
        if (s.pushShot)
            shot.verdict.question = Verdict::kPutOpponentInPlay;
        else if (s.breakShot)
            shot.verdict.question = Verdict::kPlayPushShot;
    }

    s.pushShot = false;
    return shot.Close();
}

// -- a shot on a practice table ----------------------------------------------------------------------

Verdict JudgeNineBallPractice(Shot& shot) {
    shot.Scratch(false);
    shot.NoteCleared();
    shot.CushionTest();

    // A practice 9 after the right first contact stays down.
    shot.ContactTest();

    if (shot.verdict.fouled) shot.PostFoulLine();
    return shot.Close();
}

} // namespace rules::detail
