#include "table/Rules9Ball.h"

#include "table/CTable.h"
#include "sim/Ball.h"
#include "table/TableContext.h"
#include "table/TableProgramNeeds.h"
#include "table/CNoticeDlg.h"

#include <string>

namespace {
const char* boolText(bool b) { return b ? "true" : "false"; }
}  // namespace

Rules9Ball::Rules9Ball(TableContext& ctx) : RulesCommon(ctx, 1, 9, 9) {}

void Rules9Ball::ReRack(bool bTurn1P) {
    m_bBreak = true;
    m_NextBall = 1;
    m_bTurn1P = bTurn1P;
    m_PottedBalls.assign(10, -1);
    m_JustPottedBalls.assign(10, -1);
    m_Potted9Ball = false;
    m_bFouled = false;
    m_FirstBallPotted = -1;
    m_runout = 1;
    m_pushShot = false;
}

void Rules9Ball::UpdateTurn(bool bTurn1P) {
    m_bTurn1P = bTurn1P;
    if (!AtATable()) return;
    if (CTable* table = Table(MyTableIdx())) table->bTurn1P = bTurn1P;
    RestartShotClock();
}

void Rules9Ball::TracePottedBalls() const {
    for (std::int32_t i = 0; i <= LastBall(); ++i) {
        if (!JustPotted(i)) continue;
        const Ball* b = BallAt(i);
        print("m_colour: " + std::to_string(b ? b->m_colour : -1) + ", m_flags: " +
                        std::to_string(b ? b->m_flags : 0) + ", Potted Ball Idx: " + std::to_string(i));
    }
}

// -- a shot in a game ------------------------------------------------------------------------------

void Rules9Ball::SimEnd(std::int32_t tableIdx) {
    const std::int32_t contact = BeginJudgement(tableIdx);
    print(std::string("9-Ball Rules SimEnd - m_bTurn1P: ") + boolText(m_bTurn1P));
    TracePottedBalls();
    bool endOfTurn = true;
    bool reported = false;
    bool won = false;

    // A push shot has no scratch, cushion or first-contact fouls; the balls still come back.
    if (CueBallPotted()) {
        if (!m_pushShot) PostFoulScratch();
        RespotCueBall();
        if (Potted9Ball()) RespotKeyBall();
    }
    if (!m_bFouled && !m_pushShot && !BallPotted() && !Potted9BallFirst() && !HitCushion()) PostNoCushion();

    if (contact == m_NextBall) {
        if (!m_bFouled && Potted9Ball()) {
            if (m_bBreak) print("Golden Break!");
            if (NumberOfBalls() >= 1) m_runout = 0;
            print(m_bTurn1P ? "P1 Wins!!" : "P2 Wins!!");
            reported = ReportWonGame(tableIdx, m_bTurn1P ? 0 : 1, m_runout);
            endOfTurn = false;
            won = true;
        }
    } else {
        if (!m_pushShot) m_bFouled = true;
        if (Potted9Ball()) RespotKeyBall();
    }

    if (!m_bFouled && BallPotted()) endOfTurn = false;

    // While all nine balls are up, a missed visit leaves the run-out to the next player.
    if (m_runout == 1 && NumberOfBalls() < 9 && (m_bFouled || endOfTurn)) m_runout = 0;

    if (m_bFouled) PostFoulLine(tableIdx);
    print(std::string("bEndOfTurn: ") + boolText(endOfTurn));

    if (!reported) {
        TurnOut(tableIdx, endOfTurn || m_pushShot);
        // No question once the rack is won: a late answer would turn the next rack's turn.
        if (!won && MyTurn()) {
            if (m_pushShot)
                ctx_.program.CreateNoticeDlg("Put Opponent In Play?", CNoticeDlg::TYPE_PLAYER_TURN);
            else if (m_bBreak)
                ctx_.program.CreateNoticeDlg("Play Push Shot?", CNoticeDlg::TYPE_PUSH_SHOT);
        }
    }

    m_pushShot = false;
    CloseJudgement(false);
    m_NextBall = NextBallToPot();
}

// -- a shot on a practice table ----------------------------------------------------------------------

void Rules9Ball::SimEndPractice(std::int32_t tableIdx) {
    const std::int32_t contact = BeginJudgement(tableIdx);
    print(std::string("9-Ball Rules SimEnd - m_bTurn1P: ") + boolText(m_bTurn1P));
    TracePottedBalls();

    if (CueBallPotted()) {
        PostFoulScratch();
        RespotCueBall();
    }
    SendPracticeOverWhenCleared(tableIdx);
    if (!m_bFouled && !BallPotted() && !Potted9BallFirst() && !HitCushion()) PostNoCushion();

    if (contact == m_NextBall) {
        // A practice 9 stays down.
        if (Potted9Ball() && m_bBreak) print("Goilden Break!");
    } else {
        m_bFouled = true;
        if (Potted9Ball()) RespotKeyBall();
    }

    if (m_bFouled) PostFoulLine(tableIdx);
    print(std::string("bEndOfTurn: ") + boolText(!(!m_bFouled && BallPotted())));

    CloseJudgement(true);
    m_NextBall = NextBallToPot();
}
