/*
 * Sizes the box from the character count, then lays the formatted text over its middle, all in the
 * constructor.
 */
#include "table/CHelperMessage.h"

#include "base/Geometry.h"
#include "kit/Assets.h"
#include "kit/Graphics.h"
#include "kit/TextFormat.h"
#include "kit/Utf8.h"

CHelperMessage::CHelperMessage(const Geometry& geometry, const std::string& text) {
    surface = kit::Sprite::create();
    // Counts code points, not UTF-8 bytes, so an accented letter stored in two bytes does not
    // widen the box twice.
    const double characters = static_cast<double>(kit::utf8ToCodePoints(text).size());
    surface->graphics().beginFill(0x000000, 0.6);
    surface->graphics().drawRoundRect(0, 0, 12 * characters, 24 * geometry.gameScale, 12, 12);
    surface->graphics().endFill();

    access_tf = kit::TextField::create();
    kit::TextFormat f;
    const char* font = "fonts/GarrisonBD.ttf";
    if (kit::Assets::exists(font)) f.font = kit::Assets::getFont(font).fontName;
    f.color = 0xEEEEEE;
    f.align = "center";
    f.size = static_cast<int>(18 * geometry.gameScale);
    access_tf->setDefaultTextFormat(f);
    access_tf->setText(text);
    access_tf->setAutoSize("center");
    access_tf->setMouseEnabled(false);
    access_tf->setEmbedFonts(true);
    // Centred before the text joins surface, while surface still measures the box alone; text
    // wider than the box gets a negative x and overhangs both sides equally.
    access_tf->setX(surface->width() * 0.5 - access_tf->width() * 0.5);
    access_tf->setY(surface->height() * 0.5 - access_tf->height() * 0.5);
    surface->addChild(access_tf);
    addChild(surface);
}
