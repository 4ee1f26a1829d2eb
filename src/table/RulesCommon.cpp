#include "table/TableViewCtrl.h"
#include "table/RulesCommon.h"

#include "aim/Cue.h"
#include "aim/MouseCtrl.h"
#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CShotTimer.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "kit/Trace.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "sim/Respot.h"
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "sim/SimConfig.h"
#include "table/TableContext.h"
#include "table/TableChatNeeds.h"
#include "table/TableProgramNeeds.h"
#include "view/DrawTable.h"

#include <algorithm>
#include <cstddef>

namespace {
Console* console(const TableContext& ctx) { return ctx.game ? ctx.game->console.get() : nullptr; }
TableViewCtrl* tableView(const TableContext& ctx) { return ctx.game ? ctx.game->tableView.get() : nullptr; }
std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }
}  // namespace

RulesCommon::RulesCommon(TableContext& ctx, std::int32_t rulesType, std::int32_t keyBall, std::int32_t lastBall)
    : ctx_(ctx), m_rulesType(rulesType), keyBall_(keyBall), lastBall_(lastBall) {}

RulesCommon::~RulesCommon() = default;

// -- the surroundings ----------------------------------------------------------------------------

Ball* RulesCommon::BallAt(std::int32_t i) const {
    Console* con = console(ctx_);
    return con ? con->ball(i) : nullptr;
}

CTable* RulesCommon::Table(std::int32_t tableIdx) const {
    return ctx_.tables ? ctx_.tables->GetTable(tableIdx) : nullptr;
}

std::int32_t RulesCommon::MyTableIdx() const { return ctx_.program.MyTableIdx(); }

bool RulesCommon::MyTurn() const { return ctx_.tables && ctx_.tables->MyTurn(); }

bool RulesCommon::MyTurnPractice() const { return ctx_.tables && ctx_.tables->MyTurnPractice(); }

void RulesCommon::Message(const std::string& text, const std::string& colour) const {
    ctx_.chat.Message(text, colour);
}

void RulesCommon::ShowPlayersCue() const {
    if (TableViewCtrl* con = tableView(ctx_); con && con->cue) con->cue->UpdatePlayersCue();
}

void RulesCommon::ResetClick() const {
    if (TableViewCtrl* con = tableView(ctx_); con && con->mouseCtrl) con->mouseCtrl->ResetClick();
}

// Ball in hand lives in the play controller; the table layer shows it. A play controller
// without a table layer (no display) still takes the state, so the next shot is placed alike.
void RulesCommon::GiveBallInHand() const {
    Console* con = console(ctx_);
    if (!con) return;
    if (tableView(ctx_)->drawTable) {
        tableView(ctx_)->drawTable->ToggleBallInHand(false, false);
    } else {
        con->bBallInHand = true;
        ResetClick();
    }
}

void RulesCommon::BallInHandOff() const {
    Console* con = console(ctx_);
    if (!con) return;
    if (tableView(ctx_)->drawTable)
        tableView(ctx_)->drawTable->BallInHandOff();
    else
        con->bBallInHand = false;
}

void RulesCommon::RestartShotClock() const {
    if (ctx_.game && ctx_.game->shotTimer) {
        ctx_.game->shotTimer->Reset();
        ctx_.game->shotTimer->Start();
    }
}

bool RulesCommon::PracticeTable() const {
    const CTable* table = Table(MyTableIdx());
    return table && table->practice == 1;
}

// -- potted-ball bookkeeping -------------------------------------------------------------------

bool RulesCommon::JustPotted(std::int32_t i) const {
    return i >= 0 && i < static_cast<std::int32_t>(m_JustPottedBalls.size()) && m_JustPottedBalls[at(i)] != -1;
}

void RulesCommon::UpdatePottedBalls() {
    const std::int32_t n = static_cast<std::int32_t>(std::min(m_PottedBalls.size(), m_JustPottedBalls.size()));
    for (std::int32_t i = 1; i < n; ++i)
        if (i != keyBall_ && m_JustPottedBalls[at(i)] != -1) m_PottedBalls[at(i)] = m_JustPottedBalls[at(i)];
    for (auto& v : m_JustPottedBalls) v = -1;
}

bool RulesCommon::BallPotted() const {
    for (std::int32_t i = 1; i <= keyBall_; ++i)
        if (JustPotted(i)) return true;
    return false;
}

bool RulesCommon::HitCushion() const {
    for (std::int32_t i = 0; i <= lastBall_; ++i)
        if (const Ball* b = BallAt(i); b && b->m_hitCushion > 0) return true;
    return false;
}

std::int32_t RulesCommon::NumberOfBalls() const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i <= lastBall_; ++i)
        if (const Ball* b = BallAt(i); b && b->m_colour > 0 && (b->m_flags & Flg_BALL_ACTIVE)) ++n;
    return n;
}

bool RulesCommon::IsTargetLegal(std::int32_t ballIdx) const {
    // The aiming asks with -1 when the predicted path meets no ball.
    const Ball* b = BallAt(ballIdx);
    return b && b->m_colour == m_NextBall;
}

std::int32_t RulesCommon::NextBallToPot() const {
    for (std::int32_t n = 1; n <= keyBall_ && n < static_cast<std::int32_t>(m_PottedBalls.size()); ++n)
        if (m_PottedBalls[at(n)] == -1) return n;
    return 1;
}

bool RulesCommon::PottedKeyBall() const {
    for (std::int32_t i = 1; i <= keyBall_ && i < static_cast<std::int32_t>(m_JustPottedBalls.size()); ++i)
        if (m_JustPottedBalls[at(i)] == keyBall_) return true;
    return false;
}

bool RulesCommon::PottedKeyBallFirst() const {
    for (std::int32_t i = 1; i <= keyBall_ && i < static_cast<std::int32_t>(m_JustPottedBalls.size()); ++i)
        if (m_JustPottedBalls[at(i)] == keyBall_ && i == m_FirstBallPotted) return true;
    return false;
}

void RulesCommon::MarkPottedBallsRecorded() {
    const std::size_t size = at(lastBall_ + 1);
    if (m_PottedBalls.size() != size) m_PottedBalls.assign(size, -1);
    if (m_JustPottedBalls.size() != size) m_JustPottedBalls.assign(size, -1);
    // Exactly what UpdatePottedBalls would have recorded shot by shot: never the cue ball
    // nor the key ball.
    for (std::int32_t i = 1; i <= lastBall_; ++i) {
        if (i == keyBall_) continue;
        const Ball* b = BallAt(i);
        if (b && (b->m_flags & Flg_BALL_POTTED)) m_PottedBalls[at(i)] = PotCode(b->m_colour);
    }
}

// -- the shared steps of a judgement -------------------------------------------------------------

std::int32_t RulesCommon::BeginJudgement(std::int32_t tableIdx) {
    if (const CTable* table = Table(tableIdx)) m_bTurn1P = table->bTurn1P;
    m_bFouled = false;
    m_FirstBallPotted = -1;
    // Fresh rules judged before their first rack would index empty records.
    const std::size_t size = at(lastBall_ + 1);
    if (m_PottedBalls.size() != size || m_JustPottedBalls.size() != size) {
        KIT_TRACE("RulesCommon", "SimEnd", "judged before any rack: the potted records start empty");
        m_PottedBalls.assign(size, -1);
        m_JustPottedBalls.assign(size, -1);
    }
    for (std::int32_t i = 0; i <= lastBall_; ++i) {
        if (m_PottedBalls[at(i)] != -1) continue;
        const Ball* b = BallAt(i);
        if (!b) continue;
        if (b->m_flags & Flg_BALL_POTTED) m_JustPottedBalls[at(i)] = PotCode(b->m_colour);
        if (b->m_flags & Flg_BALL_POTTED_FIRST) m_FirstBallPotted = i;
    }
    const Console* con = console(ctx_);
    return con ? con->m_dominoHit1st : -1;
}

void RulesCommon::PostFoulScratch() {
    Message("Foul - Scratch", COLOUR_FOUL);
    m_bFouled = true;
}

void RulesCommon::PostNoCushion() {
    Message("Foul - Cue Ball must hit cushion after object ball", COLOUR_FOUL);
    m_bFouled = true;
}

void RulesCommon::PostFoulLine(std::int32_t tableIdx) const {
    const CTable* table = Table(tableIdx);
    const std::optional<std::string> name = table ? (m_bTurn1P ? table->P1StartName : table->P2StartName)
                                                  : std::nullopt;
    const std::string who = name ? *name : (m_bTurn1P ? "Player 1" : "Player 2");
    Message(who + " has fouled! - Ball In Hand", COLOUR_FOUL);
}

void RulesCommon::TurnOut(std::int32_t tableIdx, bool endOfTurn) {
    if (endOfTurn) {
        m_bTurn1P = !m_bTurn1P;
        if (ShowsPlayersCue()) ShowPlayersCue();
        print(std::string("m_bTurn1P: ") + (m_bTurn1P ? "true" : "false"));
    }
    if (CTable* table = Table(tableIdx)) table->bTurn1P = m_bTurn1P;
}

void RulesCommon::CloseJudgement(bool practice) {
    UpdatePottedBalls();
    m_bBreak = false;
    m_bInHand = m_bFouled;
    // The turn was written back already, so this asks about the new shooter.
    if (m_bFouled && (practice ? MyTurnPractice() : MyTurn())) GiveBallInHand();
    RestartShotClock();
}

void RulesCommon::SendPracticeOverWhenCleared(std::int32_t tableIdx) const {
    if (NumberOfBalls() == 0 && Outbox::Current()) Outbox::Current()->SendServerPractice(tableIdx, false);
}

// -- re-spots ------------------------------------------------------------------------------------

void RulesCommon::RespotCueBall(bool trace) const {
    Console* con = console(ctx_);
    if (!con || !BallAt(0)) return;
    const int tries = respot::CueBall(*con);
    if (trace)
        for (int j = 0; j < tries; ++j) KIT_TRACE("RulesCommon", "RespotCueBall", "respot cueball");
}

bool RulesCommon::RespotKeyBallAt(std::int32_t k) const {
    Console* con = console(ctx_);
    return con && BallAt(k) && respot::KeyBall(*con, k);
}

bool RulesCommon::RespotKeyBall() {
    if (!RespotKeyBallAt(keyBall_)) return false;
    if (keyBall_ < static_cast<std::int32_t>(m_PottedBalls.size())) m_PottedBalls[at(keyBall_)] = -1;
    if (keyBall_ < static_cast<std::int32_t>(m_JustPottedBalls.size())) m_JustPottedBalls[at(keyBall_)] = -1;
    return true;
}

// -- a won rack ------------------------------------------------------------------------------------

bool RulesCommon::ReportWonGame(std::int32_t tableIdx, std::int32_t winnerSeat, std::int32_t runout) const {
    const Users* u = ctx_.users();
    if (!u) return false;
    if (u->users[0].seatIdx != winnerSeat) return false;
    Outbox::Current()->SendServerGameOver(tableIdx, winnerSeat, 0, runout);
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
    const std::optional<std::string>& name = m_bTurn1P ? table->P1StartName : table->P2StartName;
    Message((name ? *name : (m_bTurn1P ? "Player 1" : "Player 2")) + " has ran out of Time - Foul!", COLOUR_FOUL);
    if (table->practice == 0) {
        m_bInHand = true;
        m_bTurn1P = !m_bTurn1P;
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
