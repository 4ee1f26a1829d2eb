// Pixel facts of the table pictures, probed through the same screen-to-picture mapping the
// 3D view uses: the cloth is transparent where the frame must show (pockets, throats, wood),
// opaque blue on the bed with soft light and fine felt noise; the frame is opaque with dark
// pockets and light diamond sights; the thumbnail keeps its wood outside the tinted rectangle.
#include <cmath>

#include <gtest/gtest.h>

#include "AssetFolder.h"
#include "TableMapping.h"

namespace baize::assettest {
namespace {

using assetgen::kPocketCentres;
using assetgen::TableMapping;

// A probe in screen coordinates. Its label goes into the failure message, because bare coordinates
// would not say which part of the table is wrong.
struct ScreenPoint {
    double x;
    double y;
    const char* what;
};

// The casts truncate, so a mapped position selects the pixel it falls in: screen x 29 maps to
// about 40.4 and reads column 40. Nothing is clamped here, so callers must pass points that land
// inside the picture.
Rgba atScreen(const Image& image, double sx, double sy) {
    return image.at(static_cast<int>(TableMapping::pictureX(sx)),
                    static_cast<int>(TableMapping::pictureY(sy)));
}

// Averages the w by h block whose top-left pixel is (x0, y0). The block must lie inside the
// picture and must not be empty, since the sum is divided by its area.
double meanLuminance(const Image& image, int x0, int y0, int w, int h) {
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) sum += image.luminance(x, y);
    }
    return sum / (w * h);
}

// Takes two passes, the mean first and then the squared deviations from it, and divides by the
// full pixel count. Two pixels of 10 and 14 have mean 12 and squared deviations 4 and 4, which
// gives a result of 2.
double stddevLuminance(const Image& image, int x0, int y0, int w, int h) {
    const double mean = meanLuminance(image, x0, y0, w, h);
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) sum += std::pow(image.luminance(x, y) - mean, 2);
    }
    return std::sqrt(sum / (w * h));
}

TEST(TableMapping, PutsTheDocumentedLandmarksWhereTheViewExpectsThem) {
    // The landmarks are given to a tenth of a pixel.
    EXPECT_NEAR(TableMapping::pictureX(29), 40.4, 0.1);
    EXPECT_NEAR(TableMapping::pictureX(731), 986.3, 0.1);
    EXPECT_NEAR(TableMapping::pictureY(32), 36.0, 0.1);
    EXPECT_NEAR(TableMapping::pictureY(383), 469.9, 0.1);
    // Screen column 379, where the middle pockets' throats are probed below, falls on the middle
    // of a 1024-pixel picture.
    EXPECT_NEAR(TableMapping::pictureX(379), 512.0, 0.1);
    EXPECT_NEAR(TableMapping::pictureY(10), 8.8, 0.1);
    EXPECT_NEAR(TableMapping::pictureY(402), 493.4, 0.1);
}

TEST(TableCloth, IsTransparentOverPocketsThroatsAndWood) {
    const Image cloth = loadAsset("img/tablecloth1024x512.png");
    // The mapping yields positions for a picture 1024 pixels wide. At another width the probes
    // would hit the wrong places, so the test stops here.
    ASSERT_EQ(cloth.width, 1024);
    for (const auto& pocket : kPocketCentres) {
        SCOPED_TRACE(::testing::Message() << "pocket " << pocket.x << "," << pocket.y);
        // The whole hole, not just its centre pixel.
        for (double dy = -8; dy <= 8; dy += 4) {
            // Both loops include their end values, so each pocket gets a 5 by 5 grid of probes, 4
            // screen pixels apart.
            for (double dx = -8; dx <= 8; dx += 4) {
                EXPECT_EQ(atScreen(cloth, pocket.x + dx, pocket.y + dy).a, 0);
            }
        }
    }
    const ScreenPoint clear[] = {
        {34, 37, "top-left throat, beyond the jaw tips"},
        {379, 28, "top middle throat"},
        {725, 38, "top-right throat"},
        {379, 387, "bottom middle throat"},
        {10, 200, "left rail"},
        {750, 200, "right rail"},
        {200, 12, "top rail"},
        {500, 405, "bottom rail"},
    };
    for (const ScreenPoint& p : clear) EXPECT_EQ(atScreen(cloth, p.x, p.y).a, 0) << p.what;
}

TEST(TableCloth, IsOpaqueBaseBlueOnTheBedAndSlightlyDarkerOnCushions) {
    const Image cloth = loadAsset("img/tablecloth1024x512.png");
    const Rgba centre = atScreen(cloth, 380, 207);
    EXPECT_EQ(centre.a, 255);
    // The base the game tints is a saturated mid blue, about #1E5AAA (centre a little lighter).
    EXPECT_NEAR(centre.r, 0x1E, 14);
    EXPECT_NEAR(centre.g, 0x5A, 18);
    EXPECT_NEAR(centre.b, 0xAA, 26);
    // The tolerances above do not ensure these gaps. Blue could be as low as 144 with green as
    // high as 108, only 36 apart, and green 72 with red 44 would be only 28 apart.
    EXPECT_GT(centre.b, centre.g + 40);
    EXPECT_GT(centre.g, centre.r + 30);

    const ScreenPoint bed[] = {
        {60, 60, "near a corner"}, {700, 360, "near a corner"}, {379, 40, "by the middle pocket"}};
    for (const ScreenPoint& p : bed) {
        const Rgba c = atScreen(cloth, p.x, p.y);
        EXPECT_EQ(c.a, 255) << p.what;
        EXPECT_GT(c.b, c.r + 60) << p.what;
    }
    // Pairs a cushion point with a bed point straight across from it, in the same column or row.
    // Comparing the two lets the light vary over the cloth, where one fixed blue for all cushions
    // would not.
    struct CushionCase {
        ScreenPoint cushion;
        ScreenPoint bed;
    };
    const CushionCase cushions[] = {{{200, 27, "top"}, {200, 60, ""}},
                                    {{600, 388, "bottom"}, {600, 350, ""}},
                                    {{24, 200, "left"}, {60, 200, ""}},
                                    {{736, 200, "right"}, {700, 200, ""}}};
    for (const CushionCase& c : cushions) {
        const Rgba top = atScreen(cloth, c.cushion.x, c.cushion.y);
        const Rgba bedPixel = atScreen(cloth, c.bed.x, c.bed.y);
        EXPECT_EQ(top.a, 255) << c.cushion.what;
        // Any drop in blue passes. The next check keeps the cushion from passing by being some
        // other dark colour.
        EXPECT_LT(top.b, bedPixel.b) << c.cushion.what;
        EXPECT_GT(top.b, top.r + 40) << c.cushion.what << " cushion stays blue";
    }
}

TEST(TableCloth, FeltHasFineNoiseAndALightPoolInTheMiddle) {
    const Image cloth = loadAsset("img/tablecloth1024x512.png");
    // Stepping back 20 pixels centres the 40 by 40 window on the mapped point. Screen x 380 maps
    // to about 513, so the window covers columns 493 to 532.
    const int cx = static_cast<int>(TableMapping::pictureX(380)) - 20;
    const int cy = static_cast<int>(TableMapping::pictureY(207)) - 20;
    const double centreMean = meanLuminance(cloth, cx, cy, 40, 40);
    // This spread includes any slope of the light across the window as well as the felt's grain.
    // The upper limit scales with brightness: a mean of 100 allows a spread just under 5.
    const double noise = stddevLuminance(cloth, cx, cy, 40, 40);
    EXPECT_GT(noise, 0.3) << "flat colour, no felt";
    EXPECT_LT(noise, centreMean * 0.05) << "noise beyond a few percent";
    // Here the mapped point is the window's top-left corner, not its centre, so the 20 by 20 block
    // reaches from there towards the middle of the bed.
    const int ex = static_cast<int>(TableMapping::pictureX(60));
    const int ey = static_cast<int>(TableMapping::pictureY(60));
    const double edgeMean = meanLuminance(cloth, ex, ey, 20, 20);
    // The pool must be visible but soft. With an edge mean of 80, the centre has to lie between
    // 82.4 and 92.
    EXPECT_GT(centreMean, edgeMean * 1.03);
    EXPECT_LT(centreMean, edgeMean * 1.15);
}

TEST(TableFrame, IsOpaqueWoodWithDarkPocketsAndLightSights) {
    const Image frame = loadAsset("img/tableframe1024x512.png");
    ASSERT_EQ(frame.width, 1024);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            // A fatal check ends the test at the first pixel that is not opaque. A non-fatal one
            // could bury the report under a failure for every pixel.
            ASSERT_EQ(frame.at(x, y).a, 255) << x << "," << y;
        }
    }
    for (const auto& pocket : kPocketCentres) {
        EXPECT_LT(frame.luminance(static_cast<int>(TableMapping::pictureX(pocket.x)),
                                  static_cast<int>(TableMapping::pictureY(pocket.y))),
                  20)
            << pocket.x << "," << pocket.y;
    }
    // Wood is recognised by the order of its channels, red over green over blue, which the blue
    // cloth cannot satisfy. The minimum red rules out near-black pixels.
    const ScreenPoint wood[] = {{200, 12, "top rail"},
                                {10, 200, "left rail"},
                                {600, 405, "bottom rail"},
                                {750, 300, "right rail"}};
    for (const ScreenPoint& p : wood) {
        const Rgba c = atScreen(frame, p.x, p.y);
        EXPECT_GT(c.r, c.g) << p.what;
        EXPECT_GT(c.g, c.b) << p.what;
        EXPECT_GT(c.r, 60) << p.what;
    }
    // Diamond sights on the rail centre lines.
    std::vector<ScreenPoint> sights;
    // Sights divide the 702-pixel length into eighths of 87.75. The fourth is skipped because 29 +
    // 4 · 87.75 = 380 falls at the middle pocket, and 0 and 8 would be the corners.
    for (int k : {1, 2, 3, 5, 6, 7}) {
        sights.push_back({29 + k * 702.0 / 8, 16, "long rail"});
        sights.push_back({29 + k * 702.0 / 8, 399, "long rail"});
    }
    // Quarters of the 351-pixel height are also 87.75 apart, so the spacing matches the long
    // rails. The first sight is at 32 + 87.75 = 119.75.
    for (int k : {1, 2, 3}) {
        sights.push_back({14, 32 + k * 351.0 / 4, "short rail"});
        sights.push_back({746, 32 + k * 351.0 / 4, "short rail"});
    }
    for (const ScreenPoint& s : sights) {
        const int x = static_cast<int>(TableMapping::pictureX(s.x));
        const int y = static_cast<int>(TableMapping::pictureY(s.y));
        // Takes the brightest of 5 by 5 picture pixels, so a sight may sit up to two pixels off
        // its computed place, in either direction, and still be found.
        double brightest = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx)
                brightest = std::max(brightest, frame.luminance(x + dx, y + dy));
        }
        EXPECT_GT(brightest, 180) << s.what << " at " << s.x << "," << s.y;
    }
}

TEST(TableThumbnail, KeepsItsWoodOutsideTheTintedRectangle) {
    const Image thumb = loadAsset("img/table256x128.png");
    ASSERT_EQ(thumb.width, 256);
    ASSERT_EQ(thumb.height, 128);
    // The game tints only the rectangle (5, 5, 246, 118): wood outside, cloth inside.
    for (int i = 0; i < 256; i += 3) {
        // A rectangle starting at 5 and 118 high covers rows 5 to 122, so rows 4 and 123 are the
        // nearest ones outside it. A tint that leaked by one row of cloth would show there.
        for (int y : {0, 2, 4, 123, 125, 127}) {
            const Rgba c = thumb.at(i, y);
            EXPECT_EQ(c.a, 255);
            EXPECT_GT(c.r, c.b) << i << "," << y << " should be wood";
        }
    }
    for (int y = 0; y < 128; y += 3) {
        // The same holds across: with a width of 246 the tint covers columns 5 to 250, which makes
        // 4 and 251 the nearest wood columns.
        for (int x : {0, 4, 251, 255})
            EXPECT_GT(thumb.at(x, y).r, thumb.at(x, y).b) << x << "," << y;
    }
    const Rgba bed = thumb.at(128, 64);
    EXPECT_EQ(bed.a, 255);
    EXPECT_GT(bed.b, bed.r + 60);
    // Pockets sit just inside the corners of the rectangle.
    for (auto [x, y] : {std::pair{6, 6}, {249, 6}, {249, 121}, {6, 121}, {128, 6}, {128, 121}}) {
        EXPECT_LT(thumb.luminance(x, y), 40) << x << "," << y;
    }
}

TEST(CloseUp, BackgroundAndBallShareASquareSizeAndTheBallFillsItsShare) {
    const Image background = loadAsset("img/minicambg.jpg");
    const Image ball = loadAsset("img/minicam_cueball.png");
    // Both pictures must be square and equally large, because the ball's radius is checked as a
    // share of the width they have in common.
    EXPECT_EQ(background.width, background.height);
    EXPECT_EQ(ball.width, background.width);
    EXPECT_EQ(ball.height, background.height);
    const Rgba felt = background.at(background.width / 2, background.height / 2);
    EXPECT_GT(felt.b, felt.r + 60) << "close-up cloth uses the blue base";
    // Ball radius about 0.43 of the width: measure the opaque run across the middle row.
    int opaque = 0;
    // Each comparison adds 0 or 1, so this counts the pixels in the middle row that are more than
    // half opaque.
    for (int x = 0; x < ball.width; ++x) opaque += ball.at(x, ball.height / 2).a > 127;
    // The expected share is the diameter, twice 0.43. A picture 100 pixels wide would need 83 to
    // 89 opaque pixels. The cast is needed because dividing two integers would truncate the share
    // to 0.
    EXPECT_NEAR(opaque / static_cast<double>(ball.width), 0.86, 0.03);
    EXPECT_EQ(ball.at(0, 0).a, 0);
}

}  // namespace
}  // namespace baize::assettest
