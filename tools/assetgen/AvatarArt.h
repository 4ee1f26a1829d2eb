// Player pictures: head-and-shoulders figures whose skin, hair, clothes and background are
// chosen from palettes by a generator seeded with the avatar's name, and plain silhouettes
// for players without a picture.
#pragma once

#include <string>
#include <vector>

#include "AssetEntries.h"

namespace baize::assetgen {

enum class Silhouette { Male, Female, Player };

// Names in the game's index order; the game derives each avatar's code from its index.
std::vector<std::string> maleAvatarNames();
std::vector<std::string> femaleAvatarNames();

Raster paintAvatar(const ArtContext& context, int width, int height, const std::string& name,
                   bool female);
Raster paintSilhouette(const ArtContext& context, int width, int height, Silhouette kind);

}  // namespace baize::assetgen
