// SphereRasterizer
//
//  1. texel access: unpacking, bilinear sampling
//  2. the background: the stretched copy and restoring it under last frame's meshes
//  3. meshes reduced to flat records (Item)
//  4. spheres, per pixel
//  5. planes, per pixel
//  6. the frame: order of drawing
#include "SphereRasterizer.h"

#include "Digest.h"

#include "Mesh.h"
#include "PlaneGeometry.h"
#include "SphereGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kInv255 = 1.0f / 255.0f;
constexpr float kInvTwoPi = float(0.5 / M_PI);
constexpr float kInvPi = float(1.0 / M_PI);

// -- 1. texel access ------------------------------------------------------------------------------
// Pixels stay packed (premultiplied ARGB32) wherever no lighting is computed: sampling,
// fading and blending work on two channels at a time in integers. Lit pixels are unpacked
// to floats once, shaded, and packed again.

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied, 0..1
};

inline Rgba unpack(std::uint32_t p) {
    return {float((p >> 16) & 0xFF) * kInv255, float((p >> 8) & 0xFF) * kInv255, float(p & 0xFF) * kInv255,
            float(p >> 24) * kInv255};
}

inline std::uint32_t pack(const Rgba& c) {
    auto byte = [](float v) -> std::uint32_t {
        if (!(v > 0)) return 0;  // NaN and negatives
        if (v >= 1) return 255;
        return std::uint32_t(v * 255.0f + 0.5f);
    };
    std::uint32_t a = byte(c.a);
    // Premultiplied storage never holds a channel above its alpha.
    std::uint32_t r = std::min(byte(c.r), a), g = std::min(byte(c.g), a), b = std::min(byte(c.b), a);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

inline Rgba rgbOf(std::uint32_t rgb) { return unpack(0xFF000000u | rgb); }

// p × s/256 on every channel, s in 0..256.
[[gnu::always_inline]] inline std::uint32_t scalePacked(std::uint32_t p, std::uint32_t s) {
    std::uint32_t rb = (((p & 0x00FF00FFu) * s) >> 8) & 0x00FF00FFu;
    std::uint32_t ag = (((p >> 8) & 0x00FF00FFu) * s) & 0xFF00FF00u;
    return rb | ag;
}

// a·(256 − w) + b·w, over 256, per channel; w in 0..256.
[[gnu::always_inline]] inline std::uint32_t lerpPacked(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    std::uint32_t iw = 256 - w;
    std::uint32_t rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
}

// Source over destination, both premultiplied.
[[gnu::always_inline]] inline void blendOver(std::uint32_t& dst, std::uint32_t src) {
    std::uint32_t sa = src >> 24;
    if (sa == 255) {
        dst = src;
        return;
    }
    if (src == 0) return;
    std::uint32_t k = 255 - sa;
    dst = src + scalePacked(dst, k + (k >> 7));
}

// Where a bilinear sample at t (0..1) falls along n texels: the texel before it (−1..n) and
// the raw weight of the next one (0..256, before clamping). Out-of-range and NaN t clamp.
struct AxisPlace {
    int i0;
    std::uint32_t f;
};
[[gnu::always_inline]] inline AxisPlace axisPlace(float t, int n) {
    float x = t * float(n) - 0.5f;
    if (!(x >= -1.0f)) x = -1.0f;
    if (!(x <= float(n))) x = float(n);
    // x ≥ −1 here, so truncation after a shift of one is floor.
    const int i0 = int(x + 1.0f) - 1;
    return {i0, std::uint32_t((x - float(i0)) * 256.0f)};
}

// Where a bilinear sample of (u, v) falls in a w × h picture: axisPlace along each side.
struct TexelPlace {
    int x0, y0;
    std::uint32_t fx, fy;
};
[[gnu::always_inline]] inline TexelPlace texelPlace(float u, float v, int w, int h) {
    const AxisPlace x = axisPlace(u, w), y = axisPlace(v, h);
    return {x.i0, y.i0, x.f, y.f};
}

// Bilinear sampling with texel centres at half-integers; u wraps around (sphere seams) or
// clamps, v always clamps. Out-of-range and NaN coordinates clamp to the edge.
struct Sampler {
    const std::uint32_t* px = nullptr;
    int w = 0, h = 0, stride = 0;
    bool wrapU = false;

    explicit Sampler(const TexelView& v, bool wrap) : px(v.pixels), w(v.width), h(v.height), stride(v.stride), wrapU(wrap) {}
    bool empty() const { return px == nullptr || w <= 0 || h <= 0; }

    [[gnu::always_inline]] std::uint32_t sample(float u, float v) const {
        const TexelPlace t = texelPlace(u, v, w, h);
        return sampleAt(t.x0, t.y0, t.fx, t.fy);
    }
    // The rest of sample() from the texel left of and above the point (−1..w, −1..h) and
    // the raw weights.
    [[gnu::always_inline]] std::uint32_t sampleAt(int x0, int y0, std::uint32_t fx, std::uint32_t fy) const {
        fx = std::min(fx, 256u);
        fy = std::min(fy, 256u);
        int x1 = x0 + 1, y1 = y0 + 1;
        if (wrapU) {
            if (x0 < 0) x0 += w;
            if (x0 >= w) x0 -= w;
            if (x1 >= w) x1 -= w;
            if (x1 < 0) x1 += w;
        } else {
            x0 = std::clamp(x0, 0, w - 1);
            x1 = std::clamp(x1, 0, w - 1);
        }
        y0 = std::clamp(y0, 0, h - 1);
        y1 = std::clamp(y1, 0, h - 1);
        const std::uint32_t* r0 = px + std::size_t(y0) * std::size_t(stride);
        const std::uint32_t* r1 = px + std::size_t(y1) * std::size_t(stride);
        return lerpPacked(lerpPacked(r0[x0], r0[x1], fx), lerpPacked(r1[x0], r1[x1], fx), fy);
    }

    // sample() in two halves, for rows along which v holds: the rows and weight of v once,
    // then the columns of each u. Clamped in u; the same arithmetic, so the same values.
    struct Rows {
        const std::uint32_t* r0;
        const std::uint32_t* r1;
        std::uint32_t fy;
    };
    Rows rowsAt(float v) const {
        const AxisPlace y = axisPlace(v, h);
        const int y0 = std::clamp(y.i0, 0, h - 1), y1 = std::clamp(y.i0 + 1, 0, h - 1);
        return {px + std::size_t(y0) * std::size_t(stride), px + std::size_t(y1) * std::size_t(stride),
                std::min(y.f, 256u)};
    }
    [[gnu::always_inline]] std::uint32_t sampleClamped(const Rows& r, float u) const {
        const AxisPlace x = axisPlace(u, w);
        return lerpColumns(r, x.i0, x.f);
    }
    // The four texels a sample reads, (x0, y0), (x0, y1), (x1, y0), (x1, y1), and the column
    // weight, from the column left of the point (−1..w) and its raw weight.
    struct Quad {
        std::uint32_t a, b, c, d, fx;
    };
    [[gnu::always_inline]] Quad columnTaps(const Rows& r, int x0, std::uint32_t fxRaw) const {
        const int x1 = std::clamp(x0 + 1, 0, w - 1);
        x0 = std::clamp(x0, 0, w - 1);
        return {r.r0[x0], r.r1[x0], r.r0[x1], r.r1[x1], std::min(fxRaw, 256u)};
    }
    // The rest of sampleClamped from columnTaps' arguments.
    [[gnu::always_inline]] std::uint32_t lerpColumns(const Rows& r, int x0, std::uint32_t fxRaw) const {
        const Quad t = columnTaps(r, x0, fxRaw);
        return lerpPacked(lerpPacked(t.a, t.c, t.fx), lerpPacked(t.b, t.d, t.fx), r.fy);
    }
};

// The wrapped sampler's taps read from a SphereRasterizer::Taps copy: the same coordinates,
// weights and texels as Sampler::sample with u wrapped, in one place in memory.
struct TapSampler {
    const std::uint8_t* index = nullptr;
    const std::uint32_t* texels = nullptr;
    const std::uint32_t* palette = nullptr;
    int w = 0, h = 0;
    std::size_t pairStride = 0;  // elements per row pair (no palette)

    // A ball's samples land all over its picture, and by the next frame the picture has
    // left the core's cache: read in lines one by one, each sample would wait on memory.
    // Read in order first, the whole copy streams in at a fraction of that cost. A few
    // pixels (a ball's corner in a small damaged box) are not worth it.
    void warm(int pixels) const {
        const std::size_t bytes = palette ? std::size_t(h) * std::size_t(w + 1) : std::size_t(h + 2) * pairStride * 4;
        if (std::size_t(pixels) * 16 < bytes / 64) return;
        const auto* p = palette ? index : reinterpret_cast<const std::uint8_t*>(texels);
        std::uint8_t sum = 0;
        for (std::size_t i = 0; i < bytes; i += 64) sum |= p[i];
        sink = sum;
    }
    static inline volatile std::uint8_t sink = 0;

    [[gnu::always_inline]] std::uint32_t sample(float u, float v) const {
        const TexelPlace t = texelPlace(u, v, w, h);
        return sampleAt(t.x0, t.y0, t.fx, t.fy);
    }
    [[gnu::always_inline]] std::uint32_t sampleAt(int x0, int y0, std::uint32_t fx, std::uint32_t fy) const {
        fx = std::min(fx, 256u);
        fy = std::min(fy, 256u);
        // x0 is −1..w: wrapped, it is a column 0..w − 1 and the next column follows it.
        if (x0 < 0) x0 += w;
        if (x0 >= w) x0 -= w;
        std::uint32_t a, b, c, d;  // (x0, y0), (x0, y1), (x1, y0), (x1, y1)
        if (palette) {
            // Rows of w + 1 indices, y0 and y0 + 1 clamped.
            const std::size_t rowLen = std::size_t(w) + 1;
            const std::uint8_t* t0 = index + std::size_t(std::clamp(y0, 0, h - 1)) * rowLen + std::size_t(x0);
            const std::uint8_t* t1 = index + std::size_t(std::clamp(y0 + 1, 0, h - 1)) * rowLen + std::size_t(x0);
            a = palette[t0[0]];
            c = palette[t0[1]];
            b = palette[t1[0]];
            d = palette[t1[1]];
        } else {
            // y0 is −1..h: the row pair y0 + 1 holds rows y0 and y0 + 1, clamped.
            const std::size_t at = std::size_t(y0 + 1) * pairStride + std::size_t(x0) * 2;
            const std::uint32_t* t = texels + at;
            a = t[0];
            b = t[1];
            c = t[2];
            d = t[3];
        }
        return lerpPacked(lerpPacked(a, c, fx), lerpPacked(b, d, fx), fy);
    }
};

// Polynomial arc functions, within 1e-4 rad: far finer than a texel of any ball picture,
// and several times cheaper than the library's.
inline float fastAtan2(float y, float x) {
    float ax = std::fabs(x), ay = std::fabs(y);
    float mx = std::max(ax, ay), mn = std::min(ax, ay);
    if (!(mx > 0)) return 0;
    float a = mn / mx, s = a * a;
    float r = ((-0.0464964749f * s + 0.15931422f) * s - 0.327622764f) * s * a + a;
    if (ay > ax) r = 1.57079637f - r;
    if (x < 0) r = 3.14159274f - r;
    return y < 0 ? -r : r;
}

inline float fastAcos(float x) {
    x = std::clamp(x, -1.0f, 1.0f);
    float ax = std::fabs(x);
    float r = ((-0.0187293f * ax + 0.0742610f) * ax - 0.2121144f) * ax + 1.5707288f;
    r *= std::sqrt(1.0f - ax);
    return x < 0 ? 3.14159274f - r : r;
}

#if defined(__SSE2__)
// fastAtan2 and fastAcos on four values at once: the same operations in the same order, each
// lane rounded as the single-value forms round, the branches turned into selections.
inline __m128 select(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }

inline __m128 fastAtan2x4(__m128 y, __m128 x) {
    const __m128 signBit = _mm_set1_ps(-0.0f), zero = _mm_setzero_ps();
    __m128 ax = _mm_andnot_ps(signBit, x), ay = _mm_andnot_ps(signBit, y);
    __m128 mx = _mm_max_ps(ay, ax), mn = _mm_min_ps(ay, ax);  // std::max(ax, ay), std::min(ax, ay)
    __m128 a = _mm_div_ps(mn, mx), s = _mm_mul_ps(a, a);
    __m128 r = _mm_sub_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(-0.0464964749f), s), _mm_set1_ps(0.15931422f)), s),
                   _mm_set1_ps(0.327622764f));
    r = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(r, s), a), a);
    r = select(_mm_cmpgt_ps(ay, ax), _mm_sub_ps(_mm_set1_ps(1.57079637f), r), r);
    r = select(_mm_cmplt_ps(x, zero), _mm_sub_ps(_mm_set1_ps(3.14159274f), r), r);
    r = select(_mm_cmplt_ps(y, zero), _mm_xor_ps(r, signBit), r);
    return _mm_and_ps(_mm_cmpgt_ps(mx, zero), r);  // !(mx > 0): 0
}

inline __m128 fastAcosx4(__m128 x) {
    const __m128 signBit = _mm_set1_ps(-0.0f), one = _mm_set1_ps(1.0f), minusOne = _mm_set1_ps(-1.0f);
    x = select(_mm_cmplt_ps(x, minusOne), minusOne, select(_mm_cmplt_ps(one, x), one, x));  // std::clamp
    __m128 ax = _mm_andnot_ps(signBit, x);
    __m128 r = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(-0.0187293f), ax), _mm_set1_ps(0.0742610f));
    r = _mm_sub_ps(_mm_mul_ps(r, ax), _mm_set1_ps(0.2121144f));
    r = _mm_add_ps(_mm_mul_ps(r, ax), _mm_set1_ps(1.5707288f));
    r = _mm_mul_ps(r, _mm_sqrt_ps(_mm_sub_ps(one, ax)));
    return select(_mm_cmplt_ps(x, _mm_setzero_ps()), _mm_sub_ps(_mm_set1_ps(3.14159274f), r), r);
}

// lerpPacked, scalePacked and blendOver on four pixels, one weight per pixel. Per channel,
// the packed forms compute (a·(256 − w) + b·w) >> 8 and (p·s) >> 8 with no carry between
// channels (each sum stays below 2^16), which is what 16-bit lanes compute here.
inline __m128i selectInt(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// Per-pixel 32-bit weights (0..256) spread over each pixel's four 16-bit channels: pixels 0
// and 1 in lo, 2 and 3 in hi.
inline void spread4(__m128i w, __m128i& lo, __m128i& hi) {
    const __m128i l = _mm_unpacklo_epi32(w, w), h = _mm_unpackhi_epi32(w, w);
    lo = _mm_or_si128(l, _mm_slli_epi32(l, 16));
    hi = _mm_or_si128(h, _mm_slli_epi32(h, 16));
}

inline __m128i lerp4(__m128i a, __m128i b, __m128i w) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
    __m128i wlo, whi;
    spread4(w, wlo, whi);
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(full, wlo)),
                                                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wlo)),
                                      8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(full, whi)),
                                                    _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), whi)),
                                      8);
    return _mm_packus_epi16(lo, hi);
}

inline __m128i scale4(__m128i p, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    __m128i slo, shi;
    spread4(s, slo, shi);
    const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), slo), 8);
    const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), shi), 8);
    return _mm_packus_epi16(lo, hi);
}

inline __m128i blendOver4(__m128i dst, __m128i src) {
    const __m128i sa = _mm_srli_epi32(src, 24);
    const __m128i k = _mm_sub_epi32(_mm_set1_epi32(255), sa);
    const __m128i over = _mm_add_epi32(src, scale4(dst, _mm_add_epi32(k, _mm_srli_epi32(k, 7))));
    const __m128i opaque = _mm_cmpeq_epi32(sa, _mm_set1_epi32(255));
    const __m128i none = _mm_cmpeq_epi32(src, _mm_setzero_si128());
    return selectInt(opaque, src, selectInt(none, dst, over));
}
#endif

} // namespace

SphereRasterizer::~SphereRasterizer() = default;

void SphereRasterizer::reset() {
    w_ = h_ = 0;
    depth_.clear();
    bg_.clear();
    bgValid_ = false;
    bgSource_.reset();
    lastTarget_ = nullptr;
    drawn_.clear();
    inks_.clear();
    taps_.clear();
}

// -- 2. the background ------------------------------------------------------------------------------

void SphereRasterizer::prepareBackground(const BitmapTexture* bg, int w, int h) {
    std::shared_ptr<BitmapData> data = bg ? bg->bitmapData() : nullptr;
    if (data && data->disposed()) data.reset();
    std::uint64_t version = data ? data->version() : 0;
    bool same = bgValid_ && int(bg_.size()) == w * h && version == bgVersion_ &&
                ((!data && bgSource_.expired()) || (data && bgSource_.lock() == data));
    if (same) return;

    bgValid_ = true;
    bgSource_ = data;
    bgVersion_ = version;
    bg_.assign(std::size_t(w) * std::size_t(h), 0);
    lastTarget_ = nullptr;  // forces a full restore
    bgOpaque_ = false;
    if (!data || w <= 0 || h <= 0) return;

    Sampler s(bg->texels(), false);
    if (s.empty()) return;
    bool opaque = true;
    const bool exact = s.w == w && s.h == h;
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = bg_.data() + std::size_t(y) * std::size_t(w);
        if (exact) {
            std::memcpy(row, s.px + std::size_t(y) * std::size_t(s.stride), std::size_t(w) * 4);
        } else {
            float v = (float(y) + 0.5f) / float(h);
            for (int x = 0; x < w; ++x) row[x] = s.sample((float(x) + 0.5f) / float(w), v);
        }
        for (int x = 0; x < w; ++x) opaque = opaque && (row[x] >> 24) == 0xFF;
    }
    bgOpaque_ = opaque;
}

void SphereRasterizer::restoreBox(std::uint32_t* dst, int stride, const Box& b) {
    for (int y = b.y0; y < b.y1; ++y) {
        std::memcpy(dst + std::size_t(y) * std::size_t(stride) + b.x0, bg_.data() + std::size_t(y) * std::size_t(w_) + b.x0,
                    std::size_t(b.x1 - b.x0) * 4);
        std::fill_n(depth_.data() + std::size_t(y) * std::size_t(w_) + b.x0, b.x1 - b.x0, kInf);
    }
}

// -- 3. meshes as flat records ----------------------------------------------------------------------

struct SphereRasterizer::Item {
    enum class Kind { Sphere, Plane } kind = Kind::Sphere;
    const TextureMaterial* material = nullptr;
    Box box{0, 0, 0, 0};
    double centreDepth = 0;
    bool blended = false;
    // spheres
    double sx = 0, sy = 0, R = 0, rWorld = 0;
    double inv[9]{};  // inverse of the linear part, row-major
    bool yUp = true;
    // planes
    double s0x = 0, s0y = 0, sux = 0, suy = 0, svx = 0, svy = 0, det = 0;
    double d0 = 0, du = 0, dv = 0;  // depth at (0, 0) and its steps along u and v
    double lenU = 0, lenV = 0;       // screen lengths of the two sides
    Vector3D planeNormal;            // facing the camera
    std::shared_ptr<const Ink> ink;  // null: the picture's ink is unknown, every pixel is tried
    const Taps* taps = nullptr;      // spheres: the picture laid out for sampling, when ready
};

std::shared_ptr<const SphereRasterizer::Ink> SphereRasterizer::inkOf(const BitmapTexture& tex) {
    std::shared_ptr<BitmapData> data = tex.bitmapData();
    TexelView v = tex.texels();
    if (!data || v.empty()) return nullptr;
    for (const auto& k : inks_)
        if (k->version == data->version() && k->pixels == v.pixels && k->w == v.width && k->h == v.height &&
            k->stride == v.stride && k->source.lock() == data)
            return k;
    inks_.erase(std::remove_if(inks_.begin(), inks_.end(),
                               [&](const std::shared_ptr<const Ink>& k) {
                                   auto src = k->source.lock();
                                   return !src || src == data;
                               }),
                inks_.end());
    if (inks_.size() >= 64) inks_.clear();
    auto ink = std::make_shared<Ink>();
    ink->source = data;
    ink->version = data->version();
    ink->pixels = v.pixels;
    ink->w = v.width;
    ink->h = v.height;
    ink->stride = v.stride;
    ink->rows.assign(std::size_t(v.height) * 2, 0);
    ink->x0 = v.width;
    ink->y0 = v.height;
    for (int y = 0; y < v.height; ++y) {
        const std::uint32_t* row = v.pixels + std::size_t(y) * std::size_t(v.stride);
        int first = 0, last = -1;
        for (int x = 0; x < v.width; ++x)
            if (row[x] != 0) {
                if (last < first) first = x;
                last = x;
            }
        ink->rows[std::size_t(y) * 2] = first;
        ink->rows[std::size_t(y) * 2 + 1] = last;
        if (last < first) continue;
        ink->any = true;
        ink->x0 = std::min(ink->x0, first);
        ink->x1 = std::max(ink->x1, last);
        ink->y0 = std::min(ink->y0, y);
        ink->y1 = std::max(ink->y1, y);
    }
    inks_.push_back(ink);
    return ink;
}

const SphereRasterizer::Taps* SphereRasterizer::tapsOf(const BitmapTexture& tex) {
    std::shared_ptr<BitmapData> data = tex.bitmapData();
    TexelView v = tex.texels();
    // A picture one texel wide wraps onto itself; the plain sampler serves it.
    if (!data || v.empty() || v.width < 2) return nullptr;
    for (const auto& t : taps_) {
        if (t->source.lock() != data) continue;
        if (t->version != data->version() || t->pixels != v.pixels || t->w != v.width || t->h != v.height ||
            t->stride != v.stride) {
            // Changed since: start over, and copy it once it holds still.
            *t = Taps{};
            t->source = data;
            t->version = data->version();
            t->pixels = v.pixels;
            t->w = v.width;
            t->h = v.height;
            t->stride = v.stride;
            return nullptr;
        }
        if (t->ready) return t.get();
        break;
    }
    auto it = std::find_if(taps_.begin(), taps_.end(), [&](const auto& t) { return t->source.lock() == data; });
    if (it == taps_.end()) {
        auto t = std::make_unique<Taps>();
        t->source = data;
        t->version = data->version();
        t->pixels = v.pixels;
        t->w = v.width;
        t->h = v.height;
        t->stride = v.stride;
        taps_.push_back(std::move(t));
        return nullptr;
    }
    Taps& t = **it;
    const int w = v.width, h = v.height;
    const std::size_t pairStride = std::size_t(w + 1) * 2;
    auto texel = [&](int x, int y) {
        return v.pixels[std::size_t(std::clamp(y, 0, h - 1)) * std::size_t(v.stride) + std::size_t(x == w ? 0 : x)];
    };
    // The colours, when there are few enough for a byte.
    std::vector<std::uint32_t> colours;
    bool few = true;
    for (int y = 0; y < h && few; ++y) {
        const std::uint32_t* row = v.pixels + std::size_t(y) * std::size_t(v.stride);
        for (int x = 0; x < w && few; ++x) {
            if ((x > 0 && row[x] == row[x - 1]) ||
                std::find(colours.begin(), colours.end(), row[x]) != colours.end())
                continue;
            if (colours.size() == 256) few = false;
            else colours.push_back(row[x]);
        }
    }
    if (few) {
        std::sort(colours.begin(), colours.end());
        auto indexOf = [&](std::uint32_t c) {
            return std::uint8_t(std::lower_bound(colours.begin(), colours.end(), c) - colours.begin());
        };
        t.index.resize(std::size_t(h) * std::size_t(w + 1));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x <= w; ++x) t.index[std::size_t(y) * std::size_t(w + 1) + std::size_t(x)] = indexOf(texel(x, y));
        t.palette = std::move(colours);
    } else {
        t.texels.resize(std::size_t(h + 2) * pairStride);
        for (int p = 0; p <= h + 1; ++p)
            for (int x = 0; x <= w; ++x) {
                std::uint32_t* e = t.texels.data() + std::size_t(p) * pairStride + std::size_t(x) * 2;
                e[0] = texel(x, p - 1);
                e[1] = texel(x, p);
            }
    }
    t.ready = true;
    return &t;
}

namespace {

// Shading constants of one material, computed once per mesh and frame.
struct Shade {
    bool lit = false;
    float alpha = 1;
    Rgba colour;  // the diffuse colour when there is no texture
    float ambient[3]{};
    struct Light {
        float L[3], H[3];
        float diffuse[3];
        float specular[3];
    };
    Light lights[8];
    int lightCount = 0;
    float gloss = 50;
    float specThreshold = 0;
    std::uint32_t alpha256 = 256;
    std::uint32_t colourPacked = 0xFF000000;

    explicit Shade(const TextureMaterial& m) {
        alpha = float(m.alpha());
        alpha256 = std::uint32_t(std::lround(m.alpha() * 256));
        colour = rgbOf(m.color());
        colourPacked = 0xFF000000u | m.color();
        auto picker = m.lightPicker();
        if (!picker) return;
        lit = true;
        gloss = std::isfinite(m.gloss()) ? float(m.gloss()) : 0.0f;
        Rgba mAmb = rgbOf(m.ambientColor()), mSpec = rgbOf(m.specularColor());
        float ma = float(m.ambient()), ms = float(m.specular());
        float ambSum[3]{};
        for (const auto& light : picker->lights()) {
            if (!light) continue;
            Rgba la = rgbOf(light->ambientColor()), lc = rgbOf(light->color());
            float lam = float(light->ambient());
            ambSum[0] += lam * la.r;
            ambSum[1] += lam * la.g;
            ambSum[2] += lam * la.b;
            if (lightCount == int(std::size(lights))) continue;
            Vector3D dir = light->direction();
            double len = dir.length();
            if (!(len > 0) || !std::isfinite(len)) continue;
            Light& l = lights[lightCount++];
            Vector3D L(-dir.x / len, -dir.y / len, -dir.z / len);
            Vector3D H(L.x, L.y, L.z - 1);
            double hl = H.length();
            if (hl > 0) H.scaleBy(1 / hl);
            l.L[0] = float(L.x); l.L[1] = float(L.y); l.L[2] = float(L.z);
            l.H[0] = float(H.x); l.H[1] = float(H.y); l.H[2] = float(H.z);
            float d = float(light->diffuse()), s = float(light->specular());
            l.diffuse[0] = d * lc.r; l.diffuse[1] = d * lc.g; l.diffuse[2] = d * lc.b;
            l.specular[0] = ms * mSpec.r * s * lc.r;
            l.specular[1] = ms * mSpec.g * s * lc.g;
            l.specular[2] = ms * mSpec.b * s * lc.b;
        }
        // nh^gloss < 1/2560 below this.
        specThreshold = gloss > 0 ? float(std::exp(std::log(1.0 / 2560) / gloss)) : 0.0f;
        ambient[0] = ma * mAmb.r * ambSum[0];
        ambient[1] = ma * mAmb.g * ambSum[1];
        ambient[2] = ma * mAmb.b * ambSum[2];
    }

    // The premultiplied colour of a surface point with world normal n and base texel t
    // (packed, premultiplied), faded by coverage s (0..256).
    [[gnu::always_inline]] std::uint32_t apply(std::uint32_t texel, float nx, float ny, float nz, std::uint32_t cover) const {
        if (!lit) return scalePacked(texel, (alpha256 * cover) >> 8);
        if ((texel >> 24) == 0) return 0;
        Rgba t = unpack(texel);
        float inv = (texel >> 24) == 255 ? 1.0f : 1 / t.a;
        float br = t.r * inv, bg = t.g * inv, bb = t.b * inv;
        float sr = ambient[0], sg = ambient[1], sb = ambient[2];
        float pr = 0, pg = 0, pb = 0;
        for (int i = 0; i < lightCount; ++i) {
            const Light& l = lights[i];
            float nl = nx * l.L[0] + ny * l.L[1] + nz * l.L[2];
            if (nl > 0) {
                sr += l.diffuse[0] * nl;
                sg += l.diffuse[1] * nl;
                sb += l.diffuse[2] * nl;
            }
            float nh = nx * l.H[0] + ny * l.H[1] + nz * l.H[2];
            // Below the threshold the highlight adds less than a tenth of a level.
            if (nh > specThreshold) {
                float p = std::pow(nh, gloss);
                pr += l.specular[0] * p;
                pg += l.specular[1] * p;
                pb += l.specular[2] * p;
            }
        }
        float a = t.a * alpha * float(cover) * (1.0f / 256.0f);
        auto ch = [](float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); };
        return pack({ch(br * sr + pr) * a, ch(bg * sg + pg) * a, ch(bb * sb + pb) * a, a});
    }

#if defined(__SSE2__)
    // apply() of a lit material on four pixels: the same operations lane by lane, the
    // highlight's power taken per lane where it shows.
    __m128i applyLit4(__m128i texel, __m128 nx, __m128 ny, __m128 nz, __m128i cover) const {
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), inv255 = _mm_set1_ps(kInv255);
        const __m128i byteMask = _mm_set1_epi32(0xFF);
        const __m128i ta = _mm_srli_epi32(texel, 24);
        const __m128 tr = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(texel, 16), byteMask)), inv255);
        const __m128 tg = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(texel, 8), byteMask)), inv255);
        const __m128 tb = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(texel, byteMask)), inv255);
        const __m128 tA = _mm_mul_ps(_mm_cvtepi32_ps(ta), inv255);
        const __m128 inv = select(_mm_castsi128_ps(_mm_cmpeq_epi32(ta, _mm_set1_epi32(255))), one, _mm_div_ps(one, tA));
        const __m128 br = _mm_mul_ps(tr, inv), bg = _mm_mul_ps(tg, inv), bb = _mm_mul_ps(tb, inv);
        __m128 sr = _mm_set1_ps(ambient[0]), sg = _mm_set1_ps(ambient[1]), sb = _mm_set1_ps(ambient[2]);
        __m128 pr = zero, pg = zero, pb = zero;
        for (int i = 0; i < lightCount; ++i) {
            const Light& l = lights[i];
            const __m128 nl = _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, _mm_set1_ps(l.L[0])), _mm_mul_ps(ny, _mm_set1_ps(l.L[1]))),
                                         _mm_mul_ps(nz, _mm_set1_ps(l.L[2])));
            const __m128 lit = _mm_cmpgt_ps(nl, zero);
            sr = select(lit, _mm_add_ps(sr, _mm_mul_ps(_mm_set1_ps(l.diffuse[0]), nl)), sr);
            sg = select(lit, _mm_add_ps(sg, _mm_mul_ps(_mm_set1_ps(l.diffuse[1]), nl)), sg);
            sb = select(lit, _mm_add_ps(sb, _mm_mul_ps(_mm_set1_ps(l.diffuse[2]), nl)), sb);
            const __m128 nh = _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, _mm_set1_ps(l.H[0])), _mm_mul_ps(ny, _mm_set1_ps(l.H[1]))),
                                         _mm_mul_ps(nz, _mm_set1_ps(l.H[2])));
            const __m128 shine = _mm_cmpgt_ps(nh, _mm_set1_ps(specThreshold));
            const int shineBits = _mm_movemask_ps(shine);
            if (shineBits == 0) continue;
            alignas(16) float h[4], p[4];
            _mm_store_ps(h, nh);
            for (int k = 0; k < 4; ++k) p[k] = (shineBits >> k) & 1 ? std::pow(h[k], gloss) : 0.0f;
            const __m128 pw = _mm_load_ps(p);
            pr = select(shine, _mm_add_ps(pr, _mm_mul_ps(_mm_set1_ps(l.specular[0]), pw)), pr);
            pg = select(shine, _mm_add_ps(pg, _mm_mul_ps(_mm_set1_ps(l.specular[1]), pw)), pg);
            pb = select(shine, _mm_add_ps(pb, _mm_mul_ps(_mm_set1_ps(l.specular[2]), pw)), pb);
        }
        const __m128 a = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(tA, _mm_set1_ps(alpha)), _mm_cvtepi32_ps(cover)),
                                    _mm_set1_ps(1.0f / 256.0f));
        auto ch = [&](__m128 v) {  // v < 0 ? 0 : (v > 1 ? 1 : v)
            return select(_mm_cmplt_ps(v, zero), zero, select(_mm_cmpgt_ps(v, one), one, v));
        };
        auto byte = [&](__m128 v) {  // pack()'s rounding to 0..255
            const __m128i r = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
            const __m128i top = _mm_castps_si128(_mm_cmpge_ps(v, one));
            const __m128i none = _mm_castps_si128(_mm_cmpngt_ps(v, zero));
            return _mm_andnot_si128(none, selectInt(top, _mm_set1_epi32(255), r));
        };
        auto atMost = [](__m128i v, __m128i limit) { return selectInt(_mm_cmpgt_epi32(v, limit), limit, v); };
        const __m128i A = byte(a);
        const __m128i R = atMost(byte(_mm_mul_ps(ch(_mm_add_ps(_mm_mul_ps(br, sr), pr)), a)), A);
        const __m128i G = atMost(byte(_mm_mul_ps(ch(_mm_add_ps(_mm_mul_ps(bg, sg), pg)), a)), A);
        const __m128i B = atMost(byte(_mm_mul_ps(ch(_mm_add_ps(_mm_mul_ps(bb, sb), pb)), a)), A);
        const __m128i out = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(A, 24), _mm_slli_epi32(R, 16)),
                                         _mm_or_si128(_mm_slli_epi32(G, 8), B));
        return _mm_andnot_si128(_mm_cmpeq_epi32(ta, _mm_setzero_si128()), out);  // no alpha: nothing
    }
#endif
};

struct View {
    int w, h;
    double k, camX, camY, camZ, near, far;
    double toScreenX(double X) const { return w * 0.5 + (X - camX) * k; }
    double toScreenY(double Y) const { return h * 0.5 - (Y - camY) * k; }
};

bool finite(double v) { return std::isfinite(v); }

// The pixels a screen-space rectangle may touch, widened by one for anti-aliasing.
bool clipBox(double x0, double y0, double x1, double y1, int w, int h, int& bx0, int& by0, int& bx1, int& by1) {
    if (!finite(x0) || !finite(y0) || !finite(x1) || !finite(y1)) return false;
    double fx0 = std::max(std::floor(x0) - 1, 0.0), fy0 = std::max(std::floor(y0) - 1, 0.0);
    double fx1 = std::min(std::ceil(x1) + 1, double(w)), fy1 = std::min(std::ceil(y1) + 1, double(h));
    if (fx1 <= fx0 || fy1 <= fy0) return false;
    bx0 = int(fx0); by0 = int(fy0); bx1 = int(fx1); by1 = int(fy1);
    return true;
}

} // namespace

// -- 4. spheres -------------------------------------------------------------------------------------

namespace {

template <class Sampling>
void drawSphereWith(const Sampling& sampler, bool textured, const SphereRasterizer::Frame& f, const View& view,
                    const double* inv, bool yUp, double sx, double sy, double R, double rWorld, double centreDepth,
                    int bx0, int by0, int bx1, int by1, const TextureMaterial& mat, bool blended, std::uint32_t* dst,
                    int stride, float* depth) {
    Shade shade(mat);
    const bool aa = f.antiAlias > 0;
    const float invR = float(1 / R), fR = float(R);
    // A turn with a uniform scale (every ball) maps unit normals to normals of one length:
    // fold that length into the inverse and skip normalising each pixel's.
    double rowLen[3], dots[3];
    for (int r = 0; r < 3; ++r) rowLen[r] = std::sqrt(inv[r * 3] * inv[r * 3] + inv[r * 3 + 1] * inv[r * 3 + 1] + inv[r * 3 + 2] * inv[r * 3 + 2]);
    dots[0] = inv[0] * inv[3] + inv[1] * inv[4] + inv[2] * inv[5];
    dots[1] = inv[0] * inv[6] + inv[1] * inv[7] + inv[2] * inv[8];
    dots[2] = inv[3] * inv[6] + inv[4] * inv[7] + inv[5] * inv[8];
    const double l0 = rowLen[0];
    const bool unitInverse = l0 > 0 && std::fabs(rowLen[1] - l0) < 1e-6 * l0 && std::fabs(rowLen[2] - l0) < 1e-6 * l0 &&
                             std::fabs(dots[0]) < 1e-6 * l0 * l0 && std::fabs(dots[1]) < 1e-6 * l0 * l0 &&
                             std::fabs(dots[2]) < 1e-6 * l0 * l0;
    const double k = unitInverse ? 1 / l0 : 1;
    const float i00 = float(inv[0] * k), i01 = float(inv[1] * k), i02 = float(inv[2] * k);
    const float i10 = float(inv[3] * k), i11 = float(inv[4] * k), i12 = float(inv[5] * k);
    const float i20 = float(inv[6] * k), i21 = float(inv[7] * k), i22 = float(inv[8] * k);
    const float near = float(view.near), far = float(view.far);
    const float cd = float(centreDepth), rw = float(rWorld);
    // Pixels this far inside the rim are wholly covered: no coverage to work out.
    const float inner = fR > 1 ? (fR - 0.5f) * invR : 0.0f;
    const float inner2 = inner * inner;
    const float limit = aa ? (fR + 0.5f) * invR : 1.0f;
    const float limit2 = limit * limit;
    const float fsx = float(sx), fsy = float(sy);

    for (int py = by0; py < by1; ++py) {
        const float dy = (float(py) + 0.5f - fsy) * invR;
        const float dy2 = dy * dy;
        if (dy2 > limit2) continue;
        std::uint32_t* row = dst + std::size_t(py) * std::size_t(stride);
        float* zrow = depth + std::size_t(py) * std::size_t(view.w);
        // The row's chord of the disc, widened by a margin far beyond float rounding: the
        // pixels left out are ones the test below would turn away.
        int x0 = bx0, x1 = bx1;
        const double half = std::sqrt(std::max(0.0, double(limit2) - double(dy2))) * double(fR);
        const double margin = 2 + 1e-4 * double(fR);
        const double lo = std::floor(double(fsx) - 0.5 - half - margin), hi = std::ceil(double(fsx) - 0.5 + half + margin);
        if (lo > double(x0) && lo < double(x1)) x0 = int(lo);
        if (hi + 1 < double(x1) && hi + 1 > double(x0)) x1 = int(hi) + 1;
        if (hi < double(bx0) || lo >= double(bx1)) continue;
#if defined(__SSE2__)
        if (textured && unitInverse) {
            // Four pixels at a time up to the picture coordinates, then one by one. Every lane
            // does what the loop below does for its pixel, in the same order.
            const __m128 signBit = _mm_set1_ps(-0.0f), one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
            const __m128 vsx = _mm_set1_ps(fsx), vinvR = _mm_set1_ps(invR), vdy = _mm_set1_ps(dy),
                         vdy2 = _mm_set1_ps(dy2), vR = _mm_set1_ps(fR);
            alignas(16) float lnx[4], lny[4], lnz[4], lz[4];
            alignas(16) std::int32_t lcover[4], lkeep[4], lx0[4], ly0[4], lfx[4], lfy[4];
            for (int px4 = x0; px4 < x1; px4 += 4) {
                __m128 fpx = _mm_cvtepi32_ps(_mm_setr_epi32(px4, px4 + 1, px4 + 2, px4 + 3));
                __m128 dx = _mm_mul_ps(_mm_sub_ps(_mm_add_ps(fpx, _mm_set1_ps(0.5f)), vsx), vinvR);
                __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), vdy2);
                __m128 keep = _mm_cmpngt_ps(d2, _mm_set1_ps(limit2));
                __m128i cover = _mm_set1_epi32(256);
                __m128 ndx = dx, ndy = vdy, nz2 = _mm_sub_ps(one, d2);
                if (aa) {
                    __m128 rim = _mm_cmpgt_ps(d2, _mm_set1_ps(inner2));
                    __m128 dist = _mm_sqrt_ps(d2);
                    __m128 c = _mm_add_ps(_mm_sub_ps(vR, _mm_mul_ps(dist, vR)), _mm_set1_ps(0.5f));
                    keep = _mm_andnot_ps(_mm_and_ps(rim, _mm_cmple_ps(c, zero)), keep);
                    __m128 partial = _mm_and_ps(rim, _mm_cmplt_ps(c, one));
                    __m128i part = _mm_cvttps_epi32(_mm_mul_ps(c, _mm_set1_ps(256.0f)));
                    cover = _mm_or_si128(_mm_and_si128(_mm_castps_si128(partial), part),
                                         _mm_andnot_si128(_mm_castps_si128(partial), cover));
                    __m128 beyond = _mm_and_ps(rim, _mm_cmpgt_ps(d2, one));
                    __m128 sc = _mm_div_ps(one, dist);
                    ndx = select(beyond, _mm_mul_ps(ndx, sc), ndx);
                    ndy = select(beyond, _mm_mul_ps(ndy, sc), ndy);
                    nz2 = select(beyond, zero, nz2);
                }
                __m128 nx = ndx, ny = _mm_xor_ps(ndy, signBit);
                __m128 nz = _mm_xor_ps(_mm_sqrt_ps(_mm_and_ps(_mm_cmpgt_ps(nz2, zero), nz2)), signBit);
                __m128 z = _mm_add_ps(_mm_set1_ps(cd), _mm_mul_ps(nz, _mm_set1_ps(rw)));
                keep = _mm_andnot_ps(_mm_or_ps(_mm_cmplt_ps(z, _mm_set1_ps(near)), _mm_cmpgt_ps(z, _mm_set1_ps(far))),
                                     keep);
                if (_mm_movemask_ps(keep) == 0) continue;
                __m128 ox = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(i00), nx), _mm_mul_ps(_mm_set1_ps(i01), ny)),
                                       _mm_mul_ps(_mm_set1_ps(i02), nz));
                __m128 oy = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(i10), nx), _mm_mul_ps(_mm_set1_ps(i11), ny)),
                                       _mm_mul_ps(_mm_set1_ps(i12), nz));
                __m128 oz = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(i20), nx), _mm_mul_ps(_mm_set1_ps(i21), ny)),
                                       _mm_mul_ps(_mm_set1_ps(i22), nz));
                if (!yUp) {
                    __m128 t = oy;
                    oy = _mm_xor_ps(oz, signBit);
                    oz = t;
                }
                __m128 u = _mm_add_ps(_mm_set1_ps(0.5f),
                                      _mm_mul_ps(fastAtan2x4(ox, _mm_xor_ps(oz, signBit)), _mm_set1_ps(kInvTwoPi)));
                __m128 v = _mm_mul_ps(fastAcosx4(oy), _mm_set1_ps(kInvPi));
                // The sampler's first steps, as in sample(): the texel left of and above the
                // point and the raw weights.
                const __m128 wf = _mm_set1_ps(float(sampler.w)), hf = _mm_set1_ps(float(sampler.h));
                const __m128 minusOne = _mm_set1_ps(-1.0f), halfF = _mm_set1_ps(0.5f), v256 = _mm_set1_ps(256.0f);
                __m128 tx = _mm_sub_ps(_mm_mul_ps(u, wf), halfF), ty = _mm_sub_ps(_mm_mul_ps(v, hf), halfF);
                tx = select(_mm_cmpnge_ps(tx, minusOne), minusOne, tx);
                tx = select(_mm_cmpnle_ps(tx, wf), wf, tx);
                ty = select(_mm_cmpnge_ps(ty, minusOne), minusOne, ty);
                ty = select(_mm_cmpnle_ps(ty, hf), hf, ty);
                const __m128i tx0 = _mm_sub_epi32(_mm_cvttps_epi32(_mm_add_ps(tx, one)), _mm_set1_epi32(1));
                const __m128i ty0 = _mm_sub_epi32(_mm_cvttps_epi32(_mm_add_ps(ty, one)), _mm_set1_epi32(1));
                _mm_store_si128(reinterpret_cast<__m128i*>(lx0), tx0);
                _mm_store_si128(reinterpret_cast<__m128i*>(ly0), ty0);
                _mm_store_si128(reinterpret_cast<__m128i*>(lfx),
                                _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(tx, _mm_cvtepi32_ps(tx0)), v256)));
                _mm_store_si128(reinterpret_cast<__m128i*>(lfy),
                                _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(ty, _mm_cvtepi32_ps(ty0)), v256)));
                _mm_store_ps(lnx, nx);
                _mm_store_ps(lny, ny);
                _mm_store_ps(lnz, nz);
                _mm_store_ps(lz, z);
                _mm_store_si128(reinterpret_cast<__m128i*>(lcover), cover);
                _mm_store_si128(reinterpret_cast<__m128i*>(lkeep), _mm_castps_si128(keep));
                const int n = std::min(4, x1 - px4);
                if (shade.lit) {
                    std::uint32_t t[4] = {0, 0, 0, 0};
                    int live = 0;
                    for (int i = 0; i < n; ++i) {
                        if (!lkeep[i] || !(lz[i] < zrow[px4 + i])) continue;
                        live |= 1 << i;
                        t[i] = sampler.sampleAt(lx0[i], ly0[i], std::uint32_t(lfx[i]), std::uint32_t(lfy[i]));
                    }
                    if (live == 0) continue;
                    alignas(16) std::uint32_t c[4];
                    _mm_store_si128(reinterpret_cast<__m128i*>(c),
                                    shade.applyLit4(_mm_setr_epi32(int(t[0]), int(t[1]), int(t[2]), int(t[3])), nx, ny,
                                                    nz, cover));
                    for (int i = 0; i < n; ++i) {
                        if (!((live >> i) & 1)) continue;
                        blendOver(row[px4 + i], c[i]);
                        if (!blended && lcover[i] >= 128) zrow[px4 + i] = lz[i];
                    }
                    continue;
                }
                for (int i = 0; i < n; ++i) {
                    if (!lkeep[i]) continue;
                    const int px = px4 + i;
                    if (!(lz[i] < zrow[px])) continue;
                    const std::uint32_t texel =
                        sampler.sampleAt(lx0[i], ly0[i], std::uint32_t(lfx[i]), std::uint32_t(lfy[i]));
                    const std::uint32_t c = shade.apply(texel, lnx[i], lny[i], lnz[i], std::uint32_t(lcover[i]));
                    blendOver(row[px], c);
                    if (!blended && lcover[i] >= 128) zrow[px] = lz[i];
                }
            }
            continue;
        }
#endif
        for (int px = x0; px < x1; ++px) {
            float dx = (float(px) + 0.5f - fsx) * invR;
            float d2 = dx * dx + dy2;
            if (d2 > limit2) continue;
            std::uint32_t cover = 256;
            float ndx = dx, ndy = dy, nz2 = 1 - d2;
            if (aa && d2 > inner2) {
                float dist = std::sqrt(d2);
                float c = fR - dist * fR + 0.5f;
                if (c <= 0) continue;
                if (c < 1) cover = std::uint32_t(c * 256.0f);
                if (d2 > 1) {
                    float s = 1 / dist;
                    ndx *= s;
                    ndy *= s;
                    nz2 = 0;
                }
            }
            // World normal: x right, y up, z away from the viewer; the visible half faces −z.
            float nx = ndx, ny = -ndy, nz = -std::sqrt(nz2 > 0 ? nz2 : 0);
            float z = cd + nz * rw;
            if (z < near || z > far) continue;
            if (!(z < zrow[px])) continue;
            std::uint32_t texel;
            if (textured) {
                float ox = i00 * nx + i01 * ny + i02 * nz;
                float oy = i10 * nx + i11 * ny + i12 * nz;
                float oz = i20 * nx + i21 * ny + i22 * nz;
                if (!unitInverse) {
                    float ol2 = ox * ox + oy * oy + oz * oz;
                    if (ol2 > 0) {
                        float s = 1 / std::sqrt(ol2);
                        ox *= s; oy *= s; oz *= s;
                    }
                }
                if (!yUp) {  // poles on z, the top toward −z: turn them onto y
                    float t = oy;
                    oy = -oz;
                    oz = t;
                }
                float u = 0.5f + fastAtan2(ox, -oz) * kInvTwoPi;
                float v = fastAcos(oy) * kInvPi;
                texel = sampler.sample(u, v);
            } else {
                texel = shade.colourPacked;
            }
            std::uint32_t c = shade.apply(texel, nx, ny, nz, cover);
            blendOver(row[px], c);
            if (!blended && cover >= 128) zrow[px] = z;
        }
    }
}

void drawSphere(const SphereRasterizer::Frame& f, const View& view, const double* inv, bool yUp, double sx, double sy,
                double R, double rWorld, double centreDepth, int bx0, int by0, int bx1, int by1,
                const TextureMaterial& mat, bool blended, std::uint32_t* dst, int stride, float* depth,
                const TapSampler& taps) {
    auto tex = mat.texture();
    Sampler sampler(tex ? tex->texels() : TexelView{}, true);
    const bool textured = tex != nullptr;
    if (textured && sampler.empty()) return;
    if (textured && (taps.index || taps.texels) && taps.w == sampler.w && taps.h == sampler.h) {
        taps.warm((bx1 - bx0) * (by1 - by0));
        drawSphereWith(taps, true, f, view, inv, yUp, sx, sy, R, rWorld, centreDepth, bx0, by0, bx1, by1, mat, blended,
                       dst, stride, depth);
        return;
    }
    drawSphereWith(sampler, textured, f, view, inv, yUp, sx, sy, R, rWorld, centreDepth, bx0, by0, bx1, by1, mat,
                   blended, dst, stride, depth);
}

// -- 5. planes --------------------------------------------------------------------------------------

constexpr double kInfD = std::numeric_limits<double>::infinity();

struct Interval {
    double lo, hi;  // lo > hi: empty
    Interval meet(const Interval& o) const { return {std::max(lo, o.lo), std::min(hi, o.hi)}; }
};

// A plane picture's ink as drawPlane reads it.
struct InkView {
    const std::uint32_t* pixels = nullptr;  // the texels it was found in; null: unknown
    bool any = false;
    int w = 0, h = 0, x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    const int* rows = nullptr;  // per texel row: first and last inked column

    // The coordinates (before clamping to 0..1) whose bilinear taps can reach texels
    // first..last of n. A tap is floor(c·n − 0.5) or the next, clamped to the edge; a texel
    // of slack on each side covers float rounding, and an edge texel leaves that side open.
    static Interval span(int first, int last, int n) {
        double lo = first <= 0 ? -kInfD : (first - 1.5) / n;
        double hi = last >= n - 1 ? kInfD : (last + 2.5) / n;
        if (lo <= 0) lo = -kInfD;
        if (hi >= 1) hi = kInfD;
        return {lo, hi};
    }
    Interval columns(int first, int last) const { return span(first, last, w); }
    Interval texelRows() const { return span(y0, y1, h); }
    // The columns that can sample as ink at height v: the ink of the texel rows near it.
    Interval columnsNear(double v) const {
        double c = std::clamp(v, 0.0, 1.0) * h - 0.5;
        if (!std::isfinite(c)) return columns(x0, x1);
        int t = int(std::floor(c));
        int first = w, last = -1;
        for (int y = std::max(t - 1, 0); y <= std::min(t + 2, h - 1); ++y) {
            int f = rows[2 * y], l = rows[2 * y + 1];
            if (l < f) continue;
            first = std::min(first, f);
            last = std::max(last, l);
        }
        if (last < first) return {kInfD, -kInfD};
        return columns(first, last);
    }
};

// Narrows the pixels lo..hi of a row to those where t, stepped by d from t0 at pixel bx0,
// can fall in span. The bounds are widened well past the rounding of the stepping, so no
// pixel the span admits is left out.
void narrowRow(double t0, double d, const Interval& span, int bx0, int bx1, int& lo, int& hi) {
    if (span.lo > span.hi) {
        hi = lo;
        return;
    }
    if (!std::isfinite(t0) || !std::isfinite(d) || std::isnan(span.lo) || std::isnan(span.hi)) return;
    const double slack = 1e-6 * (1 + std::fabs(t0) + std::fabs(d) * double(bx1 - bx0));
    const double a = span.lo - slack, b = span.hi + slack;
    if (d == 0) {
        if (!(t0 >= a && t0 <= b)) hi = lo;
        return;
    }
    const double p = (a - t0) / d, q = (b - t0) / d;
    const double newLo = double(bx0) + std::floor(std::min(p, q)) - 2;
    const double newHi = double(bx0) + std::ceil(std::max(p, q)) + 3;
    if (newLo > double(lo)) lo = newLo >= double(hi) ? hi : int(newLo);
    if (newHi < double(hi)) hi = newHi <= double(lo) ? lo : int(newHi);
}

void drawPlane(const SphereRasterizer::Frame& f, const View& view, double s0x, double s0y, double sux, double suy,
               double svx, double svy, double det, double d0, double du, double dv, double lenU, double lenV,
               const Vector3D& normal, int bx0, int by0, int bx1, int by1, int cx0, int cy0, int cx1, int cy1,
               const TextureMaterial& mat, bool blended, std::uint32_t* dst, int stride, float* depth, const InkView& ink) {
    Shade shade(mat);
    auto tex = mat.texture();
    Sampler sampler(tex ? tex->texels() : TexelView{}, false);
    const bool textured = tex != nullptr;
    if (textured && sampler.empty()) return;
    if (!shade.lit && shade.alpha256 == 0) return;
    const bool aa = f.antiAlias > 0;
    const double invDet = 1 / det;
    const double absDet = std::fabs(det);
    // Pixel distances to the edges: u·|det|/|Sv| from the u = 0 side, and so on.
    const double pxPerU = absDet / lenV, pxPerV = absDet / lenU;
    // u and v are affine in the pixel position: step them along each row.
    const double dudx = svy * invDet, dvdx = -suy * invDet;
    const float nx = float(normal.x), ny = float(normal.y), nz = float(normal.z);
    // With a known picture, only the texel span that can sample as ink is tried; coverage
    // alone limits u and v to just beyond 0..1.
    const bool inked = textured && ink.pixels != nullptr && ink.pixels == sampler.px && ink.w == sampler.w &&
                       ink.h == sampler.h;
    if (inked && !ink.any) return;
    const double uEdge = 0.5 / pxPerU, vEdge = 0.5 / pxPerV;
    const Interval uInk = inked ? ink.columns(ink.x0, ink.x1) : Interval{-kInfD, kInfD};
    const Interval vInk = inked ? ink.texelRows() : Interval{-kInfD, kInfD};
    const Interval uCover{-uEdge, 1 + uEdge}, vCover{-vEdge, 1 + vEdge};
    // Only the pixels inside the clip (cx0, cy0)-(cx1, cy1) are drawn, but u and v are
    // stepped from the box's own left edge, so each pixel gets the very value it would get
    // without the clip.
    for (int py = std::max(by0, cy0); py < std::min(by1, cy1); ++py) {
        std::uint32_t* row = dst + std::size_t(py) * std::size_t(stride);
        float* zrow = depth + std::size_t(py) * std::size_t(view.w);
        const double ry = py + 0.5 - s0y;
        const double rx0 = bx0 + 0.5 - s0x;
        double u = (rx0 * svy - ry * svx) * invDet;
        double v = (sux * ry - suy * rx0) * invDet;
        int lo = std::max(bx0, cx0), hi = std::min(bx1, cx1);
        Interval uAllowed = uInk;
        if (inked && dvdx == 0) {
            // v is the same across the row: only the texel rows its samples touch count.
            Interval cols = ink.columnsNear(v);
            if (cols.lo > cols.hi) continue;
            uAllowed = cols;
        }
        const Interval uSpan = uAllowed.meet(uCover), vSpan = vInk.meet(vCover);
        narrowRow(u, dudx, uSpan, bx0, bx1, lo, hi);
        narrowRow(v, dvdx, vSpan, bx0, bx1, lo, hi);
        if (lo >= hi) continue;
        int px = bx0;
        for (; px < lo && px < bx1; ++px, u += dudx, v += dvdx) {}
        const double vNext = v + dvdx;
        if (textured && std::memcmp(&vNext, &v, sizeof v) == 0) {
            // v holds along the row (a plate square to the view): its part of the edge, the
            // depth and the texel rows are worked out once. The same sums as below.
            const double vEdge = std::min(v, 1 - v) * pxPerV;
            const double vDepth = v * dv;
            const Sampler::Rows rows = sampler.rowsAt(float(std::clamp(v, 0.0, 1.0)));
#if defined(__SSE2__)
            // Four pixels at a time up to the texel columns and weights, then one by one;
            // u is stepped pixel by pixel as below, and each lane rounds as one pixel alone.
            const __m128d one = _mm_set1_pd(1), zero = _mm_setzero_pd(), half = _mm_set1_pd(0.5);
            const __m128d vPxPerU = _mm_set1_pd(pxPerU), vEdge2 = _mm_set1_pd(vEdge), vd0 = _mm_set1_pd(d0),
                          vdu = _mm_set1_pd(du), vDepth2 = _mm_set1_pd(vDepth), vNear = _mm_set1_pd(view.near),
                          vFar = _mm_set1_pd(view.far), v256 = _mm_set1_pd(256.0);
            const __m128 wf = _mm_set1_ps(float(sampler.w)), onef = _mm_set1_ps(1.0f);
            alignas(16) float lz[4];
            alignas(16) std::int32_t lcover[4], lx0[4], lfx[4];
            const bool packedShade = !shade.lit && shade.alpha256 <= 256;
            for (; px + 4 <= hi; px += 4) {
                const double u0 = u, u1 = u0 + dudx, u2 = u1 + dudx, u3 = u2 + dudx;
                u = u3 + dudx;
                // Built in registers: a load of stores just made would wait on them.
                const __m128d us[2] = {_mm_setr_pd(u0, u1), _mm_setr_pd(u2, u3)};
                int keep = 0;
                __m128d zd2[2], cover2[2], uc2[2];
                for (int k = 0; k < 2; ++k) {
                    const __m128d uu = us[k];
                    const __m128d edge =
                        _mm_min_pd(vEdge2, _mm_mul_pd(_mm_min_pd(_mm_sub_pd(one, uu), uu), vPxPerU));
                    __m128d ok, cover = v256;
                    if (aa) {
                        const __m128d c = _mm_add_pd(edge, half);
                        ok = _mm_cmpnle_pd(c, zero);
                        const __m128d partial = _mm_cmplt_pd(c, one);
                        cover = _mm_or_pd(_mm_and_pd(partial, _mm_mul_pd(c, v256)), _mm_andnot_pd(partial, v256));
                    } else {
                        ok = _mm_cmpnlt_pd(edge, zero);
                    }
                    const __m128d zd = _mm_add_pd(_mm_add_pd(vd0, _mm_mul_pd(uu, vdu)), vDepth2);
                    ok = _mm_andnot_pd(_mm_or_pd(_mm_cmplt_pd(zd, vNear), _mm_cmpgt_pd(zd, vFar)), ok);
                    keep |= _mm_movemask_pd(ok) << (2 * k);
                    zd2[k] = zd;
                    cover2[k] = cover;
                    // std::clamp(u, 0.0, 1.0)
                    uc2[k] = _mm_or_pd(_mm_and_pd(_mm_cmplt_pd(uu, zero), zero),
                                       _mm_andnot_pd(_mm_cmplt_pd(uu, zero),
                                                     _mm_or_pd(_mm_and_pd(_mm_cmplt_pd(one, uu), one),
                                                               _mm_andnot_pd(_mm_cmplt_pd(one, uu), uu))));
                }
                if (keep == 0) continue;
                const __m128 z = _mm_movelh_ps(_mm_cvtpd_ps(zd2[0]), _mm_cvtpd_ps(zd2[1]));
                keep &= _mm_movemask_ps(_mm_cmplt_ps(z, _mm_loadu_ps(zrow + px)));
                if (keep == 0) continue;
                _mm_store_ps(lz, z);
                _mm_store_si128(reinterpret_cast<__m128i*>(lcover),
                                _mm_unpacklo_epi64(_mm_cvttpd_epi32(cover2[0]), _mm_cvttpd_epi32(cover2[1])));
                const __m128 uf = _mm_movelh_ps(_mm_cvtpd_ps(uc2[0]), _mm_cvtpd_ps(uc2[1]));
                __m128 x = _mm_sub_ps(_mm_mul_ps(uf, wf), _mm_set1_ps(0.5f));
                const __m128 minusOne = _mm_set1_ps(-1.0f);
                __m128 low = _mm_cmpnge_ps(x, minusOne);
                x = _mm_or_ps(_mm_and_ps(low, minusOne), _mm_andnot_ps(low, x));
                __m128 high = _mm_cmpnle_ps(x, wf);
                x = _mm_or_ps(_mm_and_ps(high, wf), _mm_andnot_ps(high, x));
                const __m128i x0 = _mm_sub_epi32(_mm_cvttps_epi32(_mm_add_ps(x, onef)), _mm_set1_epi32(1));
                const __m128i fx =
                    _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(x, _mm_cvtepi32_ps(x0)), _mm_set1_ps(256.0f)));
                _mm_store_si128(reinterpret_cast<__m128i*>(lx0), x0);
                _mm_store_si128(reinterpret_cast<__m128i*>(lfx), fx);
                if (packedShade) {
                    // Unlit: sampling, fading and blending on the four pixels together.
                    std::uint32_t a[4], b[4], c[4], d[4], fx[4], fade[4];
                    for (int i = 0; i < 4; ++i) {
                        if (!((keep >> i) & 1)) {
                            a[i] = b[i] = c[i] = d[i] = fx[i] = fade[i] = 0;
                            continue;
                        }
                        const Sampler::Quad t = sampler.columnTaps(rows, lx0[i], std::uint32_t(lfx[i]));
                        a[i] = t.a;
                        b[i] = t.b;
                        c[i] = t.c;
                        d[i] = t.d;
                        fx[i] = t.fx;
                        fade[i] = (shade.alpha256 * std::uint32_t(lcover[i])) >> 8;
                    }
                    // Gathered lane by lane into registers: a whole-vector load of the four
                    // values just stored would wait for them.
                    auto gather = [](const std::uint32_t* t) {
                        return _mm_setr_epi32(int(t[0]), int(t[1]), int(t[2]), int(t[3]));
                    };
                    const __m128i fx4 = gather(fx);
                    const __m128i texel = lerp4(lerp4(gather(a), gather(c), fx4), lerp4(gather(b), gather(d), fx4),
                                                _mm_set1_epi32(int(rows.fy)));
                    const __m128i src = scale4(texel, gather(fade));
                    __m128i* at = reinterpret_cast<__m128i*>(row + px);
                    const __m128i dst4 = _mm_loadu_si128(at);
                    const __m128i keepMask = _mm_setr_epi32(-(keep & 1), -((keep >> 1) & 1), -((keep >> 2) & 1),
                                                            -((keep >> 3) & 1));
                    const __m128i drawn = _mm_andnot_si128(_mm_cmpeq_epi32(texel, _mm_setzero_si128()), keepMask);
                    _mm_storeu_si128(at, selectInt(drawn, blendOver4(dst4, src), dst4));
                    if (!blended) {
                        const int drawnBits = _mm_movemask_ps(_mm_castsi128_ps(drawn));
                        for (int i = 0; i < 4; ++i)
                            if (((drawnBits >> i) & 1) && lcover[i] >= 128) zrow[px + i] = lz[i];
                    }
                    continue;
                }
                for (int i = 0; i < 4; ++i) {
                    if (!((keep >> i) & 1)) continue;
                    const std::uint32_t texel = sampler.lerpColumns(rows, lx0[i], std::uint32_t(lfx[i]));
                    if (texel == 0) continue;
                    const std::uint32_t cover = std::uint32_t(lcover[i]);
                    blendOver(row[px + i], shade.apply(texel, nx, ny, nz, cover));
                    if (!blended && cover >= 128) zrow[px + i] = lz[i];
                }
            }
#endif
            for (; px < hi; ++px, u += dudx) {
                double edge = std::min(std::min(u, 1 - u) * pxPerU, vEdge);
                std::uint32_t cover = 256;
                if (aa) {
                    double c = edge + 0.5;
                    if (c <= 0) continue;
                    if (c < 1) cover = std::uint32_t(c * 256.0);
                } else if (edge < 0) {
                    continue;
                }
                double zd = d0 + u * du + vDepth;
                if (zd < view.near || zd > view.far) continue;
                float z = float(zd);
                if (!(z < zrow[px])) continue;
                std::uint32_t texel = sampler.sampleClamped(rows, float(std::clamp(u, 0.0, 1.0)));
                if (texel == 0) continue;
                blendOver(row[px], shade.apply(texel, nx, ny, nz, cover));
                if (!blended && cover >= 128) zrow[px] = z;
            }
            continue;
        }
        for (; px < hi; ++px, u += dudx, v += dvdx) {
            double edge = std::min(std::min(u, 1 - u) * pxPerU, std::min(v, 1 - v) * pxPerV);
            std::uint32_t cover = 256;
            if (aa) {
                double c = edge + 0.5;
                if (c <= 0) continue;
                if (c < 1) cover = std::uint32_t(c * 256.0);
            } else if (edge < 0) {
                continue;
            }
            double zd = d0 + u * du + v * dv;
            if (zd < view.near || zd > view.far) continue;
            float z = float(zd);
            if (!(z < zrow[px])) continue;
            std::uint32_t texel = textured ? sampler.sample(float(std::clamp(u, 0.0, 1.0)), float(std::clamp(v, 0.0, 1.0)))
                                           : shade.colourPacked;
            if (texel == 0) continue;
            blendOver(row[px], shade.apply(texel, nx, ny, nz, cover));
            if (!blended && cover >= 128) zrow[px] = z;
        }
    }
}

// The inverse of a 3×3 matrix (row-major); false when singular or not finite.
bool invert3(const double m[9], double out[9]) {
    double c00 = m[4] * m[8] - m[5] * m[7], c01 = m[5] * m[6] - m[3] * m[8], c02 = m[3] * m[7] - m[4] * m[6];
    double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
    if (det == 0 || !std::isfinite(det)) return false;
    double id = 1 / det;
    out[0] = c00 * id;
    out[1] = (m[2] * m[7] - m[1] * m[8]) * id;
    out[2] = (m[1] * m[5] - m[2] * m[4]) * id;
    out[3] = c01 * id;
    out[4] = (m[0] * m[8] - m[2] * m[6]) * id;
    out[5] = (m[2] * m[3] - m[0] * m[5]) * id;
    out[6] = c02 * id;
    out[7] = (m[1] * m[6] - m[0] * m[7]) * id;
    out[8] = (m[0] * m[4] - m[1] * m[3]) * id;
    for (int i = 0; i < 9; ++i)
        if (!std::isfinite(out[i])) return false;
    return true;
}

} // namespace

// -- 6. the frame -----------------------------------------------------------------------------------

bool SphereRasterizer::draw(const Frame& f) {
    if (!f.target || cairo_surface_status(f.target) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(f.target) != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_surface_flush(f.target);
    const int w = cairo_image_surface_get_width(f.target), h = cairo_image_surface_get_height(f.target);
    const int stride = cairo_image_surface_get_stride(f.target) / 4;
    auto* dst = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(f.target));
    if (!dst || w <= 0 || h <= 0) return false;

    if (w != w_ || h != h_) {
        w_ = w;
        h_ = h;
        depth_.assign(std::size_t(w) * std::size_t(h), kInf);
        bgValid_ = false;
        lastTarget_ = nullptr;
    }
    prepareBackground(f.background, w, h);

    // Copies of pictures no longer alive are dropped; a scene that went through many
    // pictures starts afresh. Never during the frame: its records point into them.
    taps_.erase(std::remove_if(taps_.begin(), taps_.end(), [](const auto& t) { return t->source.expired(); }),
                taps_.end());
    if (taps_.size() > 64) taps_.clear();

    // The meshes are reduced to records before any pixel is touched, so that the boxes this
    // frame will draw are known while the picture still shows the last frame.
    std::vector<Item> opaque, blended;
    View view{w, h, 0, 0, 0, 0, 0, 0};
    const OrthographicLens* lens = f.camera ? f.camera->lens().get() : nullptr;
    if (f.scene && f.camera && lens && lens->projectionHeight() > 0 && std::isfinite(lens->projectionHeight())) {
        Vector3D cam = f.camera->position();
        view = View{w, h, h / lens->projectionHeight(), cam.x, cam.y, cam.z, lens->near(), lens->far()};
        if (finite(view.k) && finite(cam.x) && finite(cam.y) && finite(cam.z)) {
            for (const auto& child : f.scene->children()) {
                Mesh* mesh = child ? child->asMesh() : nullptr;
                if (!mesh || !mesh->visible()) continue;
                const Geometry* geo = mesh->geometry().get();
                const TextureMaterial* mat = mesh->material().get();
                if (!geo || !mat) continue;
                const Matrix3D& M = mesh->transformRef();
                if (!M.isFinite()) continue;
                Item it;
                it.material = mat;
                it.blended = mat->blended();
                Vector3D C = M.position();
                it.centreDepth = C.z - view.camZ;
                double lin[9] = {M.at(0, 0), M.at(0, 1), M.at(0, 2), M.at(1, 0), M.at(1, 1),
                                 M.at(1, 2), M.at(2, 0), M.at(2, 1), M.at(2, 2)};
                if (geo->kind() == Geometry::Kind::Sphere) {
                    const auto* sg = static_cast<const SphereGeometry*>(geo);
                    if (!invert3(lin, it.inv)) continue;
                    double scale = (std::sqrt(lin[0] * lin[0] + lin[3] * lin[3] + lin[6] * lin[6]) +
                                    std::sqrt(lin[1] * lin[1] + lin[4] * lin[4] + lin[7] * lin[7]) +
                                    std::sqrt(lin[2] * lin[2] + lin[5] * lin[5] + lin[8] * lin[8])) / 3;
                    it.kind = Item::Kind::Sphere;
                    it.rWorld = std::fabs(sg->radius()) * scale;
                    it.R = it.rWorld * view.k;
                    it.sx = view.toScreenX(C.x);
                    it.sy = view.toScreenY(C.y);
                    it.yUp = sg->yUp();
                    if (!(it.R > 0) || !finite(it.R) || !finite(it.rWorld)) continue;
                    if (!clipBox(it.sx - it.R, it.sy - it.R, it.sx + it.R, it.sy + it.R, w, h, it.box.x0,
                                 it.box.y0, it.box.x1, it.box.y1))
                        continue;
                    if (auto tex = mat->texture()) it.taps = tapsOf(*tex);
                } else {
                    const auto* pg = static_cast<const PlaneGeometry*>(geo);
                    double pw = pg->width(), ph = pg->height();
                    // P(u, v) = corner + u·eu + v·ev in object space.
                    Vector3D corner, eu(pw, 0, 0), ev;
                    if (!pg->yUp()) { corner = {-pw / 2, ph / 2, 0}; ev = {0, -ph, 0}; }
                    else { corner = {-pw / 2, 0, -ph / 2}; ev = {0, 0, ph}; }
                    Vector3D q0 = M.transformVector(corner), Eu = M.deltaTransformVector(eu),
                             Ev = M.deltaTransformVector(ev);
                    it.kind = Item::Kind::Plane;
                    it.s0x = view.toScreenX(q0.x);
                    it.s0y = view.toScreenY(q0.y);
                    it.sux = Eu.x * view.k; it.suy = -Eu.y * view.k;
                    it.svx = Ev.x * view.k; it.svy = -Ev.y * view.k;
                    it.det = it.sux * it.svy - it.suy * it.svx;
                    it.d0 = q0.z - view.camZ; it.du = Eu.z; it.dv = Ev.z;
                    it.lenU = std::hypot(it.sux, it.suy);
                    it.lenV = std::hypot(it.svx, it.svy);
                    if (!finite(it.det) || std::fabs(it.det) < 1e-9 || !(it.lenU > 0) || !(it.lenV > 0)) continue;
                    if (it.det < 0 && !pg->doubleSided()) continue;  // seen from behind
                    Vector3D n = Eu.crossProduct(Ev);
                    if (n.z > 0) n.scaleBy(-1);  // light the side that faces the viewer
                    n.normalize();
                    it.planeNormal = n;
                    if (auto tex = mat->texture()) it.ink = inkOf(*tex);
                    double xs[4] = {it.s0x, it.s0x + it.sux, it.s0x + it.svx, it.s0x + it.sux + it.svx};
                    double ys[4] = {it.s0y, it.s0y + it.suy, it.s0y + it.svy, it.s0y + it.suy + it.svy};
                    if (!clipBox(*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                                 *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4), w, h, it.box.x0,
                                 it.box.y0, it.box.x1, it.box.y1))
                        continue;
                }
                (it.blended ? blended : opaque).push_back(it);
            }
            // Far to near; equal depths keep scene order.
            std::stable_sort(blended.begin(), blended.end(),
                             [](const Item& a, const Item& b) { return a.centreDepth > b.centreDepth; });
        }
    }

    auto digestOf = [](const Item& it) {
        Digest d;
        d.add(std::uint64_t(it.kind == Item::Kind::Sphere ? 1 : 2));
        d.add(std::uint64_t(it.blended)); d.add(it.centreDepth);
        if (it.kind == Item::Kind::Sphere) {
            d.add(it.sx); d.add(it.sy); d.add(it.R); d.add(it.rWorld); d.add(std::uint64_t(it.yUp));
            for (double v : it.inv) d.add(v);
        } else {
            for (double v : {it.s0x, it.s0y, it.sux, it.suy, it.svx, it.svy, it.det, it.d0, it.du, it.dv, it.lenU,
                             it.lenV, it.planeNormal.x, it.planeNormal.y, it.planeNormal.z})
                d.add(v);
        }
        const TextureMaterial& m = *it.material;
        d.add(&m);
        d.add(std::uint64_t(m.color())); d.add(m.alpha()); d.add(std::uint64_t(m.alphaBlending()));
        d.add(m.gloss()); d.add(m.specular()); d.add(std::uint64_t(m.specularColor()));
        d.add(m.ambient()); d.add(std::uint64_t(m.ambientColor()));
        auto tex = m.texture();
        d.add(tex.get());
        if (tex) {
            auto data = tex->bitmapData();
            d.add(data.get());
            d.add(tex->contentKey());
            d.add(std::uint64_t(data && data->disposed()));
        }
        auto picker = m.lightPicker();
        d.add(picker.get());
        if (picker)
            for (const auto& l : picker->lights()) {
                d.add(l.get());
                if (!l) continue;
                Vector3D dir = l->direction();
                d.add(dir.x); d.add(dir.y); d.add(dir.z);
                d.add(std::uint64_t(l->color())); d.add(l->ambient()); d.add(std::uint64_t(l->ambientColor()));
                d.add(l->diffuse()); d.add(l->specular());
            }
        return d.h;
    };
    auto boxEqual = [](const Box& a, const Box& b) { return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1; };
    // Overlapping boxes become one, so no pixel is drawn twice.
    // Each pass merges the first overlapping pair (i, j) in scan order into i. The boxes
    // before the last grown one overlap nothing but it, so a pass tries them only against
    // it: the same merges as trying every pair again, without the square work per merge.
    auto mergeOverlapping = [](std::vector<Box> boxes) {
        auto overlap = [](const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; };
        std::size_t grown = 0;  // boxes before it are clean but for it
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t i = 0; i < boxes.size() && !merged; ++i)
                for (std::size_t j = i < grown ? grown : i + 1; j < boxes.size(); ++j) {
                    Box& a = boxes[i];
                    const Box& b = boxes[j];
                    if (overlap(a, b)) {
                        a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
                        boxes.erase(boxes.begin() + long(j));
                        merged = true;
                        grown = i;
                        break;
                    }
                    if (i < grown) break;
                }
        }
        return boxes;
    };

    // Everything that decides the pixels, per mesh and for the whole frame.
    std::vector<const Item*> order;
    for (const Item& it : opaque) order.push_back(&it);
    for (const Item& it : blended) order.push_back(&it);
    std::vector<Drawn> now;
    now.reserve(order.size());
    for (const Item* it : order) now.push_back({digestOf(*it), it->box});
    Digest frame;
    frame.add(std::uint64_t(w)); frame.add(std::uint64_t(h)); frame.add(std::uint64_t(f.antiAlias));
    frame.add(view.k); frame.add(view.camX); frame.add(view.camY); frame.add(view.camZ);
    frame.add(view.near); frame.add(view.far);
    const bool full = lastTarget_ != f.target || frame.h != frameDigest_;
    frameDigest_ = frame.h;
    lastTarget_ = f.target;

    std::vector<Box> regions;
    if (full) {
        regions.push_back({0, 0, w, h});
    } else {
        std::vector<Box> changed;
        for (std::size_t i = 0; i < std::max(now.size(), drawn_.size()); ++i) {
            const bool was = i < drawn_.size(), is = i < now.size();
            if (was && is && drawn_[i].digest == now[i].digest && boxEqual(drawn_[i].box, now[i].box)) continue;
            if (was) changed.push_back(drawn_[i].box);
            if (is) changed.push_back(now[i].box);
        }
        regions = mergeOverlapping(std::move(changed));
    }
    drawn_ = std::move(now);

    auto tapSampler = [](const Taps* t) {
        TapSampler ts;
        if (!t || !t->ready) return ts;
        ts.index = t->palette.empty() ? nullptr : t->index.data();
        ts.texels = t->palette.empty() ? t->texels.data() : nullptr;
        ts.palette = t->palette.empty() ? nullptr : t->palette.data();
        ts.w = t->w;
        ts.h = t->h;
        ts.pairStride = std::size_t(t->w + 1) * 2;
        return ts;
    };
    for (const Box& r : regions) {
        restoreBox(dst, stride, r);
        for (const Item* it : order) {
            Box b{std::max(it->box.x0, r.x0), std::max(it->box.y0, r.y0), std::min(it->box.x1, r.x1),
                  std::min(it->box.y1, r.y1)};
            if (b.x0 >= b.x1 || b.y0 >= b.y1) continue;
            if (it->kind == Item::Kind::Sphere)
                drawSphere(f, view, it->inv, it->yUp, it->sx, it->sy, it->R, it->rWorld, it->centreDepth, b.x0, b.y0,
                           b.x1, b.y1, *it->material, it->blended, dst, stride, depth_.data(), tapSampler(it->taps));
            else
                drawPlane(f, view, it->s0x, it->s0y, it->sux, it->suy, it->svx, it->svy, it->det, it->d0, it->du,
                          it->dv, it->lenU, it->lenV, it->planeNormal, it->box.x0, it->box.y0, it->box.x1, it->box.y1,
                          b.x0, b.y0, b.x1, b.y1, *it->material, it->blended, dst, stride, depth_.data(),
                          it->ink ? InkView{it->ink->pixels, it->ink->any, it->ink->w, it->ink->h, it->ink->x0,
                                            it->ink->y0, it->ink->x1, it->ink->y1, it->ink->rows.data()}
                                  : InkView{});
        }
    }
    cairo_surface_mark_dirty(f.target);
    if (f.changed)
        for (const Box& r : regions) f.changed->push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
    return bgOpaque_;
}

} // namespace kit
