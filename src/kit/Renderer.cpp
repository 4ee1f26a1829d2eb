// Renderer: the display list into one surface.
//
//  1. the frame: stage colour, 3D layers, underlay, children
//  2. one object: visibility, transforms, colour, mask, filters
//  3. cached content (LayerCache)
//  4. filtered subtrees
//  5. masks
#include "Renderer.h"

#include "BitmapFilter.h"
#include "DisplayObject.h"
#include "DisplayObjectContainer.h"
#include "DrawContext.h"
#include "LayerCache.h"
#include "Stage.h"
#include "View3D.h"

#include <cmath>

namespace kit {

void setCairoMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_set_matrix(cr, &cm);
}

void setCairoColor(cairo_t* cr, std::uint32_t rgb, double alpha, const ColorTransform& ct) {
    std::uint32_t c = ct.applyToRgb(rgb);
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          ct.applyToAlpha(alpha));
}

namespace {

// The device pixels a subtree may touch, widened by one pixel for anti-aliasing.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

PixelBox pixelBoxOf(const BoundsBox& bb, int pad) {
    if (bb.empty || !std::isfinite(bb.minX) || !std::isfinite(bb.maxX) || !std::isfinite(bb.minY) ||
        !std::isfinite(bb.maxY))
        return {};
    // Beyond this a layer would be larger than any picture the kit accepts.
    constexpr double limit = 16384;
    double x0 = std::max(std::floor(bb.minX) - 1 - pad, -limit), y0 = std::max(std::floor(bb.minY) - 1 - pad, -limit);
    double x1 = std::min(std::ceil(bb.maxX) + 1 + pad, limit), y1 = std::min(std::ceil(bb.maxY) + 1 + pad, limit);
    if (x1 <= x0 || y1 <= y0) return {};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

PixelBox clipBoxOf(cairo_t* cr) {
    double x1, y1, x2, y2;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_restore(cr);
    return {int(std::floor(x1)), int(std::floor(y1)), int(std::ceil(x2) - std::floor(x1)),
            int(std::ceil(y2) - std::floor(y1))};
}

PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool visibleColor(const ColorTransform& ct) { return ct.alphaMultiplier > 0 || ct.alphaOffset > 0; }

// Splits a translation into its whole-pixel part and the fraction a cached layer depends on.
void splitTranslation(double t, double& whole, double& frac) {
    whole = std::floor(t);
    frac = t - whole;
}

} // namespace

// -- 1. the frame -----------------------------------------------------------------------------------

void Renderer::render(Stage& stage, cairo_surface_t* target) {
    cairo_t* cr = cairo_create(target);
    std::uint32_t c = stage.color();
    cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The 3D layers lie beneath the whole 2D list, wherever their views sit in it.
    View3D::drawLayers(stage, cr);
    if (underlay_) {
        cairo_save(cr);
        underlay_(cr);
        cairo_restore(cr);
    }
    stageToDevice_ = Matrix();
    drawChildren(stage, cr, Matrix(), ColorTransform(), false);
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

void Renderer::drawSubtree(DisplayObject& obj, cairo_t* cr, const Matrix& parentDevice,
                           const ColorTransform& parentCt, bool maskMode, bool ignoreOwnTransform) {
    cairo_save(cr);
    if (ignoreOwnTransform) drawContentAndChildren(obj, cr, parentDevice, parentCt, maskMode);
    else drawObject(obj, cr, parentDevice, parentCt, maskMode);
    cairo_restore(cr);
}

// -- 2. one object ----------------------------------------------------------------------------------

void Renderer::drawChildren(DisplayObject& obj, cairo_t* cr, const Matrix& device, const ColorTransform& ct,
                            bool maskMode) {
    if (!obj.isContainer()) return;
    // A handler cannot run while we draw, but a copy keeps the walk safe all the same.
    auto kids = static_cast<DisplayObjectContainer&>(obj).children();
    for (auto& k : kids) drawObject(*k, cr, device, ct, maskMode);
}

void Renderer::drawObject(DisplayObject& obj, cairo_t* cr, const Matrix& parentDevice,
                          const ColorTransform& parentCt, bool maskMode) {
    if (!obj.visible()) return;
    if (obj.isMask() && !maskMode) return;  // a mask is never drawn but keeps its place
    Matrix device = obj.matrix().then(parentDevice);
    if (!device.invertible() || !std::isfinite(device.tx) || !std::isfinite(device.ty)) return;
    ColorTransform ct = maskMode ? ColorTransform() : parentCt.concat(obj.colorTransform());
    if (!maskMode && !visibleColor(ct)) return;  // alpha 0 draws nothing (it still takes the mouse)

    bool masked = !maskMode && obj.mask() && obj.mask().get() != &obj;
    if (masked) {
        cairo_save(cr);
        // Limit the group to what the object could cover.
        PixelBox box = intersect(pixelBoxOf(obj.subtreeBounds(device), 64), clipBoxOf(cr));
        if (box.empty()) { cairo_restore(cr); return; }
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, box.x, box.y, box.w, box.h);
        cairo_clip(cr);
        cairo_push_group(cr);
    }

    if (!maskMode && !obj.filterList().empty()) drawLayered(obj, cr, device, ct);
    else if (!maskMode && worthALayer(obj)) drawLayered(obj, cr, device, ct);
    else drawContentAndChildren(obj, cr, device, ct, maskMode);

    if (masked) {
        cairo_pattern_t* group = cairo_pop_group(cr);
        cairo_identity_matrix(cr);
        cairo_set_source(cr, group);
        if (!applyMask(obj, cr, device)) cairo_paint(cr);
        cairo_pattern_destroy(group);
        cairo_restore(cr);
    }
}

void Renderer::drawContentAndChildren(DisplayObject& obj, cairo_t* cr, const Matrix& device,
                                      const ColorTransform& ct, bool maskMode) {
    if (!maskMode && obj.cachesContent()) {
        drawCachedContent(obj, cr, device, ct);
    } else {
        cairo_save(cr);
        setCairoMatrix(cr, device);
        DrawContext ctx;
        ctx.cr = cr;
        ctx.device = device;
        ctx.ct = ct;
        ctx.maskMode = maskMode;
        obj.drawContent(ctx);
        cairo_restore(cr);
    }
    drawChildren(obj, cr, device, ct, maskMode);
}

// -- 3. cached content --------------------------------------------------------------------------------

void Renderer::drawCachedContent(DisplayObject& obj, cairo_t* cr, const Matrix& device, const ColorTransform& ct) {
    drawThroughCache(obj, obj.ensureContentCache(), cr, device, ct, 0,
                     [&obj](const Matrix& m) { return m.transformBounds(obj.contentBounds().rect()); },
                     [&obj](cairo_t* lc, const Matrix& local, const ColorTransform& lct) {
                         setCairoMatrix(lc, local);
                         DrawContext ctx;
                         ctx.cr = lc;
                         ctx.device = local;
                         ctx.ct = lct;
                         obj.drawContent(ctx);
                     });
}

void Renderer::drawThroughCache(DisplayObject& obj, LayerCache& cache, cairo_t* cr, const Matrix& device,
                                const ColorTransform& ct, int pad,
                                const std::function<BoundsBox(const Matrix&)>& boundsAt,
                                const std::function<void(cairo_t*, const Matrix&, const ColorTransform&)>& draw) {
    LayerKey key;
    key.version = obj.version();
    key.a = device.a; key.b = device.b; key.c = device.c; key.d = device.d;
    double wholeX, wholeY;
    splitTranslation(device.tx, wholeX, key.fracX);
    splitTranslation(device.ty, wholeY, key.fracY);
    key.ct = ct;
    if (std::fabs(wholeX) > 1e8 || std::fabs(wholeY) > 1e8) return;  // far off any surface

    Matrix atOrigin = device;
    atOrigin.tx = key.fracX;
    atOrigin.ty = key.fracY;
    PixelBox box = pixelBoxOf(boundsAt(atOrigin), pad);
    if (box.empty()) return;
    // A bitmap never needs to be larger than what can be seen. When the drawing reaches
    // beyond the visible area the bitmap holds only the visible part, and is then reused only
    // at the same position and with the same visible area.
    PixelBox visible = clipBoxOf(cr);
    PixelBox visibleHere{visible.x - int(wholeX), visible.y - int(wholeY), visible.w, visible.h};
    PixelBox inside = intersect(box, visibleHere);
    if (inside.empty()) return;
    if (inside.x != box.x || inside.y != box.y || inside.w != box.w || inside.h != box.h) {
        box = inside;
        key.clipped = true;
        key.anchorX = wholeX;
        key.anchorY = wholeY;
        key.clipX = visible.x; key.clipY = visible.y; key.clipW = visible.w; key.clipH = visible.h;
    }

    if (!caching_ || !cache.valid || !(cache.key == key)) {
        cache.reset();
        cache.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.w, box.h);
        cairo_t* lc = cairo_create(cache.surface);
        Matrix local = atOrigin;
        local.tx -= box.x;
        local.ty -= box.y;
        draw(lc, local, ct);
        cairo_destroy(lc);
        cairo_surface_flush(cache.surface);
        cache.originX = box.x;
        cache.originY = box.y;
        cache.key = key;
        cache.valid = true;
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, cache.surface, cache.originX + wholeX, cache.originY + wholeY);
    cairo_paint(cr);
    cairo_restore(cr);
}

// -- 4. layers: filtered subtrees and unchanged costly subtrees --------------------------------------

namespace {
int descendantsUpTo(const DisplayObject& obj, int limit) {
    if (!obj.isContainer()) return 0;
    int n = 0;
    for (const auto& c : static_cast<const DisplayObjectContainer&>(obj).children()) {
        n += 1 + descendantsUpTo(*c, limit - n);
        if (n >= limit) break;
    }
    return n;
}
} // namespace

bool Renderer::worthALayer(DisplayObject& obj) {
    // A subtree earns a bitmap once it has stayed unchanged for a couple of frames and has
    // enough inside it that one copy beats drawing each part. The decision does not depend on
    // whether caching is on, so a frame looks the same either way.
    if (!obj.isContainer() || dynamic_cast<Stage*>(&obj)) return false;
    LayerCache& c = obj.ensureLayerCache();
    if (c.seenVersion != obj.version()) {
        c.seenVersion = obj.version();
        c.stableFrames = 0;
        return false;
    }
    if (c.stableFrames < kStableFramesForLayer) {
        ++c.stableFrames;
        return false;
    }
    return descendantsUpTo(obj, kDescendantsForLayer) >= kDescendantsForLayer;
}

void Renderer::drawLayered(DisplayObject& obj, cairo_t* cr, const Matrix& device, const ColorTransform& ct) {
    int pad = 0;
    for (const auto& f : obj.filterList()) pad += f->padding();
    drawThroughCache(obj, obj.ensureLayerCache(), cr, device, ct, pad,
                     [&obj](const Matrix& m) { return obj.subtreeBounds(m); },
                     [this, &obj](cairo_t* lc, const Matrix& local, const ColorTransform& lct) {
                         drawContentAndChildren(obj, lc, local, lct, false);
                         cairo_surface_t* s = cairo_get_target(lc);
                         cairo_surface_flush(s);
                         for (const auto& f : obj.filterList()) f->applyToSurface(s);
                     });
}

// -- 5. masks ---------------------------------------------------------------------------------------

bool Renderer::applyMask(DisplayObject& obj, cairo_t* cr, const Matrix& objectDevice) {
    (void)objectDevice;
    auto mask = obj.mask();
    PixelBox box = clipBoxOf(cr);
    if (box.empty()) return true;
    cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, box.w, box.h);
    cairo_t* mc = cairo_create(coverage);
    // The clip is binary.
    cairo_set_antialias(mc, CAIRO_ANTIALIAS_NONE);
    // A mask with a parent uses its global transform; one without takes its own transform
    // as stage coordinates. Either way its parent space is the stage.
    Matrix maskParent = mask->parent() ? mask->parent()->concatenatedMatrix() : Matrix();
    maskParent = maskParent.then(stageToDevice_);
    maskParent.tx -= box.x;
    maskParent.ty -= box.y;
    drawContentAndChildren(*mask, mc, mask->matrix().then(maskParent), ColorTransform(), true);
    cairo_destroy(mc);
    cairo_surface_flush(coverage);
    cairo_mask_surface(cr, coverage, box.x, box.y);
    cairo_surface_destroy(coverage);
    return true;
}

} // namespace kit
