#include "support/core_fixture.h"

#include "kit/BitmapData.h"

namespace kit::test {

std::uint32_t pixelAt(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    return unpremultiplyPixel(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x]);
}

} // namespace kit::test
