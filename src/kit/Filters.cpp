// ColorMatrixFilter and GlowFilter.
#include "BitmapFilter.h"

#include "BitmapData.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kit {

namespace {

// Adds 0.5 and truncates, so 127.5 gives 128. The first test is a negation so that NaN, which
// fails comparisons, ends at 0 together with the negatives instead of reaching the cast.
std::uint8_t clampRound(double v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<std::uint8_t>(v + 0.5);
}

// A view of an image surface's memory, not an owner: the surface must outlive it. The stride
// counts bytes and may exceed w * 4, which is why row() steps through a byte pointer before it
// casts to 32-bit pixels.
struct Pixels {
    unsigned char* data;
    int w, h, stride;
    explicit Pixels(cairo_surface_t* s)
        : data(cairo_image_surface_get_data(s)), w(cairo_image_surface_get_width(s)),
          h(cairo_image_surface_get_height(s)), stride(cairo_image_surface_get_stride(s)) {}
    std::uint32_t* row(int y) const { return reinterpret_cast<std::uint32_t*>(data + y * stride); }
};

// One box-blur pass along a line of n values spaced by `step`; the box is 2·radius + 1 wide.
void boxBlurLine(float* v, int n, int step, int radius, std::vector<float>& tmp) {
    if (radius < 1 || n <= 0) return;
    tmp.resize(n);
    // The loop below overwrites v, yet still has to subtract the old values of samples it has
    // already passed, so it reads from a copy.
    for (int i = 0; i < n; ++i) tmp[i] = v[i * step];
    double sum = 0;
    double norm = 1.0 / (2 * radius + 1);
    for (int i = -radius; i <= radius; ++i) if (i >= 0 && i < n) sum += tmp[i];
    for (int i = 0; i < n; ++i) {
        v[i * step] = static_cast<float>(sum * norm);
        // The box slides by one sample, one leaving and one entering, so the cost per sample does
        // not grow with the radius.
        int out = i - radius, in = i + radius + 1;
        if (out >= 0) sum -= tmp[out];
        if (in < n) sum += tmp[in];
    }
}

// What of a glow's settings reaches its pixels, after the clamps: the blur only through the
// radius of its box, alpha only up to 1.
struct GlowLook {
    int radiusX, radiusY, passes, padding;
    double strength, alpha;
    std::uint32_t color;
    // The comparison includes padding: blurs of 4 and 5 on both axes share radius 2, but at
    // quality 1 their paddings are 2 and 3, so those looks differ.
    bool operator==(const GlowLook&) const = default;
};

// Blur 6 gives radius 3, a box of 7 samples; a blur below 2 gives 0, which boxBlurLine() treats as
// nothing to do.
int boxRadius(double blur) {
    const double b = std::isfinite(blur) ? std::clamp(blur, 0.0, 255.0) : 0.0;
    return static_cast<int>(std::floor(b / 2));
}

// The values must follow the order of GlowLook's fields. A quality of 0 or less leaves no blur
// passes, and a strength or alpha that is not finite becomes 0, which leaves no glow.
GlowLook lookOf(const GlowFilter& g) {
    return {boxRadius(g.blurX),
            boxRadius(g.blurY),
            std::clamp(g.quality, 0, 15),
            g.padding(),
            std::isfinite(g.strength) ? std::max(g.strength, 0.0) : 0.0,
            std::isfinite(g.alpha) ? std::clamp(g.alpha, 0.0, 1.0) : 0.0,
            g.color};
}

} // namespace

// -- ColorMatrixFilter ----------------------------------------------------------------------------

ColorMatrixFilter::ColorMatrixFilter()
    : matrix_{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0} {}

// The matrix works on straight colour, so the premultiplied pixel is converted first and converted
// back at the end. Each row of five holds factors for r, g, b and a, then an offset in byte units:
// with m[4] = 50 in an otherwise identity matrix, red 100 becomes 150.
std::uint32_t ColorMatrixFilter::applyToPixel(std::uint32_t p) const {
    const std::uint32_t straight = unpremultiplyPixel(p);
    double a = straight >> 24;
    double r = (straight >> 16) & 0xFF, g = (straight >> 8) & 0xFF, b = straight & 0xFF;
    const auto& m = matrix_;
    std::uint32_t nr = clampRound(m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4]);
    std::uint32_t ng = clampRound(m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9]);
    std::uint32_t nb = clampRound(m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14]);
    std::uint32_t na = clampRound(m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19]);
    return premultiplyPixel((na << 24) | (nr << 16) | (ng << 8) | nb);
}

void ColorMatrixFilter::applyToSurface(cairo_surface_t* surface) const {
    // Drawing that cairo still holds back must reach memory before the pixels are read; the
    // mark_dirty at the end tells cairo that they changed behind its back.
    cairo_surface_flush(surface);
    Pixels px(surface);
    for (int y = 0; y < px.h; ++y) {
        std::uint32_t* row = px.row(y);
        for (int x = 0; x < px.w; ++x) row[x] = applyToPixel(row[x]);
    }
    cairo_surface_mark_dirty(surface);
}

bool ColorMatrixFilter::drawsLike(const BitmapFilter& other) const {
    const auto* o = dynamic_cast<const ColorMatrixFilter*>(&other);
    return o && o->matrix_ == matrix_;
}

// -- GlowFilter -----------------------------------------------------------------------------------

GlowFilter::GlowFilter(std::uint32_t color_, double alpha_, double blurX_, double blurY_, double strength_,
                       int quality_, bool inner_, bool knockout_)
    : color(color_ & 0xFFFFFF), alpha(alpha_), blurX(blurX_), blurY(blurY_), strength(strength_),
      quality(quality_), inner(inner_), knockout(knockout_) {}

// A pass spreads the glow by at most one box radius, so the reach is half the blur, rounded up,
// times the passes: blur 5 at quality 2 gives 3 * 2 = 6. The larger axis serves both.
int GlowFilter::padding() const {
    auto side = [&](double b) {
        double v = std::isfinite(b) ? std::clamp(b, 0.0, 255.0) : 0.0;
        return static_cast<int>(std::ceil(v / 2)) * std::clamp(quality, 1, 15);
    };
    return std::max(side(blurX), side(blurY));
}

// Blurs the drawing's alpha in a float buffer, then lays the coloured result beneath the drawing,
// in place. The surface is not enlarged, so a glow reaching past its edges is cut off there.
void GlowFilter::applyToSurface(cairo_surface_t* surface) const {
    cairo_surface_flush(surface);
    Pixels px(surface);
    if (px.w <= 0 || px.h <= 0) return;
    std::vector<float> glow(static_cast<std::size_t>(px.w) * px.h);
    for (int y = 0; y < px.h; ++y) {
        const std::uint32_t* row = px.row(y);
        for (int x = 0; x < px.w; ++x) glow[static_cast<std::size_t>(y) * px.w + x] = (row[x] >> 24) / 255.0f;
    }
    const GlowLook look = lookOf(*this);
    std::vector<float> tmp;
    for (int q = 0; q < look.passes; ++q) {
        // Rows are blurred first, then columns, which lie px.w values apart; together they make a
        // two-dimensional box.
        for (int y = 0; y < px.h; ++y) boxBlurLine(&glow[static_cast<std::size_t>(y) * px.w], px.w, 1, look.radiusX, tmp);
        for (int x = 0; x < px.w; ++x) boxBlurLine(&glow[x], px.h, px.w, look.radiusY, tmp);
    }
    const double s = look.strength, a = look.alpha;
    double cr = ((color >> 16) & 0xFF), cg = ((color >> 8) & 0xFF), cb = (color & 0xFF);
    for (int y = 0; y < px.h; ++y) {
        std::uint32_t* row = px.row(y);
        for (int x = 0; x < px.w; ++x) {
            // Strength applies before the cap and alpha after it: with strength 2 and alpha 0.5, a
            // blurred 0.3 ends at 0.3 and a blurred 0.8 at 0.5.
            double ga = std::min(1.0, glow[static_cast<std::size_t>(y) * px.w + x] * s) * a;
            // The glow in premultiplied form, then the drawing over it.
            double gA = ga * 255;
            std::uint32_t p = row[x];
            double pa = (p >> 24) / 255.0, inv = 1 - pa;
            // The glow shows only where the drawing leaves room: a drawing alpha of 51 leaves 0.8,
            // so a full glow adds 204 and the sum is 255.
            auto mix = [&](double src, double glowPre) { return clampRound(src + glowPre * inv); };
            std::uint32_t oa = mix(p >> 24, gA);
            std::uint32_t orr = mix((p >> 16) & 0xFF, cr * ga);
            std::uint32_t og = mix((p >> 8) & 0xFF, cg * ga);
            std::uint32_t ob = mix(p & 0xFF, cb * ga);
            // A premultiplied colour may not exceed its alpha; the caps hold that rule whatever
            // the input pixel was.
            row[x] = (oa << 24) | (std::min(orr, oa) << 16) | (std::min(og, oa) << 8) | std::min(ob, oa);
        }
    }
    cairo_surface_mark_dirty(surface);
}

// Compares the settings after clamping, so strengths of -1 and 0 count as alike.
bool GlowFilter::drawsLike(const BitmapFilter& other) const {
    const auto* o = dynamic_cast<const GlowFilter*>(&other);
    return o && lookOf(*o) == lookOf(*this);
}

} // namespace kit
