#pragma once
// DisplayObject: position, scale, rotation, alpha, visibility, colour transform, mask and
// filters of anything on the display list, and its bounds and coordinate conversions.
//
// Ownership: a parent owns its children (shared_ptr); a child keeps a plain back-pointer to
// its parent, which the parent clears when it lets the child go.
// Versions: every change that alters how a subtree looks bumps a version on the object and
// its ancestors (a change of the object's own transform bumps only its ancestors), so the
// renderer can keep bitmaps of unchanged content. ownVersion counts only the object's own
// content changes; the renderer's damage tracking compares it frame to frame.
#include "ColorTransform.h"
#include "EventDispatcher.h"
#include "Geom.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class BitmapFilter;
class DisplayObjectContainer;
class DrawContext;
class InteractiveObject;
class Stage;
struct LayerCache;

class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    // -- transform ------------------------------------------------------------------------
    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v);
    void setY(double v);
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v);
    void setScaleY(double v);
    // Degrees, clockwise, stored normalised into (-180, 180].
    double rotation() const { return rotation_; }
    void setRotation(double degrees);
    static double normaliseRotation(double degrees);

    // Bounds in the parent's coordinates (own scale and rotation included). The setters
    // rescale: scale = value / local content size (a local size of 0 changes nothing).
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double v);
    virtual void setHeight(double v);

    Matrix matrix() const;  // the local transform: scale, then rotate, then translate
    void setMatrix(const Matrix& m);
    Matrix concatenatedMatrix() const;  // local to stage coordinates

    // -- appearance -------------------------------------------------------------------------
    double alpha() const { return colorTransform_.alphaMultiplier; }
    void setAlpha(double v);  // clamped to [0, 1], kept as a double
    bool visible() const { return visible_; }
    void setVisible(bool v);
    ColorTransform colorTransform() const { return colorTransform_; }
    void setColorTransform(const ColorTransform& ct);

    std::shared_ptr<DisplayObject> mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> m);
    bool isMask() const { return maskUsers_ > 0; }

    // The list is copied on assignment: later changes to a filter take effect only when the
    // list is assigned again.
    std::vector<std::shared_ptr<BitmapFilter>> filters() const;
    void setFilters(const std::vector<std::shared_ptr<BitmapFilter>>& list);
    const std::vector<std::shared_ptr<BitmapFilter>>& filterList() const { return filters_; }

    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool v) { cacheAsBitmap_ = v; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // -- tree -------------------------------------------------------------------------------
    DisplayObjectContainer* parent() const { return parent_; }
    Stage* stage() const;
    EventDispatcher* eventParent() const override;
    bool isOnStage() const { return stage() != nullptr; }

    // -- coordinates ------------------------------------------------------------------------
    Point localToGlobal(Point p) const;
    Point globalToLocal(Point p) const;
    double mouseX() const;  // the pointer in local coordinates
    double mouseY() const;
    // Bounds of this object's subtree in targetSpace's coordinates (null: this object's own).
    Rectangle getBounds(const DisplayObject* targetSpace) const;
    Rectangle getRect(const DisplayObject* targetSpace) const { return getBounds(targetSpace); }
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;

    // -- for the kit: content, hits, drawing --------------------------------------------------
    // Own content in local coordinates; empty content adds nothing.
    virtual BoundsBox contentBounds() const { return {}; }
    // Where drawContent may put pixels, in local coordinates, plus a margin in device
    // pixels for what does not scale (hairlines); strokes reach beyond contentBounds.
    virtual BoundsBox inkBounds() const { return contentBounds(); }
    virtual double deviceInkMargin() const { return 0; }
    // The device matrix drawContent lands with when drawn under `device`: a picture that snaps
    // to whole pixels lands on the same pixels for every position that rounds alike, so a move
    // within one pixel changes nothing on screen.
    virtual Matrix drawnMatrix(const Matrix& device) const { return device; }
    // Anything drawContent reads that no invalidate() reports (a clock, shared pixels);
    // the renderer redraws the object when it changes.
    virtual std::uint64_t drawStamp() const { return 0; }
    // True when, under a matrix without rotation or skew, drawContent paints only filled
    // axis-aligned boxes: then a clip cuts its pixels without changing any of them.
    virtual bool drawsBoxesOnly() const { return false; }
    // True when a clip cuts what drawContent paints under `device` without changing any pixel.
    virtual bool unchangedByAClip(const Matrix& device) const {
        return drawsBoxesOnly() && device.b == 0 && device.c == 0;
    }
    // Subtree bounds in the coordinates given by `m` (local → target).
    virtual BoundsBox subtreeBounds(const Matrix& m) const;
    // Does the own content take a point (local coordinates)? Alpha never matters.
    virtual bool hitContent(Point local) const { (void)local; return false; }
    // Draws the own content; ctx's cairo matrix is this object's device matrix.
    virtual void drawContent(DrawContext& ctx) { (void)ctx; }
    // True when drawContent is costly enough to keep as a bitmap between frames.
    virtual bool cachesContent() const { return false; }
    virtual bool isInteractive() const { return false; }
    virtual bool isContainer() const { return false; }

    std::uint64_t version() const { return version_; }
    std::uint64_t ownVersion() const { return ownVersion_; }
    // Never reused while the program runs, unlike an address.
    std::uint64_t serial() const { return serial_; }
    // Marks this subtree as changed (content) and its ancestors with it.
    void invalidate();
    // Marks only the ancestors (the object's own transform, visibility or alpha changed).
    // Marking stops at the first hidden object: nothing inside it is drawn, and showing it
    // marks its ancestors then.
    void invalidateParent();

    // The bitmap of the whole subtree (filters, unchanged subtrees) and the bitmap of the own
    // content (text); a filtered text field uses both.
    LayerCache* layerCache() const { return cache_.get(); }
    LayerCache* contentCache() const { return contentCache_.get(); }
    LayerCache& ensureLayerCache();
    LayerCache& ensureContentCache();

protected:
    void onListenerCountChanged(const std::string& type, std::size_t count) override;

private:
    friend class DisplayObjectContainer;
    void applyScaleForSize(double value, bool horizontal);
    // Marks the ancestors up to and with the first hidden one.
    void markAncestors();

    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool visible_ = true;
    bool cacheAsBitmap_ = false;
    ColorTransform colorTransform_;
    std::shared_ptr<DisplayObject> mask_;
    int maskUsers_ = 0;
    std::vector<std::shared_ptr<BitmapFilter>> filters_;
    std::string name_;
    DisplayObjectContainer* parent_ = nullptr;
    std::uint64_t version_ = 1;
    std::uint64_t ownVersion_ = 1;
    std::uint64_t serial_;
    std::unique_ptr<LayerCache> cache_;
    std::unique_ptr<LayerCache> contentCache_;
};

// InteractiveObject: can be the target of mouse and keyboard events.
class InteractiveObject : public DisplayObject {
public:
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool doubleClickEnabled() const { return doubleClickEnabled_; }
    void setDoubleClickEnabled(bool v) { doubleClickEnabled_ = v; }
    bool tabEnabled() const { return tabEnabled_; }
    void setTabEnabled(bool v) { tabEnabled_ = v; }
    bool isInteractive() const override { return true; }

    // -- hooks the input router calls after dispatching the matching events ------------------
    enum class Cursor { Arrow, Hand, IBeam };
    // An editable field takes the focus on a left press.
    virtual bool takesFocusOnPress() const { return false; }
    // Editing follows the key's "keyDown" (sent to the focused object).
    virtual void editKeyDown(const KeyboardEvent& e) { (void)e; }
    // Typed text for the focused object (UTF-8).
    virtual void editText(const std::string& utf8) { (void)utf8; }
    // A left press and release on this object (it was the target), local coordinates.
    virtual void pointerPressed(Point local) { (void)local; }
    virtual void pointerReleased(Point local, bool sameTarget) { (void)local; (void)sameTarget; }
    // A wheel event that reached this object as its target; delta in notches.
    virtual void wheelScrolled(int delta) { (void)delta; }
    // The cursor this object asks for at a local point (null: let ancestors decide).
    virtual std::optional<Cursor> cursorAt(Point local) const { (void)local; return std::nullopt; }

    // -- a claim on left presses ---------------------------------------------------------------
    // A left press where this object (or its subtree) would be hit, were nothing drawn over
    // it, goes to it rather than to `over`, the object drawn over it there, when the claim
    // answers true for `over`; the release of that press goes to it too while the pointer is
    // still on it. Asked at the press, so the owner answers for that moment. Empty: no claim.
    using PressClaim = std::function<bool(const InteractiveObject& over)>;
    void setPressClaim(PressClaim claim) { pressClaim_ = std::move(claim); }
    const PressClaim& pressClaim() const { return pressClaim_; }

private:
    PressClaim pressClaim_;
    bool mouseEnabled_ = true;
    bool doubleClickEnabled_ = false;
    bool tabEnabled_ = false;
};

} // namespace kit
