// The table pictures: the wooden frame, the cloth (untinted blue; the game tints it), the
// small whole-table thumbnail, the close-up cloth and the ball-in-hand overlay.
#pragma once

#include "AssetEntries.h"

namespace baize::assetgen {

Raster paintTableFrame(const ArtContext& context, int width, int height);
Raster paintTableCloth(const ArtContext& context, int width, int height);
Raster paintTableThumbnail(const ArtContext& context, int width, int height);
Raster paintCloseUpCloth(const ArtContext& context, int width, int height);
Raster paintBallInHandRegion(const ArtContext& context, int width, int height);

}  // namespace baize::assetgen
