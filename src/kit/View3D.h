#pragma once
// View3D: a display object that shows a Scene3D through a Camera3D.
//
// Its picture lives in a separate 3D layer that the Renderer composites beneath the whole
// 2D display list, wherever the view sits in that list (Renderer: stage colour, 3D layers,
// then the 2D list). The viewport is the view's origin in stage coordinates (rounded to
// whole pixels) and width × height pixels; the parent's scale and rotation are ignored.
//
// render() draws the picture, which then stays until the next render(): first the
// background stretched over the viewport, then opaque meshes in scene order with a
// per-pixel depth test and write, then blended meshes far to near by centre depth, depth
// tested without writing. An invisible (itself or an ancestor), disposed or off-stage view
// shows nothing, and so does a view whose stage's 3D context is lost.
//
// Every render() notes which boxes of the picture changed (takePictureDamage), so that the
// renderer redraws only those parts of the screen.
//
// In the 2D list the view draws nothing (so the layer caches of its ancestors stay valid
// while the 3D picture changes); its bounds and hit area are its viewport.
#include "BitmapTexture.h"
#include "Camera3D.h"
#include "DisplayObject.h"
#include "Scene3D.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace kit {

class SphereRasterizer;
class Stage;

class View3D : public DisplayObject {
public:
    explicit View3D(std::shared_ptr<Scene3D> scene = nullptr, std::shared_ptr<Camera3D> camera = nullptr);
    ~View3D() override;
    static std::shared_ptr<View3D> create(std::shared_ptr<Scene3D> scene = nullptr,
                                          std::shared_ptr<Camera3D> camera = nullptr) {
        return std::make_shared<View3D>(std::move(scene), std::move(camera));
    }

    // Null gives a new empty scene / a new default camera.
    std::shared_ptr<Scene3D> scene() const { return scene_; }
    void setScene(std::shared_ptr<Scene3D> s);
    std::shared_ptr<Camera3D> camera() const { return camera_; }
    void setCamera(std::shared_ptr<Camera3D> c);

    // The viewport size in pixels (whole pixels, 0..8192; NaN or negative gives 0). Setting
    // it resizes the viewport, never the view's scale.
    double width() const override { return viewportW_; }
    double height() const override { return viewportH_; }
    void setWidth(double v) override;
    void setHeight(double v) override;

    // 0: hard edges; 1 or more: coverage anti-aliasing of sphere rims and plane edges.
    int antiAlias() const { return antiAlias_; }
    void setAntiAlias(int v) { antiAlias_ = v < 0 ? 0 : v; }
    std::shared_ptr<BitmapTexture> background() const { return background_; }
    void setBackground(std::shared_ptr<BitmapTexture> t) { background_ = std::move(t); }

    // Picking is not built; stored only.
    bool forceMouseMove() const { return forceMouseMove_; }
    void setForceMouseMove(bool v) { forceMouseMove_ = v; }

    void render();
    // Lets the picture and buffers go; the view shows nothing from now on (render() after
    // dispose draws nothing).
    void dispose();
    bool disposed() const { return disposed_; }

    // -- for the kit and tests --------------------------------------------------------------
    // The last rendered picture (premultiplied ARGB32, viewport-sized), or null.
    cairo_surface_t* picture() const { return picture_; }
    // 0xAARRGGBB (un-premultiplied) of the picture; 0 outside or without a picture.
    std::uint32_t picturePixel(int x, int y) const;
    // Would the view show its picture now?
    bool showsPicture() const;
    // The renderer's step: composites the pictures of every view on this stage, in the order
    // the views were created.
    static void drawLayers(Stage& stage, cairo_t* cr);
    // The views drawLayers composites for a stage, in its order.
    static std::vector<View3D*> layerViews(Stage& stage);
    // Where the picture lands on the stage: its top-left device pixel; false when it is
    // not shown at all.
    bool layerOrigin(int& x, int& y) const;
    bool pictureOpaque() const { return pictureOpaque_; }
    // The picture's boxes (picture pixels) whose pixels changed since the last call, or
    // `all` when the whole picture must be shown again. The renderer of the view's stage
    // asks once a frame.
    void takePictureDamage(std::vector<IntRect>& out, bool& all);

    BoundsBox contentBounds() const override;
    BoundsBox inkBounds() const override { return {}; }  // the picture is a 3D layer, not 2D ink
    bool hitContent(Point local) const override;

private:
    std::shared_ptr<Scene3D> scene_;
    std::shared_ptr<Camera3D> camera_;
    std::shared_ptr<BitmapTexture> background_;
    int viewportW_ = 0, viewportH_ = 0;
    int antiAlias_ = 0;
    bool forceMouseMove_ = false;
    bool disposed_ = false;
    cairo_surface_t* picture_ = nullptr;
    bool pictureOpaque_ = false;
    std::unique_ptr<SphereRasterizer> rasterizer_;
    std::vector<IntRect> pictureDamage_;
    bool pictureDamageAll_ = true;
};

} // namespace kit
