#pragma once
// HtmlText: the small html dialect of text fields, parsed into formatted runs.
//
// Chat lines reach it unescaped from other players, so the parser is total: every input
// gives runs and nothing else.
//  - Tags: <font face size=n|+n|-n color=#RRGGBB>, <b>, <i>, <u>, <a href target>, <br>, and
//    <p align>, which ends with a break when it closes (explicitly, or because an enclosing
//    tag closed or a new <p> began). Names are case-insensitive; values take single, double
//    or no quotes.
//  - Entities: &lt; &gt; &amp; &quot; &apos; &#n; &#xh;. Anything else after "&" is literal.
//  - Unknown tags are dropped and their content kept; a "<" that opens no well-formed tag is
//    literal; stray closers are ignored; tags still open at the end simply end there.
//
// Used by TextField (htmlText, appendHtml). Also here: the UTF-8 conversions every text
// class shares.
#include "TextFormat.h"
#include "Utf8.h"

#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct HtmlRun {
    std::u32string text;
    TextFormat format;
    bool operator==(const HtmlRun&) const = default;
};

class HtmlText {
public:
    // Runs of equal format are merged; formats are `base` with the tags' changes applied.
    static std::vector<HtmlRun> parse(std::string_view html, const TextFormat& base);

    // The inverse, for reading htmlText back: each run wrapped in the tags that give its
    // font, size, colour, link and styles, text escaped, breaks as <br>. Parsing the result
    // over the same base gives the same runs (align and leading are not written).
    static std::string serialize(const std::vector<HtmlRun>& runs);

    // &, <, >, " and ' as entities.
    static std::string escape(std::u32string_view text);
    static std::string escape(std::string_view utf8);
};

} // namespace kit
