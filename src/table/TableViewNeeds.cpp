// TableViewNeeds, TableAimNeeds: each answer looks the object up as it is now; a missing one
// answers as the view and the aiming did before they asked through these interfaces.
#include "table/TableViewNeeds.h"

#include "aim/Cue.h"
#include "aim/MouseCtrl.h"
#include "base/CUtils.h"
#include "comms/Users.h"
#include "kit/Stage.h"
#include "table/CGameCtrl.h"
#include "table/GameSimHost.h"
#include "table/CRulesCtrl.h"
#include "table/CScreenDisplay.h"
#include "table/CShotTimer.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "table/Rules8Ball.h"
#include "table/SeatQuestion.h"
#include "base/Geometry.h"
#include "table/TableContext.h"
#include "table/SharedView.h"
#include "table/TableDialogs.h"
#include "table/TableChatNeeds.h"
#include "table/TableMoneyNeeds.h"
#include "table/TableViewCtrl.h"
#include "view/DrawTable.h"

namespace {

// The program's sine table; before start-up has made it, one of the very same values.
const CUtils& sineTable(const TableContext& ctx) {
    // Static, so the returned reference stays valid after the call. It is built on the first call
    // even when ctx.utils is set, and later calls share it.
    static const CUtils beforeStartUp;
    return ctx.utils ? *ctx.utils : beforeStartUp;
}

} // namespace

// Members are made in the order the struct declares them, not the order written here: the answers,
// both needs, view, then aim. That order matters, as view is given viewNeeds, and aim is given
// view and aimNeeds. The hooks are filled in only in the body, after both contexts exist, so
// nothing may call one while the members are being built. The sine table is chosen once, here.
TableViewContexts::TableViewContexts(TableContext& table)
    : viewAnswers(table), aimAnswers(table),
      view{table.geometry, table.display, table.sim, table.local, table.play, table.shell, table.cueBallGrab, table.autoSize,
           viewNeeds},
      aim{view, table.geometry, table.display, sineTable(table), aimNeeds, table.lines} {
    // The lambdas capture the member viewAnswers through v, not the local name, so the hooks
    // outlast the constructor but not this struct. A copy's hooks would still point into the
    // object copied from, so copying must stay deleted.
    TableViewNeeds& v = viewAnswers;
    viewNeeds.frameInput = [&v] { return v.simInput(); };
    viewNeeds.viewReady = [&v](bool ready) { v.SetGameReady(ready); };
    viewNeeds.turnArrowSide = [&v](bool firstSeat) { v.TurnArrowShown(firstSeat); };
    viewNeeds.tablePressed = [&v] { v.OnTablePressed(); };
    viewNeeds.exitPressed = [&v](bool askFirst) { v.ExitTable(askFirst); };
    viewNeeds.sitPressed = [&v](int seat, int t) { v.OnSitPressed(seat, t); };
    viewNeeds.setupPressed = [&v] { v.OnTableSetupPressed(); };
    viewNeeds.chatPressed = [&v](kit::Stage* stage) { v.OnChatPressed(stage); };
    viewNeeds.tableSeats = [&v](int t) { return v.TableRecord(t); };
    viewNeeds.turnsNow = [&v] { return v.MyTurns(); };
    viewNeeds.rulesNow = [&v] { return v.Rules(); };
    viewNeeds.keepRulesOn = [&v](int type) { v.EnsureRulesGameType(type); };
    TableAimNeeds& a = aimAnswers;
    aimNeeds.strikeDispatched = [&a] { a.StrikeSent(); };
    aimNeeds.shotClockRanOut = [&a] { return a.ShotClockRanOut(); };
}

// -- TableViewNeeds ------------------------------------------------------------------------------

namespace {
// Borrowed pointer, null when there is no table controller or it holds no rules controller.
// Callers fetch it anew for each request instead of keeping it.
CRulesCtrl* rulesOf(const TableContext& ctx) { return ctx.tables ? ctx.tables->rulesCtrl.get() : nullptr; }
} // namespace

FrameInput TableViewNeeds::simInput() { return ctx_.game ? ctx_.game->simHost().Input() : FrameInput{}; }
void TableViewNeeds::OnTablePressed() {
    if (ctx_.game) ctx_.game->PlayerListDownSize();
}
// With askFirst set this asks for the dialog and returns without telling the game controller; if
// there is no dialogs object, the press does nothing.
void TableViewNeeds::ExitTable(bool askFirst) {
    if (askFirst) {
        if (ctx_.dialogs) ctx_.dialogs->CreateExitTableDlg();
        return;
    }
    if (ctx_.game) ctx_.game->OnTableExitPressed();
}
void TableViewNeeds::OnSitPressed(int seat, int table) { RequestSit(ctx_, seat, table); }
void TableViewNeeds::OnTableSetupPressed() {
    if (ctx_.game) ctx_.game->OnTableSetupPressed();
}
void TableViewNeeds::SetGameReady(bool ready) {
    if (ctx_.game) ctx_.game->SetGameReady(ready);
}
// The shot clock stands by the arrow of the seat to shoot: at the left rail for the first seat,
// the right for the second (at a table-view scale of 1).
void TableViewNeeds::TurnArrowShown(bool firstSeat) {
    if (CGameCtrl* g = ctx_.game.get()) g->PlaceShotTimer(firstSeat);
}

std::optional<TableSeats> TableViewNeeds::TableRecord(int t) {
    // A message from the network or a stale index must not reach outside the registry.
    CTableCtrl* tc = ctx_.tables.get();
    // A record can only come from a live controller, so once rec is known to be set, the
    // tc->GameStarted call below needs no check of its own.
    const CTable* rec = tc ? tc->GetTable(t) : nullptr;
    if (!rec) return std::nullopt;
    TableSeats out;
    out.practice = rec->practice;
    out.seat1P_uid = rec->seat1P_uid;
    out.seat2P_uid = rec->seat2P_uid;
    out.raceTo = rec->raceTo;
    out.racksP1 = rec->racksP1;
    out.racksP2 = rec->racksP2;
    out.bTurn1P = rec->bTurn1P;
    out.gameStarted = tc->GameStarted(t);
    out.bSimEnd = rec->bSimEnd;
    out.SimEndIdx = rec->SimEndIdx;
    return out;
}
ViewNeeds::Turns TableViewNeeds::MyTurns() {
    CTableCtrl* tc = ctx_.tables.get();
    if (!tc) return {};
    return ViewNeeds::Turns{tc->MyTurn(), tc->MyTurnPractice()};
}
std::optional<ViewNeeds::RulesNow> TableViewNeeds::Rules() {
    CRulesCtrl* rc = rulesOf(ctx_);
    if (!rc) return std::nullopt;
    ViewNeeds::RulesNow now{rc->IsTurn1P(), rc->IsBreak(), std::nullopt};
    // The cast gives null both for another kind of rules and for a controller that holds no rules
    // yet. In either case eightBall stays empty while the turn and break answers are still
    // returned.
    if (const auto* r = dynamic_cast<const Rules8Ball*>(rc->rules.get()))
        now.eightBall = ViewNeeds::EightBallGroups{r->m_P1Spots, r->m_bTurn1P};
    return now;
}
void TableViewNeeds::EnsureRulesGameType(int type) {
    // A request for the type already set makes no call, so the view may ask repeatedly without
    // setting the rules again.
    if (CRulesCtrl* rc = rulesOf(ctx_); rc && rc->m_gameType != type) rc->SetGameType(type);
}
void TableViewNeeds::OnChatPressed(kit::Stage* stage) { ctx_.chat.chatButtonPressed(stage); }

// -- TableAimNeeds -------------------------------------------------------------------------------

void TableAimNeeds::StrikeSent() {
    if (ctx_.game && ctx_.game->shotTimer) ctx_.game->shotTimer->Stop();
}
// The checks run left to right, since the timer is reached through the game controller. With
// either one missing the clock counts as not run out.
bool TableAimNeeds::ShotClockRanOut() const { return ctx_.game && ctx_.game->shotTimer && ctx_.game->shotTimer->RanOut(); }

// -- the table view's hooks the table layer and the boards reach the aiming through -------------

int TableViewCtrl::CueSelect() const { return cue ? cue->select : 0; }
void TableViewCtrl::MouseCtrlStrikeClick(double x, double y) {
    if (mouseCtrl) mouseCtrl->Click(x, y, true);
}
void TableViewCtrl::MouseCtrlMouseDown(double x, double y) {
    if (mouseCtrl) mouseCtrl->MouseDown(x, y);
}
void TableViewCtrl::MouseCtrlMouseUp(double x, double y) {
    if (mouseCtrl) mouseCtrl->MouseUp(x, y);
}
void TableViewCtrl::MouseCtrlSelectCueBall() {
    if (mouseCtrl) mouseCtrl->SelectCueBall();
}
// GameText keeps ownership: callers must not delete the result and must allow for null.
FontEngine* TableViewCtrl::NameLabels() const { return GameText.get(); }
