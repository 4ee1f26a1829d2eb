/*
 * Recolours the blue cloth by going through hue, saturation and value. tintedCloth measures how a
 * target cloth differs from the base blue, applies that difference to the given colour and
 * converts back; the picture version repeats this per pixel.
 */
#include "ClothTint.h"

#include <algorithm>
#include <cmath>

#include "UiStyle.h"

namespace baize::assetgen {

namespace {

struct Hsv {
    double h, s, v;
};

// Hue comes out in degrees from 0 up to 360. Greys have no hue and get 0; black also gets
// saturation 0 instead of a division by zero.
Hsv toHsv(Rgb c) {
    const double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    const double d = mx - mn;
    double h = 0;
    if (d > 0) {
        if (mx == c.r) {
            h = std::fmod((c.g - c.b) / d, 6.0);
        } else if (mx == c.g) {
            h = (c.b - c.r) / d + 2;
        } else {
            h = (c.r - c.g) / d + 4;
        }
        h *= 60;
        // Reds that lean to blue come out negative: (1, 0, 0.5) gives -30, which becomes 330.
        if (h < 0) h += 360;
    }
    return {h, mx > 0 ? d / mx : 0, mx};
}

Rgb fromHsv(Hsv x) {
    const double c = x.v * x.s;
    const double hp = std::fmod(x.h / 60.0, 6.0);
    // The second strongest component. For hue 90 at full saturation and value, hp is 1.5 and q is
    // 0.5, giving (0.5, 1, 0).
    const double q = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
    Rgb r;
    if (hp < 1)
        r = {c, q, 0};
    else if (hp < 2)
        r = {q, c, 0};
    else if (hp < 3)
        r = {0, c, q};
    else if (hp < 4)
        r = {0, q, c};
    else if (hp < 5)
        r = {q, 0, c};
    else
        r = {c, 0, q};
    const double m = x.v - c;
    return {r.r + m, r.g + m, r.b + m};
}

struct Cloth {
    const char* name;
    Rgb colour;
};

// The position is the cloth index, and entry 0 must stay the base that tintedCloth measures from.
constexpr Cloth kCloths[kClothCount] = {
    {"Blue", ui::kCloth},           {"Cyan", hexRgb(0x508CAA)},      {"Teal", hexRgb(0x006F62)},
    {"Green", hexRgb(0x198B1E)},    {"Rust", hexRgb(0x804F00)},      {"Brown", hexRgb(0x67350E)},
    {"Purple I", hexRgb(0x6B42B6)}, {"Purple II", hexRgb(0x81417B)}, {"Peach", hexRgb(0x894636)},
    {"Metal", hexRgb(0x3E5676)}};

}  // namespace

std::string clothName(int cloth) {
    return kCloths[cloth].name;
}
Rgb clothColour(int cloth) {
    return kCloths[cloth].colour;
}

Rgb tintedCloth(Rgb colour, int cloth) {
    // Skips the conversion, so the base cloth keeps its exact colours.
    if (cloth == 0) return colour;
    const Hsv base = toHsv(ui::kCloth);
    const Hsv target = toHsv(kCloths[cloth].colour);
    Hsv c = toHsv(colour);
    // Adding 360 keeps the sum from going negative, as fmod would keep the minus sign.
    c.h = std::fmod(c.h + target.h - base.h + 360.0, 360.0);
    // Saturation and value scale by ratio, so the base colour must be neither grey nor black.
    c.s = std::clamp(c.s * target.s / base.s, 0.0, 1.0);
    c.v = std::clamp(c.v * target.v / base.v, 0.0, 1.0);
    return fromHsv(c);
}

Raster tintedClothPicture(const Raster& cloth, int clothIndex) {
    Raster out = cloth.copy();
    out.transformPixels([&](int, int, Rgb& c, double&) { c = tintedCloth(c, clothIndex); });
    return out;
}

}  // namespace baize::assetgen
