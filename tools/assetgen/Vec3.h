// A small 3-vector for the ball and cue shading.
#pragma once

#include <cmath>

namespace baize::assetgen {

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vec3 operator*(Vec3 a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
constexpr double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 normalized(Vec3 a) {
    const double len = std::sqrt(dot(a, a));
    return len > 0 ? a * (1.0 / len) : a;
}

// A rotation as three orthonormal rows: ball = rows * view.
struct Rotation {
    Vec3 row0{1, 0, 0};
    Vec3 row1{0, 1, 0};
    Vec3 row2{0, 0, 1};

    Vec3 apply(Vec3 v) const { return {dot(row0, v), dot(row1, v), dot(row2, v)}; }
};

// Rotation about a unit axis by an angle in radians (Rodrigues).
inline Rotation rotationAbout(Vec3 axis, double angle) {
    const Vec3 a = normalized(axis);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1 - c;
    return {{t * a.x * a.x + c, t * a.x * a.y - s * a.z, t * a.x * a.z + s * a.y},
            {t * a.x * a.y + s * a.z, t * a.y * a.y + c, t * a.y * a.z - s * a.x},
            {t * a.x * a.z - s * a.y, t * a.y * a.z + s * a.x, t * a.z * a.z + c}};
}

inline Rotation compose(const Rotation& first, const Rotation& then) {
    // (then * first) applied to v == then.apply(first.apply(v))
    auto column = [&](int i) {
        const Vec3 e{i == 0 ? 1.0 : 0.0, i == 1 ? 1.0 : 0.0, i == 2 ? 1.0 : 0.0};
        return then.apply(first.apply(e));
    };
    const Vec3 c0 = column(0), c1 = column(1), c2 = column(2);
    return {{c0.x, c1.x, c2.x}, {c0.y, c1.y, c2.y}, {c0.z, c1.z, c2.z}};
}

}  // namespace baize::assetgen
