#pragma once
// AssetPicture: a picture of the asset folder for a widget. A missing or broken picture
// leaves an empty bitmap (nothing drawn) and a trace line naming the widget, so a broken
// folder never stops a screen.
#include "kit/Assets.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Trace.h"

#include <memory>
#include <string>

inline std::shared_ptr<kit::BitmapData> AssetPictureData(const char* owner, const std::string& id) {
    try {
        return kit::Assets::getBitmapData(id);
    } catch (const std::exception&) {
        KIT_TRACE(owner, "picture", "no picture \"" + id + "\"");
        return nullptr;
    }
}

inline std::shared_ptr<kit::Bitmap> AssetPicture(const char* owner, const std::string& id, bool smoothing = true) {
    return kit::Bitmap::create(AssetPictureData(owner, id), "auto", smoothing);
}
