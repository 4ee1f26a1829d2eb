// Baked text: lays out and draws strings with pango from the font files handed to the
// generator, through a private fontconfig setup so the machine's own font configuration
// never changes a picture. Not thread-safe: each worker thread owns one painter.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include <cairo.h>

#include "Colour.h"

namespace baize::assetgen {

// The typefaces the pictures use, named by their role in the look.
enum class Face {
    Condensed,  // heavy condensed sans: button labels, headings
    Script,     // the title script
    ScriptBold,
    Sans,      // plain sans for captions
    SansBold,  // also the digits on the balls
};

struct FaceFile {
    Face face;
    std::filesystem::path file;
};

enum class Align { Left, Centre, Right };

struct TextBox {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

struct TextStyle {
    Face face = Face::Condensed;
    double size = 16;  // em size in pixels, shrunk to fit the box when needed
    Rgb colour{1, 1, 1};
    double alpha = 1;
    Align align = Align::Centre;
    double outlineWidth = 0;  // stroked under the fill
    Rgb outlineColour{0, 0, 0};
    double shadowOffset = 0;  // drop shadow down-right, blurred by a few offset copies
    double shadowAlpha = 0.45;
    double letterSpacing = 0;  // extra pixels between letters
};

class TextPainter {
public:
    explicit TextPainter(const std::vector<FaceFile>& faces);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Draws one line centred vertically on its capital height inside the box, aligned
    // horizontally as the style says, shrinking the size until it fits. Returns the size used.
    double draw(cairo_t* cr, std::string_view text, const TextStyle& style,
                const TextBox& box) const;

    // Adds the text outline to cr's current path, placed as draw() would place it, so the
    // caller can fill it with a gradient. Returns the size used.
    double path(cairo_t* cr, std::string_view text, const TextStyle& style,
                const TextBox& box) const;

    // Ink bounds of the text at the style's size, relative to the layout's top-left.
    TextBox inkBounds(cairo_t* cr, std::string_view text, const TextStyle& style) const;

    // Adds the text outline at the style's size with the layout's top-left at (0, 0), for
    // callers that place and scale glyphs themselves (numbers on balls).
    void pathAtOrigin(cairo_t* cr, std::string_view text, const TextStyle& style) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace baize::assetgen
