// Formats of text fields: the default format, ranges of setTextFormat, textColor, and html
// runs that later formats override.
#include "support/text_fixture.h"

namespace kit::test {
namespace {

class TextFormats : public TextTest {};

TEST_F(TextFormats, DefaultFormatIsCopiedOutAndMergedIn) {
    auto f = TextField::create();
    TextFormat d = f->defaultTextFormat();
    EXPECT_EQ(d.font, "Times New Roman");
    EXPECT_EQ(d.size, 12);
    EXPECT_EQ(d.color, 0x000000u);
    EXPECT_EQ(d.align, "left");

    d.size = 30;  // a copy: the field is unaffected
    EXPECT_EQ(f->defaultTextFormat().size, 12);

    TextFormat bold;
    bold.bold = true;
    f->setDefaultTextFormat(bold);
    EXPECT_EQ(f->defaultTextFormat().bold, true);
    EXPECT_EQ(f->defaultTextFormat().font, "Times New Roman");  // unset fields keep theirs

    // Text already there keeps its format; new text takes the default.
    f->setText("a");
    f->setDefaultTextFormat(TextFormat({}, 20));
    f->appendText("b");
    EXPECT_EQ(f->getTextFormat(0).size, 12);
    EXPECT_EQ(f->getTextFormat(1).size, 20);
    EXPECT_EQ(f->getTextFormat(1).bold, true);
}

TEST_F(TextFormats, SetTextFormatAppliesToItsRangeOnly) {
    struct Case {
        int begin, end;
        const char* boldChars;  // which of "abcdef" end up bold
    };
    const Case cases[] = {
        {-1, -1, "111111"}, {2, -1, "001000"}, {1, 4, "011100"}, {0, 6, "111111"},
        {4, 99, "000011"},  // clamped to the text, with a trace line
        {3, 3, "000000"},   {9, 12, "000000"},
    };
    TextFormat bold;
    bold.bold = true;
    for (const Case& c : cases) {
        auto f = field("abcdef");
        f->setTextFormat(bold, c.begin, c.end);
        std::string got;
        for (int i = 0; i < 6; ++i) got += f->getTextFormat(i).bold.value_or(false) ? '1' : '0';
        EXPECT_EQ(got, c.boldChars) << c.begin << "," << c.end;
        EXPECT_EQ(f->defaultTextFormat().bold, false);
    }
    EXPECT_TRUE(trace.contains("outside the text"));
}

TEST_F(TextFormats, GetTextFormatKeepsOnlyWhatTheRangeAgreesOn) {
    auto f = field("");
    f->setHtmlText("<b>ab</b><b><font color='#FF0000'>cd</font></b>");
    TextFormat all = f->getTextFormat();
    EXPECT_EQ(all.bold, true);
    EXPECT_FALSE(all.color.has_value());
    EXPECT_EQ(all.font, "Arial");
    EXPECT_EQ(f->getTextFormat(2, 4).color, 0xFF0000u);
    // An empty field answers with the default format.
    EXPECT_EQ(field("")->getTextFormat(), field("")->defaultTextFormat());
}

TEST_F(TextFormats, LaterFormatsOverrideTheFontSizeAndColourOfHtml) {
    auto f = field("");
    f->setHtmlText("<font face='comic sans ms' size='20' color='#FF0000'>Name</font> rest");
    EXPECT_EQ(f->getTextFormat(0, 4).font, "comic sans ms");
    EXPECT_EQ(f->getTextFormat(0, 4).size, 20);

    TextFormat over("Arial", 14, 0x00FF00, true);
    f->setTextFormat(over);
    for (int i : {0, 3, 5}) {
        TextFormat got = f->getTextFormat(i);
        EXPECT_EQ(got.font, "Arial") << i;
        EXPECT_EQ(got.size, 14) << i;
        EXPECT_EQ(got.color, 0x00FF00u) << i;
        EXPECT_EQ(got.bold, true) << i;
    }
    // Metrics follow the override: as wide as the same text set plainly in that format.
    auto plain = TextField::create();
    plain->setDefaultTextFormat(over);
    plain->setText("Name rest");
    EXPECT_DOUBLE_EQ(f->textWidth(), plain->textWidth());
}

TEST_F(TextFormats, TextColorRecoloursEverythingAndTheDefault) {
    auto f = field("");
    f->setHtmlText("<font color='#FF0000'>red</font> black");
    f->setTextColor(0x123456);
    EXPECT_EQ(f->getTextFormat().color, 0x123456u);
    EXPECT_EQ(f->textColor(), 0x123456u);
    f->appendText("!");
    EXPECT_EQ(f->getTextFormat(f->length() - 1).color, 0x123456u);
}

TEST_F(TextFormats, AppendHtmlLeavesEarlierTextAndFormatsAlone) {
    auto f = field("");
    f->setHtmlText("&lt;b&gt; <a href='http://a.org/'>A</a>");
    const std::string before = f->text();
    const TextFormat linkBefore = f->getTextFormat(4);
    f->appendHtml("<b>B</b>");
    f->appendHtml(" &amp; <u>C");
    EXPECT_EQ(f->text(), before + "B & C");
    EXPECT_EQ(f->getTextFormat(4), linkBefore);  // the link keeps its url
    EXPECT_EQ(f->getTextFormat(0).bold, false);  // the escaped "<b>" never became a tag
    EXPECT_EQ(f->getTextFormat(5).bold, true);
    EXPECT_EQ(f->getTextFormat(5).url, "");      // new runs start from the default format
    EXPECT_EQ(f->getTextFormat(f->length() - 1).underline, true);
}

TEST_F(TextFormats, HtmlTextReadsBackAsHtmlThatGivesTheSameContent) {
    auto f = field("");
    f->setHtmlText("<b>bold</b> &lt;tag&gt;<br><a href='http://x.org/' target='_new'>link</a>");
    auto g = field("");
    g->setHtmlText(f->htmlText());
    EXPECT_EQ(g->text(), f->text());
    for (int i = 0; i < f->length(); ++i) EXPECT_EQ(g->getTextFormat(i), f->getTextFormat(i)) << i;
}

} // namespace
} // namespace kit::test
