/*
 * Colours a copy of a cloth picture for the money area with the same filter and colour transform
 * the table screen uses.
 */
#include "app/MoneyWiring.h"

#include "app/Areas.h"
#include "app/Main.h"
#include "app/Program.h"
#include "table/CGameCtrl.h"
#include "table/ClothTint.h"
#include "table/SharedView.h"
#include "table/TableContext.h"
#include "view/HueColorMatrixFilter.h"

MoneyWiring::MoneyWiring() {
    needs.clothTinted = [this](int clothType, const kit::BitmapData& base, const kit::Rectangle& area) {
        return TintedCloth(clothType, base, area);
    };
}

std::shared_ptr<kit::BitmapData> MoneyWiring::TintedCloth(int clothType, const kit::BitmapData& base,
                                                          const kit::Rectangle& area) {
    // The table's cloth tint is the one the shop shows; none before the shared layer is made.
    TableContext* table = Main::areas ? Main::areas->table.get() : nullptr;
    SharedView* view = table ? table->shared.get() : nullptr;
    // The result is null until areas, table context and shared view all exist, so a caller must
    // expect no picture.
    if (!view) return nullptr;
    // Comes first because the filter and the transform read below are the shared view's own
    // objects, not copies made for this call.
    SetClothTint(*table, view->clothFilter, view->clothColorTransform, clothType, false);
    auto tinted = kit::BitmapData::create(base.width(), base.height(), true, 0xFFFFFFFF);
    tinted->draw(base);
    // Source and target are the same bitmap, so the target point repeats the area's corner: an
    // area at (10, 20) is written back at (10, 20).
    tinted->applyFilter(*tinted, area, {area.x, area.y}, *view->clothFilter.Filter());
    tinted->colorTransform(area, view->clothColorTransform);
    return tinted;
}
