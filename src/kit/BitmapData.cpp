// BitmapData: pixels in a cairo image surface.
//
//  1. construction, viewers, dispose
//  2. single pixels (un-premultiplied access)
//  3. fillRect, copyPixels, colorTransform
//  4. draw (bitmaps and display objects), applyFilter
#include "BitmapData.h"

#include "BitmapFilter.h"
#include "DisplayObject.h"
#include "Errors.h"
#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kit {

// Divides each colour channel by alpha, adding a / 2 first so the result rounds to nearest:
// 0x80400000 has red 64 and alpha 128, so red becomes (64 * 255 + 64) / 128 = 128 and the result
// is 0x80800000. With alpha 0 there is no colour left to recover, so the result is 0.
std::uint32_t unpremultiplyPixel(std::uint32_t p) {
    std::uint32_t a = p >> 24;
    if (a == 0) return 0;
    if (a == 255) return p;
    auto ch = [&](int shift) {
        std::uint32_t c = (p >> shift) & 0xFF;
        // A stored channel above its alpha is not valid premultiplied data, but raw writes can
        // produce one. Channel 200 with alpha 100 would give 510 and spill into the neighbouring
        // channel's bits without this cap.
        return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
    };
    return (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// Scales each colour channel by alpha / 255; 0x80800000 becomes 0x80400000. Low alpha loses colour
// for good: at alpha 1 a channel of 100 gives (100 + 127) / 255 = 0, so reading the pixel back
// yields black.
std::uint32_t premultiplyPixel(std::uint32_t p) {
    std::uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    auto ch = [&](int shift) {
        std::uint32_t c = (p >> shift) & 0xFF;
        return (c * a + 127) / 255;
    };
    return (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

namespace {

// A half-open pixel range: column x1 and row y1 are not part of it, so the width is x1 - x0.
struct PixelRect {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Turns a rectangle into the pixels it covers inside a w by h picture. Origin and size are floored
// separately: x 2.7 with width 3.5 gives columns 2 to 4. An x of -3 with width 5 leaves columns 0
// and 1. A negative size counts as 0, and a rectangle wholly outside comes back empty, so callers
// must test empty() before using it.
PixelRect clipRect(const Rectangle& r, int w, int h) {
    auto toInt = [](double v) {
        // NaN fails the comparison and takes the negative branch, so a NaN width or height ends up
        // as 0. The clamp below keeps finite values within the range of the cast.
        if (!std::isfinite(v)) return v > 0 ? 1 << 30 : -(1 << 30);
        return static_cast<int>(std::clamp(std::floor(v), -1e9, 1e9));
    };
    int x0 = std::max(0, toInt(r.x)), y0 = std::max(0, toInt(r.y));
    int x1 = std::min(w, toInt(r.x) + std::max(0, toInt(r.width)));
    int y1 = std::min(h, toInt(r.y) + std::max(0, toInt(r.height)));
    return {x0, y0, x1, y1};
}

} // namespace

// -- 1. construction ------------------------------------------------------------------------------

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(width), height_(height), transparent_(transparent) {
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE)
        throw ArgumentError("BitmapData: invalid size " + std::to_string(width) + "x" + std::to_string(height));
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through an error surface, not a null pointer. It is released by hand
    // because the destructor does not run when a constructor throws.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        throw ArgumentError("BitmapData: cannot allocate " + std::to_string(width) + "x" + std::to_string(height));
    }
    // An opaque bitmap ignores the alpha it is given: 0x00112233 is stored as 0xFF112233.
    std::uint32_t fill = transparent ? fillColor : (fillColor | 0xFF000000u);
    std::uint32_t pre = premultiplyPixel(fill);
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        std::fill(row, row + width, pre);
    }
    cairo_surface_mark_dirty(surface_);
}

// Ownership passes on entry, even on failure: a rejected surface is destroyed before the throw, so
// the caller must not destroy it again.
BitmapData::BitmapData(cairo_surface_t* adopted, bool transparent) : transparent_(transparent) {
    if (!adopted || cairo_surface_status(adopted) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(adopted) != CAIRO_FORMAT_ARGB32) {
        if (adopted) cairo_surface_destroy(adopted);
        throw ArgumentError("BitmapData: not an ARGB32 surface");
    }
    surface_ = adopted;
    width_ = cairo_image_surface_get_width(adopted);
    height_ = cairo_image_surface_get_height(adopted);
}

BitmapData::~BitmapData() {
    if (surface_) cairo_surface_destroy(surface_);
}

// Copies the stored premultiplied pixels as they are, so nothing is lost to rounding. The copy
// starts with its own version count and no viewers. A disposed bitmap gives null, so callers check
// the surface first.
std::shared_ptr<BitmapData> BitmapData::clone() const {
    if (!surface_) return nullptr;
    auto copy = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
    cairo_surface_flush(surface_);
    // Both surfaces have the same format and width, hence the same stride, which allows one block
    // copy.
    std::memcpy(cairo_image_surface_get_data(copy->surface_), cairo_image_surface_get_data(surface_),
                static_cast<std::size_t>(cairo_image_surface_get_stride(surface_)) * height_);
    cairo_surface_mark_dirty(copy->surface_);
    return copy;
}

// Viewers are not owned and duplicates are not filtered. A viewer must remove itself before it
// dies, once for each time it was added.
void BitmapData::addViewer(DisplayObject* d) { viewers_.push_back(d); }
void BitmapData::removeViewer(DisplayObject* d) {
    auto it = std::find(viewers_.begin(), viewers_.end(), d);
    if (it != viewers_.end()) viewers_.erase(it);
}

// The version rises before the viewers are told, so one that reads it while being invalidated
// already sees the new value. An invalidate() must not add or remove viewers of this data, since
// that would break the loop over the vector.
void BitmapData::changed() {
    ++version_;
    for (DisplayObject* v : viewers_) v->invalidate();
}

// Cairo has to be told when pixels were written directly to memory, or it may go on using what it
// knew before.
void BitmapData::markDirty() {
    if (!surface_) return;
    cairo_surface_mark_dirty(surface_);
    changed();
}

void BitmapData::dispose() {
    if (!surface_) return;
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    width_ = height_ = 0;
    // Calls changed() directly, because markDirty() returns early once the surface is gone and the
    // viewers would not learn of it.
    changed();
}

// -- 2. single pixels -------------------------------------------------------------------------------

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    // Outside the picture or after dispose() the result is 0, the same as for a fully transparent
    // pixel.
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Completes any pending cairo drawing before the memory is read directly. The other direct
    // accesses here flush for the same reason.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    return unpremultiplyPixel(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x]);
}

std::uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!transparent_) argb |= 0xFF000000u;
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = premultiplyPixel(argb);
    // Every single write invalidates all viewers. For many pixels it is cheaper to write through
    // surface() and call markDirty() once.
    markDirty();
}

void BitmapData::setPixel(int x, int y, std::uint32_t rgb) {
    if (!surface_) return;
    // Keeps the pixel's present alpha. On a fully transparent pixel that alpha is 0, so the new
    // colour is lost in premultiplying and the pixel stays 0.
    std::uint32_t a = transparent_ ? (getPixel32(x, y) & 0xFF000000u) : 0xFF000000u;
    setPixel32(x, y, a | (rgb & 0xFFFFFF));
}

// -- 3. fills and copies ----------------------------------------------------------------------------

void BitmapData::fillRect(const Rectangle& r, std::uint32_t argb) {
    if (!surface_) return;
    PixelRect pr = clipRect(r, width_, height_);
    // Nothing is touched, so the version stays and no viewer is invalidated.
    if (pr.empty()) return;
    if (!transparent_) argb |= 0xFF000000u;
    // Converted once for the whole area. The fill replaces pixels and does not blend, so filling a
    // transparent bitmap with 0 erases it.
    std::uint32_t pre = premultiplyPixel(argb);
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = pr.y0; y < pr.y1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        std::fill(row + pr.x0, row + pr.x1, pre);
    }
    markDirty();
}

void BitmapData::copyPixels(const BitmapData& src, const Rectangle& srcRect, Point dest, bool mergeAlpha) {
    if (!surface_ || !src.surface_ || !std::isfinite(dest.x) || !std::isfinite(dest.y)) return;
    PixelRect s = clipRect(srcRect, src.width_, src.height_);
    if (s.empty()) return;
    // Where the clipped source lands.
    int dx = static_cast<int>(std::floor(dest.x)) + (s.x0 - static_cast<int>(std::floor(srcRect.x)));
    // What clipping cut from the source's top or left moves the target by the same amount: with
    // srcRect.y -2 and dest.y 10, the first row kept is 0 and it lands on row 12.
    int dy = static_cast<int>(std::floor(dest.y)) + (s.y0 - static_cast<int>(std::floor(srcRect.y)));
    int w = s.x1 - s.x0, h = s.y1 - s.y0;
    // Second clip, against this bitmap. With dx -3 and s.x0 5, writing starts at column 0 and
    // reading at 0 + 3 + 5 = 8.
    int x0 = std::max(0, dx), y0 = std::max(0, dy);
    int x1 = std::min(width_, dx + w), y1 = std::min(height_, dy + h);
    if (x1 <= x0 || y1 <= y0) return;
    cairo_surface_flush(src.surface_);
    cairo_surface_flush(surface_);
    // Through a copy of the source rows: src may be this bitmap.
    const unsigned char* sdata = cairo_image_surface_get_data(src.surface_);
    int sstride = cairo_image_surface_get_stride(src.surface_);
    unsigned char* ddata = cairo_image_surface_get_data(surface_);
    int dstride = cairo_image_surface_get_stride(surface_);
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(x1 - x0) * (y1 - y0));
    for (int y = y0; y < y1; ++y) {
        const auto* srow = reinterpret_cast<const std::uint32_t*>(sdata + (y - dy + s.y0) * sstride);
        std::memcpy(&rows[static_cast<std::size_t>(y - y0) * (x1 - x0)], srow + (x0 - dx + s.x0),
                    sizeof(std::uint32_t) * (x1 - x0));
    }
    for (int y = y0; y < y1; ++y) {
        auto* drow = reinterpret_cast<std::uint32_t*>(ddata + y * dstride);
        const std::uint32_t* srow = &rows[static_cast<std::size_t>(y - y0) * (x1 - x0)];
        for (int x = x0; x < x1; ++x) {
            std::uint32_t sp = srow[x - x0];
            if (!mergeAlpha) {
                // Plain copying also takes over transparency. In an opaque bitmap only the alpha
                // is raised: 0x80400000 is stored as 0xFF400000, as if laid over black.
                drow[x] = transparent_ ? sp : (sp | 0xFF000000u);
                continue;
            }
            // Source-over in premultiplied space.
            std::uint32_t sa = sp >> 24, inv = 255 - sa, dp = drow[x], out = 0;
            // Alpha goes through the same formula as the colours. 0x80400000 over opaque blue
            // 0xFF0000FF has inv 127, so blue is (255 * 127 + 127) / 255 = 127, alpha is 128 + 127
            // = 255, and the result is 0xFF40007F.
            for (int sh = 0; sh < 32; sh += 8) {
                std::uint32_t c = ((sp >> sh) & 0xFF) + (((dp >> sh) & 0xFF) * inv + 127) / 255;
                out |= std::min<std::uint32_t>(c, 255) << sh;
            }
            drow[x] = transparent_ ? out : (out | 0xFF000000u);
        }
    }
    markDirty();
}

void BitmapData::colorTransform(const Rectangle& r, const ColorTransform& ct) {
    if (!surface_) return;
    PixelRect pr = clipRect(r, width_, height_);
    if (pr.empty()) return;
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = pr.y0; y < pr.y1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = pr.x0; x < pr.x1; ++x) {
            // The transform is defined on straight colour, so each pixel is converted and back. A
            // fully transparent pixel reads as 0; if an alpha offset makes it visible, its colour
            // comes from the colour offsets alone.
            std::uint32_t p = unpremultiplyPixel(row[x]);
            std::uint32_t a = ColorTransform::channel(p >> 24, ct.alphaMultiplier, ct.alphaOffset);
            if (!transparent_) a = 255;
            std::uint32_t rr = ColorTransform::channel((p >> 16) & 0xFF, ct.redMultiplier, ct.redOffset);
            std::uint32_t gg = ColorTransform::channel((p >> 8) & 0xFF, ct.greenMultiplier, ct.greenOffset);
            std::uint32_t bb = ColorTransform::channel(p & 0xFF, ct.blueMultiplier, ct.blueOffset);
            row[x] = premultiplyPixel((a << 24) | (rr << 16) | (gg << 8) | bb);
        }
    }
    markDirty();
}

// -- 4. draw and filters ----------------------------------------------------------------------------

namespace {

// Ends a drawing begun on the surface and destroys the context, which the caller must not use
// afterwards. It neither raises the version nor tells the viewers, so each caller follows it with
// markDirty().
void finishDraw(cairo_t* cr, bool transparent, cairo_surface_t* surface) {
    cairo_destroy(cr);
    if (!transparent) {
        // An opaque bitmap keeps alpha at FF whatever was drawn into it.
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
        }
        cairo_surface_mark_dirty(surface);
    }
}

// The clip is set while the context still has its identity matrix, so it is measured in
// destination pixels. Callers apply their own matrix only afterwards.
cairo_t* beginDraw(cairo_surface_t* surface, const std::optional<Rectangle>& clip) {
    cairo_t* cr = cairo_create(surface);
    if (clip) {
        cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
        cairo_clip(cr);
    }
    return cr;
}

} // namespace

void BitmapData::draw(const BitmapData& src, const std::optional<Matrix>& m, const std::optional<ColorTransform>& ct,
                      const std::optional<Rectangle>& clip, bool smoothing) {
    if (!surface_ || !src.surface_) return;
    Matrix mm = m.value_or(Matrix());
    // A matrix with zero scale would put the cairo context into an error state, and there would be
    // nothing to show.
    if (!mm.invertible()) return;
    // Drawing a bitmap into itself goes through a copy.
    std::shared_ptr<BitmapData> copy;
    const BitmapData* from = &src;
    if (&src == this) { copy = clone(); from = copy.get(); }
    cairo_surface_t* source = from->surface_;
    // Declared outside the branch so that the tinted surface is still alive when cairo takes it as
    // its source below.
    std::shared_ptr<BitmapData> tinted;
    double paintAlpha = 1;
    if (ct && !ct->isIdentity()) {
        if (ct->isAlphaOnly()) {
            paintAlpha = std::clamp(ct->alphaMultiplier, 0.0, 1.0);
        } else {
            // Tints a clone, so the source keeps its pixels and its viewers are not invalidated.
            tinted = from->clone();
            tinted->colorTransform(tinted->rect(), *ct);
            source = tinted->surface_;
        }
    }
    cairo_t* cr = beginDraw(surface_, clip);
    setCairoMatrix(cr, mm);
    // Must follow the matrix: cairo fixes the source's placement with the matrix in force at this
    // call.
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    // Narrows the caller's clip to the picture's own area, so smoothing cannot bleed past its
    // edges.
    cairo_rectangle(cr, 0, 0, from->width_, from->height_);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, paintAlpha);
    finishDraw(cr, transparent_, surface_);
    markDirty();
}

// Like the bitmap version, this clips in destination pixels and ignores a matrix that cannot be
// inverted, but matrix and colour transform are handed to a temporary renderer. The smoothing
// argument has no effect here.
void BitmapData::draw(DisplayObject& src, const std::optional<Matrix>& m, const std::optional<ColorTransform>& ct,
                      const std::optional<Rectangle>& clip, bool smoothing) {
    (void)smoothing;
    if (!surface_) return;
    Matrix mm = m.value_or(Matrix());
    if (!mm.invertible()) return;
    cairo_t* cr = beginDraw(surface_, clip);
    Renderer renderer;
    renderer.setCaching(false);
    renderer.drawSubtree(src, cr, mm, ct.value_or(ColorTransform()), false, true);
    finishDraw(cr, transparent_, surface_);
    markDirty();
}

// Works on a separate padded surface: the source area is copied in, filtered there, and the result
// is written back. The source is fully read before this bitmap is written, which is what lets src
// be this same object.
void BitmapData::applyFilter(const BitmapData& src, const Rectangle& srcRect, Point dest, const BitmapFilter& filter) {
    if (!surface_ || !src.surface_) return;
    PixelRect s = clipRect(srcRect, src.width_, src.height_);
    if (s.empty()) return;
    int pad = filter.padding();
    // The margin on each side gives the filter room to spread: a 10 by 10 area with padding 4 is
    // worked on at 18 by 18.
    int w = s.x1 - s.x0 + 2 * pad, h = s.y1 - s.y0 + 2 * pad;
    cairo_surface_t* work = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(work);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Puts the first source pixel at (pad, pad): with s.x0 5 and pad 4 the offset is -1, so column
    // 5 lands on column 4.
    cairo_set_source_surface(cr, src.surface_, pad - s.x0, pad - s.y0);
    cairo_rectangle(cr, pad, pad, s.x1 - s.x0, s.y1 - s.y0);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(work);
    filter.applyToSurface(work);
    cairo_surface_mark_dirty(work);
    cairo_t* out = cairo_create(surface_);
    cairo_set_operator(out, CAIRO_OPERATOR_SOURCE);
    double dx = std::floor(dest.x), dy = std::floor(dest.y);
    // Shifts back by the margin, so the work surface's (pad, pad) falls on the destination point.
    cairo_set_source_surface(out, work, dx - pad, dy - pad);
    // The filter's result replaces the destination rectangle.
    cairo_rectangle(out, dx, dy, s.x1 - s.x0, s.y1 - s.y0);
    cairo_fill(out);
    finishDraw(out, transparent_, surface_);
    cairo_surface_destroy(work);
    markDirty();
}

} // namespace kit
