/*
 * Shows a shared BitmapData as a display object: it reports its bounds, answers hit tests and
 * paints the pixels through cairo. The bitmap registers as a viewer of its data, so a pixel change
 * made through any holder invalidates it. Placement on whole pixels is decided in one place, and
 * both the reported matrix and the painting follow it.
 */
#include "Bitmap.h"

#include "DrawContext.h"

#include <cmath>

namespace kit {

// The comparisons are exact, so under "auto" a scale of 1.001 or a mirrored -1 is not snapped. A
// string other than "always" or "auto" acts as "never".
bool Bitmap::snaps(const Matrix& m) const {
    const bool unitScale = m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0;
    return pixelSnapping_ == "always" || (pixelSnapping_ == "auto" && unitScale);
}

Matrix Bitmap::drawnMatrix(const Matrix& device) const {
    if (!snaps(device)) return device;
    Matrix m = device;
    // Halves round away from zero: 10.4 becomes 10 and -2.5 becomes -3.
    m.tx = std::round(m.tx);
    m.ty = std::round(m.ty);
    return m;
}

bool Bitmap::unchangedByAClip(const Matrix& device) const {
    // Copied pixel for pixel. Scaled or between pixels, the picture is sampled, and near the
    // edge of a clip the sampling may round a step apart from the same drawing unclipped.
    const Matrix m = drawnMatrix(device);
    return m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0 && m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty);
}

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, std::string pixelSnapping, bool smoothing)
    : pixelSnapping_(std::move(pixelSnapping)), smoothing_(smoothing) {
    setBitmapData(std::move(data));
}

Bitmap::~Bitmap() {
    // The data may outlive this bitmap and holds a raw pointer to it, which changed() would
    // otherwise still call.
    if (data_) data_->removeViewer(this);
    if (tinted_) cairo_surface_destroy(tinted_);
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> d) {
    if (d == data_) return;
    // Must come before the assignment, which may free the old data.
    if (data_) data_->removeViewer(this);
    data_ = std::move(d);
    if (data_) data_->addViewer(this);
    invalidate();
}

BoundsBox Bitmap::contentBounds() const {
    BoundsBox bb;
    if (!data_ || data_->disposed()) return bb;
    bb.add(0, 0);
    bb.add(data_->width(), data_->height());
    return bb;
}

std::uint64_t Bitmap::drawStamp() const {
    // The pixels may be shared with other bitmaps and changed through any of them.
    if (!data_) return 0;
    // Live data gives even stamps from 2 up (version 5 gives 10), so they never collide with 0 for
    // no data or 1 for disposed data.
    return data_->disposed() ? 1 : data_->version() * 2;
}

bool Bitmap::hitContent(Point p) const {
    if (!data_ || data_->disposed()) return false;
    return p.x >= 0 && p.y >= 0 && p.x < data_->width() && p.y < data_->height();
}

void Bitmap::drawContent(DrawContext& ctx) {
    if (!data_ || data_->disposed()) return;
    cairo_t* cr = ctx.cr;
    const double w = data_->width(), h = data_->height();
    if (ctx.maskMode) {
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
        return;
    }
    cairo_surface_t* src = data_->surface();
    if (!ctx.ct.isAlphaOnly()) {
        // Colour transforms other than alpha need the pixels themselves recomputed.
        ColorTransform tint = ctx.ct;
        // Alpha is left out of the tint and applied when painting, so a fade alone does not
        // rebuild the copy.
        tint.alphaMultiplier = 1;
        tint.alphaOffset = 0;
        if (!tinted_ || tintedVersion_ != data_->version() || !(tintedCt_ == tint)) {
            if (tinted_) cairo_surface_destroy(tinted_);
            auto copy = data_->clone();
            copy->colorTransform(copy->rect(), tint);
            // Takes its own reference, because the clone drops its surface at the end of this
            // block.
            tinted_ = cairo_surface_reference(copy->surface());
            tintedVersion_ = data_->version();
            tintedCt_ = tint;
        }
        src = tinted_;
    }
    cairo_save(cr);
    if (snaps(ctx.device)) {
        cairo_matrix_t cm;
        cairo_get_matrix(cr, &cm);
        cm.x0 = std::round(cm.x0);
        cm.y0 = std::round(cm.y0);
        cairo_set_matrix(cr, &cm);
    }
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing_ ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    // A multiplier of 0.5 with an offset of 51 gives 0.5 + 0.2 = 0.7.
    double a = std::clamp(ctx.ct.alphaMultiplier + ctx.ct.alphaOffset / 255.0, 0.0, 1.0);
    if (a >= 1) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, a);
    cairo_restore(cr);
}

} // namespace kit
