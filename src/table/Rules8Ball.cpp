#include "table/TableViewCtrl.h"
#include "table/Rules8Ball.h"

#include "aim/CCallShots.h"
#include "table/TableContext.h"
#include "table/CGameCtrl.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "view/DrawTable.h"

#include <string>

namespace {
const char* boolText(bool b) { return b ? "true" : "false"; }

// The table layer's call-pocket control, when the table has one.
const CCallShots* callShots(const TableContext& ctx) {
    const TableViewCtrl* con = ctx.game ? ctx.game->tableView.get() : nullptr;
    return con && con->drawTable ? con->drawTable->callShotsCtrl.get() : nullptr;
}
}  // namespace

Rules8Ball::Rules8Ball(TableContext& ctx) : RulesCommon(ctx, 0, 8, 15) {}

std::int32_t Rules8Ball::PotCode(std::int32_t colour) const {
    if (colour >= 1 && colour <= 7) return GROUP_SPOTS;
    if (colour >= 9 && colour <= 15) return GROUP_STRIPES;
    if (colour == 8) return GROUP_8BALL;
    return GROUP_NONE;
}

void Rules8Ball::ReRack(bool bTurn1P) {
    m_bBreak = true;
    m_bTurn1P = bTurn1P;
    m_PottedBalls.assign(16, -1);
    m_JustPottedBalls.assign(16, -1);
    m_Potted8Ball = false;
    m_bFouled = false;
    m_FirstBallPotted = -1;
    m_runout1P = 1;
    m_runout2P = 1;
    m_P1Spots = -1;
    ShowPlayersCue();
}

std::int32_t Rules8Ball::NumberOfSpots() const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i <= 15; ++i)
        if (const Ball* b = BallAt(i); b && b->m_colour >= 1 && b->m_colour <= 7 && (b->m_flags & Flg_BALL_ACTIVE)) ++n;
    return n;
}

std::int32_t Rules8Ball::NumberOfStripes() const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i <= 15; ++i)
        if (const Ball* b = BallAt(i); b && b->m_colour > 8 && (b->m_flags & Flg_BALL_ACTIVE)) ++n;
    return n;
}

std::int32_t Rules8Ball::NumberOfBalls() const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i <= 15; ++i)
        if (const Ball* b = BallAt(i); b && b->m_colour >= 1 && b->m_colour <= 15 && (b->m_flags & Flg_BALL_ACTIVE)) ++n;
    return n;
}

bool Rules8Ball::JustPottedCode(std::int32_t code, bool first) const {
    for (std::int32_t i = 1; i <= 15; ++i)
        if (JustPotted(i) && m_JustPottedBalls[static_cast<std::size_t>(i)] == code && (!first || i == m_FirstBallPotted))
            return true;
    return false;
}

std::int32_t Rules8Ball::ShooterGroup() const {
    if ((m_bTurn1P && m_P1Spots == 1) || (!m_bTurn1P && m_P1Spots == 0)) return GROUP_SPOTS;
    if ((m_bTurn1P && m_P1Spots == 0) || (!m_bTurn1P && m_P1Spots == 1)) return GROUP_STRIPES;
    return GROUP_NONE;
}

void Rules8Ball::CheckTableOpen() {
    if (m_P1Spots != -1) return;
    const bool spots = PottedSpots(), stripes = PottedStripes();
    if (spots && !stripes) m_P1Spots = m_bTurn1P ? 1 : 0;
    if (stripes && !spots) m_P1Spots = m_bTurn1P ? 0 : 1;
}

bool Rules8Ball::IsTargetLegal(std::int32_t ballIdx) const {
    const Ball* b = BallAt(ballIdx);
    if (!b) return false;
    const std::int32_t c = b->m_colour;
    switch (ShooterGroup()) {
    case GROUP_SPOTS: return NumberOfSpots() > 0 ? c <= 7 : c == 8;
    case GROUP_STRIPES: return NumberOfStripes() > 0 ? c >= 9 : c == 8;
    default: return c != 8;
    }
}

void Rules8Ball::CallPocketTest() {
    m_bCallPocketOk = true;
    const CCallShots* calls = callShots(ctx_);
    if (!calls || !calls->_bCallShots || m_bBreak || m_FirstBallPotted == -1) return;
    m_bCallPocketOk = false;
    // Any ball down on the shot (not only the first) may have found the called pocket.
    for (std::int32_t i = 0; i <= 15 && calls->_pocketIdx != -1; ++i) {
        const Ball* b = BallAt(i);
        if (JustPotted(i) && b && b->m_InsidePocketIdx == calls->_pocketIdx) {
            m_bCallPocketOk = true;
            break;
        }
    }
    if (!m_bCallPocketOk) Message("End of Turn! - Wrong Pocket", COLOUR_FOUL);
}

// -- a shot in a game ------------------------------------------------------------------------------

void Rules8Ball::SimEnd(std::int32_t tableIdx) {
    const std::int32_t contact = BeginJudgement(tableIdx);
    print(std::string("8-Ball Rules SimEnd - m_bTurn1P: ") + boolText(m_bTurn1P));
    bool endOfTurn = true;
    bool reported = false;

    if (CueBallPotted()) {
        PostFoulScratch();
        RespotCueBall();
    }
    if (!m_bFouled && !PottedStripes() && !PottedSpots() && !Potted8BallFirst() && !HitCushion()) PostNoCushion();

    CallPocketTest();

    const std::int32_t group = ShooterGroup();
    const std::int32_t groupOnTable =
        group == GROUP_SPOTS ? NumberOfSpots() : group == GROUP_STRIPES ? NumberOfStripes() : 0;
    const bool groupDown = group == GROUP_SPOTS ? PottedSpots() : group == GROUP_STRIPES ? PottedStripes() : false;

    // The 8 first: legal only for a shooter whose group is cleared and stays cleared.
    if (contact == 8) {
        if (m_P1Spots == -1 || groupOnTable > 0 || PottedSpots() || PottedStripes()) m_bFouled = true;
    }

    if (Potted8Ball()) {
        if (m_P1Spots == -1 && m_bBreak) {
            // An 8 on the break goes back and the breaker shoots again, even after a foul.
            RespotKeyBallAt(8);
            endOfTurn = false;
        } else {
            bool shooterWins = false;
            if (contact == 8) {
                if (!m_bCallPocketOk) m_bFouled = true;
                shooterWins = !m_bFouled && group != GROUP_NONE && groupOnTable == 0 && !groupDown;
            }
            if (shooterWins) {
                print(m_bTurn1P ? "P1 Wins!!" : "P2 Wins!!");
                reported = ReportWonGame(tableIdx, m_bTurn1P ? 0 : 1, m_bTurn1P ? m_runout1P : m_runout2P);
            } else {
                print(m_bTurn1P ? "Foul P2 Wins!!" : "Foul - P1 Wins!!");
                reported = ReportWonGame(tableIdx, m_bTurn1P ? 1 : 0, 0);
            }
        }
    } else if (!m_bFouled) {
        switch (group) {
        case GROUP_SPOTS:
            if ((NumberOfSpots() > 0 || PottedSpots()) && contact > 7) m_bFouled = true;
            endOfTurn = !(PottedSpots() && !m_bFouled && m_bCallPocketOk);
            break;
        case GROUP_STRIPES:
            if ((NumberOfStripes() > 0 || PottedStripes()) && contact < 9) m_bFouled = true;
            endOfTurn = !(PottedStripes() && !m_bFouled && m_bCallPocketOk);
            break;
        default:
            endOfTurn = !(BallPotted() && m_bCallPocketOk);
            // The break never assigns the groups.
            if (!m_bBreak && m_bCallPocketOk) CheckTableOpen();
            break;
        }
    }

    if (m_P1Spots != -1 && (m_bFouled || endOfTurn)) ShooterRunout() = 0;

    if (m_bFouled) PostFoulLine(tableIdx);
    if (!reported) TurnOut(tableIdx, endOfTurn);
    CloseJudgement(false);
}

// -- a shot on a practice table ----------------------------------------------------------------------

void Rules8Ball::SimEndPractice(std::int32_t tableIdx) {
    const std::int32_t contact = BeginJudgement(tableIdx);
    print(std::string("8-Ball Rules SimEnd Practice - m_bTurn1P: ") + boolText(m_bTurn1P));

    if (CueBallPotted()) {
        PostFoulScratch();
        RespotCueBall(true);
    }
    SendPracticeOverWhenCleared(tableIdx);
    if (!m_bFouled && !PottedStripes() && !PottedSpots() && !Potted8BallFirst() && !HitCushion()) PostNoCushion();

    CallPocketTest();

    const std::int32_t group = ShooterGroup();
    if (contact == 8) {
        if (m_P1Spots == -1 || (group == GROUP_SPOTS && NumberOfSpots() > 0) ||
            (group == GROUP_STRIPES && NumberOfStripes() > 0))
            m_bFouled = true;
    }

    if (Potted8Ball()) {
        if (m_P1Spots == -1 && m_bBreak) RespotKeyBallAt(8);
    } else if (!m_bFouled) {
        if (group == GROUP_SPOTS && !PottedSpotsFirst()) {
            if ((NumberOfSpots() > 0 && contact > 7) || (NumberOfSpots() == 0 && contact != 8)) m_bFouled = true;
        } else if (group == GROUP_STRIPES && !PottedStripesFirst()) {
            if ((NumberOfStripes() > 0 && contact < 9) || (NumberOfStripes() == 0 && contact != 8)) m_bFouled = true;
        }
    }

    // Practice posts no ball-in-hand line and never changes the turn.
    CloseJudgement(true);
}
