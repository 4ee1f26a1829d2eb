/*
 * Shades a sphere pixel by pixel, as seen straight on, and blends it into the target. A sample's
 * position gives the normal in view space for the light, and the rotation turns that normal into
 * ball space to look up its colour.
 */
#include "BallRenderer.h"

#include <algorithm>
#include <cmath>

namespace baize::assetgen {

Rotation frontFacingNumber() {
    // The disc centre (1, 0, 0) faces the viewer; east (0, 0, -1) is to the right.
    return {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}};
}

void renderBall(Raster& target, double cx, double cy, double radius, const BallSurface& surface,
                const Rotation& viewToBall, const BallShading& shading, int samplesPerAxis) {
    const Vec3 light = normalized({0.4, 0.4, 1.0});
    // Light and viewer count as infinitely far away, so one half vector serves all samples.
    const Vec3 half = normalized(light + Vec3{0, 0, 1});
    // Limits the box to the raster, so a ball that is partly outside is cut off and one wholly
    // outside paints nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
    const int x1 = std::min(target.width() - 1, static_cast<int>(std::ceil(cx + radius)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
    const int y1 = std::min(target.height() - 1, static_cast<int>(std::ceil(cy + radius)));
    const int n = samplesPerAxis;
    cairo_surface_flush(target.surface());
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            Rgb sum{};
            int covered = 0;
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    const double dx = (x + (i + 0.5) / n - cx) / radius;
                    const double dy = (y + (j + 0.5) / n - cy) / radius;
                    const double r2 = dx * dx + dy * dy;
                    if (r2 > 1.0) continue;
                    // Picture rows grow downwards but y points up in view space, hence -dy; z
                    // completes the unit length.
                    const Vec3 normal{dx, -dy, std::sqrt(1.0 - r2)};
                    const Rgb albedo = surface.colourAt(viewToBall.apply(normal));
                    const double lambert = std::max(0.0, dot(normal, light));
                    const double nh = std::max(0.0, dot(normal, half));
                    // Slight darkening at the limb, where a real ball reflects the dark room.
                    const double limb = 0.82 + 0.18 * normal.z;
                    Rgb c = scaled(albedo, (shading.ambient + shading.diffuse * lambert) * limb);
                    const double gloss = shading.highlight * std::pow(nh, shading.shininess) +
                                         shading.sheen * std::pow(nh, 6.0);
                    c = added(c, {gloss, gloss, gloss});
                    // Clamped before averaging, so an over-bright highlight sample cannot outweigh
                    // the others.
                    sum = added(sum, clamped(c));
                    ++covered;
                }
            }
            if (covered == 0) continue;
            // The colour averages only the covered samples, and coverage becomes the opacity: 9 of
            // 36 gives 0.25, which smooths the outline.
            target.blendPixel(x, y, scaled(sum, 1.0 / covered),
                              static_cast<double>(covered) / (n * n));
        }
    }
    target.markDirty();
}

}  // namespace baize::assetgen
