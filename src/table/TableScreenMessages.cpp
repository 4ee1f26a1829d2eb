// The table screen's own answers to what the table's and the play's messages do to it.
#include "table/TableScreenMessages.h"

#include "aim/CCallShots.h"
#include "aim/CPowerBar.h"
#include "aim/Cue.h"
#include "kit/Trace.h"
#include "proto/RelayedStrike.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CTableCtrl.h"
#include "table/TableContext.h"
#include "table/TableViewCtrl.h"
#include "view/CChalkLines.h"
#include "view/DrawTable.h"

// -- the table screen's objects --------------------------------------------------------------------

TableViewCtrl* TableScreenMessages::View() {
    CGameCtrl* game = ctx_.game.get();
    return game ? game->tableView.get() : nullptr;
}

DrawTable* TableScreenMessages::Drawing() {
    TableViewCtrl* view = View();
    return view ? view->drawTable.get() : nullptr;
}

CRulesCtrl* TableScreenMessages::Rules() {
    CTableCtrl* tables = ctx_.tables.get();
    return tables ? tables->rulesCtrl.get() : nullptr;
}

// -- what a table's messages do to the table screen ---------------------------------

void TableScreenMessages::JoinTableReceived(const std::string& uid, int table, int seat,
                                            const std::optional<std::string>& hostUid) {
    if (CGameCtrl* game = ctx_.game.get()) game->JoinTableReceived(uid, table, seat, hostUid);
}

void TableScreenMessages::ExitTableReceived(const std::string& uid) {
    if (CGameCtrl* game = ctx_.game.get()) game->ExitTableReceived(uid);
}

void TableScreenMessages::SitTableReceived(const std::string& uid, int table, int seat) {
    if (CGameCtrl* game = ctx_.game.get()) game->SitTableReceived(uid, table, seat);
}

void TableScreenMessages::StandTableReceived(const std::string& uid, int table, int seat) {
    if (CGameCtrl* game = ctx_.game.get()) game->StandTableReceived(uid, table, seat);
}

void TableScreenMessages::ToggleBallInHand(bool on, bool send) {
    if (DrawTable* dt = Drawing()) dt->ToggleBallInHand(on, send);
}

void TableScreenMessages::ShowSitButton(int seat, bool show) {
    DrawTable* dt = Drawing();
    if (!dt) return;
    const auto& button = seat == 0 ? dt->sit1PButton : seat == 1 ? dt->sit2PButton : nullptr;
    if (button) button->setVisible(show);
}

void TableScreenMessages::CallPocketReceived(int pocket) {
    DrawTable* table = Drawing();
    if (!table || !table->callShotsCtrl) return;
    // Written whatever the cue's phase, so a watcher judges the call as the shooter does.
    if (pocket < -1 || pocket >= 6) {
        KIT_TRACE("TableScreenMessages", "CallPocketReceived",
                  "called pocket " + std::to_string(pocket) + " is no pocket; none called");
        pocket = -1;
    }
    // The markers follow where the cue allows it; the value is written whatever the phase.
    table->callShotsCtrl->CallPocket(pocket);
    table->callShotsCtrl->_pocketIdx = pocket;
    KIT_TRACE("TableScreenMessages", "CallPocketReceived", "the strike calls pocket " + std::to_string(pocket));
}

void TableScreenMessages::ServerUpdateCue(double angle, double power, double side, int ball) {
    if (TableViewCtrl* view = View(); view && view->cue) view->cue->ServerUpdateCue(angle, power, side, ball);
}

void TableScreenMessages::HideCue() {
    if (TableViewCtrl* view = View(); view && view->cue) view->cue->HideCue();
}

void TableScreenMessages::StrikeReplayed(const RelayedStrike& s) {
    // Every client writes the called pocket whatever its phase, so all judge the shot alike;
    // the markers look at the cue's phase before the strike takes it.
    CallPocketReceived(s.calledPocket);
    const CVector P(s.P[0], s.P[1], s.P[2]), Q(s.Q[0], s.Q[1], s.Q[2]), R(s.R[0], s.R[1], s.R[2]);
    // The stroke plays on every client; the shooter's power bar takes no more presses.
    if (TableViewCtrl* view = View()) {
        if (view->cue) {
            view->cue->select = 3;
            view->cue->StartStrike(P, Q);
        }
        // Whoever struck, the bar's label dims and its power empties for the shot's run.
        if (view->powerBar) {
            view->powerBar->RemoveEventListeners();
            view->powerBar->SetLabelAlpha(0.3);
            view->powerBar->powerPercent = 0;
        }
    }
    // Every client replays the same strike, so shooter and watchers get the same chalk mark.
    if (DrawTable* table = Drawing(); table && table->chalkLines) table->chalkLines->CreateChalkLine(P, Q, R, s.power);
}

void TableScreenMessages::SimEndShotTimeExpired() {
    if (CRulesCtrl* r = Rules()) r->SimEndShotTimeExpired();
}

void TableScreenMessages::UpdatePushShot(bool push) {
    if (CRulesCtrl* r = Rules()) r->UpdatePushShot(push);
}

void TableScreenMessages::UpdateTurn(bool answer) {
    if (CRulesCtrl* r = Rules()) r->UpdateTurn(answer);
}
