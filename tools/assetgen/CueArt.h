// The sixteen cues: 500x14 side views, tip at the left edge on the centre line, each with a
// white ferrule and a blue-chalked tip and its own butt design.
#pragma once

#include <string>
#include <vector>

#include "AssetEntries.h"

namespace baize::assetgen {

// Cue names in the game's index order (index 0 is the house cue).
std::vector<std::string> cueNames();

Raster paintCue(const ArtContext& context, int width, int height, int index);

}  // namespace baize::assetgen
