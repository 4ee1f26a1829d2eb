/*
 * Holds the placement and look of a node in the display tree and tells its ancestors when either
 * changes. Setters raise version counters upward through the parent pointers, stopping at the
 * first hidden object; a new placement leaves the object's own counters alone, while a new mask,
 * colour transform or differing filter list raises them too. Coordinate conversion, bounds and hit
 * tests rest on matrix(), combined along the same parent chain. Two records kept elsewhere must
 * stay in step, and the destructor releases both: the user count on a mask and the Scheduler's
 * enter-frame registration.
 */
#include "DisplayObject.h"

#include "BitmapFilter.h"
#include "DisplayObjectContainer.h"
#include "LayerCache.h"
#include "Scheduler.h"
#include "Stage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {

namespace {
// Counts up before returning, so the first serial is 1 and 0 is never handed out.
std::uint64_t nextSerial() {
    static std::uint64_t n = 0;
    return ++n;
}
} // namespace

DisplayObject::DisplayObject() : serial_(nextSerial()) {}

DisplayObject::~DisplayObject() {
    // The mask may outlive this object through other owners, and its isMask() must not go on
    // counting a user that is gone.
    if (mask_) mask_->maskUsers_--;
    Scheduler::instance().forgetEnterFrame(this);
}

// -- transform ------------------------------------------------------------------------------------

void DisplayObject::setX(double v) { if (v != x_) { x_ = v; invalidateParent(); } }
void DisplayObject::setY(double v) { if (v != y_) { y_ = v; invalidateParent(); } }
void DisplayObject::setScaleX(double v) { if (v != scaleX_) { scaleX_ = v; invalidateParent(); } }
void DisplayObject::setScaleY(double v) { if (v != scaleY_) { scaleY_ = v; invalidateParent(); } }

// fmod keeps the sign of its input, so one correction by 360 is enough: 270 becomes -90, -270
// becomes 90, and -180 becomes 180. NaN and infinities become 0.
double DisplayObject::normaliseRotation(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    else if (r <= -180) r += 360;
    return r;
}

void DisplayObject::setRotation(double degrees) {
    double r = normaliseRotation(degrees);
    if (r != rotation_) { rotation_ = r; invalidateParent(); }
}

Matrix DisplayObject::matrix() const {
    // Without rotation the off-diagonal terms are exact zeros, which unchangedByAClip() compares
    // against.
    if (rotation_ == 0) return {scaleX_, 0, 0, scaleY_, x_, y_};
    double rad = rotation_ * std::numbers::pi / 180.0;
    double co = std::cos(rad), si = std::sin(rad);
    return {scaleX_ * co, scaleX_ * si, -scaleY_ * si, scaleY_ * co, x_, y_};
}

void DisplayObject::setMatrix(const Matrix& m) {
    x_ = m.tx;
    y_ = m.ty;
    scaleX_ = std::sqrt(m.a * m.a + m.b * m.b);
    scaleY_ = std::sqrt(m.c * m.c + m.d * m.d);
    // The square roots lose the signs, so a mirrored matrix gets its flip back through scaleY.
    // With a = -1 and d = 1 the result is scaleX 1, scaleY -1 and rotation 180, which matrix()
    // turns back into the same flip. Skew has no field to hold it and is dropped.
    if (m.a * m.d - m.b * m.c < 0) scaleY_ = -scaleY_;
    rotation_ = normaliseRotation(std::atan2(m.b, m.a) * 180.0 / std::numbers::pi);
    invalidateParent();
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = matrix();
    // Each parent's matrix is applied after what has been gathered so far, so the order runs from
    // the innermost object outward.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = m.then(p->matrix());
    return m;
}

double DisplayObject::width() const {
    BoundsBox bb = subtreeBounds(matrix());
    return bb.empty ? 0 : bb.maxX - bb.minX;
}
double DisplayObject::height() const {
    BoundsBox bb = subtreeBounds(matrix());
    return bb.empty ? 0 : bb.maxY - bb.minY;
}

// Measures under the identity matrix, so the current scale doesn't count: content 50 wide set to a
// width of 100 gets scaleX 2, whatever it was before.
void DisplayObject::applyScaleForSize(double value, bool horizontal) {
    BoundsBox local = subtreeBounds(Matrix());
    double size = local.empty ? 0 : (horizontal ? local.maxX - local.minX : local.maxY - local.minY);
    if (size == 0 || !std::isfinite(value)) return;
    if (horizontal) setScaleX(value / size);
    else setScaleY(value / size);
}
void DisplayObject::setWidth(double v) { applyScaleForSize(v, true); }
void DisplayObject::setHeight(double v) { applyScaleForSize(v, false); }

// -- appearance -----------------------------------------------------------------------------------

void DisplayObject::setAlpha(double v) {
    // NaN needs its own case because clamp would let it through, and as it equals nothing, each
    // later comparison would report a change.
    double a = std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
    if (a != colorTransform_.alphaMultiplier) {
        colorTransform_.alphaMultiplier = a;
        invalidateParent();
    }
}

// Calls markAncestors() directly: when hiding, visible_ is already false and invalidateParent()
// would do nothing.
void DisplayObject::setVisible(bool v) {
    // Shown or hidden, the ancestors draw differently.
    if (v != visible_) { visible_ = v; markAncestors(); }
}

void DisplayObject::setColorTransform(const ColorTransform& ct) {
    colorTransform_ = ct;
    double a = std::isnan(ct.alphaMultiplier) ? 0.0 : std::clamp(ct.alphaMultiplier, 0.0, 1.0);
    colorTransform_.alphaMultiplier = a;
    invalidate();
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
    // An object set as its own mask would own itself and never be freed, so this counts as no
    // mask.
    if (m.get() == this) m.reset();
    if (mask_ == m) return;
    // The old mask gives up its count before the pointer is replaced, since that may release its
    // last owner.
    if (mask_) mask_->maskUsers_--;
    mask_ = std::move(m);
    if (mask_) mask_->maskUsers_++;
    invalidate();
}

// Hands out clones, so editing a returned filter doesn't alter the list being drawn.
std::vector<std::shared_ptr<BitmapFilter>> DisplayObject::filters() const {
    std::vector<std::shared_ptr<BitmapFilter>> out;
    for (const auto& f : filters_) out.push_back(f->clone());
    return out;
}

void DisplayObject::setFilters(const std::vector<std::shared_ptr<BitmapFilter>>& list) {
    std::vector<std::shared_ptr<BitmapFilter>> next;
    for (const auto& f : list) if (f) next.push_back(f->clone());
    // A list assigned anew every frame (a pulsing glow) is a change only on the frames it
    // draws differently; on the others the subtree's bitmap stays, and nothing is redrawn.
    const bool alike = next.size() == filters_.size() &&
                       std::equal(next.begin(), next.end(), filters_.begin(),
                                  [](const auto& a, const auto& b) { return a->drawsLike(*b); });
    filters_ = std::move(next);
    if (!alike) invalidate();
}

// -- tree -----------------------------------------------------------------------------------------

Stage* DisplayObject::stage() const {
    // Climbs to the root of the tree; the cast gives null when that root is not a Stage, as for a
    // detached subtree.
    const DisplayObject* top = this;
    while (top->parent_) top = top->parent_;
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
}

EventDispatcher* DisplayObject::eventParent() const { return parent_; }

// A change inside a hidden object changes nothing its ancestors draw: the marking stops at
// the first hidden one (which notes it, for its own bitmap). Showing it marks its ancestors
// then (setVisible). So a hidden screen that keeps a clock or a board up to date does not
// make the shown screen's bitmaps worthless.
void DisplayObject::invalidate() {
    ++ownVersion_;
    for (DisplayObject* o = this; o; o = o->parent_) {
        ++o->version_;
        if (!o->visible_) break;
    }
}

// A hidden object's move or fade shows nowhere, so its ancestors are left unmarked.
void DisplayObject::invalidateParent() {
    if (visible_) markAncestors();
}

void DisplayObject::markAncestors() {
    for (DisplayObject* o = parent_; o; o = o->parent_) {
        ++o->version_;
        if (!o->visible_) break;
    }
}

// Created on first use; until then layerCache() returns null.
LayerCache& DisplayObject::ensureLayerCache() {
    if (!cache_) cache_ = std::make_unique<LayerCache>();
    return *cache_;
}

LayerCache& DisplayObject::ensureContentCache() {
    if (!contentCache_) contentCache_ = std::make_unique<LayerCache>();
    return *contentCache_;
}

// Keeps the object registered only while it has enter-frame listeners. The Scheduler is given a
// plain pointer, hence the matching call in the destructor.
void DisplayObject::onListenerCountChanged(const std::string& type, std::size_t count) {
    if (type != Event::ENTER_FRAME) return;
    if (count == 0) Scheduler::instance().forgetEnterFrame(this);
    else Scheduler::instance().listenEnterFrame(this);
}

// -- coordinates ----------------------------------------------------------------------------------

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().transformPoint(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().transformPoint(p); }

double DisplayObject::mouseX() const {
    Stage* s = stage();
    // Off the stage there is no stage pointer position to ask for, so the Scheduler's is used.
    Point g = s ? Point{s->stageMouseX(), s->stageMouseY()} : Scheduler::instance().pointer();
    return globalToLocal(g).x;
}
double DisplayObject::mouseY() const {
    Stage* s = stage();
    Point g = s ? Point{s->stageMouseX(), s->stageMouseY()} : Scheduler::instance().pointer();
    return globalToLocal(g).y;
}

// Covers the object's own content only. Empty content returns early, so it doesn't turn into a box
// at the matrix's origin.
BoundsBox DisplayObject::subtreeBounds(const Matrix& m) const {
    BoundsBox own = contentBounds();
    if (own.empty) return {};
    return m.transformBounds(own.rect());
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Matrix toTarget;
    if (targetSpace && targetSpace != this) {
        // Goes up to stage coordinates, then down into the target's. A null target or the object
        // itself keeps the identity matrix, giving local bounds.
        toTarget = concatenatedMatrix().then(targetSpace->concatenatedMatrix().inverted());
    }
    BoundsBox bb = subtreeBounds(toTarget);
    return bb.rect();
}

// Takes stage coordinates. Without shapeFlag the test is against the local bounds, edges included,
// so a rotated object is tested against its own turned box.
bool DisplayObject::hitTestPoint(double sx, double sy, bool shapeFlag) const {
    if (!shapeFlag) {
        Rectangle r = getBounds(nullptr);
        Point local = globalToLocal({sx, sy});
        return local.x >= r.x && local.x <= r.right() && local.y >= r.y && local.y <= r.bottom();
    }
    Point local = globalToLocal({sx, sy});
    if (hitContent(local)) return true;
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(this)) {
        for (const auto& child : c->children()) {
            // The stage point is passed on unchanged, as each child converts it itself. Hidden
            // children are skipped, but this object's own visibility is not checked.
            if (child->visible() && child->hitTestPoint(sx, sy, true)) return true;
        }
    }
    return false;
}

} // namespace kit
