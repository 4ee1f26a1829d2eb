/*
 * Makes throwaway files and settings for tests: a temporary folder, PNG, JPEG and WAV data built
 * in memory, and a scoped environment variable. The encoders return plain byte vectors, which a
 * test can use directly or pass to the folder's write. PNG and JPEG output arrives through
 * callbacks that append to such a vector, while the WAV is assembled byte by byte. The folder and
 * the variable are undone by their destructors.
 */
#include "support/assets_fixture.h"

#include <cairo.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kit::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "kit-assets-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable buffer, and pattern holds the
    // real folder name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern + "/";
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports failure without throwing a filesystem error from the
    // destructor; the result is ignored.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void TempFolder::write(const std::string& relative, const Bytes& bytes) const {
    fs::path p = root_ + relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TempFolder::write(const std::string& relative, const std::string& text) const {
    write(relative, Bytes(text.begin(), text.end()));
}

// A file that cannot be opened gives an empty result, the same as an empty file.
Bytes TempFolder::read(const std::string& relative) const {
    std::ifstream in(root_ + relative, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {
// The encoder may deliver its output in several chunks, so each call adds to the end.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Bytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
void appendJpeg(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    auto* p = static_cast<unsigned char*>(data);
    out->insert(out->end(), p, p + size);
}
} // namespace

Bytes pngBytes(int w, int h, const std::function<std::uint32_t(int, int)>& argb) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Cairo requires a flush before its pixels are touched directly and mark_dirty after they
    // change.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = argb(x, y), a = p >> 24;
            // ARGB32 surfaces hold premultiplied colour. Adding 127 rounds to nearest: channel 200
            // at alpha 128 gives (25600 + 127) / 255 = 100.
            auto pre = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255; };
            row[x] = (a << 24) | (pre(16) << 16) | (pre(8) << 8) | pre(0);
        }
    }
    cairo_surface_mark_dirty(s);
    Bytes out;
    cairo_surface_write_to_png_stream(s, append, &out);
    cairo_surface_destroy(s);
    return out;
}

Bytes jpegBytes(int w, int h, std::uint32_t rgb) {
    // Casting w first makes the whole product std::size_t, so it is not computed in int.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 3);
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = (rgb >> 16) & 0xFF;
        pixels[i + 1] = (rgb >> 8) & 0xFF;
        pixels[i + 2] = rgb & 0xFF;
    }
    Bytes out;
    stbi_write_jpg_to_func(appendJpeg, &out, w, h, 3, pixels.data(), 95);
    return out;
}

Bytes wavBytes(int ms, int frequency) {
    // The product is formed in long long before dividing. 10 ms at 44100 Hz gives 441 samples, 882
    // data bytes and a 926-byte file.
    const std::uint32_t samples = static_cast<std::uint32_t>(static_cast<long long>(frequency) * ms / 1000);
    const std::uint32_t dataBytes = samples * 2;
    Bytes out;
    out.reserve(44 + dataBytes);
    // Shifting writes the low byte first whatever the host's byte order, as WAV requires.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF); };
    auto u16 = [&](std::uint16_t v) { out.push_back(v & 0xFF); out.push_back(v >> 8); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(t[i])); };
    // The RIFF size leaves out its own 8-byte tag and length, hence 36 rather than the full 44
    // header bytes.
    tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
    tag("fmt "); u32(16); u16(1); u16(1); u32(static_cast<std::uint32_t>(frequency));
    // Bytes per second, bytes per sample frame and bits per sample must agree: one channel of 16
    // bits is 2 bytes.
    u32(static_cast<std::uint32_t>(frequency) * 2); u16(2); u16(16);
    tag("data"); u32(dataBytes);
    // The phase advances by a fixed 0.05 per sample, so the pitch rises with the sample rate.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(2000 * std::sin(i * 0.05))));
    return out;
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. had_
    // tells an unset variable from an empty one.
    if (const char* v = std::getenv(name)) { had_ = true; old_ = v; }
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (had_) setenv(name_.c_str(), old_.c_str(), 1);
    else unsetenv(name_.c_str());
}

} // namespace kit::test
