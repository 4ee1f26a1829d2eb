// CCallShotPocket: the marker's pictures, its bobbing, its scale and its reach.
#include "aim/CCallShotPocket.h"

#include "aim/CCallShots.h"
#include "aim/AimContext.h"
#include "base/CUtils.h"
#include "base/Geometry.h"
#include "kit/Bitmap.h"
#include "view/AssetPicture.h"

#include <cmath>

namespace {

std::shared_ptr<kit::Bitmap> centredPicture(const char* id) {
    auto bmp = AssetPicture("CCallShotPocket", id, true);
    bmp->setX(-bmp->width() * 0.5);
    bmp->setY(-bmp->height() * 0.5);
    return bmp;
}

double whole(double v) { return std::isfinite(v) ? std::trunc(v) : 0; }

// The picture's rest, in units of the widgets' scale from the pocket toward the table, and its
// bob toward the pocket and back, in pixels.
constexpr double kRestDistance = 40;
constexpr double kBob = 5;

} // namespace

CCallShotPocket::CCallShotPocket(AimContext& context, double x, double y, int idx, double radius, CCallShots* owner)
    : ctx(context), owner_(owner), _pocketRadius(radius) {
    _state = 0;
    _pocketRegionSpr = kit::Sprite::create();
    kit::Graphics& g = _pocketRegionSpr->graphics();
    g.beginFill(0xFFFFFF);
    g.drawCircle(0, 0, _pocketRadius);
    g.endFill();
    _pocketRegionSpr->setAlpha(0.01);
    addChild(_pocketRegionSpr);
    _pocketRegionXOrig = _pocketRegionYOrig = 0;
    _arrowBmp = centredPicture("img/arrowwhite_r.png");
    _questionBmp = centredPicture("img/questionmark.png");
    _questionSpr = kit::Sprite::create();
    _questionSpr->addChild(_questionBmp);
    _spr = kit::Sprite::create();
    addChild(_spr);
    _x = x;
    _y = y;
    _idx = idx;
    setX(x);
    setY(y);
    _xorig = x;
    _yorig = y;
    _timer = 0;
    addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CCallShotPocket::OnMouseDown);
}

CCallShotPocket::~CCallShotPocket() = default;

void CCallShotPocket::OnMouseDown(kit::MouseEvent&) {
    if (owner_) owner_->CallPocket(_idx);
}

void CCallShotPocket::SetState(int s) {
    _state = s;
    _spr->removeChildren();
    if (s == 0 || s == 1)
        _spr->addChild(_questionSpr);
    else if (s == 2)
        _spr->addChild(_arrowBmp);
}

void CCallShotPocket::SetOrientation(double degrees) {
    _spr->setRotation(degrees);
    _questionSpr->setRotation(-degrees);
}

void CCallShotPocket::Process() {
    // The program's whole-degree sine table, so every client bobs alike.
    const CUtils& t = ctx.sine;
    const double a = (_spr->rotation() + 45) * DEG2RAD;
    const double ca = t.cos(a), sa = t.sin(a);
    // 40 units from the pocket on the table side, bobbing 5 units toward it and back.
    double sx = ctx.geometry.gameScale * (ca * -kRestDistance);
    double sy = ctx.geometry.gameScale * (sa * -kRestDistance);
    _timer += 0.1;
    sx += t.sin(_timer) * ca * kBob;
    sy += t.sin(_timer) * sa * kBob;
    _spr->setX(sx);
    _spr->setY(sy);
}

kit::Rectangle CCallShotPocket::Reach() const {
    if (_spr->numChildren() == 0) return {};
    // The picture's box about its own origin, then about its rest, widened by the bob: read
    // from the rule Process moves it by, not from where this frame's bob has it.
    kit::Rectangle r = _spr->getBounds(this);
    const CUtils& t = ctx.sine;
    const double a = (_spr->rotation() + 45) * DEG2RAD;
    const double ca = t.cos(a), sa = t.sin(a);
    const double bobX = std::abs(ca) * kBob, bobY = std::abs(sa) * kBob;
    r.x += ctx.geometry.gameScale * (ca * -kRestDistance) - _spr->x() - bobX;
    r.y += ctx.geometry.gameScale * (sa * -kRestDistance) - _spr->y() - bobY;
    r.width += 2 * bobX;
    r.height += 2 * bobY;
    return r;
}

void CCallShotPocket::ReSize(double scale) {
    if (!std::isfinite(scale)) return;
    _x = whole(_xorig * scale);
    _y = whole(_yorig * scale);
    _pocketRegionSpr->setX(_pocketRegionXOrig * scale);
    _pocketRegionSpr->setY(_pocketRegionYOrig * scale);
    _pocketRegionSpr->setScaleX(scale);
    _pocketRegionSpr->setScaleY(scale);
    _spr->setScaleX(scale);
    _spr->setScaleY(scale);
    setX(_x);
    setY(_y);
}

double CCallShotPocket::CheckSightLine(const CVector& p1, const CVector& p2) const {
    const double ax = p1.x - _x, ay = p1.y - _y;
    const double bx = p2.x - _x, by = p2.y - _y;
    const double r = (_pocketRadius + 10) * ctx.geometry._scaleFactor;
    const double dx = bx - ax, dy = by - ay;
    const double D = ax * by - bx * ay;
    // The infinite line misses the circle of reach r around the marker.
    if (r * r * (dx * dx + dy * dy) - D * D < 0) return -1;
    // The marker must lie ahead of p1 (a line of no length has no ahead).
    if ((p2.x - p1.x) * (_x - p1.x) + (p2.y - p1.y) * (_y - p1.y) <= 0) return -1;
    const double d = std::sqrt(ax * ax + ay * ay);
    return std::isfinite(d) ? d : -1;
}

void CCallShotPocket::SetPosition(double x, double y) {
    _xorig = x;
    _yorig = y;
    ReSize(ctx.geometry._scaleFactor);
}

void CCallShotPocket::SetOffset(double dx, double dy) {
    _xorig += dx;
    _yorig += dy;
    ReSize(ctx.geometry._scaleFactor);
}

void CCallShotPocket::ShowPocket(bool on) { _pocketRegionSpr->setAlpha(on ? 0.2 : 0.01); }
