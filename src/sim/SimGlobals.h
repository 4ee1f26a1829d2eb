#pragma once
// SimGlobals: the start-up ratios between the table view's pixels and table units.
//
// The live program-wide values (table size, the ratios the layout rewrites on every resize,
// the 3D switch, the control type) are Main's statics, and the simulation reads them there.
// The boundary, the pockets and the cushion-error band are different: they are converted
// once, and every client must hold the very same table whatever its window size was when it
// first sat down, so those conversions use these constants and never the live ratios.

struct SimGlobals {
    static constexpr double kStartScreenToVP = 2400.0 / 700.0;
    static constexpr double kStartScreenToVPHeight = 1200.0 / 350.0;
    static constexpr double kStartVPToScreen = 700.0 / 2400.0;
    static constexpr double kStartVPToScreenHeight = 350.0 / 1200.0;
    static constexpr double kStartClothWidth = 700.0;
    static constexpr double kStartClothHeight = 350.0;
};
