// Geometry: the table's units and the window's scales as one value.
#include "base/Geometry.h"

#include <gtest/gtest.h>

TEST(GeometryTest, TheScreenLayoutsChoiceCarriesTheTableUnitsOfItsScale) {
    for (double s : {0.8, 1.0, 1.37, 2.2}) {
        SCOPED_TRACE(s);
        Geometry g;
        g.InitScreenSize(1300, 900, 1200, 650, true, s, 1.25, 1.1);
        // The table's ratios are the very doubles of the table view at that scale, so the
        // simulation converts as it always has.
        const TableSpace at = TableSpace::AtScale(s);
        EXPECT_EQ(g.ScreenToVPTableWidth, at.ScreenToVPTableWidth);
        EXPECT_EQ(g.ScreenToVPTableHeight, at.ScreenToVPTableHeight);
        EXPECT_EQ(g.VPToScreenTableWidth, at.VPToScreenTableWidth);
        EXPECT_EQ(g.VPToScreenTableHeight, at.VPToScreenTableHeight);
        EXPECT_DOUBLE_EQ(g.TABLE_CLOTH_WIDTH, 700 * s);
        EXPECT_DOUBLE_EQ(g.TABLE_XOS, 47 * s);
        EXPECT_EQ(g._scaleFactor, s);
        // The widgets follow the width.
        EXPECT_EQ(g.gameScale, 1.25);
        EXPECT_EQ(g.gameScaleY, 1.1);
        EXPECT_TRUE(g._bFullScreenMode);
    }
}

TEST(GeometryTest, TheWidgetsScaleFollowsTheStagesWidth) {
    Geometry g;
    g.UpdateScale(1920, 1080);
    EXPECT_EQ(g.gameScaleX, 1920.0 / 1024);
    EXPECT_EQ(g.gameScaleY, 1080.0 / 768);
    EXPECT_EQ(g.gameScale, g.gameScaleX);
    EXPECT_EQ(g._screenWidth, 1920);
    // The table's units are the layout's, not the stage's.
    EXPECT_EQ(g.ScreenToVPTableWidth, TableSpace::kStartScreenToVP);
}
