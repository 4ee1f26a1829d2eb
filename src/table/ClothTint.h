#pragma once
// ClothTint: the cloth the table's host chose, as a tint of the plain blue cloth. The tint is
// kept in the shared controller's _clothFilter and _clothColorTransform (rewritten in place,
// never replaced), which the table view, the 3D background, the close-up and the cloth chooser
// read; CCommonCtrl::SetClothType hands over to here.
class HueColorMatrixFilter;
struct TableContext;
namespace kit {
struct ColorTransform;
}

// Writes the tint of cloth `clothType` (0 to 9; any other value leaves the plain cloth) into
// filter and transform; with `apply` the table view and the close-up are recoloured too.
void SetClothTint(TableContext& ctx, HueColorMatrixFilter& filter, kit::ColorTransform& transform, int clothType,
                  bool apply);
