#include "money/MoneyArea.h"

#include "base/Geometry.h"
#include "base/LocalPlayer.h"
#include "kit/Stage.h"
#include "kit/Trace.h"
#include "money/CAvatarChanger.h"
#include "money/CBet.h"
#include "money/CBetAward.h"
#include "money/CBetCtrl.h"
#include "money/CClothChanger.h"
#include "money/CCueChanger.h"
#include "money/CProposeBetDlg.h"
#include "money/CShop.h"
#include "money/CStarCtrl.h"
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
    betStars = std::make_shared<CStarCtrl>();
    betStars->setName("betStars");
    betStars->setMouseEnabled(false);
    betStars->setMouseChildren(false);
    layer.addChild(betStars);
}

void MoneyArea::DestroyBetStars() {
    if (!betStars) return;
    // Clearing stops every star's frame step; a star merely taken off would go on stepping.
    betStars->DestroyAll();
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

void MoneyArea::UpdateBet(int table, int bet, int seat) {
    if (CBet* b = betPanel()) b->UpdateBet(table, bet, seat);
}

void MoneyArea::ResetBet(int table, int bet) {
    if (CBet* b = betPanel()) b->ResetBet(table, bet);
}

void MoneyArea::BettingOpen(bool open) {
    if (CBet* bet = betPanel()) bet->SetStatus(open);
}

void MoneyArea::MatchStarted() {
    if (CBet* b = betPanel()) b->RemoveEventListeners();
    // The match is played for the bet agreed by now: an offer still open has nothing to settle.
    DestroyProposeBetDlg();
    if (CBet* b = betPanel()) b->UpdateMatchBet();
}

void MoneyArea::MatchOver(int bet, int toX, int toY) {
    // A watcher's button stays dead: the panel arms for a seated player only.
    if (CBet* b = betPanel()) b->SetStatus(true);
    kit::Sprite* layer = ctx_.layer();
    if (!layer) return;
    // From the bet tab's place on the screen (the panel sits at the tab's origin).
    const CBetCtrl* tab = betTab();
    const int fromX = tab ? truncated(tab->x() + 30) : 30;
    const int fromY = tab ? truncated(tab->y() + 10) : 10;
    CreateBetAward(*layer, bet, fromX, fromY, toX, toY);
}

bool MoneyArea::ShopShown() const { return ctx_.game && ctx_.game->shopDlg && ctx_.game->shopDlg->bShow; }

// ---- money's panels on the table screen ---------------------------------------------------------------

void MoneyArea::TableScreenMade(CGameCtrl& game) {
    game.betDlg = std::make_shared<CBetCtrl>(ctx_, 3);
    game.betDlg->setX(0);
    game.betDlg->setY(0);
    game.addChild(game.betDlg);
    game.shopDlg = std::make_shared<CShop>(ctx_, 5);
    game.shopDlg->setX(0);
    game.shopDlg->setY(0);
    game.addChild(game.shopDlg);
}

void MoneyArea::TableScreenFrame() {
    CGameCtrl* game = ctx_.game.get();
    if (!game) return;
    if (game->shopDlg) game->shopDlg->Process();
    if (game->betDlg) game->betDlg->Process();
}

void MoneyArea::CloseTableDialogs() {
    DestroyProposeBetDlg();
    if (CBetCtrl* tab = betTab()) tab->DestroyBetSetDlg();
    CShop* shop = ctx_.game ? ctx_.game->shopDlg.get() : nullptr;
    if (shop && shop->bShow) shop->Show(false);
}

void MoneyArea::TableScreenLaidOut(const TableScreenLayout& layout) {
    if (CBetCtrl* tab = betTab()) {
        tab->setX(90 * ctx_.geometry.gameScaleX);
        tab->setY(0);
        tab->Reisze();
    }
    CGameCtrl* game = ctx_.game.get();
    if (!game || !game->shopDlg) return;
    const CBet* bet = betPanel();
    const double betEnd = bet && bet->_betButton ? bet->_betButton->getBounds(game).right() : 0;
    game->shopDlg->Resize(layout.tableViewWidth, betEnd, layout.boardStart, layout.topPocketLeft, layout.topPocketRight);
}

// ---- the table's bet and store messages ---------------------------------------------------------------------

void MoneyArea::ProposeBet(int table, int amount, int seat) {
    if (CBet* b = betPanel()) b->ProposeBet(table, amount, seat);
}

void MoneyArea::ShowBetStatus(const std::string& text, int size) {
    CBet* b = betPanel();
    if (!b) return;
    b->UpdateStatusInfo(text, size);
    b->UpdateStatusInfoSub("", size);
}

TableMoneyNeeds::Item MoneyArea::ShopItem(Shelf shelf, int item) const {
    if (shelf == Shelf::Cue) return {CCueChanger::CueName(item), CCueChanger::CuePrice(item)};
    return {CClothChanger::ClothName(item), CClothChanger::ClothPrice(item)};
}

void MoneyArea::ItemChosen(Shelf shelf, int item) {
    CShop* shop = ctx_.game ? ctx_.game->shopDlg.get() : nullptr;
    if (!shop) return;
    CShopChanger* page = shelf == Shelf::Cue ? static_cast<CShopChanger*>(shop->_cueChanger.get())
                                             : static_cast<CShopChanger*>(shop->_clothChanger.get());
    if (!page) return;
    // The item is in use now, bought or only chosen: the page has nothing left to sell for it.
    page->index_selected = item;
    page->button_spr->setVisible(false);
    shop->PagesChanged();
}

namespace {

// The stored choice is set on all three of the page's indexes first, so the page shows it
// without a step towards it.
void showStoredChoice(CShopChanger* page, int item) {
    if (!page) return;
    page->index = item;
    page->select_target = item;
    page->index_selected = item;
    page->SetDefault(item);
}

} // namespace

void MoneyArea::ShowLoggedInPlayer() {
    CShop* shop = ctx_.game ? ctx_.game->shopDlg.get() : nullptr;
    if (!shop) return;
    showStoredChoice(shop->_cueChanger.get(), ctx_.local.cue);
    showStoredChoice(shop->_clothChanger.get(), ctx_.local.cloth);
    shop->PagesChanged();
}

void MoneyArea::LocalTableSettled(int) {
    // Armed for a seated player, dead for a watcher; in the lobby the panel keeps its state.
    if (CBet* b = betPanel()) b->Init(10);
}

std::shared_ptr<CAvatarChanger> MoneyArea::MakeAvatarPicker(kit::Stage& stage) {
    auto picker = std::make_shared<CAvatarChanger>(ctx_);
    picker->bAddedToStage = false;
    stage.addChild(picker);
    picker->setVisible(false);
    return picker;
}
