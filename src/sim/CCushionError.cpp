#include "CCushionError.h"

#include "SimGlobals.h"
#include "SimMath.h"
#include "app/Main.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"

#include <cmath>

namespace {

// The band area starts at the top-left corner of the cushion lines, (29, 32) on the cloth.
constexpr double kBandLeft = 29;
constexpr double kBandTop = 32;

} // namespace

CCushionError::CCushionError(double len) : errorLen(len) { ReSize(); }

void CCushionError::ReSize() {
    // At the start-up scale, like the boundary and the pockets: a resized window changes
    // nothing of the table (2400 × 29 / 700 and 1200 × 32 / 350).
    offx = Main::VPTableWidth * kBandLeft / SimGlobals::kStartClothWidth;
    offy = Main::VPTableHeight * kBandTop / SimGlobals::kStartClothHeight;
    if (bmp_) paintBands();
}

kit::Bitmap& CCushionError::cushionErrorBmp() {
    if (!bmp_) {
        bmp_ = kit::Bitmap::create();
        paintBands();
        bmp_->setVisible(false);
    }
    return *bmp_;
}

void CCushionError::ShowError(bool show) {
    if (!show && !bmp_) return;
    cushionErrorBmp().setVisible(show);
}

void CCushionError::paintBands() {
    // The cloth at the scale in force; a window too small for a pixel still gets a 1 x 1
    // picture rather than none.
    const double cw = Main::TABLE_CLOTH_WIDTH, ch = Main::TABLE_CLOTH_HEIGHT;
    const int w = std::isfinite(cw) && cw >= 1 && cw < 1e5 ? static_cast<int>(cw) : 1;
    const int h = std::isfinite(ch) && ch >= 1 && ch < 1e5 ? static_cast<int>(ch) : 1;
    auto data = kit::BitmapData::create(w, h, true, 0x00000000);
    const double bw = w * errorLen / Main::VPTableWidth;
    const double bh = h * errorLen / Main::VPTableHeight;
    constexpr std::uint32_t kBand = 0x55FF0000;
    data->fillRect(kit::Rectangle(0, 0, bw, h), kBand);
    data->fillRect(kit::Rectangle(0, 0, w, bh), kBand);
    data->fillRect(kit::Rectangle(w - bw, 0, bw, h), kBand);
    data->fillRect(kit::Rectangle(0, h - bh, w, bh), kBand);
    if (auto old = bmp_->bitmapData()) old->dispose();
    bmp_->setBitmapData(data);
    bmp_->setX(kBandLeft * Main::_scaleFactor);
    bmp_->setY(kBandTop * Main::_scaleFactor);
}

double CCushionError::GetError(const kit::Vector3D& P, const kit::Vector3D& D) const {
    using simmath::dot;
    const double W = Main::VPTableWidth;
    const double H = Main::VPTableHeight;
    const double x = P.x - offx;
    const double y = P.y - offy;
    double e = 0;
    // Left, right, top, bottom: each side compares with e as the sides before it left it,
    // their 0.03 × f included.
    if (x < errorLen) {
        const double f = (errorLen - x) / errorLen;
        const double p = f * dot(D, kit::Vector3D(-1, 0, 0));
        if (p > e) e = p + 0.03 * f;
    }
    if (x > W - errorLen) {
        const double f = (x - (W - errorLen)) / errorLen;
        const double p = f * dot(D, kit::Vector3D(1, 0, 0));
        if (p > e) e = p + 0.03 * f;
    }
    if (y < errorLen) {
        const double f = (errorLen - y) / errorLen;
        const double p = f * dot(D, kit::Vector3D(0, -1, 0));
        if (p > e) e = p + 0.03 * f;
    }
    if (y > H - errorLen) {
        const double f = (y - (H - errorLen)) / errorLen;
        const double p = f * dot(D, kit::Vector3D(0, 1, 0));
        if (p > e) e = p + 0.03 * f;
    }
    if (e > 0.99) e = 0.99;
    if (e < -0.99) e = -0.99;
    return e * e * e;
}
