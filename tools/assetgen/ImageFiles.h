// Writes pictures as PNG (cairo's writer: no timestamps, so bytes repeat run to run) or as
// baseline JPEG (stb, opaque pictures only).
#pragma once

#include <filesystem>

#include "Raster.h"

namespace baize::assetgen {

void writePng(const Raster& raster, const std::filesystem::path& file);
void writeJpeg(const Raster& raster, const std::filesystem::path& file, int quality);

}  // namespace baize::assetgen
