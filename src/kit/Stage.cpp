/*
 * Keeps the root's size, pointer, display state and focus. A display state request is only stored,
 * while a focus change dispatches its events at once. The focus holder is a raw pointer paired
 * with a weak life token, so it is read through focus(), which gives null once the token has
 * expired.
 */
#include "Stage.h"

#include "Scheduler.h"
#include "Stage3D.h"

namespace kit {

Stage::Stage(int width, int height) : width_(std::max(width, 0)), height_(std::max(height, 0)) {}

void Stage::setSize(int w, int h) {
    width_ = std::max(w, 0);
    height_ = std::max(h, 0);
    invalidate();
}

void Stage::setDisplayState(int s) {
    if (s < FULL_SCREEN || s > NORMAL) return;
    requestedState_ = s;
}

void Stage::setPointer(double x, double y) {
    mouseX_ = x;
    mouseY_ = y;
    Scheduler::instance().setPointer({x, y});
}

InteractiveObject* Stage::focus() const { return focusLife_.expired() ? nullptr : focus_; }

std::shared_ptr<InteractiveObject> Stage::focusRef() const {
    InteractiveObject* f = focus();
    return f ? f->sharedAs<InteractiveObject>() : nullptr;
}

void Stage::setFocus(InteractiveObject* obj) {
    InteractiveObject* old = focus();
    if (obj == old) return;
    if (obj && obj->stage() != this) obj = nullptr;  // only an object on this stage can hold it
    if (obj == old) return;
    // Stored before focusOut goes out, so its handlers already see the new holder.
    focus_ = obj;
    focusLife_ = obj ? obj->lifeToken() : std::weak_ptr<void>();
    if (old) {
        FocusEvent out(FocusEvent::FOCUS_OUT, true);
        out.relatedObject = obj;
        old->dispatchEvent(out);
    }
    // A focusOut handler may have moved the focus or destroyed obj; focus() then differs and
    // focusIn is skipped.
    if (obj && focus() == obj) {
        FocusEvent in(FocusEvent::FOCUS_IN, true);
        in.relatedObject = old;
        obj->dispatchEvent(in);
    }
}

// The extent of the bounds box, 0 when empty, not the client width kept in width_.
double Stage::width() const {
    BoundsBox bb = DisplayObjectContainer::subtreeBounds(Matrix());
    return bb.empty ? 0 : bb.maxX - bb.minX;
}
double Stage::height() const {
    BoundsBox bb = DisplayObjectContainer::subtreeBounds(Matrix());
    return bb.empty ? 0 : bb.maxY - bb.minY;
}

const std::vector<std::shared_ptr<Stage3D>>& Stage::stage3Ds() const {
    if (stage3Ds_.empty()) stage3Ds_.push_back(Stage3D::create());
    return stage3Ds_;
}

} // namespace kit
