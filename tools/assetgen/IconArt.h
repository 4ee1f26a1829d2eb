// Small interface pictures: arrows, hands, crosses, round menu icons, the power bar,
// checkboxes, the colour picker, stars, coins and the help finger.
#pragma once

#include "AssetEntries.h"

namespace baize::assetgen {

enum class HandIcon { Done, Move, Open };
enum class RoundIcon { Speech, Settings, Players };

// The point the help finger touches: the fingertip in finger.png and the ring centre in
// pressrings.png, which the game draws at the same origin.
inline constexpr double kPressPointX = 30;
inline constexpr double kPressPointY = 20;

Raster paintTurnChevron(const ArtContext& context, int width, int height, int seat);
Raster paintHandIcon(const ArtContext& context, int width, int height, HandIcon icon);
// White arrow heading down-left; with `tipAtCorner` its tip touches the lower-left corner.
Raster paintDownLeftArrow(const ArtContext& context, int width, int height, bool tipAtCorner);
// White arrow heading down-right at 45 degrees, centred on the picture.
Raster paintCentredArrow(const ArtContext& context, int width, int height);
Raster paintCloseCross(const ArtContext& context, int width, int height, bool hover);
Raster paintRoundIcon(const ArtContext& context, int width, int height, RoundIcon icon);
Raster paintFullscreenIcon(const ArtContext& context, int width, int height, bool hover);
Raster paintMouseIcon(const ArtContext& context, int width, int height, bool leftButtonLit);
Raster paintPowerBar(const ArtContext& context, int width, int height);
Raster paintQuestionMark(const ArtContext& context, int width, int height);
Raster paintCheckbox(const ArtContext& context, int width, int height, bool ticked, bool hover);
Raster paintNumberBoxArrow(const ArtContext& context, int width, int height, bool right,
                           bool pressed);
Raster paintPointingFinger(const ArtContext& context, int width, int height);
Raster paintPressRings(const ArtContext& context, int width, int height);
Raster paintColourPicker(const ArtContext& context, int width, int height);
Raster paintSparkle(const ArtContext& context, int width, int height, bool gold);
Raster paintTapBadge(const ArtContext& context, int width, int height);
// Level 0-6: from one coin to three tall stacks.
Raster paintCoinStack(const ArtContext& context, int width, int height, int level);
Raster paintBetArrow(const ArtContext& context, int width, int height);
Raster paintSizeArrow(const ArtContext& context, int width, int height, bool up);

}  // namespace baize::assetgen
