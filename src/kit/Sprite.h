#pragma once
// Sprite: a container with its own graphics (drawn below its children), the hand cursor
// and dragging.
#include "DisplayObjectContainer.h"
#include "Graphics.h"

#include <optional>

namespace kit {

class Sprite : public DisplayObjectContainer {
public:
    Sprite() : graphics_(this) {}
    static std::shared_ptr<Sprite> create() { return std::make_shared<Sprite>(); }

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }

    // Ends any running drag first: there is only ever one. Bounds are in parent coordinates.
    void startDrag(bool lockCenter = false, const std::optional<Rectangle>& bounds = std::nullopt);
    void stopDrag();

    BoundsBox contentBounds() const override { return graphics_.bounds(); }
    BoundsBox inkBounds() const override { return graphics_.inkBounds(); }
    double deviceInkMargin() const override { return graphics_.deviceInkMargin(); }
    bool drawsBoxesOnly() const override { return graphics_.boxesOnly(); }
    std::uint64_t drawStamp() const override { return graphics_.fillPicturesStamp(); }
    bool hitContent(Point local) const override { return graphics_.hitTest(local); }
    void drawContent(DrawContext& ctx) override;

private:
    Graphics graphics_;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
};

// A Sprite without a timeline; the root container is one.
class MovieClip : public Sprite {
public:
    static std::shared_ptr<MovieClip> create() { return std::make_shared<MovieClip>(); }
};

} // namespace kit
