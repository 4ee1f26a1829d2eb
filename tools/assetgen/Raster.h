// An ARGB32 picture in memory (cairo's premultiplied native-endian layout), with the pixel
// access the per-pixel painters need and the 2x/4x downsampling used to smooth edges.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <cairo.h>

#include "Colour.h"

namespace baize::assetgen {

// An unpremultiplied pixel, 0..255 per channel.
struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

class Raster {
public:
    Raster(int width, int height);  // fully transparent
    Raster(Raster&&) noexcept = default;
    Raster& operator=(Raster&&) noexcept = default;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* surface() const { return surface_.get(); }

    // A fresh cairo context on this raster; the caller owns it (use with ContextPtr).
    cairo_t* newContext() const;

    Pixel pixel(int x, int y) const;
    // A whole row at once, for writers (one flush instead of one per pixel).
    void readRow(int y, Pixel* out) const;
    // Writes an unpremultiplied colour with alpha in 0..1.
    void setPixel(int x, int y, Rgb colour, double alpha = 1.0);
    // Composites colour with alpha coverage over the existing pixel.
    void blendPixel(int x, int y, Rgb colour, double alpha);

    // Averages factor x factor blocks; sizes must divide.
    Raster downsampled(int factor) const;
    Raster copy() const;

    // Calls fn(x, y, colour, alpha) for every pixel with alpha > 0; fn may change colour
    // and alpha, which are then written back (unpremultiplied in, premultiplied stored).
    void transformPixels(const std::function<void(int, int, Rgb&, double&)>& fn);

    // Must be called after writing through raw rows and before cairo reads the surface.
    void markDirty() { cairo_surface_mark_dirty(surface_.get()); }

private:
    std::uint32_t* rowPointer(int y) const;

    int width_;
    int height_;
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface_;
};

using ContextPtr = std::unique_ptr<cairo_t, void (*)(cairo_t*)>;
inline ContextPtr makeContext(const Raster& raster) {
    return ContextPtr(raster.newContext(), cairo_destroy);
}

// Paints with cairo at `factor` times the size (the context is pre-scaled, so the painter
// works in output pixels) and returns the downsampled result. Smooths edges where shapes
// meet, which plain cairo antialiasing leaves seamed.
Raster paintSupersampled(int width, int height, int factor,
                         const std::function<void(cairo_t*)>& paint);

// Paints with cairo at 1:1, antialiasing as cairo does.
Raster paintDirect(int width, int height, const std::function<void(cairo_t*)>& paint);

}  // namespace baize::assetgen
