/*
 * Copies a Raster to disk, pulling one row at a time through Raster::readRow into a scratch row of
 * Pixels. The PNG path hands each row to libpng as soon as it is packed as RGBA, so it needs
 * memory for one row only. The JPEG path drops alpha and gathers the whole picture first, because
 * stb takes it as a single buffer. Both throw std::runtime_error on failure.
 */
#include "ImageFiles.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include <png.h>
#include <stb_image_write.h>

namespace baize::assetgen {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

void writePng(const Raster& raster, const std::filesystem::path& file, PngCompression compression) {
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A failure of either create call leaves info null, so one test covers both; the destroy call
    // accepts a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng cannot start");
    }
    const int w = raster.width();
    const int h = raster.height();
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 4);
    std::vector<Pixel> pixels(static_cast<std::size_t>(w));
    // libpng reports a later error by jumping back here, with setjmp then returning nonzero. Both
    // vectors are built before this point, so the jump skips no constructor or destructor and the
    // throw releases them and the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed writing " + file.string());
    }
    png_init_io(png, out.get());
    png_set_compression_level(png, static_cast<int>(compression));
    // A fixed filter spares libpng from trying several on each row, which suits the fast level.
    if (compression == PngCompression::Fast) png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        raster.readRow(y, pixels.data());
        for (int x = 0; x < w; ++x) {
            const Pixel p = pixels[static_cast<std::size_t>(x)];
            unsigned char* o = &row[static_cast<std::size_t>(x) * 4];
            o[0] = p.r;
            o[1] = p.g;
            o[2] = p.b;
            o[3] = p.a;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

void writeJpeg(const Raster& raster, const std::filesystem::path& file, int quality) {
    const int w = raster.width();
    const int h = raster.height();
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
    std::vector<Pixel> pixels(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        raster.readRow(y, pixels.data());
        for (int x = 0; x < w; ++x) {
            const Pixel p = pixels[static_cast<std::size_t>(x)];
            // JPEG has no alpha: composite over black so soft edges keep their weight.
            unsigned char* out = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            // The product is computed as int, so it cannot overflow a byte, and the division
            // rounds down: 200 at alpha 128 gives 25600 / 255 = 100.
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
