// View3D
//
//  1. life and the registry of views the renderer composites
//  2. viewport, bounds, hits
//  3. render and dispose
//  4. compositing beneath the 2D list
#include "View3D.h"

#include "DisplayObjectContainer.h"
#include "SphereRasterizer.h"
#include "Stage.h"
#include "Stage3D.h"
#include "Trace.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kit {

// -- 1. life and registry ---------------------------------------------------------------------------

namespace {
// Borrowed pointers in creation order, which is also the order of compositing. The constructor
// adds a view and the destructor removes it, so no entry outlives its view.
std::vector<View3D*>& liveViews() {
    static std::vector<View3D*> v;
    return v;
}
} // namespace

View3D::View3D(std::shared_ptr<Scene3D> scene, std::shared_ptr<Camera3D> camera)
    : scene_(scene ? std::move(scene) : Scene3D::create()),
      camera_(camera ? std::move(camera) : Camera3D::create()),
      rasterizer_(std::make_unique<SphereRasterizer>()) {
    liveViews().push_back(this);
}

View3D::~View3D() {
    std::erase(liveViews(), this);
    if (picture_) cairo_surface_destroy(picture_);
}

// Replacing null keeps scene_ and camera_ non-null, so render() can pass their raw pointers
// without a check.
void View3D::setScene(std::shared_ptr<Scene3D> s) { scene_ = s ? std::move(s) : Scene3D::create(); }
void View3D::setCamera(std::shared_ptr<Camera3D> c) { camera_ = c ? std::move(c) : Camera3D::create(); }

// -- 2. viewport, bounds, hits ----------------------------------------------------------------------

namespace {
int viewportSide(double v) {
    if (!(v > 0)) return 0;  // NaN and negatives
    // Limited before the cast, because converting infinity or a huge double to int is undefined.
    // Halves round up: 0.4 gives 0, 2.5 gives 3.
    return int(std::min(std::round(v), double(BitmapData::MAX_SIDE)));
}
} // namespace

// Only the viewport changes here; the picture keeps its old size until the next render() notices
// the difference.
void View3D::setWidth(double v) {
    int w = viewportSide(v);
    if (w == viewportW_) return;
    viewportW_ = w;
    invalidate();  // bounds changed
}

void View3D::setHeight(double v) {
    int h = viewportSide(v);
    if (h == viewportH_) return;
    viewportH_ = h;
    invalidate();
}

BoundsBox View3D::contentBounds() const {
    BoundsBox bb;
    if (viewportW_ <= 0 || viewportH_ <= 0) return bb;
    bb.add(0, 0);
    bb.add(viewportW_, viewportH_);
    return bb;
}

// The right and bottom edges are outside, so views side by side never both claim their shared
// edge. A NaN coordinate fails the comparisons and misses.
bool View3D::hitContent(Point p) const {
    return p.x >= 0 && p.y >= 0 && p.x < viewportW_ && p.y < viewportH_;
}

// -- 3. render and dispose --------------------------------------------------------------------------

void View3D::render() {
    if (disposed_) return;
    // Bounded: a view that renders while no stage shows it must not collect boxes forever.
    constexpr std::size_t kMostBoxes = 64;
    // Past the limit the boxes give way to the whole-picture flag, which covers them all. The
    // check runs before drawing, so one draw may still take the list above 64.
    if (pictureDamage_.size() > kMostBoxes) {
        pictureDamage_.clear();
        pictureDamageAll_ = true;
    }
    // A view without a stage has no context to ask and goes on to draw.
    if (Stage* s = stage(); s && !s->stage3Ds()[0]->drawingAllowed()) {
        // No usable context: nothing to show until a new one arrives.
        if (picture_) cairo_surface_destroy(picture_);
        picture_ = nullptr;
        rasterizer_->reset();
        return;
    }
    // Once the picture is gone, the next render() with a real size takes the allocation path
    // below, which resets the rasterizer and marks everything damaged.
    if (viewportW_ <= 0 || viewportH_ <= 0) {
        if (picture_) cairo_surface_destroy(picture_);
        picture_ = nullptr;
        return;
    }
    // A picture of the right size is reused, so damage can be limited to boxes. A new surface
    // shares no pixels with what was shown, hence the full damage.
    if (!picture_ || cairo_image_surface_get_width(picture_) != viewportW_ ||
        cairo_image_surface_get_height(picture_) != viewportH_) {
        if (picture_) cairo_surface_destroy(picture_);
        picture_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, viewportW_, viewportH_);
        rasterizer_->reset();
        pictureDamageAll_ = true;
        // Cairo reports failure through an error surface, not a null pointer, so it must be
        // checked by status and still destroyed.
        if (cairo_surface_status(picture_) != CAIRO_STATUS_SUCCESS) {
            KIT_TRACE("View3D", "render", "no memory for the 3D picture; nothing drawn");
            cairo_surface_destroy(picture_);
            picture_ = nullptr;
            return;
        }
    }
    SphereRasterizer::Frame f;
    f.target = picture_;
    f.scene = scene_.get();
    f.camera = camera_.get();
    f.background = background_.get();
    f.antiAlias = antiAlias_;
    // Null when the whole picture is already owed to the renderer, as single boxes would then add
    // nothing. The flag stays set until takePictureDamage().
    f.changed = pictureDamageAll_ ? nullptr : &pictureDamage_;
    pictureOpaque_ = rasterizer_->draw(f);
}

// Final, since nothing clears disposed_. The view stays in the registry until destroyed, but
// showsPicture() keeps it out of compositing.
void View3D::dispose() {
    disposed_ = true;
    pictureDamageAll_ = true;
    if (picture_) cairo_surface_destroy(picture_);
    picture_ = nullptr;
    rasterizer_->reset();
}

std::uint32_t View3D::picturePixel(int x, int y) const {
    if (!picture_ || x < 0 || y < 0 || x >= cairo_image_surface_get_width(picture_) ||
        y >= cairo_image_surface_get_height(picture_))
        return 0;
    // Cairo requires a flush before its pixels are read directly, so that pending drawing has
    // landed.
    cairo_surface_flush(picture_);
    // The stride is in bytes and may exceed width × 4, so the row is found on the byte pointer
    // before the cast to 32-bit pixels.
    const auto* row = cairo_image_surface_get_data(picture_) + std::size_t(y) * cairo_image_surface_get_stride(picture_);
    return unpremultiplyPixel(reinterpret_cast<const std::uint32_t*>(row)[x]);
}

// -- 4. compositing ---------------------------------------------------------------------------------

bool View3D::showsPicture() const {
    if (disposed_ || !picture_) return false;
    Stage* s = stage();
    if (!s || !s->stage3Ds()[0]->drawingAllowed()) return false;
    // Starts at the view itself and climbs to the root, so one hidden ancestor is enough to hide
    // the picture.
    for (const DisplayObject* d = this; d; d = d->parent())
        if (!d->visible()) return false;
    return true;
}

std::vector<View3D*> View3D::layerViews(Stage& stage) {
    std::vector<View3D*> out;
    for (View3D* v : liveViews())
        if (v->stage() == &stage) out.push_back(v);
    return out;
}

// On false, x and y are left as they were, so a caller must test the result before using them.
bool View3D::layerOrigin(int& x, int& y) const {
    if (!showsPicture()) return false;
    Point origin = localToGlobal({0, 0});
    // The 1e6 limit keeps the casts to int in range. NaN needs the isfinite test, because its
    // comparison with the limit is false.
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || std::fabs(origin.x) > 1e6 || std::fabs(origin.y) > 1e6)
        return false;
    // Halves go up on both sides of zero: 10.5 gives 11 and -0.5 gives 0, where std::round would
    // give -1. A view sliding across the edge thus moves in even steps.
    x = int(std::floor(origin.x + 0.5));
    y = int(std::floor(origin.y + 0.5));
    return true;
}

// Boxes are appended to out, whose earlier content stays, while all is overwritten. With all set
// no boxes are added. Taking the damage clears it, so a second reader in the same frame would find
// none.
void View3D::takePictureDamage(std::vector<IntRect>& out, bool& all) {
    all = pictureDamageAll_;
    if (!all) out.insert(out.end(), pictureDamage_.begin(), pictureDamage_.end());
    pictureDamage_.clear();
    pictureDamageAll_ = false;
}

void View3D::drawLayers(Stage& stage, cairo_t* cr) {
    for (View3D* v : layerViews(stage)) {
        int ox, oy;
        if (!v->layerOrigin(ox, oy)) continue;
        int w = cairo_image_surface_get_width(v->picture_), h = cairo_image_surface_get_height(v->picture_);
        cairo_save(cr);
        // The origin is already in device pixels, so any transform left on cr would shift or scale
        // the picture.
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, ox, oy, w, h);
        // Needed for the opaque case: CAIRO_OPERATOR_SOURCE paints the whole clip region and would
        // clear everything outside the picture. The restore below lifts the clip for the next
        // view.
        cairo_clip(cr);
        cairo_set_source_surface(cr, v->picture_, ox, oy);
        // An opaque picture replaces what is beneath: a plain copy is the cheapest way.
        cairo_set_operator(cr, v->pictureOpaque_ ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

} // namespace kit
