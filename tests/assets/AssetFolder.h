// Test access to the generated asset folder: where it is, and plain decoders for its
// pictures (stb), sounds (vorbisfile) and manifest (nlohmann-json), independent of the
// generator's own code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace baize::assettest {

// BAIZE_ASSET_ROOT from the environment (set by CTest), else the build's asset folder.
std::filesystem::path assetRoot();

struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Rgba at(int x, int y) const;
    double luminance(int x, int y) const;  // 0..255
};

std::optional<Image> loadImage(const std::filesystem::path& file);
// Loads an asset by its path under the root; fails the calling test when it cannot.
Image loadAsset(const std::string& relativePath);

struct Sound {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // first channel
};

std::optional<Sound> decodeOgg(const std::filesystem::path& file);

nlohmann::json readManifest();

// Every regular file under the root, as "/"-separated relative paths.
std::vector<std::string> filesUnder(const std::filesystem::path& root);

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file);

}  // namespace baize::assettest
