// Ball pictures: the equirectangular textures put colour, stripe caps and number discs at
// the rows and columns the sphere renderer reads them from; the flat balls, the atlas and
// the plates keep the shapes and transparency the 2D boards and the 3D view rely on.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "AssetFolder.h"
#include "DocumentedAssets.h"
#include "SphereMapping.h"

namespace baize::assettest {
namespace {

using assetgen::columnOfLongitude;
using assetgen::rowOfLatitude;

constexpr unsigned kWhite = 0xF5F2E8;

struct TextureCase {
    std::string path;
    int ball;  // 0 = cue ball
};

void PrintTo(const TextureCase& c, std::ostream* os) {
    *os << c.path;
}

std::vector<TextureCase> textureCases() {
    std::vector<TextureCase> cases;
    for (const char* detail : {"low", "high"}) {
        cases.push_back({std::string("img/ball_textures/") + detail + "/wball.png", 0});
        for (int n = 1; n <= 15; ++n) {
            cases.push_back(
                {std::string("img/ball_textures/") + detail + "/" + std::to_string(n) + "ball.png",
                 n});
        }
    }
    return cases;
}

// The texel at a latitude and longitude in degrees.
Rgba texel(const Image& t, double latitude, double longitude) {
    const int x = static_cast<int>(std::lround(columnOfLongitude(longitude, t.width)));
    const int y = static_cast<int>(std::lround(rowOfLatitude(latitude, t.height)));
    return t.at((x + t.width) % t.width, std::clamp(y, 0, t.height - 1));
}

::testing::AssertionResult isColour(const Rgba& c, unsigned hex, int tolerance) {
    const int r = (hex >> 16) & 0xFF, g = (hex >> 8) & 0xFF, b = hex & 0xFF;
    if (std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
        std::abs(c.b - b) <= tolerance && c.a == 255) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << c.r << "," << c.g << "," << c.b << "," << c.a
                                         << ") is not " << std::hex << hex;
}

class BallTexture : public ::testing::TestWithParam<TextureCase> {};

TEST_P(BallTexture, IsTwoToOneAndOpaque) {
    const Image t = loadAsset(GetParam().path);
    EXPECT_EQ(t.width, 2 * t.height);
    for (int y = 0; y < t.height; y += 7) {
        for (int x = 0; x < t.width; x += 7) ASSERT_EQ(t.at(x, y).a, 255);
    }
}

TEST_P(BallTexture, ColoursSitAtTheirLatitudes) {
    const TextureCase& c = GetParam();
    const Image t = loadAsset(c.path);
    if (c.ball == 0) return;  // the cue ball has no bands
    const unsigned colour = ballColour(c.ball);
    const bool stripe = c.ball >= 9;
    // Longitudes 0 and 180 lie between the number discs.
    for (double lon : {0.0, 180.0, 30.0, 330.0}) {
        SCOPED_TRACE(::testing::Message() << "longitude " << lon);
        EXPECT_TRUE(isColour(texel(t, 0, lon), colour, 3));
        EXPECT_TRUE(isColour(texel(t, 29, lon), colour, 3));
        EXPECT_TRUE(isColour(texel(t, -29, lon), colour, 3));
        // Beyond +-33 degrees a stripe has white caps; a solid is coloured to the poles.
        const unsigned cap = stripe ? kWhite : colour;
        EXPECT_TRUE(isColour(texel(t, 37, lon), cap, 3));
        EXPECT_TRUE(isColour(texel(t, -37, lon), cap, 3));
        EXPECT_TRUE(isColour(texel(t, 70, lon), cap, 3));
        EXPECT_TRUE(isColour(t.at(static_cast<int>(lon / 360 * t.width), 0), cap, 3));
        EXPECT_TRUE(isColour(t.at(static_cast<int>(lon / 360 * t.width), t.height - 1), cap, 3));
    }
}

TEST_P(BallTexture, NumberDiscsSitOnTheEquatorAtNinetyAndTwoSeventy) {
    const TextureCase& c = GetParam();
    const Image t = loadAsset(c.path);
    for (double lon : {90.0, 270.0}) {
        SCOPED_TRACE(::testing::Message() << "longitude " << lon);
        if (c.ball == 0) {
            EXPECT_TRUE(isColour(texel(t, 0, lon), kWhite, 3)) << "the cue ball has no discs";
            continue;
        }
        // Above and below the digits the disc is white; 25 degrees out it is the ball again.
        EXPECT_TRUE(isColour(texel(t, 17, lon), kWhite, 8));
        EXPECT_TRUE(isColour(texel(t, -17, lon), kWhite, 8));
        EXPECT_TRUE(isColour(texel(t, 0, lon - 26), ballColour(c.ball), 3));
        EXPECT_TRUE(isColour(texel(t, 0, lon + 26), ballColour(c.ball), 3));
        EXPECT_TRUE(isColour(texel(t, 24, lon), ballColour(c.ball), 3));
        // Dark digit pixels inside the disc.
        const int x0 = static_cast<int>(columnOfLongitude(lon - 12, t.width));
        const int x1 = static_cast<int>(columnOfLongitude(lon + 12, t.width));
        const int y0 = static_cast<int>(rowOfLatitude(12, t.height));
        const int y1 = static_cast<int>(rowOfLatitude(-12, t.height));
        int dark = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) dark += t.luminance(x, y) < 60;
        }
        EXPECT_GT(dark, (x1 - x0) * (y1 - y0) / 12) << "no digit";
    }
}

TEST_P(BallTexture, CueBallIsWhiteWithAFewSmallRedDots) {
    const TextureCase& c = GetParam();
    if (c.ball != 0) return;
    const Image t = loadAsset(c.path);
    int red = 0, white = 0;
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            const Rgba p = t.at(x, y);
            red += p.r > 150 && p.g < 90 && p.b < 90;
            white += isColour(p, kWhite, 3) ? 1 : 0;
        }
    }
    const int total = t.width * t.height;
    EXPECT_GT(red, 0);
    EXPECT_LT(red, total / 20);
    EXPECT_GT(white, total * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(AllTextures, BallTexture, ::testing::ValuesIn(textureCases()),
                         [](const auto& info) {
                             std::string name = info.param.path.substr(18);
                             for (char& ch : name)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(BallTextures, NineBallFallbackIsTheLowNineBall) {
    EXPECT_EQ(readBytes(assetRoot() / "img/ball_textures/9ball.png"),
              readBytes(assetRoot() / "img/ball_textures/low/9ball.png"));
}

TEST(BallTextures, HighAndLowAgreeAtTheSameSpherePoints) {
    for (int n = 1; n <= 15; ++n) {
        const Image low = loadAsset("img/ball_textures/low/" + std::to_string(n) + "ball.png");
        const Image high = loadAsset("img/ball_textures/high/" + std::to_string(n) + "ball.png");
        for (double lat : {-60.0, -20.0, 0.0, 45.0}) {
            for (double lon : {10.0, 150.0, 200.0}) {
                const Rgba a = texel(low, lat, lon), b = texel(high, lat, lon);
                EXPECT_NEAR(a.r, b.r, 4) << n << " at " << lat << "," << lon;
                EXPECT_NEAR(a.b, b.b, 4) << n << " at " << lat << "," << lon;
            }
        }
    }
}

// ---- flat balls, atlas, plates -------------------------------------------------------

// The colour at a point of a shaded ball: the same colour scaled by the light.
::testing::AssertionResult hasHueOf(const Rgba& c, unsigned hex) {
    const int r = (hex >> 16) & 0xFF, g = (hex >> 8) & 0xFF, b = hex & 0xFF;
    const double scale = std::max({c.r, c.g, c.b}) / static_cast<double>(std::max({r, g, b}));
    const double error =
        std::abs(c.r - r * scale) + std::abs(c.g - g * scale) + std::abs(c.b - b * scale);
    // Shading scales a colour (between the shadowed and the lit side); it does not turn
    // orange into brown or red into pink.
    if (error < 50 && scale > 0.3 && scale < 1.25) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << c.r << "," << c.g << "," << c.b << ") is not a shade of " << std::hex << hex;
}

TEST(FlatBalls, AreRoundOnTransparentCornersWithoutNumbers) {
    for (int n = 0; n <= 9; ++n) {
        const std::string id = n == 0 ? "img/ball_notex/cueball.png"
                                      : "img/ball_notex/" + std::to_string(n) + "ball.png";
        SCOPED_TRACE(id);
        const Image ball = loadAsset(id);
        for (auto [x, y] : {std::pair{0, 0}, {36, 0}, {0, 36}, {36, 36}})
            EXPECT_EQ(ball.at(x, y).a, 0);
        EXPECT_EQ(ball.at(18, 18).a, 255);
        EXPECT_GT(ball.at(1, 18).a, 100) << "the ball fills the picture";
        // The 2D boards use colour only: no dark digit pixels on the face of the ball.
        if (n != 8) {
            int dark = 0;
            for (int y = 12; y < 25; ++y) {
                for (int x = 12; x < 25; ++x)
                    dark += std::max({ball.at(x, y).r, ball.at(x, y).g, ball.at(x, y).b}) < 45;
            }
            EXPECT_EQ(dark, 0);
        }
        // Sampled left of the highlight: the ball's colour (9 shows its band there).
        const unsigned expected = n == 0 ? kWhite : ballColour(n);
        EXPECT_TRUE(hasHueOf(ball.at(10, 18), expected));
    }
    // 9 is the yellow stripe: white caps above and below the band.
    const Image nine = loadAsset("img/ball_notex/9ball.png");
    EXPECT_TRUE(hasHueOf(nine.at(18, 4), kWhite));
    EXPECT_TRUE(hasHueOf(nine.at(18, 33), kWhite));
}

TEST(FlatBalls, NoEntryCueBallAddsARedSign) {
    const Image plain = loadAsset("img/ball_notex/cueball.png");
    const Image noEntry = loadAsset("img/ball_notex/cueballno.png");
    auto redPixels = [](const Image& image) {
        int red = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const Rgba c = image.at(x, y);
                red += c.a > 200 && c.r > 150 && c.g < 100 && c.b < 100;
            }
        }
        return red;
    };
    EXPECT_EQ(redPixels(plain), 0);
    EXPECT_GT(redPixels(noEntry), 40);
}

TEST(BallAtlas, HasOneNumberedBallPerSixtyFourPixelCell) {
    const Image atlas = loadAsset("img/poolballs_tex.png");
    ASSERT_EQ(atlas.height, 64);
    ASSERT_GE(atlas.width, 960);
    for (int k = 0; k < 15; ++k) {
        SCOPED_TRACE(::testing::Message() << "cell " << k << " (ball " << k + 1 << ")");
        const int x0 = 64 * k;
        // Cells are copied with their alpha: corners clear.
        for (auto [dx, dy] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {4, 4}, {59, 59}}) {
            EXPECT_EQ(atlas.at(x0 + dx, dy).a, 0);
        }
        // A disc about 58 px across, centred in the cell.
        int left = -1, right = -1;
        for (int x = 0; x < 64; ++x) {
            if (atlas.at(x0 + x, 32).a > 127) {
                if (left < 0) left = x;
                right = x;
            }
        }
        EXPECT_NEAR(right - left + 1, 58, 3);
        EXPECT_NEAR((left + right) / 2.0, 31.5, 1.0);
        // Facing front: a white number disc with a dark digit in the middle.
        int dark = 0, light = 0;
        for (int y = 24; y < 40; ++y) {
            for (int x = 24; x < 40; ++x) {
                dark += atlas.luminance(x0 + x, y) < 50;
                light += atlas.luminance(x0 + x, y) > 190;
            }
        }
        EXPECT_GT(dark, 8);
        EXPECT_GT(light, 20);
        // The ball's own colour to the left of the disc.
        EXPECT_TRUE(hasHueOf(atlas.at(x0 + 10, 32), ballColour(k + 1)));
    }
}

TEST(BallPlates, ShadowIsARadialBlobAndEnvStaysInsideTheBall) {
    const Image shadow = loadAsset("img/ball_textures/shadow.png");
    EXPECT_GT(shadow.at(64, 64).a, 200);
    EXPECT_LT(shadow.luminance(64, 64), 10);
    EXPECT_GT(shadow.at(64, 64).a, shadow.at(64, 100).a);
    EXPECT_EQ(shadow.at(0, 0).a, 0);
    EXPECT_EQ(shadow.at(127, 127).a, 0);

    const Image env = loadAsset("img/ball_textures/env.png");
    const double limit = 0.45 * env.width + 1;
    int inside = 0;
    for (int y = 0; y < env.height; ++y) {
        for (int x = 0; x < env.width; ++x) {
            const double r = std::hypot(x + 0.5 - env.width / 2.0, y + 0.5 - env.height / 2.0);
            if (r > limit) {
                ASSERT_EQ(env.at(x, y).a, 0) << x << "," << y;
            } else {
                inside += env.at(x, y).a > 0;
            }
        }
    }
    EXPECT_GT(inside, 100);
    // The highlight is up and to the right, towards the light.
    int brightestX = 0, brightestY = 0, brightest = -1;
    for (int y = 0; y < env.height; ++y) {
        for (int x = 0; x < env.width; ++x) {
            if (env.at(x, y).a > brightest) {
                brightest = env.at(x, y).a;
                brightestX = x;
                brightestY = y;
            }
        }
    }
    EXPECT_GT(brightestX, env.width / 2);
    EXPECT_LT(brightestY, env.height / 2);
}

}  // namespace
}  // namespace baize::assettest
