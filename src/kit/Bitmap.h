#pragma once
// Bitmap: shows a BitmapData. With no data it is 0×0 and draws nothing. Not interactive.
#include "BitmapData.h"
#include "DisplayObject.h"

#include <memory>
#include <string>

namespace kit {

class Bitmap : public DisplayObject {
public:
    // pixelSnapping: "auto" snaps to whole pixels when the device transform has no rotation
    // and unit scale; "never" draws at the exact position; "always" always snaps.
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, std::string pixelSnapping = "auto",
                    bool smoothing = false);
    ~Bitmap() override;
    static std::shared_ptr<Bitmap> create(std::shared_ptr<BitmapData> data = nullptr,
                                          std::string pixelSnapping = "auto", bool smoothing = false) {
        return std::make_shared<Bitmap>(std::move(data), std::move(pixelSnapping), smoothing);
    }

    std::shared_ptr<BitmapData> bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> d);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v) { if (v != smoothing_) { smoothing_ = v; invalidate(); } }
    const std::string& pixelSnapping() const { return pixelSnapping_; }
    void setPixelSnapping(std::string v) { pixelSnapping_ = std::move(v); invalidate(); }

    BoundsBox contentBounds() const override;
    bool hitContent(Point local) const override;
    void drawContent(DrawContext& ctx) override;
    std::uint64_t drawStamp() const override;
    bool unchangedByAClip(const Matrix& device) const override;
    Matrix drawnMatrix(const Matrix& device) const override;

private:
    // Whether drawing under `device` puts the picture on whole pixels.
    bool snaps(const Matrix& device) const;

    std::shared_ptr<BitmapData> data_;
    std::string pixelSnapping_;
    bool smoothing_;
    // A tinted copy of the data for colour transforms other than alpha.
    cairo_surface_t* tinted_ = nullptr;
    std::uint64_t tintedVersion_ = 0;
    ColorTransform tintedCt_;
};

} // namespace kit
