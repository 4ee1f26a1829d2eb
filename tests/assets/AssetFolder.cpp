/*
 * Finds the asset folder and turns its files into plain in-memory values that tests can compare.
 * Paths start at assetRoot(); loadAsset and readManifest add it themselves, while the other
 * readers take a complete path. Failure is reported in different ways: loadImage and decodeOgg
 * return nullopt, loadAsset records a test failure, and readManifest throws.
 */
#include "AssetFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <gtest/gtest.h>
#include <stb_image.h>
#include <vorbis/vorbisfile.h>

namespace baize::assettest {

namespace fs = std::filesystem;

fs::path assetRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("BAIZE_ASSET_ROOT"); env && *env) return env;
    return BAIZE_ASSET_DIR;
}

Rgba Image::at(int x, int y) const {
    // Pixels are stored row by row, four bytes each: with width 256, (3, 2) starts at (2 * 256 +
    // 3) * 4 = 2060. The coordinates must lie inside the picture.
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

double Image::luminance(int x, int y) const {
    const Rgba p = at(x, y);
    return 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
}

std::optional<Image> loadImage(const fs::path& file) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds; n receives the file's own
    // channel count.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) return std::nullopt;
    Image image{w, h, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(w) * h * 4)};
    stbi_image_free(data);
    return image;
}

Image loadAsset(const std::string& relativePath) {
    std::optional<Image> image = loadImage(assetRoot() / relativePath);
    if (!image) {
        // A non-fatal failure: the calling test runs on with a 0x0 image.
        ADD_FAILURE() << "cannot decode " << relativePath;
        return {};
    }
    return *image;
}

std::optional<Sound> decodeOgg(const fs::path& file) {
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) return std::nullopt;
    const vorbis_info* info = ov_info(&vf, -1);
    Sound sound{static_cast<int>(info->rate), info->channels, {}};
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // Returns samples per channel, 0 at the end and a negative value on error. The buffer
        // belongs to the decoder, so the samples are copied out before the next read.
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&vf);
            return std::nullopt;
        }
        if (n == 0) break;
        sound.samples.insert(sound.samples.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&vf);
    return sound;
}

nlohmann::json readManifest() {
    std::ifstream in(assetRoot() / "manifest" / "default.json");
    if (!in) throw std::runtime_error("no manifest/default.json under " + assetRoot().string());
    return nlohmann::json::parse(in);
}

std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            // Directory iteration order is unspecified, so callers must not rely on the order of
            // the list.
            files.push_back(fs::relative(entry.path(), root).generic_string());
        }
    }
    return files;
}

std::vector<std::uint8_t> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace baize::assettest
