#pragma once
// SphereRasterizer: the per-pixel renderer behind View3D. It owns the depth buffer and a
// cached copy of the background stretched to the viewport, and draws one frame of a scene
// into a premultiplied ARGB32 picture.
//
// Speed: each mesh is reduced to a flat record once per frame (screen centre, radii,
// inverse orientation, shading constants); spheres touch only their screen bounding box and
// planes only theirs; textures are read straight from the BitmapData's pixels. When the
// background and viewport are unchanged, only the boxes drawn last frame are restored from
// the cached background (and their depth cleared), not the whole picture. The boxes whose
// pixels really changed are reported, so that only they reach the screen.
#include "BitmapTexture.h"
#include "Camera3D.h"
#include "Geom.h"
#include "Scene3D.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace kit {

class SphereRasterizer {
public:
    SphereRasterizer() = default;
    ~SphereRasterizer();
    SphereRasterizer(const SphereRasterizer&) = delete;
    SphereRasterizer& operator=(const SphereRasterizer&) = delete;

    struct Frame {
        cairo_surface_t* target = nullptr;  // ARGB32, viewport-sized
        const Scene3D* scene = nullptr;
        const Camera3D* camera = nullptr;
        const BitmapTexture* background = nullptr;
        int antiAlias = 0;
        // When set, receives the boxes (picture pixels) whose pixels this frame changed.
        std::vector<IntRect>* changed = nullptr;
    };
    // Draws the frame. Returns true when every pixel of the picture is opaque (the
    // background covered it with opaque pixels), so it may be copied rather than blended.
    bool draw(const Frame& f);
    // Forget the cached background and buffers (the picture will be redrawn in full).
    void reset();

private:
    struct Box { int x0, y0, x1, y1; };  // half-open pixel box
    struct Item;
    void prepareBackground(const BitmapTexture* bg, int w, int h);
    void restore(std::uint32_t* dst, int stride, int w, int h, bool full);

    int w_ = 0, h_ = 0;
    std::vector<float> depth_;
    std::vector<std::uint32_t> bg_;  // the background stretched to w_ × h_, premultiplied
    bool bgOpaque_ = false;
    std::weak_ptr<BitmapData> bgSource_;  // weak: a new picture at a freed address must not match
    std::uint64_t bgVersion_ = 0;
    bool bgValid_ = false;
    cairo_surface_t* lastTarget_ = nullptr;
    std::vector<Box> dirty_;  // boxes drawn over the background last frame
    std::vector<Box> nextDirty_;
};

} // namespace kit
