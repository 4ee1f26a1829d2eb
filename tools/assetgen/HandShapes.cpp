/*
 * Builds a cartoon glove from overlapping rounded boxes and round-ended bars and paints it with
 * cairo. partsFor picks the geometry for a pose in fractions of the hand's height; boxPath and
 * capsulePath append shapes to the current path; drawHand shifts, turns and scales the context so
 * those fractions land in pixels around the anchor. The painting order carries the effect:
 * outlines, then one fill over them, then creases. The caller's graphics state is saved and
 * restored, but its pending path is discarded.
 */
#include "HandShapes.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace baize::assetgen {

namespace {

struct Capsule {
    double x0, y0, x1, y1, radius;
};

// (x, y) is the top left corner. r may be at most half the shorter side, or the corner arcs in
// boxPath run past each other.
struct RoundBox {
    double x, y, w, h, r;
};

// Two half circles, joined by the straight lines cairo adds between arcs. For a bar pointing
// straight down a is pi/2, so the first cap sweeps from 0 to pi, round the lower end.
void capsulePath(cairo_t* cr, const Capsule& c) {
    const double a = std::atan2(c.y1 - c.y0, c.x1 - c.x0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x1, c.y1, c.radius, a - std::numbers::pi / 2, a + std::numbers::pi / 2);
    cairo_arc(cr, c.x0, c.y0, c.radius, a + std::numbers::pi / 2, a + 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

// The arcs run clockwise, as in capsulePath, so overlapping shapes add to the winding count
// instead of cancelling.
void boxPath(cairo_t* cr, const RoundBox& b) {
    // Without a fresh sub-path the first arc would be tied by a line to the previous shape.
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.x + b.w - b.r, b.y + b.r, b.r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, b.x + b.w - b.r, b.y + b.h - b.r, b.r, 0, std::numbers::pi / 2);
    cairo_arc(cr, b.x + b.r, b.y + b.h - b.r, b.r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, b.x + b.r, b.y + b.r, b.r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

// Hand parts in units of the hand's height, y down; the origin is the pose's anchor.
struct HandParts {
    std::vector<RoundBox> boxes;
    std::vector<Capsule> capsules;
    std::vector<Capsule> creases;  // drawn as thin lines (radius unused)
};

HandParts partsFor(HandPose pose) {
    HandParts p;
    switch (pose) {
        case HandPose::Open:
            p.boxes = {{-0.26, -0.08, 0.52, 0.40, 0.12}, {-0.17, 0.26, 0.34, 0.22, 0.04}};
            p.capsules = {{-0.19, -0.02, -0.25, -0.30, 0.065},
                          {-0.07, -0.04, -0.08, -0.45, 0.068},
                          {0.06, -0.04, 0.07, -0.48, 0.068},
                          {0.18, -0.02, 0.21, -0.38, 0.065},
                          {0.20, 0.20, 0.42, -0.03, 0.07}};
            p.creases = {{-0.13, 0.0, -0.13, -0.08, 0},
                         {0.0, 0.0, 0.0, -0.08, 0},
                         {0.12, 0.0, 0.12, -0.08, 0}};
            break;
        // The finger's upper end is at y = 0.075 with radius 0.075, which puts the fingertip
        // exactly on the anchor at y = 0.
        case HandPose::Pointing:
            // Index finger from the anchor down into the fist; the other fingers curl over
            // the palm as knuckles and the thumb folds along its left side.
            p.capsules = {{0.0, 0.075, 0.0, 0.40, 0.075}, {-0.13, 0.58, -0.17, 0.40, 0.068}};
            p.boxes = {{-0.10, 0.34, 0.44, 0.40, 0.13},
                       {0.06, 0.30, 0.115, 0.19, 0.055},
                       {0.165, 0.31, 0.11, 0.18, 0.05},
                       {0.265, 0.34, 0.095, 0.16, 0.045},
                       {-0.03, 0.70, 0.32, 0.28, 0.04}};
            p.creases = {{0.0, 0.26, 0.0, 0.36, 0},
                         {0.17, 0.40, 0.17, 0.46, 0},
                         {0.27, 0.42, 0.27, 0.48, 0}};
            break;
        case HandPose::Fist:
            p.boxes = {{-0.26, -0.18, 0.52, 0.46, 0.14},  {-0.25, -0.30, 0.14, 0.20, 0.065},
                       {-0.12, -0.33, 0.14, 0.22, 0.065}, {0.01, -0.33, 0.14, 0.22, 0.065},
                       {0.13, -0.29, 0.13, 0.19, 0.06},   {-0.16, 0.24, 0.32, 0.24, 0.04}};
            p.capsules = {{0.22, 0.15, 0.02, -0.02, 0.07}};
            p.creases = {{-0.12, -0.16, -0.12, -0.08, 0},
                         {0.01, -0.16, 0.01, -0.08, 0},
                         {0.13, -0.15, 0.13, -0.08, 0}};
            break;
    }
    return p;
}

}  // namespace

void drawHand(cairo_t* cr, HandPose pose, double anchorX, double anchorY, double height,
              double angle, double outlineWidth) {
    const HandParts parts = partsFor(pose);
    cairo_save(cr);
    cairo_translate(cr, anchorX, anchorY);
    cairo_rotate(cr, angle);
    cairo_scale(cr, height, height);
    auto allShapes = [&]() {
        cairo_new_path(cr);
        for (const RoundBox& b : parts.boxes) boxPath(cr, b);
        for (const Capsule& c : parts.capsules) capsulePath(cr, c);
    };
    // Line widths go through the scale too, so pixels are divided by height first, which must not
    // be zero.
    const double line = outlineWidth / height;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The shapes overlap, so each is stroked on its own before all are filled: one outline.
    for (const RoundBox& b : parts.boxes) {
        cairo_new_path(cr);
        boxPath(cr, b);
        cairo_set_source_rgb(cr, 0.11, 0.13, 0.17);
        // Doubled because the stroke straddles the edge and the later fill hides its inner half.
        cairo_set_line_width(cr, line * 2);
        cairo_stroke(cr);
    }
    for (const Capsule& c : parts.capsules) {
        cairo_new_path(cr);
        capsulePath(cr, c);
        cairo_set_source_rgb(cr, 0.11, 0.13, 0.17);
        cairo_set_line_width(cr, line * 2);
        cairo_stroke(cr);
    }
    allShapes();
    // Even-odd would leave holes where two shapes overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_pattern_t* glove = cairo_pattern_create_linear(0.3, -0.5, -0.3, 0.5);
    cairo_pattern_add_color_stop_rgb(glove, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(glove, 1, 0.84, 0.87, 0.91);
    cairo_set_source(cr, glove);
    cairo_fill(cr);
    cairo_pattern_destroy(glove);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, line * 0.7);
    cairo_set_source_rgba(cr, 0.11, 0.13, 0.17, 0.6);
    for (const Capsule& c : parts.creases) {
        cairo_move_to(cr, c.x0, c.y0);
        cairo_line_to(cr, c.x1, c.y1);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace baize::assetgen
