#pragma once
// TableMoneyNeeds: what the table screen asks of money: the bet panel and its award, and the
// bet controls and the store on the table screen. Money's own object implements it (MoneyArea);
// the table screen reaches it through its TableContext (`money`). Each operation keeps the name the program gives it;
// each does nothing when what it reaches is not there (yet), as the table screen has always
// checked.
#include <string>

class CGameCtrl;

class TableMoneyNeeds {
public:
    virtual ~TableMoneyNeeds() = default;

    // ---- the bet panel of the table screen ----------------------------------------------------------
    virtual void BetSetStatus(bool status) = 0;
    virtual void BetAddEventListeners() = 0;
    virtual void BetRemoveEventListeners() = 0;
    virtual void ResetBet(int table, int bet) = 0;
    virtual void BetInit(int bet) = 0;
    virtual void UpdateBet(int table, int bet, int seat) = 0;
    virtual void UpdateMatchBet() = 0;
    // The pot flies from the bet tab to the winner's name at (toX, toY).
    virtual void CreateBetAwardFromBetTab(int bet, int toX, int toY) = 0;

    // ---- money's panels on the table screen -------------------------------------------------------------
    // Makes the bet controls and the store into the table screen's fields and adds them as the
    // screen's children (the order of the calls, with the lobby's MakeLevel and
    // MakeGamesRemaining, is the order of the children).
    virtual void MakeBetAndShop(CGameCtrl& game) = 0;
    // The frame step of the games-remaining panel, the shop and the bet controls (in that order).
    virtual void ProcessTableWidgets() = 0;
    // The table screen was laid out for its size: the bet controls go to the table view's top,
    // right of the set-up button, and are laid out again; then the store's tab keeps clear of
    // the bet button, in the room before `roomEnd` (the potted-ball board's left edge, in the
    // table screen's coordinates).
    virtual void ResizeBetAndShop(double width, double roomEnd) = 0;
    // Whether the store is open over the table.
    virtual bool ShopShown() const = 0;

    // ---- what the table's bet and store messages bring ---------------------------------------------
    // The opponent's offer of a bet at a table.
    virtual void ProposeBet(int table, int amount, int seat) = 0;
    // The bet panel's status line at the local player's table says `text` (its second line
    // cleared), in a font of `size`.
    virtual void ShowBetStatus(const std::string& text, int size) = 0;
    enum class Shelf { Cue, Cloth };
    struct Item {
        std::string name;
        int price = 0;  // the list price, cents
    };
    // A cue or cloth of the store's list; "" and 0 outside it.
    virtual Item ShopItem(Shelf shelf, int item) const = 0;
    // The local player's choice of cue or cloth came back: the store's page shows it in use.
    virtual void ItemChosen(Shelf shelf, int item) = 0;
};
