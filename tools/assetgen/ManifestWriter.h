// Writes manifest/default.json, the asset store's list of the library "default", from the
// same table that made the files: one entry per line so diffs between builds stay readable.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AssetSpecs.h"

namespace baize::assetgen {

std::string manifestText(const std::vector<PictureSpec>& pictures,
                         const std::vector<AliasSpec>& aliases,
                         const std::vector<SoundSpec>& sounds,
                         const std::vector<nlohmann::ordered_json>& fontEntries,
                         const nlohmann::ordered_json& deviceFonts);

}  // namespace baize::assetgen
