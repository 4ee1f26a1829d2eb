#pragma once
// A digest of a frame's pixels, for comparing the frames of two runs of one road (drawn in
// parts against drawn whole) without keeping the frames themselves.
#include "kit/Digest.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>

inline std::uint64_t frameDigest(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* p = cairo_image_surface_get_data(s);
    kit::Digest d;
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = p + std::ptrdiff_t(y) * stride;
        for (int x = 0; x < w; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, row + x * 4, 4);
            d.add(std::uint64_t(pixel));
        }
    }
    return d.h;
}
