// The cloth's colour matrix and the stateless colour-matrix builders, against worked values,
// and the tint each cloth gives the blue cloth picture.
#include "support/ShellFixture.h"
#include "support/TraceCapture.h"

#include "app/Program.h"
#include "kit/BitmapFilter.h"
#include "app/CCommonCtrl.h"
#include "view/ClsColorMatrix.h"
#include "view/HueColorMatrixFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Matrix = std::vector<double>;

// Four rows of five: red, green, blue and alpha factors, then an offset. Row i, column j sits at 5
// * i + j, so the diagonal falls on 0, 6, 12 and 18.
Matrix identity() {
    Matrix m(20, 0.0);
    m[0] = m[6] = m[12] = m[18] = 1;
    return m;
}

void expectNear(const Matrix& got, const Matrix& want, double tol = 1e-9) {
    // Stops the loop from reading past a short list. A fatal assertion leaves only this helper, so
    // the calling test carries on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "entry " << i;
}

// The 3 x 3 colour parts, row-major, composed the way the filter composes (current on the left).
using M3 = std::vector<double>;
// With colours as columns, the right-hand matrix acts first: mul3(a, b) applies b and then a.
M3 mul3(const M3& a, const M3& b) {
    M3 r(9, 0.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r[3 * i + j] += a[3 * i + k] * b[3 * k + j];
    return r;
}
M3 hue3(double degrees) {
    const double t = degrees * std::numbers::pi / 180, c = std::cos(t), s = std::sin(t);
    return {0.213 + c * 0.787 - s * 0.213, 0.715 - c * 0.715 - s * 0.715, 0.072 - c * 0.072 + s * 0.928,
            0.213 - c * 0.213 + s * 0.143, 0.715 + c * 0.285 + s * 0.140, 0.072 - c * 0.072 - s * 0.283,
            0.213 - c * 0.213 - s * 0.787, 0.715 - c * 0.715 + s * 0.715, 0.072 + c * 0.928 + s * 0.072};
}
// Blends between grey and identity: 0 gives three equal rows of the weights 0.213, 0.715 and
// 0.072, and 1 gives the identity. For 0.4 the first row is 0.5278, 0.429, 0.0432, which still
// sums to 1.
M3 sat3(double s) {
    return {0.213 + 0.787 * s, 0.715 - 0.715 * s, 0.072 - 0.072 * s, 0.213 - 0.213 * s, 0.715 + 0.285 * s,
            0.072 - 0.072 * s, 0.213 - 0.213 * s, 0.715 - 0.715 * s, 0.072 + 0.928 * s};
}
// Moves entry 3 * i + j to 5 * i + j, so entry 5 lands at 7. Offsets stay 0 and the alpha factor
// is 1, which is what the filter keeps too.
Matrix expand(const M3& m) {
    Matrix r(20, 0.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[5 * i + j] = m[3 * i + j];
    r[18] = 1;
    return r;
}

TEST(FiltHueColorMatrix, SaturationClampsAndBuildsTheGreyAndIdentityEnds) {
    struct Case {
        double in, returned;
        Matrix want;
    };
    const Matrix grey{0.213, 0.715, 0.072, 0, 0, 0.213, 0.715, 0.072, 0, 0, 0.213, 0.715, 0.072, 0, 0, 0, 0, 0, 1, 0};
    for (const Case& c : {Case{1, 1, identity()}, Case{0, 0, grey}, Case{2, 1, identity()}, Case{-1, 0, grey},
                          Case{0.4, 0.4, expand(sat3(0.4))}}) {
        SCOPED_TRACE("saturation " + std::to_string(c.in));
        HueColorMatrixFilter f;
        f.set_Hue(40);
        // Without this the saturation would be multiplied onto the 40 degree rotation, since the
        // setters add to the matrix and do not replace it.
        f.reset();
        // The setter hands back the value after clamping to 0..1, so 2 comes back as 1 and -1 as
        // 0.
        EXPECT_DOUBLE_EQ(f.set_Saturation(c.in), c.returned);
        expectNear(f.matrix, c.want);
        EXPECT_EQ(f.get_Hue(), 40) << "reset keeps the hue last set";
    }
}

TEST(FiltHueColorMatrix, HueRotationsComposeFromTheLeft) {
    HueColorMatrixFilter f;
    // The setter returns radians, a quarter turn being pi / 2, while the getter further down
    // answers in the degrees that were set.
    EXPECT_NEAR(f.set_Hue(90), 1.5708, 1e-4);
    f.reset();
    f.set_Hue(0);
    expectNear(f.matrix, identity());
    f.reset();
    f.set_Hue(360);
    expectNear(f.matrix, identity(), 1e-6);
    // The stored angle is not wrapped to 0, although the matrix is the same.
    EXPECT_EQ(f.get_Hue(), 360);

    f.reset();
    f.set_Hue(30);
    // The second call turns the hue further, yet the getter reports 30 and not the total. Callers
    // who want an absolute hue must reset first.
    f.set_Hue(30);
    expectNear(f.matrix, expand(mul3(hue3(30), hue3(30))), 1e-7);
    EXPECT_EQ(f.Hue(), 30) << "the last value set";

    // After reset, hue, then saturation, a colour is saturated first and hue-rotated after.
    f.reset();
    f.set_Hue(160);
    f.set_Saturation(0.4);
    expectNear(f.matrix, expand(mul3(hue3(160), sat3(0.4))), 1e-7);
}

TEST(FiltHueColorMatrix, ConcatDropsOffsetsAndAlphaFactors) {
    HueColorMatrixFilter f;
    Matrix m = identity();
    m[4] = m[9] = m[14] = 99;   // offsets
    m[3] = m[8] = m[13] = 0.5;  // alpha factors of the colour rows
    m[15] = m[16] = m[17] = 0.25;
    m[18] = 0.5;
    m[19] = 7;
    m[0] = 2;
    // Of all the entries changed above, only the 2 at index 0 is among the nine colour factors, so
    // only it gets through.
    f.concat(m);
    Matrix want = identity();
    want[0] = 2;
    expectNear(f.matrix, want);

    // The missing green and blue rows wipe out those channels, leaving 2 * 1 = 2 for red. Alpha
    // stays 1 because it is not taken from the list.
    f.concat({1, 0, 0});  // a short list: missing entries count as 0
    Matrix shortWant(20, 0.0);
    shortWant[0] = 2;
    shortWant[18] = 1;
    expectNear(f.matrix, shortWant);
}

TEST(FiltHueColorMatrix, AddAndMultiplyLeaveTheirInputsAndNormaliseZeros) {
    const Matrix a{-0.0, 1.5, -2};
    const Matrix twice = HueColorMatrixFilter::multiply(2, a);
    ASSERT_EQ(twice.size(), 3u);
    EXPECT_EQ(twice[0], 0);
    // The sign bit needs its own check, as -0 compares equal to 0 and the line above passes either
    // way.
    EXPECT_FALSE(std::signbit(twice[0])) << "-0 becomes 0";
    EXPECT_EQ(twice[1], 3);
    EXPECT_EQ(twice[2], -4);
    EXPECT_TRUE(std::signbit(a[0])) << "the input list is unchanged";

    // The shorter list is filled up with zeros, so the result has the length of the longer one.
    const Matrix sum = HueColorMatrixFilter::add({1, 2, 3}, {10});
    EXPECT_EQ(sum, (Matrix{11, 2, 3}));
}

TEST(FiltHueColorMatrix, FilterIsASnapshot) {
    HueColorMatrixFilter f;
    f.set_Hue(-50);
    auto before = f.Filter();
    // A copy by value, so the comparison below would notice if the filter's own matrix changed.
    const auto kept = before->matrix();
    f.reset();
    f.set_Saturation(0);
    EXPECT_EQ(before->matrix(), kept) << "a filter made earlier keeps its values";
    auto after = f.get_Filter();
    EXPECT_NE(after->matrix(), kept);
    EXPECT_NE(after.get(), before.get());
}

TEST(FiltHueColorMatrix, ValuesThatAreNotNumbersChangeNothing) {
    TraceCapture traces;
    HueColorMatrixFilter f;
    f.set_Hue(45);
    const Matrix kept = f.matrix;
    f.set_Hue(std::nan(""));
    // The cosine of infinity is not a number; once in the matrix it would spread through every
    // later product.
    f.set_Hue(INFINITY);
    f.set_Saturation(std::nan(""));
    EXPECT_EQ(f.matrix, kept);
    EXPECT_EQ(f.get_Hue(), 45);
    EXPECT_TRUE(traces.contains("HueColorMatrixFilter.set_Hue"));
}

TEST(FiltClsColorMatrix, OneValueBuildersAgainstWorkedValues) {
    struct Case {
        const char* what;
        Matrix got, want;
    };
    // Here 0 is the neutral saturation and the factor is 1 + value, unlike the filter class, where
    // 1 is neutral. For 0.5, s is 1.5 and the first row is 1.3935, -0.3575, -0.036, summing to 1.
    const double s = 1.5, o = 0.213 * (1 - s), g = 0.715 * (1 - s), c = 0.072 * (1 - s);
    // Brightness adds 255 * value. Contrast scales by 1 + value with an offset of -128 * value,
    // and scales alpha as well. Hue turns by 180 * value degrees. Values beyond 1 are cut to 1 in
    // the cases for brightness and hue.
    const Case cases[] = {
        {"brightness 0.5", ClsColorMatrix::adjustBrightness(0.5),
         {1, 0, 0, 0, 127.5, 0, 1, 0, 0, 127.5, 0, 0, 1, 0, 127.5, 0, 0, 0, 1, 0}},
        {"brightness 3 acts as 1", ClsColorMatrix::adjustBrightness(3),
         {1, 0, 0, 0, 255, 0, 1, 0, 0, 255, 0, 0, 1, 0, 255, 0, 0, 0, 1, 0}},
        {"contrast -1", ClsColorMatrix::adjustContrast(-1),
         {0, 0, 0, 0, 128, 0, 0, 0, 0, 128, 0, 0, 0, 0, 128, 0, 0, 0, 0, 0}},
        {"contrast 1", ClsColorMatrix::adjustContrast(1),
         {2, 0, 0, 0, -128, 0, 2, 0, 0, -128, 0, 0, 2, 0, -128, 0, 0, 0, 2, 0}},
        {"saturation 0.5", ClsColorMatrix::adjustSaturation(0.5),
         {o + s, g, c, 0, 0, o, g + s, c, 0, 0, o, g, c + s, 0, 0, 0, 0, 0, 1, 0}},
        {"saturation -1 is grey", ClsColorMatrix::adjustSaturation(-1),
         {0.213, 0.715, 0.072, 0, 0, 0.213, 0.715, 0.072, 0, 0, 0.213, 0.715, 0.072, 0, 0, 0, 0, 0, 1, 0}},
        {"hue 1 is 180 degrees", ClsColorMatrix::adjustHue(1), expand(hue3(180))},
        {"hue -1 is 180 degrees too", ClsColorMatrix::adjustHue(-1), expand(hue3(180))},
        {"hue 5 acts as 1", ClsColorMatrix::adjustHue(5), expand(hue3(180))},
        {"hue 0.25 is 45 degrees", ClsColorMatrix::adjustHue(0.25), expand(hue3(45))},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        expectNear(k.got, k.want, 1e-9);
    }
}

TEST(FiltClsColorMatrix, AdjustColorComposesInOrderAndLosesBrightnessOffsets) {
    expectNear(ClsColorMatrix::adjustColor(0.5, std::nullopt, std::nullopt, std::nullopt), identity(), 1e-9);

    // With only contrast, the offsets come from the contrast step alone.
    const Matrix contrast = ClsColorMatrix::adjustColor(0.9, 1, std::nullopt, std::nullopt);
    // Brightness 0.9 by itself would build offsets of 229.5, and none of that shows in the result.
    EXPECT_NEAR(contrast[4], -128, 1e-9);
    EXPECT_NEAR(contrast[0], 2, 1e-9);

    // Hue, then saturation: the product in that order.
    Matrix want = identity();
    ClsColorMatrix::multiplyMatrix(want, ClsColorMatrix::adjustHue(0.5));
    ClsColorMatrix::multiplyMatrix(want, ClsColorMatrix::adjustSaturation(-0.5));
    // The parameters run brightness, contrast, saturation, hue, so hue is passed last although it
    // comes before saturation in the product.
    expectNear(ClsColorMatrix::adjustColor(std::nullopt, std::nullopt, -0.5, 0.5), want, 1e-12);
}

TEST(FiltClsColorMatrix, MultiplyDropsTheTargetsOffsets) {
    Matrix t = ClsColorMatrix::adjustBrightness(1);  // offsets 255
    // The first list is changed in place. Its offsets go even when the other list is the identity,
    // so a brightness step survives only if no further multiply follows it.
    ClsColorMatrix::multiplyMatrix(t, identity());
    expectNear(t, identity());

    Matrix u = identity();
    ClsColorMatrix::multiplyMatrix(u, ClsColorMatrix::adjustBrightness(-0.2));
    EXPECT_NEAR(u[4], -51, 1e-12) << "offsets come from the other list's offset column";
}

// The cloths as a player sees them: the blue base through the cloth's filter and then its
// colour transform, as the table view applies them (within one step of rounding).
class FiltClothTint : public ShellFixture {};

TEST_F(FiltClothTint, EachClothTintsTheBlueBase) {
    startClient();
    ASSERT_TRUE(Program::commonCtrl);
    CCommonCtrl& cc = *Program::commonCtrl;
    struct Case {
        int cloth;
        std::uint32_t rgb;
    };
    const Case cases[] = {{1, 0x508CAA}, {2, 0x006F62}, {3, 0x198B1E}, {4, 0x804F00}, {5, 0x67350E},
                          {6, 0x6B42B6}, {7, 0x81417B}, {8, 0x894636}, {9, 0x3E5676}};
    for (const Case& c : cases) {
        SCOPED_TRACE("cloth " + std::to_string(c.cloth));
        cc.SetClothType(c.cloth, false);
        // The base pixel is 30, 90, 170. Cloth 1, for example, has to turn it into 80, 140, 170.
        // The alpha is masked off because the colour transform works on plain RGB here.
        const std::uint32_t filtered = cc._clothFilter.Filter()->applyToPixel(0xFF1E5AAA) & 0xFFFFFF;
        const std::uint32_t tinted = cc._clothColorTransform.applyToRgb(filtered);
        for (int shift : {16, 8, 0}) {
            // Compared channel by channel, since one step of rounding in a packed colour could
            // look like a large difference. The casts to int let the difference go negative.
            const int got = int((tinted >> shift) & 0xFF), want = int((c.rgb >> shift) & 0xFF);
            EXPECT_LE(std::abs(got - want), 1) << "channel at bit " << shift;
        }
    }
}

TEST_F(FiltClothTint, EveryCallStartsFromThePlainCloth) {
    startClient();
    CCommonCtrl& cc = *Program::commonCtrl;
    // Cloth 5 changes both the matrix and the colour transform, so the switch to 6 has leftovers
    // of each kind to clear.
    cc.SetClothType(5, false);
    EXPECT_NE(cc._clothFilter.matrix, identity());
    EXPECT_DOUBLE_EQ(cc._clothColorTransform.blueMultiplier, 0.25);

    cc.SetClothType(6, false);
    HueColorMatrixFilter only6;
    only6.set_Hue(45);
    // Matches a fresh filter given only the 45 degree hue, entry for entry, so even a small
    // remainder of cloth 5 would fail.
    EXPECT_EQ(cc._clothFilter.matrix, only6.matrix) << "only the second tint is left";
    EXPECT_EQ(cc._clothColorTransform, kit::ColorTransform());

    for (int unknown : {12, -1, 10}) {
        // Sets a tint first, so that an unknown number has something to clear and cannot pass by
        // doing nothing.
        cc.SetClothType(3, false);
        cc.SetClothType(unknown, false);
        EXPECT_EQ(cc._clothFilter.matrix, identity()) << unknown;
        EXPECT_EQ(cc._clothColorTransform, kit::ColorTransform()) << unknown;
    }

    // Cloth 0 is a real choice and not the plain fallback: its matrix is the identity, but it
    // lifts red and green by 50.
    cc.SetClothType(0, false);
    EXPECT_EQ(cc._clothFilter.matrix, identity());
    EXPECT_DOUBLE_EQ(cc._clothColorTransform.redOffset, 50);
    EXPECT_DOUBLE_EQ(cc._clothColorTransform.greenOffset, 50);
    EXPECT_DOUBLE_EQ(cc._clothColorTransform.blueOffset, 0);
}

TEST_F(FiltClothTint, ApplyWithoutATableIsHarmless) {
    startClient();
    Program::commonCtrl->SetClothType(7, true);
    // An unknown cloth must also clear cloth 7's matrix when the second argument is true; the loop
    // above covers only false.
    Program::commonCtrl->SetClothType(99, true);
    EXPECT_EQ(Program::commonCtrl->_clothFilter.matrix, identity());
}

} // namespace
