/*
 * Reads and compares rendered cairo surfaces and builds one-colour shapes to draw on them. Single
 * pixels come back un-premultiplied for checking against plain colours, whereas whole frames are
 * compared on their stored premultiplied values.
 */
#include "support/core_fixture.h"

#include "kit/BitmapData.h"

namespace kit::test {

std::uint32_t pixelAt(cairo_surface_t* s, int x, int y) {
    // Pending drawing must reach memory before the pixels are read; x and y must lie inside the
    // surface.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    return unpremultiplyPixel(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x]);
}

std::string Frame::differenceFrom(const Frame& o) const {
    if (width() != o.width() || height() != o.height()) return "sizes differ";
    cairo_surface_flush(s);
    cairo_surface_flush(o.s);
    // Rows are stepped by each surface's own stride in bytes, and only real pixels are compared,
    // so row padding never counts as a difference.
    const int stride = cairo_image_surface_get_stride(s), otherStride = cairo_image_surface_get_stride(o.s);
    for (int y = 0; y < height(); ++y) {
        auto* a = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) + y * stride);
        auto* b = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(o.s) + y * otherStride);
        for (int x = 0; x < width(); ++x)
            if (a[x] != b[x]) return "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs";
    }
    return "";
}

std::shared_ptr<Shape> rect(double x, double y, double w, double h, std::uint32_t c, double a) {
    auto s = Shape::create();
    s->graphics().beginFill(c, a);
    s->graphics().drawRect(0, 0, w, h);
    s->setX(x);
    s->setY(y);
    return s;
}

} // namespace kit::test
