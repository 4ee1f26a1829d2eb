/*
 * Gives the rasterizer direct access to the pixels of a shared BitmapData, checking at each call
 * that the picture is still there, as it can be disposed or replaced between calls.
 */
#include "BitmapTexture.h"

#include "Trace.h"

namespace kit {

BitmapTexture::BitmapTexture(std::shared_ptr<BitmapData> data, bool generateMipmaps)
    : data_(std::move(data)), mipmaps_(generateMipmaps) {
    if (!data_ || data_->disposed())
        KIT_TRACE("BitmapTexture", "BitmapTexture", "no picture; the texture samples as transparent");
}

int BitmapTexture::width() const { return data_ && !data_->disposed() ? data_->width() : 0; }
int BitmapTexture::height() const { return data_ && !data_->disposed() ? data_->height() : 0; }

TexelView BitmapTexture::texels() const {
    TexelView v;
    if (!data_ || data_->disposed()) return v;
    cairo_surface_t* s = data_->surface();
    if (!s || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32)
        return v;
    // Finishes drawing cairo may still hold back, so the memory read directly below is up to date.
    cairo_surface_flush(s);
    v.pixels = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
    v.width = cairo_image_surface_get_width(s);
    v.height = cairo_image_surface_get_height(s);
    // Cairo counts the stride in bytes, TexelView in 4-byte pixels: 256 bytes become 64.
    v.stride = cairo_image_surface_get_stride(s) / 4;
    if (!v.pixels) v = {};
    return v;
}

std::uint64_t BitmapTexture::contentKey() const { return data_ ? data_->version() : 0; }

} // namespace kit
