#pragma once
// PopupScale: the scale of the pictures the pop-ups show (the how-to-play pop-up and the help,
// both the three-step picture). Those pictures were drawn for the 950 × 700 window the client
// opens with, where they show at their own size; in any other window they keep that share of
// the window, the smaller of its two proportions, so a wide window grows them no taller than
// it can hold.
#include <algorithm>

namespace popupscale {

inline constexpr double kDrawnForWidth = 950, kDrawnForHeight = 700;

// The scale for a window of that size; 1 until the stage has a size.
inline double ForWindow(double width, double height) {
    if (width <= 0 || height <= 0) return 1;
    return std::min(width / kDrawnForWidth, height / kDrawnForHeight);
}

} // namespace popupscale
