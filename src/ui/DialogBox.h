#pragma once
// The small modal boxes of the shared controller (notice, sit-at-table, exit-table) are built
// alike: a dark rounded panel 400 × 160 at the widgets' scale, centred white texts that let
// clicks through, and "Yes" / "No" (or one "Close") buttons halfway down. These helpers make
// those parts so the three boxes cannot drift apart.
#include "base/Geometry.h"
#include "ui/CButton.h"

#include "kit/Geom.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <memory>
#include <string>

namespace dialogbox {

inline constexpr double kWidth = 400;   // times gameScale
inline constexpr double kHeight = 160;  // times gameScale

// The panel: opaque black (the table's widgets must not show through a question), corners of
// 10 (not scaled), added as the box's first child.
std::shared_ptr<kit::Sprite> addPanel(kit::Sprite& box, double width, double height);

// A centred white text in the box, size in pixels: auto-sized around the middle of a field
// `width` wide at y; it takes no mouse events.
std::shared_ptr<kit::TextField> addText(kit::Sprite& box, const std::string& text, int size, double y, double width,
                                        double height);

// A 90 × 50 button (at the widgets' scale) with a 28-point label, named, at (x, y) in the box.
std::shared_ptr<CButton> addButton(kit::Sprite& box, const Geometry& geometry, const std::string& label,
                                   const std::string& name, double x, double y);

struct YesNo {
    std::shared_ptr<CButton> yes, no;
};
// "Yes" left and "No" right of the box's middle, 80 apart (scaled), their tops halfway down
// the box's bounds as they are now; Yes is added first. Named "btnYes" and "btnNo".
YesNo addYesNo(kit::Sprite& box, const Geometry& geometry);

// A press on `dialog`, left or right, is the dialog's: it does not bubble on to the stage, whose
// press listeners drive whatever lies under the dialog (the aim and ball in hand at a table,
// the player list). Releases pass, so a drag begun under the dialog still ends. Every dialog
// that can lie over the table is marked so by its owner.
void keepPresses(kit::InteractiveObject& dialog);
// What a left press does wherever it falls still hears one kept by a dialog: the stage gets
// this event in its place, the pointer where the press was. The shared controller closes an
// open store on a press outside it, on a dialog as anywhere else.
inline constexpr const char* kKeptPress = "dialogKeptPress";

// Moves `box` (unrotated), placed in its parent's space, the least distance that puts its bounds inside
// `area` (in the same space); a box larger than the area keeps its top left corner in it.
void keepInside(kit::DisplayObject& box, const kit::Rectangle& area);

} // namespace dialogbox
