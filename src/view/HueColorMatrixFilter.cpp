/*
 * Builds a colour matrix of four rows by five columns from hue and saturation changes and wraps it
 * as a display filter. Each setter combines constant 3 by 3 parts, widens the result with expand
 * and multiplies it into the shared matrix through concat. Changes therefore accumulate until
 * Identity or reset, and get_Filter takes a snapshot of the result.
 */
#include "view/HueColorMatrixFilter.h"

#include "kit/Trace.h"

#include <array>
#include <cmath>
#include <string>

namespace {

// Entries past the end read as 0, so a short matrix never causes an out-of-range read.
double at(const HueColorMatrixFilter::Matrix& m, std::size_t i) { return i < m.size() ? m[i] : 0.0; }

} // namespace

HueColorMatrixFilter::HueColorMatrixFilter() : matrix(identity()) {}

HueColorMatrixFilter::Matrix HueColorMatrixFilter::identity() {
    Matrix m(20, 0.0);
    m[0] = m[6] = m[12] = m[18] = 1;
    return m;
}

// The hue-rotation and saturation parts of the standard luminance-preserving colour matrix
// (the colour-matrix primitive of the web's filter effects).
const HueColorMatrixFilter::Matrix& HueColorMatrixFilter::luminance() {
    static const Matrix m{0.213, 0.715, 0.072, 0.213, 0.715, 0.072, 0.213, 0.715, 0.072};
    return m;
}
// Each row here and in sinePart sums to 0 and each luminance row to 1, so greys keep their value
// at any hue or saturation.
const HueColorMatrixFilter::Matrix& HueColorMatrixFilter::cosinePart() {
    static const Matrix m{0.787, -0.715, -0.072, -0.213, 0.285, -0.072, -0.213, -0.715, 0.928};
    return m;
}
const HueColorMatrixFilter::Matrix& HueColorMatrixFilter::sinePart() {
    static const Matrix m{-0.213, -0.715, 0.928, 0.143, 0.140, -0.283, -0.787, 0.715, 0.072};
    return m;
}

// Rows widen from three to five entries: m3[4] lands at index 6. Alpha passes through, offsets
// stay 0.
HueColorMatrixFilter::Matrix HueColorMatrixFilter::expand(const Matrix& m3) {
    Matrix m(20, 0.0);
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c) m[5 * r + c] = at(m3, 3 * r + c);
    m[18] = 1;
    return m;
}

void HueColorMatrixFilter::Identity() { matrix = identity(); }
void HueColorMatrixFilter::reset() { matrix = identity(); }

double HueColorMatrixFilter::set_Saturation(double s) {
    // NaN would slip through both clamps below, since its comparisons are false, and spoil the
    // matrix for later calls.
    if (std::isnan(s)) {
        KIT_TRACE("HueColorMatrixFilter", "set_Saturation", "saturation is not a number; ignored");
        return 1;
    }
    if (s > 1) s = 1;
    if (s < 0) s = 0;
    // At s = 1 the sum is the identity (0.213 + 0.787 = 1, 0.715 - 0.715 = 0); at 0 all rows are
    // equal, giving grey.
    concat(expand(add(luminance(), multiply(s, cosinePart()))));
    return s;
}

double HueColorMatrixFilter::set_Hue(double h) {
    if (!std::isfinite(h)) {
        KIT_TRACE("HueColorMatrixFilter", "set_Hue", "hue is not finite; ignored");
        return 0;
    }
    // Holds only the latest angle in degrees, while the matrix accumulates; the return value is in
    // radians.
    _h = h;
    const double theta = h * 0.0174532925;
    const Matrix rotation = add(multiply(std::cos(theta), cosinePart()), multiply(std::sin(theta), sinePart()));
    const Matrix m3 = add(luminance(), rotation);
    concat(expand(m3));
    return theta;
}

HueColorMatrixFilter::Matrix HueColorMatrixFilter::add(const Matrix& a, const Matrix& b) {
    Matrix r(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) r[i] = a[i] + at(b, i);
    return r;
}

HueColorMatrixFilter::Matrix HueColorMatrixFilter::multiply(double x, const Matrix& a) {
    Matrix r(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) r[i] = a[i] == 0 ? 0.0 : a[i] * x;
    return r;
}

// Computes matrix times m, so the newest change acts on a colour first. Only the 3 by 3 part is
// multiplied; offsets and alpha mixing already in the matrix are dropped.
void HueColorMatrixFilter::concat(const Matrix& m) {
    const Matrix& M = matrix;
    // The product needs its own storage because M refers to the matrix still being read.
    Matrix n(20, 0.0);
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            n[5 * r + c] = at(M, 5 * r) * at(m, c) + at(M, 5 * r + 1) * at(m, 5 + c) + at(M, 5 * r + 2) * at(m, 10 + c);
    n[18] = 1;
    matrix = std::move(n);
}

std::shared_ptr<kit::ColorMatrixFilter> HueColorMatrixFilter::get_Filter() const {
    std::array<double, 20> m{};
    for (std::size_t i = 0; i < m.size(); ++i) m[i] = at(matrix, i);
    return std::make_shared<kit::ColorMatrixFilter>(m);
}
