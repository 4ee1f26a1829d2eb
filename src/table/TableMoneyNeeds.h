#pragma once
// TableMoneyNeeds: what the table screen tells and asks money: the bet at the tables, the
// betting opened and closed by the table's state, the match played for a bet, and whether the
// store is open. Money's own object implements it (MoneyArea) and makes, steps and places its
// bet tab and store in answer to the table screen's events; the table screen reaches it
// through its TableContext (`money`), and money answers the table's bet and store messages.
// Each does nothing while what it reaches is not there (yet).
#include "table/TableScreenEvents.h"

#include <string>

class TableMoneyNeeds : public TableScreenEvents {
public:
    ~TableMoneyNeeds() override = default;

    // A table's bet as the server reports it (seat is not read).
    virtual void UpdateBet(int table, int bet, int seat) = 0;
    // The table's bet went back to `bet` after its match.
    virtual void ResetBet(int table, int bet) = 0;
    // The local player may change the bet at his table (seated, no game under way), or no
    // longer may.
    virtual void BettingOpen(bool open) = 0;
    // The match at the local player's table started: betting is closed and the match is played
    // for the bet agreed now.
    virtual void MatchStarted() = 0;
    // The match at the local player's table is over: betting opens again for a seated player,
    // and the match's bet goes to the winner's name at (toX, toY) on the table screen.
    virtual void MatchOver(int bet, int toX, int toY) = 0;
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
