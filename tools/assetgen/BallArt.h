// Ball pictures: equirectangular textures for the 3D view, flat shaded balls for the 2D
// boards, the numbered atlas, the shadow and highlight plates, the close-up cue balls and the
// small rack icons of the table list.
#pragma once

#include "AssetEntries.h"

namespace baize::assetgen {

// Which flat ball: the cue ball, the cue ball with a no-entry sign, or object ball 1-9.
struct FlatBall {
    enum class Kind { Cue, CueNoEntry, Numbered };
    Kind kind = Kind::Cue;
    int number = 0;

    static FlatBall cue() { return {Kind::Cue, 0}; }
    static FlatBall cueNoEntry() { return {Kind::CueNoEntry, 0}; }
    static FlatBall numbered(int n) { return {Kind::Numbered, n}; }
};

// Ball 0 is the cue ball (with spin dots); 1-15 the object balls.
Raster paintBallTexture(const ArtContext& context, int width, int height, int ball);
Raster paintFlatBall(const ArtContext& context, int width, int height, FlatBall ball);
Raster paintBallAtlas(const ArtContext& context, int width, int height);
Raster paintShadowPlate(const ArtContext& context, int width, int height);
Raster paintEnvironmentPlate(const ArtContext& context, int width, int height);
Raster paintCloseUpCueBall(const ArtContext& context, int width, int height);
Raster paintStrikeBall(const ArtContext& context, int width, int height);
// Game types 0-3: 8-ball, 9-ball, 6-ball, 15-ball.
Raster paintRackIcon(const ArtContext& context, int width, int height, int gameType);

}  // namespace baize::assetgen
