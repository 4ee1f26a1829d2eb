#pragma once
// Boxes on the stage and the order things are drawn in, for the tests that check that a box a
// player opens lies whole above the table's widgets: what covers what, and what lies where
// after a resize.
#include "kit/DisplayObject.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace stageboxes {

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    bool inside(const Box& o, double slack = 0.5) const {
        return left >= o.left - slack && top >= o.top - slack && right <= o.right + slack && bottom <= o.bottom + slack;
    }
    bool empty() const { return right <= left || bottom <= top; }
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << ", " << b.top << ") to (" << b.right << ", " << b.bottom << ")";
}

inline Box onStage(const kit::DisplayObject& d) {
    const kit::Rectangle r = d.getBounds(d.stage());
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// Equal to the pixel: a box laid out again from the same rule lands where it was.
inline bool same(const Box& a, const Box& b, double slack = 1.0) {
    return std::abs(a.left - b.left) <= slack && std::abs(a.top - b.top) <= slack &&
           std::abs(a.right - b.right) <= slack && std::abs(a.bottom - b.bottom) <= slack;
}

// Shown: on the stage, visible and not faded out, all the way up.
inline bool shown(const kit::DisplayObject& d) {
    if (!d.stage()) return false;
    for (const kit::DisplayObject* up = &d; up; up = up->parent())
        if (!up->visible() || up->alpha() <= 0) return false;
    return true;
}

// Every display object under `root` in drawing order (parents before their children).
inline void drawingOrder(kit::DisplayObject& root, std::vector<kit::DisplayObject*>& out) {
    out.push_back(&root);
    if (auto* c = dynamic_cast<kit::DisplayObjectContainer*>(&root))
        for (int i = 0; i < c->numChildren(); ++i) drawingOrder(*c->getChildAt(i), out);
}

// What a player reaches: a button or a text.
inline bool reached(const kit::DisplayObject& d) {
    auto* sprite = dynamic_cast<const kit::Sprite*>(&d);
    return (sprite && sprite->buttonMode()) || dynamic_cast<const kit::TextField*>(&d);
}

// The buttons and texts shown on the stage that are drawn over `box`'s area although they are
// not part of it: each named with its box.
inline std::vector<std::string> drawnOver(kit::DisplayObject& stage, kit::DisplayObject& box, const Box& area) {
    std::vector<kit::DisplayObject*> order;
    drawingOrder(stage, order);
    const auto at = std::find(order.begin(), order.end(), &box);
    std::vector<std::string> out;
    if (at == order.end()) return {"the box is not on the stage"};
    const auto* container = dynamic_cast<const kit::DisplayObjectContainer*>(&box);
    for (auto it = at + 1; it != order.end(); ++it) {
        kit::DisplayObject* d = *it;
        if ((container && container->contains(d)) || !reached(*d) || !shown(*d)) continue;
        const Box b = onStage(*d);
        if (!b.empty() && b.overlaps(area)) {
            std::string name = d->name().empty() ? "(unnamed)" : d->name();
            if (auto* t = dynamic_cast<kit::TextField*>(d)) name += " \"" + t->text() + "\"";
            out.push_back(name);
        }
    }
    return out;
}

// Whether `d` is drawn before (below) `box`.
inline bool drawnBelow(kit::DisplayObject& stage, const kit::DisplayObject& d, const kit::DisplayObject& box) {
    std::vector<kit::DisplayObject*> order;
    drawingOrder(stage, order);
    const auto a = std::find(order.begin(), order.end(), &d), b = std::find(order.begin(), order.end(), &box);
    return a != order.end() && b != order.end() && a < b;
}

// Whether `shown` is `under` seen through black at `alpha`, each channel within a rounding
// step or two: a translucent panel, neither opaque nor missing.
// Bright enough in some channel for a dimming to be told from black.
inline bool brightEnough(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) > 0x40 || ((rgb >> 8) & 0xFF) > 0x40 || (rgb & 0xFF) > 0x40;
}

inline bool throughBlack(std::uint32_t under, std::uint32_t shown, double alpha) {
    for (int shift : {0, 8, 16}) {
        const double below = (under >> shift) & 0xFF, seen = (shown >> shift) & 0xFF;
        if (std::abs(seen - below * (1 - alpha)) > 2.5) return false;
    }
    return true;
}

} // namespace stageboxes
