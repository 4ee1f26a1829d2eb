#pragma once
// CBet: the table screen's bet panel, inside the bet tab (CBetCtrl::_betDisp). So far the
// operations the table registry and the table screen call: it keeps the amounts and whether
// its controls take input, and draws nothing yet.
#include "kit/Sprite.h"

#include <cstdint>

class CBet : public kit::Sprite {
public:
    explicit CBet(int access_level = 3, double width = 180);

    int access_level = 3;
    double _width = 180;
    std::int32_t proposedBet = 10;  // cents
    std::int32_t agreedBet = 10;
    std::int32_t matchBet = 10;
    bool bListening = false;  // the arrows and the Bet button take input

    // Resets the panel to that amount.
    void Init(std::int32_t bet);
    // Shows a table's bet; seat -1 when no seat proposed it.
    void UpdateBet(int table, std::int32_t bet, int seat);
    // The agreed bet becomes the match bet.
    void UpdateMatchBet();
    // true enables the controls, false disables them.
    void SetStatus(bool on);
    void AddEventListeners();
    void RemoveEventListeners();
    // Proposed and agreed amounts become the bet, and the panel starts again; the table is
    // not read.
    void ResetBet(int table, std::int32_t bet);
};
