#include "ImageFiles.h"

#include <stdexcept>
#include <vector>

#include <stb_image_write.h>

namespace baize::assetgen {

void writePng(const Raster& raster, const std::filesystem::path& file) {
    cairo_surface_flush(raster.surface());
    const cairo_status_t status = cairo_surface_write_to_png(raster.surface(), file.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + file.string() + ": " +
                                 cairo_status_to_string(status));
    }
}

void writeJpeg(const Raster& raster, const std::filesystem::path& file, int quality) {
    const int w = raster.width();
    const int h = raster.height();
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Pixel p = raster.pixel(x, y);
            // JPEG has no alpha: composite over black so soft edges keep their weight.
            unsigned char* out = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            out[0] = static_cast<unsigned char>(p.r * p.a / 255);
            out[1] = static_cast<unsigned char>(p.g * p.a / 255);
            out[2] = static_cast<unsigned char>(p.b * p.a / 255);
        }
    }
    if (!stbi_write_jpg(file.c_str(), w, h, 3, rgb.data(), quality)) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

}  // namespace baize::assetgen
