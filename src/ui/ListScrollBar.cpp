/*
 * Draws a list's scroll bar, background and clipping mask. Build creates the parts that Draw,
 * DrawGrip and ClipTo work on, so it has to run first; DrawBackground needs none of them. Draw can
 * be repeated for a new size, since it replaces the bitmaps and clears the face before drawing.
 * The mask joins the list only in ClipTo.
 */
#include "ui/ListScrollBar.h"

#include "kit/BitmapData.h"

#include <algorithm>

namespace {
std::shared_ptr<kit::BitmapData> solid(double w, double h, std::uint32_t rgb) {
    // Sizes lose their fraction and stay at least 1, so a collapsed list still gets a bitmap; the
    // OR makes the colour opaque.
    return std::make_shared<kit::BitmapData>(std::max(1, int(w)), std::max(1, int(h)), false, 0xFF000000u | rgb);
}
} // namespace

void ListScrollBar::Build(kit::Sprite& list, double barWidth) {
    track = kit::Bitmap::create();
    body = kit::Bitmap::create();
    face = kit::Shape::create();
    thumb = kit::Sprite::create();
    thumb->addChild(body);
    thumb->addChild(face);
    grip = kit::Shape::create();
    gripHolder = kit::Sprite::create();
    gripHolder->setMouseEnabled(false);
    gripHolder->addChild(grip);
    mask = kit::Shape::create();
    DrawGrip(barWidth);
    list.addChild(track);
    list.addChild(thumb);
    list.addChild(gripHolder);
}

void ListScrollBar::DrawGrip(double barWidth) {
    grip->graphics().clear();
    // The bars lie around y = 0, so the holder's y marks the grip's middle: a barWidth of 20 puts
    // them at -5, 0 and 5, each 10 wide.
    for (double y : {-barWidth / 4, 0.0, barWidth / 4}) {
        grip->graphics().beginFill(0x666666);
        grip->graphics().drawRect(0, y, barWidth / 2, 2);
        grip->graphics().endFill();
    }
}

void ListScrollBar::Draw(double listWidth, double listHeight, double barWidth, double thumbHeight, double faceInset,
                         double thumbY) {
    track->setBitmapData(solid(barWidth, listHeight, 0xCCCCCC));
    track->setX(listWidth - barWidth);
    body->setBitmapData(solid(barWidth - 2, thumbHeight, 0x666666));
    face->graphics().clear();
    face->graphics().beginFill(0xBBBBBB);
    face->graphics().drawRect(1, 1, barWidth - faceInset, thumbHeight - 2);
    face->graphics().endFill();
    thumb->setX(listWidth - barWidth + 1);
    thumb->setY(thumbY);
    // Centres the grip across the track: list 300, bar 20 and grip 10 give 5 + 280 = 285.
    grip->setX((barWidth - grip->width()) / 2 + (listWidth - barWidth));
}

void ListScrollBar::DrawBackground(kit::Graphics& g, double width, double height) {
    g.clear();
    g.beginFill(0x222222);
    g.drawRoundRect(0, 0, width, height, 5, 5);
    g.endFill();
    g.beginFill(0xEEEEEE);
    g.drawRoundRect(1, 1, width - 2, height - 2, 5, 5);
    g.endFill();
}

void ListScrollBar::ClipTo(kit::Sprite& list, double width, double height) {
    mask->graphics().clear();
    mask->graphics().beginFill(0xFFFFFF);
    mask->graphics().drawRect(0, 0, width, height);
    mask->graphics().endFill();
    if (!list.contains(mask)) list.addChild(mask);
    list.setMask(mask);
}
