// CGameCtrl, the rack: the game's start, and the end of a rack and of a match.
#include "table/CGameCtrl.h"
#include "table/CGameCtrlInternal.h"
#include "table/TableDialogs.h"

#include "aim/MouseCtrl.h"
#include "base/Geometry.h"
#include "base/NumberText.h"
#include "comms/Users.h"
#include "sim/Console.h"
#include "table/CShotTimer.h"
#include "table/CTableSetup.h"
#include "table/TableMoneyNeeds.h"
#include "table/TableProgramNeeds.h"
#include "table/TableSessionNeeds.h"
#include "table/TableViewCtrl.h"
#include "ui/FontEngine.h"
#include "view/DrawTable.h"

#include <algorithm>
#include <cstdint>
#include <string>

using namespace gamectrl;

// ---------------------------------------------------------------------------------------------
// Game start
// ---------------------------------------------------------------------------------------------

void CGameCtrl::TableStartReceive(std::int32_t tableIdx, std::int32_t seatIdx, bool turn1P, std::int32_t state,
                                  std::int32_t rackIdx) {
    // The press is recorded before the own-table test, so presses at other tables reach the
    // registry too. Without a registry, the result is false and no game can start from here.
    const bool started = registry(ctx_) && registry(ctx_)->StartPressed(tableIdx, seatIdx, state != 0);
    if (!myTable(ctx_, tableIdx)) return;
    if (registry(ctx_) && console) {
        // A seat without a known player gets no line, but the press itself is already recorded.
        if (auto name = registry(ctx_)->GetPlayer(tableIdx, seatIdx)) {
            if (FontEngine* sub = engine(tableView->TableInfoTextSub))
                sub->Create(_tableInfoTextSubDefaultX, _tableInfoTextSubDefaultY,
                            *name + (state == 1 ? " has just clicked Start" : " has just clicked cancelled Start"),
                            truncated(18 * ctx_.geometry.gameScale), 0xAACCAA, 0, 0, true, 120, true);
            keepsToLine(engine(tableView->TableInfoTextSub), CentreLine::Passing, 18);
            PlaceSecondLine();
        }
    }
    if (started) {
        // The turn sent with the press has to be in the record before StartGame, which takes the
        // opening turn from there and not from an argument.
        if (CTable* rec = record(ctx_, tableIdx)) rec->bTurn1P = turn1P;
        StartGame(tableIdx, rackIdx);
        if (ctx_.dialogs) ctx_.dialogs->DestroyJoinTableDlg();
        if (ctx_.dialogs) ctx_.dialogs->DestroyNoticeDlg();
        ctx_.money.matchStarted();
    } else {
        UpdateTableText();
    }
    // Runs whether or not the game started, since a press alone may already change what the
    // buttons should show.
    if (console && tableView->drawTable) tableView->drawTable->UpdateTableButtons();
}

// Starts one rack, either the first of a match (from TableStartReceive) or the next one (from
// GameOverReceive). Both set bTurn1P in the record beforehand and come here only with a registry
// present, which the calls below use without testing it again.
void CGameCtrl::StartGame(std::int32_t tableIdx, std::int32_t rackIdx) {
    CTable* rec = record(ctx_, tableIdx);
    if (!rec) {
        trace("StartGame", "table " + std::to_string(tableIdx) + "; no game started");
        return;
    }
    // Copied at entry, so the rack is set up with the turn the caller left in the record, whatever
    // the calls before ReRack do to it.
    const bool turn = rec->bTurn1P;
    // Clearing the flag keeps ExitTableReceived from taking the same panel down a second time.
    if (bAddedSetupDlg && tableSetupDlg) {
        tableSetupDlg->RemoveEventListeners();
        tableSetupDlg->setVisible(false);
        bAddedSetupDlg = false;
    }
    if (console)
        if (FontEngine* info = engine(tableView->TableInfoText)) {
            info->Create(_tableInfoTextDefaultX, _tableInfoTextDefaultY, "Game Starting", truncated(18 * ctx_.geometry.gameScale),
                         0xEEEEFF, 0, 0, true, 60, true);
            keepsToLine(info, CentreLine::Status, 18);
        }
    ctx_.lobby.localPlayStarting();
    // The table is marked as at rest, here and in the console's SimStage below, just as after an
    // applied rest state, so the new rack does not begin with a shot still counted as running.
    registry(ctx_)->SetSimEnd(tableIdx, true);
    if (console) {
        console->SimStage = 0;
        console->ReRack(turn, rackIdx, rec->gameType);
    }
    if (ctx_.session.inAdminMode()) post(ctx_, "ridx: " + std::to_string(rackIdx), "a75e00");
    // A started game ends practice at this table, so from here on messages must find a started
    // game, not a practice, to be accepted.
    registry(ctx_)->UpdatePractice(tableIdx, 0);
    if (shotTimer) {
        shotTimer->Reset();
        shotTimer->Start();
    }
    // The view is reached only through a present console, so dt stays null without one and the
    // display steps below are skipped.
    DrawTable* dt = console ? tableView->drawTable.get() : nullptr;
    if (dt) dt->UpdateRacksInfo();
    // Only one of the two calls is made, by whose turn it is; the ends of a rack and of a match
    // make both.
    if (registry(ctx_)->MyTurn()) {
        if (dt) dt->ToggleBallInHand(false, false);
    } else if (dt) {
        dt->BallInHandOff();
    }
}

// ---------------------------------------------------------------------------------------------
// Rack and match end
// ---------------------------------------------------------------------------------------------

namespace {

// " -> Rating: 1234 & vCash: $5.00 (+12 pts, +$0.50)"; the loser's line has " (" before the
// rating change. Differences in 64 bits: two 32-bit amounts may be far apart.
std::string standingLine(const std::string& name, std::int32_t rating, std::int32_t ratingOld, std::int32_t vcash,
                         std::int32_t vcashOld, bool winner) {
    // For a loser the sign comes from the number itself: 1190 after 1200 gives -10 and reads "
    // (-10 pts". The winner's plus is fixed text, so 1234 after 1222 reads " (+12 pts".
    const long long ratingChange = static_cast<long long>(rating) - ratingOld;
    const long long cashChange = static_cast<long long>(vcash) - vcashOld;
    return name + " -> Rating: " + std::to_string(rating) + " & vCash: " + NumberText::cashText(vcash) +
           (winner ? " (+" : " (") + std::to_string(ratingChange) + " pts, +" + NumberText::cashText(cashChange) +
           ")";
}

} // namespace

// Ends a rack that does not decide the match, then starts the next one. ProcessGameOverReceive
// chooses by the counts: in a race to 3, a score of 2 to 1 comes here, while 3 to 1 goes to
// MatchOverReceive.
void CGameCtrl::GameOverReceive(std::int32_t tableIdx, std::int32_t winSeatIdx, std::int32_t conceded,
                                std::int32_t runout, std::int32_t racksP1, std::int32_t racksP2, std::int32_t raceTo,
                                const std::string& name1, const std::string& name2, std::int32_t rackIdx) {
    CTable* rec = record(ctx_, tableIdx);
    if (!rec || !registry(ctx_)) {
        trace("GameOverReceive", "table " + std::to_string(tableIdx) + "; ignored");
        return;
    }
    // The caller has already refused any winner seat but 0 and 1, so the other branch means seat
    // 1.
    const std::string& winner = winSeatIdx == 0 ? name1 : name2;
    const std::string& loser = winSeatIdx == 0 ? name2 : name1;
    registry(ctx_)->ResetForGameOver(tableIdx);
    // Written after the reset, so the counts from the message stand whatever the reset does to the
    // record.
    rec->racksP1 = racksP1;
    rec->racksP2 = racksP2;
    // Posted before the own-table test, so run-outs at other tables are announced too. Tables
    // count from 0 inside and from 1 in the text: index 4 reads "tbl 5".
    if (runout == 1) post(ctx_, winner + " just Run-Out the rack on tbl " + std::to_string(tableIdx + 1), "AA7722");
    if (!myTable(ctx_, tableIdx)) return;

    if (console && tableView->mouseCtrl) tableView->mouseCtrl->ResetClick();
    UpdateTableText();
    DrawTable* dt = console ? tableView->drawTable.get() : nullptr;
    if (dt) {
        dt->ToggleBallInHand(false, false);
        dt->BallInHandOff();
    }
    if (conceded == 1) post(ctx_, loser + " has Conceded...", "994400");
    // The rack's number is the sum of both counts: 2 and 1 read "Wins rack 3". The sum is made in
    // 64 bits because the counts come from a message and could overflow 32.
    post(ctx_, winner + " Wins rack " + std::to_string(static_cast<long long>(racksP1) + racksP2) + " (Race To " +
             std::to_string(raceTo) + ")",
         "994400");
    if (console)
        if (FontEngine* sub = engine(tableView->TableInfoTextSub))
            sub->Create(_tableInfoTextSubDefaultX, _tableInfoTextSubDefaultY,
                        name1 + " " + std::to_string(racksP1) + " (" + std::to_string(raceTo) + ") " +
                            std::to_string(racksP2) + " " + name2,
                        truncated(18 * ctx_.geometry.gameScale), 0xFCAC00, 0, 0, true, 90, true);
    keepsToLine(console ? engine(tableView->TableInfoTextSub) : nullptr, CentreLine::Passing, 18);
    UpdateTableText();
    // The next rack opens with the turn kept in bTurn1PStart, not the one the last rack ended on.
    // It must be set before StartGame reads it.
    rec->bTurn1P = rec->bTurn1PStart;
    StartGame(tableIdx, rackIdx);
}

// Ends the match without starting another rack. The final counts stay in the record until this
// returns and the caller has refreshed its own table's display; the caller then sets both to 0.
void CGameCtrl::MatchOverReceive(std::int32_t tableIdx, std::int32_t winSeatIdx, std::int32_t conceded,
                                 std::int32_t runout, std::int32_t racksP1, std::int32_t racksP2, std::int32_t raceTo,
                                 const std::string& name1, const std::string& name2, const ResultLines& lines) {
    CTable* rec = record(ctx_, tableIdx);
    if (!rec || !registry(ctx_)) {
        trace("MatchOverReceive", "table " + std::to_string(tableIdx) + "; ignored");
        return;
    }
    const std::string& winner = winSeatIdx == 0 ? name1 : name2;
    const std::string& loser = winSeatIdx == 0 ? name2 : name1;
    registry(ctx_)->ResetForMatchOver(tableIdx);
    rec->racksP1 = racksP1;
    rec->racksP2 = racksP2;
    const bool mine = myTable(ctx_, tableIdx);
    DrawTable* dt = console ? tableView->drawTable.get() : nullptr;
    if (mine) {
        // Only a seated player's match is reported as ended; someone watching still goes through
        // the bet and timer steps below.
        if (localSeated(ctx_)) {
            const User* me = localUser(ctx_);
            ctx_.program.localMatchEnded(me ? me->invites_sent : 0);
        }
        {
            int toX = 0, toY = 0;
            // The target point lies near the winner's name: for seat 1, a name at 600, 30 gives
            // 560, 20. Seat 0 has no shift in x. Without a drawn table it stays 0, 0.
            if (dt) {
                toX = winSeatIdx == 0 ? truncated(dt->_namePlayer1Xpos) : truncated(dt->_namePlayer2Xpos - 40);
                toY = truncated((winSeatIdx == 0 ? dt->_namePlayer1Ypos : dt->_namePlayer2Ypos) - 10);
            }
            ctx_.money.matchEnded(registry(ctx_)->GetBet(tableIdx), toX, toY);
        }
        // After a rack, StartGame resets and restarts the timer; here no rack follows, so it is
        // stopped and hidden.
        if (shotTimer) {
            shotTimer->Stop();
            shotTimer->setVisible(false);
        }
    }
    if (runout == 1) post(ctx_, winner + " just Run-Out the rack on tbl " + std::to_string(tableIdx + 1), "AA7722");
    if (!mine) return;

    if (console && tableView->mouseCtrl) tableView->mouseCtrl->ResetClick();
    UpdateTableText();
    if (dt) {
        dt->ToggleBallInHand(false, false);
        dt->BallInHandOff();
    }
    if (conceded == 1) post(ctx_, loser + " has Conceded...", "994400");
    // A race to 1 or less is a single game, so the texts below name a game and leave out rack
    // counts.
    const bool single = raceTo <= 1;
    if (single)
        post(ctx_, "Game Over - " + winner + " Wins!", "994400");
    else
        post(ctx_, winner + " Wins rack " + std::to_string(static_cast<long long>(racksP1) + racksP2) + " (Race To " +
                 std::to_string(raceTo) + ")",
             "994400");
    // The larger count goes first whichever seat won: 1 to 3 won by seat 1 reads "3 - 1".
    if (console)
        if (FontEngine* sub = engine(tableView->TableInfoTextSub))
            sub->Create(_tableInfoTextSubWinDefaultX, _tableInfoTextSubWinDefaultY,
                        single ? winner + " Wins the Game!"
                               : winner + " Wins the Match " + std::to_string(std::max(racksP1, racksP2)) + " - " +
                                     std::to_string(std::min(racksP1, racksP2)),
                        truncated(18 * ctx_.geometry.gameScale), 0xFCAC00, 0, 0, true, 90, true);
    keepsToLine(console ? engine(tableView->TableInfoTextSub) : nullptr, CentreLine::Win, 18);
    // The game over's own figures where it brought them; else the seated players' records.
    const auto standing = [&](int seat, const std::string& name, bool won) {
        // Lines are kept by seat, not by winner and loser. One is empty when the game over had no
        // block for that seat or the player had no record.
        if (const std::optional<ResultFigures>& line = lines[static_cast<std::size_t>(seat)]) {
            const ResultFigures& f = *line;
            post(ctx_, standingLine(name, f.rating, f.ratingOld, f.vcash, f.vcashOld, won), "994400");
            return;
        }
        const Users* u = users(ctx_);
        // A seat whose player has no record here gets no standing line at all.
        if (const User* r = u ? u->slot(registry(ctx_)->GetPlayerIdx(tableIdx, seat)) : nullptr)
            post(ctx_, standingLine(name, r->rating, r->ratingOld, r->vcash, r->vcashOld, won), "994400");
    };
    // The winner's line comes first. The other seat is 1 minus the winner's, which stays inside
    // the array only because the caller admits just 0 and 1.
    standing(winSeatIdx, winner, true);
    standing(1 - winSeatIdx, loser, false);
    UpdateTableText();
}
