#pragma once
// BitmapTexture: a picture for the 3D subset, wrapping a kit BitmapData of any size. The
// data is shared, not copied: later pixel changes show at the next render. Sampling is
// bilinear on premultiplied pixels. Without data (null, disposed) the texture samples as
// transparent, so a mesh that uses it draws nothing.
#include "BitmapData.h"

#include <cstdint>
#include <memory>

namespace kit {

// Raw access to the pixels for the rasterizer: premultiplied ARGB32 rows, no virtual calls.
struct TexelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // in pixels
    bool empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
};

class BitmapTexture {
public:
    explicit BitmapTexture(std::shared_ptr<BitmapData> data = nullptr, bool generateMipmaps = true);
    static std::shared_ptr<BitmapTexture> create(std::shared_ptr<BitmapData> data = nullptr,
                                                 bool generateMipmaps = true) {
        return std::make_shared<BitmapTexture>(std::move(data), generateMipmaps);
    }

    std::shared_ptr<BitmapData> bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> d) { data_ = std::move(d); }
    bool generateMipmaps() const { return mipmaps_; }  // stored only
    int width() const;
    int height() const;

    // The pixels as they are now (flushed), or an empty view.
    TexelView texels() const;
    // A number that changes whenever the picture may have changed (the data object or its
    // pixels), for caches of what was drawn from it.
    std::uint64_t contentKey() const;

    // Drops the reference to the data.
    void dispose() { data_.reset(); }

private:
    std::shared_ptr<BitmapData> data_;
    bool mipmaps_;
};

} // namespace kit
