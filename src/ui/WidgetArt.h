#pragma once
// The pictures of the small widgets (check box, number box, money box): loaded once per
// widget from the asset folder, and swapped in their holder sprites as the pointer moves.
#include "kit/Bitmap.h"
#include "kit/Sprite.h"

#include <memory>

namespace widgetart {

// A picture from the asset folder. A missing picture leaves an empty bitmap: the widget still
// lays out and takes input, it only shows less.
std::shared_ptr<kit::Bitmap> picture(const char* id, bool smooth);

// Empties `holder` and puts `pic` in it: a holder shows exactly one of its pictures.
void show(kit::Sprite& holder, const std::shared_ptr<kit::Bitmap>& pic);

} // namespace widgetart
