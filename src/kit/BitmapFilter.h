#pragma once
// Filters: applied in list order to an object's drawing in device pixels, unscaled. They
// change neither bounds nor hits.
#include <cairo.h>

#include <array>
#include <cstdint>
#include <memory>

namespace kit {

class BitmapFilter {
public:
    virtual ~BitmapFilter() = default;
    virtual std::shared_ptr<BitmapFilter> clone() const = 0;
    // How far the result may reach beyond the drawing, in device pixels.
    virtual int padding() const { return 0; }
    // Applies in place to a premultiplied ARGB32 surface that already has room for padding().
    virtual void applyToSurface(cairo_surface_t* surface) const = 0;
    // True when this filter and `other` turn any drawing into the same pixels with the same
    // padding, whatever settings they store: a list assigned again that draws like the one
    // before leaves the object's bitmap, and the window, as they are.
    virtual bool drawsLike(const BitmapFilter& other) const = 0;
};

// On un-premultiplied pixels: R' = m0·R + m1·G + m2·B + m3·A + m4 (offsets in 0..255), and
// likewise for G, B, A; clamped and rounded half up.
class ColorMatrixFilter : public BitmapFilter {
public:
    ColorMatrixFilter();
    explicit ColorMatrixFilter(const std::array<double, 20>& m) : matrix_(m) {}
    std::array<double, 20> matrix() const { return matrix_; }
    void setMatrix(const std::array<double, 20>& m) { matrix_ = m; }
    std::shared_ptr<BitmapFilter> clone() const override { return std::make_shared<ColorMatrixFilter>(matrix_); }
    void applyToSurface(cairo_surface_t* surface) const override;
    bool drawsLike(const BitmapFilter& other) const override;
    // One premultiplied pixel through the matrix.
    std::uint32_t applyToPixel(std::uint32_t premultipliedArgb) const;

private:
    std::array<double, 20> matrix_;
};

// An outer glow under the object: its alpha box-blurred `quality` times, scaled by
// strength, clamped, tinted by color × alpha. inner and knockout are stored. The blur's box
// is 2·floor(blur / 2) + 1 pixels wide, so blurs that differ within the same box (a pulse)
// draw alike.
class GlowFilter : public BitmapFilter {
public:
    GlowFilter(std::uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6,
               double strength = 2, int quality = 1, bool inner = false, bool knockout = false);
    std::shared_ptr<BitmapFilter> clone() const override { return std::make_shared<GlowFilter>(*this); }
    int padding() const override;
    void applyToSurface(cairo_surface_t* surface) const override;
    bool drawsLike(const BitmapFilter& other) const override;

    std::uint32_t color;
    double alpha, blurX, blurY, strength;
    int quality;
    bool inner, knockout;
};

} // namespace kit
