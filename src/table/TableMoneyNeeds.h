#pragma once
// TableMoneyNeeds: what the table screen tells and asks money: the bet at the tables, the
// betting opened and closed by the table's state, the match played for a bet, and whether the
// store is open. Money's own object answers them (MoneyArea, registered by app) and makes,
// steps and places its bet tab and store in answer to the table screen's events; the table
// screen reaches them through its TableContext (`money`), and money answers the table's bet and
// store messages. Each does nothing while what it reaches is not there (yet), and nothing at
// all while money has not registered it.
#include "base/Hook.h"
#include "table/TableScreenEvents.h"

#include <string>

struct TableMoneyNeeds {
    // Money answers the table screen's events with its bet tab and store.
    TableScreenEvents screen;

    // A table's bet as the server reports it (seat is not read).
    Hook<void(int table, int bet, int seat)> tableBetReported;
    // The table's bet went back to `bet` after its match.
    Hook<void(int table, int bet)> tableBetReset;
    // The local player may change the bet at his table (seated, no game under way), or no
    // longer may.
    Hook<void(bool open)> bettingAllowed;
    // The match at the local player's table started: betting is closed and the match is played
    // for the bet agreed now.
    Hook<void()> matchStarted;
    // The match at the local player's table is over: betting opens again for a seated player,
    // and the match's bet goes to the winner's name at (toX, toY) on the table screen.
    Hook<void(int bet, int toX, int toY)> matchEnded;
    // Whether the store is open over the table.
    Hook<bool()> shopOpen;

    // ---- what the table's bet and store messages bring ---------------------------------------------
    // The opponent's offer of a bet at a table.
    Hook<void(int table, int amount, int seat)> betOffered;
    // The bet panel's status line at the local player's table says `text` (its second line
    // cleared), in a font of `size` at the widgets' scale of 1: the panel scales it.
    Hook<void(const std::string& text, int size)> betStatusSaid;
    enum class Shelf { Cue, Cloth };
    struct Item {
        std::string name;
        int price = 0;  // the list price, cents
    };
    // A cue or cloth of the store's list; "" and 0 outside it.
    Hook<Item(Shelf shelf, int item)> shopItem;
    // The local player's choice of cue or cloth came back: the store's page shows it in use.
    Hook<void(Shelf shelf, int item)> itemChosen;
};
