/*
 * Holds a picture as cairo's premultiplied 32-bit pixels and lets cairo drawing and direct pixel
 * access share that one buffer. Painters draw through a context, or colours are written pixel by
 * pixel; reads undo the premultiplication, writes apply it. Cairo's pending drawing must be
 * flushed before the raw rows are read, and raw writes must be followed by markDirty() before
 * cairo uses the surface again. The supersampling path paints enlarged, then averages blocks down
 * to the requested size.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace baize::assetgen {

namespace {

// Clamps before scaling, so out-of-range input cannot wrap in the cast; 0.5 gives 127.5, which
// rounds to 128.
std::uint8_t toByte(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

}  // namespace

Raster::Raster(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
               cairo_surface_destroy) {
    // cairo reports failure through an error surface rather than a null pointer, so the status has
    // to be checked.
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot allocate a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " picture");
    }
}

cairo_t* Raster::newContext() const {
    return cairo_create(surface_.get());
}

// The stride is in bytes and may include padding, so the offset is applied to the byte pointer
// before the cast. y must lie in 0..height-1.
std::uint32_t* Raster::rowPointer(int y) const {
    unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
}

namespace {

Pixel unpremultiplied(std::uint32_t v) {
    const std::uint8_t a = v >> 24;
    // A zero alpha carries no recoverable colour and would divide by zero below.
    if (a == 0) return {};
    auto unpremultiply = [a](std::uint32_t c) {
        // Adding a / 2 rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        // The cap covers a channel larger than its alpha.
        return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
    };
    return {unpremultiply((v >> 16) & 0xFF), unpremultiply((v >> 8) & 0xFF),
            unpremultiply(v & 0xFF), a};
}

}  // namespace

Pixel Raster::pixel(int x, int y) const {
    cairo_surface_flush(surface_.get());
    return unpremultiplied(rowPointer(y)[x]);
}

void Raster::readRow(int y, Pixel* out) const {
    cairo_surface_flush(surface_.get());
    const std::uint32_t* row = rowPointer(y);
    for (int x = 0; x < width_; ++x) out[x] = unpremultiplied(row[x]);
}

// Replaces the pixel outright and neither flushes nor marks the surface dirty, which leaves both
// to the caller around a batch of writes.
void Raster::setPixel(int x, int y, Rgb colour, double alpha) {
    const double a = std::clamp(alpha, 0.0, 1.0);
    const Rgb c = clamped(colour);
    const std::uint32_t A = toByte(a);
    const std::uint32_t R = toByte(c.r * a), G = toByte(c.g * a), B = toByte(c.b * a);
    rowPointer(y)[x] = (A << 24) | (R << 16) | (G << 8) | B;
}

// Source-over on premultiplied values, so the old colour is scaled by 1 - a without being divided
// by its alpha. White at 0.5 over opaque black gives alpha 1 and channels of 128. Flushing and
// markDirty() are left to the caller.
void Raster::blendPixel(int x, int y, Rgb colour, double alpha) {
    if (alpha <= 0) return;
    const std::uint32_t v = rowPointer(y)[x];
    const double a0 = (v >> 24) / 255.0;
    const Rgb p0{((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
    const double a = std::clamp(alpha, 0.0, 1.0);
    const Rgb c = clamped(colour);
    const double outA = a + a0 * (1 - a);
    const Rgb outP{c.r * a + p0.r * (1 - a), c.g * a + p0.g * (1 - a), c.b * a + p0.b * (1 - a)};
    rowPointer(y)[x] = (static_cast<std::uint32_t>(toByte(outA)) << 24) |
                       (static_cast<std::uint32_t>(toByte(outP.r)) << 16) |
                       (static_cast<std::uint32_t>(toByte(outP.g)) << 8) | toByte(outP.b);
}

Raster Raster::downsampled(int factor) const {
    if (factor == 1) return copy();
    if (width_ % factor != 0 || height_ % factor != 0) {
        throw std::logic_error("downsampling factor must divide the picture size");
    }
    cairo_surface_flush(surface_.get());
    Raster out(width_ / factor, height_ / factor);
    const std::uint32_t n = static_cast<std::uint32_t>(factor * factor);
    for (int y = 0; y < out.height_; ++y) {
        std::uint32_t* dst = out.rowPointer(y);
        for (int x = 0; x < out.width_; ++x) {
            std::uint32_t sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                const std::uint32_t* src = rowPointer(y * factor + dy) + x * factor;
                for (int dx = 0; dx < factor; ++dx) {
                    const std::uint32_t v = src[dx];
                    sum[0] += v >> 24;
                    sum[1] += (v >> 16) & 0xFF;
                    sum[2] += (v >> 8) & 0xFF;
                    sum[3] += v & 0xFF;
                }
            }
            // Rounded averages of premultiplied channels stay premultiplied-valid because
            // each colour sum is at most the alpha sum.
            std::uint32_t out4[4];
            // Adding n / 2 rounds to nearest: with factor 2, one opaque pixel among four
            // transparent ones gives alpha (255 + 2) / 4 = 64.
            for (int c = 0; c < 4; ++c) out4[c] = (sum[c] + n / 2) / n;
            dst[x] = (out4[0] << 24) | (out4[1] << 16) | (out4[2] << 8) | out4[3];
        }
    }
    out.markDirty();
    return out;
}

Raster Raster::copy() const {
    Raster out(width_, height_);
    ContextPtr cr = makeContext(out);
    cairo_set_source_surface(cr.get(), surface_.get(), 0, 0);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    return out;
}

void Raster::transformPixels(const std::function<void(int, int, Rgb&, double&)>& fn) {
    cairo_surface_flush(surface_.get());
    for (int y = 0; y < height_; ++y) {
        std::uint32_t* row = rowPointer(y);
        for (int x = 0; x < width_; ++x) {
            const std::uint32_t v = row[x];
            const std::uint32_t a8 = v >> 24;
            if (a8 == 0) continue;
            double alpha = a8 / 255.0;
            Rgb c{((v >> 16) & 0xFF) / 255.0 / alpha, ((v >> 8) & 0xFF) / 255.0 / alpha,
                  (v & 0xFF) / 255.0 / alpha};
            fn(x, y, c, alpha);
            // setPixel clamps whatever fn returned and premultiplies by the new alpha. A pixel
            // whose alpha ends at 0 loses its colour, and later passes skip it.
            setPixel(x, y, c, alpha);
        }
    }
    markDirty();
}

Raster paintSupersampled(int width, int height, int factor,
                         const std::function<void(cairo_t*)>& paint) {
    // The inner scope destroys the context, and with it the scale, before the large picture is
    // averaged.
    Raster big(width * factor, height * factor);
    {
        ContextPtr cr = makeContext(big);
        cairo_scale(cr.get(), factor, factor);
        paint(cr.get());
    }
    return big.downsampled(factor);
}

Raster paintDirect(int width, int height, const std::function<void(cairo_t*)>& paint) {
    Raster out(width, height);
    {
        ContextPtr cr = makeContext(out);
        paint(cr.get());
    }
    cairo_surface_flush(out.surface());
    return out;
}

}  // namespace baize::assetgen
