/*
 * Sets up a racked table and composes it into one picture. rackedBalls supplies positions in
 * screen units and random orientations, and texturedBallSurfaces supplies the surfaces, indexed by
 * ball number. paintTableScene tints the cloth, lays it over the frame, and adds the shadows and
 * then the balls, placing them through TableMapping so that they agree with the drawn cushions and
 * pockets.
 */
#include "TableScene.h"

#include <cmath>
#include <numbers>

#include "BallRenderer.h"
#include "BallSurface.h"
#include "ClothTint.h"
#include "SeededRandom.h"
#include "TableMapping.h"
#include "base/TableSpace.h"

namespace baize::assetgen {

namespace {

// 31 table units, in screen units of the cloth at scale 1.
constexpr double kBallRadius = 31.0 * TableSpace::kClothWidth / TableSpace::kTableWidth;

Rotation randomRotation(SeededRandom& rng) {
    const Vec3 axis{rng.signedUnit(), rng.signedUnit(), rng.signedUnit()};
    return rotationAbout(axis, rng.range(0, 2 * std::numbers::pi));
}

}  // namespace

// The cue ball always comes first. One generator turns all the balls in sequence, so a seed gives
// the same rack each time, and changing the order of the draws changes every later ball.
std::vector<SceneBall> rackedBalls(unsigned seed) {
    SeededRandom rng(seed);
    std::vector<SceneBall> balls;
    balls.push_back({0, 29 + 702 * 0.25, 207.5, randomRotation(rng)});
    // Apex on the foot spot, rows widening away from the cue ball, a hair apart.
    const int order[15] = {1, 10, 2, 3, 8, 11, 12, 4, 13, 5, 6, 14, 7, 15, 9};
    const double spacing = 2 * kBallRadius + 0.25;
    int i = 0;
    for (int row = 0; row < 5; ++row) {
        for (int k = 0; k <= row; ++k) {
            // Rows lie spacing * sqrt(3) / 2 apart, which makes neighbours in adjacent rows
            // exactly one spacing apart. Row 2 has y offsets of -1, 0 and 1 spacings, with the 8
            // in the middle.
            const double x = 29 + 702 * 0.75 + row * spacing * std::sqrt(3.0) / 2;
            const double y = 207.5 + (k - row / 2.0) * spacing;
            balls.push_back({order[i++], x, y, randomRotation(rng)});
        }
    }
    return balls;
}

std::vector<BallSurface> texturedBallSurfaces(const TextPainter& text) {
    std::vector<BallSurface> surfaces;
    for (int n = 0; n <= 15; ++n) {
        BallSurface::Design design = BallSurface::designFor(n, true);
        design.spinDots = n == 0;
        surfaces.emplace_back(design, text);
    }
    return surfaces;
}

Raster paintTableScene(const Raster& frame, const Raster& cloth, int width, int height,
                       int clothIndex, const std::vector<SceneBall>& balls,
                       const std::vector<BallSurface>& surfaces) {
    const Raster tinted = tintedClothPicture(cloth, clothIndex);
    Raster out(width, height);
    {
        ContextPtr cr = makeContext(out);
        cairo_scale(cr.get(), width / 1024.0, height / 512.0);
        for (const Raster* layer : {&frame, &tinted}) {
            cairo_set_source_surface(cr.get(), layer->surface(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
            cairo_paint(cr.get());
        }
    }
    const double sx = width / 1024.0 * TableMapping::kScaleX;
    const double sy = height / 512.0 * TableMapping::kScaleY;
    // The two scales differ (about 1.347 and 1.236 at 1024x512), so their mean is used to keep the
    // balls round.
    const double radius = kBallRadius * (sx + sy) / 2;
    {
        // Soft shadows thrown down and to the left, away from the light.
        ContextPtr cr = makeContext(out);
        // All shadows are painted before any ball, so none falls across a neighbouring ball.
        for (const SceneBall& b : balls) {
            const double px = TableMapping::pictureX(b.x) * width / 1024.0 - radius * 0.25;
            const double py = TableMapping::pictureY(b.y) * height / 512.0 + radius * 0.3;
            cairo_pattern_t* g = cairo_pattern_create_radial(px, py, 0, px, py, radius * 1.35);
            cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.55);
            cairo_pattern_add_color_stop_rgba(g, 0.6, 0, 0, 0, 0.3);
            cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
            cairo_arc(cr.get(), px, py, radius * 1.35, 0, 2 * std::numbers::pi);
            cairo_set_source(cr.get(), g);
            cairo_fill(cr.get());
            cairo_pattern_destroy(g);
        }
    }
    for (const SceneBall& b : balls) {
        // The ball's number is the index, and at() throws if surfaces has no such entry.
        const BallSurface& surface = surfaces.at(static_cast<std::size_t>(b.number));
        renderBall(out, TableMapping::pictureX(b.x) * width / 1024.0,
                   TableMapping::pictureY(b.y) * height / 512.0, radius, surface, b.orientation);
    }
    return out;
}

}  // namespace baize::assetgen
