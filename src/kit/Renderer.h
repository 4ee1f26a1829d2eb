#pragma once
// Renderer: draws a stage into one cairo ARGB32 surface.
//
// Each frame: the stage colour, then the 3D layers of the View3Ds on the stage (see
// View3D::drawLayers), then the underlay, then the display list
// depth first with colour transforms, masks and filters. Objects whose content is costly
// (text, filtered subtrees) are drawn from a LayerCache while unchanged; with caching
// forced off the same bitmaps are redrawn every frame, so both give identical bytes.
//
// Damage: a frame redraws only where something changed since the last frame drawn into the
// same surface. Before drawing, a walk over the whole list notes for every object that
// would be drawn a signature of everything that decides its pixels (its device matrix and
// colour transform, its place in the drawing order, its own content version and draw
// stamp, its mask, and for a subtree drawn as one bitmap, the subtree's version) and the
// device pixels it may touch. An object whose signature or box differs from last frame's,
// or that appeared or went away, damages its old and new boxes; so does every 3D view
// whose placement changed, plus the boxes its picture reports as changed. The walk, not
// the setters, finds the changes, so a new setter cannot slip past it. The whole frame is
// redrawn on the first frame into a surface, after a resize, a new stage colour, new
// fonts, with an underlay (it cannot be seen into), or with damage tracking off.
// The damaged boxes are merged into a few rectangles. Such a frame is drawn into a scratch
// surface the renderer keeps, skipping subtrees that lie wholly outside the rectangles,
// and the rectangles are then copied onto the target. A clip may shift an anti-aliased
// pixel of a curve or a slanted edge by one step (cairo rasterises a clipped path
// differently), and so may a picture that is scaled or lies between pixels (it is sampled),
// so only drawing that cannot change under a clip (pictures copied pixel for pixel, cached
// layers, filled upright boxes) is clipped to the damage; anything else is drawn whole into
// the scratch, where pixels outside the rectangles do not matter. Cached layers are sized by
// the whole surface, never the clip. So a partial frame has the very bytes a full one has.
// lastDamage() tells the backend which rectangles to show.
//
// Memory: a layer's bitmap goes as soon as its object is seen to change (it can only be
// redrawn), and every cached bitmap that no frame has drawn or passed by for a few seconds
// (its object off the stage, hidden, or inside a layer of its parent) is let go (LayerCache);
// drawn again when next needed, it has the same bytes. These bitmaps, masked groups and mask
// coverage take their memory from the BitmapStore, so the resident size does not rise and fall
// with how many of them exist.
#include "Geom.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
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
    // Off: every frame is drawn whole (for comparisons); on by default.
    void setDamageTracking(bool on) { tracking_ = on; }
    bool damageTracking() const { return tracking_; }
    // The rectangles (device pixels, inside the surface) the last render() drew: the whole
    // surface for a full frame, none when nothing changed.
    const std::vector<IntRect>& lastDamage() const { return damage_; }

    // Draws one subtree (a display object) into a cairo context whose matrix maps the
    // object's parent space to device pixels. Used for BitmapData.draw as well.
    void drawSubtree(DisplayObject& obj, cairo_t* cr, const Matrix& parentDevice,
                     const ColorTransform& parentCt, bool maskMode, bool ignoreOwnTransform);

private:
    // What one object (or one 3D view's picture) drew last frame and draws this frame.
    struct Drawn {
        std::uint64_t sig = 0;
        IntRect box;       // the pixels a change of the signature repaints
        IntRect reach;     // the pixels the whole subtree may touch
        bool layered = false;
    };
    bool surveyFrame(Stage& stage, cairo_surface_t* target, int width, int height);
    IntRect survey(DisplayObject& obj, const Matrix& parentDevice, const ColorTransform& parentCt,
                   std::uint64_t order);
    void surveyViews(Stage& stage);
    void collectDamage(int width, int height);
    bool outsideDamage(const IntRect& r) const;
    bool drawsOnTarget() const { return inRender_ && layerDepth_ == 0; }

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
    bool worthALayer(DisplayObject& obj, const Matrix& device, const ColorTransform& ct);
    static cairo_surface_t* passingBitmap(cairo_format_t format, int width, int height);

    static constexpr int kStableFramesForLayer = 2;
    // A subtree that loses its bitmap within kQuickLossFrames of earning it waits twice as
    // long for the next, up to kMostStableFramesForLayer frames.
    static constexpr int kQuickLossFrames = 60;
    static constexpr int kMostStableFramesForLayer = 64;
    // Bitmaps no frame has drawn or passed by for this many frames are let go (LayerCache);
    // the check runs every kPassesBetweenSweeps frames.
    static constexpr std::uint64_t kPassesUnseenKept = 180;
    static constexpr std::uint64_t kPassesBetweenSweeps = 60;
    static constexpr int kDescendantsForLayer = 3;
    bool applyMask(DisplayObject& obj, cairo_t* cr, const Matrix& objectDevice);

    bool caching_ = true;
    bool tracking_ = true;
    Underlay underlay_;
    Matrix stageToDevice_;

    std::unordered_map<std::uint64_t, Drawn> last_, now_;
    std::vector<IntRect> damage_, viewDamage_;
    std::uint64_t frameSig_ = 0;
    std::uintptr_t targetTag_ = 0;
    bool full_ = true;
    // While render() draws straight onto its surface (not into a layer), the clip holds only
    // the damage; the area a full frame would have, which layers are sized by, is kept here.
    bool inRender_ = false;
    int layerDepth_ = 0;
    IntRect unclipped_;
    // The scratch surface of partial frames, and whether the context's clip is the damage.
    cairo_surface_t* scratch_ = nullptr;
    bool damageClip_ = false;

public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();
};

// Sets a cairo context's matrix from ours.
void setCairoMatrix(cairo_t* cr, const Matrix& m);
// Sets a solid source: a colour and alpha through a colour transform.
void setCairoColor(cairo_t* cr, std::uint32_t rgb, double alpha, const ColorTransform& ct);

} // namespace kit
