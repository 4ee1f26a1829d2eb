#pragma once
// Matrix3D: a 4×4 transform of the 3D subset (meshes, the camera, the ball orientations).
//
// Points are columns: p' = M·p with p = (x, y, z, 1). Each append* operation applies after
// what the matrix already holds (M becomes op·M), so a rotation appended and then a
// translation appended first turns an object about the origin and then moves it.
// Entries are kept column-major (the constructor's raw array too): 12, 13, 14 are the position.
#include "Geom.h"

#include <array>
#include <memory>

namespace kit {

class Matrix3D {
public:
    Matrix3D();  // identity
    explicit Matrix3D(const std::array<double, 16>& rawColumnMajor);
    static std::shared_ptr<Matrix3D> create() { return std::make_shared<Matrix3D>(); }

    void identity();
    // this ← m · this (m applies after).
    void append(const Matrix3D& m);
    // Degrees about an axis through the origin. The axis is normalised first; a zero or
    // non-finite axis leaves the matrix as it is (traced). Rodrigues:
    // v' = v cos θ + (k×v) sin θ + k(k·v)(1 − cos θ).
    void appendRotation(double degrees, const Vector3D& axis);
    void appendTranslation(double x, double y, double z);
    void appendScale(double sx, double sy, double sz);
    Matrix3D clone() const { return *this; }
    void copyFrom(const Matrix3D& m) { m_ = m.m_; }
    // Inverts in place; false (and unchanged) when singular or not finite.
    bool invert();

    Vector3D position() const { return {m_[12], m_[13], m_[14], 1}; }
    void setPosition(const Vector3D& p);
    // M·(x, y, z, 1); w of the result is 1.
    Vector3D transformVector(const Vector3D& v) const;
    // The linear part only (directions, normals of unscaled meshes).
    Vector3D deltaTransformVector(const Vector3D& v) const;

    // Entry at row r, column c (0..3).
    double at(int r, int c) const { return m_[c * 4 + r]; }
    void set(int r, int c, double v) { m_[c * 4 + r] = v; }
    bool isFinite() const;

    bool operator==(const Matrix3D&) const = default;

private:
    std::array<double, 16> m_;
};

} // namespace kit
