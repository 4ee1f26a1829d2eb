#pragma once
// SimGlobals: the program-wide values that the table simulation reads, under the names the
// rest of the game uses for them. They belong to the application's root object; until that
// object exists they live here, with its start values, and the root object will take them
// over (the simulation then reads them from there).
//
// Everything here is plain data read at the moment of use. Tests put it back to the start
// values with reset().

struct SimGlobals {
    // Table geometry: the simulation's own units.
    static double VPTableWidth;   // 2400
    static double VPTableHeight;  // 1200

    // The table view's scale and the ratios between table units and its pixels. The layout
    // rewrites them on every resize (see ApplyTableScale).
    static double _scaleFactor;
    static double TABLE_CLOTH_WIDTH;
    static double TABLE_CLOTH_HEIGHT;
    static double VPToScreenTableWidth;
    static double VPToScreenTableHeight;
    static double ScreenToVPTableWidth;
    static double ScreenToVPTableHeight;

    // The boundary, the pockets and the cushion-error band are converted once, with the
    // ratio the program starts with. Every client must hold the very same table whatever
    // its window size was when it first sat down, so those conversions use these constants
    // and never the live ratios above.
    static constexpr double kStartScreenToVP = 2400.0 / 700.0;
    static constexpr double kStartScreenToVPHeight = 1200.0 / 350.0;
    static constexpr double kStartVPToScreen = 700.0 / 2400.0;
    static constexpr double kStartVPToScreenHeight = 350.0 / 1200.0;
    static constexpr double kStartClothWidth = 700.0;
    static constexpr double kStartClothHeight = 350.0;

    // Display switches the simulation reads.
    static bool b3D;               // the 3D ball view is in force
    static bool g_graphicsTextures;

    static constexpr int CONTROL_TYPE_MOBILE = 0;
    static constexpr int CONTROL_TYPE_PC = 1;
    static int g_bContrlType;

    // The table-view part of the layout step: the ratios and cloth size for scale s, as the
    // root object's screen-size step writes them.
    static void ApplyTableScale(double s);

    // Every value back to its start value.
    static void reset();
};
