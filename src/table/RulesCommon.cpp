#include "table/TableViewCtrl.h"
#include "table/RulesCommon.h"

#include "aim/CCallShots.h"
#include "aim/Cue.h"
#include "aim/MouseCtrl.h"
#include "comms/Outbox.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CNoticeDlg.h"
#include "table/CShotTimer.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "kit/Trace.h"
#include "sim/Console.h"
#include "table/TableContext.h"
#include "table/TableDialogs.h"
#include "comms/ChatLines.h"
#include "view/DrawTable.h"

#include <optional>

namespace {
TableViewCtrl* rulesTableView(const TableContext& ctx) { return ctx.game ? ctx.game->tableView.get() : nullptr; }

// The table layer's call-pocket control, when the table has one.
const CCallShots* callShots(const TableContext& ctx) {
    const TableViewCtrl* con = rulesTableView(ctx);
    return con && con->drawTable ? con->drawTable->callShotsCtrl.get() : nullptr;
}

// Fresh rules hold no rack until the first ReRack: no break, seat 1 on turn, nothing recorded.
rules::RackState NoRack(std::int32_t game) {
    rules::RackState s;
    s.game = game;
    s.breakShot = false;
    s.turn1P = false;
    return s;
}
}  // namespace

RulesCommon::RulesCommon(TableContext& ctx, std::int32_t rulesType)
    : ctx_(ctx),
      state_(NoRack(rulesType)),
      m_PottedBalls(state_.potted),
      m_bBreak(state_.breakShot),
      m_bTurn1P(state_.turn1P),
      m_bInHand(state_.inHand),
      m_NextBall(state_.nextBall),
      m_rulesType(rulesType) {}

RulesCommon::~RulesCommon() = default;

// -- the surroundings ----------------------------------------------------------------------------

Console* RulesCommon::TableConsole() const { return ctx_.game ? ctx_.game->console.get() : nullptr; }

CTable* RulesCommon::Table(std::int32_t tableIdx) const {
    return ctx_.tables ? ctx_.tables->GetTable(tableIdx) : nullptr;
}

std::int32_t RulesCommon::MyTableIdx() const { return ctx_.local.tableIdx; }

bool RulesCommon::MyTurn() const { return ctx_.tables && ctx_.tables->MyTurn(); }

bool RulesCommon::MyTurnPractice() const { return ctx_.tables && ctx_.tables->MyTurnPractice(); }

void RulesCommon::ShowPlayersCue() const {
    if (TableViewCtrl* con = rulesTableView(ctx_); con && con->cue) con->cue->UpdatePlayersCue();
}

void RulesCommon::ResetClick() const {
    if (TableViewCtrl* con = rulesTableView(ctx_); con && con->mouseCtrl) con->mouseCtrl->ResetClick();
}

// Ball in hand lives in the play controller; the table layer shows it. A play controller
// without a table layer (no display) still takes the state, so the next shot is placed alike.
void RulesCommon::GiveBallInHand() const {
    Console* con = TableConsole();
    if (!con) return;
    if (rulesTableView(ctx_)->drawTable) {
        rulesTableView(ctx_)->drawTable->ToggleBallInHand(false, false);
    } else {
        con->bBallInHand = true;
        ResetClick();
    }
}

void RulesCommon::BallInHandOff() const {
    Console* con = TableConsole();
    if (!con) return;
    if (rulesTableView(ctx_)->drawTable)
        rulesTableView(ctx_)->drawTable->BallInHandOff();
    else
        con->bBallInHand = false;
}

void RulesCommon::RestartShotClock() const {
    if (ctx_.game && ctx_.game->shotTimer) {
        ctx_.game->shotTimer->Reset();
        ctx_.game->shotTimer->Start();
    }
}

void RulesCommon::PostLines(const std::vector<rules::Line>& lines, const CTable* table) const {
    for (const rules::Line& line : lines) {
        const bool seat0 = line.seat == 0;
        const std::optional<std::string> name = table ? (seat0 ? table->P1StartName : table->P2StartName) : std::nullopt;
        ctx_.lines.Post(rules::LineText(line, name ? *name : (seat0 ? "Player 1" : "Player 2")), COLOUR_FOUL);
    }
}

// -- the rack and the questions of the aiming ----------------------------------------------------

void RulesCommon::ReRack(bool bTurn1P) {
    state_ = rules::NewRack(m_rulesType, bTurn1P);
    m_bFouled = false;
    if (ShowsPlayersCue()) ShowPlayersCue();
}

bool RulesCommon::IsTargetLegal(std::int32_t ballIdx, bool practice) const {
    const Console* con = TableConsole();
    return con && rules::IsTargetLegal(state_, *con, ballIdx, practice);
}

void RulesCommon::MarkPottedBallsRecorded() {
    if (const Console* con = TableConsole())
        rules::MarkPottedBallsRecorded(state_, *con);
    else if (m_PottedBalls.size() != static_cast<std::size_t>(LastBall() + 1))
        m_PottedBalls.assign(static_cast<std::size_t>(LastBall() + 1), -1);
}

// -- a shot at rest ------------------------------------------------------------------------------

void RulesCommon::JudgeShot(std::int32_t tableIdx, bool practice) {
    Console* con = TableConsole();
    if (!con) {
        KIT_TRACE("RulesCommon", "SimEnd", "no balls to judge the shot on");
        return;
    }
    CTable* table = Table(tableIdx);
    if (table) m_bTurn1P = table->bTurn1P;
    if (m_PottedBalls.size() != static_cast<std::size_t>(LastBall() + 1))
        KIT_TRACE("RulesCommon", "SimEnd", "judged before any rack: the potted records start empty");

    rules::ShotFacts facts;
    facts.practice = practice;
    if (const CCallShots* calls = callShots(ctx_)) {
        facts.callShots = calls->_bCallShots;
        facts.calledPocket = calls->_pocketIdx;
    }
    const rules::Verdict verdict = rules::Judge(state_, *con, facts);
    m_bFouled = verdict.fouled;

    PostLines(verdict.lines, table);
    if (practice && m_rulesType == rules::kEightBall)
        for (int j = 0; j < verdict.cueBallTries; ++j) KIT_TRACE("RulesCommon", "RespotCueBall", "respot cueball");
    if (verdict.practiceCleared && ctx_.outbox()) ctx_.outbox()->SendServerPractice(tableIdx, false);

    if (!practice) {
        // Set before anything below asks whose turn it is: in a won rack no one is asked a
        // question, given ball in hand or offered the aim. A verdict that wins nothing (the
        // server went on with the rack after all) offers the turn again.
        if (table) {
            table->bRackWon = verdict.winnerSeat.has_value();
            // A shot came to rest: whatever was answered before it, the turn is this verdict's.
            table->bTurnAnswered = false;
        }
        // So is the question: one still open asked about a turn that is over.
        if (ctx_.dialogs) ctx_.dialogs->DestroyShotQuestion();
        if (verdict.winnerSeat && ReportWonGame(tableIdx, *verdict.winnerSeat, verdict.runout)) {
            // The reporter keeps the turn until the next rack.
            if (verdict.turnPasses) m_bTurn1P = !m_bTurn1P;
        } else {
            if (verdict.turnPasses && ShowsPlayersCue()) ShowPlayersCue();
            if (table) table->bTurn1P = m_bTurn1P;
            // The turn was written back already, so this asks about the new shooter.
            if (verdict.question != rules::Verdict::kNone && MyTurn() && ctx_.dialogs)
                ctx_.dialogs->CreateNoticeDlg(rules::QuestionText(verdict.question),
                                              verdict.question == rules::Verdict::kPutOpponentInPlay
                                                  ? CNoticeDlg::TYPE_PLAYER_TURN
                                                  : CNoticeDlg::TYPE_PUSH_SHOT);
        }
    }

    if (verdict.fouled && (practice ? MyTurnPractice() : MyTurn())) GiveBallInHand();
    RestartShotClock();
}

bool RulesCommon::ReportWonGame(std::int32_t tableIdx, std::int32_t winnerSeat, bool runout) const {
    const Users* u = ctx_.users();
    if (!u || u->users[0].seatIdx != winnerSeat) return false;
    if (Outbox* out = ctx_.outbox()) out->SendServerGameOver(tableIdx, winnerSeat, 0, runout ? 1 : 0);
    return true;
}

// -- the shot-clock foul -------------------------------------------------------------------------

void RulesCommon::SimEndShotTimeExpired() {
    const std::int32_t tableIdx = MyTableIdx();
    CTable* table = Table(tableIdx);
    if (!table) {
        KIT_TRACE("RulesCommon", "SimEndShotTimeExpired", "no table record for table " + std::to_string(tableIdx));
        return;
    }
    m_bTurn1P = table->bTurn1P;
    // The server's clock settles the turn, an answer still unconfirmed or not, and a question
    // still open about the turn that ran out goes with it.
    table->bTurnAnswered = false;
    if (ctx_.dialogs) ctx_.dialogs->DestroyShotQuestion();
    const bool practice = table->practice != 0;
    PostLines(rules::TimeExpired(state_, practice).lines, table);
    if (!practice) {
        if (ShowsPlayersCue()) ShowPlayersCue();
        ResetClick();
        table->bTurn1P = m_bTurn1P;
        // UpdateControls: the new shooter's aiming starts over.
        if (MyTurn() || MyTurnPractice()) ResetClick();
        if (MyTurn())
            GiveBallInHand();
        else
            BallInHandOff();
    }
    RestartShotClock();
}
