/*
 * Defines the records that travel from a dispatcher to its listeners. The sender builds one, fills
 * in its fields and passes it by reference, so listeners on the path share a single record and see
 * each other's changes. Dispatch picks listeners by the type string, while the C++ class decides
 * whether a listener written for a particular kind accepts the record; both must agree. The stop
 * flags are set by listeners and read back by the dispatcher between calls.
 */
#pragma once
// Events: the base record and the kinds the kit dispatches. Fields are plain members, as the
// game reads them (e.type, e.target, e.stageX ...).
#include <memory>
#include <string>

namespace kit {

// Forward declarations are enough for the pointers below, and EventDispatcher.h itself includes
// this header.
class EventDispatcher;
class InteractiveObject;

class Event {
public:
    // Types of the base record.
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    // The container sends added and removed as bubbling events, unlike the two stage events, which
    // go to each object of the subtree separately.
    static constexpr const char* ADDED = "added";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* FULLSCREEN = "fullScreen";
    static constexpr const char* MOUSE_LEAVE = "mouseLeave";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CONNECT = "connect";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* SCROLL = "scroll";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* EXIT = "exit";
    static constexpr const char* CONTEXT3D_CREATE = "context3DCreate";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";

    // EventDispatcher::dispatchEvent assigns only AT_TARGET and BUBBLING_PHASE, since its path has
    // no capture pass.
    enum Phase { CAPTURING_PHASE = 1, AT_TARGET = 2, BUBBLING_PHASE = 3 };

    explicit Event(std::string type_, bool bubbles_ = false, bool cancelable_ = false)
        : type(std::move(type_)), bubbles(bubbles_), cancelable(cancelable_) {}
    // The virtual destructor also makes the record polymorphic, which the dynamic_cast in
    // EventDispatcher's listener adapter needs.
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    std::string type;
    // Read once, when dispatch builds its path; changing it in a listener does not alter the route
    // under way.
    bool bubbles = false;
    bool cancelable = false;
    // Neither pointer owns its object. After a dispatch currentTarget is null again, while target
    // stays set until the next dispatch or reset.
    EventDispatcher* target = nullptr;
    EventDispatcher* currentTarget = nullptr;
    int eventPhase = AT_TARGET;

    // Remaining listeners on the current node still run; only later nodes of the path are skipped.
    void stopPropagation() { stopped_ = true; }
    // Sets both flags because they are tested in different places: runListeners checks the
    // immediate one to leave its list, and dispatchEvent checks the plain one to leave the path.
    void stopImmediatePropagation() { stopped_ = stoppedImmediate_ = true; }
    bool propagationStopped() const { return stopped_; }
    bool immediatePropagationStopped() const { return stoppedImmediate_; }

    // [Event type="connect" bubbles=false cancelable=false]
    virtual std::string toString() const;

    // Resets what one dispatch wrote, so that a record can be dispatched again.
    void resetDispatchState() {
        // Payload fields, type and bubbles are kept, so a reused record carries its old values
        // unless the sender refills them.
        stopped_ = stoppedImmediate_ = false;
        target = currentTarget = nullptr;
    }

private:
    bool stopped_ = false;
    bool stoppedImmediate_ = false;
};

class MouseEvent : public Event {
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* DOUBLE_CLICK = "doubleClick";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
    static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";

    using Event::Event;
    // These start at zero and dispatch does not compute them, so the sender must set them
    // beforehand.
    double stageX = 0, stageY = 0;
    double localX = 0, localY = 0;
    int delta = 0;
    // Not owned; null unless the sender names another object.
    InteractiveObject* relatedObject = nullptr;
    bool buttonDown = false;
    bool ctrlKey = false, shiftKey = false, altKey = false;
    std::string toString() const override;
};

class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";
    using Event::Event;
    unsigned keyCode = 0;
    unsigned charCode = 0;
    bool ctrlKey = false, shiftKey = false, altKey = false;
};

class FocusEvent : public Event {
public:
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";
    using Event::Event;
    InteractiveObject* relatedObject = nullptr;
};

// Adds no data, but being a separate class lets a listener that takes TimerEvent& match by kind.
class TimerEvent : public Event {
public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";
    using Event::Event;
};

class IOErrorEvent : public Event {
public:
    static constexpr const char* IO_ERROR = "ioError";
    // Passes no bubbles argument to the base, so the record reaches its target alone.
    IOErrorEvent(std::string type_, std::string text_ = {}) : Event(std::move(type_)), text(std::move(text_)) {}
    std::string text;
};

class TextEvent : public Event {
public:
    static constexpr const char* LINK = "link";
    static constexpr const char* TEXT_INPUT = "textInput";
    // The text comes third. A string literal in second place would convert to bool, giving a
    // bubbling event with empty text.
    TextEvent(std::string type_, bool bubbles_ = false, std::string text_ = {})
        : Event(std::move(type_), bubbles_), text(std::move(text_)) {}
    std::string text;
};

class ProgressEvent : public Event {
public:
    static constexpr const char* SOCKET_DATA = "socketData";
    static constexpr const char* PROGRESS = "progress";
    using Event::Event;
    // Doubles hold whole byte counts exactly up to 2 to the power 53, well past the 32-bit range.
    double bytesLoaded = 0, bytesTotal = 0;
};

} // namespace kit
