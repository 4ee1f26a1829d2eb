/*
 * Carries out what table messages ask of the table screen by walking from the two objects a
 * subclass supplies, GameCtrl() and Tables(), to the view, its drawing, a table's record or the
 * rules. The class holds no data of its own: the private finders look their object up afresh at
 * each call and give null where a link is absent. A method that finds null does nothing, or
 * answers as for an empty table, so messages may arrive before start-up has made these objects.
 * Joins, exits, sits and stands go to the controller, settings and scores to the registry or a
 * record, and a strike to the aiming widgets.
 */
#include "table/TableHooks.h"

#include "aim/CCallShots.h"
#include "aim/CPowerBar.h"
#include "aim/Cue.h"
#include "comms/MessageContext.h"
#include "kit/Trace.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "table/TableViewCtrl.h"
#include "view/CChalkLines.h"
#include "view/DrawTable.h"

bool TableHooks::AtMyTable(int table) {
  // Without the range check the lobby would count as a table: there MyTableIdx() is -1, and a
  // table of -1 would match it.
  return messages::validTable(table) && table == MyTableIdx();
}

// -- the table screen's objects
// ---------------------------------------------------------------------

TableViewCtrl *TableHooks::View() {
  // The pointer returned is only borrowed, as the controller keeps the view. Callers use it at
  // once and do not store it, so a view that is replaced is not missed.
  CGameCtrl *game = GameCtrl();
  return game ? game->tableView.get() : nullptr;
}

DrawTable *TableHooks::Drawing() {
  // Null when the controller, the view or its drawing is absent, so callers need this one test for
  // all three.
  TableViewCtrl *view = View();
  return view ? view->drawTable.get() : nullptr;
}

// The index is not checked here; it goes to GetTable as it is, and callers test the result for
// null.
CTable *TableHooks::Record(int table) {
  CTableCtrl *tables = Tables();
  return tables ? tables->GetTable(table) : nullptr;
}

CRulesCtrl *TableHooks::Rules() {
  // The rules hang on the registry, not on the view, so they can be reached while no table view
  // exists.
  CTableCtrl *tables = Tables();
  return tables ? tables->rulesCtrl.get() : nullptr;
}

// -- what a table's messages do to its record and the table screen
// ------------------------------------

void TableHooks::JoinTableReceived(const std::string &uid, int table, int seat,
                                   const std::optional<std::string> &hostUid) {
  // With no controller the news is dropped without a trace; the same goes for the exit, sit and
  // stand below.
  if (CGameCtrl *game = GameCtrl())
    game->JoinTableReceived(uid, table, seat, hostUid);
}

void TableHooks::ExitTableReceived(const std::string &uid) {
  if (CGameCtrl *game = GameCtrl())
    game->ExitTableReceived(uid);
}

void TableHooks::SitTableReceived(const std::string &uid, int table, int seat) {
  if (CGameCtrl *game = GameCtrl())
    game->SitTableReceived(uid, table, seat);
}

void TableHooks::StandTableReceived(const std::string &uid, int table,
                                    int seat) {
  if (CGameCtrl *game = GameCtrl())
    game->StandTableReceived(uid, table, seat);
}

std::optional<std::string> TableHooks::SeatUid(int table, int seat) {
  const CTable *t = Record(table);
  // The seat is checked because the choice below takes anything but 0 for the second seat: seat 3
  // would otherwise answer with seat2P_uid.
  if (!t || (seat != 0 && seat != 1))
    return std::nullopt;
  return seat == 0 ? t->seat1P_uid : t->seat2P_uid;
}

void TableHooks::UpdatePractice(int table, int practice) {
  if (CTableCtrl *tables = Tables())
    tables->UpdatePractice(table, practice);
}

void TableHooks::SetTableRecord(int table, bool callShots, int raceTo,
                                int racksP1, int racksP2, int gameType) {
  CTable *t = Record(table);
  if (!t)
    return;
  // All five settings are stored before SyncCallShots runs, since the markers are to follow the
  // new values.
  t->bCallShots = callShots;
  t->raceTo = raceTo;
  t->racksP1 = racksP1;
  t->racksP2 = racksP2;
  t->gameType = gameType;
  // Every client, the host's included, takes the call-shot markers from the
  // echoed table details, so all judge the same game: call shots hold at 8-ball
  // only.
  if (TableViewCtrl *view = View(); view && table == MyTableIdx())
    view->SyncCallShots();
}

void TableHooks::UpdateStartNames(int table,
                                  const std::optional<std::string> &name1,
                                  const std::optional<std::string> &name2) {
  if (CTableCtrl *tables = Tables())
    tables->UpdateStartNames(table, name1, name2);
}

void TableHooks::UpdateStarted(int table, int started1, int started2) {
  if (CTableCtrl *tables = Tables())
    tables->UpdateStarted(table, started1, started2);
}

void TableHooks::SetTurn1P(int table, bool turn1P) {
  if (CTable *t = Record(table))
    t->bTurn1P = turn1P;
}

void TableHooks::UpdateHost(int table,
                            const std::optional<std::string> &hostUid) {
  if (CTableCtrl *tables = Tables())
    tables->UpdateHost(table, hostUid);
}

void TableHooks::SetSimEnd(int table, bool atRest) {
  if (CTableCtrl *tables = Tables())
    tables->SetSimEnd(table, atRest);
}

bool TableHooks::SeatAvailable(int table) {
  CTableCtrl *tables = Tables();
  // No registry counts as an empty table, so the answer is true; MyTurn, in the same case, answers
  // false.
  return tables ? tables->SeatAvailable(table) : true;
}

void TableHooks::ToggleBallInHand(bool on, bool send) {
  if (DrawTable *dt = Drawing())
    dt->ToggleBallInHand(on, send);
}

void TableHooks::ShowBallInHandRegion(bool show) {
  if (DrawTable *dt = Drawing())
    dt->ShowBallIHandRegion(show);
}

void TableHooks::ShowEndPracticeButton(bool show) {
  if (TableViewCtrl *v = View())
    v->ShowEndPracticeButton(show);
}

void TableHooks::ShowSitButton(int seat, bool show) {
  DrawTable *dt = Drawing();
  if (!dt)
    return;
  // A seat other than 0 or 1 gives null and so changes nothing. The mixed choice yields a
  // temporary copy of the pointer, which the const reference keeps alive to the end of the method.
  const auto &button = seat == 0   ? dt->sit1PButton
                       : seat == 1 ? dt->sit2PButton
                                   : nullptr;
  if (button)
    button->setVisible(show);
}

void TableHooks::CallPocketReceived(int pocket) {
  DrawTable *table = Drawing();
  if (!table || !table->callShotsCtrl)
    return;
  // Written whatever the cue's phase, so a watcher judges the call as the
  // shooter does. The trace lines keep the class name they have always carried,
  // so logs read as before.
  if (pocket < -1 || pocket >= 6) {
    // Traced before the value is replaced, so the line shows the number that arrived. Pockets run
    // from 0 to 5 and -1 means none called; a 6 is traced here and then becomes -1.
    KIT_TRACE("ControllerHooks", "CallPocketReceived",
              "called pocket " + std::to_string(pocket) +
                  " is no pocket; none called");
    pocket = -1;
  }
  // The markers follow where the cue allows it; the value is written whatever
  // the phase.
  table->callShotsCtrl->CallPocket(pocket);
  // Follows CallPocket so that this value stands whatever that call did with the pocket.
  table->callShotsCtrl->_pocketIdx = pocket;
  // Shows the value in force: a received 7 leaves two lines, the first with 7 and this one with
  // -1.
  KIT_TRACE("ControllerHooks", "CallPocketReceived",
            "the strike calls pocket " + std::to_string(pocket));
}

void TableHooks::ServerUpdateCue(double angle, double power, double side,
                                 int ball) {
  // The cue is tested apart from the view, which can exist without one.
  if (TableViewCtrl *view = View(); view && view->cue)
    view->cue->ServerUpdateCue(angle, power, side, ball);
}

void TableHooks::HideCue() {
  if (TableViewCtrl *view = View(); view && view->cue)
    view->cue->HideCue();
}

void TableHooks::StrikeReplayed(const double (&P)[3], const double (&Q)[3],
                                const double (&R)[3], double power) {
  // The stroke plays on every client; the shooter's power bar takes no more
  // presses.
  if (TableViewCtrl *view = View()) {
    // The cue and the power bar are tested separately, so one being absent does not hold back the
    // other. The stroke needs only P and Q; R and power serve the chalk mark below.
    if (view->cue)
      view->cue->StartStrike(CVector(P[0], P[1], P[2]),
                             CVector(Q[0], Q[1], Q[2]));
    if (view->powerBar)
      view->powerBar->RemoveEventListeners();
  }
  // Every client replays the same strike, so shooter and watchers get the same
  // chalk mark.
  if (DrawTable *table = Drawing(); table && table->chalkLines)
    table->chalkLines->CreateChalkLine(CVector(P[0], P[1], P[2]),
                                       CVector(Q[0], Q[1], Q[2]),
                                       CVector(R[0], R[1], R[2]), power);
}

bool TableHooks::MyTurn() {
  CTableCtrl *tables = Tables();
  // False with no registry, so nobody may shoot before the tables exist.
  return tables && tables->MyTurn();
}

void TableHooks::SimEndShotTimeExpired() {
  // A call made while there are no rules is lost, not kept for later; this applies to the push
  // shot and the turn answer below as well.
  if (CRulesCtrl *r = Rules())
    r->SimEndShotTimeExpired();
}

void TableHooks::UpdatePushShot(bool push) {
  if (CRulesCtrl *r = Rules())
    r->UpdatePushShot(push);
}

void TableHooks::UpdateTurn(bool answer) {
  if (CRulesCtrl *r = Rules())
    r->UpdateTurn(answer);
}
