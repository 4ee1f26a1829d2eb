// Text layout: lines, breaks, the gutter, alignment, wrapping, autoSize and the metrics the
// game's layout formulas read.
#include "support/text_fixture.h"

#include "kit/BitmapData.h"
#include "kit/Errors.h"

#include <cmath>
#include <limits>

namespace kit::test {
namespace {

class TextLayout : public TextTest {};

double widthOf(const std::string& text, const TextFormat& f = TextFormat("Arial", 12)) {
    auto t = TextField::create();
    t->setDefaultTextFormat(f);
    t->setText(text);
    return t->textWidth();
}

TEST_F(TextLayout, AnEmptyFieldHasOneLineInTheDefaultFormat) {
    auto f = field("");
    EXPECT_EQ(f->numLines(), 1);
    EXPECT_EQ(f->textWidth(), 0);
    double small = f->getLineMetrics(0).height;
    EXPECT_GT(small, 0);
    EXPECT_DOUBLE_EQ(f->textHeight(), small);
    // The same height a line of text in that format has.
    EXPECT_DOUBLE_EQ(field("x")->getLineMetrics(0).height, small);

    f->setDefaultTextFormat(TextFormat({}, 24));
    EXPECT_EQ(f->numLines(), 1);
    EXPECT_NEAR(f->getLineMetrics(0).height, 2 * small, 0.01);
}

TEST_F(TextLayout, EverySpellingOfABreakIsOneBreakAndReadsBackAsNewline) {
    struct Case {
        const char* in;
        const char* out;
        int lines;
    };
    const Case cases[] = {
        {"a\nb", "a\nb", 2},     {"a\rb", "a\nb", 2},   {"a\r\nb", "a\nb", 2}, {"a\n\rb", "a\n\nb", 3},
        {"a\r\n\r\nb", "a\n\nb", 3}, {"a\n", "a\n", 2}, {"\n\n", "\n\n", 3},   {"ab", "ab", 1},
    };
    for (const Case& c : cases) {
        auto f = field(c.in);
        EXPECT_EQ(f->text(), c.out) << c.in;
        EXPECT_EQ(f->numLines(), c.lines) << c.in;
        EXPECT_EQ(f->length(), int(std::string(c.out).size())) << c.in;
        f->setText("");
        f->appendText(c.in);
        EXPECT_EQ(f->text(), c.out) << "appended " << c.in;
        f->setHtmlText(c.in);
        EXPECT_EQ(f->text(), c.out) << "as html " << c.in;
    }
}

TEST_F(TextLayout, LinesStackFromTheGutterAndTextHeightIsTheirSum) {
    auto f = field("first\nsecond line is wider\nthird");
    ASSERT_EQ(f->numLines(), 3);
    double sum = 0, widest = 0;
    for (int i = 0; i < 3; ++i) {
        TextLineMetrics m = f->getLineMetrics(i);
        EXPECT_EQ(m.x, 2) << i;  // left aligned: the gutter
        EXPECT_NEAR(m.height, m.ascent + m.descent + m.leading, 1e-9);
        sum += m.height;
        widest = std::max(widest, m.width);
    }
    EXPECT_DOUBLE_EQ(f->textHeight(), sum);
    EXPECT_DOUBLE_EQ(f->textWidth(), widest);
    EXPECT_DOUBLE_EQ(f->textWidth(), widthOf("second line is wider"));
    EXPECT_EQ(f->getLineText(1), "second line is wider\n");
    EXPECT_EQ(f->getLineOffset(2), 27);
    EXPECT_EQ(f->getLineLength(2), 5);
    EXPECT_EQ(f->getLineIndexOfChar(6), 1);
    EXPECT_EQ(f->getLineIndexOfChar(99), -1);

    for (int bad : {-1, 3}) {
        EXPECT_THROW(f->getLineMetrics(bad), ArgumentError);
        EXPECT_THROW(f->getLineOffset(bad), ArgumentError);
    }
}

TEST_F(TextLayout, ALineIsAsHighAsItsLargestFontPlusLeading) {
    auto f = field("small");
    double small = f->getLineMetrics(0).height;
    f->setHtmlText("small <font size='24'>BIG</font> small\nsmall");
    ASSERT_EQ(f->numLines(), 2);
    EXPECT_NEAR(f->getLineMetrics(0).height, 2 * small, 0.01);
    EXPECT_NEAR(f->getLineMetrics(0).ascent, 2 * f->getLineMetrics(1).ascent, 0.01);
    EXPECT_DOUBLE_EQ(f->getLineMetrics(1).height, small);

    TextFormat lead;
    lead.leading = 5;
    f->setTextFormat(lead);
    EXPECT_DOUBLE_EQ(f->getLineMetrics(1).leading, 5);
    EXPECT_DOUBLE_EQ(f->getLineMetrics(1).height, small + 5);
    EXPECT_NEAR(f->textHeight(), 3 * small + 10, 0.01);
}

TEST_F(TextLayout, LinesAlignWithinTheBoxLessTheGutters) {
    const double w = widthOf("abc");
    struct Case {
        const char* align;
        double x;
    };
    const Case cases[] = {
        {"left", 2}, {"center", 2 + (196 - w) / 2}, {"right", 2 + 196 - w}, {"justify", 2}, {"bogus", 2},
    };
    for (const Case& c : cases) {
        auto f = field("abc");
        f->setWidth(200);
        TextFormat a;
        a.align = c.align;
        f->setTextFormat(a);
        EXPECT_NEAR(f->getLineMetrics(0).x, c.x, 1e-9) << c.align;
    }
    // A line wider than the box starts at the gutter whatever the alignment.
    auto wide = field("a line much wider than its box");
    wide->setWidth(40);
    TextFormat right;
    right.align = "right";
    wide->setTextFormat(right);
    EXPECT_EQ(wide->getLineMetrics(0).x, 2);
}

TEST_F(TextLayout, WordWrapBreaksAtTheBoxWidthLessFour) {
    const double three = widthOf("word word word");
    struct Case {
        double boxWidth;
        int words;
        int lines;
    };
    const Case cases[] = {
        {three + 4, 3, 1},     // exactly fits within width − 4
        {three + 4, 9, 3},     {three + 4, 10, 4},
        {three + 3.5, 3, 2},   // half a pixel short: the gutters count
        {three + 3.5, 9, 5},
        {10000, 40, 1},
    };
    for (const Case& c : cases) {
        std::string text;
        for (int i = 0; i < c.words; ++i) text += i ? " word" : "word";
        auto f = field(text);
        f->setWordWrap(true);
        f->setWidth(c.boxWidth);
        EXPECT_EQ(f->numLines(), c.lines) << c.boxWidth << " / " << c.words;
        EXPECT_LE(f->textWidth(), c.boxWidth - 4 + 1e-6);
    }

    // A word longer than the line breaks between characters; without wrap nothing breaks.
    auto f = field("abcdefghijklmnopqrstuvwxyz");
    f->setWordWrap(true);
    f->setWidth(40);
    EXPECT_GT(f->numLines(), 2);
    EXPECT_EQ(f->getLineOffset(1), f->getLineOffset(0) + f->getLineLength(0));
    f->setWordWrap(false);
    EXPECT_EQ(f->numLines(), 1);
    // Wrapped lines of one paragraph are separate lines but hold no break.
    f->setWordWrap(true);
    EXPECT_EQ(f->text(), "abcdefghijklmnopqrstuvwxyz");
}

TEST_F(TextLayout, AutoSizeFitsTheBoxAndKeepsItsAnchor) {
    struct Case {
        const char* mode;
        double anchor;  // which point of the box stays: 0 left edge, 0.5 centre, 1 right edge
    };
    const Case cases[] = {{"left", 0}, {"center", 0.5}, {"right", 1}};
    for (const Case& c : cases) {
        auto f = field("hello");
        f->setX(50);
        f->setY(30);
        f->setWidth(300);
        const double anchorX = 50 + c.anchor * 300;
        f->setAutoSize(c.mode);
        for (const char* text : {"hello", "a rather longer line of text", "", "two\nlines"}) {
            f->setText(text);
            EXPECT_DOUBLE_EQ(f->width(), f->textWidth() + 4) << c.mode << " " << text;
            EXPECT_DOUBLE_EQ(f->height(), f->textHeight() + 4) << c.mode << " " << text;
            EXPECT_NEAR(f->x() + c.anchor * f->width(), anchorX, 1e-9) << c.mode << " " << text;
            EXPECT_EQ(f->y(), 30) << c.mode << " " << text;
        }
        // Setting the width re-runs the fit.
        f->setWidth(500);
        EXPECT_DOUBLE_EQ(f->width(), f->textWidth() + 4) << c.mode;
    }

    // "none" keeps the box, however much text there is.
    auto fixed = field("a rather longer line of text\nand\nmore\nlines");
    fixed->setWidth(20);
    fixed->setHeight(10);
    EXPECT_EQ(fixed->width(), 20);
    EXPECT_EQ(fixed->height(), 10);

    // With wordWrap only the height follows the text.
    auto wrapped = field("one two three four five six seven eight nine ten");
    wrapped->setWordWrap(true);
    wrapped->setWidth(60);
    wrapped->setAutoSize("left");
    EXPECT_EQ(wrapped->width(), 60);
    EXPECT_GT(wrapped->numLines(), 2);
    EXPECT_DOUBLE_EQ(wrapped->height(), wrapped->textHeight() + 4);

    // Formats count too: a larger size grows the box at once.
    double before = wrapped->height();
    wrapped->setTextFormat(TextFormat({}, 24));
    EXPECT_GT(wrapped->height(), before);
}

TEST_F(TextLayout, BadBoxSizesBecomeZeroWithATraceLine) {
    const double bad[] = {-5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (double v : bad) {
        auto f = field("text");
        trace.lines.clear();
        f->setWidth(v);
        f->setHeight(v);
        EXPECT_EQ(f->width(), 0) << v;
        EXPECT_EQ(f->height(), 0) << v;
        EXPECT_TRUE(trace.contains("clamped to 0")) << v;
        EXPECT_EQ(f->numLines(), 1);
        f->setWordWrap(true);  // a zero wrap width still lays out
        EXPECT_GE(f->numLines(), 1);
    }
    // A huge but finite box wraps like a very wide one.
    auto huge = field("one two three");
    huge->setWordWrap(true);
    huge->setWidth(1e300);
    EXPECT_EQ(huge->numLines(), 1);
    EXPECT_EQ(huge->getCharIndexAtPoint(1e290, 5), -1);
    // Sizes in formats are sanitised as well.
    auto f = field("x");
    f->setTextFormat(TextFormat({}, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(std::isfinite(f->textHeight()));
    f->setTextFormat(TextFormat({}, 1e12));
    EXPECT_TRUE(std::isfinite(f->textWidth()));
}

// Reference widths, re-baselined only when a font file or the text libraries are upgraded:
// they pin the metrics settings (72 dpi, no hinting, unrounded positions) and face choice.
TEST_F(TextLayout, MetricsAreStableAndMatchTheReferenceWidths) {
    struct Case {
        const char* text;
        TextFormat format;
        double width;
        double lineHeight;
    };
    const Case cases[] = {
        {"Hello world", TextFormat("Arial", 12), 59.355469, 13.406250},
        {"Baizeline", TextFormat("Arial", 14, {}, true), 60.689453, 15.640625},
        {"The quick brown fox", TextFormat("Segoe UI", 12), 112.933594, 16.341797},
        {"The quick brown fox", TextFormat("Test Condensed BOLD", 12), 95.947266, 16.341797},
    };
    for (const Case& c : cases) {
        auto a = TextField::create();
        a->setDefaultTextFormat(c.format);
        a->setText(c.text);
        EXPECT_NEAR(a->textWidth(), c.width, 0.001) << c.text;
        EXPECT_NEAR(a->getLineMetrics(0).height, c.lineHeight, 0.001) << c.text;
        // Equal text and format: equal metrics, in another field and after a rebuild.
        auto b = TextField::create();
        b->setDefaultTextFormat(c.format);
        b->setText(c.text);
        EXPECT_EQ(a->textWidth(), b->textWidth());
        a->setText("");
        a->setText(c.text);
        EXPECT_EQ(a->textWidth(), b->textWidth());
    }
}

TEST_F(TextLayout, FontsRegisteredLaterReplaceTheMetricsOfExistingFields) {
    FontRegistry::instance().reset();
    auto f = field("Hello world");
    double withoutFonts = f->textWidth();
    FontRegistry::instance().loadManifest(TextFonts::get().root(), TextFonts::get().manifest());
    EXPECT_NE(f->textWidth(), withoutFonts);
    EXPECT_NEAR(f->textWidth(), 59.355469, 0.001);
    // A field laid out before a reset lays itself out again with the new registry.
    FontRegistry::instance().reset();
    FontRegistry::instance().loadManifest(TextFonts::get().root(), TextFonts::get().manifest());
    EXPECT_NEAR(f->textWidth(), 59.355469, 0.001);
    auto bmp = BitmapData::create(80, 20, true, 0);
    bmp->draw(*f);
}

} // namespace
} // namespace kit::test

namespace kit::test {
namespace {

// A history that grows a paragraph at a time keeps the paragraphs before the append as they
// were laid out; what it shows must be exactly what the same text laid out at once shows,
// whether the appends are measured one by one or several at a time, and after a change that
// is not an append (a narrower box re-wraps every paragraph).
TEST_F(TextLayout, AppendedParagraphsLayOutAsTheWholeTextDoes) {
    auto grown = TextField::create();
    grown->setWordWrap(true);
    grown->setWidth(180);
    std::string html;
    for (int i = 0; i < 40; ++i) {
        const std::string para = "<font color='#" + std::string(i % 2 ? "336699" : "990000") + "'>line " +
                                 std::to_string(i) + (i % 3 ? " with enough words to wrap in a narrow box" : "") +
                                 "</font>\n";
        html += para;
        grown->appendHtml(para);
        if (i % 4 != 1) grown->numLines();  // laid out after most appends, not after all
    }
    auto whole = TextField::create();
    whole->setWordWrap(true);
    whole->setWidth(180);
    whole->setHtmlText(html);
    auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(grown->numLines(), whole->numLines());
        EXPECT_EQ(grown->textHeight(), whole->textHeight());
        EXPECT_EQ(grown->textWidth(), whole->textWidth());
        for (int l = 0; l < whole->numLines(); ++l) {
            EXPECT_EQ(grown->getLineOffset(l), whole->getLineOffset(l)) << l;
            EXPECT_EQ(grown->getLineText(l), whole->getLineText(l)) << l;
            EXPECT_EQ(grown->getLineMetrics(l).height, whole->getLineMetrics(l).height) << l;
        }
    };
    same("grown by appends");
    grown->setWidth(120);
    whole->setWidth(120);
    same("both narrower");
    grown->appendText("one more");
    whole->setHtmlText(html);
    whole->appendText("one more");
    same("after one more append");
}

} // namespace
} // namespace kit::test
