#pragma once
// OrthographicLens: fits projectionHeight world units in the viewport height; the width
// follows the aspect ratio. With k = viewport height / projectionHeight and a viewport at
// (vx, vy) of vw × vh pixels, a world point (X, Y, Z) seen by a camera at (cx, cy, cz):
//   sx = vx + vw/2 + (X − cx)·k,  sy = vy + vh/2 − (Y − cy)·k,  depth = Z − cz
// Only depths in [near, far] are drawn.
#include <memory>

namespace kit {

class OrthographicLens {
public:
    explicit OrthographicLens(double projectionHeight = 500) : projectionHeight_(projectionHeight) {}
    static std::shared_ptr<OrthographicLens> create(double projectionHeight = 500) {
        return std::make_shared<OrthographicLens>(projectionHeight);
    }

    double projectionHeight() const { return projectionHeight_; }
    double near() const { return near_; }
    double far() const { return far_; }

private:
    double projectionHeight_;
    double near_ = 20;
    double far_ = 3000;
};

} // namespace kit
