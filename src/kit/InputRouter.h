#pragma once
// InputRouter: turns a backend's mouse, key and text events into the stage's events.
//
// The Application feeds it every input event of the frame's input phase in arrival order and
// calls recheckHover() once at the end of that phase. It owns the pointer state (position,
// buttons, whether the pointer is in the window), the hover chain, the pending click and
// double-click, the wheel remainder and the cursor; the focus lives on the Stage and the drag
// in the Scheduler, which the router moves and ends.
//
// What it delivers, per event:
//  - move: drag applied first, then hover (out, rollOut…, rollOver…, over), then mouseMove;
//  - left press: hover, focus (given to a target that takes it, cleared otherwise), mouseDown,
//    then the target's pointerPressed hook; an object with a press claim under the pointer
//    (InteractiveObject::setPressClaim) may take the press, and its release, from what is
//    drawn over it;
//  - left release: hover, mouseUp, pointerReleased, then click — or doubleClick for a second
//    click on the same doubleClickEnabled target within 500 ms; a release outside the window
//    goes to the stage and is followed by mouseLeave;
//  - right button: rightMouseDown/rightMouseUp only; middle button: nothing;
//  - wheel: whole notches, fractions carried over, then the target's wheelScrolled hook;
//  - keys: keyDown/keyUp from the focus (or the stage), then the focus's editKeyDown;
//    text goes to the focus's editText.
// Hover and roll events never target the stage itself: over empty stage the hover target is
// "nothing" (relatedObject null). Objects keep receiving out events after leaving the stage
// as long as something else keeps them alive; the router itself holds them weakly.
#include "DisplayObject.h"
#include "InputEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kit {

class DisplayObjectContainer;
class Stage;

class InputRouter {
public:
    using Cursor = InteractiveObject::Cursor;

    explicit InputRouter(Stage& stage);

    // One mouse, wheel, key, text or pointer-left event. Other kinds are ignored.
    void handle(const InputEvent& e);
    // Objects that appeared or vanished under a still pointer get their over/out events.
    void recheckHover();
    // Called for every object that leaves the stage: it loses the focus and ends a drag.
    void objectLeftStage(DisplayObject* d);

    // The innermost interactive object under a stage point that may be the target, or the
    // stage when nothing is hit.
    static InteractiveObject* hitTest(Stage& stage, Point stagePoint);
    // The cursor for a target under a stage point.
    static Cursor cursorFor(InteractiveObject* target, Point stagePoint);

    Cursor cursor() const { return cursor_; }
    void setCursorListener(std::function<void(Cursor)> f) { cursorListener_ = std::move(f); }
    bool buttonHeld() const { return leftHeld_ || rightHeld_; }

private:
    // An object held weakly: the pointer stays valid for comparison after the object dies.
    struct WeakTarget {
        InteractiveObject* ptr = nullptr;
        std::weak_ptr<Object> life;
        static WeakTarget of(InteractiveObject* o);
        // The object while it lives, else null.
        std::shared_ptr<InteractiveObject> alive() const;
    };

    void mouseMove(const InputEvent& e);
    void mouseButton(const InputEvent& e, bool down);
    // The target of a left press or release once press claims are heard.
    std::shared_ptr<InteractiveObject> claimedTarget(const std::shared_ptr<InteractiveObject>& target, Point p,
                                                     bool inWindow, bool down);
    void leftDown(const std::shared_ptr<InteractiveObject>& target);
    void leftUp(const std::shared_ptr<InteractiveObject>& target, std::int64_t timeMs);
    void wheel(const InputEvent& e);
    void key(const InputEvent& e, bool down);
    void text(const InputEvent& e);
    void pointerLeft();

    void setPointer(Point p);
    bool insideWindow(Point p) const;
    std::shared_ptr<InteractiveObject> targetAt(Point p, bool inWindow);
    void updateHover(InteractiveObject* target);
    void leaveWindow();
    void updateCursor(InteractiveObject* target);
    void dispatchMouse(InteractiveObject& target, const char* type, bool bubbles,
                       InteractiveObject* related = nullptr, int delta = 0);

    Stage& stage_;
    Point pointer_;
    bool inside_ = false;
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    Modifiers modifiers_;
    // The hover target first, then its ancestors below the stage.
    std::vector<WeakTarget> hoverChain_;
    WeakTarget hoverTarget_;
    WeakTarget downTarget_;
    bool claimedPress_ = false;  // the held left press was taken by a claim
    WeakTarget lastClick_;
    std::int64_t lastClickTime_ = 0;
    double wheelRemainder_ = 0;
    Cursor cursor_ = Cursor::Arrow;
    std::function<void(Cursor)> cursorListener_;
};

} // namespace kit
