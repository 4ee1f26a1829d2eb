// The ten cloth colours as the game shows them, for previews only: the game tints the blue
// cloth with its own colour filter; this approximates it by moving hue, saturation and value
// so that the base blue lands on each cloth's colour.
#pragma once

#include <string>

#include "Colour.h"
#include "Raster.h"

namespace baize::assetgen {

inline constexpr int kClothCount = 10;

std::string clothName(int cloth);
Rgb clothColour(int cloth);  // what the base blue becomes
Rgb tintedCloth(Rgb colour, int cloth);
// Tints every pixel of a copy, keeping alpha.
Raster tintedClothPicture(const Raster& cloth, int clothIndex);

}  // namespace baize::assetgen
