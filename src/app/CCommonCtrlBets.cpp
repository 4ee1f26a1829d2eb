// CCommonCtrl, the bets' part: the bet offer dialog, the award and its sparkle layer. Each
// lies on the controller's layer; a Create… replaces what is open, a Destroy… with nothing
// open does nothing.
#include "app/CCommonCtrl.h"

#include "app/Areas.h"
#include "app/Main.h"
#include "app/Program.h"
#include "table/CGameCtrl.h"
#include "kit/Trace.h"
#include "money/CBetAward.h"
#include "money/CBetCtrl.h"
#include "money/CProposeBetDlg.h"

namespace {

void takeOffBetDialog(const std::shared_ptr<kit::DisplayObject>& d) {
    if (kit::DisplayObjectContainer* parent = d->parent()) parent->removeChild(d);
}

} // namespace

void CCommonCtrl::CreateProposeBetDlg(const std::string& name, int bet) {
    DestroyProposeBetDlg();
    proposeBetDlg = std::make_shared<CProposeBetDlg>(*Main::areas->money, name, bet);
    // Under the bet tab, as the tab stands now: the tab lies on the table screen, which a
    // window wider than the game's shape moves right.
    const CBetCtrl* tab = Program::gameCtrl ? Program::gameCtrl->betDlg.get() : nullptr;
    proposeBetDlg->setX(tableViewOrigin().x + (tab ? tab->x() : 0));
    proposeBetDlg->setY((tab ? tab->y() + tab->height() : 0) + 40 * Program::gameScaleY);
    addChild(proposeBetDlg);
}

void CCommonCtrl::DestroyProposeBetDlg() {
    if (!proposeBetDlg) return;
    takeOffBetDialog(proposeBetDlg);
    proposeBetDlg.reset();
}

void CCommonCtrl::CreateBetAward(int bet, int fromX, int fromY, int toX, int toY) {
    KIT_TRACE("CCommonCtrl", "CreateBetAward",
              "bet award " + std::to_string(bet) + " from " + std::to_string(fromX) + "," + std::to_string(fromY) +
                  " to " + std::to_string(toX) + "," + std::to_string(toY));
    if (betAward) {
        betAward->Destroy();
        takeOffBetDialog(betAward);
    }
    betAward = std::make_shared<CBetAward>(*Main::areas->money);
    // Both ends are places on the table screen (the bet tab, a seat's name), which a window
    // wider than the game's shape moves right.
    const double screenX = tableViewOrigin().x;
    betAward->Create(bet, fromX + screenX, fromY, toX + screenX, toY);
    CreateBetStars();
    addChild(betAward);
}

void CCommonCtrl::DestroyBetAward() {
    if (!betAward) return;
    betAward->Destroy();
    takeOffBetDialog(betAward);
    betAward.reset();
}

void CCommonCtrl::CreateBetStars() {
    DestroyBetStars();
    betStars = kit::Sprite::create();
    betStars->setName("betStars");
    betStars->setMouseEnabled(false);
    betStars->setMouseChildren(false);
    addChild(betStars);
}

void CCommonCtrl::DestroyBetStars() {
    if (!betStars) return;
    betStars->removeChildren();
    takeOffBetDialog(betStars);
    betStars.reset();
}
