#include "money/MoneyArea.h"

#include "base/Geometry.h"
#include "kit/Trace.h"
#include "money/CBet.h"
#include "money/CBetAward.h"
#include "money/CBetCtrl.h"
#include "money/CProposeBetDlg.h"
#include "money/CShop.h"
#include "money/MoneyContext.h"
#include "money/MoneyNeeds.h"
#include "table/CGameCtrl.h"

namespace {

void takeOff(const std::shared_ptr<kit::DisplayObject>& d) {
    if (kit::DisplayObjectContainer* parent = d->parent()) parent->removeChild(d);
}

int truncated(double v) { return static_cast<int>(v); }

} // namespace

MoneyArea::MoneyArea(MoneyContext& ctx) : ctx_(ctx) { ctx_.area = this; }

MoneyArea::~MoneyArea() {
    if (ctx_.area == this) ctx_.area = nullptr;
}

CBetCtrl* MoneyArea::betTab() const { return ctx_.game ? ctx_.game->betDlg.get() : nullptr; }

CBet* MoneyArea::betPanel() const {
    CBetCtrl* tab = betTab();
    return tab ? tab->_betDisp.get() : nullptr;
}

double MoneyArea::tableScreenX(const kit::Sprite& layer) const { return ctx_.game ? ctx_.game->x() - layer.x() : 0; }

// ---- on the shared controller's layer ---------------------------------------------------------------

void MoneyArea::CreateProposeBetDlg(kit::Sprite& layer, const std::string& name, int bet) {
    DestroyProposeBetDlg();
    proposeBetDlg = std::make_shared<CProposeBetDlg>(ctx_, name, bet);
    // Under the bet tab, as the tab stands now: the tab lies on the table screen.
    const CBetCtrl* tab = betTab();
    proposeBetDlg->setX(tableScreenX(layer) + (tab ? tab->x() : 0));
    proposeBetDlg->setY((tab ? tab->y() + tab->height() : 0) + 40 * ctx_.geometry.gameScaleY);
    layer.addChild(proposeBetDlg);
}

void MoneyArea::CreateProposeBetDlg(const std::string& name, int bet) {
    if (kit::Sprite* layer = ctx_.layer()) CreateProposeBetDlg(*layer, name, bet);
}

void MoneyArea::DestroyProposeBetDlg() {
    if (!proposeBetDlg) return;
    takeOff(proposeBetDlg);
    proposeBetDlg.reset();
}

void MoneyArea::CreateBetAward(kit::Sprite& layer, int bet, int fromX, int fromY, int toX, int toY) {
    KIT_TRACE("MoneyArea", "CreateBetAward",
              "bet award " + std::to_string(bet) + " from " + std::to_string(fromX) + "," + std::to_string(fromY) +
                  " to " + std::to_string(toX) + "," + std::to_string(toY));
    if (betAward) {
        betAward->Destroy();
        takeOff(betAward);
    }
    betAward = std::make_shared<CBetAward>(ctx_);
    // Both ends are places on the table screen (the bet tab, a seat's name).
    const double screenX = tableScreenX(layer);
    betAward->Create(bet, fromX + screenX, fromY, toX + screenX, toY);
    CreateBetStars(layer);
    layer.addChild(betAward);
}

void MoneyArea::DestroyBetAward() {
    if (!betAward) return;
    betAward->Destroy();
    takeOff(betAward);
    betAward.reset();
}

bool MoneyArea::EndBetAward(const CBetAward& award) {
    if (betAward.get() != &award) return false;
    DestroyBetAward();
    return true;
}

void MoneyArea::CreateBetStars(kit::Sprite& layer) {
    DestroyBetStars();
    betStars = kit::Sprite::create();
    betStars->setName("betStars");
    betStars->setMouseEnabled(false);
    betStars->setMouseChildren(false);
    layer.addChild(betStars);
}

void MoneyArea::DestroyBetStars() {
    if (!betStars) return;
    betStars->removeChildren();
    takeOff(betStars);
    betStars.reset();
}

void MoneyArea::ReleaseLayer(const kit::Sprite& layer) {
    const auto on = [&layer](const auto& d) { return d && d->parent() == &layer; };
    if (on(proposeBetDlg)) proposeBetDlg.reset();
    if (on(betAward)) betAward.reset();
    if (on(betStars)) betStars.reset();
}

// ---- the bet panel of the table screen ------------------------------------------------------------------

void MoneyArea::BetSetStatus(bool status) {
    if (CBet* bet = betPanel()) bet->SetStatus(status);
}

void MoneyArea::BetAddEventListeners() {
    if (CBet* bet = betPanel()) bet->AddEventListeners();
}

void MoneyArea::BetRemoveEventListeners() {
    if (CBet* bet = betPanel()) bet->RemoveEventListeners();
}

void MoneyArea::ResetBet(int table, int bet) {
    if (CBet* b = betPanel()) b->ResetBet(table, bet);
}

void MoneyArea::BetInit(int bet) {
    if (CBet* b = betPanel()) b->Init(bet);
}

void MoneyArea::UpdateBet(int table, int bet, int seat) {
    if (CBet* b = betPanel()) b->UpdateBet(table, bet, seat);
}

void MoneyArea::UpdateMatchBet() {
    if (CBet* b = betPanel()) b->UpdateMatchBet();
}

void MoneyArea::CreateBetAwardFromBetTab(int bet, int toX, int toY) {
    kit::Sprite* layer = ctx_.layer();
    if (!layer) return;
    // From the bet tab's place on the screen (the panel sits at the tab's origin).
    const CBetCtrl* tab = betTab();
    const int fromX = tab ? truncated(tab->x() + 30) : 30;
    const int fromY = tab ? truncated(tab->y() + 10) : 10;
    CreateBetAward(*layer, bet, fromX, fromY, toX, toY);
}

// ---- money's panels on the table screen ---------------------------------------------------------------

void MoneyArea::MakeBetAndShop(CGameCtrl& game) {
    game.betDlg = std::make_shared<CBetCtrl>(ctx_, 3);
    game.betDlg->setX(0);
    game.betDlg->setY(0);
    game.addChild(game.betDlg);
    game.shopDlg = std::make_shared<CShop>(ctx_, 5);
    game.shopDlg->setX(0);
    game.shopDlg->setY(0);
    game.addChild(game.shopDlg);
}

void MoneyArea::ProcessTableWidgets() {
    CGameCtrl* game = ctx_.game.get();
    if (!game) return;
    if (game->shopDlg) game->shopDlg->Process();
    if (game->betDlg) game->betDlg->Process();
}

void MoneyArea::ResizeBetAndShop(double width, double roomEnd) {
    if (CBetCtrl* tab = betTab()) {
        tab->setX(90 * ctx_.geometry.gameScaleX);
        tab->setY(0);
        tab->Reisze();
    }
    CGameCtrl* game = ctx_.game.get();
    if (!game || !game->shopDlg) return;
    const CBet* bet = betPanel();
    const double betEnd = bet && bet->_betButton ? bet->_betButton->getBounds(game).right() : 0;
    game->shopDlg->Resize(width, betEnd, roomEnd);
}

bool MoneyArea::ShopShown() const { return ctx_.game && ctx_.game->shopDlg && ctx_.game->shopDlg->bShow; }
