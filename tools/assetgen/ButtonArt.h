// Buttons: light rounded faces with the label baked in (dark ink), a brighter face with a
// gold edge on hover, grey when inactive. Accents mark the button's kind with a thin
// coloured base strip, so every button still reads as the same family.
#pragma once

#include <string>

#include "AssetEntries.h"

namespace baize::assetgen {

enum class ButtonLook { Normal, Hover, Inactive };
enum class ButtonAccent { Plain, Gold, Green, Blue };

// Label size as a share of the button's height; low, wide buttons read better with more.
inline constexpr double kButtonLabelShare = 0.46;
inline constexpr double kLowButtonLabel = 0.62;

Raster paintLabelButton(const ArtContext& context, int width, int height, const std::string& label,
                        ButtonLook look, ButtonAccent accent, double labelShare = kButtonLabelShare);

// The face alone: the game stretches it and draws the label itself.
Raster paintPlainButton(const ArtContext& context, int width, int height, ButtonLook look);

Raster paintStoreTab(const ArtContext& context, int width, int height, bool hover);

}  // namespace baize::assetgen
