// Writes manifest/default.json, the asset store's list of the library "default", from the
// same table that made the files: one entry per line so diffs between builds stay readable.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AssetEntries.h"

namespace baize::assetgen {

std::string manifestText(const std::vector<PictureEntry>& pictures,
                         const std::vector<AliasEntry>& aliases,
                         const std::vector<SoundEntry>& sounds,
                         const std::vector<nlohmann::ordered_json>& fontEntries,
                         const nlohmann::ordered_json& deviceFonts);

}  // namespace baize::assetgen
