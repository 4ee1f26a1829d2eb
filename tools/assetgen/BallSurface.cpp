/*
 * Works out the unlit colour of a ball at a point of the unit sphere. The constructor turns
 * angular sizes into sines and cosines, sets up the axes of two number discs and, if the design
 * has a number, draws its digits once into a coverage mask. After that colourAt needs only dot
 * products and a lookup in the mask, so no text is drawn per point.
 */
#include "BallSurface.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Raster.h"
#include "SphereMapping.h"

namespace baize::assetgen {

namespace {

constexpr int kMaskSize = 256;
constexpr Rgb kWhite = hexRgb(0xF5F2E8);  // never pure white, so the highlight can show
constexpr Rgb kDigit = hexRgb(0x111111);
constexpr Rgb kSpinDot = hexRgb(0xC41E24);

// Renders the digits of `number` into a coverage mask over the flat disc [-1, 1]^2: digits
// about 60 % of the disc high, squeezed sideways when two digits would be too wide; 6 and 9
// get a bar underneath so they cannot be mistaken for each other.
std::vector<float> renderDigitMask(int number, const TextPainter& text) {
    Raster mask(kMaskSize, kMaskSize);
    {
        // The inner block ends the context's life before the pixels are read back below.
        ContextPtr cr = makeContext(mask);
        const std::string digits = std::to_string(number);
        TextStyle style;
        style.face = Face::SansBold;
        style.size = 100;
        const TextBox ink = text.inkBounds(cr.get(), digits, style);
        const double targetHeight = 0.60 * kMaskSize;
        const double maxWidth = 0.78 * kMaskSize;
        const double sy = targetHeight / ink.h;
        // A wide number is squeezed in x alone: its width stops at 0.78 * 256 = 199.7 px while its
        // height stays 153.6 px.
        const double sx = std::min(sy, maxWidth / ink.w);
        const bool bar = number == 6 || number == 9;
        const double lift = bar ? 0.05 * kMaskSize : 0.0;
        // Cairo applies the last transform first: the ink's centre moves to the origin, is scaled,
        // then lands on the mask's centre, raised by the lift to make room for the bar.
        cairo_translate(cr.get(), kMaskSize / 2.0, kMaskSize / 2.0 - lift);
        cairo_scale(cr.get(), sx, sy);
        cairo_translate(cr.get(), -(ink.x + ink.w / 2), -(ink.y + ink.h / 2));
        text.pathAtOrigin(cr.get(), digits, style);
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_fill(cr.get());
        if (bar) {
            // Back to mask pixels, or the digit scale would stretch the bar too. Its top is 128 -
            // 12.8 + 76.8 + 8.96 = 200.96, just under the digits.
            cairo_identity_matrix(cr.get());
            const double barWidth = ink.w * sx * 0.62;
            const double top = kMaskSize / 2.0 - lift + targetHeight / 2 + 0.035 * kMaskSize;
            cairo_rectangle(cr.get(), kMaskSize / 2.0 - barWidth / 2, top, barWidth,
                            0.055 * kMaskSize);
            cairo_fill(cr.get());
        }
    }
    std::vector<float> coverage(static_cast<std::size_t>(kMaskSize) * kMaskSize);
    for (int y = 0; y < kMaskSize; ++y) {
        for (int x = 0; x < kMaskSize; ++x) {
            coverage[static_cast<std::size_t>(y) * kMaskSize + x] = mask.pixel(x, y).a / 255.0f;
        }
    }
    return coverage;
}

// Unit vectors, so that a dot product with a surface point is the cosine of the angle between
// them.
const Vec3 kSpinDotCentres[3] = {
    normalized({0.0, 0.0, 1.0}),
    normalized({0.75, 0.55, -0.35}),
    normalized({-0.7, -0.5, -0.5}),
};

}  // namespace

// Takes 0 to 15 without a range check. Stripes reuse the solid colours eight places down: 9 gives
// entry 1, 15 gives entry 7.
Rgb BallSurface::paletteColour(int ball) {
    static constexpr Rgb kPalette[8] = {kWhite,           hexRgb(0xF9D71D), hexRgb(0x002EDA),
                                        hexRgb(0xE00000), hexRgb(0xFD0095), hexRgb(0xFF8400),
                                        hexRgb(0x0A6700), hexRgb(0x562509)};
    if (ball == 8) return hexRgb(0x171717);
    if (ball > 8) return kPalette[ball - 8];
    return kPalette[ball];
}

BallSurface::Design BallSurface::designFor(int ball, bool withNumber) {
    Design d;
    d.base = paletteColour(ball);
    d.stripe = ball >= 9;
    d.number = withNumber ? ball : 0;
    return d;
}

BallSurface::BallSurface(const Design& design, const TextPainter& text)
    : design_(design),
      discScale_(std::sin(kNumberDiscRadiusDegrees * kPi / 180.0)),
      stripeLimit_(std::sin(kStripeHalfWidthDegrees * kPi / 180.0)),
      spinDotLimit_(std::cos(6.0 * kPi / 180.0)) {
    for (int i = 0; i < 2; ++i) {
        const double lon = kNumberDiscLongitudes[i] * kPi / 180.0;
        // Orthographic tangent-plane axes round the disc centre: east and north (= y).
        discs_[i] = {{std::sin(lon), 0.0, std::cos(lon)}, {std::cos(lon), 0.0, -std::sin(lon)}};
    }
    // Without a number the mask stays null; colourAt makes the same test before it calls digitInk.
    if (design.number > 0) {
        maskSize_ = kMaskSize;
        digitMask_ =
            std::make_shared<const std::vector<float>>(renderDigitMask(design.number, text));
    }
}

double BallSurface::digitInk(double x, double y) const {
    // Maps -1..1 to texel centres: x = 0 gives 127.5, halfway between texels 127 and 128.
    const double fx = (x + 1) / 2 * maskSize_ - 0.5;
    const double fy = (y + 1) / 2 * maskSize_ - 0.5;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    auto at = [&](int xi, int yi) -> double {
        // Outside the mask counts as no ink, so neighbours past the edge need no special case.
        if (xi < 0 || yi < 0 || xi >= maskSize_ || yi >= maskSize_) return 0.0;
        return (*digitMask_)[static_cast<std::size_t>(yi) * maskSize_ + xi];
    };
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

// The first match wins: spin dot, number disc, stripe, base. The point must have unit length, as
// every test compares it with a sine or cosine.
Rgb BallSurface::colourAt(Vec3 p) const {
    if (design_.spinDots) {
        for (const Vec3& c : kSpinDotCentres) {
            if (dot(p, c) > spinDotLimit_) return kSpinDot;
        }
    }
    if (design_.number > 0) {
        for (const Disc& disc : discs_) {
            // The flat projection drops depth, so without this test the far side of the ball would
            // show the disc as well.
            if (dot(p, disc.centre) <= 0) continue;
            const double x = dot(p, disc.east) / discScale_;
            const double y = p.y / discScale_;
            // Mask rows run downwards while the sphere's y runs up, hence -y.
            if (x * x + y * y <= 1.0) return mix(kWhite, kDigit, digitInk(x, -y));
        }
    }
    if (design_.stripe && std::fabs(p.y) > stripeLimit_) return kWhite;
    return design_.base;
}

}  // namespace baize::assetgen
