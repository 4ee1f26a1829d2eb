/*
 * Paints button faces and the store tab as vector shapes, with the label on top where there is
 * one. Both button painters go through drawFace, which layers body gradient, accent strip, border
 * and gloss in that order, so looks and accents differ only in colours and strengths. The store
 * tab has a path of its own.
 */
#include "ButtonArt.h"

#include <algorithm>
#include <numbers>

#include "UiStyle.h"

namespace baize::assetgen {

namespace {

// Each layer covers part of the one before: the border hides the strip's outer edge, and the gloss
// lies over both.
void drawFace(cairo_t* cr, double w, double h, ButtonLook look, ButtonAccent accent) {
    // Corners grow with the height up to a cap: 40 px gives 8.8, 60 px would give 13.2 and stays
    // at 12.
    const double radius = std::min(12.0, h * 0.22);
    const double inset = 1.0;
    Rgb top, bottom, border;
    switch (look) {
        case ButtonLook::Normal:
            top = hexRgb(0xFBFCFD);
            bottom = hexRgb(0xD3D9E1);
            border = hexRgb(0x6F7C8C);
            break;
        case ButtonLook::Hover:
            top = hexRgb(0xFFFFFF);
            bottom = hexRgb(0xE7EDF4);
            border = ui::kGoldDeep;
            break;
        case ButtonLook::Inactive:
            top = hexRgb(0xC9CDD2);
            bottom = hexRgb(0xADB2B8);
            border = hexRgb(0x8A9098);
            break;
    }
    roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, radius);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(g, 0.0, top);
    // Only 35 % of the colour change falls in the upper half, so the face stays light for longer
    // and darkens faster below.
    addStop(g, 0.5, mix(top, bottom, 0.35));
    addStop(g, 1.0, bottom);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);

    // The fill above kept its path; it is dropped here so that it cannot join the shapes that
    // follow.
    cairo_new_path(cr);
    if (accent != ButtonAccent::Plain && look != ButtonLook::Inactive) {
        const Rgb colour = accent == ButtonAccent::Gold    ? ui::kGold
                           : accent == ButtonAccent::Green ? ui::kGreen
                                                           : ui::kBlue;
        // The clip makes the straight strip follow the rounded bottom corners; restore lifts it
        // before the border is stroked, which would otherwise lose its outer part.
        cairo_save(cr);
        roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, radius);
        cairo_clip(cr);
        const double strip = std::max(2.0, h * 0.09);
        cairo_rectangle(cr, 0, h - inset - strip, w, strip);
        cairo_pattern_t* s = cairo_pattern_create_linear(0, h - strip, 0, h);
        addStop(s, 0, mix(colour, {1, 1, 1}, 0.2));
        addStop(s, 1, scaled(colour, 0.8));
        cairo_set_source(cr, s);
        cairo_fill(cr);
        cairo_pattern_destroy(s);
        cairo_restore(cr);
    }

    // The outline is built afresh because cairo_fill and cairo_new_path leave no path behind.
    roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, radius);
    setSource(cr, border);
    cairo_set_line_width(cr, look == ButtonLook::Hover ? 2.0 : 1.3);
    cairo_stroke(cr);
    // Glossy top edge.
    roundedRect(cr, inset + 1.5, inset + 1.2, w - 2 * inset - 3, h * 0.45,
                std::max(1.0, radius - 1.5));
    // White fading to clear at half the height; an inactive button gets a much weaker shine.
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, inset, 0, h * 0.5);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, look == ButtonLook::Inactive ? 0.25 : 0.7);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
}

}  // namespace

Raster paintLabelButton(const ArtContext& context, int width, int height, const std::string& label,
                        ButtonLook look, ButtonAccent accent, double labelShare) {
    return paintSupersampled(width, height, 2, [&](cairo_t* cr) {
        drawFace(cr, width, height, look, accent);
        TextStyle style;
        style.face = Face::Condensed;
        // The clamp keeps labels legible and modest: at a share of 0.46 a height of 40 gives 18.4,
        // while 100 would give 46 and is cut to 34.
        style.size = std::clamp(height * labelShare, 12.0, 34.0);
        style.colour = look == ButtonLook::Inactive ? hexRgb(0x666666) : ui::kInk;
        // Room for the strip is kept even when the look is Inactive and drawFace leaves it out, so
        // the label box is the same in each look of a button.
        const double strip = accent != ButtonAccent::Plain ? std::max(2.0, height * 0.09) : 0.0;
        const double padX = std::max(6.0, height * 0.28);
        context.text.draw(cr, label, style, {padX, 2, width - 2 * padX, height - 4 - strip});
    });
}

Raster paintPlainButton(const ArtContext&, int width, int height, ButtonLook look) {
    return paintSupersampled(width, height, 2, [&](cairo_t* cr) {
        drawFace(cr, width, height, look, ButtonAccent::Plain);
    });
}

Raster paintStoreTab(const ArtContext& context, int width, int height, bool hover) {
    return paintSupersampled(width, height, 2, [&](cairo_t* cr) {
        const double r = 9;
        const double w = width, h = height;
        cairo_new_path(cr);
        cairo_move_to(cr, 1, h);
        // Angles grow clockwise because y points down: this arc runs from the left side to the
        // top, the next from the top to the right side. Cairo adds the straight lines between
        // them, and the bottom corners stay square.
        cairo_arc(cr, 1 + r, 1 + r, r, std::numbers::pi, 1.5 * std::numbers::pi);
        cairo_arc(cr, w - 1 - r, 1 + r, r, 1.5 * std::numbers::pi, 2 * std::numbers::pi);
        cairo_line_to(cr, w - 1, h);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        addStop(g, 0, hover ? hexRgb(0x455468) : ui::kSlateRaised);
        // On hover the gradient moves up one step: its lower end takes the colour that the upper
        // end has at rest.
        addStop(g, 1, hover ? ui::kSlateRaised : ui::kSlate);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        setSource(cr, hover ? ui::kGold : ui::kSlateEdge);
        cairo_set_line_width(cr, hover ? 2 : 1.5);
        cairo_stroke(cr);
        TextStyle style;
        style.face = Face::Condensed;
        style.size = h * 0.55;
        style.letterSpacing = 2;
        style.colour = hover ? ui::kGoldLight : ui::kGold;
        style.shadowOffset = 1;
        context.text.draw(cr, "STORE", style, {8, 3, w - 16, h - 4});
    });
}

}  // namespace baize::assetgen
