// ImageCodec: PNG/JPEG decoding through stb_image, PNG encoding through cairo.
//
//  1. signature sniffing
//  2. decoding (header check first, then pixels, then premultiplication)
//  3. PNG encoding to a file or to memory
//  4. the placeholder picture
#include "ImageCodec.h"

#include "BitmapData.h"
#include "Trace.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace kit {

namespace {

// Exact round(v / 255) for v in [0, 255 * 255]; the same rounding BitmapData uses, without
// a division per channel on pictures of up to sixteen million pixels.
inline std::uint32_t div255(std::uint32_t v) {
    v += 128;
    return (v + (v >> 8)) >> 8;
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// The decoder's pixel memory, owned by the surface made over it.
const cairo_user_data_key_t decodedPixelsKey{};
void freeDecodedPixels(void* pixels) { stbi_image_free(pixels); }

cairo_status_t appendToVector(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

// -- 1. signature sniffing ------------------------------------------------------------------------

ImageFormat sniffImageFormat(const unsigned char* bytes, std::size_t size) {
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes && size >= sizeof png && std::memcmp(bytes, png, sizeof png) == 0) return ImageFormat::Png;
    if (bytes && size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

// -- 2. decoding ----------------------------------------------------------------------------------

std::shared_ptr<BitmapData> decodeImage(const unsigned char* bytes, std::size_t size,
                                        std::string* error) {
    ImageFormat format = sniffImageFormat(bytes, size);
    if (format == ImageFormat::Unknown) {
        setError(error, "not a PNG or JPEG picture");
        return nullptr;
    }
    if (size > static_cast<std::size_t>(INT_MAX)) {
        setError(error, "picture file too large");
        return nullptr;
    }
    const int len = static_cast<int>(size);

    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(bytes, len, &w, &h, &comp)) {
        const char* why = stbi_failure_reason();
        setError(error, std::string("unreadable picture header: ") + (why ? why : "unknown"));
        return nullptr;
    }
    if (w < 1 || h < 1 || w > MAX_DECODED_SIDE || h > MAX_DECODED_SIDE) {
        setError(error, "picture size " + std::to_string(w) + "x" + std::to_string(h) +
                            " outside 1.." + std::to_string(MAX_DECODED_SIDE));
        return nullptr;
    }

    int dw = 0, dh = 0;
    unsigned char* rgba = stbi_load_from_memory(bytes, len, &dw, &dh, &comp, 4);
    if (!rgba) {
        const char* why = stbi_failure_reason();
        setError(error, std::string("corrupt picture: ") + (why ? why : "unknown"));
        return nullptr;
    }
    // The header was checked, but the decoder is the authority on what it produced.
    if (dw != w || dh != h) {
        stbi_image_free(rgba);
        setError(error, "picture size changed while decoding");
        return nullptr;
    }

    // The pixels are converted where the decoder left them, and that memory becomes the
    // surface's own: a picture the size of the window is a few megabytes, and a second buffer
    // would cost its allocation, its page faults and a copy. Cairo's stride for ARGB32 is the
    // row's bytes, so the decoder's rows fit as they are.
    const bool opaque = format == ImageFormat::Jpeg;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    unsigned char* p = rgba;
    if (opaque) {
        for (std::size_t i = 0; i < count; ++i, p += 4) {
            const std::uint32_t out =
                0xFF000000u | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
            std::memcpy(p, &out, 4);
        }
    } else {
        // No branch on alpha: div255(c * 255) is c and div255(0) is 0, so opaque and clear
        // pixels come out as they would from cases of their own.
        for (std::size_t i = 0; i < count; ++i, p += 4) {
            const std::uint32_t a = p[3];
            const std::uint32_t out =
                (a << 24) | (div255(p[0] * a) << 16) | (div255(p[1] * a) << 8) | div255(p[2] * a);
            std::memcpy(p, &out, 4);
        }
    }
    cairo_surface_t* surface = nullptr;
    if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w) == w * 4)
        surface = cairo_image_surface_create_for_data(rgba, CAIRO_FORMAT_ARGB32, w, h, w * 4);
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &decodedPixelsKey, rgba, freeDecodedPixels) != CAIRO_STATUS_SUCCESS) {
        if (surface) cairo_surface_destroy(surface);
        stbi_image_free(rgba);
        setError(error, "out of memory for the picture");
        return nullptr;
    }

    try {
        return std::make_shared<BitmapData>(surface, !opaque);
    } catch (const std::exception& e) {  // the constructor destroys the surface it refuses
        setError(error, e.what());
        return nullptr;
    }
}

std::shared_ptr<BitmapData> decodeImage(const std::vector<unsigned char>& bytes, std::string* error) {
    return decodeImage(bytes.data(), bytes.size(), error);
}

// -- 2b. structure check -------------------------------------------------------------------------

bool imageFileLooksWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    unsigned char head[8] = {};
    if (size < 8 || !in.seekg(0) || !in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    switch (sniffImageFormat(head, sizeof head)) {
    case ImageFormat::Jpeg: {
        unsigned char tail[2] = {};
        if (!in.seekg(size - 2) || !in.read(reinterpret_cast<char*>(tail), sizeof tail)) return false;
        return tail[0] == 0xFF && tail[1] == 0xD9;
    }
    case ImageFormat::Png: {
        // Each chunk: 4-byte length, 4-byte type, the data, a 4-byte checksum.
        std::streamoff at = 8;
        bool first = true;
        while (size - at >= 12) {
            unsigned char chunk[8] = {};
            if (!in.seekg(at) || !in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) return false;
            const std::uint32_t length = std::uint32_t(chunk[0]) << 24 | std::uint32_t(chunk[1]) << 16 |
                                         std::uint32_t(chunk[2]) << 8 | std::uint32_t(chunk[3]);
            if (first && std::memcmp(chunk + 4, "IHDR", 4) != 0) return false;
            first = false;
            if (std::streamoff(length) > size - at - 12) return false;
            if (std::memcmp(chunk + 4, "IEND", 4) == 0) return true;
            at += 12 + std::streamoff(length);
        }
        return false;
    }
    case ImageFormat::Unknown:
        break;
    }
    return false;
}

// -- 3. PNG encoding ------------------------------------------------------------------------------

bool writePng(cairo_surface_t* surface, const std::string& path) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        KIT_TRACE("ImageCodec", "writePng", "no picture to write to " + path);
        return false;
    }
    cairo_surface_flush(surface);
    cairo_status_t st = cairo_surface_write_to_png(surface, path.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        KIT_TRACE("ImageCodec", "writePng",
                  "cannot write " + path + ": " + cairo_status_to_string(st));
        return false;
    }
    return true;
}

bool savePng(const BitmapData& data, const std::string& path) {
    if (data.disposed()) {
        KIT_TRACE("ImageCodec", "savePng", "disposed picture not written to " + path);
        return false;
    }
    return writePng(data.surface(), path);
}

std::vector<unsigned char> encodePng(const BitmapData& data) {
    std::vector<unsigned char> out;
    if (data.disposed()) return out;
    cairo_surface_flush(data.surface());
    if (cairo_surface_write_to_png_stream(data.surface(), appendToVector, &out) != CAIRO_STATUS_SUCCESS)
        out.clear();
    return out;
}

// -- 4. placeholder -------------------------------------------------------------------------------

std::shared_ptr<BitmapData> placeholderImage(int width, int height) {
    auto clampSide = [](int v) { return v < 1 ? 1 : (v > MAX_DECODED_SIDE ? MAX_DECODED_SIDE : v); };
    const int w = clampSide(width), h = clampSide(height);
    auto bd = std::make_shared<BitmapData>(w, h, true, 0xFF000000u);
    cairo_surface_t* surface = bd->surface();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < w; ++x)
            if (((x / 8) + (y / 8)) % 2 == 0) row[x] = 0xFFFF00FFu;
    }
    bd->markDirty();
    return bd;
}

} // namespace kit
