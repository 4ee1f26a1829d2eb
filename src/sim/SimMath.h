#pragma once
// SimMath: the arithmetic shared by the simulation's classes, each operation written in the
// one order that every client uses. A shot is replayed on every client and the rest
// positions must agree to the bit, so sums run x, then y, then z, products are formed before
// the sums that use them, and nothing here may be rewritten into an algebraically equal
// form. These match CVector's Dot, Magnitude2 and Magnitude exactly, without touching its
// scratch fields, so the inner loops can use plain locals.
#include "kit/Geom.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace simmath {

inline double dot(const kit::Vector3D& a, const kit::Vector3D& b) {
    return (a.x * b.x + a.y * b.y) + a.z * b.z;
}
inline double mag2(const kit::Vector3D& v) { return (v.x * v.x + v.y * v.y) + v.z * v.z; }
inline double mag(const kit::Vector3D& v) { return std::sqrt(mag2(v)); }

inline void set(kit::Vector3D& v, double x, double y, double z) {
    v.x = x;
    v.y = y;
    v.z = z;
}
inline void copy(kit::Vector3D& to, const kit::Vector3D& from) {
    to.x = from.x;
    to.y = from.y;
    to.z = from.z;
}
inline void zero(kit::Vector3D& v) { set(v, 0, 0, 0); }
// to = a − b
inline void sub(kit::Vector3D& to, const kit::Vector3D& a, const kit::Vector3D& b) {
    to.x = a.x - b.x;
    to.y = a.y - b.y;
    to.z = a.z - b.z;
}
// v += a
inline void addTo(kit::Vector3D& v, const kit::Vector3D& a) {
    v.x += a.x;
    v.y += a.y;
    v.z += a.z;
}
// v −= a
inline void subFrom(kit::Vector3D& v, const kit::Vector3D& a) {
    v.x -= a.x;
    v.y -= a.y;
    v.z -= a.z;
}
// v ×= s
inline void scale(kit::Vector3D& v, double s) {
    v.x *= s;
    v.y *= s;
    v.z *= s;
}
// to = v × s
inline void scaled(kit::Vector3D& to, const kit::Vector3D& v, double s) {
    to.x = v.x * s;
    to.y = v.y * s;
    to.z = v.z * s;
}

// A min through which a NaN on either side passes as NaN (std::min would quietly return one
// of the operands, depending on their order).
inline double minOf(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    return b < a ? b : a;
}

// 32-bit counters that wrap instead of overflowing into undefined behaviour.
inline std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t wrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

inline bool finite(const kit::Vector3D& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace simmath
