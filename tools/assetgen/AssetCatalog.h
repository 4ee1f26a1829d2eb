// The one table of the asset folder: every picture (id, path, size, painter), every alias and
// every sound. The generator makes files from it and writes the manifest from it.
#pragma once

#include <vector>

#include "AssetEntries.h"

namespace baize::assetgen {

std::vector<PictureEntry> pictureTable();
std::vector<AliasEntry> aliasTable();
std::vector<SoundEntry> soundTable();

}  // namespace baize::assetgen
