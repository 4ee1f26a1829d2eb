// Colours as the drawing code handles them: sRGB components in 0..1, unpremultiplied.
#pragma once

#include <algorithm>
#include <cstdint>

#include <cairo.h>

namespace baize::assetgen {

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

// Takes 0xRRGGBB; bits above the low 24 are ignored.
constexpr Rgb hexRgb(std::uint32_t hex) {
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0};
}

// t is not limited: 0 gives a, 1 gives b, and values outside that range extrapolate.
constexpr Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

constexpr Rgb scaled(Rgb c, double k) {
    return {c.r * k, c.g * k, c.b * k};
}

// Sums may exceed 1; callers that need a displayable colour pass the result through clamped.
constexpr Rgb added(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}

inline Rgb clamped(Rgb c) {
    return {std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0)};
}

// Rec. 709 weights, applied to the components as they are; they add up to 1, so white gives 1.
constexpr double luminance(Rgb c) {
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

inline void setSource(cairo_t* cr, Rgb c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

inline void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

}  // namespace baize::assetgen
