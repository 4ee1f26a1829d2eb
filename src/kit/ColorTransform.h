#pragma once
// ColorTransform: c' = c·multiplier + offset per channel, offsets in 0..255 units.
#include <algorithm>
#include <cstdint>

namespace kit {

struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    ColorTransform() = default;
    ColorTransform(double rm, double gm, double bm, double am, double ro = 0, double go = 0,
                   double bo = 0, double ao = 0)
        : redMultiplier(rm), greenMultiplier(gm), blueMultiplier(bm), alphaMultiplier(am),
          redOffset(ro), greenOffset(go), blueOffset(bo), alphaOffset(ao) {}

    // Setting a colour makes every pixel that colour: RGB offsets from its bytes, RGB
    // multipliers 0. Reading packs the offsets back.
    std::uint32_t color() const {
        auto b = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)) & 0xFF; };
        return (b(redOffset) << 16) | (b(greenOffset) << 8) | b(blueOffset);
    }
    void setColor(std::uint32_t rgb) {
        redOffset = (rgb >> 16) & 0xFF; greenOffset = (rgb >> 8) & 0xFF; blueOffset = rgb & 0xFF;
        redMultiplier = greenMultiplier = blueMultiplier = 0;
    }

    // this applied after `inner` (the parent's transform applied to the child's result).
    ColorTransform concat(const ColorTransform& inner) const {
        ColorTransform r;
        r.redMultiplier = redMultiplier * inner.redMultiplier;
        r.greenMultiplier = greenMultiplier * inner.greenMultiplier;
        r.blueMultiplier = blueMultiplier * inner.blueMultiplier;
        r.alphaMultiplier = alphaMultiplier * inner.alphaMultiplier;
        r.redOffset = inner.redOffset * redMultiplier + redOffset;
        r.greenOffset = inner.greenOffset * greenMultiplier + greenOffset;
        r.blueOffset = inner.blueOffset * blueMultiplier + blueOffset;
        r.alphaOffset = inner.alphaOffset * alphaMultiplier + alphaOffset;
        return r;
    }

    bool isIdentity() const { return *this == ColorTransform(); }
    // Only the alpha multiplier differs from identity: drawable with a plain paint alpha.
    bool isAlphaOnly() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && redOffset == 0 &&
               greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    bool operator==(const ColorTransform&) const = default;

    // A colour's RGB bytes through the transform.
    std::uint32_t applyToRgb(std::uint32_t rgb) const {
        return (std::uint32_t(channel((rgb >> 16) & 0xFF, redMultiplier, redOffset)) << 16) |
               (std::uint32_t(channel((rgb >> 8) & 0xFF, greenMultiplier, greenOffset)) << 8) |
               std::uint32_t(channel(rgb & 0xFF, blueMultiplier, blueOffset));
    }
    // An alpha in [0, 1] through the transform, clamped.
    double applyToAlpha(double a) const {
        return std::clamp(a * alphaMultiplier + alphaOffset / 255.0, 0.0, 1.0);
    }

    // Applies to one un-premultiplied channel value, clamped and rounded half up.
    static std::uint8_t channel(double v, double mult, double off) {
        double r = v * mult + off;
        if (!(r > 0)) return 0;
        if (r >= 255) return 255;
        return static_cast<std::uint8_t>(r + 0.5);
    }
};

} // namespace kit
