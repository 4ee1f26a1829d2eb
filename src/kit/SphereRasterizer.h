#pragma once
// SphereRasterizer: the per-pixel renderer behind View3D. It owns the depth buffer and a
// cached copy of the background stretched to the viewport, and draws one frame of a scene
// into a premultiplied ARGB32 picture.
//
// Speed: each mesh is reduced to a flat record once per frame (screen centre, radii,
// inverse orientation, shading constants); spheres touch only their screen bounding box and
// planes only theirs; plane textures are read straight from the BitmapData's pixels, sphere
// textures from a copy laid out for sampling (Taps). Textured balls and plates square to the
// view work on four pixels at a time, each lane computing what one pixel alone computes. When the
// background, viewport, camera and drawing options are unchanged, only the boxes of meshes
// that changed (moved, turned, restyled, shown, hidden; old and new place) are redrawn:
// restored from the cached background, depth cleared, and every mesh that reaches into them
// drawn again, in order, limited to them. Those boxes are what the frame reports changed.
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
    // Where a plane's picture has ink (texels not wholly transparent): such a picture's
    // transparent margins and corners sample as nothing, so rows of a plane are drawn only
    // where their samples can reach ink. Kept per picture and version.
    struct Ink {
        std::weak_ptr<BitmapData> source;
        std::uint64_t version = 0;
        const std::uint32_t* pixels = nullptr;
        int w = 0, h = 0, stride = 0;
        bool any = false;
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive bounds of the inked texels
        std::vector<int> rows;                  // per texel row: first and last inked column (x1 < x0: none)
    };
    std::shared_ptr<const Ink> inkOf(const BitmapTexture& tex);
    // A sphere's picture laid out for its bilinear taps. Pictures of few colours (every
    // ball) keep one byte per texel and a palette: a quarter of the bytes to bring near the
    // core for each ball drawn. Others keep the colours with the texels a sample reads (two
    // columns, u wrapped, of two rows, v clamped) side by side, one cache line a sample. Each
    // row has column 0 again after its last, so the wrapped column follows. The values are
    // the picture's own: samples come out the same. Kept per picture and version; a picture
    // is copied only once it has stayed unchanged for a frame.
    struct Taps {
        std::weak_ptr<BitmapData> source;
        std::uint64_t version = 0;
        const std::uint32_t* pixels = nullptr;
        int w = 0, h = 0, stride = 0;
        bool ready = false;                // false: seen once, not yet copied
        std::vector<std::uint32_t> palette;  // empty: texels holds the colours themselves
        // With a palette: h rows of w + 1 indices (column w is column 0).
        std::vector<std::uint8_t> index;
        // Without: row pair p (0..h + 1) holds texel rows p − 1 and p, clamped, in columns
        // 0..w (w is column 0), each column's two texels adjacent.
        std::vector<std::uint32_t> texels;
    };
    const Taps* tapsOf(const BitmapTexture& tex);
    void prepareBackground(const BitmapTexture* bg, int w, int h);
    void restoreBox(std::uint32_t* dst, int stride, const Box& b);

    int w_ = 0, h_ = 0;
    std::vector<float> depth_;
    std::vector<std::uint32_t> bg_;  // the background stretched to w_ × h_, premultiplied
    bool bgOpaque_ = false;
    std::weak_ptr<BitmapData> bgSource_;  // weak: a new picture at a freed address must not match
    std::uint64_t bgVersion_ = 0;
    bool bgValid_ = false;
    cairo_surface_t* lastTarget_ = nullptr;  // null: the next frame is drawn whole
    // What each mesh drew last frame, in drawing order: a digest of everything that decides
    // its pixels, and its box. A mesh whose digest is unchanged is left as it is on the
    // picture unless a changed one overlaps it.
    struct Drawn {
        std::uint64_t digest;
        Box box;
    };
    std::vector<Drawn> drawn_;
    std::uint64_t frameDigest_ = 0;
    std::vector<std::shared_ptr<const Ink>> inks_;
    std::vector<std::unique_ptr<Taps>> taps_;
};

} // namespace kit
