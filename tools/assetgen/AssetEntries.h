// The records of the one asset table: what each id is, where its file goes, its size and
// the function that makes it. The manifest and the files both come from these records.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Raster.h"
#include "TextPainter.h"

namespace baize::assetgen {

// What a painter may use besides its size: the calling thread's text painter.
struct ArtContext {
    const TextPainter& text;
};

using PicturePainter = std::function<Raster(const ArtContext&, int width, int height)>;

struct PictureEntry {
    std::string id;
    std::string path;  // relative to the asset root; ".jpg" files are written as JPEG
    int width;
    int height;
    PicturePainter paint;
};

// A second id for an existing picture file.
struct AliasEntry {
    std::string id;
    std::string targetId;
};

struct SoundEntry {
    std::string id;                                  // also its path
    std::function<std::vector<float>()> synthesize;  // mono, 44.1 kHz, -1..1
};

}  // namespace baize::assetgen
