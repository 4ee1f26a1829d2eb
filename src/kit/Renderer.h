#pragma once
// Renderer: draws a stage into one cairo ARGB32 surface.
//
// Each frame: the stage colour, then the 3D layers of the View3Ds on the stage (see
// View3D::drawLayers), then the underlay, then the display list
// depth first with colour transforms, masks and filters. Objects whose content is costly
// (text, filtered subtrees) are drawn from a LayerCache while unchanged; with caching
// forced off the same bitmaps are redrawn every frame, so both give identical bytes.
#include "Geom.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace kit {

class DisplayObject;
class DrawContext;
class Stage;
struct BoundsBox;
struct ColorTransform;
struct LayerCache;

class Renderer {
public:
    // Drawn after the stage colour and the 3D layers, before the display list.
    using Underlay = std::function<void(cairo_t*)>;

    void render(Stage& stage, cairo_surface_t* target);
    void setCaching(bool on) { caching_ = on; }
    bool caching() const { return caching_; }
    void setUnderlay(Underlay u) { underlay_ = std::move(u); }

    // Draws one subtree (a display object) into a cairo context whose matrix maps the
    // object's parent space to device pixels. Used for BitmapData.draw as well.
    void drawSubtree(DisplayObject& obj, cairo_t* cr, const Matrix& parentDevice,
                     const ColorTransform& parentCt, bool maskMode, bool ignoreOwnTransform);

private:
    void drawObject(DisplayObject& obj, cairo_t* cr, const Matrix& device, const ColorTransform& ct,
                    bool maskMode);
    void drawChildren(DisplayObject& obj, cairo_t* cr, const Matrix& device, const ColorTransform& ct,
                      bool maskMode);
    void drawContentAndChildren(DisplayObject& obj, cairo_t* cr, const Matrix& device,
                                const ColorTransform& ct, bool maskMode);
    void drawCachedContent(DisplayObject& obj, cairo_t* cr, const Matrix& device, const ColorTransform& ct);
    void drawLayered(DisplayObject& obj, cairo_t* cr, const Matrix& device, const ColorTransform& ct);
    void drawThroughCache(DisplayObject& obj, LayerCache& cache, cairo_t* cr, const Matrix& device,
                          const ColorTransform& ct, int pad,
                          const std::function<BoundsBox(const Matrix&)>& boundsAt,
                          const std::function<void(cairo_t*, const Matrix&, const ColorTransform&)>& draw);
    bool worthALayer(DisplayObject& obj);

    static constexpr int kStableFramesForLayer = 2;
    static constexpr int kDescendantsForLayer = 3;
    bool applyMask(DisplayObject& obj, cairo_t* cr, const Matrix& objectDevice);

    bool caching_ = true;
    Underlay underlay_;
    Matrix stageToDevice_;
};

// Sets a cairo context's matrix from ours.
void setCairoMatrix(cairo_t* cr, const Matrix& m);
// Sets a solid source: a colour and alpha through a colour transform.
void setCairoColor(cairo_t* cr, std::uint32_t rgb, double alpha, const ColorTransform& ct);

} // namespace kit
