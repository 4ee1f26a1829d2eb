/*
 * Turns a cloth number into a hue and saturation filter plus a colour transform, both owned by the
 * caller, and on request passes the cloth on to the view. The flat table or the 3D background gets
 * just the number, depending on view3D. The mini camera gets the filter and transform too, in
 * either mode.
 */
#include "table/ClothTint.h"

#include "aim/DrawMiniCam.h"
#include "kit/ColorTransform.h"
#include "sim/SimConfig.h"
#include "table/CGameCtrl.h"
#include "table/TableContext.h"
#include "table/TableViewCtrl.h"
#include "view/DrawTable.h"
#include "view/HueColorMatrixFilter.h"
#include "view/display3D/CRender3D.h"

void SetClothTint(TableContext& ctx, HueColorMatrixFilter& filter, kit::ColorTransform& transform, int clothType,
                  bool apply) {
    // Every cloth starts from the plain blue picture, so only the last tint is ever seen.
    filter.reset();
    // Multipliers of 1 and offsets of 0 change nothing. The cases set only what they need, so
    // without this cloth 2 chosen after cloth 5 would keep blue at 0.25.
    transform.redMultiplier = transform.greenMultiplier = transform.blueMultiplier = 1;
    transform.redOffset = transform.greenOffset = transform.blueOffset = 0;
    switch (clothType) {
    case 0:
    case 1:
        transform.redOffset = 50;
        transform.greenOffset = 50;
        break;
    case 2: filter.setHue(-50); break;
    case 3:
        filter.setHue(-90);
        transform.redOffset = 25;
        transform.greenOffset = 25;
        break;
    case 4: filter.setHue(-175); break;
    case 5:
        filter.setHue(160);
        transform.redMultiplier = 0.9;
        transform.greenMultiplier = 0.7;
        transform.blueMultiplier = 0.25;
        filter.setSaturation(0.4);
        break;
    case 6: filter.setHue(45); break;
    case 7:
        filter.setHue(80);
        filter.setSaturation(0.6);
        break;
    case 8:
        filter.setHue(150);
        filter.setSaturation(0.6);
        break;
    case 9:
        filter.setHue(0);
        filter.setSaturation(0.4);
        break;
    default: break;  // an unknown cloth shows plain
    }
    // With apply false the caller still gets the filled filter and transform, and no view is
    // touched.
    if (!apply) return;
    TableViewCtrl* view = ctx.game ? ctx.game->tableView.get() : nullptr;
    if (!view) return;
    if (!ctx.sim.view3D) {
        if (view->drawTable) view->drawTable->SetTableColour(clothType);
    } else if (view->render3D) {
        view->render3D->InitBackground(clothType);
    }
    if (view->drawMiniCam) view->drawMiniCam->SetTableColour(clothType, filter, transform);
}
