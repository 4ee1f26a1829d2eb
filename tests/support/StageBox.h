#pragma once
// StageBox: a display object's box on the stage, for tests that check that a widget lies whole
// inside another (a window, a panel, the table view) and comes back to the same place after a
// resize round trip.
#include "kit/DisplayObject.h"

#include <cmath>
#include <ostream>

struct StageBox {
    double left = 0, top = 0, right = 0, bottom = 0;

    static StageBox of(const kit::DisplayObject& o) {
        const kit::Rectangle r = o.getBounds(o.stage());
        return {r.x, r.y, r.x + r.width, r.y + r.height};
    }
    double width() const { return right - left; }
    double height() const { return bottom - top; }
    // Whether `o` lies inside this box, within `slack` pixels.
    bool holds(const StageBox& o, double slack = 0.5) const {
        return o.left >= left - slack && o.top >= top - slack && o.right <= right + slack && o.bottom <= bottom + slack;
    }
    bool operator==(const StageBox& o) const {
        auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
        return near(left, o.left) && near(top, o.top) && near(right, o.right) && near(bottom, o.bottom);
    }
};

inline std::ostream& operator<<(std::ostream& out, const StageBox& b) {
    return out << "(" << b.left << ", " << b.top << ") to (" << b.right << ", " << b.bottom << ")";
}

// A window size, named WxH in test messages.
struct WindowSize {
    int w, h;
};

inline std::ostream& operator<<(std::ostream& out, WindowSize s) { return out << s.w << "x" << s.h; }
