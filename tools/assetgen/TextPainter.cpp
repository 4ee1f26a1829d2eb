/*
 * Lays out a string with pango, shrinks it until its ink fits a box and hands the glyph outlines
 * to cairo. The constructor builds one fontconfig setup, font map and context and keeps a
 * description without a size for each face; later calls make short-lived layouts from them. draw()
 * and path() share place() for size and position, while inkBounds() and pathAtOrigin() take the
 * style's size as it stands. Every layout first retunes the shared context to the given cairo_t,
 * even in const methods.
 */
#include "TextPainter.h"

#include <map>
#include <stdexcept>
#include <string>

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

namespace baize::assetgen {

struct TextPainter::Impl {
    FcConfig* config = nullptr;
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    std::map<Face, PangoFontDescription*> faces;

    // Also runs when the constructor throws half-way, since impl_ is already built by then; hence
    // the null checks.
    ~Impl() {
        for (auto& [face, desc] : faces) pango_font_description_free(desc);
        if (context) g_object_unref(context);
        if (fontMap) g_object_unref(fontMap);
        if (config) FcConfigDestroy(config);
    }

    // Whoever calls place() owns the layout reference and must unref it. x and y place the
    // layout's top-left, not its baseline.
    struct Placed {
        PangoLayout* layout;
        double x;
        double y;
        double size;
    };

    // The caller owns the returned layout. A face that was given no file makes at() throw
    // std::out_of_range.
    PangoLayout* makeLayout(cairo_t* cr, std::string_view text, const TextStyle& style,
                            double size) const {
        pango_cairo_update_context(cr, context);
        PangoLayout* layout = pango_layout_new(context);
        PangoFontDescription* desc = pango_font_description_copy(faces.at(style.face));
        // Set on a copy, because the descriptions in faces serve every call. An absolute size is
        // in device units, not points, so resolution plays no part: 16 becomes 16384 Pango units.
        pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
        pango_layout_set_font_description(layout, desc);
        pango_font_description_free(desc);
        if (style.letterSpacing != 0) {
            PangoAttrList* attrs = pango_attr_list_new();
            pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(
                                              static_cast<int>(style.letterSpacing * PANGO_SCALE)));
            pango_layout_set_attributes(layout, attrs);
            pango_attr_list_unref(attrs);
        }
        // The length is passed because a string_view need not end in a null.
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        return layout;
    }

    // Height of a capital above the baseline at this size, for optical vertical centring.
    double capHeight(cairo_t* cr, const TextStyle& style, double size) const {
        PangoLayout* probe = makeLayout(cr, "H", style, size);
        PangoRectangle ink;
        pango_layout_get_extents(probe, &ink, nullptr);
        const double baseline = pango_layout_get_baseline(probe) / double(PANGO_SCALE);
        g_object_unref(probe);
        // Both values count down from the layout's top: a baseline at 15 and ink starting at 4
        // give a capital 11 high.
        return baseline - ink.y / double(PANGO_SCALE);
    }

    Placed place(cairo_t* cr, std::string_view text, const TextStyle& style,
                 const TextBox& box) const {
        double size = style.size;
        PangoLayout* layout = nullptr;
        // One correction may not be enough: letter spacing keeps its pixels while the glyphs
        // shrink, so the width falls more slowly than the size. Each pass therefore lays the text
        // out anew and measures it.
        for (int attempt = 0; attempt < 6; ++attempt) {
            if (layout) g_object_unref(layout);
            layout = makeLayout(cr, text, style, size);
            PangoRectangle ink;
            PangoRectangle logical;
            pango_layout_get_extents(layout, &ink, &logical);
            const double width = ink.width / double(PANGO_SCALE);
            const double height = capHeight(cr, style, size);
            double shrink = 1.0;
            // A box side of 0 sets no limit in that direction.
            if (box.w > 0 && width > box.w) shrink = box.w / width;
            if (box.h > 0 && height > box.h * 0.9) shrink = std::min(shrink, box.h * 0.9 / height);
            if (shrink >= 0.999) break;
            // The extra 0.995 lands just under the limit: size 30 with ink 150 wide in a box of
            // 100 becomes about 19.9.
            size *= shrink * 0.995;
        }
        PangoRectangle ink;
        pango_layout_get_extents(layout, &ink, nullptr);
        const double inkX = ink.x / double(PANGO_SCALE);
        const double inkW = ink.width / double(PANGO_SCALE);
        // Aligns the ink, not the advance box. With box.x 10, box.w 100, inkX 1 and inkW 60,
        // centring gives x = 29, so the ink spans 30 to 90.
        double x = box.x - inkX;
        if (style.align == Align::Centre) x += (box.w - inkW) / 2;
        if (style.align == Align::Right) x += box.w - inkW;
        const double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
        const double cap = capHeight(cr, style, size);
        // Puts the middle of a capital on the box's middle, whatever descenders the text has. For
        // a box 40 high at y 0, cap 12 and baseline 17 give y = 9: the baseline falls at 26 and
        // the cap top at 14.
        const double y = box.y + box.h / 2 + cap / 2 - baseline;
        return {layout, x, y, size};
    }
};

TextPainter::TextPainter(const std::vector<FaceFile>& faces) : impl_(std::make_unique<Impl>()) {
    // Starts empty, so only the files added below can be found.
    impl_->config = FcConfigCreate();
    for (const FaceFile& f : faces) {
        const auto* file = reinterpret_cast<const FcChar8*>(f.file.c_str());
        if (!FcConfigAppFontAddFile(impl_->config, file)) {
            throw std::runtime_error("fontconfig cannot read " + f.file.string());
        }
        int count = 0;
        FcPattern* pattern = FcFreeTypeQuery(file, 0, nullptr, &count);
        if (!pattern) throw std::runtime_error("not a font file: " + f.file.string());
        // FALSE leaves the size out of the description; makeLayout() sets it for each layout.
        impl_->faces[f.face] = pango_fc_font_description_from_pattern(pattern, FALSE);
        FcPatternDestroy(pattern);
    }
    // A new map rather than pango's shared default, so the config set on it stays private. It must
    // be the FreeType kind for the PANGO_FC_FONT_MAP cast to hold.
    impl_->fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!impl_->fontMap) throw std::runtime_error("pango has no FreeType font map");
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(impl_->fontMap), impl_->config);
    impl_->context = pango_font_map_create_context(impl_->fontMap);

    // Unhinted outlines at fractional positions: the same shapes at every size and scale.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(impl_->context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(impl_->context, FALSE);
}

// Defined here because unique_ptr needs the complete Impl to delete it.
TextPainter::~TextPainter() = default;

double TextPainter::path(cairo_t* cr, std::string_view text, const TextStyle& style,
                         const TextBox& box) const {
    const Impl::Placed placed = impl_->place(cr, text, style, box);
    cairo_move_to(cr, placed.x, placed.y);
    pango_cairo_layout_path(cr, placed.layout);
    g_object_unref(placed.layout);
    return placed.size;
}

double TextPainter::draw(cairo_t* cr, std::string_view text, const TextStyle& style,
                         const TextBox& box) const {
    const Impl::Placed placed = impl_->place(cr, text, style, box);
    // Covers the source and line settings but not the current path: a path the caller had begun is
    // dropped below.
    cairo_save(cr);
    if (style.shadowOffset > 0) {
        // A few offset copies at low alpha read as a soft shadow without a blur pass.
        const double o = style.shadowOffset;
        const double offsets[][2] = {{o, o}, {o * 0.6, o * 1.3}, {o * 1.3, o * 0.6}};
        for (const auto& d : offsets) {
            cairo_new_path(cr);
            cairo_move_to(cr, placed.x + d[0], placed.y + d[1]);
            pango_cairo_layout_path(cr, placed.layout);
            // The copies overlap, so each gets half the alpha: without an outline, 0.45 gives
            // 0.225 each and about 0.53 where all three meet.
            cairo_set_source_rgba(cr, 0, 0, 0, style.shadowAlpha / 2);
            if (style.outlineWidth > 0) {
                cairo_set_line_width(cr, style.outlineWidth * 2);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke_preserve(cr);
            }
            cairo_fill(cr);
        }
    }
    cairo_new_path(cr);
    cairo_move_to(cr, placed.x, placed.y);
    pango_cairo_layout_path(cr, placed.layout);
    if (style.outlineWidth > 0) {
        setSource(cr, style.outlineColour, style.alpha);
        // A stroke straddles the path, so twice the width leaves outlineWidth showing outside once
        // the fill covers the inner half. Round joins keep sharp glyph corners from growing
        // spikes.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setSource(cr, style.colour, style.alpha);
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(placed.layout);
    return placed.size;
}

// Leaves outline and shadow out of the bounds; x and y are seldom 0, as ink rarely starts at the
// layout's corner.
TextBox TextPainter::inkBounds(cairo_t* cr, std::string_view text, const TextStyle& style) const {
    PangoLayout* layout = impl_->makeLayout(cr, text, style, style.size);
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    g_object_unref(layout);
    return {ink.x / double(PANGO_SCALE), ink.y / double(PANGO_SCALE),
            ink.width / double(PANGO_SCALE), ink.height / double(PANGO_SCALE)};
}

void TextPainter::pathAtOrigin(cairo_t* cr, std::string_view text, const TextStyle& style) const {
    PangoLayout* layout = impl_->makeLayout(cr, text, style, style.size);
    cairo_move_to(cr, 0, 0);
    pango_cairo_layout_path(cr, layout);
    g_object_unref(layout);
}

}  // namespace baize::assetgen
