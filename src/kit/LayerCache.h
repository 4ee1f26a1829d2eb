#pragma once
// LayerCache: a bitmap of an object's drawing, kept while nothing it depends on changes.
// It is drawn at its device scale and rotation and reused while only the whole-pixel part
// of the translation changes, so a reused bitmap gives exactly the bytes a fresh one would.
#include "ColorTransform.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>

namespace kit {

struct LayerKey {
    std::uint64_t version = 0;
    std::uint64_t extra = 0;  // e.g. a bitmap's pixel version
    double a = 0, b = 0, c = 0, d = 0;
    double fracX = 0, fracY = 0;
    ColorTransform ct;
    // Set when only the visible part was drawn: reuse needs the same place and visible area.
    bool clipped = false;
    double anchorX = 0, anchorY = 0;
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    bool operator==(const LayerKey&) const = default;
};

// Every LayerCache is known to the kit, so that bitmaps no frame has shown or passed by for a
// while (their object off the stage, hidden, or inside a layer of its own parent) can be let
// go without the renderer walking objects it no longer reaches. A bitmap let go is drawn again
// when next needed, to the same bytes.
struct LayerCache {
    cairo_surface_t* surface = nullptr;
    int originX = 0, originY = 0;  // device position of the surface's top-left pixel
    double wholeX = 0, wholeY = 0; // the whole-pixel translation it was drawn at
    LayerKey key;
    bool valid = false;
    // How long the subtree has stayed unchanged, for deciding whether it earns a layer.
    std::uint64_t seenVersion = 0;
    std::uint64_t seenLook = 0;  // its matrix but for whole pixels, and its colour transform
    int stableFrames = 0;
    int stableNeeded = 0;  // frames it must stay unchanged to earn a bitmap (0: not yet set)

    // The renderer pass that last drew, reused or passed by the bitmap.
    std::uint64_t lastSeen = 0;

    LayerCache();
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;
    ~LayerCache();
    void reset();
    void seen() { lastSeen = pass(); }

    // Renderer passes so far; a pass is one frame drawn by any renderer.
    static std::uint64_t pass();
    static void nextPass();
    // Lets go of every bitmap not seen in the last `passes` passes, and gives the memory of
    // the bitmaps let go since the last time back to the system.
    static void releaseUnseen(std::uint64_t passes);
};

} // namespace kit
