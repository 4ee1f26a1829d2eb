// TableSpace: the ratios between table units and the table view's screen units.
#include "base/TableSpace.h"

#include <gtest/gtest.h>

TEST(TableSpaceTest, ScaleOneIsTheStartUpTableToTheBit) {
    // A window at the start size converts exactly as the boundary and the pockets were
    // converted once: a client that never resized must see no seam between the two.
    const TableSpace at1 = TableSpace::AtScale(1);
    const TableSpace start;
    EXPECT_EQ(at1.ScreenToVPTableWidth, TableSpace::kStartScreenToVP);
    EXPECT_EQ(at1.ScreenToVPTableHeight, TableSpace::kStartScreenToVPHeight);
    EXPECT_EQ(at1.VPToScreenTableWidth, TableSpace::kStartVPToScreen);
    EXPECT_EQ(at1.VPToScreenTableHeight, TableSpace::kStartVPToScreenHeight);
    EXPECT_EQ(start.ScreenToVPTableWidth, at1.ScreenToVPTableWidth);
    EXPECT_EQ(start.VPToScreenTableHeight, at1.VPToScreenTableHeight);
}

TEST(TableSpaceTest, TheClothSpansTheTableAtEveryScale) {
    for (double s : {0.5, 1.0, 1.37, 2.0, 2.5}) {
        SCOPED_TRACE(s);
        const TableSpace t = TableSpace::AtScale(s);
        // The cloth's corners in screen units land on the table's corners and back.
        EXPECT_DOUBLE_EQ(t.S2Vx(700 * s), 2400);
        EXPECT_DOUBLE_EQ(t.S2Vy(350 * s), 1200);
        EXPECT_DOUBLE_EQ(t.V2Sx(2400), 700 * s);
        EXPECT_DOUBLE_EQ(t.V2Sy(1200), 350 * s);
        EXPECT_DOUBLE_EQ(t.V2Sx(t.S2Vx(123.25)), 123.25);
        // The table itself never changes size with the window.
        EXPECT_EQ(t.VPTableWidth, 2400);
        EXPECT_EQ(t.VPTableHeight, 1200);
    }
}
