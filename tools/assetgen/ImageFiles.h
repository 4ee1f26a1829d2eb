// Writes pictures as PNG (libpng: no timestamps or other chunks that vary, so bytes repeat run
// to run) or as baseline JPEG (stb, opaque pictures only).
#pragma once

#include <filesystem>

#include "Raster.h"

namespace baize::assetgen {

// zlib level: the assets use the default; the large contact sheet trades size for speed.
enum class PngCompression { Default = 6, Fast = 1 };

void writePng(const Raster& raster, const std::filesystem::path& file,
              PngCompression compression = PngCompression::Default);
void writeJpeg(const Raster& raster, const std::filesystem::path& file, int quality);

}  // namespace baize::assetgen
