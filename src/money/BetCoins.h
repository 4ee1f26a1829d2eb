#pragma once
// The coin pictures of a bet: the bet panel and the award both show the stack that grows
// with the amount, seven steps.
#include <array>
#include <cstdint>
#include <string>

namespace BetCoins {

inline constexpr int COUNT = 7;

inline const std::array<std::string, COUNT>& Ids() {
    static const std::array<std::string, COUNT> ids = {
        "img/icon_coins.png",   "img/icon_coins_a.png", "img/icon_coins_b.png", "img/icon_coins_c.png",
        "img/icon_coins_d.png", "img/icon_coins_e.png", "img/icon_coins_f.png"};
    return ids;
}

// The picture for an amount in cents: each threshold (20, 50, 100, 250, 1000, 2500) opens
// the next stack; a negative amount shows the smallest.
inline int Slot(std::int64_t cents) {
    constexpr std::int64_t thresholds[] = {20, 50, 100, 250, 1000, 2500};
    int slot = 0;
    for (std::int64_t t : thresholds)
        if (cents >= t) ++slot;
    return slot;
}

} // namespace BetCoins
