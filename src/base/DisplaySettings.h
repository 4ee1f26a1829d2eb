#pragma once
// DisplaySettings: the player's display options as one integer, the form the server stores
// and hands back with every login. The set-up dialog packs it when the player confirms; the
// login result and the development server unpack it. Both directions live here so the two
// ends cannot drift apart.
//
//   bit 0        ball textures
//   bit 1        smoothing (anti-alias)
//   bits 2 to 8  graphics detail (1 to 5 in use)
//   bits 9, 10   shadow mode (0 to 2)
//
// The reader takes the detail from bits 2 to 7 and the shadow from bits 9 and 10, as the
// login result always has; for every value in use the two agree.
#include <cstdint>

struct DisplaySettings {
    bool textures = false;
    bool smoothing = false;
    int detail = 2;
    int shadow = 0;

    static constexpr int MIN_DETAIL = 1, MAX_DETAIL = 5;
    static constexpr int MIN_SHADOW = 0, MAX_SHADOW = 2;

    std::int32_t Pack() const {
        return ((shadow * 128 + detail) * 4) + (smoothing ? 2 : 0) + (textures ? 1 : 0);
    }
    static DisplaySettings Unpack(std::int32_t packed) {
        DisplaySettings s;
        s.textures = (packed & 1) != 0;
        s.smoothing = ((packed >> 1) & 1) != 0;
        s.detail = (packed >> 2) & 63;
        s.shadow = (packed >> 9) & 3;
        return s;
    }
    // Whether the options are ones the client can show (what a server accepts to store).
    bool InRange() const {
        return detail >= MIN_DETAIL && detail <= MAX_DETAIL && shadow >= MIN_SHADOW && shadow <= MAX_SHADOW;
    }
    bool operator==(const DisplaySettings&) const = default;
};
