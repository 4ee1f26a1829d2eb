// CGameCtrl, the seating: the roster, the table join and the table details as they arrive,
// and the joining, leaving, sitting and standing they lead to.
#include "table/CGameCtrl.h"
#include "table/CGameCtrlInternal.h"
#include "table/TableDialogs.h"

#include "base/DisplayOptions.h"
#include "comms/Users.h"
#include "kit/Errors.h"
#include "proto/TableMessages.h"
#include "sim/Console.h"
#include "sim/SimConfig.h"
#include "table/CPlayer.h"
#include "table/CRulesCtrl.h"
#include "table/CScreenDisplay.h"
#include "table/CTableSetup.h"
#include "table/RestReport.h"
#include "comms/ChatLines.h"
#include "table/TableChatNeeds.h"
#include "table/TableLobbyNeeds.h"
#include "table/TableMoneyNeeds.h"
#include "table/TableProgramNeeds.h"
#include "table/TableViewCtrl.h"
#include "ui/FontEngine.h"
#include "view/DrawTable.h"
#include "view/display3D/CRender3D.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

using namespace gamectrl;

namespace {

std::optional<std::string> emptyAsNull(std::string text) {
    if (text == "empty") return std::nullopt;
    return text;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Roster
// ---------------------------------------------------------------------------------------------

bool CGameCtrl::AddPlayer(const std::string& uid, bool) {
    for (auto& p : m_player) {
        if (p && !p->m_bStatus) {
            p->Load(uid);
            p->m_bStatus = true;
            return true;
        }
    }
    return false;
}

bool CGameCtrl::RemovePlayer(const std::string& uid) {
    for (auto& p : m_player) {
        if (p && p->m_fbUID == uid) {
            p->m_bStatus = false;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Incoming table messages: the table join
// ---------------------------------------------------------------------------------------------

void CGameCtrl::ProcessJoinTableReceive() {
    TableMessageBuffer& buf = joinTableReceiveBuf;
    if (buf.empty()) {
        bJoiningTable = false;
        return;
    }
    // The local player's own join waits for the 3D view to know its context.
    if (buf.RestFrom(0) >= 16) {
        MyByteArray m = buf.Message(0);
        std::optional<std::string> uid;
        try {
            if (readHeader(ctx_, m, "ProcessJoinTableReceive")) uid = proto::TableJoin::ReadUid(m);
        } catch (const kit::EOFError&) {
        }
        if (uid && *uid == myUid(ctx_)) {
            // The messages behind it wait with it, the table's details among them: applied
            // first, a practice flag sent after the join would make the table a practice table
            // before the player sits there (the newcomer's help, which a practice table does
            // not open, then never opened where the lobby's Practice button seated him).
            if (!console || !tableView->render3D || !tableView->render3D->bReady) {
                bJoiningTable = true;
                return;
            }
            ctx_.program.lobbyScreenDone();
        }
    }

    for (std::size_t i = 0; i < buf.MessageCount(); ++i) {
        if (buf.RestFrom(i) < 12) break;
        MyByteArray m = buf.Message(i);
        std::string uid, host;
        std::int32_t t = 0, seat = 0, start1 = 0, start2 = 0;
        try {
            if (!readHeader(ctx_, m, "ProcessJoinTableReceive")) continue;
            const proto::TableJoin j = proto::TableJoin::Read(m);
            std::tie(uid, t, seat, host, start1, start2) = std::tie(j.uid, j.table, j.seat, j.host, j.start1, j.start2);
        } catch (const kit::EOFError&) {
            trace("ProcessJoinTableReceive", "message cut short; skipped");
            continue;
        }
        if (!validTable(t) || seat < -1 || seat > 1) {
            trace("ProcessJoinTableReceive",
                  "table " + std::to_string(t) + ", seat " + std::to_string(seat) + "; join skipped");
            continue;
        }
        const bool own = uid == myUid(ctx_);
        if (registry(ctx_)) {
            registry(ctx_)->StartPressed(t, 0, start1 == 1);
            registry(ctx_)->StartPressed(t, 1, start2 == 1);
        }
        if (own) {
            if (t == commonTable(ctx_)) {
                // Already there: applying it again would rebuild the table screen under the
                // player. It is used up so that the joins behind it still apply.
                trace("ProcessJoinTableReceive", "own join for the table already shown; consumed");
                continue;
            }
            AddEventListeners();
            if (console && tableView->drawTable) tableView->drawTable->UpdateTableButtons();
        } else {
            const CTable* rec = record(ctx_, t);
            if (rec && (gameStarted(ctx_, t) || rec->practice == 1) && rec->IsHost(myUid(ctx_)))
                SendRestReport(ctx_, uid, false);
        }
        JoinTableReceived(uid, t, seat, emptyAsNull(host));
        if (const CTable* rec = record(ctx_, t)) ctx_.lobby.tableSeatsChanged(t, rec->seat1P_uid, rec->seat2P_uid);
        if (own) {
            if (ctx_.sim.view3D && console && tableView->render3D) {
                tableView->render3D->SetDetail(ctx_.display.g_graphicsDetail, ctx_.sim.graphicsTextures);
                if (ctx_.display.g_antiAlias > 0) tableView->render3D->SetAntiAlias(true);
            }
        }
    }
    buf.clear();
}

// ---------------------------------------------------------------------------------------------
// Incoming table messages: the table details
// ---------------------------------------------------------------------------------------------

void CGameCtrl::ProcessTableDetailsReceive() {
    if (bJoiningTable) return;
    TableMessageBuffer& buf = tableDetailsReceiveBuf;
    for (std::size_t i = 0; i < buf.MessageCount(); ++i) {
        if (buf.RestFrom(i) < 12) break;
        MyByteArray m = buf.Message(i);
        if (HoldTableDetails(m)) continue;
        ApplyTableDetails(m);
    }
    buf.clear();
}

bool CGameCtrl::HoldTableDetails(const MyByteArray& message) {
    if (!console || !(ShotRunning() || HoldsTableMessages())) return false;
    MyByteArray m = message;
    try {
        if (!readHeader(ctx_, m, "ProcessTableDetailsReceive")) return false;
        if (!myTable(ctx_, proto::TableDetails::Read(m).table)) return false;
    } catch (const kit::EOFError&) {
        return false;
    }
    // The details of this table re-rack it: sent after a result this client still holds (a
    // player left while a shot rolled, and the server ended the match on that shot), they
    // wait for that shot to end here and its result to be shown, in the order they came.
    trace("ProcessTableDetailsReceive", "this table's details wait for the shot and the held table messages");
    HeldCall held{nextArrival_++, false, [this, message] {
                      ApplyTableDetails(message);
                      return false;
                  }};
    // Leaving the table drops what is held; the room's record of the table still takes them.
    held.runWhenDropped = true;
    heldCalls_.push_back(std::move(held));
    return true;
}

void CGameCtrl::ApplyTableDetails(const MyByteArray& message) {
    MyByteArray m = message;
    std::int32_t t, rackIdx, practice, callShots, raceTo, racksP1, racksP2, gameType, turn1P, start1, start2,
        simEnd, setupChanged, bet;
    std::optional<std::string> seat1, seat2, host, name1, name2;
    try {
        if (!readHeader(ctx_, m, "ProcessTableDetailsReceive")) return;
        const proto::TableDetails d = proto::TableDetails::Read(m);
        std::tie(t, rackIdx, practice, callShots, raceTo, racksP1, racksP2, gameType, turn1P, start1, start2, simEnd,
                 setupChanged, bet) = std::tie(d.table, d.rackIdx, d.practice, d.callShots, d.raceTo, d.racksP1,
                                               d.racksP2, d.gameType, d.turn1P, d.start1, d.start2, d.simEnd,
                                               d.setupChanged, d.bet);
        std::tie(seat1, seat2, host, name1, name2) = std::make_tuple(
            emptyAsNull(d.seat1), emptyAsNull(d.seat2), emptyAsNull(d.host), emptyAsNull(d.name1), emptyAsNull(d.name2));
    } catch (const kit::EOFError&) {
        trace("ProcessTableDetailsReceive", "message cut short; skipped");
        return;
    }
    CTable* rec = record(ctx_, t);
    if (!validTable(t) || gameType < 0 || gameType > 3) {
        trace("ProcessTableDetailsReceive",
              "table " + std::to_string(t) + ", game type " + std::to_string(gameType) + "; details skipped");
        return;
    }
    ctx_.money.tableBetReported(t, bet, -1);
    if (!rec) return;
    rec->bCallShots = callShots == 1;
    if (setupChanged == 1 && rec->raceTo != raceTo) {
        ctx_.lines.Message("Table Setup Changed - Race To: " + std::to_string(raceTo), "935E00", true,
                           false, true, 1);
    }
    rec->raceTo = raceTo;
    rec->racksP1 = racksP1;
    rec->racksP2 = racksP2;
    rec->gameType = gameType;
    registry(ctx_)->UpdateStartNames(t, name1, name2);
    registry(ctx_)->UpdateStarted(t, start1, start2);
    registry(ctx_)->UpdatePractice(t, practice);
    rec->bTurn1P = turn1P == 1;
    rec->UpdateSit(seat1, 0);
    rec->UpdateSit(seat2, 1);
    registry(ctx_)->UpdateHost(t, host);
    ctx_.lobby.tableSeatsChanged(t, seat1, seat2);

    DrawTable* dt = console ? tableView->drawTable.get() : nullptr;
    if (myTable(ctx_, t)) {
        if (tableSetupDlg) tableSetupDlg->Reset(rec->bCallShots, rec->raceTo, rec->gameType);
        if (dt) dt->UpdateRacksInfo();
        if (CRulesCtrl* rules = rulesCtrl(ctx_)) rules->SetGameType(gameType);
        if (dt) dt->SetDrawBallStats(gameType);
        if (console) console->ReRack(rec->bTurn1P, rackIdx, rec->gameType);
    }
    const User* me = localUser(ctx_);
    if (commonTable(ctx_) != -1 && me && me->tableIdx == t) {
        if (simEnd == 1) {
            if (me->seatIdx != -1) {
                if (dt) dt->ToggleBallInHand(false, false);
                if (console) tableView->ShowEndPracticeButton(practice == 1);
                // With neither a game nor a practice (an ended practice) nobody places the
                // cue ball: its shading must not stay on the cloth, as after a join.
                if (dt && !gameStarted(ctx_, t) && practice != 1) dt->BallInHandOff();
            }
            registry(ctx_)->SetSimEnd(t, true);
            if (console) console->SimStage = 0;
        }
        if (dt) dt->UpdateTableButtons();
    }
    if (myTable(ctx_, t)) UpdateTableText();
}

// ---------------------------------------------------------------------------------------------
// Joining and leaving
// ---------------------------------------------------------------------------------------------

bool CGameCtrl::JoinTableReceived(const std::string& uid, std::int32_t tableIdx, std::int32_t seatIdx,
                                  const std::optional<std::string>& host_uid) {
    if (tableIdx < -1 || tableIdx >= CTableCtrl::NUM_TABLES || seatIdx < -1 || seatIdx > 1) {
        trace("JoinTableReceived",
              "table " + std::to_string(tableIdx) + ", seat " + std::to_string(seatIdx) + "; ignored");
        return true;
    }
    // An exit is applied on arrival, a join from its buffer in the next frame step: the joins
    // that came before this exit go first, or a player's exit from a table could be applied
    // before his join there.
    if (uid != myUid(ctx_)) ApplyHeldMessages();
    // The table he leaves is the one he is at as the messages stand on arrival: by the time a
    // held move applies, a record of his may already name the table he went to next.
    const int from = tableAfterHeldMoves(uid);
    const auto apply = [this, uid, tableIdx, seatIdx, host_uid, from] { ApplyJoinTable(uid, tableIdx, seatIdx, host_uid, from); };
    if (!moveWaits(uid, from)) {
        apply();
        return true;
    }
    holdMove(uid, apply, tableIdx);
    trace("JoinTableReceived", tableIdx == -1 ? "a player leaves the table once the held table messages are applied"
                                              : "a player joins a table once his held moves are applied");
    return true;
}

int CGameCtrl::tableAfterHeldMoves(const std::string& uid) const {
    for (auto h = heldCalls_.rbegin(); h != heldCalls_.rend(); ++h)
        if (h->mover == uid && h->destination) return *h->destination;
    const Users* u = users(ctx_);
    return u ? u->TableIdx(uid) : -1;
}

bool CGameCtrl::holdsMovesOf(const std::string& uid) const {
    for (const HeldCall& h : heldCalls_)
        if (h.mover == uid) return true;
    return false;
}

bool CGameCtrl::moveWaits(const std::string& uid, int table) const {
    if (uid == myUid(ctx_)) return false;
    return holdsMovesOf(uid) || (myTable(ctx_, table) && console && (ShotRunning() || HoldsTableMessages()));
}

void CGameCtrl::holdMove(const std::string& uid, std::function<void()> call, std::optional<std::int32_t> destination) {
    HeldCall held{nextArrival_++, false, [call = std::move(call)] {
                      call();
                      return false;
                  }};
    held.runWhenDropped = true;
    held.mover = uid;
    held.destination = destination;
    heldCalls_.push_back(std::move(held));
}

bool CGameCtrl::HoldForTableResult(const std::string& uid, std::function<void()> call) {
    if (uid == myUid(ctx_)) return false;
    ApplyHeldMessages();
    if (!moveWaits(uid, tableAfterHeldMoves(uid))) return false;
    holdMove(uid, std::move(call));
    return true;
}

void CGameCtrl::ApplyJoinTable(const std::string& uid, std::int32_t tableIdx, std::int32_t seatIdx,
                               const std::optional<std::string>& host_uid, int old) {
    const bool own = uid == myUid(ctx_);
    Users* u = users(ctx_);
    CTableCtrl* reg = registry(ctx_);
    if (reg) {
        if (tableIdx != -1)
            reg->UpdateHost(tableIdx, host_uid);
        else if (old != -1)
            reg->UpdateHost(old, host_uid);
        reg->UpdateTableJoinData(uid, tableIdx);
    }
    ctx_.lobby.playerTableChanged(uid, tableIdx);

    CScreenDisplay* sd = screenDisplay(ctx_);
    if (own) {
        ctx_.lobby.localPlayerMoved(tableIdx);
        myTableIdx = tableIdx;
        ctx_.local.tableIdx = tableIdx;
        if (tableIdx == -1) {
            if (sd) {
                sd->ShowFullScreenIcon(false);
                sd->UpdateScreenSizes(false);
            }
            ctx_.chat.screen.localTableChanged(tableIdx);
        } else {
            if (sd) {
                sd->ShowFullScreenIcon(true);
                sd->UpdateScreenSizes(true);
            }
            ctx_.chat.screen.localTableChanged(tableIdx);
            if (sd) sd->Resize();
        }
    }
    if (seatIdx != -1) {
        if (tableIdx == -1)
            // A leave names no table to sit at; the match of "table -1" has nothing to reset.
            trace("JoinTableReceived", "leave with seat " + std::to_string(seatIdx) + "; seat ignored");
        else if (reg)
            reg->UpdateTableSitData(uid, tableIdx, seatIdx);
    }
    if (own && tableIdx != -1 && console) {
        tableView->Show3D(true);
        const CTable* rec = record(ctx_, tableIdx);
        const std::int32_t g = rec ? rec->gameType : 0;
        DrawTable* dt = tableView->drawTable.get();
        if (dt) dt->SetDrawBallStats(g);
        if (CRulesCtrl* rules = rulesCtrl(ctx_)) rules->SetGameType(g);
        console->ReRack(rec ? rec->bTurn1P : true, 0, g);
        if (!gameStarted(ctx_, tableIdx) && practiceOf(ctx_, tableIdx) == 0) {
            tableView->CreateButtonsDlg();
            const User* me = localUser(ctx_);
            if (me && me->wins == 0 && ctx_.dialogs) ctx_.dialogs->CreateHelpDlg(true);
        }
        if (dt) {
            dt->ToggleBallInHand(false, false);
            dt->BallInHandOff();
        }
        UpdateTableText();
    }
    if (ctx_.shell && u) {
        ctx_.chat.joinLine(u->GetUserFromUID(uid), tableIdx, old);
    }
    if (tableIdx != -1 && own && bfirstTime) {
        bfirstTime = false;
        post(ctx_, "Click 'Setup' (top-left) to play 9-Ball, 6-Ball & 15-Ball", "009933");
        post(ctx_, ctx_.sim.view3D ? "Disable Ball Textures for faster performance, YELLOW / RED Balls (Setup)"
                       : "Enable Ball Textures for improved graphics (Setup)",
             "994400");
    }
    if (own) {
        ctx_.chat.screen.localTableSettled(tableIdx);
        ctx_.money.screen.localTableSettled(tableIdx);
    }
}

void CGameCtrl::ExitTableReceived(const std::string&) {
    if (console) {
        if (FontEngine* info = engine(tableView->TableInfoText)) info->Destroy();
        if (FontEngine* sub = engine(tableView->TableInfoTextSub)) sub->Destroy();
        if (tableView->drawTable) tableView->drawTable->RemoveTableNames();
    }
    if (tableSetupDlg) {
        tableSetupDlg->Reset(false, 1, 0);
        if (bAddedSetupDlg) {
            tableSetupDlg->RemoveEventListeners();
            tableSetupDlg->setVisible(false);
            bAddedSetupDlg = false;
        }
    }
    const User* me = localUser(ctx_);
    if (me && me->searchGameStatus != 0) ctx_.lobby.gameSearchOver();
    // The table screen steps back; the lobby shows its own screen again.
    if (ctx_.game) ctx_.game->setVisible(false);
    ctx_.lobby.lobbyScreenShown();
    ClearAllBuffers();
    if (console) tableView->Show3D(false);
    RemoveEventListeners();
}

void CGameCtrl::SitTableReceived(const std::string& uid, std::int32_t tableIdx, std::int32_t seatIdx) {
    if (!registry(ctx_)) return;
    if (moveWaits(uid, -1)) {
        trace("SitTableReceived", "a player sits once his held moves are applied");
        holdMove(uid, [this, uid, tableIdx, seatIdx] {
            if (registry(ctx_)) registry(ctx_)->UpdateTableSitData(uid, tableIdx, seatIdx);
        });
        return;
    }
    registry(ctx_)->UpdateTableSitData(uid, tableIdx, seatIdx);
}

void CGameCtrl::StandTableReceived(const std::string& uid, std::int32_t tableIdx, std::int32_t seatIdx) {
    if (!registry(ctx_)) return;
    // A player who leaves a game in play loses the rack first: that game over is held for the
    // frame step, and must be applied before the stand (and the exit that follows, which drops
    // what is still held), or the leaver's own client never learns the rack's result.
    if (myTable(ctx_, tableIdx)) ApplyHeldMessages();
    // Another player who stands up while this client still replays the last shot (he saw the
    // match end on his own client and left) stands after that shot and its held game over:
    // until then he is still a player of that game, or its rest state goes unreported here
    // and its result is shown without him.
    // So does the stand of a player with moves held (one at another table, after leaving
    // this one): his seat there is his only once his join there is applied.
    if (moveWaits(uid, tableIdx)) {
        trace("StandTableReceived", "seat " + std::to_string(seatIdx) + " stands once the held table messages are applied");
        holdMove(uid, [this, uid, tableIdx, seatIdx] {
            if (registry(ctx_)) {
                registry(ctx_)->UpdateTableStandData(uid, tableIdx, seatIdx);
                registry(ctx_)->ResetForMatchOver(tableIdx);
            }
            const CTable* t = record(ctx_, tableIdx);
            if (t) ctx_.lobby.tableSeatsChanged(tableIdx, t->seat1P_uid, t->seat2P_uid);
        });
        return;
    }
    registry(ctx_)->UpdateTableStandData(uid, tableIdx, seatIdx);
    registry(ctx_)->ResetForMatchOver(tableIdx);
}
