#pragma once
// ShopCatalogue: what the store sells, by index: the cues and the table cloths with their
// names, prices (cents) and the player level each needs. The index is the number the change
// messages carry and the bit of the player's inventory (cue i: bit i, cloth i: bit 16 + i).
//
// The client's choosers show these (a cue's picture is its skin, Cue::kSkinPaths); the
// development server charges and checks by them, so a client cannot name its own price.
#include <array>
#include <cstdint>
#include <string_view>

namespace ShopCatalogue {

inline constexpr int MAX_CUES = 16;
// Sixteen cloth slots exist (the inventory has room for them), only the first ten are sold.
inline constexpr int CLOTH_SLOTS = 16;
inline constexpr int MAX_CLOTHS = 10;

inline constexpr std::array<std::string_view, MAX_CUES> cue_names = {
    "1. House",        "2. Black & White", "3. Blue Lightning", "4. Proton Pink",  "5. Purple Chrome", "6 Wood",
    "7. Dungeon",      "8. Dark Knight",   "9. Mean Green",     "10. Emerald Gem", "11. Combat Camo",  "12. Rose Bud",
    "13. Red Dragon",  "14. Royal Blue",   "15. Flame Thrower", "16. Killer"};
inline constexpr std::array<std::int32_t, MAX_CUES> cue_prices = {0,     3000,  4000,  4000,  5000,  5000,
                                                                  8000,  10000, 15000, 15000, 15000, 15000,
                                                                  15000, 25000, 50000, 5000};
inline constexpr std::array<std::int32_t, MAX_CUES> cue_access_level = {1, 3, 3, 3, 3, 3, 3, 3,
                                                                        3, 3, 3, 3, 3, 3, 3, 3};

inline constexpr std::array<std::string_view, CLOTH_SLOTS> cloth_names = {
    "1. Blue",  "2. Cyan",     "3. Teal",  "4. Green", "5. Rust", "6. Brown", "7. Purple I", "8. Purple II",
    "9. Peach", "10. Metal",   "11.",      "12.",      "13.",     "14.",      "15.",         "16."};
inline constexpr std::array<std::int32_t, CLOTH_SLOTS> cloth_prices = {0,    5000, 5000, 5000, 5000, 5000, 5000, 5000,
                                                                       5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000};
inline constexpr std::array<std::int32_t, CLOTH_SLOTS> cloth_access_level = {1, 1, 1, 1, 1, 1, 1, 1,
                                                                             1, 1, 1, 1, 1, 1, 1, 1};

// The store's own level: below it the store tab stays shut.
inline constexpr int STORE_LEVEL = 5;

} // namespace ShopCatalogue
