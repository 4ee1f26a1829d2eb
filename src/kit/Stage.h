#pragma once
// Stage: the root of the display list, sized to the window's client area.
#include "DisplayObjectContainer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class InteractiveObject;
class Stage3D;

class Stage : public DisplayObjectContainer {
public:
    enum DisplayState { FULL_SCREEN = 0, FULL_SCREEN_INTERACTIVE = 1, NORMAL = 2 };

    Stage(int width, int height);
    static std::shared_ptr<Stage> create(int w, int h) { return std::make_shared<Stage>(w, h); }

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    // Called by the application in the input phase; dispatches nothing itself.
    void setSize(int w, int h);

    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t c) { color_ = c & 0xFFFFFF; }
    double frameRate() const { return 60; }
    void setFrameRate(double) {}

    // Stored only; "noScale" and "topLeft" are what the kit implements.
    std::string scaleMode = "noScale";
    std::string align = "TL";
    std::string quality = "high";

    // The new size, "resize" and "fullScreen" arrive in the next input phase.
    int displayState() const { return displayState_; }
    void setDisplayState(int s);
    int requestedDisplayState() const { return requestedState_; }
    void applyDisplayState(int s) { displayState_ = s; requestedState_ = s; }

    // The pointer in stage coordinates (tracked outside the window while a button is held).
    double stageMouseX() const { return mouseX_; }
    double stageMouseY() const { return mouseY_; }
    void setPointer(double x, double y);

    // Focus: a change dispatches a bubbling "focusOut" to the old holder, then "focusIn" to
    // the new one. An object that leaves the stage loses it.
    InteractiveObject* focus() const;
    std::shared_ptr<InteractiveObject> focusRef() const;
    void setFocus(InteractiveObject* obj);
    void setFocus(const std::shared_ptr<InteractiveObject>& obj) { setFocus(obj.get()); }

    // The stage cannot be moved, scaled or rotated; these are ignored.
    double width() const override;
    double height() const override;
    void setWidth(double) override {}
    void setHeight(double) override {}

    bool softKeyboardRectEmpty() const { return true; }

    // The 3D layer slots (one); made on first use.
    const std::vector<std::shared_ptr<Stage3D>>& stage3Ds() const;

private:
    int width_, height_;
    std::uint32_t color_ = 0xFFFFFF;
    int displayState_ = NORMAL;
    int requestedState_ = NORMAL;
    double mouseX_ = 0, mouseY_ = 0;
    InteractiveObject* focus_ = nullptr;
    std::weak_ptr<void> focusLife_;
    mutable std::vector<std::shared_ptr<Stage3D>> stage3Ds_;
};

} // namespace kit
