#pragma once
// Shape: vector graphics without children. Not interactive: a hit on it goes to its
// nearest interactive ancestor.
#include "DisplayObject.h"
#include "Graphics.h"

namespace kit {

class Shape : public DisplayObject {
public:
    Shape() : graphics_(this) {}
    static std::shared_ptr<Shape> create() { return std::make_shared<Shape>(); }
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    BoundsBox contentBounds() const override { return graphics_.bounds(); }
    BoundsBox inkBounds() const override { return graphics_.inkBounds(); }
    double deviceInkMargin() const override { return graphics_.deviceInkMargin(); }
    bool drawsBoxesOnly() const override { return graphics_.boxesOnly(); }
    std::uint64_t drawStamp() const override { return graphics_.fillPicturesStamp(); }
    bool hitContent(Point local) const override { return graphics_.hitTest(local); }
    void drawContent(DrawContext& ctx) override;

private:
    Graphics graphics_;
};

// Draws a Graphics for an owner; shared by Shape and Sprite.
void drawGraphics(const Graphics& g, DrawContext& ctx);

} // namespace kit
