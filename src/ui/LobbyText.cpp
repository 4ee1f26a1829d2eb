/*
 * Prepares names, text formats and bitmaps for lists. Names are decoded to code points and encoded
 * again, so a cut falls between code points. Picture still returns a bitmap when the asset store
 * reports an error, and NoImage relies on it for that.
 */
#include "ui/LobbyText.h"

#include "kit/Assets.h"
#include "kit/BitmapData.h"
#include "kit/Errors.h"
#include "kit/Trace.h"
#include "kit/Utf8.h"

#include <algorithm>

namespace LobbyText {

std::string Shorten(const std::string& name, std::size_t keep) {
    const std::u32string cps = kit::utf8ToCodePoints(name);
    if (cps.size() <= keep) return kit::codePointsToUtf8(cps);
    // With keep 5, "abcdefg" becomes "abcde..": the dots come on top of keep, so a shortened name
    // is keep + 2 long.
    return kit::codePointsToUtf8(cps.substr(0, keep)) + "..";
}

std::string Clean(const std::string& name) { return kit::codePointsToUtf8(kit::utf8ToCodePoints(name)); }

kit::TextFormat Format(const std::string& font, double size, std::uint32_t colour) {
    kit::TextFormat f;
    f.font = font;
    f.size = size;
    f.color = colour;
    return f;
}

// Truncates rather than rounds: 14 × 1.35 = 18.9 gives 18.
int FontSize(double nominal, double scale) { return static_cast<int>(nominal * scale); }

std::shared_ptr<kit::Bitmap> Picture(const std::string& id, const char* owner) {
    std::shared_ptr<kit::BitmapData> data;
    try {
        data = kit::Assets::getBitmapData(id);
    } catch (const kit::AssetError&) {
        KIT_TRACE(owner, "Picture", "no picture " + id);
    }
    return kit::Bitmap::create(data, "auto", true);
}

std::shared_ptr<kit::Bitmap> Copy(kit::DisplayObject& shown) {
    const int w = std::max(1, static_cast<int>(shown.width())), h = std::max(1, static_cast<int>(shown.height()));
    // Starts fully transparent, so whatever the object leaves undrawn stays clear in the copy.
    auto copy = std::make_shared<kit::BitmapData>(w, h, true, 0);
    copy->draw(shown);
    return kit::Bitmap::create(copy, "auto", true);
}

std::shared_ptr<kit::Bitmap> NoImage(const std::string& sex, const char* owner) {
    return Picture(sex == "male" ? "img/noimagem.png" : "img/noimagef.png", owner);
}

} // namespace LobbyText
