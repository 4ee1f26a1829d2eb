// CGameCtrl, the incoming table messages: their appending, the order in which the held ones
// are applied (rest states, cue-ball placements, game overs and held calls, earliest first),
// and the reading of each.
#include "table/CGameCtrl.h"
#include "table/CGameCtrlInternal.h"
#include "table/SharedView.h"

#include "aim/CCallShots.h"
#include "comms/CProfile.h"
#include "comms/Users.h"
#include "kit/Errors.h"
#include "proto/GameMessages.h"
#include "proto/Message.h"
#include "proto/TableMessages.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "sim/CueBallPlace.h"
#include "sim/RestRecord.h"
#include "table/CRulesCtrl.h"
#include "table/TableLobbyNeeds.h"
#include "table/TableViewCtrl.h"
#include "view/DrawTable.h"
#include "view/display3D/CRender3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

using namespace gamectrl;

namespace {

using PlayerBlock = proto::GameOver::Player;

// A game over's result lines by seat, each from the game over's figures and the player's
// record as it stands now; none for a seat without a block or a player without a record.
CGameCtrl::ResultLines resultLines(const Users* u, const std::optional<PlayerBlock>& p1,
                                   const std::optional<PlayerBlock>& p2) {
    CGameCtrl::ResultLines lines;
    const std::optional<PlayerBlock>* blocks[2] = {&p1, &p2};
    for (std::size_t seat = 0; u && seat < 2; ++seat) {
        const std::optional<PlayerBlock>& b = *blocks[seat];
        if (const User* record = b ? u->slot(u->GetUserIdxFromUID(b->uid)) : nullptr)
            lines[seat] = CGameCtrl::ResultFigures{b->rating, record->rating, b->vcash, record->vcash};
    }
    return lines;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Incoming table messages: the order of the held ones
// ---------------------------------------------------------------------------------------------

bool CGameCtrl::HoldsTableMessages() const {
    return !ballsReceiveBuf.empty() || !cueballReceiveBuf.empty() || !gameoverReceiveBuf.empty() ||
           !heldCalls_.empty();
}

void CGameCtrl::applyHeldInOrder() {
    enum class Kind { None, RestState, CueBall, GameOver, Call };
    // A call or a message may receive more messages (a send can poll the socket): they are
    // appended with later numbers, so each round looks again for the earliest.
    while (console && !ShotRunning()) {
        Kind kind = Kind::None;
        std::uint64_t earliest = 0;
        // On equal numbers the first named goes first.
        auto consider = [&](bool held, std::uint64_t arrival, Kind k) {
            if (held && (kind == Kind::None || arrival < earliest)) {
                kind = k;
                earliest = arrival;
            }
        };
        consider(!ballsReceiveBuf.empty(), ballsReceiveBuf.Arrival(0), Kind::RestState);
        consider(!cueballReceiveBuf.empty(), cueballReceiveBuf.Arrival(0), Kind::CueBall);
        consider(!gameoverReceiveBuf.empty(), gameoverReceiveBuf.Arrival(0), Kind::GameOver);
        consider(!heldCalls_.empty(), heldCalls_.empty() ? 0 : heldCalls_.front().arrival, Kind::Call);
        switch (kind) {
        case Kind::None: return;
        case Kind::RestState: {
            // A rest state waits for the table screen, and so does all that came after it.
            if (!bGameReady) return;
            const MyByteArray m = ballsReceiveBuf.Message(0);
            ballsReceiveBuf.DropFront(1);
            if (ProcessBallsReceive(m)) {
                // Both seated clients may report the same rest: the first report of the
                // table is the one, and the others held before the next strike are dropped.
                std::uint64_t nextStrike = UINT64_MAX;
                for (const HeldCall& h : heldCalls_)
                    if (h.strike) {
                        nextStrike = h.arrival;
                        break;
                    }
                std::size_t n = 0;
                while (n < ballsReceiveBuf.MessageCount() && ballsReceiveBuf.Arrival(n) < nextStrike) ++n;
                ballsReceiveBuf.DropFront(n);
            }
            break;
        }
        case Kind::CueBall: {
            const MyByteArray m = cueballReceiveBuf.Message(0);
            cueballReceiveBuf.DropFront(1);
            ProcessCueBallReceive(m);
            break;
        }
        case Kind::GameOver: {
            const MyByteArray m = gameoverReceiveBuf.Message(0);
            const std::uint64_t recordsAtArrival = gameoverReceiveBuf.Note(0);
            ResultLines lines;
            if (auto f = resultLinesAtArrival_.find(gameoverReceiveBuf.Arrival(0)); f != resultLinesAtArrival_.end()) {
                lines = f->second;
                resultLinesAtArrival_.erase(f);
            }
            gameoverReceiveBuf.DropFront(1);
            ProcessGameOverReceive(m, recordsAtArrival, lines);
            break;
        }
        case Kind::Call: {
            HeldCall held = std::move(heldCalls_.front());
            heldCalls_.pop_front();
            if (held.run() && held.strike) strikeUnstepped_ = true;
            break;
        }
        }
    }
}

bool CGameCtrl::ReplayStrikeInTurn(std::function<bool()> replay) {
    ApplyHeldMessages();
    if (console && (ShotRunning() || HoldsTableMessages())) {
        heldCalls_.push_back({nextArrival_++, true, std::move(replay)});
        return true;
    }
    if (replay()) strikeUnstepped_ = true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Incoming table messages: appending
// ---------------------------------------------------------------------------------------------

void CGameCtrl::JoinTableReceive(const Payload& message, bool ownJoin) {
    runFrameStep();
    joinTableReceiveBuf.Append(message);
    if (ownJoin && console && tableView->render3D && tableView->render3D->bSupports3D) {
        tableView->render3D->JoinTable();
        bJoiningTable = true;
    }
}

void CGameCtrl::TableDetailsReceive(const Payload& message) {
    runFrameStep();
    tableDetailsReceiveBuf.Append(message);
}

void CGameCtrl::ReadBallsReceive(const Payload& message) {
    runFrameStep();
    ballsReceiveBuf.Append(message, nextArrival_++);
}

void CGameCtrl::ReadCueBallReceive(const Payload& message) {
    runFrameStep();
    cueballReceiveBuf.Append(message, nextArrival_++);
}

void CGameCtrl::ReadGameOverReceive(const Payload& message) {
    runFrameStep();
    // A record that arrives while the game over is held is newer than its figures.
    const Users* u = users(ctx_);
    const std::uint64_t arrival = nextArrival_++;
    gameoverReceiveBuf.Append(message, arrival, u ? u->RecordStamp() : Users::kNoLaterRecord);
    if (message.empty()) return;
    MyByteArray m(message);
    try {
        proto::Header::Read(m);
        const proto::GameOver g = proto::GameOver::Read(m);
        resultLinesAtArrival_[arrival] = resultLines(u, g.p1, g.p2);
    } catch (const kit::EOFError&) {
        // Read again, and skipped with a trace line, when it is applied.
    }
}

void CGameCtrl::ReadPressedStartReceive(const Payload& message) {
    runFrameStep();
    pressedStartReceiveBuf.Append(message, nextArrival_++);
}

void CGameCtrl::ClearAllBuffers() {
    std::deque<HeldCall> held;
    held.swap(heldCalls_);
    ballsReceiveBuf.clear();
    cueballReceiveBuf.clear();
    pressedStartReceiveBuf.clear();
    gameoverReceiveBuf.clear();
    resultLinesAtArrival_.clear();
    // The room's records still learn of the other players' stands, exits and logouts.
    for (HeldCall& h : held)
        if (h.runWhenDropped) h.run();
}

// ---------------------------------------------------------------------------------------------
// Incoming table messages: the balls at rest
// ---------------------------------------------------------------------------------------------

bool CGameCtrl::ProcessBallsReceive(const MyByteArray& message) {
    if (message.length() < 12) {
        trace("ProcessBallsReceive", "message cut short; skipped");
        return false;
    }
    MyByteArray m = message;
    std::int32_t simEndIdx, t, rulesFlag, count, turn1P, domino, rulesValue = 0;
    restrecord::Balls entries;
    CRulesCtrl* rules = rulesCtrl(ctx_);
    const std::int32_t rulesType = rules ? rules->RulesType() : -1;
    try {
        if (!readHeader(ctx_, m, "ProcessBallsReceive")) return false;
        // The sender's rack number and the target (the server routes the message) are
        // not used here.
        proto::RestState rest = proto::RestState::Read(m);
        simEndIdx = rest.simEndIdx;
        t = rest.table;
        rulesFlag = rest.rules;
        count = static_cast<std::int32_t>(rest.balls.size());
        if (!myTable(ctx_, t)) {
            trace("ProcessBallsReceive", "balls of table " + std::to_string(t) + " skipped");
            return false;
        }
        UpdateTableText();
        if (!gameStarted(ctx_, t) && practiceOf(ctx_, t) != 1) {
            trace("ProcessBallsReceive", "no game at the table; balls skipped");
            return false;
        }
        turn1P = rest.turn1P;
        domino = rest.domino;
        if (rulesType >= 0 && rulesType <= 3) rulesValue = rest.rulesValue;
        const std::int32_t inPlay = std::min<std::int32_t>(console->ball_count, Console::kMaxBalls);
        if (count < 0 || count > inPlay) {
            trace("ProcessBallsReceive", "ball count " + std::to_string(count) + "; balls skipped");
            return false;
        }
        entries = std::move(rest.balls);
    } catch (const proto::CountError& e) {
        trace("ProcessBallsReceive", std::string(e.what()) + "; balls skipped");
        return false;
    } catch (const kit::EOFError&) {
        trace("ProcessBallsReceive", "message cut short; skipped");
        return false;
    }
    if (turn1P != 0 && turn1P != 1) {
        trace("ProcessBallsReceive", "turn " + std::to_string(turn1P) + "; balls skipped");
        return false;
    }
    if (rulesFlag != 0 && rulesFlag != 1) {
        trace("ProcessBallsReceive", "rules flag " + std::to_string(rulesFlag) + "; balls skipped");
        return false;
    }
    // Positions without a judgement are a newcomer's view of the table; a player seated in
    // the game holds the table already, and taking them would change his balls, groups and
    // turn under him.
    if (rulesFlag == 0) {
        const User* me = localUser(ctx_);
        if (me && me->seatIdx != -1) {
            trace("ProcessBallsReceive", "positions for a newcomer while seated in the game; balls skipped");
            return false;
        }
    }
    // Checked whole before anything is applied: a half-applied rest state would leave
    // this client judging a table the others never saw.
    if (const std::string why = restrecord::Problem(*console, entries); !why.empty()) {
        trace("ProcessBallsReceive", why + "; balls skipped");
        return false;
    }

    CTable* rec = record(ctx_, t);
    if (rec) rec->bTurn1P = turn1P == 1;
    if (rules) {
        if (rulesType == 0)
            rules->SetP1Spots(rulesValue);
        else if (rulesType >= 1 && rulesType <= 3)
            rules->SetNextBall(rulesValue);
    }
    restrecord::Apply(*console, domino, entries);
    DrawTable* dt = tableView->drawTable.get();
    if (dt && dt->callShotsCtrl) dt->callShotsCtrl->Show();
    registry(ctx_)->SetSimEnd(t, true);
    registry(ctx_)->SetSimEndIdx(t, simEndIdx);
    console->SimStage = 0;
    if (rules) {
        if (rulesFlag == 1) {
            rules->SimEnd(t, practiceOf(ctx_, t) != 0);
        } else {
            rules->MarkPottedBallsRecorded();
            rules->UpdateTurn(turn1P == 1);
        }
    }
    if (dt) dt->UpdateStatsTimerReset();
    return true;
}

void CGameCtrl::AfterHeldRestState(std::function<void()> call) {
    ApplyHeldMessages();
    // Without a play controller no rest state is ever applied: nothing to wait for.
    if (!console || !HoldsTableMessages()) {
        call();
        return;
    }
    trace("AfterHeldRestState", "table messages are held; the call waits for them");
    heldCalls_.push_back({nextArrival_++, false, [call = std::move(call)] {
                              call();
                              return false;
                          }});
}

// ---------------------------------------------------------------------------------------------
// Incoming table messages: the cue ball being placed
// ---------------------------------------------------------------------------------------------

void CGameCtrl::ProcessCueBallReceive(const MyByteArray& message) {
    MyByteArray m = message;
    try {
        proto::Header::Read(m);
        const proto::CueBallPlace place = proto::CueBallPlace::Read(m);
        const std::int32_t t = place.table;
        if (myTable(ctx_, t)) {
            if (!gameStarted(ctx_, t) && practiceOf(ctx_, t) != 1) {
                trace("ProcessCueBallReceive", "no game at the table; cue ball skipped");
                return;
            }
            const double x = place.x;
            const double y = place.y;
            if (!std::isfinite(x) || !std::isfinite(y)) {
                trace("ProcessCueBallReceive", "cue ball position not finite; skipped");
                return;
            }
            // Only the player to shoot with ball in hand places the cue ball; a placement
            // nobody holds it for would move the ball under a player who did not foul.
            const CRulesCtrl* rules = rulesCtrl(ctx_);
            if (rules && !rules->PlacementExpected()) {
                trace("ProcessCueBallReceive", "no ball in hand for the player to shoot; cue ball skipped");
                return;
            }
            // Nor where the rules do not let it lie: the next strike would start from a place
            // the placing client could never have put it.
            if (const std::string why = cueplace::Problem(*console, x, y, !rules || rules->IsBreak()); !why.empty()) {
                trace("ProcessCueBallReceive", "cue ball place refused by the rules (" + why + "); skipped");
                return;
            }
            m_P.x = x;
            m_P.y = y;
            if (Ball* cue = console->ball(0)) cue->Init(m_P.x, m_P.y, 0, 0);
            char where[64];
            std::snprintf(where, sizeof where, "%.9g %.9g", x, y);
            trace("ProcessCueBallReceive", std::string("cue ball placed at ") + where);
        }
    } catch (const kit::EOFError&) {
        trace("ProcessCueBallReceive", "message cut short; skipped");
        return;
    }
    if (tableView->render3D) tableView->render3D->RenderFirstFrames();
}

// ---------------------------------------------------------------------------------------------
// Incoming table messages: game over
// ---------------------------------------------------------------------------------------------

namespace {

void applyPlayerBlock(const TableContext& c, const PlayerBlock& b, std::int32_t table, std::int32_t runout,
                      std::uint64_t recordsAtArrival) {
    if (Users* u = users(c))
        u->UpdateGameOver(b.uid, table, b.rating, b.vcash, b.runouts, b.streak, b.wins, b.losses, b.highestStreak,
                          runout, b.level, b.level_progress, b.dailyRunouts, recordsAtArrival);
    c.lobby.playerRatingChanged(b.uid);
}

} // namespace

void CGameCtrl::ProcessGameOverReceive(const MyByteArray& message, std::uint64_t recordsAtArrival, ResultLines lines) {
    MyByteArray m = message;
    std::int32_t t, winSeat, conceded, runout, racksP1, racksP2, raceTo, rackIdx, turn1P;
    std::optional<PlayerBlock> p1, p2;
    try {
        proto::Header::Read(m);
        const proto::GameOver g = proto::GameOver::Read(m);
        std::tie(t, winSeat, conceded, runout, racksP1, racksP2, raceTo, rackIdx, turn1P, p1, p2) = std::tie(
            g.table, g.winSeat, g.conceded, g.runout, g.racksP1, g.racksP2, g.raceTo, g.rackIdx, g.turn1P, g.p1, g.p2);
    } catch (const kit::EOFError&) {
        trace("ProcessGameOverReceive", "message cut short; skipped");
        return;
    }
    if (!validTable(t) || (winSeat != 0 && winSeat != 1)) {
        trace("ProcessGameOverReceive",
              "table " + std::to_string(t) + ", winner seat " + std::to_string(winSeat) + "; game over skipped");
        return;
    }
    // Each line counts its change from the player's figures when the game over arrived (his
    // record now, if it was not known then), whatever record came while it was held.
    const ResultLines now = resultLines(users(ctx_), p1, p2);
    for (std::size_t seat = 0; seat < 2; ++seat)
        if (!lines[seat]) lines[seat] = now[seat];
    std::string name1 = "Player 1", name2 = "Player 2";
    if (p1) {
        applyPlayerBlock(ctx_, *p1, t, winSeat == 0 ? runout : 0, recordsAtArrival);
        name1 = p1->name;
    }
    if (p2) {
        applyPlayerBlock(ctx_, *p2, t, winSeat == 1 ? runout : 0, recordsAtArrival);
        name2 = p2->name;
    }
    if (registry(ctx_)) registry(ctx_)->UpdateTurn(t, turn1P == 1);
    const bool matchOver = !(racksP1 < raceTo && racksP2 < raceTo);
    if (!matchOver)
        GameOverReceive(t, winSeat, conceded, runout, racksP1, racksP2, raceTo, name1, name2, rackIdx);
    else
        MatchOverReceive(t, winSeat, conceded, runout, racksP1, racksP2, raceTo, name1, name2, lines);
    if (myTable(ctx_, t) && tableView->drawTable) {
        tableView->drawTable->UpdateRacksInfo();
        tableView->drawTable->UpdateTableButtons();
    }
    if (matchOver)
        if (CTable* rec = record(ctx_, t)) rec->racksP1 = rec->racksP2 = 0;
    // The local player's cash panel and the lobby's panels of these players follow the result.
    ctx_.lobby.playersFiguresChanged(p1 ? std::optional<std::string>(p1->uid) : std::nullopt,
                                     p2 ? std::optional<std::string>(p2->uid) : std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Incoming table messages: pressed start
// ---------------------------------------------------------------------------------------------

void CGameCtrl::ProcessPressedStartReceive() {
    if (!console || console->bActiveSim || pressedStartReceiveBuf.empty()) return;
    TableMessageBuffer& buf = pressedStartReceiveBuf;
    std::size_t i = 0;
    for (; i < buf.MessageCount(); ++i) {
        // Once the presses have started the game here, the ones behind wait for its end.
        if (gameStarted(ctx_, myTableIdx)) break;
        MyByteArray m = buf.Message(i);
        std::int32_t t, seat, turn1P, state, rackIdx;
        try {
            proto::Header::Read(m);
            const proto::PressedStart p = proto::PressedStart::Read(m);
            std::tie(t, seat, turn1P, state, rackIdx) = std::tie(p.table, p.seat, p.turn1P, p.state, p.rackIdx);
        } catch (const kit::EOFError&) {
            trace("ProcessPressedStartReceive", "message cut short; skipped");
            continue;
        }
        if (!validTable(t) || (seat != 0 && seat != 1)) {
            trace("ProcessPressedStartReceive",
                  "table " + std::to_string(t) + ", seat " + std::to_string(seat) + "; press skipped");
            continue;
        }
        TableStartReceive(t, seat, turn1P == 1, state, rackIdx);
    }
    buf.DropFront(i);
}
