// Cues are computed per sample as a shaded cylinder: every design is a function of the
// position along the cue and the angle round it, so rings, points and patterns wrap round
// the cylinder instead of lying flat on it. Sections: profile and shared materials, the
// sixteen designs, the renderer.
#include "CueArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "Noise.h"
#include "Vec3.h"

namespace baize::assetgen {

namespace {

// What a design returns for one point of the surface; paintCue adds the light. The colour may
// exceed 1, since it is clamped only after shading.
struct Material {
    Rgb colour;
    double gloss = 0.3;     // strength of the white highlight
    double emissive = 0.0;  // glows regardless of light
    bool metal = false;     // reflections tinted by the colour, strong contrast
};

// Where each part of the cue starts, in pixels of a 500-px cue.
constexpr double kFerruleStart = 4.5;
constexpr double kShaftStart = 15;
constexpr double kJointStart = 262;
constexpr double kForearmStart = 270;
constexpr double kWrapStart = 378;
constexpr double kSleeveStart = 448;
constexpr double kBumperStart = 492;

// The functions take x in pixels of the 500-px cue and phi in radians round it: 0 faces the
// viewer, negative is the upper side, and the visible half runs from -pi/2 to pi/2. The trim is
// one fixed material for the joint and the thin rings between sections.
struct CueDesign {
    std::function<Material(double x, double phi)> forearm;
    std::function<Material(double x, double phi)> wrap;
    std::function<Material(double x, double phi)> sleeve;
    Material trim;
};

Material plain(Rgb c, double gloss = 0.35) {
    return {c, gloss, 0, false};
}

// Grain lines run along the cue as a sine of phi, bent by low-frequency noise so that they wander.
Material wood(double x, double phi, Rgb light, Rgb dark, std::uint32_t seed) {
    const double warp = fractalNoise(x * 0.02, phi * 1.5, seed, 3) * 3.0;
    // Cubing narrows the bright peaks of the sine into thin lines. The mix below then runs from
    // 0.25 to 0.85, so neither wood colour appears pure.
    const double rings = std::pow(0.5 + 0.5 * std::sin(phi * 9.0 + warp + x * 0.01), 3.0);
    const double fibre = valueNoise(x * 0.6, phi * 20, seed + 1);
    return plain(scaled(mix(light, dark, 0.25 + 0.6 * rings), 1.0 + 0.04 * fibre), 0.4);
}

Material linen(double x, double phi, Rgb colour) {
    // The product of two sines gives a chequered weave that lightens and darkens the colour by up
    // to 18 %.
    const double weave = std::sin(x * 2.2) * std::sin(phi * 14.0);
    return plain(scaled(colour, 1.0 + 0.18 * weave), 0.08);
}

// A pointed inlay: four points whose tips reach towards the tip of the cue.
bool inPoint(double x, double phi, double base, double tip, double halfWidth) {
    if (x < base || x > tip) return false;
    const double along = (tip - x) / (tip - base);               // 1 at the base, 0 at the tip
    // The offset from the nearest multiple of pi/2, at most pi/4 either way, so one point faces
    // the viewer and the two beside it are cut by the outline.
    const double a = std::remainder(phi, std::numbers::pi / 2);  // four points round the cue
    // The width shrinks evenly from base to tip: with 270, 352 and 0.72, the half-width at x = 311
    // is 0.36 rad.
    return std::fabs(a) < halfWidth * along;
}

// Rings repeat from start on: 276, 14 and 4 give 276 to 280, 290 to 294 and so on. fmod takes the
// sign of x - start, and the k >= 0 test turns negative remainders away.
bool inRing(double x, double start, double period, double width) {
    const double k = std::fmod(x - start, period);
    return k >= 0 && k < width;
}

Material chrome(double phi, Rgb tint) {
    // A polished surface shows the room: a bright band above, a dark band below the middle.
    const double band = 0.55 + 0.65 * std::exp(-std::pow((phi + 0.55) / 0.22, 2)) -
                        0.35 * std::exp(-std::pow((phi - 0.35) / 0.3, 2));
    return {scaled(tint, band), 0.9, 0.0, true};
}

// Scales are cells 7 px long and 0.7 rad wide. Odd rows shift by half a cell, so each scale sits
// between two of the next row.
Material scales(double x, double phi, Rgb dark, Rgb light) {
    const double row = std::floor(x / 7.0);
    const double offset = std::fmod(row, 2.0) * 0.35;
    const double cellPhi = std::remainder(phi * 1.0 + offset, 0.7);
    const double cellX = std::fmod(x, 7.0) / 7.0;  // 0 at the scale's tip end
    // Distance from the middle of the scale's far end, 1 at its border: halfway along the centre
    // line it is 0.5, an even mix of light and dark.
    const double edge = std::hypot(cellPhi / 0.35, 1.0 - cellX);
    return {mix(light, dark, std::clamp(edge, 0.0, 1.0)), 0.55, 0.0, false};
}

// The lambdas must capture by value: they live on in the returned design after the local colours
// are gone. An index without a case of its own gets the last design.
CueDesign designFor(int index) {
    const Rgb ivory = hexRgb(0xF1EBDD);
    const Rgb black = hexRgb(0x121212);
    const Rgb silver = hexRgb(0xC9CED5);
    const Rgb gold = hexRgb(0xE2B33C);
    switch (index) {
        case 0: {  // house: rosewood butt with maple points
            const Rgb rose = hexRgb(0x5B2716), roseDark = hexRgb(0x36140A);
            const Rgb maple = hexRgb(0xE6CC98);
            return {[=](double x, double phi) {
                        // The inlay is tested first, so the wood shows only where no point covers
                        // it.
                        if (inPoint(x, phi, kForearmStart, 352, 0.72)) return plain(maple, 0.4);
                        return wood(x, phi, rose, roseDark, 11);
                    },
                    [=](double x, double phi) { return linen(x, phi, hexRgb(0x2A1D16)); },
                    [=](double x, double phi) { return wood(x, phi, rose, roseDark, 12); },
                    plain(ivory, 0.5)};
        }
        case 1:  // blackwhite: black with white rings
            return {[=](double x, double) {
                        return plain(inRing(x, kForearmStart + 6, 14, 4) ? ivory : black, 0.6);
                    },
                    [=](double x, double phi) { return linen(x, phi, hexRgb(0xE9E9E9)); },
                    [=](double x, double) {
                        return plain(inRing(x, kSleeveStart + 8, 18, 4) ? ivory : black, 0.6);
                    },
                    plain(ivory, 0.5)};
        case 2: {  // bluelightning: navy with a light-blue zigzag
            const Rgb navy = hexRgb(0x0C1B46), bolt = hexRgb(0x86DCFF);
            auto lightning = [=](double x, double phi) {
                // A triangle wave between 0.55 and -0.55 rad: the bolt is at 0.55 where x is a
                // multiple of 22 and at -0.55 halfway between.
                const double zig = 0.55 * (2.0 * std::fabs(std::fmod(x / 22.0, 1.0) - 0.5) * 2 - 1);
                // The period of pi puts a second bolt on the opposite side of the cue.
                const double d = std::fabs(std::remainder(phi - zig, std::numbers::pi));
                if (d < 0.12) return Material{bolt, 0.5, 0.45, false};
                // The glow is 1 at the bolt's edge and fades over a few tenths of a radian, so
                // bolt and navy do not meet abruptly.
                const double glow = std::exp(-std::pow((d - 0.12) / 0.18, 2));
                return Material{mix(navy, hexRgb(0x2F6FD6), glow * 0.7), 0.55, 0.0, false};
            };
            return {lightning,
                    [=](double x, double phi) { return linen(x, phi, hexRgb(0x101522)); },
                    lightning, plain(bolt, 0.5)};
        }
        case 3: {  // protonpink: glowing pink
            auto glow = [](double x, double phi) {
                const double pulse = 0.5 + 0.5 * std::sin(x * 0.25 + phi * 2.0);
                // Squaring the pulse leaves more of the darker pink and keeps the light bands
                // narrow. They run diagonally, as x and phi share one sine.
                const Rgb c = mix(hexRgb(0xC81C7C), hexRgb(0xFF8FD2), pulse * pulse);
                return Material{c, 0.5, 0.35, false};
            };
            return {glow, [](double x, double phi) { return linen(x, phi, hexRgb(0x4A0F31)); },
                    glow, plain(hexRgb(0xFFE3F3), 0.6)};
        }
        case 4: {  // purplechrome: metallic purple
            auto metal = [](double, double phi) { return chrome(phi, hexRgb(0x8A45D0)); };
            return {metal, [](double x, double phi) { return linen(x, phi, hexRgb(0x1A1420)); },
                    metal, chrome(0.0, silver)};
        }
        case 5: {  // wood: walnut grain with pearl inlays
            const Rgb walnut = hexRgb(0x7A4B26), walnutDark = hexRgb(0x3F2210);
            auto inlaid = [=](double x, double phi, double start) {
                // The offset from the middle of a 26-px cell; on the forearm the first inlay is
                // centred at 270 + 13 = 283.
                const double cell = std::fmod(x - start, 26.0) - 13.0;
                const double a = std::remainder(phi, std::numbers::pi / 2);
                // The sum of the two shares bounds a diamond 12 px long and 0.6 rad wide.
                if (std::fabs(cell) / 6.0 + std::fabs(a) / 0.3 < 1.0) {
                    return plain(
                        mix(hexRgb(0xF4F0E6), hexRgb(0xBFD8E0), 0.5 + 0.5 * std::sin(x * 0.9)),
                        0.7);
                }
                return wood(x, phi, walnut, walnutDark, 21);
            };
            return {[=](double x, double phi) { return inlaid(x, phi, kForearmStart); },
                    [=](double x, double phi) { return linen(x, phi, hexRgb(0x4A2C17)); },
                    [=](double x, double phi) { return inlaid(x, phi, kSleeveStart); },
                    plain(hexRgb(0xC8A24A), 0.6)};
        }
        case 6: {  // dungeon: stone grey with iron bands
            auto stone = [](double x, double phi) {
                if (inRing(x, kForearmStart + 20, 40, 6) || inRing(x, kSleeveStart + 18, 40, 6)) {
                    // Rivets repeat every 0.8 rad round the cue and sit midway in a 6-px band: in
                    // the one from 290 to 296 they cover 291.8 to 294.2.
                    const bool rivet = std::fabs(std::remainder(phi, 0.8)) < 0.16 &&
                                       std::fabs(std::fmod(x - kForearmStart - 20, 40.0) - 3) < 1.2;
                    return Material{rivet ? hexRgb(0x8C8C90) : hexRgb(0x3A3A3E), 0.45, 0, true};
                }
                const double blotch = fractalNoise(x * 0.08, phi * 2.5, 61, 4);
                return plain(scaled(hexRgb(0x77766F), 1.0 + 0.28 * blotch), 0.15);
            };
            return {stone, [](double x, double phi) { return linen(x, phi, hexRgb(0x2B2B2B)); },
                    stone, Material{hexRgb(0x4A4A4E), 0.5, 0, true}};
        }
        case 7: {  // darkknight: black and silver
            auto knight = [=](double x, double phi) {
                if (inPoint(x, phi, kForearmStart, 348, 0.6)) return chrome(phi, silver);
                // The period of 200 is longer than the forearm, so just one ring shows, from 358
                // to 362.
                if (inRing(x, kForearmStart + 88, 200, 4)) return chrome(phi, silver);
                return plain(black, 0.65);
            };
            auto sleeve = [=](double x, double phi) {
                if (inRing(x, kSleeveStart + 10, 12, 3)) return chrome(phi, silver);
                return plain(black, 0.65);
            };
            return {knight, [](double x, double phi) { return linen(x, phi, hexRgb(0x161616)); },
                    sleeve, chrome(0, silver)};
        }
        case 8: {  // meangreen: neon green with black streaks
            auto neon = [=](double x, double phi) {
                // Noise shifts the phase so the streaks curl. An undisturbed sine of this length,
                // about 57 px, is above 0.75 for roughly 23 % of each wave, which sets the share
                // of black.
                const double streak = std::sin(x * 0.11 + 2.0 * fractalNoise(x * 0.03, phi, 81, 2));
                if (streak > 0.75) return plain(black, 0.6);
                return Material{hexRgb(0x3CFF1A), 0.5, 0.3, false};
            };
            return {neon, [](double x, double phi) { return linen(x, phi, hexRgb(0x0E140C)); },
                    neon, plain(black, 0.6)};
        }
        case 9: {  // emeraldgem: emerald facets
            auto gem = [=](double x, double phi) {
                // Facets are cells 12 px long and 0.45 rad wide, and each row turns 0.25 rad
                // further so their edges do not line up.
                const double fx = std::floor(x / 12.0);
                const double fp = std::floor((phi + fx * 0.25) / 0.45);
                const double facet = latticeNoise(static_cast<long>(fx), static_cast<long>(fp), 91);
                Rgb c = scaled(hexRgb(0x0F9A62), 0.8 + 0.35 * facet);
                // Only facets with the highest noise values get this pale flash.
                if (facet > 0.85) c = mix(c, hexRgb(0xB8FFE0), 0.6);
                return Material{c, 0.85, 0.05, false};
            };
            return {gem, [](double x, double phi) { return linen(x, phi, hexRgb(0x0B1A13)); }, gem,
                    Material{gold, 0.7, 0, true}};
        }
        case 10: {  // combatcamo
            auto camo = [](double x, double phi) {
                const double n1 = fractalNoise(x * 0.05, phi * 1.4, 101, 3);
                // A seed and offset of its own keep the brown patches independent of the green
                // ones.
                const double n2 = fractalNoise(x * 0.07 + 40, phi * 1.8, 102, 3);
                Rgb c = hexRgb(0x6B6A3A);
                // Later tests overwrite earlier ones: brown covers green, and sand covers both.
                if (n1 > 0.15) c = hexRgb(0x3E4A23);
                if (n2 > 0.25) c = hexRgb(0x5A4128);
                if (n1 < -0.3) c = hexRgb(0xB3A67A);
                return plain(c, 0.12);
            };
            return {camo, [](double x, double phi) { return linen(x, phi, hexRgb(0x3B3F22)); },
                    camo, plain(hexRgb(0x1C1C14), 0.3)};
        }
        case 11: {  // rosebud: red roses on pink
            auto roses = [](double x, double phi) {
                const double cellX = std::remainder(x, 20.0);
                // The added 10 makes the row change midway between two roses, in step with
                // remainder, which centres them on multiples of 20. Otherwise the shift by half a
                // cell would cut through a flower.
                const double row = std::floor((x + 10) / 20.0);
                const double cellP = std::remainder(phi + row * 0.7, 1.4);
                // Scales both axes so that a rose 11 px long and 0.9 rad wide becomes a unit
                // circle.
                const double r = std::hypot(cellX / 5.5, cellP / 0.45);
                if (r < 1.0) {
                    // Radius and angle in one sine give a spiral. The angle's factor must stay
                    // whole, or a seam would show where atan2 jumps from pi to -pi.
                    const double swirl = std::sin(r * 9.0 - std::atan2(cellP, cellX) * 1.0);
                    return plain(mix(hexRgb(0xB0102A), hexRgb(0xE8405A), 0.5 + 0.5 * swirl), 0.5);
                }
                // Three leaves, at angles 0, 2.1 and -2.1 and each 1 rad wide, in a thin ring just
                // outside the flower.
                if (r < 1.35 && std::fabs(std::remainder(std::atan2(cellP, cellX), 2.1)) < 0.5) {
                    return plain(hexRgb(0x2E7D32), 0.4);
                }
                return plain(hexRgb(0xF4A6C4), 0.45);
            };
            return {roses, [](double x, double phi) { return linen(x, phi, hexRgb(0x8E0F26)); },
                    roses, plain(ivory, 0.5)};
        }
        case 12: {  // reddragon: red scales
            auto dragon = [](double x, double phi) {
                return scales(x, phi, hexRgb(0x5A0808), hexRgb(0xE3412A));
            };
            return {dragon, [](double x, double phi) { return linen(x, phi, hexRgb(0x1A0A08)); },
                    dragon, Material{gold, 0.7, 0, true}};
        }
        case 13: {  // royalblue: royal blue with gold rings
            auto royal = [=](double x, double phi) {
                if (inRing(x, kForearmStart + 12, 30, 3) || inRing(x, kSleeveStart + 8, 14, 3)) {
                    return chrome(phi, gold);
                }
                return plain(hexRgb(0x2143C4), 0.65);
            };
            return {royal, [](double x, double phi) { return linen(x, phi, hexRgb(0x101A4A)); },
                    royal, chrome(0, gold)};
        }
        case 14: {  // flamethrower: flames licking towards the tip
            auto flames = [=](double x, double phi) {
                // Each decorated section burns from its butt end towards the tip.
                const double reach = x < kWrapStart
                                         ? (x - kForearmStart) / (kWrapStart - kForearmStart)
                                         : (x - kSleeveStart) / (kBumperStart - kSleeveStart);
                const double lick = fractalNoise(x * 0.045, phi * 2.2, 141, 3);
                // With no noise, a reach of 0.3 gives heat 0.18 and stays black, while 0.5 gives
                // 0.4 and burns dark red. The noise moves that limit back and forth, which shapes
                // the tongues.
                const double heat = reach * 1.1 + lick * 0.7 - 0.15;
                if (heat < 0.25) return plain(black, 0.6);
                const double t = std::clamp((heat - 0.25) / 0.9, 0.0, 1.0);
                // Two gradients that meet in the same orange at t = 0.5, so no step shows.
                const Rgb c = t < 0.5 ? mix(hexRgb(0xB3160C), hexRgb(0xFF7A00), t / 0.5)
                                      : mix(hexRgb(0xFF7A00), hexRgb(0xFFE066), (t - 0.5) / 0.5);
                return Material{c, 0.45, 0.25, false};
            };
            return {flames, [](double x, double phi) { return linen(x, phi, hexRgb(0x141414)); },
                    flames, chrome(0, silver)};
        }
        default: {  // killer: black with red chevrons pointing to the tip
            auto chevrons = [=](double x, double phi) {
                // Moving away from phi = 0 shifts the stripe to larger x, so its peak faces the
                // tip. The added 26 * 8 is a whole number of periods: it keeps the value positive
                // without moving the pattern.
                const double k = std::fmod(
                    x + 26.0 * 8 - std::fabs(std::remainder(phi, std::numbers::pi)) * 9.0, 26.0);
                if (k < 8) return plain(hexRgb(0xD2161A), 0.6);
                return plain(black, 0.65);
            };
            return {chevrons,
                    [](double x, double phi) {
                        // The wrap alternates in 6-px bands of red and near black.
                        return linen(x, phi,
                                     std::fmod(x, 12.0) < 6 ? hexRgb(0x8E0E10) : hexRgb(0x161616));
                    },
                    chevrons, plain(hexRgb(0xD2161A), 0.6)};
        }
    }
}

// Half the thickness at x. The butt fills the picture's height and the tip 46 % of it: for a
// height of 20 the radius goes from 4.6 through about 7.5 at the middle to 10.
double radiusAt(double x, double length, double height) {
    const double tip = height * 0.23, butt = height / 2;
    return tip + (butt - tip) * std::pow(std::clamp(x / length, 0.0, 1.0), 0.9);
}

// Walks from tip to bumper. Each test relies on the ones before it having failed, so the order of
// the limits matters.
Material materialAt(const CueDesign& design, double x, double phi, double length, int seed) {
    // Designs therefore look alike at each size: on a 1000-px cue, x = 600 becomes 300, in the
    // forearm.
    const double u = x * 500.0 / length;  // design space is a 500-px cue
    if (u < kFerruleStart) {
        const double chalk = latticeNoise(static_cast<long>(u * 4), static_cast<long>(phi * 8), 7);
        return plain(mix(hexRgb(0x2F5FC4), hexRgb(0x6F97E6), 0.5 + 0.5 * chalk), 0.05);
    }
    if (u < kShaftStart) return plain(hexRgb(0xF5F3EE), 0.55);
    if (u < kJointStart) {
        // The seed differs per cue, so the shafts do not share one grain.
        const double fibre = valueNoise(u * 0.05, phi * 10, static_cast<std::uint32_t>(seed));
        // 247 is the shaft's length, 262 - 15, so the blend runs from 0 at the ferrule to 1 at the
        // joint.
        return plain(scaled(mix(hexRgb(0xEAD5A8), hexRgb(0xD9BB86), (u - kShaftStart) / 247),
                            1.0 + 0.035 * fibre),
                     0.35);
    }
    if (u < kForearmStart) {
        if (u < kJointStart + 1.5 || u > kForearmStart - 1.5) return plain(hexRgb(0x1A1A1A), 0.5);
        return design.trim;
    }
    // The last 3 px of the forearm go to a trim ring, and likewise at the end of the wrap.
    if (u < kWrapStart - 3) return design.forearm(u, phi);
    if (u < kWrapStart) return design.trim;
    if (u < kSleeveStart - 3) return design.wrap(u, phi);
    if (u < kSleeveStart) return design.trim;
    if (u < kBumperStart) return design.sleeve(u, phi);
    return plain(hexRgb(0x141414), 0.15);
}

}  // namespace

// The order must match the case numbers in designFor; the last name belongs to its default case.
std::vector<std::string> cueNames() {
    return {"house",     "blackwhite", "bluelightning", "protonpink", "purplechrome", "wood",
            "dungeon",   "darkknight", "meangreen",     "emeraldgem", "combatcamo",   "rosebud",
            "reddragon", "royalblue",  "flamethrower",  "killer"};
}

Raster paintCue(const ArtContext&, int width, int height, int index) {
    const CueDesign design = designFor(index);
    Raster out(width, height);
    const Vec3 light = normalized({0.4, 0.4, 1.0});
    // Halfway between the light and the viewer, who looks along z. A normal close to it reflects
    // the light to the viewer, which places the highlight.
    const Vec3 half = normalized(light + Vec3{0, 0, 1});
    const double centre = height / 2.0;
    constexpr int kSamples = 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb sum{};
            int covered = 0;
            for (int j = 0; j < kSamples; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    const double sx = x + (i + 0.5) / kSamples;
                    const double sy = y + (j + 0.5) / kSamples;
                    const double r = radiusAt(sx, width, height);
                    const double t = (sy - centre) / r;  // -1 top, +1 bottom
                    // Samples outside the outline add neither colour nor coverage; this also keeps
                    // asin and the square root below within their domains.
                    if (std::fabs(t) > 1.0) continue;
                    const double phi = std::asin(t);
                    const Material m = materialAt(design, sx, phi, width, index + 1);
                    // Image rows run down while y points up, hence -t. The taper is left out, so
                    // the normal has no x part.
                    const Vec3 normal{0, -t, std::sqrt(1 - t * t)};
                    const double lambert = std::max(0.0, dot(normal, light));
                    const double glint = std::pow(std::max(0.0, dot(normal, half)), 30.0);
                    // 0.4 is the light that reaches every side; emissive adds to it and so
                    // brightens the shaded side too.
                    Rgb c = scaled(m.colour, 0.4 + 0.7 * lambert + m.emissive);
                    // Metal reflects in a tone between its own colour and white, other materials
                    // in pure white.
                    const Rgb highlight = m.metal ? mix(m.colour, {1, 1, 1}, 0.5) : Rgb{1, 1, 1};
                    c = added(c, scaled(highlight, m.gloss * glint));
                    // Clamped per sample, so one very bright sample cannot outweigh the others in
                    // the average.
                    sum = added(sum, clamped(c));
                    ++covered;
                }
            }
            if (covered > 0) {
                // The colour is averaged over covered samples only and coverage goes into alpha:
                // with 8 of 16 samples covered, the pixel keeps its full colour at alpha 0.5, and
                // no dark fringe forms at the edge.
                out.setPixel(x, y, scaled(sum, 1.0 / covered),
                             static_cast<double>(covered) / (kSamples * kSamples));
            }
        }
    }
    out.markDirty();
    return out;
}

}  // namespace baize::assetgen
