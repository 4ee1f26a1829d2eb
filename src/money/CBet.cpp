#include "money/CBet.h"

#include "app/Main.h"
#include "game/CTableCtrl.h"

CBet::CBet(int access_level, double width) : access_level(access_level), _width(width) {}

void CBet::Init(std::int32_t bet) {
    proposedBet = bet;
    agreedBet = bet;
}

void CBet::UpdateBet(int table, std::int32_t bet, int seat) {
    (void)seat;
    agreedBet = bet;
    // The table's record keeps it too: the lobby's table list shows every table's bet.
    if (Main::tableCtrl) Main::tableCtrl->SetBet(table, bet);
}

void CBet::UpdateMatchBet() { matchBet = agreedBet; }

void CBet::SetStatus(bool on) {
    if (on)
        AddEventListeners();
    else
        RemoveEventListeners();
}

void CBet::AddEventListeners() { bListening = true; }

void CBet::RemoveEventListeners() { bListening = false; }

void CBet::ResetBet(int table, std::int32_t bet) {
    (void)table;
    proposedBet = bet;
    agreedBet = bet;
    Init(bet);
}
