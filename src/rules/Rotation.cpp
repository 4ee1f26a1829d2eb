// 6-ball and 15-ball: the legal first contact is always the lowest ball on the table, a legal
// shot that pots the key ball (the 6 or the 15) wins the rack whatever is left, and any other
// ball potted on a legal shot keeps the turn. No push shot, no called pocket. The two differ
// in the run-out: a 6-ball rack counts as one only when its break wins it, while a 15-ball
// run-out survives visits that end with all fifteen object balls still up (a dry break leaves
// the opponent a run-out).
#include "rules/Shot.h"

namespace rules::detail {

// -- a shot in a game ------------------------------------------------------------------------------

Verdict JudgeRotation(Shot& shot) {
    RackState& s = shot.state;
    bool& fouled = shot.verdict.fouled;
    bool endOfTurn = true;

    shot.Scratch(true);
    shot.CushionTest();

    // A wrong first contact (or none) is a foul with no line of its own.
    if (!shot.ContactTest() && !fouled && shot.PottedKeyBall()) {
        if (shot.NumberOfBalls() > 0) s.runout = 0;
        shot.Win(shot.Shooter(), s.runout != 0);
        endOfTurn = false;
    }

    if (!fouled && shot.BallPotted()) endOfTurn = false;

    if (s.game == kFifteenBall) {
        if (s.runout == 1 && shot.NumberOfBalls() < 15 && (fouled || endOfTurn)) s.runout = 0;
    } else {
        s.runout = 0;
    }

    if (fouled) shot.PostFoulLine();
    shot.TurnOut(endOfTurn);
    return shot.Close();
}

// -- a shot on a practice table ----------------------------------------------------------------------

Verdict JudgeRotationPractice(Shot& shot) {
    RackState& s = shot.state;
    bool& fouled = shot.verdict.fouled;
    bool endOfTurn = true;

    // Practice leaves a potted key ball down after a scratch.
    shot.Scratch(false);
    shot.NoteCleared();
    shot.CushionTest();

    if (!shot.ContactTest() && shot.PottedKeyBall()) {
        if (shot.NumberOfBalls() > 0) s.runout = 0;
        endOfTurn = false;
    }
    if (!fouled && shot.BallPotted()) endOfTurn = false;
    if (s.runout == 1 && (fouled || endOfTurn)) s.runout = 0;

    if (fouled) shot.PostFoulLine();
    return shot.Close();
}

} // namespace rules::detail
