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
    // The limits hold the whole box, not just its left edge. Between 20 and 230, a box 40 wide
    // fails at 205 because its right edge would reach 245.
    double minX, maxX;
    // Empty when neither side of the obstacles has room.
    std::optional<double> expected;
};

TEST(ClearPlaceTest, TheBoxGoesToTheNearestClearPlaceInItsRow) {
    const kit::Rectangle box{100, 50, 40, 20};  // 100..140, rows 50..70
    // Nearness is the distance the box moves. With an obstacle from 130 to 190, the left place is
    // 130 - 5 - 40 = 85, a move of 15, and the right place is 195, a move of 95. The tie compares
    // 55 with 145, both 45 away.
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
        // The 5 is the gap left beside an obstacle. It applies only when the box has to move: an
        // obstacle that merely touches its edge leaves the box at 100.
        EXPECT_EQ(clearplace::nearestClearX(c.box, c.obstacles, c.minX, c.maxX, 5), c.expected);
    }
}

TEST(ClearPlaceTest, BoxesMeetOnlyWhereTheyShareMoreThanAnEdge) {
    const kit::Rectangle a{0, 0, 10, 10};
    EXPECT_TRUE(clearplace::meets(a, {9, 9, 5, 5}));
    EXPECT_FALSE(clearplace::meets(a, {10, 0, 5, 5}));
    EXPECT_FALSE(clearplace::meets(a, {0, 10, 5, 5}));
    // The second obstacle spans -5 to 1 on both axes and overlaps the box by one unit, so the
    // search must go past the first.
    EXPECT_TRUE(clearplace::meetsAny(a, {{20, 20, 1, 1}, {-5, -5, 6, 6}}));
    EXPECT_FALSE(clearplace::meetsAny(a, {}));
}

// Parts scaled about a pivot are made as large as they can be, up to where they start to meet
// an obstacle, and no smaller than the floor.
TEST(ClearPlaceTest, PartsScaledAboutAPivotStopJustShortOfWhatTheyWouldMeet) {
    struct ScaleCase {
        const char* what;
        std::vector<kit::Rectangle> parts;
        std::vector<kit::Rectangle> obstacles;
        double from, expected;
    };
    // With the pivot at the origin, scaling a rectangle is a plain multiplication of its four
    // values, which the check at the end of the loop relies on.
    const kit::Point pivot{0, 0};
    const kit::Rectangle part{10, 0, 20, 10};  // its right edge at 30 k
    // Shrinking can cause a new meeting. In the row expecting 0.7, the obstacle at 22.5 asks for
    // 0.75, but there the part's left edge is at 7.5 and its bottom at 7.5, inside the obstacle
    // that ends at x 8 and starts at y 7. Only at 0.7 does the bottom rise to 7.
    const ScaleCase cases[] = {
        {"nothing there: as large as asked", {part}, {}, 1, 1},
        {"clear at the asked scale: that scale", {part}, {{35, 0, 10, 10}}, 1, 1},
        {"met sideways: where its edge reaches the obstacle", {part}, {{25, 0, 15, 10}}, 1, 25.0 / 30},
        {"met below: where its bottom reaches the obstacle", {{0, 20, 10, 10}}, {{0, 25, 10, 20}}, 1, 25.0 / 30},
        {"smaller, it meets the next: short of that one too", {part}, {{25, 0, 15, 10}, {22, 5, 2, 2}}, 1, 22.0 / 30},
        {"smaller, it meets one it cleared before: short of it too", {part}, {{0, 7, 8, 10}, {22.5, 0, 20, 10}}, 1, 0.7},
        {"the part under the obstacle at every scale: the floor", {part}, {{0, 0, 100, 100}}, 1, 0.6},
        {"met only smaller than asked: the asked scale", {{100, 0, 10, 10}}, {{50, 0, 10, 10}}, 1, 1},
        {"asked below the floor: the asked scale", {part}, {{0, 0, 100, 100}}, 0.5, 0.5},
        {"one of two parts met: the scale that part allows", {{-30, 0, 20, 10}, part}, {{25, 0, 15, 10}}, 0.95, 25.0 / 30},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const double k = clearplace::largestClearScale(c.parts, pivot, c.obstacles, c.from, 0.6);
        EXPECT_NEAR(k, c.expected, 1e-6);
        EXPECT_LE(k, c.from);
        // At or below the floor the scale is returned even if parts still meet an obstacle, so
        // there is no clearance to check.
        if (k <= 0.6) continue;
        // The tolerance above would also accept a scale slightly too large. This confirms that the
        // result falls on the clear side, for each part.
        for (const kit::Rectangle& p : c.parts)
            EXPECT_FALSE(clearplace::meetsAny({p.x * k, p.y * k, p.width * k, p.height * k}, c.obstacles))
                << "a part scaled by " << k << " meets an obstacle";
    }
}

} // namespace
