/*
 * Lays out a fixed 128 by 20 translucent plate with one centred line of text. The constructor does
 * all the layout, and a later level change replaces only the wording.
 */
#include "ui/CLevelRequired.h"

#include "base/Geometry.h"
#include "kit/Assets.h"
#include "ui/LobbyText.h"

CLevelRequired::CLevelRequired(const Geometry& geometry, int lvl) {
    surface = kit::Sprite::create();
    surface->graphics().beginFill(0x000000, 0.6);
    surface->graphics().drawRoundRect(0, 0, 128, 20, 12, 12);
    surface->graphics().endFill();
    access_tf = kit::TextField::create();
    access_tf->setWidth(128);
    access_tf->setHeight(20);
    kit::TextFormat format = LobbyText::Format("Arial", LobbyText::FontSize(12, geometry.gameScale), 0xEEEEEE);
    const std::string font = "fonts/GarrisonBD.ttf";
    if (kit::Assets::exists(font)) format.font = kit::Assets::getFont(font).fontName;
    format.align = "center";
    access_tf->setDefaultTextFormat(format);
    access_tf->setEmbedFonts(true);
    access_tf->setText(Wording(lvl));
    access_tf->setAutoSize("center");
    // The automatic sizing has fitted the width to the text by now, so a 100-wide text starts at
    // 14.
    access_tf->setX((128 - access_tf->width()) / 2);
    access_tf->setY(0);
    access_tf->setMouseEnabled(false);
    surface->setMouseEnabled(false);
    surface->addChild(access_tf);
    addChild(surface);
    setMouseEnabled(false);
    // Disabling the plate itself does not cover its children, hence this second switch.
    setMouseChildren(false);
}

void CLevelRequired::SetLevel(int lvl) { access_tf->setText(Wording(lvl)); }
