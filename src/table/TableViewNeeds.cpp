// TableViewNeeds, TableAimNeeds: each answer looks the object up as it is now; a missing one
// answers as the view and the aiming did before they asked through these interfaces.
#include "table/TableViewNeeds.h"

#include "aim/CCallShots.h"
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
    static const CUtils beforeStartUp;
    return ctx.utils ? *ctx.utils : beforeStartUp;
}

} // namespace

TableViewContexts::TableViewContexts(TableContext& table)
    : viewNeeds(table), aimNeeds(table), view{table.geometry, table.display, table.sim, viewNeeds},
      aim{view, table.geometry, table.display, aimNeeds} {
    viewNeeds.SetAimContext(&aim);
}

// -- TableViewNeeds ------------------------------------------------------------------------------

BallView* TableViewNeeds::tableView() { return ctx_.game.get() ? ctx_.game.get()->tableView.get() : nullptr; }
Console* TableViewNeeds::console() { return (ctx_.game ? ctx_.game->console.get() : nullptr); }
FrameInput TableViewNeeds::simInput() { return ctx_.game ? ctx_.game->simHost().Input() : FrameInput{}; }
double TableViewNeeds::gameX() { return (ctx_.game ? ctx_.game->x() : 0); }
double TableViewNeeds::gameY() { return (ctx_.game ? ctx_.game->y() : 0); }
CButton* TableViewNeeds::standButton() { return ctx_.game.get() ? ctx_.game.get()->standButton.get() : nullptr; }
void TableViewNeeds::PlayerListDownSize() {
    if (ctx_.game.get()) ctx_.game.get()->PlayerListDownSize();
}
void TableViewNeeds::OnTableExitPressed() {
    if (ctx_.game.get()) ctx_.game.get()->OnTableExitPressed();
}
void TableViewNeeds::OnSitPressed(int seat, int table) { RequestSit(ctx_, seat, table); }
void TableViewNeeds::OnTableSetupPressed() {
    if (ctx_.game.get()) ctx_.game.get()->OnTableSetupPressed();
}
void TableViewNeeds::SetGameReady(bool ready) {
    if (ctx_.game.get()) ctx_.game.get()->SetGameReady(ready);
}
void TableViewNeeds::PlaceShotTimer(double x) {
    CGameCtrl* g = ctx_.game.get();
    if (!g || !g->shotTimer || !aim_) return;
    g->shotTimer->setX(x);
    g->shotTimer->setX(g->shotTimer->x() * aim_->geometry._scaleFactor);
}

std::optional<TableSeats> TableViewNeeds::TableRecord(int t) {
    // A message from the network or a stale index must not reach outside the registry.
    CTableCtrl* tc = ctx_.tables.get();
    if (!tc || t < 0 || t >= tc->MAX_TABLES) return std::nullopt;
    const CTable& rec = tc->m_tables[static_cast<std::size_t>(t)];
    TableSeats out;
    out.practice = rec.practice;
    out.seat1P_uid = rec.seat1P_uid;
    out.seat2P_uid = rec.seat2P_uid;
    out.raceTo = rec.raceTo;
    out.racksP1 = rec.racksP1;
    out.racksP2 = rec.racksP2;
    out.bTurn1P = rec.bTurn1P;
    return out;
}
bool TableViewNeeds::GameStarted(int t) { return ctx_.tables.get() && ctx_.tables.get()->GameStarted(t); }
bool TableViewNeeds::Seated(int t, int seat) { return !ctx_.tables.get() || ctx_.tables.get()->Seated(t, seat); }
bool TableViewNeeds::MyTurnOrPractice() { return ctx_.tables.get() && (ctx_.tables.get()->MyTurn() || ctx_.tables.get()->MyTurnPractice()); }
std::optional<bool> TableViewNeeds::RulesTurn1P() {
    if (CRulesCtrl* r = (ctx_.tables ? ctx_.tables->rulesCtrl.get() : nullptr)) return r->IsTurn1P();
    return std::nullopt;
}
bool TableViewNeeds::RulesIsBreak() { return (ctx_.tables ? ctx_.tables->rulesCtrl.get() : nullptr) && (ctx_.tables ? ctx_.tables->rulesCtrl.get() : nullptr)->IsBreak(); }
void TableViewNeeds::EnsureRulesGameType(int type) {
    if (CRulesCtrl* rc = (ctx_.tables ? ctx_.tables->rulesCtrl.get() : nullptr); rc && rc->m_gameType != type) rc->SetGameType(type);
}
std::optional<ViewNeeds::EightBallGroups> TableViewNeeds::EightBall() {
    CRulesCtrl* rc = (ctx_.tables ? ctx_.tables->rulesCtrl.get() : nullptr);
    const auto* r = rc ? dynamic_cast<const Rules8Ball*>(rc->rules.get()) : nullptr;
    if (!r) return std::nullopt;
    return EightBallGroups{r->m_P1Spots, r->m_bTurn1P};
}
int TableViewNeeds::myTableIdx() { return ctx_.local.tableIdx; }
bool TableViewNeeds::AutoSize() { return ctx_.autoSize; }
std::optional<double> TableViewNeeds::TableViewWidth() {
    if (CScreenDisplay* sd = ctx_.screenDisplay()) return sd->_tableViewWidth;
    return std::nullopt;
}
std::optional<double> TableViewNeeds::TableViewHeight() {
    if (CScreenDisplay* sd = ctx_.screenDisplay()) return sd->_tableViewHeight;
    return std::nullopt;
}
void TableViewNeeds::SetCueBallGrab(bool held) { ctx_.cueBallGrab = held; }
const HueColorMatrixFilter* TableViewNeeds::clothFilter() { return ctx_.shared ? &ctx_.shared->clothFilter : nullptr; }
const kit::ColorTransform* TableViewNeeds::clothColorTransform() {
    return ctx_.shared ? &ctx_.shared->clothColorTransform : nullptr;
}
void TableViewNeeds::CreateExitTableDlg() { if (ctx_.dialogs) ctx_.dialogs->CreateExitTableDlg(); }
void TableViewNeeds::OpenChat(kit::Stage* stage) { ctx_.chat.OpenChat(stage); }
void TableViewNeeds::AddCallShots(DrawTable& table) {
    if (!aim_) return;
    table.callShotsCtrl = std::make_shared<CCallShots>(*aim_);
    table.addChild(table.callShotsCtrl);
}
User* TableViewNeeds::localUser() { return ctx_.users() ? ctx_.users()->slot(0) : nullptr; }
std::string TableViewNeeds::UserName(const std::string& uid) {
    return ctx_.users() ? ctx_.users()->GetUserFromUID(uid) : std::string();
}

// -- TableAimNeeds -------------------------------------------------------------------------------

AimWidgets* TableAimNeeds::tableView() { return ctx_.game.get() ? ctx_.game.get()->tableView.get() : nullptr; }
Console* TableAimNeeds::console() { return (ctx_.game ? ctx_.game->console.get() : nullptr); }
FrameInput TableAimNeeds::simInput() { return ctx_.game ? ctx_.game->simHost().Input() : FrameInput{}; }
double TableAimNeeds::gameX() { return (ctx_.game ? ctx_.game->x() : 0); }
double TableAimNeeds::gameY() { return (ctx_.game ? ctx_.game->y() : 0); }
bool TableAimNeeds::RulesTurn1P() { return !(ctx_.tables ? ctx_.tables->rulesCtrl.get() : nullptr) || (ctx_.tables ? ctx_.tables->rulesCtrl.get() : nullptr)->IsTurn1P(); }
bool TableAimNeeds::RulesIsBreak() { return !(ctx_.tables ? ctx_.tables->rulesCtrl.get() : nullptr) || (ctx_.tables ? ctx_.tables->rulesCtrl.get() : nullptr)->IsBreak(); }
int TableAimNeeds::myTableIdx() { return ctx_.local.tableIdx; }
bool TableAimNeeds::ShopShown() { return ctx_.money.ShopShown(); }
void TableAimNeeds::StopShotTimer() {
    if (ctx_.game.get() && ctx_.game.get()->shotTimer) ctx_.game.get()->shotTimer->Stop();
}
bool TableAimNeeds::onTurn() { return ctx_.tables.get() && (ctx_.tables.get()->MyTurn() || ctx_.tables.get()->MyTurnPractice()); }
bool TableAimNeeds::MyTurnAt(int t) {
    CTableCtrl* tc = ctx_.tables.get();
    if (!tc) return false;
    const CTable* table = tc->GetTable(t);
    const bool practice = table && table->practice != 0;
    return practice ? tc->MyTurnPractice() : tc->MyTurn();
}
bool TableAimNeeds::GetSimEnd(int t) { return ctx_.tables.get() && ctx_.tables.get()->GetSimEnd(t); }
int TableAimNeeds::GetSimEndIdx(int t) { return ctx_.tables.get() ? ctx_.tables.get()->GetSimEndIdx(t) : -1; }
int TableAimNeeds::GetPlayerIdx(int t, int seat) { return ctx_.tables.get() ? ctx_.tables.get()->GetPlayerIdx(t, seat) : -1; }
bool TableAimNeeds::HasScreenDisplay() { return ctx_.screenDisplay() != nullptr; }
kit::Point TableAimNeeds::AimPoint() {
    const CScreenDisplay* sd = ctx_.screenDisplay();
    return sd ? kit::Point{sd->_lMouseX, sd->_lMouseY} : kit::Point{0, 0};
}
void TableAimNeeds::SetAimPoint(double x, double y) {
    if (CScreenDisplay* sd = ctx_.screenDisplay()) {
        sd->_lMouseX = x;
        sd->_lMouseY = y;
    }
}
void TableAimNeeds::SetPowerDistance(double d) {
    if (CScreenDisplay* sd = ctx_.screenDisplay()) sd->SetPowerDistance(d);
}
void TableAimNeeds::InitMouseMove() {
    if (CScreenDisplay* sd = ctx_.screenDisplay()) sd->InitMouseMove();
}
void TableAimNeeds::HideZone() {
    if (CScreenDisplay* sd = ctx_.screenDisplay(); sd && sd->zoneSpr) sd->zoneSpr->setVisible(false);
}
bool TableAimNeeds::ShotAim() { return ctx_.screenDisplay() && ctx_.screenDisplay()->g_bShotAim; }
double TableAimNeeds::ScreenWidthOr(double fallback) { return ctx_.screenDisplay() ? ctx_.screenDisplay()->_screenWidth : fallback; }
bool TableAimNeeds::CueBallGrab() { return ctx_.cueBallGrab; }
void TableAimNeeds::ChatMessage(const std::string& text, const std::string& colour) {
    ctx_.chat.Message(text, colour);
}
double TableAimNeeds::TableSin(double angle) { return sineTable(ctx_).sin(angle); }
double TableAimNeeds::TableCos(double angle) { return sineTable(ctx_).cos(angle); }
Users* TableAimNeeds::users() { return ctx_.users(); }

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
FontEngine* TableViewCtrl::NameLabels() const { return GameText.get(); }
