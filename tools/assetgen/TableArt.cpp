// Table pictures. Sections: shared helpers (screen-unit transform, felt), the frame (wood
// computed per pixel, then pockets, liners and sights drawn over it), the cloth (shapes
// drawn flat, then light and felt noise per pixel), the thumbnail, the close-up cloth and
// the ball-in-hand overlay.
#include "TableArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Noise.h"
#include "TableGeometry.h"
#include "TableMapping.h"
#include "UiStyle.h"

namespace baize::assetgen {

namespace {

// The frame and the cloth are drawn at this multiple of their size and then reduced. paintWood
// turns raster pixels back into picture pixels with the same constant, so its raster must be
// exactly this many times larger than the picture.
constexpr int kSupersample = 2;

// Makes cairo's user space the screen units of the table layout.
void useScreenUnits(cairo_t* cr) {
    // Cairo applies the later call to a point first, so a point is shifted and then scaled,
    // exactly as TableMapping::pictureX and pictureY do: x = 29 becomes (29 + 0.97) * 1.3474,
    // about 40.4. With the two calls swapped the offsets would go unscaled, and the drawing would
    // sit about 0.3 pixels off in x and 0.7 in y from the balls placed through the mapping.
    cairo_scale(cr, TableMapping::kScaleX, TableMapping::kScaleY);
    cairo_translate(cr, TableMapping::kOffsetX, TableMapping::kOffsetY);
}

// Adds a closed polygon to whatever path is already there. The new sub-path has no current point,
// so the first line_to acts as a move_to; without it a line would run from the end of an earlier
// shape, such as the arc in drawPocket, to the first corner.
void polygonPath(cairo_t* cr, const std::vector<Point>& points) {
    cairo_new_sub_path(cr);
    for (const Point& p : points) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
}

void quadPath(cairo_t* cr, const std::array<Point, 4>& q) {
    polygonPath(cr, {q.begin(), q.end()});
}

// ---- felt -------------------------------------------------------------------------------

// Brightness of the felt at a screen point: a soft pool of light over the middle of the bed
// (about 8 % up at the centre) and fine +-3 % fibre noise per pixel.
double feltFactor(double sx, double sy, int px, int py, double noiseScale) {
    // Both distances reach 1 at the edge of the layout, so the pool of light is an ellipse. The
    // cap on d2 makes the light exactly 1.0 from that ellipse outwards instead of going on
    // darkening; halfway to a side d2 is 0.25 and the light is about 1.056.
    const double dx = (sx - 380) / 380;
    const double dy = (sy - 207.5) / 207.5;
    const double d2 = std::min(1.0, dx * dx + dy * dy);
    const double light = 1.0 + 0.08 * (1.0 - d2) * (1.0 - d2 * 0.3);
    // The noise is sampled in pixels, not screen units, so the grain follows the picture's
    // resolution. One part changes from pixel to pixel and the other spreads over noiseScale
    // pixels; the clamp below holds their sum to the 3 % limit.
    const double fibre = 0.55 * latticeNoise(px, py, 0xF317u) +
                         0.45 * valueNoise(px / noiseScale, py / noiseScale, 0xF318u);
    return light * (1.0 + 0.03 * std::clamp(fibre, -1.0, 1.0));
}

// ---- frame --------------------------------------------------------------------------------

enum class Rail { Left, Right, Top, Bottom };

// A point described relative to the rail that claims it. across * depth is its distance from the
// picture edge in screen units. Because the rail with the smallest across wins, a value of 1 or
// more means that the point lies inside all four wood edges.
struct RailPoint {
    Rail rail;
    double across;  // 0 at the picture edge, 1 at the wood's inner edge
    double depth;   // rail depth in screen units
    double along;   // screen units along the rail
    double mitre;   // distance in units to the mitre joint with the neighbouring rail
};

// Finds the rail a point belongs to by comparing distances from the picture edges as fractions of
// each rail's depth. The depths differ (21.97 left, 20.03 right, 21.08 top, 26.12 bottom), so only
// fractions make the joints run from the picture's corners to the wood's inner corners. At (10,
// 50) the left rail gives 0.50 and the top 2.23, so the left wins.
RailPoint railPoint(double sx, double sy) {
    using namespace table;
    struct Candidate {
        Rail rail;
        double across;
        double depth;
        double along;
    };
    const Candidate c[4] = {
        {Rail::Left, (sx - kEdgeLeft) / (kWoodLeft - kEdgeLeft), kWoodLeft - kEdgeLeft, sy},
        {Rail::Right, (kEdgeRight - sx) / (kEdgeRight - kWoodRight), kEdgeRight - kWoodRight, sy},
        {Rail::Top, (sy - kEdgeTop) / (kWoodTop - kEdgeTop), kWoodTop - kEdgeTop, sx},
        {Rail::Bottom, (kEdgeBottom - sy) / (kEdgeBottom - kWoodBottom), kEdgeBottom - kWoodBottom,
         sx}};
    // The loop relies on best never being larger than second, so the first two candidates are put
    // in order before it starts. A tie keeps the earlier entry.
    int best = 0, second = 1;
    if (c[second].across < c[best].across) std::swap(best, second);
    for (int i = 2; i < 4; ++i) {
        if (c[i].across < c[best].across) {
            second = best;
            best = i;
        } else if (c[i].across < c[second].across) {
            second = i;
        }
    }
    // The gap between the two smallest fractions is zero along the diagonal where two rails meet.
    // Multiplying by the winning rail's depth turns it into screen units; for the point (10, 50)
    // above that is about 38, far from any joint.
    return {c[best].rail, c[best].across, c[best].depth, c[best].along,
            (c[second].across - c[best].across) * c[best].depth};
}

// Mahogany: growth rings run along each rail, bent by slow noise, with fine fibres.
Rgb woodColour(const RailPoint& p) {
    // Each rail gets its own seed, so the grain does not carry on unbroken round a corner.
    const auto seed = static_cast<std::uint32_t>(p.rail) * 101u + 7u;
    // Back to screen units, so that rings are equally wide on rails of different depth.
    const double acrossUnits = p.across * p.depth;
    const double warp = fractalNoise(p.along * 0.010, acrossUnits * 0.06, seed, 3) * 5.0;
    // With the period of 3.4 below, 0.85 per unit gives one ring every 4 units across the rail.
    // The small term in along slants the rings, shifting them by just under one ring over the
    // 760-unit length.
    const double rings = acrossUnits * 0.85 + warp + p.along * 0.004;
    const double wave = 0.5 + 0.5 * std::sin(rings * 2.0 * std::numbers::pi / 3.4);
    // Cubing keeps the peaks but pulls the middle down (0.5 becomes 0.125), which leaves narrow
    // dark lines with wider light wood between them.
    const double grain = std::pow(wave, 3.0);
    const double fibre = valueNoise(p.along * 0.9, acrossUnits * 7.0, seed + 3);
    const double figure = fractalNoise(p.along * 0.006, acrossUnits * 0.02, seed + 5, 2);
    const Rgb light = hexRgb(0x93502A);
    const Rgb dark = hexRgb(0x4B210F);
    Rgb c = mix(light, dark, 0.18 + 0.55 * grain);
    return scaled(c, (1.0 + 0.05 * fibre) * (1.0 + 0.10 * figure));
}

// Rounded rail top: dark outer lip, a bright bevel, a flat top and a shaded inner edge. The
// light sits up and to the right, so rails facing it catch more of the bevel.
double railProfile(const RailPoint& p) {
    // The brightness is built in four bands that meet without a step before the side light is
    // applied: the lip climbs from 0.35 to 0.8, the bevel goes from 0.8 to 1.0 over a highlight,
    // the top stays at 1.0 and the inner edge drops to 0.72.
    const double a = p.across;
    double f;
    if (a < 0.05) {
        f = 0.35 + 0.45 * (a / 0.05);
    } else if (a < 0.28) {
        const double t = (a - 0.05) / 0.23;
        f = 0.8 + 0.42 * std::sin(t * std::numbers::pi) * (1.0 - 0.25 * t);
        // The sine falls back to zero at the end of the bevel, which would leave 0.8 beside the
        // flat top's 1.0. This rising floor takes over there and ends at exactly 1.0.
        f = std::max(f, 0.8 + 0.2 * t);
    } else if (a < 0.86) {
        f = 1.0;
    } else {
        const double t = (a - 0.86) / 0.14;
        f = 1.0 - 0.28 * t * t;
    }
    double sideLight = 1.0;
    switch (p.rail) {
        case Rail::Top:
            sideLight = 1.08;
            break;
        case Rail::Right:
            sideLight = 1.05;
            break;
        case Rail::Left:
            sideLight = 0.96;
            break;
        case Rail::Bottom:
            sideLight = 0.92;
            break;
    }
    // Only the bevel's difference from 1.0 is scaled, so the side light changes its contrast.
    // Halfway along, f is about 1.168 and becomes 1.181 on the top rail and 1.154 on the bottom
    // one.
    if (a >= 0.05 && a < 0.28) f = 1.0 + (f - 1.0) * sideLight;
    return f * (0.96 + 0.04 * sideLight);
}

// Writes every pixel of the raster directly, so it has to run before anything is drawn on top with
// cairo.
void paintWood(Raster& raster) {
    const int w = raster.width();
    const int h = raster.height();
    // This is picture pixels per raster pixel. The samples are taken at pixel centres: raster
    // pixel 0 maps to picture position 0.25 before the conversion to screen units.
    const double unitsPerPixel = 1.0 / kSupersample;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const double sx = TableMapping::screenX((px + 0.5) * unitsPerPixel);
            const double sy = TableMapping::screenY((py + 0.5) * unitsPerPixel);
            const RailPoint p = railPoint(sx, sy);
            Rgb c;
            if (p.across >= 1.0) {
                c = hexRgb(0x0D0E10);  // under the cloth
            } else {
                c = scaled(woodColour(p), railProfile(p));
                // Both rails darken their own side of the diagonal, so the joint shows as one thin
                // line.
                if (p.mitre < 0.35) c = scaled(c, 0.72);  // the joint between two rails
            }
            raster.setPixel(px, py, c);
        }
    }
    raster.markDirty();
}

// Draws one pocket from the back forwards: leather, stitching, the fall of the bed, then the hole,
// each covering part of what came before. The index must be in the order of kPocketCentres, and
// the throat must belong to the same pocket.
void drawPocket(cairo_t* cr, int index, const std::vector<Point>& throat) {
    const PocketCentre centre = kPocketCentres[index];
    cairo_save(cr);

    // Leather liner: a collar round the hole that also lines the pocket's cut in the wood.
    cairo_new_path(cr);
    cairo_arc(cr, centre.x, centre.y, table::kPocketLinerRadius, 0, 2 * std::numbers::pi);
    polygonPath(cr, throat);
    // The circle and the throat overlap and both run clockwise on screen, so the winding rule
    // fills them as one shape. The even-odd rule would leave a gap where they overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_pattern_t* leather = cairo_pattern_create_radial(centre.x + 3, centre.y - 3, 2, centre.x,
                                                           centre.y, table::kPocketLinerRadius + 2);
    addStop(leather, 0.0, hexRgb(0x120A06));
    addStop(leather, 0.70, hexRgb(0x2A1A11));
    addStop(leather, 0.88, hexRgb(0x4A2D1C));
    addStop(leather, 1.0, hexRgb(0x22140D));
    cairo_set_source(cr, leather);
    // The path is kept for the outline stroked below. The pattern can be released straight away,
    // since the context holds its own reference.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(leather);
    cairo_set_source_rgba(cr, 0.05, 0.02, 0.01, 0.8);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);

    // Stitching round the collar.
    cairo_arc(cr, centre.x, centre.y, table::kPocketLinerRadius - 1.7, 0, 2 * std::numbers::pi);
    const double dash[] = {1.1, 1.0};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 0.35);
    cairo_set_source_rgba(cr, 0.78, 0.66, 0.5, 0.55);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);

    // Between the jaws, inside the rail line, the bed falls away into the hole; this is what
    // shows through the cloth's cut-out beyond the jaw tips.
    cairo_save(cr);
    cairo_rectangle(cr, table::kWoodLeft, table::kWoodTop, table::kWoodRight - table::kWoodLeft,
                    table::kWoodBottom - table::kWoodTop);
    // The clip keeps the grey fall off the part of the throat that is cut into the wood, which
    // stays leather.
    cairo_clip(cr);
    polygonPath(cr, throat);
    cairo_pattern_t* fall = cairo_pattern_create_radial(
        centre.x, centre.y, table::kPocketHoleRadius - 1, centre.x, centre.y, 34);
    addStop(fall, 0.0, hexRgb(0x060606));
    addStop(fall, 0.55, hexRgb(0x26282B));
    addStop(fall, 1.0, hexRgb(0x46494E));
    cairo_set_source(cr, fall);
    cairo_fill(cr);
    cairo_pattern_destroy(fall);
    // Lifts the clip before the hole is drawn. A middle pocket's hole lies almost wholly outside
    // the wood's inner edge (centre at y = 10, radius 15, edge at y = 24) and would otherwise
    // vanish.
    cairo_restore(cr);

    // The hole, with a faint rubber lip.
    cairo_arc(cr, centre.x, centre.y, table::kPocketHoleRadius, 0, 2 * std::numbers::pi);
    cairo_pattern_t* hole = cairo_pattern_create_radial(centre.x - 2, centre.y + 2, 1, centre.x,
                                                        centre.y, table::kPocketHoleRadius);
    addStop(hole, 0.0, hexRgb(0x000000));
    addStop(hole, 0.85, hexRgb(0x020202));
    addStop(hole, 1.0, hexRgb(0x181818));
    cairo_set_source(cr, hole);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawDiamond(cairo_t* cr, Point p) {
    // Sights on the long rails sit at y = 16 and 399 and those on the short rails between about
    // 120 and 295, so y alone tells them apart. The diamond's longer axis follows its rail.
    const bool longRail = p.y < 30 || p.y > 390;
    const double a = longRail ? 4.4 : 2.5;  // half extent along x
    const double b = longRail ? 2.5 : 4.4;  // half extent along y
    auto path = [&](double ox, double oy) {
        cairo_move_to(cr, p.x + ox - a, p.y + oy);
        cairo_line_to(cr, p.x + ox, p.y + oy - b);
        cairo_line_to(cr, p.x + ox + a, p.y + oy);
        cairo_line_to(cr, p.x + ox, p.y + oy + b);
        cairo_close_path(cr);
    };
    // The shadow goes first, shifted left and down to agree with a light from the upper right.
    // Filling clears the path, so the shape is built again for the pearl.
    path(-0.5, 0.7);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
    path(0, 0);
    cairo_pattern_t* pearl = cairo_pattern_create_linear(p.x + a, p.y - b, p.x - a, p.y + b);
    addStop(pearl, 0.0, hexRgb(0xFFFDF6));
    addStop(pearl, 0.5, hexRgb(0xE7E0D0));
    addStop(pearl, 1.0, hexRgb(0xB9AF9C));
    cairo_set_source(cr, pearl);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pearl);
    cairo_set_line_width(cr, 0.35);
    cairo_set_source_rgba(cr, 0.25, 0.18, 0.12, 0.8);
    cairo_stroke(cr);
}

// ---- cloth --------------------------------------------------------------------------------

void drawClothShapes(cairo_t* cr) {
    // The colours here are flat; paintTableCloth multiplies the light and the noise over them
    // afterwards. No shape covers the pocket throats, so the frame can show through there.
    const Rgb base = ui::kCloth;
    const std::vector<Point> bed = bedPolygon();
    const auto tops = cushionTops();

    // Bed.
    polygonPath(cr, bed);
    setSource(cr, base);
    cairo_fill(cr);

    // Soft shadow of the cushions along each side of the bed.
    cairo_save(cr);
    polygonPath(cr, bed);
    cairo_clip(cr);
    struct Side {
        double x0, y0, x1, y1;  // gradient from the nose inwards
    };
    constexpr double kShadow = 7;
    const Side sides[4] = {{0, kCushionTop, 0, kCushionTop + kShadow},
                           {0, kCushionBottom, 0, kCushionBottom - kShadow},
                           {kCushionLeft, 0, kCushionLeft + kShadow, 0},
                           {kCushionRight, 0, kCushionRight - kShadow, 0}};
    // Painting fills the whole clip, so each shadow runs the full length of its side and is cut to
    // the bed's outline. Along the top it fades from 0.16 at y = 32 to nothing at y = 39.
    for (const Side& side : sides) {
        cairo_pattern_t* g = cairo_pattern_create_linear(side.x0, side.y0, side.x1, side.y1);
        cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.16);
        cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
        cairo_pattern_set_extend(g, CAIRO_EXTEND_NONE);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    }
    cairo_restore(cr);

    // Cushion tops: a little darker, falling off towards the rail.
    for (const auto& q : tops) {
        // In each quad from cushionTops, corners 0 and 1 are the nose and 2 and 3 lie on the wood
        // edge. The gradient runs between the middles of those two sides.
        const Point a = q[0], b = q[1];
        const Point mid{(q[2].x + q[3].x) / 2, (q[2].y + q[3].y) / 2};
        const Point nose{(a.x + b.x) / 2, (a.y + b.y) / 2};
        cairo_pattern_t* g = cairo_pattern_create_linear(nose.x, nose.y, mid.x, mid.y);
        addStop(g, 0.0, scaled(base, 0.9));
        addStop(g, 0.35, scaled(base, 0.83));
        addStop(g, 1.0, scaled(base, 0.74));
        quadPath(cr, q);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }

    // Light catches the rounded nose of each cushion, and more faintly its jaw ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // A second pass, after all the tops are filled. Clipping to each quad keeps the highlights
    // from spilling onto the bed or into a pocket.
    for (const auto& q : tops) {
        cairo_save(cr);
        quadPath(cr, q);
        cairo_clip(cr);
        const Point a = q[0], b = q[1];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::hypot(dx, dy);
        // The noses run clockwise, so (dy, -dx) points away from the bed. On the top cushion dy is
        // 0 and the shift is 0.75 upwards, so the 1.1-wide line covers y = 30.7 to 31.8, just
        // short of the nose at 32.
        const double ox = dy / len * 0.75, oy = -dx / len * 0.75;  // outwards, onto the top
        cairo_move_to(cr, a.x + ox, a.y + oy);
        cairo_line_to(cr, b.x + ox, b.y + oy);
        setSource(cr, scaled(base, 1.38));
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
        // These are the two sloping ends of the quad. The line is centred on the edge, so the clip
        // leaves only its inner half.
        for (auto [p, r] : {std::pair{q[1], q[2]}, std::pair{q[3], q[0]}}) {
            cairo_move_to(cr, p.x, p.y);
            cairo_line_to(cr, r.x, r.y);
            setSource(cr, scaled(base, 1.2));
            cairo_set_line_width(cr, 1.0);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
}

// Erases to full transparency instead of painting black, so that the holes drawn in the frame show
// when the cloth is laid over it. The centres and the radius are those used by drawPocket and have
// to stay equal. Restoring the state brings back the normal drawing operator.
void clearPocketHoles(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (const PocketCentre& c : kPocketCentres) {
        cairo_arc(cr, c.x, c.y, table::kPocketHoleRadius, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace

// Paints the wood first, then the seam, the pockets that interrupt it and the sights. The
// screen-unit mapping is fixed to a 1024x512 picture, so the drawing fills the frame only at that
// size; the same holds for the cloth.
Raster paintTableFrame(const ArtContext&, int width, int height) {
    Raster big(width * kSupersample, height * kSupersample);
    paintWood(big);
    {
        ContextPtr cr = makeContext(big);
        // Cairo's coordinates go from screen units to picture pixels to raster pixels, so this
        // outer scale must be set before useScreenUnits.
        cairo_scale(cr.get(), kSupersample, kSupersample);
        useScreenUnits(cr.get());
        // A dark seam where the wood meets the cushions.
        cairo_rectangle(cr.get(), table::kWoodLeft, table::kWoodTop,
                        table::kWoodRight - table::kWoodLeft, table::kWoodBottom - table::kWoodTop);
        cairo_set_source_rgba(cr.get(), 0.05, 0.02, 0.01, 0.75);
        cairo_set_line_width(cr.get(), 1.0);
        cairo_stroke(cr.get());
        const auto throats = pocketThroats();
        // pocketThroats returns its outlines in the order of kPocketCentres, so one index serves
        // both.
        for (int i = 0; i < 6; ++i) drawPocket(cr.get(), i, throats[i]);
        for (const Point& p : diamondSights()) drawDiamond(cr.get(), p);
    }
    return big.downsampled(kSupersample);
}

Raster paintTableCloth(const ArtContext&, int width, int height) {
    Raster cloth = paintSupersampled(width, height, kSupersample, [](cairo_t* cr) {
        useScreenUnits(cr);
        drawClothShapes(cr);
        clearPocketHoles(cr);
    });
    // The felt is applied after the reduction to final size; noise added before it would be
    // averaged away. The pixels are now picture pixels, so no supersampling factor is needed, and
    // alpha is left alone, which keeps the cut-outs transparent.
    cloth.transformPixels([](int px, int py, Rgb& c, double&) {
        const double sx = TableMapping::screenX(px + 0.5);
        const double sy = TableMapping::screenY(py + 0.5);
        c = scaled(c, feltFactor(sx, sy, px, py, 2.2));
    });
    return cloth;
}

// A simplified table laid out directly in thumbnail pixels, without TableMapping or the real
// outline.
Raster paintTableThumbnail(const ArtContext&, int width, int height) {
    // Only the rectangle inside the 5-px wood border is tinted, so bed, cushions and pockets
    // stay inside it and the wood stays outside.
    constexpr double kBorder = 5;
    Raster thumb = paintSupersampled(width, height, 4, [&](cairo_t* cr) {
        const double w = width, h = height;
        cairo_pattern_t* wood = cairo_pattern_create_linear(0, 0, 0, h);
        addStop(wood, 0.0, hexRgb(0x8E4E29));
        addStop(wood, 0.5, hexRgb(0x6A3719));
        addStop(wood, 1.0, hexRgb(0x542911));
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, wood);
        cairo_fill(cr);
        cairo_pattern_destroy(wood);
        cairo_set_line_width(cr, 1);
        // The half-pixel inset makes a line of width 1 cover whole pixels: this one fills the
        // outermost pixel and the lighter one below fills the next.
        cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
        cairo_stroke(cr);
        cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
        cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.25);
        cairo_stroke(cr);
        // The fourth of the eight divisions is left out because the middle pocket is there.
        for (int k : {1, 2, 3, 5, 6, 7}) {
            const double x = kBorder + k * (w - 2 * kBorder) / 8;
            for (double y : {2.5, h - 2.5}) {
                cairo_arc(cr, x, y, 0.8, 0, 2 * std::numbers::pi);
                cairo_set_source_rgb(cr, 0.95, 0.92, 0.84);
                cairo_fill(cr);
            }
        }

        const double ix = kBorder, iy = kBorder, iw = w - 2 * kBorder, ih = h - 2 * kBorder;
        constexpr double kCushion = 5;
        const Rgb base = ui::kCloth;
        cairo_rectangle(cr, ix, iy, iw, ih);
        setSource(cr, scaled(base, 0.82));
        cairo_fill(cr);
        // The bed goes over the darker rectangle, leaving a 5-pixel band of it visible as the
        // cushions.
        cairo_rectangle(cr, ix + kCushion, iy + kCushion, iw - 2 * kCushion, ih - 2 * kCushion);
        cairo_pattern_t* bed = cairo_pattern_create_radial(w / 2, h / 2, 5, w / 2, h / 2, w / 2);
        addStop(bed, 0.0, scaled(base, 1.08));
        addStop(bed, 1.0, base);
        cairo_set_source(cr, bed);
        cairo_fill(cr);
        cairo_pattern_destroy(bed);
        cairo_rectangle(cr, ix + kCushion - 0.5, iy + kCushion - 0.5, iw - 2 * kCushion + 1,
                        ih - 2 * kCushion + 1);
        setSource(cr, scaled(base, 1.3));
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);

        cairo_save(cr);
        cairo_rectangle(cr, ix, iy, iw, ih);
        cairo_clip(cr);
        // The middle pockets are centred one pixel outside the cloth area. The clip cuts every
        // circle at the wood, leaving quarter circles in the corners and a 4.5-pixel-deep segment
        // at each middle.
        const Point pockets[6] = {{ix, iy},           {w / 2, iy - 1},      {ix + iw, iy},
                                  {ix + iw, iy + ih}, {w / 2, iy + ih + 1}, {ix, iy + ih}};
        for (int i = 0; i < 6; ++i) {
            const double r = (i == 1 || i == 4) ? 5.5 : 7.5;
            cairo_arc(cr, pockets[i].x, pockets[i].y, r, 0, 2 * std::numbers::pi);
            cairo_set_source_rgb(cr, 0.03, 0.03, 0.03);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    });
    thumb.transformPixels([&](int px, int py, Rgb& c, double&) {
        if (px < kBorder || py < kBorder || px >= width - kBorder || py >= height - kBorder) return;
        c = scaled(c, 1.0 + 0.025 * latticeNoise(px, py, 0x7AB1u));
    });
    return thumb;
}

Raster paintCloseUpCloth(const ArtContext&, int width, int height) {
    Raster out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = (x + 0.5) / width - 0.5;
            const double dy = (y + 0.5) / height - 0.5;
            // The offsets are fractions of the picture, so the falloff is the same at any size:
            // 1.06 in the centre and about 0.95 in the corners.
            const double light = 1.06 - 0.22 * (dx * dx + dy * dy);
            const double fibre =
                0.5 * latticeNoise(x, y, 0xC105u) + 0.5 * valueNoise(x / 3.0, y / 3.0, 0xC106u);
            out.setPixel(x, y, scaled(ui::kCloth, light * (1.0 + 0.035 * fibre)));
        }
    }
    out.markDirty();
    return out;
}

Raster paintBallInHandRegion(const ArtContext&, int width, int height) {
    // Shown at low alpha and also used as a mask, so it fills the whole picture.
    return paintDirect(width, height, [&](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_set_source_rgb(cr, 0.86, 0.92, 1.0);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_clip(cr);
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgb(cr, 0.93, 0.96, 1.0);
        // Each stripe climbs to the right by the picture's full height, so the first starts that
        // far to the left; starting at 0 would leave the upper left corner bare.
        for (double x = -height; x < width; x += 18) {
            cairo_move_to(cr, x, height);
            cairo_line_to(cr, x + height, 0);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
        // The 6-wide line is centred 3 pixels in, so it covers exactly the outer 6 pixels.
        cairo_rectangle(cr, 3, 3, width - 6, height - 6);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    });
}

}  // namespace baize::assetgen
