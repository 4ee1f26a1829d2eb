/*
 * Builds cairo outlines for rounded rectangles and stars, and paints panels and gold frames from
 * them. The outline functions only append to the current path; fillPanel() and goldTrim() paint it
 * and restore cr's settings, but expect no path to be pending, as it would be painted too.
 */
#include "UiStyle.h"

#include <cmath>
#include <numbers>

namespace baize::assetgen {

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps opposite corners from overlapping: 100 x 20 with r 15 gets r 10, a pill.
    r = std::min(r, std::min(w, h) / 2);
    // Stops cairo from joining an earlier current point to the first arc. The straight sides come
    // from cairo_arc linking each arc to the last.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        // The quarter turn back points the first tip up; with 5 points the vertices then follow
        // every 36 degrees.
        const double a = rotation - std::numbers::pi / 2 + i * std::numbers::pi / points;
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

cairo_pattern_t* goldGradient(double y0, double y1) {
    // The caller owns the pattern and must destroy it; cairo_set_source holds its own reference.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(g, 0.0, ui::kGoldLight);
    addStop(g, 0.45, ui::kGold);
    addStop(g, 1.0, ui::kGoldDeep);
    return g;
}

void fillPanel(cairo_t* cr, double x, double y, double w, double h, double radius) {
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, radius);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(g, 0.0, ui::kSlateRaised);
    addStop(g, 0.35, ui::kSlate);
    addStop(g, 1.0, ui::kSlateDeep);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setSource(cr, ui::kSlateEdge);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A hairline of light along the top edge lifts the panel off the table.
    roundedRect(cr, x + 2, y + 2, w - 4, h - 4, std::max(0.0, radius - 2));
    // Fades out within 40 units and stays transparent below, so the full outline stroked here
    // shows only near the top.
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, y, 0, y + std::min(h, 40.0));
    cairo_pattern_add_color_stop_rgba(rim, 0, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(rim, 1, 1, 1, 1, 0);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    cairo_restore(cr);
}

void goldTrim(cairo_t* cr, double x, double y, double w, double h, double radius) {
    cairo_save(cr);
    // Nothing is inset here: the 1.5 line straddles the given edge.
    roundedRect(cr, x, y, w, h, radius);
    cairo_pattern_t* g = goldGradient(y, y + h);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

}  // namespace baize::assetgen
