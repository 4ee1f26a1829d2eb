// ClearPlace: a box kept in its row goes to the nearest place beside what it must not meet.
#include "base/ClearPlace.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct ClearPlaceCase {
    const char* what;
    kit::Rectangle box;
    std::vector<kit::Rectangle> obstacles;
    double minX, maxX;
    std::optional<double> expected;
};

TEST(ClearPlaceTest, TheBoxGoesToTheNearestClearPlaceInItsRow) {
    const kit::Rectangle box{100, 50, 40, 20};  // 100..140, rows 50..70
    const ClearPlaceCase cases[] = {
        {"nothing there: it stays", box, {}, 0, 500, 100.0},
        {"an obstacle in another row: it stays", box, {{90, 80, 60, 30}}, 0, 500, 100.0},
        {"an obstacle only touching its edge: it stays", box, {{140, 50, 30, 20}}, 0, 500, 100.0},
        {"met towards its right: to the left side, the nearer", box, {{130, 40, 60, 40}}, 0, 500, 130.0 - 5 - 40},
        {"met towards its left: to the right side, the nearer", box, {{80, 40, 40, 40}}, 0, 500, 120.0 + 5},
        {"no room on the nearer side: the farther", box, {{130, 40, 60, 40}}, 90, 500, 190.0 + 5},
        {"beside the first it meets the second: beside the second", box, {{120, 40, 40, 40}, {150, 60, 40, 40}}, 0, 500,
         120.0 - 5 - 40},
        {"the room's edges hold it on both sides", box, {{60, 40, 140, 40}}, 20, 230, std::nullopt},
        {"as near on both sides: the right", box, {{100, 40, 40, 40}}, 0, 500, 140.0 + 5},
    };
    for (const ClearPlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(clearplace::nearestClearX(c.box, c.obstacles, c.minX, c.maxX, 5), c.expected);
    }
}

TEST(ClearPlaceTest, BoxesMeetOnlyWhereTheyShareMoreThanAnEdge) {
    const kit::Rectangle a{0, 0, 10, 10};
    EXPECT_TRUE(clearplace::meets(a, {9, 9, 5, 5}));
    EXPECT_FALSE(clearplace::meets(a, {10, 0, 5, 5}));
    EXPECT_FALSE(clearplace::meets(a, {0, 10, 5, 5}));
    EXPECT_TRUE(clearplace::meetsAny(a, {{20, 20, 1, 1}, {-5, -5, 6, 6}}));
    EXPECT_FALSE(clearplace::meetsAny(a, {}));
}

} // namespace
