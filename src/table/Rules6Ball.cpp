#include "table/Rules6Ball.h"


#include <string>

namespace {
const char* boolText(bool b) { return b ? "true" : "false"; }
}  // namespace

Rules6Ball::Rules6Ball(TableContext& ctx) : Rules6Ball(ctx, 2, 6) {}

Rules6Ball::Rules6Ball(TableContext& ctx, std::int32_t rulesType, std::int32_t keyBall)
    : RulesCommon(ctx, rulesType, keyBall, keyBall) {}

void Rules6Ball::ReRack(bool bTurn1P) {
    m_bBreak = true;
    m_NextBall = 1;
    m_bTurn1P = bTurn1P;
    m_PottedBalls.assign(static_cast<std::size_t>(LastBall() + 1), -1);
    m_JustPottedBalls.assign(static_cast<std::size_t>(LastBall() + 1), -1);
    m_Potted6Ball = false;
    m_bFouled = false;
    m_FirstBallPotted = -1;
    m_runout = 1;
    ShowPlayersCue();
}

// A 6-ball rack counts as a run-out only when its break wins it.
void Rules6Ball::UpdateRunout(bool endOfTurn) {
    (void)endOfTurn;
    m_runout = 0;
}

// -- a shot in a game ------------------------------------------------------------------------------

void Rules6Ball::SimEnd(std::int32_t tableIdx) {
    const std::int32_t contact = BeginJudgement(tableIdx);
    print(std::string(GameName()) + " Rules SimEnd - m_bTurn1P: " + boolText(m_bTurn1P));
    bool endOfTurn = true;
    bool reported = false;

    if (CueBallPotted()) {
        PostFoulScratch();
        RespotCueBall();
        if (PottedKeyBall()) RespotKeyBall();
    }
    if (!m_bFouled && !BallPotted() && !PottedKeyBallFirst() && !HitCushion()) PostNoCushion();

    // A wrong first contact (or none) is a foul with no line of its own.
    if (contact != m_NextBall) {
        m_bFouled = true;
        if (PottedKeyBall()) RespotKeyBall();
    }

    if (contact == m_NextBall && !m_bFouled && PottedKeyBall()) {
        if (m_bBreak) print("Goilden Break!");
        if (NumberOfBalls() > 0) m_runout = 0;
        print(m_bTurn1P ? "P1 Wins!!" : "P2 Wins!!");
        reported = ReportWonGame(tableIdx, m_bTurn1P ? 0 : 1, m_runout);
        // Elsewhere the turn stays with the winner until the game-over message arrives.
        endOfTurn = false;
    }

    if (!m_bFouled && BallPotted()) endOfTurn = false;

    UpdateRunout(endOfTurn);

    if (m_bFouled) PostFoulLine(tableIdx);
    if (!reported) TurnOut(tableIdx, endOfTurn);
    CloseJudgement(false);
    m_NextBall = NextBallToPot();
}

// -- a shot on a practice table ----------------------------------------------------------------------

void Rules6Ball::SimEndPractice(std::int32_t tableIdx) {
    const std::int32_t contact = BeginJudgement(tableIdx);
    print(std::string(GameName()) + " Rules SimEnd - m_bTurn1P: " + boolText(m_bTurn1P));
    bool endOfTurn = true;

    // Practice leaves a potted key ball down after a scratch.
    if (CueBallPotted()) {
        PostFoulScratch();
        RespotCueBall();
    }
    SendPracticeOverWhenCleared(tableIdx);
    if (!m_bFouled && !BallPotted() && !PottedKeyBallFirst() && !HitCushion()) PostNoCushion();

    if (contact != m_NextBall) {
        m_bFouled = true;
        if (PottedKeyBall()) RespotKeyBall();
    } else if (PottedKeyBall()) {
        if (m_bBreak) print("Goilden Break!");
        if (NumberOfBalls() > 0) m_runout = 0;
        endOfTurn = false;
    }
    if (!m_bFouled && BallPotted()) endOfTurn = false;
    if (m_runout == 1 && (m_bFouled || endOfTurn)) m_runout = 0;

    if (m_bFouled) PostFoulLine(tableIdx);
    CloseJudgement(true);
    m_NextBall = NextBallToPot();
}
