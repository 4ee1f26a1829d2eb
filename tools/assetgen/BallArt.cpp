/*
 * Paints ball pictures in several ways. Where a shaded ball is needed, a BallSurface is made from
 * a design and renderBall() draws it into a Raster with the number disc facing the viewer. The
 * texture instead samples the surface directly, without light, and the shadow and highlight plates
 * are formulas that vary only the alpha of one colour. Direct pixel writes and cairo drawing can
 * meet in the same Raster, so a cairo context is opened only after the ball is finished, or closed
 * before the balls are written.
 */
#include "BallArt.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "BallRenderer.h"
#include "BallSurface.h"
#include "Noise.h"
#include "SphereMapping.h"
#include "UiStyle.h"

namespace baize::assetgen {

Raster paintBallTexture(const ArtContext& context, int width, int height, int ball) {
    BallSurface::Design design = BallSurface::designFor(ball, true);
    design.spinDots = ball == 0;
    const BallSurface surface(design, context.text);
    Raster out(width, height);
    constexpr int kSamples = 4;  // per axis: 16 samples a texel keep discs and digits round
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb sum{};
            for (int j = 0; j < kSamples; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    // Samples sit at the centres of a 4 by 4 grid in the texel, at 0.125, 0.375,
                    // 0.625 and 0.875 of its width, so none falls on an edge shared with a
                    // neighbour.
                    const double u = (x + (i + 0.5) / kSamples) / width;
                    const double v = (y + (j + 0.5) / kSamples) / height;
                    const SpherePoint s = sphereFromUV(u, v);
                    sum = added(sum, surface.colourAt({s.x, s.y, s.z}));
                }
            }
            out.setPixel(x, y, scaled(sum, 1.0 / (kSamples * kSamples)));
        }
    }
    out.markDirty();
    return out;
}

Raster paintFlatBall(const ArtContext& context, int width, int height, FlatBall ball) {
    Raster out(width, height);
    const int number = ball.kind == FlatBall::Kind::Numbered ? ball.number : 0;
    // The 2D boards show colour only; numbers would be unreadable at 18 px.
    const BallSurface surface(BallSurface::designFor(number, false), context.text);
    // Half a pixel of margin keeps the antialiased rim inside the picture: 18 px gives a radius of
    // 8.5.
    const double r = std::min(width, height) / 2.0 - 0.5;
    renderBall(out, width / 2.0, height / 2.0, r, surface, frontFacingNumber(), {}, 6);
    if (ball.kind == FlatBall::Kind::CueNoEntry) {
        ContextPtr cr = makeContext(out);
        const double cx = width / 2.0, cy = height / 2.0, rr = r * 0.62;
        cairo_set_line_width(cr.get(), r * 0.2);
        setSource(cr.get(), ui::kRed);
        cairo_arc(cr.get(), cx, cy, rr, 0, 2 * std::numbers::pi);
        cairo_stroke(cr.get());
        // 0.7071 is the cosine of 45 degrees, so the bar ends on the ring's centre line and runs
        // from top left to bottom right.
        cairo_move_to(cr.get(), cx - rr * 0.7071, cy - rr * 0.7071);
        cairo_line_to(cr.get(), cx + rr * 0.7071, cy + rr * 0.7071);
        cairo_stroke(cr.get());
    }
    return out;
}

Raster paintBallAtlas(const ArtContext& context, int width, int height) {
    Raster out(width, height);
    constexpr int kCell = 64;
    constexpr double kRadius = 29;  // a 58-px ball leaves the cell corners clear
    for (int k = 0; k < 15; ++k) {
        const BallSurface surface(BallSurface::designFor(k + 1, true), context.text);
        // Ball k + 1 is centred at 64k + 32, so ball 1 is at x = 32 and ball 15 at 928; the full
        // row needs a width of 960.
        renderBall(out, k * kCell + kCell / 2.0, height / 2.0, kRadius, surface,
                   frontFacingNumber());
    }
    return out;
}

Raster paintShadowPlate(const ArtContext&, int width, int height) {
    Raster out(width, height);
    const double cx = width / 2.0, cy = height / 2.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / (width / 2.0);
            // Opaque up to 0.12 of the half width and gone at 0.9, so the picture's side edges
            // stay clear. Halfway, at 0.51, smoothstep gives 0.5 and the power lowers the alpha to
            // about 0.38.
            const double a = std::pow(1.0 - smoothstep(0.12, 0.9, r), 1.4);
            if (a > 0) out.setPixel(x, y, {0, 0, 0}, a);
        }
    }
    out.markDirty();
    return out;
}

Raster paintEnvironmentPlate(const ArtContext&, int width, int height) {
    Raster out(width, height);
    const double cx = width / 2.0, cy = height / 2.0;
    const double disc = 0.45 * width;  // the ball's outline inside the plate
    const double hx = cx + 0.30 * disc, hy = cy - 0.30 * disc;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double r = std::hypot(px - cx, py - cy);
            if (r >= disc) continue;
            const double dh = std::hypot(px - hx, py - hy) / disc;
            // A tight spot on a wide glow. Together they reach 1.2 at the centre, which is why the
            // sum is limited to 1 below.
            const double highlight =
                0.95 * std::exp(-dh * dh / 0.018) + 0.25 * std::exp(-dh * dh / 0.12);
            // A soft ring that peaks at 0.9 of the disc radius; at 0.95 it has dropped from 0.22
            // to about 0.08.
            const double rimT = (r / disc - 0.9) / 0.05;
            const double rim = 0.22 * std::exp(-rimT * rimT);
            const double edge = 1.0 - smoothstep(disc - 2.0, disc, r);
            const double a = std::min(1.0, highlight + rim) * edge;
            if (a > 0.002) out.setPixel(x, y, {1, 1, 1}, a);
        }
    }
    out.markDirty();
    return out;
}

Raster paintCloseUpCueBall(const ArtContext& context, int width, int height) {
    Raster out(width, height);
    const BallSurface surface(BallSurface::designFor(0, false), context.text);
    BallShading shading;
    shading.shininess = 45;
    renderBall(out, width / 2.0, height / 2.0, 0.43 * width, surface, frontFacingNumber(), shading,
               3);
    return out;
}

Raster paintStrikeBall(const ArtContext& context, int width, int height) {
    Raster out(width, height);
    const BallSurface surface(BallSurface::designFor(0, false), context.text);
    BallShading shading;
    shading.ambient = 0.45;
    shading.diffuse = 0.62;
    renderBall(out, width / 2.0, height / 2.0, width / 2.0 - 3, surface, frontFacingNumber(),
               shading, 3);
    ContextPtr cr = makeContext(out);
    // Outlines the ball on its own edge; the margin of 3 leaves room for the line's outer 0.6.
    cairo_arc(cr.get(), width / 2.0, height / 2.0, width / 2.0 - 3, 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr.get(), 0.3, 0.3, 0.3, 0.6);
    cairo_set_line_width(cr.get(), 1.2);
    cairo_stroke(cr.get());
    return out;
}

Raster paintRackIcon(const ArtContext& context, int width, int height, int gameType) {
    struct Slot {
        double x, y;
        int ball;
    };
    // Ball size per rack so the rack and its wooden frame fit the picture.
    const double r = gameType == 2 ? 4.1 : (gameType == 1 ? 3.35 : 2.9);
    const double d = 2 * r;
    // Rows of touching balls are sin 60 degrees times the diameter apart: a radius of 2.9 gives
    // 5.8 between neighbours and about 5.02 between rows.
    const double rowStep = d * 0.866;
    std::vector<Slot> slots;
    // Centres each row on x = 0 and takes the balls in reading order, so the list must hold rows *
    // (rows + 1) / 2 entries: 15 for five rows.
    auto triangle = [&](int rows, const std::vector<int>& balls) {
        int i = 0;
        for (int row = 0; row < rows; ++row) {
            for (int c = 0; c <= row; ++c)
                slots.push_back({(c - row / 2.0) * d, row * rowStep, balls[i++]});
        }
    };
    switch (gameType) {
        case 0:  // 8-ball: the two-colour set with the 8 in the middle of the third row
            triangle(5, {1, 3, 1, 1, 8, 3, 3, 1, 3, 1, 1, 3, 1, 3, 3});
            break;
        case 1: {  // 9-ball diamond: 1 at the apex, 9 in the middle
            const int rows[] = {1, 2, 3, 2, 1};
            const int balls[] = {1, 2, 3, 4, 9, 5, 6, 7, 8};
            int i = 0;
            for (int row = 0; row < 5; ++row) {
                for (int c = 0; c < rows[row]; ++c) {
                    slots.push_back({(c - (rows[row] - 1) / 2.0) * d, row * rowStep, balls[i++]});
                }
            }
            break;
        }
        case 2:
            triangle(3, {1, 2, 3, 4, 5, 6});
            break;
        default:
            triangle(5, {1, 9, 2, 10, 8, 11, 3, 12, 4, 13, 5, 14, 6, 15, 7});
            break;
    }
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const Slot& s : slots) {
        minX = std::min(minX, s.x);
        maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);
    }
    // The wooden rack round the balls: a triangle, or a diamond for 9-ball.
    const double pad = r + 1.2;
    std::vector<std::pair<double, double>> frame;
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    if (gameType == 1) {
        frame = {{cx, minY - pad * 1.6},
                 {maxX + pad * 1.3, cy},
                 {cx, maxY + pad * 1.6},
                 {minX - pad * 1.3, cy}};
    } else {
        // 1.73 is close to the square root of 3: with these offsets the sides of an equilateral
        // triangle stay about pad away from the centres of the outer balls.
        frame = {{cx, minY - pad * 2.0},
                 {maxX + pad * 1.73, maxY + pad},
                 {minX - pad * 1.73, maxY + pad}};
    }
    double fx0 = 1e9, fx1 = -1e9, fy0 = 1e9, fy1 = -1e9;
    for (auto [x, y] : frame) {
        fx0 = std::min(fx0, x);
        fx1 = std::max(fx1, x);
        fy0 = std::min(fy0, y);
        fy1 = std::max(fy1, y);
    }
    // Centres the frame, not the balls: the triangle reaches two pads above the top ball but only
    // one below the last row.
    const double ox = width / 2.0 - (fx0 + fx1) / 2, oy = height / 2.0 - (fy0 + fy1) / 2;

    Raster out(width, height);
    {
        ContextPtr cr = makeContext(out);
        cairo_t* c = cr.get();
        for (auto [x, y] : frame) cairo_line_to(c, x + ox, y + oy);
        cairo_close_path(c);
        cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
        setSource(c, hexRgb(0x5B3018));
        cairo_set_line_width(c, 2.0);
        // The fill that follows covers the inner half of the 2-pixel stroke, leaving one pixel of
        // wood outside.
        cairo_stroke_preserve(c);
        setSource(c, hexRgb(0x1D4F8F));
        cairo_fill(c);
    }
    for (const Slot& s : slots) {
        const BallSurface surface(BallSurface::designFor(s.ball, false), context.text);
        // Radii of 2.9 to 4.1 pixels need many samples to look round: 8 per axis gives 64 a pixel.
        renderBall(out, s.x + ox, s.y + oy, r, surface, frontFacingNumber(), {}, 8);
    }
    return out;
}

}  // namespace baize::assetgen
