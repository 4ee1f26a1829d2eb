// Larger interface pictures: the title page, the lobby banner, panels and rows, the help
// sheet, the share panel and its icons, and the snooker banner.
#pragma once

#include "AssetEntries.h"

namespace baize::assetgen {

Raster paintTitlePage(const ArtContext& context, int width, int height);
Raster paintLobbyBanner(const ArtContext& context, int width, int height);
Raster paintThreeStepHelp(const ArtContext& context, int width, int height);
Raster paintTableRow(const ArtContext& context, int width, int height);
Raster paintPlayerRow(const ArtContext& context, int width, int height);
Raster paintProfilePanel(const ArtContext& context, int width, int height);
Raster paintLevelBox(const ArtContext& context, int width, int height);
Raster paintFriendCard(const ArtContext& context, int width, int height);
Raster paintNewsPanel(const ArtContext& context, int width, int height);
Raster paintSnookerBanner(const ArtContext& context, int width, int height);
Raster paintSharePanel(const ArtContext& context, int width, int height);
// Share types 0-4: emblem, level up, streak, run-out, streak and run-out.
Raster paintShareIcon(const ArtContext& context, int width, int height, int type);

}  // namespace baize::assetgen
