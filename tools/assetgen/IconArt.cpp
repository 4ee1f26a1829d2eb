// Small icons. Sections: shared shapes (arrows, outlines), table-screen icons, widget icons
// (pixel-exact checkboxes and colour picker), help pictures, money and stars.
#include "IconArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "HandShapes.h"
#include "UiStyle.h"

namespace baize::assetgen {

namespace {

constexpr Rgb kOutline = hexRgb(0x141A22);

// An arrow with its tip at (tipX, tipY), pointing along `angle`, `length` long overall.
void arrowPath(cairo_t* cr, double tipX, double tipY, double angle, double length,
               double shaftWidth, double headWidth, double headLength) {
    // The path is built in a turned frame with the tip at the origin and the tail along negative
    // x. Restoring the matrix afterwards does not move it, since cairo keeps path points already
    // transformed; the caller's line widths stay in its own units.
    cairo_save(cr);
    cairo_translate(cr, tipX, tipY);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, -headLength, -headWidth / 2);
    cairo_line_to(cr, -headLength, -shaftWidth / 2);
    cairo_line_to(cr, -length, -shaftWidth / 2);
    cairo_line_to(cr, -length, shaftWidth / 2);
    cairo_line_to(cr, -headLength, shaftWidth / 2);
    cairo_line_to(cr, -headLength, headWidth / 2);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Uses up the current path. The stroke is twice the wanted width and centred on the edge; the
// white fill then covers its inner half, so `outline` pixels remain outside the shape.
void fillWhiteWithOutline(cairo_t* cr, double outline) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setSource(cr, kOutline, 0.9);
    cairo_set_line_width(cr, outline * 2);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

void triangle(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_close_path(cr);
}

// h is in degrees and must not be negative, because fmod keeps the sign; s and l run from 0 to 1.
// The channels read the same wave at different offsets. For h 0, s 1, l 0.5, red has k = 0 and
// gives 0.5 + 0.5 = 1, while green (k = 8) and blue (k = 4) give 0.5 - 0.5 = 0.
Rgb hslToRgb(double h, double s, double l) {
    auto channel = [&](double n) {
        const double k = std::fmod(n + h / 30.0, 12.0);
        const double a = s * std::min(l, 1 - l);
        return l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {channel(0), channel(8), channel(4)};
}

// (cx, cy) is the centre of the upper face; the edge hangs `thickness` pixels below it.
void coin(cairo_t* cr, double cx, double cy, double rx, double ry, double thickness) {
    // Edge, then face.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_path(cr);
    // The matrix is scaled, so the thickness is divided by ry to come out in pixels. This arc is
    // the lower rim; the next one runs back along the lower half of the face, closing a crescent.
    cairo_arc(cr, 0, thickness / ry, 1, 0, std::numbers::pi);
    cairo_arc_negative(cr, 0, 0, 1, std::numbers::pi, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
    setSource(cr, ui::kGoldDeep);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    // Back to the unscaled matrix before the stroke; otherwise the 0.6 line would be stretched by
    // rx and ry.
    cairo_restore(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - rx, cy - ry, cx + rx, cy + ry);
    addStop(g, 0, ui::kGoldLight);
    addStop(g, 0.6, ui::kGold);
    addStop(g, 1, ui::kGoldDeep);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setSource(cr, hexRgb(0x8A5F12), 0.9);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
}

}  // namespace

// ---- table screen ---------------------------------------------------------------------------

Raster paintTurnChevron(const ArtContext&, int width, int height, int seat) {
    const Rgb colour = seat == 0 ? ui::kGold : hexRgb(0x5EC8F2);
    return paintSupersampled(width, height, 4, [&](cairo_t* cr) {
        const double w = width, h = height;
        // A V pointing down: `top` is the height of its two ends, `depth` how far the point drops
        // below them. The first runs from 0.16h to 0.48h and the second from 0.46h to 0.78h.
        auto chevron = [&](double top, double depth) {
            cairo_new_path(cr);
            cairo_move_to(cr, w * 0.12, top);
            cairo_line_to(cr, w / 2, top + depth);
            cairo_line_to(cr, w * 0.88, top);
        };
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (double top : {h * 0.16, h * 0.46}) {
            // Glow: wide faint strokes under the bright one.
            for (double width2 : {7.5, 5.5}) {
                // Stroking empties the path, so the V is rebuilt for each layer. The layers add
                // up: where the 0.18 and 0.35 strokes overlap, coverage is 1 - 0.82 * 0.65, about
                // 0.47.
                chevron(top, h * 0.32);
                setSource(cr, colour, width2 > 6 ? 0.18 : 0.35);
                cairo_set_line_width(cr, width2);
                cairo_stroke(cr);
            }
            chevron(top, h * 0.32);
            setSource(cr, mix(colour, {1, 1, 1}, 0.35));
            cairo_set_line_width(cr, 3.2);
            cairo_stroke(cr);
        }
    });
}

Raster paintHandIcon(const ArtContext&, int width, int height, HandIcon icon) {
    return paintSupersampled(width, height, 4, [&](cairo_t* cr) {
        const double w = width, h = height;
        switch (icon) {
            case HandIcon::Open:
                // An open hand reaches about 0.55 of its height above the anchor and 0.48 below.
                // At 0.9h that spans roughly 0.07h to 0.99h before the outline, so there is little
                // room to enlarge or lower it.
                drawHand(cr, HandPose::Open, w / 2, h * 0.56, h * 0.9, 0, 1.3);
                break;
            case HandIcon::Move: {
                drawHand(cr, HandPose::Open, w * 0.45, h * 0.58, h * 0.8, 0, 1.2);
                // Four-way arrows: the ball can be moved.
                setSource(cr, ui::kGold);
                for (int k = 0; k < 4; ++k) {
                    // With y down, k = 0, 1, 2, 3 point right, down, left and up. The tips are 5
                    // pixels from the centre and the arrows 4.5 long, so the tails stop half a
                    // pixel short of it.
                    const double a = k * std::numbers::pi / 2;
                    const double cx = w * 0.8, cy = h * 0.22;
                    arrowPath(cr, cx + 5 * std::cos(a), cy + 5 * std::sin(a), a, 4.5, 1.4, 3.6,
                              2.2);
                    cairo_fill(cr);
                }
                break;
            }
            case HandIcon::Done: {
                drawHand(cr, HandPose::Fist, w * 0.45, h * 0.55, h * 0.86, 0, 1.2);
                // No new path is needed here: drawHand ends with a stroke, which leaves the path
                // empty.
                cairo_arc(cr, w * 0.78, h * 0.24, 5.2, 0, 2 * std::numbers::pi);
                setSource(cr, ui::kGreen);
                cairo_fill(cr);
                cairo_move_to(cr, w * 0.78 - 2.6, h * 0.24);
                cairo_line_to(cr, w * 0.78 - 0.6, h * 0.24 + 2.2);
                cairo_line_to(cr, w * 0.78 + 2.8, h * 0.24 - 2.3);
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_set_line_width(cr, 1.5);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
                break;
            }
        }
    });
}

Raster paintDownLeftArrow(const ArtContext&, int width, int height, bool tipAtCorner) {
    return paintSupersampled(width, height, 4, [&](cairo_t* cr) {
        const double w = width, h = height;
        const double outline = std::max(1.0, w / 28.0);
        // With the tip in the corner the margin is just under the outline's width; otherwise it is
        // 12% of the icon's width.
        const double margin = tipAtCorner ? outline * 0.9 : w * 0.12;
        const double tipX = margin, tipY = h - margin;
        // The diagonal between the margins, a little shortened. The direction below is fixed at 45
        // degrees, so the tail heads for the opposite corner only in a square icon.
        const double length = std::hypot(w - 2 * margin, h - 2 * margin) * 0.98;
        arrowPath(cr, tipX, tipY, 3 * std::numbers::pi / 4, length, w * 0.16, w * 0.5, w * 0.36);
        fillWhiteWithOutline(cr, outline);
    });
}

Raster paintCentredArrow(const ArtContext&, int width, int height) {
    return paintSupersampled(width, height, 4, [&](cairo_t* cr) {
        const double w = width;
        const double length = w * 0.86;
        const double a =
            std::numbers::pi / 4;  // down-right: the base direction the pocket rotations assume
        // The tip lies half a length from the centre along the axis, so the arrow's midpoint is
        // the icon's centre and turning the picture about it causes no shift. A width of 50 gives
        // a length of 43 and a tip about 15.2 pixels right of and below the centre.
        const double tipX = w / 2 + std::cos(a) * length / 2;
        const double tipY = height / 2.0 + std::sin(a) * length / 2;
        arrowPath(cr, tipX, tipY, a, length, w * 0.17, w * 0.5, w * 0.34);
        fillWhiteWithOutline(cr, 1.2);
    });
}

Raster paintCloseCross(const ArtContext&, int width, int height, bool hover) {
    return paintSupersampled(width, height, 4, [&](cairo_t* cr) {
        const double w = width, h = height;
        const double r = std::min(w, h) / 2 - 1.5;
        cairo_arc(cr, w / 2, h / 2, r, 0, 2 * std::numbers::pi);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        addStop(g, 0, hover ? hexRgb(0xF05A4C) : ui::kSlateRaised);
        addStop(g, 1, hover ? hexRgb(0xB02820) : ui::kSlateDeep);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        setSource(cr, hover ? hexRgb(0xFFD2CC) : ui::kMuted);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        // Half the cross's extent on each axis. The arms end about 0.59r from the centre and the
        // round caps add 0.12r, which stays inside the ring.
        const double k = r * 0.42;
        cairo_move_to(cr, w / 2 - k, h / 2 - k);
        cairo_line_to(cr, w / 2 + k, h / 2 + k);
        cairo_move_to(cr, w / 2 + k, h / 2 - k);
        cairo_line_to(cr, w / 2 - k, h / 2 + k);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, r * 0.24);
        cairo_stroke(cr);
    });
}

Raster paintRoundIcon(const ArtContext&, int width, int height, RoundIcon icon) {
    return paintSupersampled(width, height, 2, [&](cairo_t* cr) {
        const double w = width, h = height;
        // Leaves 3 pixels, of which the outer half of the 4 pixel ring takes 2.
        const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 3;
        cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
        addStop(g, 0, ui::kSlateRaised);
        addStop(g, 1, ui::kSlateDeep);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        setSource(cr, ui::kSlateEdge);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // Angles from pi to 2 pi are the upper half, as y grows downwards, so this is a faint
        // highlight under the top of the ring.
        cairo_arc(cr, cx, cy, r - 4, std::numbers::pi * 1.1, std::numbers::pi * 1.9);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);

        // Glyph colour for the speech bubble and the cog; the players set their own. The glyphs
        // are in fixed pixels, with parts about 37 from the centre, so they do not shrink with a
        // smaller disc.
        cairo_set_source_rgb(cr, 0.95, 0.96, 0.98);
        switch (icon) {
            case RoundIcon::Speech: {
                cairo_save(cr);
                cairo_translate(cr, cx, cy - 4);
                cairo_scale(cr, 30, 22);
                cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
                cairo_restore(cr);
                cairo_move_to(cr, cx - 16, cy + 10);
                cairo_line_to(cr, cx - 24, cy + 28);
                cairo_line_to(cr, cx - 2, cy + 15);
                cairo_close_path(cr);
                cairo_fill(cr);
                setSource(cr, ui::kSlate);
                for (int k = -1; k <= 1; ++k) {
                    cairo_arc(cr, cx + k * 14, cy - 4, 4.2, 0, 2 * std::numbers::pi);
                    cairo_fill(cr);
                }
                break;
            }
            case RoundIcon::Settings: {
                constexpr int kTeeth = 8;
                const double outer = 31, inner = 24;
                cairo_new_path(cr);
                // A tooth owns 45 degrees, 22.5 either side of a. Its foot spans 21.4 degrees each
                // way at the inner radius and its top 12.4 at the outer, which slopes the flanks.
                // The first line_to acts as a move_to, since the path is empty.
                for (int i = 0; i < kTeeth; ++i) {
                    const double a = i * 2 * std::numbers::pi / kTeeth;
                    const double half = std::numbers::pi / kTeeth;
                    const double t0 = a - half * 0.55, t1 = a + half * 0.55;
                    const double v0 = a - half * 0.95, v1 = a + half * 0.95;
                    cairo_line_to(cr, cx + inner * std::cos(v0), cy + inner * std::sin(v0));
                    cairo_line_to(cr, cx + outer * std::cos(t0), cy + outer * std::sin(t0));
                    cairo_line_to(cr, cx + outer * std::cos(t1), cy + outer * std::sin(t1));
                    cairo_line_to(cr, cx + inner * std::cos(v1), cy + inner * std::sin(v1));
                }
                cairo_close_path(cr);
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx, cy, 10, 0, 2 * std::numbers::pi);
                // Both outlines run clockwise, so the winding rule would fill the hub; even-odd
                // cuts it out and shows the disc.
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                cairo_fill(cr);
                break;
            }
            case RoundIcon::Players: {
                // Head and shoulders in the source colour set beforehand, scaled by s around (x,
                // y). The curve peaks at y + 4s and the head ends at y - 4s, which keeps them
                // apart.
                auto person = [&](double x, double y, double s) {
                    cairo_arc(cr, x, y - 14 * s, 10 * s, 0, 2 * std::numbers::pi);
                    cairo_fill(cr);
                    cairo_move_to(cr, x - 19 * s, y + 22 * s);
                    cairo_curve_to(cr, x - 19 * s, y - 2 * s, x + 19 * s, y - 2 * s, x + 19 * s,
                                   y + 22 * s);
                    cairo_close_path(cr);
                    cairo_fill(cr);
                };
                cairo_set_source_rgb(cr, 0.7, 0.75, 0.82);
                person(cx + 13, cy - 3, 0.85);
                cairo_set_source_rgb(cr, 0.96, 0.97, 0.99);
                // Same centre as the front head, which lies at cy + 4 - 14. The 4 pixel stroke
                // spans radii 11 to 15 and the fill covers it up to 13, leaving a 2 pixel dark rim
                // that parts the two figures.
                cairo_arc(cr, cx - 8, cy - 10, 13, 0, 2 * std::numbers::pi);
                setSource(cr, ui::kSlate);
                cairo_set_line_width(cr, 4);
                cairo_stroke_preserve(cr);
                cairo_set_source_rgb(cr, 0.96, 0.97, 0.99);
                cairo_fill(cr);
                person(cx - 8, cy + 4, 1.0);
                break;
            }
        }
    });
}

Raster paintFullscreenIcon(const ArtContext&, int width, int height, bool hover) {
    return paintSupersampled(width, height, 4, [&](cairo_t* cr) {
        const double w = width, h = height;
        const double m = 4, len = 9;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        // A row holds a corner and the signs that lead inwards from it: {w - m, m, -1, 1} goes
        // left and down.
        const double corners[4][4] = {
            {m, m, 1, 1}, {w - m, m, -1, 1}, {m, h - m, 1, -1}, {w - m, h - m, -1, -1}};
        // All four dark brackets are stroked before the bright ones, so no outline lands on a
        // bright line. One stroke per pass also keeps the 0.85 alpha even where the diagonal meets
        // the arms.
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto& c : corners) {
                cairo_move_to(cr, c[0] + c[2] * len, c[1]);
                cairo_line_to(cr, c[0], c[1]);
                cairo_line_to(cr, c[0], c[1] + c[3] * len);
                cairo_move_to(cr, c[0], c[1]);
                cairo_line_to(cr, c[0] + c[2] * len * 0.75, c[1] + c[3] * len * 0.75);
            }
            if (pass == 0) {
                setSource(cr, kOutline, 0.85);
                cairo_set_line_width(cr, 5);
            } else {
                setSource(cr, hover ? ui::kGold : Rgb{1, 1, 1});
                cairo_set_line_width(cr, 2.6);
            }
            cairo_stroke(cr);
        }
    });
}

Raster paintMouseIcon(const ArtContext&, int width, int height, bool leftButtonLit) {
    return paintSupersampled(width, height, 4, [&](cairo_t* cr) {
        const double w = width, h = height;
        // r is half the body's width, so both ends are full half circles; bh must be at least bw
        // for that.
        const double x = 2, y = 1.5, bw = w - 4, bh = h - 3, r = bw / 2;
        roundedRect(cr, x, y, bw, bh, r);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        addStop(g, 0, hexRgb(0xFFFFFF));
        addStop(g, 1, hexRgb(0xD5DAE1));
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        setSource(cr, kOutline);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        const double split = y + bh * 0.42;
        if (leftButtonLit) {
            // The clip trims the lit rectangle to the rounded body, and restoring lifts it. The
            // gold covers the inner half of the outline on that side, which is why the outline is
            // stroked again afterwards.
            cairo_save(cr);
            roundedRect(cr, x, y, bw, bh, r);
            cairo_clip(cr);
            cairo_rectangle(cr, x, y, bw / 2, split - y);
            setSource(cr, ui::kGold);
            cairo_fill(cr);
            cairo_restore(cr);
            roundedRect(cr, x, y, bw, bh, r);
            setSource(cr, kOutline);
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, x, split);
        cairo_line_to(cr, x + bw, split);
        cairo_move_to(cr, w / 2, y);
        cairo_line_to(cr, w / 2, split);
        setSource(cr, kOutline);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    });
}

Raster paintPowerBar(const ArtContext&, int width, int height) {
    // Revealed from the bottom as power grows, so it fills every pixel.
    Raster out(width, height);
    const Rgb green = hexRgb(0x2DBE4E), yellow = hexRgb(0xF4D03F), red = hexRgb(0xE0352B);
    for (int y = 0; y < height; ++y) {
        const double t = 1.0 - (y + 0.5) / height;  // 0 at the bottom
        const Rgb c = t < 0.5 ? mix(green, yellow, t / 0.5) : mix(yellow, red, (t - 0.5) / 0.5);
        // A darker row every height / 10 rows, counted from the bottom. With 100 rows that is y =
        // 90, 80 and so on to 10, and y > 0 drops the one that would fall on the top row. The
        // height must be at least 10, or the divisor is 0.
        const bool tick = (height - y) % (height / 10) == 0 && y > 0;
        for (int x = 0; x < width; ++x) {
            const double u = (x + 0.5) / width * 2 - 1;  // -1..1 across the bar
            // Rounds the bar like a cylinder lit from the left: the factor is about 0.90 at the
            // left edge, 1.10 in the middle and 0.66 at the right, before the outermost columns
            // are darkened further.
            double shade = 0.78 + 0.32 * std::sqrt(std::max(0.0, 1 - u * u)) - 0.12 * u;
            if (x == 0 || x == width - 1) shade *= 0.7;
            Rgb px = scaled(c, shade);
            if (tick && x > 2 && x < width - 3) px = scaled(px, 0.72);
            out.setPixel(x, y, px);
        }
    }
    out.markDirty();
    return out;
}

Raster paintQuestionMark(const ArtContext& context, int width, int height) {
    return paintSupersampled(width, height, 4, [&](cairo_t* cr) {
        const double w = width, h = height;
        cairo_arc(cr, w / 2, h / 2, w / 2 - 0.8, 0, 2 * std::numbers::pi);
        setSource(cr, ui::kSlateDeep, 0.92);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
        TextStyle style;
        style.face = Face::SansBold;
        style.size = h * 0.72;
        style.colour = {1, 1, 1};
        context.text.draw(cr, "?", style, {0, 0, w, h});
    });
}

// ---- widgets ----------------------------------------------------------------------------

Raster paintCheckbox(const ArtContext&, int width, int height, bool ticked, bool hover) {
    // Shown unsmoothed at 2x: every pixel is set outright, no antialiasing.
    Raster out(width, height);
    const Rgb border = hover ? ui::kGoldDeep : hexRgb(0x4A5768);
    const Rgb fillTop = hover ? hexRgb(0xFFF7E0) : hexRgb(0xF7F9FB);
    const Rgb fillBottom = hover ? hexRgb(0xF4E2B0) : hexRgb(0xD9DEE5);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            // Dividing by height - 1 makes the mix reach exactly 1 in the last row, and needs a
            // box of at least two rows.
            const Rgb fill = mix(fillTop, fillBottom, static_cast<double>(y) / (height - 1));
            out.setPixel(x, y, edge ? border : fill);
        }
    }
    if (ticked) {
        // Two pixels in each of the columns 2 to 9, down to row 8 and up again. The positions are
        // fixed, so the mark clears the border only from 11 by 10 pixels upwards.
        const int tick[][2] = {{2, 5}, {2, 6}, {3, 6}, {3, 7}, {4, 7}, {4, 8}, {5, 7}, {5, 8},
                               {6, 6}, {6, 7}, {7, 5}, {7, 6}, {8, 4}, {8, 5}, {9, 3}, {9, 4}};
        for (const auto& p : tick) {
            // A smaller box drops the pixels that do not fit instead of writing outside the
            // picture.
            if (p[0] < width && p[1] < height) out.setPixel(p[0], p[1], hexRgb(0x1E7A3E));
        }
    }
    out.markDirty();
    return out;
}

Raster paintNumberBoxArrow(const ArtContext&, int width, int height, bool right, bool pressed) {
    return paintSupersampled(width, height, 4, [&](cairo_t* cr) {
        const double w = width, h = height;
        const double tipX = right ? w * 0.84 : w * 0.16;
        const double backX = right ? w * 0.24 : w * 0.76;
        triangle(cr, tipX, h / 2, backX, h * 0.14, backX, h * 0.86);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        if (pressed) {
            addStop(g, 0, ui::kGoldLight);
            addStop(g, 1, ui::kGoldDeep);
        } else {
            addStop(g, 0, hexRgb(0xFFFFFF));
            addStop(g, 1, hexRgb(0xC9D0D9));
        }
        setSource(cr, kOutline);
        // Half of the 4 pixels is covered by the fill, so 2 show outside the triangle. The
        // gradient becomes the source only after this stroke.
        cairo_set_line_width(cr, 4);
        cairo_stroke_preserve(cr);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    });
}

Raster paintColourPicker(const ArtContext&, int width, int height) {
    // Read pixel by pixel for the chat colour: flat opaque 8x8 cells, no smoothing. Eleven
    // hue columns from light to dark rows, then a grey column from white to black.
    constexpr int kCell = 8;
    // Whole cells only: pixels left over at the right or bottom are not set here. At least two
    // rows are needed, as the grey column divides by rows - 1.
    const int columns = width / kCell, rows = height / kCell;
    Raster out(width, height);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            Rgb c;
            if (col == columns - 1) {
                const double v = 1.0 - static_cast<double>(row) / (rows - 1);
                c = {v, v, v};
            } else {
                // Dividing by the number of hue columns stops short of 360, so red is not
                // repeated: with 12 columns the hues are 360 / 11, about 32.7 degrees, apart.
                const double hue = col * 360.0 / (columns - 1);
                // Row 0 gives 0.86 and row 9 gives 0.005; row 10 would go below 0, so ten rows are
                // the most this formula holds.
                const double light = 0.86 - row * 0.095;
                c = hslToRgb(hue, 0.85, light);
            }
            for (int y = 0; y < kCell; ++y) {
                for (int x = 0; x < kCell; ++x) out.setPixel(col * kCell + x, row * kCell + y, c);
            }
        }
    }
    out.markDirty();
    return out;
}

// ---- help ---------------------------------------------------------------------------------

Raster paintPointingFinger(const ArtContext&, int width, int height) {
    return paintSupersampled(width, height, 4, [&](cairo_t* cr) {
        // The fingertip sits on the point paintPressRings uses as its centre, so the two pictures
        // line up when laid over each other at the same origin. The hand ends 0.98 of its height
        // below the tip, just over 2 pixels above the lower edge.
        drawHand(cr, HandPose::Pointing, kPressPointX, kPressPointY, height - kPressPointY - 2, 0,
                 1.8);
    });
}

Raster paintPressRings(const ArtContext&, int width, int height) {
    return paintSupersampled(width, height, 4, [&](cairo_t* cr) {
        const double radii[] = {6, 11.5, 17};
        const double alphas[] = {0.95, 0.7, 0.4};
        // The rings fade outwards. The black stroke is 3.6 wide and the white one 2, so 0.8 pixels
        // of shadow show on either side and set the ring off from a light background.
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, kPressPointX, kPressPointY, radii[i], 0, 2 * std::numbers::pi);
            cairo_set_source_rgba(cr, 0, 0, 0, alphas[i] * 0.35);
            cairo_set_line_width(cr, 3.6);
            cairo_stroke_preserve(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, alphas[i]);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    });
}

Raster paintTapBadge(const ArtContext& context, int width, int height) {
    return paintSupersampled(width, height, 2, [&](cairo_t* cr) {
        const double w = width, h = height;
        cairo_arc(cr, w / 2, h / 2, w / 2 - 3, 0, 2 * std::numbers::pi);
        cairo_pattern_t* g = goldGradient(0, h);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        setSource(cr, hexRgb(0x7A5410));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // A ring round the fingertip: same centre as the hand's anchor below, and drawn first so
        // that the finger covers part of it.
        cairo_arc(cr, w / 2, h * 0.22, 8, 0, 2 * std::numbers::pi);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // The cuff ends at 0.22h + 0.98 * 0.44h, about 0.65h, which leaves the text its strip from
        // 0.69h.
        drawHand(cr, HandPose::Pointing, w / 2, h * 0.22, h * 0.44, 0, 2);
        TextStyle style;
        style.face = Face::Condensed;
        style.size = 17;
        style.colour = ui::kInk;
        context.text.draw(cr, "TAP ME", style, {w * 0.2, h * 0.69, w * 0.6, h * 0.14});
    });
}

// ---- stars and money ------------------------------------------------------------------------

Raster paintSparkle(const ArtContext&, int width, int height, bool gold) {
    return paintSupersampled(width, height, 4, [&](cairo_t* cr) {
        const double w = width, h = height;
        const double cx = w / 2, cy = h / 2;
        cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, w / 2);
        const Rgb glowColour = gold ? ui::kGold : ui::kGrey;
        addStop(glow, 0, glowColour, 0.55);
        addStop(glow, 1, glowColour, 0);
        cairo_arc(cr, cx, cy, w / 2, 0, 2 * std::numbers::pi);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        // A four-point sparkle with concave sides.
        const double R = w * 0.47, k = w * 0.09;
        // The control points sit close to the centre, which pulls the sides inwards. At a width of
        // 100 the tips are 47 from the centre, but halfway between two tips the curve is only
        // about 14.5 away.
        cairo_move_to(cr, cx, cy - R);
        cairo_curve_to(cr, cx + k * 0.3, cy - k, cx + k, cy - k * 0.3, cx + R, cy);
        cairo_curve_to(cr, cx + k, cy + k * 0.3, cx + k * 0.3, cy + k, cx, cy + R);
        cairo_curve_to(cr, cx - k * 0.3, cy + k, cx - k, cy + k * 0.3, cx - R, cy);
        cairo_curve_to(cr, cx - k, cy - k * 0.3, cx - k * 0.3, cy - k, cx, cy - R);
        cairo_close_path(cr);
        cairo_pattern_t* body = cairo_pattern_create_radial(cx, cy, 0, cx, cy, R);
        if (gold) {
            addStop(body, 0, {1, 1, 0.92});
            addStop(body, 0.35, ui::kGoldLight);
            addStop(body, 1, ui::kGoldDeep);
        } else {
            addStop(body, 0, {0.97, 0.97, 0.97});
            addStop(body, 0.35, hexRgb(0xC4C9D0));
            addStop(body, 1, hexRgb(0x6E757E));
        }
        cairo_set_source(cr, body);
        cairo_fill(cr);
        cairo_pattern_destroy(body);
    });
}

Raster paintCoinStack(const ArtContext&, int width, int height, int level) {
    // Coins per stack for bet sizes from the smallest to the largest.
    static const std::vector<std::vector<int>> kStacks = {{1},    {3},       {5},      {3, 5},
                                                          {5, 7}, {4, 7, 5}, {7, 9, 8}};
    // Levels outside 0 to 6 take the nearest end. The 6 is the last index of the table and has to
    // change with its length.
    const std::vector<int>& stacks = kStacks[std::clamp(level, 0, 6)];
    return paintSupersampled(width, height, 4, [&](cairo_t* cr) {
        const double rx = 6.2, ry = 2.6, step = 2.0;
        // Distance between neighbouring centres. Coins are 12.4 wide, so adjacent stacks overlap
        // and the painting order matters.
        const double spread = stacks.size() == 1 ? 0 : (stacks.size() == 2 ? 10 : 9.5);
        // Centres the group: three stacks in a width of 40 stand at 10.5, 20 and 29.5.
        const double first = width / 2.0 - spread * (stacks.size() - 1) / 2.0;
        // Back stacks first so front ones overlap them.
        std::vector<std::size_t> order(stacks.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        if (stacks.size() == 3) order = {0, 2, 1};
        for (std::size_t i : order) {
            const double cx = first + spread * i;
            // The middle one of three, painted last, also stands a pixel lower, which makes it
            // look nearer.
            const double base = height - ry - 1.5 - (stacks.size() == 3 && i == 1 ? 0 : 1.0);
            // Bottom coin first. The step equals the thickness, so a further coin leaves just the
            // edge of the one below in view; nine coins put the top face 16 pixels above the
            // first.
            for (int c = 0; c < stacks[i]; ++c) coin(cr, cx, base - c * step, rx, ry, step);
        }
    });
}

Raster paintBetArrow(const ArtContext&, int width, int height) {
    return paintSupersampled(width, height, 4, [&](cairo_t* cr) {
        const double w = width, h = height;
        triangle(cr, w * 0.18, h / 2, w * 0.8, h * 0.14, w * 0.8, h * 0.86);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setSource(cr, hexRgb(0x6B4A0C));
        cairo_set_line_width(cr, 2);
        cairo_stroke_preserve(cr);
        cairo_pattern_t* g = goldGradient(0, h);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    });
}

Raster paintSizeArrow(const ArtContext&, int width, int height, bool up) {
    return paintSupersampled(width, height, 4, [&](cairo_t* cr) {
        const double w = width, h = height;
        if (up) {
            // The two cases are mirror images about the middle height, 0.12 against 0.88.
            triangle(cr, w / 2, h * 0.12, w * 0.86, h * 0.88, w * 0.14, h * 0.88);
        } else {
            triangle(cr, w / 2, h * 0.88, w * 0.86, h * 0.12, w * 0.14, h * 0.12);
        }
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setSource(cr, kOutline);
        cairo_set_line_width(cr, 2);
        // The path is kept for the fill, which hides the inner half of the stroke and leaves 1
        // pixel outside.
        cairo_stroke_preserve(cr);
        cairo_set_source_rgb(cr, 0.96, 0.97, 0.99);
        cairo_fill(cr);
    });
}

}  // namespace baize::assetgen
