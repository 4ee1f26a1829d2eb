#pragma once
// TextFormat: the character and paragraph attributes of a span of text. Every field may be
// unset; merging copies only the fields that are set, so a format can describe a change
// ("make this bold") as well as a complete style.
//
// align is read by the field's layout as "left", "center", "right" or "justify"; any other
// value is kept as given and lays out as "left".
#include <cstdint>
#include <optional>
#include <string>

namespace kit {

struct TextFormat {
    std::optional<std::string> font;
    std::optional<double> size;  // an n-pixel em
    std::optional<std::uint32_t> color;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::string> url;
    std::optional<std::string> target;
    std::optional<std::string> align;
    std::optional<double> leading;  // extra pixels below each line

    TextFormat() = default;
    TextFormat(std::optional<std::string> font_, std::optional<double> size_ = {},
               std::optional<std::uint32_t> color_ = {}, std::optional<bool> bold_ = {},
               std::optional<bool> italic_ = {}, std::optional<bool> underline_ = {},
               std::optional<std::string> url_ = {}, std::optional<std::string> target_ = {},
               std::optional<std::string> align_ = {}, std::optional<double> leading_ = {})
        : font(std::move(font_)), size(size_), color(color_), bold(bold_), italic(italic_),
          underline(underline_), url(std::move(url_)), target(std::move(target_)),
          align(std::move(align_)), leading(leading_) {}

    // Copies the fields that `over` sets.
    void merge(const TextFormat& over) {
        if (over.font) font = over.font;
        if (over.size) size = over.size;
        if (over.color) color = over.color;
        if (over.bold) bold = over.bold;
        if (over.italic) italic = over.italic;
        if (over.underline) underline = over.underline;
        if (over.url) url = over.url;
        if (over.target) target = over.target;
        if (over.align) align = over.align;
        if (over.leading) leading = over.leading;
    }
    TextFormat mergedWith(const TextFormat& over) const {
        TextFormat f = *this;
        f.merge(over);
        return f;
    }

    // Keeps only the fields on which this and `other` agree (the format of a mixed range).
    void intersect(const TextFormat& other) {
        if (font != other.font) font.reset();
        if (size != other.size) size.reset();
        if (color != other.color) color.reset();
        if (bold != other.bold) bold.reset();
        if (italic != other.italic) italic.reset();
        if (underline != other.underline) underline.reset();
        if (url != other.url) url.reset();
        if (target != other.target) target.reset();
        if (align != other.align) align.reset();
        if (leading != other.leading) leading.reset();
    }

    bool operator==(const TextFormat&) const = default;
};

} // namespace kit
