#pragma once
// Shot: one judgement in progress, the steps the four games share. Each game's judgement
// (EightBall.cpp, NineBall.cpp, Rotation.cpp) makes one, runs its own order of these steps,
// and hands back the verdict. Internal to the rules library.
#include "rules/Judgement.h"

#include <cstdint>
#include <vector>

class Ball;

namespace rules::detail {

class Shot {
public:
    // Starts the judgement: fresh records for a state that has no rack, then the scan of the
    // balls not yet recorded (what went down on this shot, which dropped first) and the
    // shot's first contact.
    Shot(RackState& state, Console& balls, const ShotFacts& facts);

    RackState& state;
    Console& balls;
    const ShotFacts& facts;
    Verdict verdict;
    const std::int32_t key, last;
    // The pot code of each ball that went down on this shot, -1 for the rest.
    std::vector<std::int32_t> justPotted;
    std::int32_t firstPotted = -1;  // the first ball to drop among the unrecorded; -1 none
    std::int32_t contact = -1;      // the number of the first ball the cue ball touched, -1 none

    Ball* BallAt(std::int32_t i) const;
    bool JustPotted(std::int32_t i) const;
    bool CueBallPotted() const { return JustPotted(0); }
    // Some ball 1..key went down (the key ball included).
    bool BallPotted() const;
    bool PottedKeyBall() const;
    bool PottedKeyBallFirst() const;
    // Some ball of the rack range, the cue ball included, touched a cushion after the first
    // ball contact.
    bool HitCushion() const;
    // The object balls still on the table.
    std::int32_t NumberOfBalls() const;
    std::int32_t Shooter() const { return state.turn1P ? 0 : 1; }

    void PostFoulScratch();
    void PostNoCushion();
    void PostLine(Line::Kind kind);
    // The shooter's "... has fouled! - Ball In Hand" line.
    void PostFoulLine();

    // The lowest-ball games' opening steps. A scratch: the foul, the cue ball back on its
    // spot, and with respotKey a key ball that went down with it back on its own.
    void Scratch(bool respotKey);
    // Nothing down and no cushion after the contact: a foul, unless the shot fouled already.
    void CushionTest();
    // A first contact other than the next ball (or none): a foul unless `excused` (a push
    // shot), and a key ball that went down comes back. True when the contact was wrong.
    bool ContactTest(bool excused = false);
    // A practice table with no object ball left.
    void NoteCleared() { verdict.practiceCleared = NumberOfBalls() == 0; }

    void RespotCueBall();
    // The key ball `k` back at its spot; the records are not touched.
    bool RespotKeyBallAt(std::int32_t k);
    // The lowest-ball games: on success the key ball counts as not potted on this shot.
    bool RespotKeyBall();

    void Win(std::int32_t seat, bool runout);
    // The turn passes when endOfTurn.
    void TurnOut(bool endOfTurn);
    // Potted records, break over, ball in hand for the new shooter after a foul, and in the
    // lowest-ball games the next ball.
    Verdict Close();
    // The lowest n from 1 to the key ball not yet recorded; 1 when there is none.
    std::int32_t NextBallToPot() const;
};

// One game family's judgement of a shot in a game and on a practice table.
Verdict JudgeEightBall(Shot& shot);
Verdict JudgeEightBallPractice(Shot& shot);
Verdict JudgeNineBall(Shot& shot);
Verdict JudgeNineBallPractice(Shot& shot);
Verdict JudgeRotation(Shot& shot);
Verdict JudgeRotationPractice(Shot& shot);
bool EightBallTargetLegal(const RackState& state, const Console& balls, std::int32_t ballIdx);

} // namespace rules::detail
