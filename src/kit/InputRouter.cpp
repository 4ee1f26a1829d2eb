// InputRouter
//
//  1. hit-testing and the cursor
//  2. event entry and pointer state
//  3. mouse buttons, clicks, wheel
//  4. hover (over/out, rollOver/rollOut, mouseLeave)
//  5. keys, text, focus, objects leaving the stage
#include "InputRouter.h"

#include "DisplayObjectContainer.h"
#include "Scheduler.h"
#include "Sprite.h"
#include "Stage.h"
#include "Trace.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace kit {

namespace {

// A second click on the same target within this many milliseconds is a double click.
constexpr std::int64_t doubleClickMs = 500;
// The wheel remainder never grows past this, so a runaway device cannot overflow a notch count.
constexpr double wheelLimit = 1e6;

enum class HitKind { Miss, Content, Target };
struct Hit {
    HitKind kind = HitKind::Miss;
    InteractiveObject* target = nullptr;
};

bool maskAdmits(const DisplayObject& o, Point p) {
    auto m = o.mask();
    if (!m || m.get() == &o) return true;
    return m->hitTestPoint(p.x, p.y, true);
}

// Whether anything visible of a subtree lies under the point, whoever may be the target.
bool touches(const DisplayObject& o, const Matrix& parentToStage, Point p) {
    if (!o.visible() || o.isMask()) return false;
    Matrix toStage = o.matrix().then(parentToStage);
    if (!toStage.invertible() || !maskAdmits(o, p)) return false;
    if (o.hitContent(toStage.inverted().transformPoint(p))) return true;
    if (!o.isContainer()) return false;
    for (const auto& k : static_cast<const DisplayObjectContainer&>(o).children())
        if (touches(*k, toStage, p)) return true;
    return false;
}

Hit hitObject(DisplayObject& o, const Matrix& parentToStage, Point p);

// The children of an interactive container, top first. A hit on a Shape or Bitmap child goes
// to the container; a container with its mouse off lets such hits through to what lies below.
Hit hitChildren(DisplayObjectContainer& c, const Matrix& toStage, Point p) {
    const auto& kids = c.children();
    if (!c.mouseChildren()) {
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (touches(**it, toStage, p)) return c.mouseEnabled() ? Hit{HitKind::Target, &c} : Hit{};
        return {};
    }
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Hit h = hitObject(**it, toStage, p);
        if (h.kind == HitKind::Target) return h;
        if (h.kind == HitKind::Content && c.mouseEnabled()) return {HitKind::Target, &c};
    }
    return {};
}

Hit hitObject(DisplayObject& o, const Matrix& parentToStage, Point p) {
    if (!o.visible() || o.isMask()) return {};
    Matrix toStage = o.matrix().then(parentToStage);
    if (!toStage.invertible() || !maskAdmits(o, p)) return {};
    Point local = toStage.inverted().transformPoint(p);
    if (!o.isInteractive()) return o.hitContent(local) ? Hit{HitKind::Content} : Hit{};
    auto& io = static_cast<InteractiveObject&>(o);
    if (o.isContainer()) {
        auto& c = static_cast<DisplayObjectContainer&>(o);
        if (!c.mouseChildren() && !c.mouseEnabled()) return {};  // the whole subtree lets the mouse through
        Hit h = hitChildren(c, toStage, p);
        if (h.kind != HitKind::Miss) return h;
    }
    if (io.mouseEnabled() && o.hitContent(local)) return {HitKind::Target, &io};
    return {};
}

bool within(const DisplayObject* o, const DisplayObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The topmost object with a press claim that the point would hit were nothing drawn over it,
// and that claims the press from `over`: the target in its subtree, else null. Only what a
// press could reach is searched: shown, unmasked there, under containers that pass the mouse on.
InteractiveObject* claimant(DisplayObjectContainer& c, const Matrix& toStage, Point p, const InteractiveObject& over) {
    if (!c.mouseChildren()) return nullptr;
    const auto& kids = c.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        DisplayObject& k = **it;
        if (!k.visible() || k.isMask() || !k.isInteractive() || !maskAdmits(k, p)) continue;
        const auto& io = static_cast<const InteractiveObject&>(k);
        if (io.pressClaim() && !within(&over, &k)) {
            const Hit h = hitObject(k, toStage, p);
            if (h.kind == HitKind::Target && io.pressClaim()(over)) return h.target;
        }
        if (!k.isContainer()) continue;
        const Matrix kToStage = k.matrix().then(toStage);
        if (!kToStage.invertible()) continue;
        if (InteractiveObject* found = claimant(static_cast<DisplayObjectContainer&>(k), kToStage, p, over)) return found;
    }
    return nullptr;
}

// Whether a press at the point still lands on `o` (or its subtree) with nothing drawn over it.
bool stillOn(InteractiveObject& o, Point p) {
    const DisplayObject* parent = o.parent();
    if (!parent || !o.stage()) return false;
    const Hit h = hitObject(o, parent->concatenatedMatrix(), p);
    return h.kind == HitKind::Target && within(h.target, &o);
}

} // namespace

// -- 1. hit-testing and the cursor --------------------------------------------------------------

InteractiveObject* InputRouter::hitTest(Stage& stage, Point p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return &stage;
    // The stage's own transform never applies: it is the window.
    Hit h = hitChildren(stage, Matrix(), p);
    return h.kind == HitKind::Target ? h.target : &stage;
}

InteractiveObject::Cursor InputRouter::cursorFor(InteractiveObject* target, Point p) {
    for (DisplayObject* o = target; o; o = o->parent()) {
        if (o->isInteractive()) {
            if (auto c = static_cast<InteractiveObject*>(o)->cursorAt(o->globalToLocal(p))) return *c;
        }
        if (auto* s = dynamic_cast<Sprite*>(o); s && s->buttonMode() && s->useHandCursor()) return Cursor::Hand;
    }
    return Cursor::Arrow;
}

void InputRouter::updateCursor(InteractiveObject* target) {
    Cursor c = cursorFor(target, pointer_);
    if (c == cursor_) return;
    cursor_ = c;
    if (cursorListener_) cursorListener_(c);
}

// -- 2. event entry and pointer state -----------------------------------------------------------

InputRouter::WeakTarget InputRouter::WeakTarget::of(InteractiveObject* o) {
    WeakTarget w;
    w.ptr = o;
    if (o) w.life = o->weak_from_this();
    return w;
}

std::shared_ptr<InteractiveObject> InputRouter::WeakTarget::alive() const {
    auto owner = life.lock();
    if (!owner) return nullptr;
    return std::shared_ptr<InteractiveObject>(owner, ptr);
}

InputRouter::InputRouter(Stage& stage) : stage_(stage) {}

void InputRouter::handle(const InputEvent& e) {
    modifiers_ = e.modifiers;
    try {
        switch (e.kind) {
        case InputEvent::Kind::MouseMove: mouseMove(e); break;
        case InputEvent::Kind::MouseDown: mouseButton(e, true); break;
        case InputEvent::Kind::MouseUp: mouseButton(e, false); break;
        case InputEvent::Kind::MouseWheel: wheel(e); break;
        case InputEvent::Kind::KeyDown: key(e, true); break;
        case InputEvent::Kind::KeyUp: key(e, false); break;
        case InputEvent::Kind::TextInput: text(e); break;
        case InputEvent::Kind::PointerLeft: pointerLeft(); break;
        default: break;
        }
    } catch (const std::exception& ex) {
        KIT_TRACE("InputRouter", "handle", std::string("input handling threw: ") + ex.what());
    } catch (...) {
        KIT_TRACE("InputRouter", "handle", "input handling threw");
    }
}

void InputRouter::setPointer(Point p) {
    pointer_ = p;
    stage_.setPointer(p.x, p.y);
}

bool InputRouter::insideWindow(Point p) const {
    return p.x >= 0 && p.y >= 0 && p.x < stage_.stageWidth() && p.y < stage_.stageHeight();
}

std::shared_ptr<InteractiveObject> InputRouter::targetAt(Point p, bool inWindow) {
    InteractiveObject* t = inWindow ? hitTest(stage_, p) : &stage_;
    if (auto s = WeakTarget::of(t).alive()) return s;
    // Not owned by a shared_ptr (only possible for objects made outside the kit's factories).
    return std::shared_ptr<InteractiveObject>(std::shared_ptr<void>(), t);
}

void InputRouter::mouseMove(const InputEvent& e) {
    Point p{e.x, e.y};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        KIT_TRACE("InputRouter", "mouseMove", "pointer position is not a number; ignored");
        return;
    }
    bool in = insideWindow(p);
    if (!in && !buttonHeld()) {
        // Without a held button the window only sees the pointer leave.
        if (inside_) leaveWindow();
        return;
    }
    inside_ = in;
    setPointer(p);
    Scheduler::instance().applyDrag(p);
    auto target = targetAt(p, in);
    updateHover(target.get());
    dispatchMouse(*target, MouseEvent::MOUSE_MOVE, true);
    updateCursor(target.get());
}

void InputRouter::pointerLeft() {
    // While a button is held the pointer is still tracked; the release decides.
    if (buttonHeld()) {
        inside_ = false;
        return;
    }
    if (inside_) leaveWindow();
}

// -- 3. mouse buttons, clicks, wheel ------------------------------------------------------------

void InputRouter::dispatchMouse(InteractiveObject& target, const char* type, bool bubbles,
                                InteractiveObject* related, int delta) {
    MouseEvent e(type, bubbles);
    e.stageX = pointer_.x;
    e.stageY = pointer_.y;
    Point local = target.globalToLocal(pointer_);
    e.localX = local.x;
    e.localY = local.y;
    e.delta = delta;
    e.relatedObject = related;
    e.buttonDown = leftHeld_;
    e.ctrlKey = modifiers_.ctrl;
    e.shiftKey = modifiers_.shift;
    e.altKey = modifiers_.alt;
    target.dispatchEvent(e);
}

void InputRouter::mouseButton(const InputEvent& e, bool down) {
    if (e.button == MouseButton::Middle) return;
    Point p{e.x, e.y};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        KIT_TRACE("InputRouter", "mouseButton", "pointer position is not a number; ignored");
        return;
    }
    bool in = insideWindow(p) && (down || inside_);
    if (down) inside_ = in;
    bool wasHeld = buttonHeld();
    setPointer(p);
    auto target = targetAt(p, in);
    if (in) updateHover(target.get());
    if (e.button == MouseButton::Left) target = claimedTarget(target, p, in, down);

    if (e.button == MouseButton::Left) {
        if (down) leftDown(target);
        else leftUp(target, e.timeMs);
    } else {
        rightHeld_ = down;
        dispatchMouse(*target, down ? MouseEvent::RIGHT_MOUSE_DOWN : MouseEvent::RIGHT_MOUSE_UP, true);
    }

    if (!down && !in && wasHeld && !buttonHeld()) leaveWindow();
    else if (in) updateCursor(target.get());
}

std::shared_ptr<InteractiveObject> InputRouter::claimedTarget(const std::shared_ptr<InteractiveObject>& target, Point p,
                                                              bool inWindow, bool down) {
    if (!down) {
        // The release of a claimed press goes where the press went while the pointer is on it.
        auto claimed = claimedPress_ ? downTarget_.alive() : nullptr;
        claimedPress_ = false;
        return claimed && inWindow && stillOn(*claimed, p) ? claimed : target;
    }
    claimedPress_ = false;
    if (!inWindow) return target;
    InteractiveObject* c = claimant(stage_, Matrix(), p, *target);
    if (!c) return target;
    auto alive = WeakTarget::of(c).alive();
    if (!alive) return target;
    claimedPress_ = true;
    return alive;
}

void InputRouter::leftDown(const std::shared_ptr<InteractiveObject>& target) {
    leftHeld_ = true;
    // The focus moves before mouseDown, so a mouseDown handler that sets the focus itself
    // keeps what it set.
    stage_.setFocus(target->takesFocusOnPress() ? target.get() : nullptr);
    downTarget_ = WeakTarget::of(target.get());
    dispatchMouse(*target, MouseEvent::MOUSE_DOWN, true);
    target->pointerPressed(target->globalToLocal(pointer_));
}

void InputRouter::leftUp(const std::shared_ptr<InteractiveObject>& target, std::int64_t timeMs) {
    leftHeld_ = false;
    auto pressed = downTarget_.alive();
    downTarget_ = {};
    bool same = pressed && pressed.get() == target.get();
    dispatchMouse(*target, MouseEvent::MOUSE_UP, true);
    target->pointerReleased(target->globalToLocal(pointer_), same);
    if (!same) return;

    auto last = lastClick_.alive();
    std::int64_t since = timeMs - lastClickTime_;
    if (target->doubleClickEnabled() && last.get() == target.get() && since >= 0 && since <= doubleClickMs) {
        // The pair is used up: a third click starts a new one.
        lastClick_ = {};
        dispatchMouse(*target, MouseEvent::DOUBLE_CLICK, true);
        return;
    }
    lastClick_ = WeakTarget::of(target.get());
    lastClickTime_ = timeMs;
    dispatchMouse(*target, MouseEvent::CLICK, true);
}

void InputRouter::wheel(const InputEvent& e) {
    if (!std::isfinite(e.wheelDelta)) return;
    wheelRemainder_ = std::clamp(wheelRemainder_ + e.wheelDelta, -wheelLimit, wheelLimit);
    double whole = std::trunc(wheelRemainder_);
    if (whole == 0) return;
    wheelRemainder_ -= whole;
    int delta = static_cast<int>(whole);
    auto target = targetAt(pointer_, inside_);
    dispatchMouse(*target, MouseEvent::MOUSE_WHEEL, true, nullptr, delta);
    target->wheelScrolled(delta);
}

// -- 4. hover -------------------------------------------------------------------------------------

void InputRouter::recheckHover() {
    if (!inside_) return;
    try {
        auto target = targetAt(pointer_, true);
        updateHover(target.get());
        updateCursor(target.get());
    } catch (const std::exception& ex) {
        KIT_TRACE("InputRouter", "recheckHover", std::string("hover handling threw: ") + ex.what());
    } catch (...) {
        KIT_TRACE("InputRouter", "recheckHover", "hover handling threw");
    }
}

void InputRouter::updateHover(InteractiveObject* target) {
    if (target == &stage_) target = nullptr;

    std::vector<WeakTarget> chain;
    for (DisplayObject* o = target; o && o != &stage_; o = o->parent())
        if (o->isInteractive()) chain.push_back(WeakTarget::of(static_cast<InteractiveObject*>(o)));

    auto holds = [](const std::vector<WeakTarget>& list, const InteractiveObject* o) {
        return std::any_of(list.begin(), list.end(),
                           [&](const WeakTarget& w) { return w.ptr == o && !w.life.expired(); });
    };
    std::vector<std::shared_ptr<InteractiveObject>> rollOuts, rollOvers;
    for (const auto& w : hoverChain_)  // innermost first
        if (auto s = w.alive(); s && !holds(chain, s.get())) rollOuts.push_back(s);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)  // outermost first
        if (auto s = it->alive(); s && !holds(hoverChain_, s.get())) rollOvers.push_back(s);

    auto oldTarget = hoverTarget_.alive();
    auto newTarget = target ? WeakTarget::of(target).alive() : nullptr;
    bool changed = oldTarget.get() != target;
    // The new state is in place before any handler runs, so a handler sees a settled router.
    hoverChain_ = std::move(chain);
    hoverTarget_ = WeakTarget::of(target);

    if (changed && oldTarget) dispatchMouse(*oldTarget, MouseEvent::MOUSE_OUT, true, target);
    for (auto& o : rollOuts) dispatchMouse(*o, MouseEvent::ROLL_OUT, false, target);
    for (auto& o : rollOvers) dispatchMouse(*o, MouseEvent::ROLL_OVER, false, oldTarget.get());
    if (changed && newTarget) dispatchMouse(*newTarget, MouseEvent::MOUSE_OVER, true, oldTarget.get());
}

void InputRouter::leaveWindow() {
    inside_ = false;
    updateHover(nullptr);
    Event e(Event::MOUSE_LEAVE);
    stage_.dispatchEvent(e);
}

// -- 5. keys, text, focus -------------------------------------------------------------------------

void InputRouter::key(const InputEvent& e, bool down) {
    auto focus = stage_.focusRef();
    EventDispatcher* target = focus ? static_cast<EventDispatcher*>(focus.get()) : &stage_;
    KeyboardEvent k(down ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, true);
    k.keyCode = e.keyCode;
    k.charCode = e.charCode;
    k.ctrlKey = e.modifiers.ctrl;
    k.shiftKey = e.modifiers.shift;
    k.altKey = e.modifiers.alt;
    target->dispatchEvent(k);
    // Editing follows the key's own event, and only while the field still holds the focus.
    if (down && focus && stage_.focus() == focus.get()) focus->editKeyDown(k);
}

void InputRouter::text(const InputEvent& e) {
    if (e.text.empty()) return;
    if (auto focus = stage_.focusRef()) focus->editText(e.text);
}

void InputRouter::objectLeftStage(DisplayObject* d) {
    if (!d) return;
    if (stage_.focus() == d) stage_.setFocus(nullptr);
    if (Scheduler::instance().dragTarget() == d) Scheduler::instance().stopDrag();
}

} // namespace kit
