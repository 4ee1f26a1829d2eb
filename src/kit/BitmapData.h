#pragma once
// BitmapData: a picture in memory, premultiplied ARGB32 in a cairo image surface.
//
// Pixel operations un-premultiply, compute in 0..255, clamp, round half up and premultiply
// again, so opaque pixels are exact. A side below 1 or above 8192 raises ArgumentError.
// Bitmaps that show this data are invalidated whenever its pixels change.
#include "ColorTransform.h"
#include "Geom.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kit {

class BitmapFilter;
class DisplayObject;

// One pixel between premultiplied storage and straight 0xAARRGGBB, rounded half up.
std::uint32_t unpremultiplyPixel(std::uint32_t premultiplied);
std::uint32_t premultiplyPixel(std::uint32_t straight);

class BitmapData : public std::enable_shared_from_this<BitmapData> {
public:
    static constexpr int MAX_SIDE = 8192;

    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
    // Takes ownership of an ARGB32 surface (decoders and the renderer use this).
    BitmapData(cairo_surface_t* adopted, bool transparent);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    static std::shared_ptr<BitmapData> create(int w, int h, bool transparent = true,
                                              std::uint32_t fill = 0xFFFFFFFF) {
        return std::make_shared<BitmapData>(w, h, transparent, fill);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }
    bool disposed() const { return surface_ == nullptr; }
    std::shared_ptr<BitmapData> clone() const;

    std::uint32_t getPixel(int x, int y) const;    // 0xRRGGBB un-premultiplied; 0 outside
    std::uint32_t getPixel32(int x, int y) const;  // 0xAARRGGBB un-premultiplied; 0 outside
    void setPixel(int x, int y, std::uint32_t rgb);
    void setPixel32(int x, int y, std::uint32_t argb);

    void fillRect(const Rectangle& r, std::uint32_t argb);
    // Draws a BitmapData or a display object's subtree (without its own transform, colour
    // transform or visibility), source-over, clipped.
    void draw(const BitmapData& src, const std::optional<Matrix>& m = std::nullopt,
              const std::optional<ColorTransform>& ct = std::nullopt,
              const std::optional<Rectangle>& clip = std::nullopt, bool smoothing = false);
    void draw(DisplayObject& src, const std::optional<Matrix>& m = std::nullopt,
              const std::optional<ColorTransform>& ct = std::nullopt,
              const std::optional<Rectangle>& clip = std::nullopt, bool smoothing = false);
    void copyPixels(const BitmapData& src, const Rectangle& srcRect, Point dest,
                    bool mergeAlpha = false);
    // src may be this object itself.
    void applyFilter(const BitmapData& src, const Rectangle& srcRect, Point dest,
                     const BitmapFilter& filter);
    void colorTransform(const Rectangle& r, const ColorTransform& ct);
    void dispose();

    // -- for the kit ----------------------------------------------------------------------
    cairo_surface_t* surface() const { return surface_; }
    std::uint64_t version() const { return version_; }
    // Call after writing pixels through surface(): flushes cairo and invalidates viewers.
    void markDirty();
    void addViewer(DisplayObject* d);
    void removeViewer(DisplayObject* d);

private:
    void changed();

    cairo_surface_t* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    bool transparent_ = true;
    std::uint64_t version_ = 1;
    std::vector<DisplayObject*> viewers_;
};

} // namespace kit
