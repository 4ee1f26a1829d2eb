/*
 * Builds, combines and inverts 4×4 transforms held in one array of sixteen doubles, and applies
 * them to vectors. General products go through one multiply helper, which rotation reaches by
 * building a matrix and appending it; translation and scale update the rows directly for the same
 * result. Inversion and the rotation axis check refuse bad input and leave the array untouched.
 * Appends do not commute, so callers must make them in the order the effects should happen.
 */
#include "Matrix3D.h"

#include "Trace.h"

#include <cmath>

namespace kit {

namespace {

constexpr std::array<double, 16> kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// a·b, column-major.
std::array<double, 16> multiply(const std::array<double, 16>& a, const std::array<double, 16>& b) {
    // The product goes into a fresh array, so a matrix can be appended to itself.
    std::array<double, 16> r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = s;
        }
    return r;
}

} // namespace

Matrix3D::Matrix3D() : m_(kIdentity) {}
Matrix3D::Matrix3D(const std::array<double, 16>& raw) : m_(raw) {}

void Matrix3D::identity() { m_ = kIdentity; }

void Matrix3D::append(const Matrix3D& m) { m_ = multiply(m.m_, m_); }

void Matrix3D::appendRotation(double degrees, const Vector3D& axis) {
    Vector3D k = axis;
    double len = k.length();
    // Written as a negated test so that a NaN length is rejected too.
    if (!(len > 0) || !std::isfinite(len)) {
        KIT_TRACE("Matrix3D", "appendRotation", "zero or unusable axis; no rotation");
        return;
    }
    k.scaleBy(1 / len);
    double t = degrees * M_PI / 180;
    double c = std::cos(t), s = std::sin(t), omc = 1 - c;
    // Columns are the images of the unit vectors: e_j → e_j cos θ + (k×e_j) sin θ + k k_j (1 − cos θ).
    Matrix3D r;
    // For 90° about (0, 0, 1), c = 0 and s = 1, so entry (1, 0) is 1 and (0, 1) is −1: +x turns to
    // +y.
    r.set(0, 0, c + k.x * k.x * omc);
    r.set(1, 0, k.z * s + k.y * k.x * omc);
    r.set(2, 0, -k.y * s + k.z * k.x * omc);
    r.set(0, 1, -k.z * s + k.x * k.y * omc);
    r.set(1, 1, c + k.y * k.y * omc);
    r.set(2, 1, k.x * s + k.z * k.y * omc);
    r.set(0, 2, k.y * s + k.x * k.z * omc);
    r.set(1, 2, -k.x * s + k.y * k.z * omc);
    r.set(2, 2, c + k.z * k.z * omc);
    append(r);
}

void Matrix3D::appendTranslation(double x, double y, double z) {
    // A translation after M only moves M's output: add to the position row-wise (w stays).
    for (int c = 0; c < 4; ++c) {
        // With a bottom row of 0, 0, 0, 1 only the last column has a non-zero w, so just the
        // position changes.
        double w = m_[c * 4 + 3];
        m_[c * 4 + 0] += x * w;
        m_[c * 4 + 1] += y * w;
        m_[c * 4 + 2] += z * w;
    }
}

void Matrix3D::appendScale(double sx, double sy, double sz) {
    for (int c = 0; c < 4; ++c) {
        // Whole rows are scaled, position included: an object at x = 10 with sx = 2 ends up at x =
        // 20.
        m_[c * 4 + 0] *= sx;
        m_[c * 4 + 1] *= sy;
        m_[c * 4 + 2] *= sz;
    }
}

bool Matrix3D::invert() {
    const auto& m = m_;
    // The a values are 2×2 minors of the first two columns, the b values those of the last two;
    // det pairs them up. Scaling by 2, 4, 5 gives a0 = 8, b5 = 5, det = 40, and r[0] = 4·5/40 =
    // 0.5.
    double a0 = m[0] * m[5] - m[1] * m[4], a1 = m[0] * m[6] - m[2] * m[4], a2 = m[0] * m[7] - m[3] * m[4];
    double a3 = m[1] * m[6] - m[2] * m[5], a4 = m[1] * m[7] - m[3] * m[5], a5 = m[2] * m[7] - m[3] * m[6];
    double b0 = m[8] * m[13] - m[9] * m[12], b1 = m[8] * m[14] - m[10] * m[12], b2 = m[8] * m[15] - m[11] * m[12];
    double b3 = m[9] * m[14] - m[10] * m[13], b4 = m[9] * m[15] - m[11] * m[13], b5 = m[10] * m[15] - m[11] * m[14];
    double det = a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0;
    // Only an exact zero counts as singular; a tiny determinant still goes through and gives very
    // large entries.
    if (det == 0 || !std::isfinite(det)) return false;
    double inv = 1 / det;
    // m refers to m_ itself, so results must collect here until the last old entry has been read.
    std::array<double, 16> r;
    r[0] = (m[5] * b5 - m[6] * b4 + m[7] * b3) * inv;
    r[1] = (-m[1] * b5 + m[2] * b4 - m[3] * b3) * inv;
    r[2] = (m[13] * a5 - m[14] * a4 + m[15] * a3) * inv;
    r[3] = (-m[9] * a5 + m[10] * a4 - m[11] * a3) * inv;
    r[4] = (-m[4] * b5 + m[6] * b2 - m[7] * b1) * inv;
    r[5] = (m[0] * b5 - m[2] * b2 + m[3] * b1) * inv;
    r[6] = (-m[12] * a5 + m[14] * a2 - m[15] * a1) * inv;
    r[7] = (m[8] * a5 - m[10] * a2 + m[11] * a1) * inv;
    r[8] = (m[4] * b4 - m[5] * b2 + m[7] * b0) * inv;
    r[9] = (-m[0] * b4 + m[1] * b2 - m[3] * b0) * inv;
    r[10] = (m[12] * a4 - m[13] * a2 + m[15] * a0) * inv;
    r[11] = (-m[8] * a4 + m[9] * a2 - m[11] * a0) * inv;
    r[12] = (-m[4] * b3 + m[5] * b1 - m[6] * b0) * inv;
    r[13] = (m[0] * b3 - m[1] * b1 + m[2] * b0) * inv;
    r[14] = (-m[12] * a3 + m[13] * a1 - m[14] * a0) * inv;
    r[15] = (m[8] * a3 - m[9] * a1 + m[10] * a0) * inv;
    m_ = r;
    return true;
}

void Matrix3D::setPosition(const Vector3D& p) {
    m_[12] = p.x;
    m_[13] = p.y;
    m_[14] = p.z;
}

Vector3D Matrix3D::transformVector(const Vector3D& v) const {
    // The bottom row is not applied and nothing is divided by w, so this suits affine matrices,
    // not projections.
    return {m_[0] * v.x + m_[4] * v.y + m_[8] * v.z + m_[12], m_[1] * v.x + m_[5] * v.y + m_[9] * v.z + m_[13],
            m_[2] * v.x + m_[6] * v.y + m_[10] * v.z + m_[14], 1};
}

Vector3D Matrix3D::deltaTransformVector(const Vector3D& v) const {
    return {m_[0] * v.x + m_[4] * v.y + m_[8] * v.z, m_[1] * v.x + m_[5] * v.y + m_[9] * v.z,
            m_[2] * v.x + m_[6] * v.y + m_[10] * v.z, 0};
}

bool Matrix3D::isFinite() const {
    for (double v : m_)
        if (!std::isfinite(v)) return false;
    return true;
}

} // namespace kit
