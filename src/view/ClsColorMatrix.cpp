/*
 * Builds 4 x 5 colour matrices, stored row by row as 20 numbers, and chains them into one. Each
 * single-value builder passes its argument through clampUnit first, so a wild or NaN value cannot
 * reach the factors. adjustColor starts from the identity and multiplies the four builders'
 * results into it with multiplyMatrix. Nothing is kept between calls; the hue constants and the 3
 * x 3 expansion come from HueColorMatrixFilter.
 */
#include "view/ClsColorMatrix.h"

#include "view/HueColorMatrixFilter.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

ClsColorMatrix::Matrix rows(std::initializer_list<double> v) { return ClsColorMatrix::Matrix(v); }

double entryAt(const ClsColorMatrix::Matrix& m, std::size_t i) { return i < m.size() ? m[i] : 0.0; }

} // namespace

double ClsColorMatrix::clampUnit(double v) {
    // A value that is not a number means "no change", as an absent argument does.
    if (std::isnan(v)) return 0;
    // NaN fails both of these comparisons and would pass through unchanged, so the test above has
    // to come first. Infinities end at -1 or 1.
    if (v < -1) return -1;
    if (v > 1) return 1;
    return v;
}

ClsColorMatrix::Matrix ClsColorMatrix::adjustBrightness(double v) {
    const double b = 255 * clampUnit(v);
    return rows({1, 0, 0, 0, b,  //
                 0, 1, 0, 0, b,  //
                 0, 0, 1, 0, b,  //
                 0, 0, 0, 1, 0});
}

ClsColorMatrix::Matrix ClsColorMatrix::adjustContrast(double v) {
    const double s = clampUnit(v) + 1;
    // The offset keeps level 128 fixed: v = 0.5 gives s = 1.5 and o = -64, and 128 x 1.5 - 64 is
    // 128 again.
    const double o = 128 * (1 - s);
    return rows({s, 0, 0, 0, o,  //
                 0, s, 0, 0, o,  //
                 0, 0, s, 0, o,  //
                 0, 0, 0, s, 0});
}

ClsColorMatrix::Matrix ClsColorMatrix::adjustSaturation(double v) {
    const double s = clampUnit(v) + 1;
    // The three weights add up to 1, so each colour row sums to 1 and greys keep their level at
    // any saturation.
    const double a = lR * (1 - s), g = lG * (1 - s), c = lB * (1 - s);
    return rows({a + s, g, c, 0, 0,  //
                 a, g + s, c, 0, 0,  //
                 a, g, c + s, 0, 0,  //
                 0, 0, 0, 1, 0});
}

ClsColorMatrix::Matrix ClsColorMatrix::adjustHue(double v) {
    const double theta = clampUnit(v) * std::numbers::pi;
    const double cs = std::cos(theta), sn = std::sin(theta);
    const auto& L = HueColorMatrixFilter::luminance();
    const auto& C = HueColorMatrixFilter::cosinePart();
    const auto& S = HueColorMatrixFilter::sinePart();
    Matrix m3(9);
    for (std::size_t i = 0; i < 9; ++i) m3[i] = L[i] + (cs * C[i] + sn * S[i]);
    return HueColorMatrixFilter::expand(m3);
}

void ClsColorMatrix::multiplyMatrix(Matrix& target, const Matrix& other) {
    if (target.size() < 20) target.resize(20, 0.0);
    for (std::size_t r = 0; r < 4; ++r) {
        // The row is copied before it is overwritten, since each new column needs the old factors
        // of the whole row.
        std::array<double, 5> old{};
        for (std::size_t c = 0; c < 5; ++c) old[c] = target[5 * r + c];
        for (std::size_t c = 0; c < 5; ++c) {
            double sum = 0;
            for (std::size_t k = 0; k < 4; ++k) sum += old[k] * entryAt(other, 5 * k + c);
            target[5 * r + c] = sum;
        }
    }
}

ClsColorMatrix::Matrix ClsColorMatrix::adjustColor(std::optional<double> brightness, std::optional<double> contrast,
                                                   std::optional<double> saturation, std::optional<double> hue) {
    Matrix t = HueColorMatrixFilter::identity();
    multiplyMatrix(t, adjustHue(hue.value_or(0)));
    multiplyMatrix(t, adjustSaturation(saturation.value_or(0)));
    multiplyMatrix(t, adjustBrightness(brightness.value_or(0)));
    multiplyMatrix(t, adjustContrast(contrast.value_or(0)));
    return t;
}
