/*
 * Flies a coin picture with a money text beside it toward a goal. The constructor prepares the
 * text and the pictures, Create fills the surface and starts the flight, and Process moves it one
 * step per call while _bActive is set. Position and speed live in _x, _y, _vx and _vy and are only
 * copied out to the sprite, so moving the sprite from outside does not alter the flight.
 */
#include "money/CBetAward.h"

#include "kit/Assets.h"
#include "kit/Trace.h"
#include "money/BetCoins.h"
#include "money/CBet.h"
#include "money/MoneyArea.h"
#include "money/MoneyContext.h"
#include "money/MoneyNeeds.h"
#include "base/Geometry.h"
#include "view/AssetPicture.h"

#include <cmath>

CBetAward::CBetAward(MoneyContext& ctx) : ctx_(ctx) {
    setName("betAward");
    _bActive = false;
    _format.size = 13;
    const std::string font = "fonts/GarrisonBD.ttf";
    _format.font = kit::Assets::exists(font) ? kit::Assets::getFont(font).fontName : font;
    _format.color = 0xFFFFFF;
    _betText = kit::TextField::create();
    _betText->setEmbedFonts(true);
    _betText->setAutoSize("left");
    _betText->setMouseEnabled(false);
    _betText->setDefaultTextFormat(_format);
    InitCoinImages();
    _surface = kit::Sprite::create();
    setMouseEnabled(false);
    setMouseChildren(false);
}

CBetAward::~CBetAward() = default;

void CBetAward::InitCoinImages() {
    KIT_TRACE("CBetAward", "InitCoinImages", "CBetAward -- 1");
    // Slots the loop below does not reach stay null; CreateAward then builds its bitmap from no
    // pixel data.
    _coinsBmp.assign(8, nullptr);
    KIT_TRACE("CBetAward", "InitCoinImages", "CBetAward -- 2");
    for (int i = 0; i < BetCoins::COUNT; ++i) {
        _coinsBmp[static_cast<std::size_t>(i)] = AssetPicture("CBetAward", BetCoins::Ids()[static_cast<std::size_t>(i)]);
        if (i == 0) KIT_TRACE("CBetAward", "InitCoinImages", "CBetAward -- 3");
    }
    KIT_TRACE("CBetAward", "InitCoinImages", "CBetAward -- 4");
}

void CBetAward::Create(std::int32_t amount, double x, double y, double xEnd, double yEnd) {
    _xEnd = xEnd;
    _yEnd = yEnd;
    // A second Create must not start with the speed left by an earlier flight.
    _vx = _vy = 0;
    _x = x;
    _y = y;
    CreateAward(amount);
    addChild(_surface);
    _bActive = true;
    setX(_x);
    setY(_y);
}

void CBetAward::CreateAward(std::int32_t amount) {
    _surface->removeChildren();
    const auto& pic = _coinsBmp[static_cast<std::size_t>(BetCoins::Slot(amount))];
    auto coins = kit::Bitmap::create(pic ? pic->bitmapData() : nullptr, "never", true);
    _surface->addChild(coins);
    _betText->setText(CBet::MoneyText(amount));
    _betText->setTextFormat(_format);
    // The width is read while only the coins are on the surface; with the text already added it
    // would count too.
    _betText->setX(_surface->width() + 2);
    _betText->setY(0);
    _surface->addChild(_betText);
    setAlpha(1);
}

void CBetAward::Process() {
    if (!_bActive) return;
    vectX = _xEnd - _x;
    vectY = _yEnd - _y;
    // From rest 1000 pixels away, the first step is (0 + 1) * 0.95 = 0.95 pixels and the second
    // about 1.85.
    _vx = (_vx + 0.001 * vectX) * 0.95;
    _vy = (_vy + 0.001 * vectY) * 0.95;
    _x += _vx;
    _y += _vy;
    const double d = std::hypot(_xEnd - _x, _yEnd - _y);
    // At 25 pixels the alpha is 0.5; the next Create brings it back to 1 through CreateAward.
    if (d < 50) setAlpha(d / 50);
    if (d < 10) {
        // The controller lets go of the award here: nothing after this may touch it.
        if (!ctx_.area || !ctx_.area->EndBetAward(*this)) Destroy();
        return;
    }
    setX(_x);
    setY(_y);
}

void CBetAward::Destroy() {
    if (_surface->parent() == this) removeChild(_surface);
    _bActive = false;
}
