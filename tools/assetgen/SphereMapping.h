// The equirectangular layout of ball textures, shared by the generator, the asset tests and
// the sphere renderer: u = longitude (0..1 round the y axis), v = 0 at the north pole (top
// row), poles on the ball's y axis. A texel's centre is ((x + 0.5) / W, (y + 0.5) / H).
//
//   longitude = 2*pi*u            latitude = pi/2 - pi*v
//   point     = (cos(lat)*sin(lon), sin(lat), cos(lat)*cos(lon))
//
// Seen from outside, longitude grows to the right and v grows downwards, so a number disc
// reads the right way round in the texture and on the ball.
#pragma once

#include <cmath>

namespace baize::assetgen {

struct SpherePoint {
    double x;
    double y;
    double z;
};

inline constexpr double kPi = 3.14159265358979323846;

inline SpherePoint sphereFromUV(double u, double v) {
    const double lon = 2.0 * kPi * u;
    const double lat = kPi / 2.0 - kPi * v;
    return {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
}

// Texture row (0-based, may be fractional) of a latitude in degrees, for a map `height` tall.
inline double rowOfLatitude(double latitudeDegrees, int height) {
    return (90.0 - latitudeDegrees) / 180.0 * height - 0.5;
}

// Texture column of a longitude in degrees, for a map `width` wide.
inline double columnOfLongitude(double longitudeDegrees, int width) {
    return longitudeDegrees / 360.0 * width - 0.5;
}

// Ball design constants that the textures and their tests agree on.
inline constexpr double kStripeHalfWidthDegrees = 33.0;
inline constexpr double kNumberDiscRadiusDegrees = 20.0;
inline constexpr double kNumberDiscLongitudes[2] = {90.0, 270.0};

}  // namespace baize::assetgen
