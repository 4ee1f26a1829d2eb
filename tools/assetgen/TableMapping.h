// Maps table-view screen units (the 760-wide layout the physics is written in) to pixels of
// the 1024x512 table pictures. The 3D view stretches those pictures over the table so that
// its balls land on the cloth; the +0.97 / -2.92 offsets are that alignment. The generator
// draws the table through this mapping and the asset tests probe pictures through it, so a
// change here moves both together.
#pragma once

namespace baize::assetgen {

struct TableMapping {
    static constexpr double kPictureWidth = 1024.0;
    static constexpr double kPictureHeight = 512.0;
    static constexpr double kScaleX = 1024.0 / 760.0;
    static constexpr double kScaleY = 512.0 / 414.2;
    static constexpr double kOffsetX = 0.97;
    static constexpr double kOffsetY = -2.92;

    static constexpr double pictureX(double screenX) { return (screenX + kOffsetX) * kScaleX; }
    static constexpr double pictureY(double screenY) { return (screenY + kOffsetY) * kScaleY; }
    static constexpr double screenX(double pictureX) { return pictureX / kScaleX - kOffsetX; }
    static constexpr double screenY(double pictureY) { return pictureY / kScaleY - kOffsetY; }
};

// Pocket centres in screen units, in the physics' pocket order (top left, then clockwise
// round to bottom left via the middles).
struct PocketCentre {
    double x;
    double y;
};
inline constexpr PocketCentre kPocketCentres[6] = {{23, 25},   {379, 10},  {736, 25},
                                                   {736, 387}, {379, 402}, {23, 387}};

// Cushion noses in screen units.
inline constexpr double kCushionLeft = 29;
inline constexpr double kCushionRight = 731;
inline constexpr double kCushionTop = 32;
inline constexpr double kCushionBottom = 383;

}  // namespace baize::assetgen
