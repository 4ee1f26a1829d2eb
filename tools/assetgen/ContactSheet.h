// contact-sheet.png: every picture on one labelled sheet, plus the table as a player sees it
// in all ten cloth colours, so a person can review the whole set at a glance. Not an asset.
#pragma once

#include <string>
#include <vector>

#include "AssetEntries.h"

namespace baize::assetgen {

struct SheetPicture {
    std::string id;
    const Raster* raster;
};

Raster paintContactSheet(const ArtContext& context, const std::vector<SheetPicture>& pictures);

}  // namespace baize::assetgen
