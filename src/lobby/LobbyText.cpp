/*
 * Stateless helpers for the lobby's names, text formats, font sizes and pictures. Names are
 * handled as code points, so a cut never splits a UTF-8 sequence.
 */
#include "lobby/LobbyText.h"

#include "kit/Assets.h"
#include "kit/BitmapData.h"
#include "kit/Errors.h"
#include "kit/Trace.h"
#include "kit/Utf8.h"

namespace LobbyText {

std::string Shorten(const std::string& name, std::size_t keep) {
    const std::u32string cps = kit::utf8ToCodePoints(name);
    if (cps.size() <= keep) return kit::codePointsToUtf8(cps);
    // The dots come on top of keep: with keep 5, "Jonathan" becomes "Jonat..".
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

// The cast drops the fraction: 12 at scale 1.3 gives 15.
int FontSize(double nominal, double scale) { return static_cast<int>(nominal * scale); }

std::shared_ptr<kit::Bitmap> Picture(const std::string& id, const char* owner) {
    std::shared_ptr<kit::BitmapData> data;
    // A missing asset is only traced; the bitmap is then created from null data.
    try {
        data = kit::Assets::getBitmapData(id);
    } catch (const kit::AssetError&) {
        KIT_TRACE(owner, "Picture", "no picture " + id);
    }
    return kit::Bitmap::create(data, "auto", true);
}

} // namespace LobbyText
