#pragma once
// TableSpace: the two units of the table. The simulation works in table units (2400 x 1200
// for the playing area); the table view draws in screen units, 700 x 350 for the cloth at
// scale 1. The ratios between them follow the window's scale factor; every conversion between
// the two goes through here.
//
// The start-up ratios (scale 1) are fixed: the boundary, the pockets and the cushion-error
// band are converted with them once, so that every client holds the very same table whatever
// its window size was when it first sat down.

struct TableSpace {
    static constexpr double kTableWidth = 2400;   // table units
    static constexpr double kTableHeight = 1200;
    static constexpr double kClothWidth = 700;    // screen units at scale 1
    static constexpr double kClothHeight = 350;

    static constexpr double kStartScreenToVP = kTableWidth / kClothWidth;
    static constexpr double kStartScreenToVPHeight = kTableHeight / kClothHeight;
    static constexpr double kStartVPToScreen = kClothWidth / kTableWidth;
    static constexpr double kStartVPToScreenHeight = kClothHeight / kTableHeight;

    double VPTableWidth = kTableWidth;
    double VPTableHeight = kTableHeight;
    double VPToScreenTableWidth = kStartVPToScreen;
    double VPToScreenTableHeight = kStartVPToScreenHeight;
    double ScreenToVPTableWidth = kStartScreenToVP;
    double ScreenToVPTableHeight = kStartScreenToVPHeight;

    // The ratios for a table view drawn at scale factor s. Each is formed as it has always
    // been (the product first, then the division), so the doubles stay the same.
    static TableSpace AtScale(double s) {
        TableSpace t;
        t.VPToScreenTableWidth = (s * kClothWidth) / kTableWidth;
        t.VPToScreenTableHeight = (s * kClothHeight) / kTableHeight;
        t.ScreenToVPTableWidth = kTableWidth / (s * kClothWidth);
        t.ScreenToVPTableHeight = kTableHeight / (s * kClothHeight);
        return t;
    }

    double S2Vx(double v) const { return v * ScreenToVPTableWidth; }
    double S2Vy(double v) const { return v * ScreenToVPTableHeight; }
    double V2Sx(double v) const { return v * VPToScreenTableWidth; }
    double V2Sy(double v) const { return v * VPToScreenTableHeight; }
};
