// CCommonCtrl, the bets' part: the bet offer dialog, the award and its sparkle layer. Money owns
// them (MoneyArea) and lays them on this controller's layer; a Create… replaces what is open, a
// Destroy… with nothing open does nothing.
#include "app/CCommonCtrl.h"

#include "app/Areas.h"
#include "money/MoneyArea.h"

MoneyArea& CCommonCtrl::money() { return *areas_.moneyArea; }

void CCommonCtrl::CreateProposeBetDlg(const std::string& name, int bet) { money().CreateProposeBetDlg(*this, name, bet); }

void CCommonCtrl::DestroyProposeBetDlg() { money().DestroyProposeBetDlg(); }

void CCommonCtrl::CreateBetAward(int bet, int fromX, int fromY, int toX, int toY) {
    money().CreateBetAward(*this, bet, fromX, fromY, toX, toY);
}

void CCommonCtrl::DestroyBetAward() { money().DestroyBetAward(); }

void CCommonCtrl::CreateBetStars() { money().CreateBetStars(*this); }

void CCommonCtrl::DestroyBetStars() { money().DestroyBetStars(); }
