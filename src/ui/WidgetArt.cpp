/*
 * Loads widget pictures and swaps them in a holder; a picture that fails to load is traced and
 * still yields a bitmap, so show can add it like any other.
 */
#include "ui/WidgetArt.h"

#include "kit/Assets.h"
#include "kit/BitmapData.h"
#include "kit/Errors.h"
#include "kit/Trace.h"

#include <string>

namespace widgetart {

std::shared_ptr<kit::Bitmap> picture(const char* id, bool smooth) {
    std::shared_ptr<kit::BitmapData> data;
    try {
        // If this throws AssetError, data stays null.
        data = kit::Assets::getBitmapData(id);
    } catch (const kit::AssetError&) {
        KIT_TRACE("widgetart", "picture", std::string("no picture ") + id);
    }
    return kit::Bitmap::create(data, "auto", smooth);
}

void show(kit::Sprite& holder, const std::shared_ptr<kit::Bitmap>& pic) {
    while (holder.numChildren() > 0) holder.removeChildAt(0);
    holder.addChild(pic);
}

} // namespace widgetart
