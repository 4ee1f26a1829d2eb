// The html dialect of text fields: tags, entities, hostile input, and UTF-8.
#include "kit/HtmlText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace kit {
namespace {

// Checks the html parser and the UTF-8 helpers, mostly through tables of input and expected text.
// parsed() runs a string through HtmlText::parse with kBase as the starting format, and describe()
// prints just what differs from kBase, so a row states what its tags changed. Hostile and random
// input goes through expectSane instead, which checks properties of the runs rather than exact
// output. The constant kBase is the only state shared, so test order does not matter.
const TextFormat kBase("Base", 12, 0x000000, false, false, false, "", "", "left", 0);

// Runs as "text{changes}", where changes lists what differs from kBase; "\n" shows as "/".
std::string describe(const std::vector<HtmlRun>& runs) {
    std::string out;
    for (const HtmlRun& r : runs) {
        for (char32_t c : r.text) out += c == '\n' ? std::string("/") : codePointsToUtf8(std::u32string(1, c));
        std::vector<std::string> d;
        const TextFormat& f = r.format;
        // The order of these checks fixes the order in the expected strings, whatever order the
        // html uses: a font tag giving color before size still prints size first.
        if (f.bold != kBase.bold) d.push_back("b");
        if (f.italic != kBase.italic) d.push_back("i");
        if (f.underline != kBase.underline) d.push_back("u");
        if (f.font != kBase.font) d.push_back("face=" + f.font.value_or("?"));
        if (f.size != kBase.size) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "size=%g", f.size.value_or(-1));
            d.push_back(buf);
        }
        if (f.color != kBase.color) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "color=#%06X", unsigned(f.color.value_or(0)));
            d.push_back(buf);
        }
        if (f.url != kBase.url) d.push_back("url=" + f.url.value_or("?"));
        if (f.target != kBase.target) d.push_back("target=" + f.target.value_or("?"));
        if (f.align != kBase.align) d.push_back("align=" + f.align.value_or("?"));
        out += "{";
        for (std::size_t k = 0; k < d.size(); ++k) out += (k ? "," : "") + d[k];
        out += "}";
    }
    return out;
}

std::string parsed(const std::string& html) { return describe(HtmlText::parse(html, kBase)); }

struct Case {
    const char* html;
    const char* expected;
};

TEST(TextHtml, TagsChangeTheFormatOfTheirContent) {
    // Relative sizes start from the enclosing format: 12 + 2 = 14, the nested -4 gives 10, and
    // closing the inner tag brings 14 back. -20 would give -8 and is held at 1. A '>' inside
    // quotes does not end the tag.
    const Case cases[] = {
        {"plain", "plain{}"},
        {"<b>bold</b> plain", "bold{b} plain{}"},
        {"<B>x</b><I>y</I>", "x{b}y{i}"},
        {"<i>a<u>b</u></i>c", "a{i}b{i,u}c{}"},
        {"<font face='Segoe UI' size=\"14\" color=#FF0000>x</font>", "x{face=Segoe UI,size=14,color=#FF0000}"},
        {"<FONT COLOR='#00ff7f'>x</FONT>", "x{color=#00FF7F}"},
        {"<font size='+2'>a<font size=-4>b</font>c</font>", "a{size=14}b{size=10}c{size=14}"},
        {"<font size=-20>tiny</font>", "tiny{size=1}"},
        {"<a href='http://x.org/' target='_new'>link</a> after", "link{url=http://x.org/,target=_new} after{}"},
        {"<a href='?a=1&amp;b=2'>t</a>", "t{url=?a=1&b=2}"},
        {"<a href='x>y'>t</a>", "t{url=x>y}"},
        {"<a>no href</a>", "no href{}"},
        {"<font color=\"#123456\"size=\"20\">q</font>", "q{size=20,color=#123456}"},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed(c.html), c.expected) << c.html;
}

TEST(TextHtml, BreaksAndParagraphs) {
    // A paragraph's break comes when it closes and carries the paragraph's own format, hence one
    // run for c/{align=center}. An unknown align value leaves the base alignment.
    const Case cases[] = {
        {"a<br>b<BR/>c<br />d", "a/b/c/d{}"},
        {"<p>one</p><p>two</p>", "one/two/{}"},
        {"<p align='center'>c</p>", "c/{align=center}"},
        {"<p align=bogus>c</p>", "c/{}"},
        // A new paragraph ends the open one; the last simply ends with the text.
        {"<p>a<p>b", "a/b{}"},
        // Closing an outer tag closes the paragraph inside it, with its break.
        {"<b><p>x</b>y", "x/{b}y{}"},
        {"</br>x", "x{}"},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed(c.html), c.expected) << c.html;
}

TEST(TextHtml, MalformedMarkupIsTextAndStrayTagsAreIgnored) {
    // A '<' that starts no well-formed tag stays in the text, while a well-formed tag that is
    // unknown or closes nothing vanishes and its content stays. In the row that overlaps b and i,
    // closing b also closes the i inside it, so c is plain and the later closing i is stray.
    const Case cases[] = {
        {"a < b and c > d", "a < b and c > d{}"},
        {"1<2", "1<2{}"},
        {"<>", "<>{}"},
        {"< b>x", "< b>x{}"},
        {"<b", "<b{}"},
        {"<3 you", "<3 you{}"},
        {"<b x='unterminated>x", "<b x='unterminated>x{}"},
        {"<b x=>y", "<b x=>y{}"},
        {"<!-- c -->x", "<!-- c -->x{}"},
        {"<span class='x'>kept</span>", "kept{}"},
        {"<img src='a.png'>x", "x{}"},
        {"a</b>b</font></p>c", "abc{}"},
        {"<b>open", "open{b}"},
        {"<b>a<i>b</b>c</i>", "a{b}b{b,i}c{}"},
        {"<font color=red size=big>x</font>", "x{}"},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed(c.html), c.expected) << c.html;
}

TEST(TextHtml, EntitiesDecodeAndUnknownOnesStayLiteral) {
    // Entity names match in either case but need their semicolon. An ampersand that starts no
    // entity is literal and does not swallow the next one, so && before lt; gives &<.
    const Case cases[] = {
        {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'{}"},
        {"&LT;b&GT;", "<b>{}"},
        {"&#65;&#x42;&#X43;&#233;", "ABC\xC3\xA9{}"},
        {"&#x1F600;", "\xF0\x9F\x98\x80{}"},
        {"&nbsp;&copy;", "&nbsp;&copy;{}"},
        {"&amp &lt", "&amp &lt{}"},
        {"& lone &; &#; &#x; &#xZZ;", "& lone &; &#; &#x; &#xZZ;{}"},
        {"&&lt;", "&<{}"},
        // Code points UTF-8 cannot carry, and NUL, show as the replacement character.
        {"&#0;&#xD800;&#x110000;&#99999999999;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD{}"},
        // Escaped markup is text, not tags.
        {"&lt;b&gt;x&lt;/b&gt;", "<b>x</b>{}"},
    };
    for (const Case& c : cases) EXPECT_EQ(parsed(c.html), c.expected) << c.html;
}

// Whatever arrives, the parser returns runs that make sense: no empty runs, neighbours
// differ in format, no more characters than came in, and sizes a layout can use.
void expectSane(const std::string& html) {
    std::vector<HtmlRun> runs = HtmlText::parse(html, kBase);
    std::size_t total = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_FALSE(runs[i].text.empty()) << html;
        if (i > 0) {
            EXPECT_FALSE(runs[i].format == runs[i - 1].format) << html;
        }
        // Runs hold code points, so this counts characters, not bytes; the input is decoded below
        // to be counted the same way.
        total += runs[i].text.size();
        // An unset size reads as -1 and fails the check.
        double size = runs[i].format.size.value_or(-1);
        EXPECT_TRUE(std::isfinite(size) && size >= 1) << html;
        for (char32_t c : runs[i].text) EXPECT_FALSE(c >= 0xD800 && c <= 0xDFFF) << html;
    }
    EXPECT_LE(total, utf8ToCodePoints(html).size()) << html;
}

TEST(TextHtml, HostileInputNeverBreaksTheParser) {
    std::string deepOpen, deepClose;
    // Leaves 20000 tags open at once, each font asking for one more point, to try both deep
    // nesting and a size that keeps growing.
    for (int i = 0; i < 10000; ++i) deepOpen += "<b><font size=+1>", deepClose += "</font></b>";
    const std::string hostile[] = {
        "",
        "<<<<<<<<",
        ">>>>",
        "<b<i>x",
        "</",
        "<a href='",
        "<a href=\"x' target='y\">",
        "<font size=+99999999999999999999>x</font>",
        "<font size=-99999999999>x",
        "<font size=+1e400 color=#FFFFFFFFFF>x",
        deepOpen + "x" + deepClose,
        deepOpen + "x",
        std::string(20000, '<'),
        std::string(5000, '&') + "#x41;",
        "<" + std::string(5000, 'a') + ">x",
        "<a href='" + std::string(10000, 'x') + "'>long</a>",
        "<a href='" + std::string(10000, 'x'),
        std::string("\xff\xfe<b>\xc3</b>\xe2\x82", 13),
        std::string("a\0b<b>\0</b>", 11),
        "\r\n<p>\r</p>\n",
    };
    for (const std::string& h : hostile) expectSane(h);

    // Random strings over the characters the grammar cares about (fixed seed).
    const std::string alphabet = "<>/&#;'\"= \nabpifontsizecolrhe#x0123+-AFu";
    // The standard fixes the output of mt19937 for a given seed, and plain remainders avoid the
    // library-specific distributions, so each run tries the same 400 strings of 0 to 79
    // characters.
    std::mt19937 rng(20240611);
    for (int n = 0; n < 400; ++n) {
        std::string s;
        int len = int(rng() % 80);
        for (int k = 0; k < len; ++k) s += alphabet[rng() % alphabet.size()];
        expectSane(s);
    }
}

TEST(TextHtml, SerialisedRunsParseBackToTheSameRuns) {
    const std::string inputs[] = {
        "plain & <escaped> \"quotes\" 'too'",
        "<b>a</b><i>b</i><u>c</u><b><i><u>d</u></i></b>",
        "<font face='Segoe UI' size='14' color='#ABCDEF'>x<br>y</font>",
        "<a href='http://x.org/?a=1&amp;b=2' target='_new'>link</a> after",
        "line one<br><br>line three",
    };
    for (const std::string& in : inputs) {
        std::vector<HtmlRun> runs = HtmlText::parse(in, kBase);
        // Runs are compared, not markup, so serialize may spell the html differently. Both parses
        // need the same base format, because serialize is not given one.
        EXPECT_EQ(HtmlText::parse(HtmlText::serialize(runs), kBase), runs) << in;
    }
}

TEST(TextHtml, Utf8ConversionsReplaceWhatCannotBeCarried) {
    struct U {
        std::string bytes;
        std::u32string expected;
    };
    // Bytes of a malformed sequence are replaced one by one, so an encoded surrogate of three
    // bytes gives three U+FFFD. After a lead byte cut short by '(' the '(' itself survives.
    const U cases[] = {
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00E9\u20AC\U0001F600"},
        {"\xC3", U"\uFFFD"},
        {"\xC3(", U"\uFFFD("},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xFF", U"\uFFFD"},
    };
    for (const U& c : cases) EXPECT_EQ(utf8ToCodePoints(c.bytes), c.expected) << c.bytes;
    EXPECT_EQ(codePointsToUtf8(U"x\u00E9"), "x\xC3\xA9");
    // The string is built from numbers because \U escapes may not name a surrogate or a value
    // above U+10FFFF.
    EXPECT_EQ(codePointsToUtf8(std::u32string{char32_t(0xD800), char32_t(0x110000)}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
} // namespace kit
