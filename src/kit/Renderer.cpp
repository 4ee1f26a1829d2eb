// Renderer: the display list into one surface.
//
//  1. the frame: stage colour, 3D layers, underlay, children
//  2. damage: the walk that finds what changed, and merging its boxes
//  3. one object: visibility, transforms, colour, mask, filters
//  4. cached content (LayerCache)
//  5. filtered subtrees
//  6. masks
#include "Renderer.h"

#include "BitmapFilter.h"
#include "BitmapStore.h"
#include "DisplayObject.h"
#include "Digest.h"
#include "DisplayObjectContainer.h"
#include "DrawContext.h"
#include "FontRegistry.h"
#include "LayerCache.h"
#include "Stage.h"
#include "Trace.h"
#include "View3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
using PixelBox = IntRect;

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

PixelBox unite(const PixelBox& a, const PixelBox& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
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

Renderer::~Renderer() {
    if (scratch_) cairo_surface_destroy(scratch_);
}

void Renderer::render(Stage& stage, cairo_surface_t* target) {
    // A bitmap unseen for a few seconds belongs to something off the stage, hidden or inside a
    // layer of its own; drawing it again when it returns costs less than keeping every one.
    if (LayerCache::pass() % kPassesBetweenSweeps == 0) LayerCache::releaseUnseen(kPassesUnseenKept);
    LayerCache::nextPass();
    int width = 0, height = 0;
    if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) {
        width = cairo_image_surface_get_width(target);
        height = cairo_image_surface_get_height(target);
    }
    BitmapStore::reserveFor(width, height);
    full_ = surveyFrame(stage, target, width, height);
    if (full_) damage_.assign(1, IntRect{0, 0, width, height});
    else collectDamage(width, height);
    if (damage_.empty()) return;  // nothing changed: the surface already shows this frame

    cairo_surface_t* canvas = target;
    if (!full_) {
        if (!scratch_ || cairo_image_surface_get_width(scratch_) != width ||
            cairo_image_surface_get_height(scratch_) != height) {
            if (scratch_) cairo_surface_destroy(scratch_);
            scratch_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        }
        if (cairo_surface_status(scratch_) == CAIRO_STATUS_SUCCESS) {
            canvas = scratch_;
        } else {
            KIT_TRACE("Renderer", "render", "no memory for a partial frame; drawn whole");
            cairo_surface_destroy(scratch_);
            scratch_ = nullptr;
            full_ = true;
            damage_.assign(1, IntRect{0, 0, width, height});
        }
    }
    cairo_t* cr = cairo_create(canvas);
    if (!full_) {
        for (const IntRect& r : damage_) cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_clip(cr);
    }
    inRender_ = true;
    layerDepth_ = 0;
    damageClip_ = !full_;
    unclipped_ = width > 0 ? IntRect{0, 0, width, height} : clipBoxOf(cr);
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
    inRender_ = false;
    damageClip_ = false;
    cairo_destroy(cr);

    if (canvas != target) {
        cairo_surface_flush(scratch_);
        cairo_t* out = cairo_create(target);
        for (const IntRect& r : damage_) cairo_rectangle(out, r.x, r.y, r.w, r.h);
        cairo_clip(out);
        cairo_set_source_surface(out, scratch_, 0, 0);
        cairo_set_operator(out, CAIRO_OPERATOR_SOURCE);
        cairo_paint(out);
        cairo_destroy(out);
    }
    cairo_surface_flush(target);
}

void Renderer::drawSubtree(DisplayObject& obj, cairo_t* cr, const Matrix& parentDevice,
                           const ColorTransform& parentCt, bool maskMode, bool ignoreOwnTransform) {
    cairo_save(cr);
    if (ignoreOwnTransform) drawContentAndChildren(obj, cr, parentDevice, parentCt, maskMode);
    else drawObject(obj, cr, parentDevice, parentCt, maskMode);
    cairo_restore(cr);
}

// A bitmap the frame needs only while it is drawn, or a layer's. Before one goes to the
// system for want of room in the store, the bitmaps of objects this frame does not reach (off
// the stage, hidden, inside a layer of their parent) make room: they are let go sooner than
// the sweep would, and drawn again to the same bytes when next needed. Otherwise a window
// whose full-window layers sit inside each other held two windows' worth outside the store.
cairo_surface_t* Renderer::passingBitmap(cairo_format_t format, int width, int height) {
    if (cairo_surface_t* surface = BitmapStore::makeInStore(format, width, height)) return surface;
    LayerCache::releaseUnseen(0);
    return BitmapStore::make(format, width, height);
}

// -- 2. damage ---------------------------------------------------------------------------------------

namespace {

// What decides an object's pixels, summed up in a digest.
struct PixelDigest : Digest {
    using Digest::add;
    void add(const Matrix& m) { add(m.a); add(m.b); add(m.c); add(m.d); add(m.tx); add(m.ty); }
    void add(const ColorTransform& ct) {
        add(ct.redMultiplier); add(ct.greenMultiplier); add(ct.blueMultiplier); add(ct.alphaMultiplier);
        add(ct.redOffset); add(ct.greenOffset); add(ct.blueOffset); add(ct.alphaOffset);
    }
};

// One tag per (renderer, surface) pairing: a surface without this renderer's current tag
// holds something else than its last frame.
cairo_user_data_key_t targetKey;
std::uintptr_t nextTargetTag() {
    static std::uintptr_t n = 0;
    return ++n;
}

constexpr std::uint64_t kViewKey = 1ull << 63;  // 3D pictures share the map with objects

// Pixels an object's own drawing may touch.
PixelBox inkBoxOf(const DisplayObject& obj, const Matrix& device) {
    BoundsBox ink = obj.inkBounds();
    if (ink.empty) return {};
    double margin = obj.deviceInkMargin();
    int pad = std::isfinite(margin) && margin > 0 ? int(std::min(std::ceil(margin), 4096.0)) : 0;
    return pixelBoxOf(device.transformBounds(ink.rect()), pad);
}

} // namespace

// Surveys the frame; true when it must be drawn whole.
bool Renderer::surveyFrame(Stage& stage, cairo_surface_t* target, int width, int height) {
    last_.swap(now_);
    now_.clear();
    viewDamage_.clear();
    stageToDevice_ = Matrix();
    auto kids = stage.children();
    for (std::size_t i = 0; i < kids.size(); ++i) survey(*kids[i], Matrix(), ColorTransform(), i + 1);
    surveyViews(stage);

    Digest frame;
    frame.add(std::uint64_t(stage.color()));
    frame.add(std::uint64_t(width));
    frame.add(std::uint64_t(height));
    frame.add(std::uint64_t(stage.stageWidth()));
    frame.add(std::uint64_t(stage.stageHeight()));
    frame.add(FontRegistry::instance().generation());
    bool full = !tracking_ || width <= 0 || height <= 0 || underlay_ || frame.h != frameSig_;
    frameSig_ = frame.h;
    if (!full && targetTag_ != 0 && cairo_surface_get_user_data(target, &targetKey) == reinterpret_cast<void*>(targetTag_))
        return false;
    targetTag_ = nextTargetTag();
    if (cairo_surface_set_user_data(target, &targetKey, reinterpret_cast<void*>(targetTag_), nullptr) !=
        CAIRO_STATUS_SUCCESS)
        targetTag_ = 0;
    return true;
}

// Notes what one object will draw; returns the pixels its subtree may touch. Skips exactly
// what drawObject skips, and decides here (once a frame) whether a subtree is drawn as a
// layer, since a frame that is clipped does not reach every object.
IntRect Renderer::survey(DisplayObject& obj, const Matrix& parentDevice, const ColorTransform& parentCt,
                         std::uint64_t order) {
    if (!obj.visible() || obj.isMask()) return {};
    Matrix device = obj.matrix().then(parentDevice);
    if (!device.invertible() || !std::isfinite(device.tx) || !std::isfinite(device.ty)) return {};
    ColorTransform ct = parentCt.concat(obj.colorTransform());
    if (!visibleColor(ct)) return {};
    // Drawn this frame, or kept for when the damage reaches it.
    if (LayerCache* c = obj.layerCache()) c->seen();
    if (LayerCache* c = obj.contentCache()) c->seen();

    Drawn d;
    PixelDigest sig;
    sig.add(obj.serial());
    sig.add(order);
    // A subtree drawn as one bitmap lands where its device matrix says; an object drawn
    // directly, where its own drawing puts it (a snapped picture on whole pixels).
    const bool filtered = !obj.filterList().empty();
    d.layered = !filtered && worthALayer(obj, device, ct);
    const Matrix drawn = filtered || d.layered ? device : obj.drawnMatrix(device);
    sig.add(drawn);
    sig.add(ct);
    if (obj.mask() && obj.mask().get() != &obj) {
        const DisplayObject& m = *obj.mask();
        Matrix maskParent = m.parent() ? m.parent()->concatenatedMatrix() : Matrix();
        sig.add(m.serial());
        sig.add(m.matrix().then(maskParent).then(stageToDevice_));
        sig.add(m.version());
    }
    if (filtered || d.layered) {
        // Drawn as one bitmap: any change inside shows in the subtree's version.
        int pad = 0;
        for (const auto& f : obj.filterList()) pad += f->padding();
        sig.add(obj.version());
        sig.add(std::uint64_t(d.layered ? 1 : 2));
        d.box = d.reach = pixelBoxOf(obj.subtreeBounds(device), pad);
    } else {
        sig.add(obj.ownVersion());
        sig.add(obj.drawStamp());
        d.box = d.reach = inkBoxOf(obj, drawn);
        if (obj.isContainer()) {
            const auto& kids = static_cast<DisplayObjectContainer&>(obj).children();
            for (std::size_t i = 0; i < kids.size(); ++i) {
                Digest childOrder;
                childOrder.add(order);
                childOrder.add(std::uint64_t(i));
                d.reach = unite(d.reach, survey(*kids[i], device, ct, childOrder.h));
            }
        }
        // A new mask changes every pixel of the subtree it clips.
        if (obj.mask() && obj.mask().get() != &obj) d.box = d.reach;
    }
    d.sig = sig.h;
    now_[obj.serial()] = d;
    return d.reach;
}

void Renderer::surveyViews(Stage& stage) {
    auto views = View3D::layerViews(stage);
    for (std::size_t i = 0; i < views.size(); ++i) {
        View3D& v = *views[i];
        std::vector<IntRect> changed;
        bool all = false;
        v.takePictureDamage(changed, all);
        int ox, oy;
        if (!v.layerOrigin(ox, oy)) continue;
        cairo_surface_t* pic = v.picture();
        Drawn d;
        d.box = d.reach = {ox, oy, cairo_image_surface_get_width(pic), cairo_image_surface_get_height(pic)};
        Digest sig;
        sig.add(v.serial());
        sig.add(std::uint64_t(i));
        sig.add(std::uint64_t(v.pictureOpaque()));
        sig.add(std::uint64_t(std::int64_t(d.box.x)));
        sig.add(std::uint64_t(std::int64_t(d.box.y)));
        sig.add(std::uint64_t(d.box.w));
        sig.add(std::uint64_t(d.box.h));
        d.sig = sig.h;
        now_[v.serial() | kViewKey] = d;
        if (all) viewDamage_.push_back(d.box);
        for (const IntRect& r : changed) viewDamage_.push_back(intersect({r.x + ox, r.y + oy, r.w, r.h}, d.box));
    }
}

namespace {

// Few rectangles keep the clip and the uploads cheap; merging two costs the pixels their
// union adds, so pairs that waste little merge first.
constexpr std::size_t kMostRectangles = 12;
constexpr long long kFreeWaste = 32 * 32;

std::vector<IntRect> mergeRectangles(std::vector<IntRect> rs) {
    auto waste = [](const IntRect& a, const IntRect& b) {
        return unite(a, b).area() - a.area() - b.area() + intersect(a, b).area();
    };
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rs.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rs.size(); ++j)
                if (waste(rs[i], rs[j]) <= kFreeWaste) {
                    rs[i] = unite(rs[i], rs[j]);
                    rs.erase(rs.begin() + long(j));
                    merged = true;
                    break;
                }
    }
    while (rs.size() > kMostRectangles) {
        std::size_t bi = 0, bj = 1;
        long long best = -1;
        for (std::size_t i = 0; i < rs.size(); ++i)
            for (std::size_t j = i + 1; j < rs.size(); ++j)
                if (long long w = waste(rs[i], rs[j]); best < 0 || w < best) {
                    best = w;
                    bi = i;
                    bj = j;
                }
        rs[bi] = unite(rs[bi], rs[bj]);
        rs.erase(rs.begin() + long(bj));
    }
    return rs;
}

} // namespace

void Renderer::collectDamage(int width, int height) {
    std::vector<IntRect> boxes = viewDamage_;
    for (const auto& [key, d] : now_) {
        auto it = last_.find(key);
        if (it == last_.end()) {
            boxes.push_back(d.box);
        } else if (it->second.sig != d.sig || !(it->second.box == d.box)) {
            boxes.push_back(it->second.box);
            boxes.push_back(d.box);
        }
    }
    for (const auto& [key, d] : last_)
        if (!now_.count(key)) boxes.push_back(d.box);

    const PixelBox surface{0, 0, width, height};
    std::vector<IntRect> inside;
    for (const IntRect& b : boxes)
        if (PixelBox r = intersect(b, surface); !r.empty()) inside.push_back(r);
    // Many small boxes merge in a few passes; very many are cheaper as their union.
    constexpr std::size_t kTooMany = 256;
    if (inside.size() > kTooMany) {
        PixelBox all;
        for (const IntRect& b : inside) all = unite(all, b);
        inside.assign(1, all);
    }
    damage_ = mergeRectangles(std::move(inside));
}

bool Renderer::outsideDamage(const IntRect& r) const {
    if (full_) return false;
    for (const IntRect& d : damage_)
        if (!intersect(r, d).empty()) return false;
    return true;
}

// -- 3. one object ----------------------------------------------------------------------------------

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

    // The frame's walk has decided on a layer and knows what the subtree may touch.
    const Drawn* noted = nullptr;
    if (!maskMode && drawsOnTarget()) {
        auto it = now_.find(obj.serial());
        if (it != now_.end()) noted = &it->second;
    }
    if (noted && outsideDamage(noted->reach)) return;

    bool masked = !maskMode && obj.mask() && obj.mask().get() != &obj;
    const bool savedDamageClip = damageClip_;
    cairo_surface_t* group = nullptr;
    cairo_t* outer = nullptr;
    PixelBox groupBox;
    if (masked) {
        cairo_save(cr);
        // Limit the group to what the object could cover; a group in a partial frame is
        // drawn whole, as a full frame would draw it.
        if (damageClip_ && layerDepth_ == 0) cairo_reset_clip(cr);
        damageClip_ = false;
        PixelBox box = intersect(pixelBoxOf(obj.subtreeBounds(device), 64), clipBoxOf(cr));
        if (box.empty()) { cairo_restore(cr); damageClip_ = savedDamageClip; return; }
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, box.x, box.y, box.w, box.h);
        cairo_clip(cr);
        // The group of a subtree that covers the window is megabytes: it comes from the
        // store, and stands where cairo's own group would (device pixels unchanged).
        group = passingBitmap(CAIRO_FORMAT_ARGB32, box.w, box.h);
        groupBox = box;
        cairo_surface_set_device_offset(group, -box.x, -box.y);
        outer = cr;
        cr = cairo_create(group);
        cairo_set_operator(cr, cairo_get_operator(outer));
    }

    // Inside a layer being drawn, a subtree is drawn as it is: a bitmap of its own would copy
    // pixels the outer one is taking (at once, when a screen settles, a window's worth each).
    // It earns one when the outer layer goes and the frame's walk reaches it again.
    if (!maskMode && !obj.filterList().empty()) drawLayered(obj, cr, device, ct);
    else if (!maskMode && (noted ? noted->layered : layerDepth_ == 0 && worthALayer(obj, device, ct)))
        drawLayered(obj, cr, device, ct);
    else drawContentAndChildren(obj, cr, device, ct, maskMode);

    if (masked) {
        damageClip_ = savedDamageClip;
        cairo_destroy(cr);
        cr = outer;
        cairo_surface_flush(group);
        cairo_surface_set_device_offset(group, 0, 0);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, group, groupBox.x, groupBox.y);
        if (!applyMask(obj, cr, device)) cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(group);
    }
}

void Renderer::drawContentAndChildren(DisplayObject& obj, cairo_t* cr, const Matrix& device,
                                      const ColorTransform& ct, bool maskMode) {
    if (!maskMode && obj.cachesContent()) {
        drawCachedContent(obj, cr, device, ct);
    } else {
        cairo_save(cr);
        // Drawing that a clip could alter is drawn whole into the scratch surface.
        if (damageClip_ && layerDepth_ == 0 && !obj.unchangedByAClip(device))
            cairo_reset_clip(cr);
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

// -- 4. cached content --------------------------------------------------------------------------------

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
    PixelBox visible = damageClip_ && layerDepth_ == 0 ? unclipped_ : clipBoxOf(cr);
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

    cache.seen();
    if (!caching_ || !cache.valid || !(cache.key == key)) {
        cache.reset();
        cache.surface = passingBitmap(CAIRO_FORMAT_ARGB32, box.w, box.h);
        cairo_t* lc = cairo_create(cache.surface);
        Matrix local = atOrigin;
        local.tx -= box.x;
        local.ty -= box.y;
        ++layerDepth_;
        draw(lc, local, ct);
        --layerDepth_;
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

// -- 5. layers: filtered subtrees and unchanged costly subtrees --------------------------------------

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

bool Renderer::worthALayer(DisplayObject& obj, const Matrix& device, const ColorTransform& ct) {
    // A subtree earns a bitmap once it has stayed unchanged for a few frames and has
    // enough inside it that one copy beats drawing each part. Unchanged means its content and
    // what its bitmap is drawn with: a subtree that fades or slides by fractions of a pixel
    // would need a new bitmap every frame, each one a window's worth of memory and drawing
    // for nothing. The decision does not depend on whether caching is on, so a frame looks
    // the same either way.
    if (!obj.isContainer() || dynamic_cast<Stage*>(&obj)) return false;
    LayerCache& c = obj.ensureLayerCache();
    PixelDigest look;
    look.add(device.a); look.add(device.b); look.add(device.c); look.add(device.d);
    look.add(device.tx - std::floor(device.tx));
    look.add(device.ty - std::floor(device.ty));
    look.add(ct);
    if (c.stableNeeded == 0) c.stableNeeded = kStableFramesForLayer;
    if (c.seenVersion != obj.version() || c.seenLook != look.h) {
        // Each change redraws the subtree's whole box twice: once as it loses its bitmap and
        // once as it earns the next. A subtree that loses its bitmap soon after earning it
        // keeps changing (a pulsing glow, a count every second): it waits twice as long each
        // time, until it no longer earns one between its changes and each change redraws only
        // what changed. One that kept its bitmap for long starts over.
        if (c.stableFrames > c.stableNeeded)
            c.stableNeeded = c.stableFrames - c.stableNeeded <= kQuickLossFrames
                                 ? std::min(2 * c.stableNeeded, kMostStableFramesForLayer)
                                 : kStableFramesForLayer;
        c.seenVersion = obj.version();
        c.seenLook = look.h;
        c.stableFrames = 0;
        // The bitmap was drawn at an older version or look, which may not come back: it can
        // only be redrawn, so it need not be kept (a full-window layer is megabytes).
        c.reset();
        return false;
    }
    if (c.stableFrames < c.stableNeeded) {
        ++c.stableFrames;
        return false;
    }
    // Counting on tells how long the bitmap was kept.
    if (c.stableFrames < kQuickLossFrames + kMostStableFramesForLayer + 1) ++c.stableFrames;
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

// -- 6. masks ---------------------------------------------------------------------------------------

bool Renderer::applyMask(DisplayObject& obj, cairo_t* cr, const Matrix& objectDevice) {
    auto mask = obj.mask();
    PixelBox box = clipBoxOf(cr);
    if (box.empty()) return true;
    cairo_surface_t* coverage = passingBitmap(CAIRO_FORMAT_A8, box.w, box.h);
    cairo_t* mc = cairo_create(coverage);
    // The clip is binary.
    cairo_set_antialias(mc, CAIRO_ANTIALIAS_NONE);
    // A mask with a parent uses its global transform; one without takes its own transform
    // as stage coordinates. Either way its parent space is the stage.
    Matrix maskParent = mask->parent() ? mask->parent()->concatenatedMatrix() : Matrix();
    maskParent = maskParent.then(stageToDevice_);
    // Inside a layer's bitmap the device is the layer's, not the stage's: carry the mask over
    // through the object, which stands where it would on the stage.
    if (layerDepth_ > 0) {
        const Matrix objectOnStage = obj.concatenatedMatrix().then(stageToDevice_);
        if (objectOnStage.invertible()) maskParent = maskParent.then(objectOnStage.inverted()).then(objectDevice);
    }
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
