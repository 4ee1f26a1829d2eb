#pragma once
// LobbyText: what the lobby's lists share in drawing names and loading their pictures.
//
// Names come from other players through the server: they are shown as plain text (never as
// markup), cut by characters rather than bytes so a cut never splits one, and any byte that
// is not UTF-8 shows as the replacement character.
#include "kit/Bitmap.h"
#include "kit/DisplayObject.h"
#include "kit/TextFormat.h"

#include <cstdint>
#include <memory>
#include <string>

namespace LobbyText {

// The name as UTF-8, its first `keep` characters followed by ".." when it has more.
std::string Shorten(const std::string& name, std::size_t keep);
// The name with every malformed byte replaced, so the text layout gets valid UTF-8.
std::string Clean(const std::string& name);
// A text format of that device font, size and colour.
kit::TextFormat Format(const std::string& font, double size, std::uint32_t colour);
// The whole part of nominal × scale: the font sizes of the lobby's texts.
int FontSize(double nominal, double scale);
// A smoothed bitmap of the asset picture, or an empty one (and a trace line) when the asset
// folder lacks it.
std::shared_ptr<kit::Bitmap> Picture(const std::string& id, const char* owner);
// A smoothed copy of the pixels a display object shows (its whole-pixel size, at least 1 by 1):
// the panels take the list row's picture this way and never load one themselves.
std::shared_ptr<kit::Bitmap> Copy(kit::DisplayObject& shown);
// The packaged picture of a player without one: "male" gets the man, anything else the woman.
std::shared_ptr<kit::Bitmap> NoImage(const std::string& sex, const char* owner);

} // namespace LobbyText
