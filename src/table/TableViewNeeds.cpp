// TableViewNeeds, TableAimNeeds: each answer looks the object up as it is now; a missing one
// answers as the view and the aiming did before they asked through these interfaces.
#include "table/TableViewNeeds.h"

#include "aim/CCallShots.h"
#include "aim/Cue.h"
#include "aim/MouseCtrl.h"
#include "app/CCommonCtrl.h"
#include "app/CUtils.h"
#include "app/Main.h"
#include "chat/CMessageCtrl.h"
#include "chat/CSendEdit.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Stage.h"
#include "money/CShop.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CScreenDisplay.h"
#include "table/CShotTimer.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "table/Rules8Ball.h"
#include "table/TableViewCtrl.h"
#include "view/DrawTable.h"

namespace {

CGameCtrl* game() { return Main::gameCtrl.get(); }
CTableCtrl* tables() { return Main::tableCtrl.get(); }
CCommonCtrl* common() { return Main::commonCtrl.get(); }
CScreenDisplay* screen() { return common() ? common()->screenDisplay.get() : nullptr; }
CRulesCtrl* rules() { return tables() ? tables()->rulesCtrl.get() : nullptr; }
Users* roomUsers() { return Main::clientShell ? Main::clientShell->m_users.get() : nullptr; }
int sharedTableIdx() { return common() ? common()->myTableIdx : -1; }
double gameOffsetX() { return game() ? game()->x() : 0; }
double gameOffsetY() { return game() ? game()->y() : 0; }
Console* gameConsole() { return game() ? game()->console.get() : nullptr; }

// The program's whole-degree sine table, or one of the same values before it exists.
const CUtils& sineTable() {
    static const CUtils fallback;
    return Main::utils ? *Main::utils : fallback;
}

} // namespace

TableViewContexts::TableViewContexts(Geometry& geometry, DisplayOptions& display, SimConfig& sim)
    : view{geometry, display, sim, viewNeeds}, aim{view, geometry, display, aimNeeds} {
    viewNeeds.SetAimContext(&aim);
}

// -- TableViewNeeds ------------------------------------------------------------------------------

BallView* TableViewNeeds::tableView() { return game() ? game()->tableView.get() : nullptr; }
Console* TableViewNeeds::console() { return gameConsole(); }
double TableViewNeeds::gameX() { return gameOffsetX(); }
double TableViewNeeds::gameY() { return gameOffsetY(); }
CButton* TableViewNeeds::standButton() { return game() ? game()->standButton.get() : nullptr; }
void TableViewNeeds::PlayerListDownSize() {
    if (game()) game()->PlayerListDownSize();
}
void TableViewNeeds::OnTableExitPressed() {
    if (game()) game()->OnTableExitPressed();
}
void TableViewNeeds::OnTableSetupPressed() {
    if (game()) game()->OnTableSetupPressed();
}
void TableViewNeeds::SetGameReady(bool ready) {
    if (game()) game()->SetGameReady(ready);
}
void TableViewNeeds::PlaceShotTimer(double x) {
    CGameCtrl* g = game();
    if (!g || !g->shotTimer || !aim_) return;
    g->shotTimer->setX(x);
    g->shotTimer->setX(g->shotTimer->x() * aim_->geometry._scaleFactor);
}

std::optional<TableSeats> TableViewNeeds::TableRecord(int t) {
    // A message from the network or a stale index must not reach outside the registry.
    CTableCtrl* tc = tables();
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
bool TableViewNeeds::GameStarted(int t) { return tables() && tables()->GameStarted(t); }
bool TableViewNeeds::Seated(int t, int seat) { return !tables() || tables()->Seated(t, seat); }
bool TableViewNeeds::MyTurnOrPractice() { return tables() && (tables()->MyTurn() || tables()->MyTurnPractice()); }
std::optional<bool> TableViewNeeds::RulesTurn1P() {
    if (CRulesCtrl* r = rules()) return r->IsTurn1P();
    return std::nullopt;
}
bool TableViewNeeds::RulesIsBreak() { return rules() && rules()->IsBreak(); }
void TableViewNeeds::EnsureRulesGameType(int type) {
    if (CRulesCtrl* rc = rules(); rc && rc->m_gameType != type) rc->SetGameType(type);
}
std::optional<ViewNeeds::EightBallGroups> TableViewNeeds::EightBall() {
    CRulesCtrl* rc = rules();
    const auto* r = rc ? dynamic_cast<const Rules8Ball*>(rc->rules.get()) : nullptr;
    if (!r) return std::nullopt;
    return EightBallGroups{r->m_P1Spots, r->m_bTurn1P};
}
int TableViewNeeds::myTableIdx() { return sharedTableIdx(); }
bool TableViewNeeds::AutoSize() { return Main::_bAutoSize; }
std::optional<double> TableViewNeeds::TableViewWidth() {
    if (CScreenDisplay* sd = screen()) return sd->_tableViewWidth;
    return std::nullopt;
}
std::optional<double> TableViewNeeds::TableViewHeight() {
    if (CScreenDisplay* sd = screen()) return sd->_tableViewHeight;
    return std::nullopt;
}
void TableViewNeeds::SetCueBallGrab(bool held) {
    if (common()) common()->cueBallGrab = held;
}
const HueColorMatrixFilter* TableViewNeeds::clothFilter() { return common() ? &common()->_clothFilter : nullptr; }
const kit::ColorTransform* TableViewNeeds::clothColorTransform() {
    return common() ? &common()->_clothColorTransform : nullptr;
}
void TableViewNeeds::CreateExitTableDlg() {
    if (common()) common()->CreateExitTableDlg();
}
void TableViewNeeds::OpenChat(kit::Stage* stage) {
    CCommonCtrl* cc = common();
    if (!cc) return;
    if (cc->sendEdit) {
        cc->sendEdit->setVisible(true);
        if (stage) stage->setFocus(cc->sendEdit.get());
    }
    if (cc->messageCtrl) cc->messageCtrl->ShowChat(240);
}
void TableViewNeeds::AddCallShots(DrawTable& table) {
    if (!aim_) return;
    table.callShotsCtrl = std::make_shared<CCallShots>(*aim_);
    table.addChild(table.callShotsCtrl);
}
User* TableViewNeeds::localUser() { return roomUsers() ? roomUsers()->slot(0) : nullptr; }
std::string TableViewNeeds::UserName(const std::string& uid) {
    return roomUsers() ? roomUsers()->GetUserFromUID(uid) : std::string();
}

// -- TableAimNeeds -------------------------------------------------------------------------------

AimWidgets* TableAimNeeds::tableView() { return game() ? game()->tableView.get() : nullptr; }
Console* TableAimNeeds::console() { return gameConsole(); }
double TableAimNeeds::gameX() { return gameOffsetX(); }
double TableAimNeeds::gameY() { return gameOffsetY(); }
bool TableAimNeeds::RulesTurn1P() { return !rules() || rules()->IsTurn1P(); }
bool TableAimNeeds::RulesIsBreak() { return !rules() || rules()->IsBreak(); }
int TableAimNeeds::myTableIdx() { return sharedTableIdx(); }
bool TableAimNeeds::ShopShown() { return game() && game()->shopDlg && game()->shopDlg->bShow; }
void TableAimNeeds::StopShotTimer() {
    if (game() && game()->shotTimer) game()->shotTimer->Stop();
}
bool TableAimNeeds::onTurn() { return tables() && (tables()->MyTurn() || tables()->MyTurnPractice()); }
bool TableAimNeeds::MyTurnAt(int t) {
    CTableCtrl* tc = tables();
    if (!tc) return false;
    const CTable* table = tc->GetTable(t);
    const bool practice = table && table->practice != 0;
    return practice ? tc->MyTurnPractice() : tc->MyTurn();
}
bool TableAimNeeds::GetSimEnd(int t) { return tables() && tables()->GetSimEnd(t); }
int TableAimNeeds::GetSimEndIdx(int t) { return tables() ? tables()->GetSimEndIdx(t) : -1; }
int TableAimNeeds::GetPlayerIdx(int t, int seat) { return tables() ? tables()->GetPlayerIdx(t, seat) : -1; }
bool TableAimNeeds::HasScreenDisplay() { return screen() != nullptr; }
kit::Point TableAimNeeds::AimPoint() {
    const CScreenDisplay* sd = screen();
    return sd ? kit::Point{sd->_lMouseX, sd->_lMouseY} : kit::Point{0, 0};
}
void TableAimNeeds::SetAimPoint(double x, double y) {
    if (CScreenDisplay* sd = screen()) {
        sd->_lMouseX = x;
        sd->_lMouseY = y;
    }
}
void TableAimNeeds::SetPowerDistance(double d) {
    if (CScreenDisplay* sd = screen()) sd->SetPowerDistance(d);
}
void TableAimNeeds::InitMouseMove() {
    if (CScreenDisplay* sd = screen()) sd->InitMouseMove();
}
void TableAimNeeds::HideZone() {
    if (CScreenDisplay* sd = screen(); sd && sd->zoneSpr) sd->zoneSpr->setVisible(false);
}
bool TableAimNeeds::ShotAim() { return screen() && screen()->g_bShotAim; }
double TableAimNeeds::ScreenWidthOr(double fallback) { return screen() ? screen()->_screenWidth : fallback; }
bool TableAimNeeds::CueBallGrab() { return common() && common()->CueBallGrab(); }
void TableAimNeeds::ChatMessage(const std::string& text, const std::string& colour) {
    if (common() && common()->messageCtrl) common()->messageCtrl->Message(text, colour);
}
double TableAimNeeds::TableSin(double angle) { return sineTable().sin(angle); }
double TableAimNeeds::TableCos(double angle) { return sineTable().cos(angle); }
Users* TableAimNeeds::users() { return roomUsers(); }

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
