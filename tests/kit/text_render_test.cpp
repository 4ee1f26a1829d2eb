// Drawing text fields: glyphs stay in their box, the baseline sits where the layout says,
// colours and colour transforms apply, and cached frames equal fresh ones.
#include "support/text_fixture.h"

#include "kit/BitmapData.h"
#include "kit/Renderer.h"
#include "kit/Scheduler.h"

#include <cmath>

namespace kit::test {
namespace {

class TextRender : public TextTest {
protected:
    static std::shared_ptr<BitmapData> drawn(TextField& f, int w = 200, int h = 100,
                                             const std::optional<ColorTransform>& ct = std::nullopt) {
        auto bmp = BitmapData::create(w, h, true, 0);
        bmp->draw(f, std::nullopt, ct);
        return bmp;
    }
    static std::vector<std::uint32_t> pixels(const BitmapData& b) {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) out.push_back(b.getPixel32(x, y));
        return out;
    }
    // The rows and columns that hold ink (alpha above half).
    struct Ink {
        int top = -1, bottom = -1, left = -1, right = -1;
    };
    static Ink inkOf(const BitmapData& b) {
        Ink k;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                if ((b.getPixel32(x, y) >> 24) <= 128) continue;
                if (k.top < 0) k.top = y;
                k.bottom = y;
                k.left = k.left < 0 ? x : std::min(k.left, x);
                k.right = std::max(k.right, x);
            }
        return k;
    }
};

TEST_F(TextRender, GlyphsAppearInsideTheBoxAndNothingOutsideIt) {
    struct Case {
        const char* text;
        double w, h;
        bool wrap;
    };
    const Case cases[] = {
        {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 60, 20, false},  // overflows sideways
        {"one\ntwo\nthree\nfour\nfive\nsix\nseven", 80, 30, false},  // overflows downwards
        {"words that wrap inside a narrow box and then run out of it", 50, 40, true},
        {"gjpqy under the baseline", 150, 12, false},             // descenders cut by the box
    };
    for (const Case& c : cases) {
        auto f = field(c.text);
        f->setWordWrap(c.wrap);
        f->setWidth(c.w);
        f->setHeight(c.h);
        auto bmp = drawn(*f);
        InkCount ink = countInk(bmp->surface(), 0, 0, int(c.w), int(c.h));
        EXPECT_GT(ink.inside, 20) << c.text;
        EXPECT_EQ(ink.outside, 0) << c.text;
    }
}

TEST_F(TextRender, TheFirstBaselineSitsAtTheGutterPlusAscent) {
    auto f = field("HHHH");
    f->setAutoSize("left");
    auto bmp = drawn(*f);
    Ink ink = inkOf(*bmp);
    const double baseline = 2 + f->getLineMetrics(0).ascent;
    // Capitals stand on the baseline: the last inked row is the one just above it.
    EXPECT_NEAR(ink.bottom + 1, baseline, 1.0);
    EXPECT_GE(ink.left, 2);

    // Scrolled by one line, the second line is drawn exactly where the first was.
    auto two = field("gone\nHHHH");
    two->setAutoSize("left");
    two->setAutoSize("none");
    two->setHeight(f->height());
    two->setScrollV(2);
    EXPECT_EQ(pixels(*drawn(*two)), pixels(*bmp));

    // Right alignment keeps the ink off the right gutter.
    auto right = field("HHHH");
    right->setWidth(120);
    TextFormat r;
    r.align = "right";
    right->setTextFormat(r);
    Ink rk = inkOf(*drawn(*right));
    EXPECT_LE(rk.right, 120 - 2);
    EXPECT_GT(rk.left, 60);
}

TEST_F(TextRender, ColoursBackgroundBorderAndColourTransformApply) {
    auto f = field("HHHHHHHH");
    f->setTextFormat(TextFormat({}, 24));
    f->setTextColor(0xFF0000);
    f->setWidth(100);
    f->setHeight(30);
    auto bmp = drawn(*f);
    Ink ink = inkOf(*bmp);
    ASSERT_GE(ink.top, 0);
    // Somewhere in the stem of an H the pixel is solid red.
    bool solidRed = false;
    for (int y = ink.top; y <= ink.bottom; ++y)
        for (int x = ink.left; x <= ink.right; ++x) solidRed = solidRed || bmp->getPixel32(x, y) == 0xFFFF0000u;
    EXPECT_TRUE(solidRed);

    // Half alpha through the colour transform: no pixel more than half opaque.
    auto faded = drawn(*f, 200, 100, ColorTransform(1, 1, 1, 0.5));
    std::uint32_t maxAlpha = 0;
    for (std::uint32_t p : pixels(*faded)) maxAlpha = std::max(maxAlpha, p >> 24);
    EXPECT_NEAR(double(maxAlpha), 128, 1);

    f->setBackground(true);
    f->setBackgroundColor(0x0000FF);
    f->setBorder(true);
    f->setBorderColor(0x00FF00);
    auto boxed = drawn(*f);
    EXPECT_EQ(boxed->getPixel32(50, 28), 0xFF0000FFu);   // background below the text
    EXPECT_EQ(boxed->getPixel32(0, 15), 0xFF00FF00u);    // border, left edge
    EXPECT_EQ(boxed->getPixel32(99, 15), 0xFF00FF00u);   // border, right edge
    EXPECT_EQ(boxed->getPixel32(100, 15), 0u);           // nothing beyond the box
}

TEST_F(TextRender, UnderlineAndPasswordDrawWhatTheyShould) {
    auto plain = field("underlined");
    plain->setAutoSize("left");
    auto under = field("");
    under->setAutoSize("left");
    under->setHtmlText("<u>underlined</u>");
    Ink p = inkOf(*drawn(*plain)), u = inkOf(*drawn(*under));
    const double baseline = 2 + plain->getLineMetrics(0).ascent;
    EXPECT_GT(u.bottom, baseline);       // a line under the baseline
    EXPECT_LT(u.left, p.left + 2);
    EXPECT_NE(pixels(*drawn(*plain)), pixels(*drawn(*under)));

    auto secret = field("hunter2");
    secret->setDisplayAsPassword(true);
    EXPECT_EQ(secret->text(), "hunter2");
    EXPECT_EQ(pixels(*drawn(*secret)), pixels(*drawn(*field("*******"))));
}

TEST_F(TextRender, TheCaretIsDrawnOnlyInItsVisiblePhase) {
    auto f = field("");
    f->setType("input");
    auto stage = stageWith(f);
    stage->setFocus(f);
    Scheduler::instance().setNow(0);
    Scheduler::instance().broadcastEnterFrame();
    ASSERT_TRUE(f->caretShown());
    Ink on = inkOf(*drawn(*f));
    EXPECT_EQ(on.left, 2);  // at the gutter, the height of the line
    EXPECT_EQ(on.right, 2);
    EXPECT_NEAR(on.bottom - on.top + 1, f->getLineMetrics(0).ascent + f->getLineMetrics(0).descent, 1);

    Scheduler::instance().setNow(500);
    Scheduler::instance().broadcastEnterFrame();
    EXPECT_EQ(inkOf(*drawn(*f)).top, -1);
}

TEST_F(TextRender, TheSelectionShowsOnEveryLineItCoversWhileTheFieldHasTheFocus) {
    auto f = field("first line wraps here");
    f->setType("input");
    f->setWordWrap(true);
    f->setWidth(70);
    ASSERT_GE(f->numLines(), 2);
    auto stage = stageWith(f);
    const double h = f->getLineMetrics(0).height;
    auto highlighted = [&](int line) {
        auto bmp = drawn(*f);
        int count = 0;
        int y0 = int(2 + line * h), y1 = int(2 + (line + 1) * h) - 1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 70; ++x) count += bmp->getPixel32(x, y) == 0xFFA8C8F0u;
        return count;
    };
    f->setSelection(2, f->getLineOffset(1) + 3);  // across the soft wrap
    EXPECT_EQ(highlighted(0), 0);  // not focused
    stage->setFocus(f);
    EXPECT_GT(highlighted(0), 0);
    EXPECT_GT(highlighted(1), 0);
    f->setSelection(1, 3);  // the first line only
    EXPECT_GT(highlighted(0), 0);
    EXPECT_EQ(highlighted(1), 0);
}

// The renderer keeps a field's drawing while it is unchanged and must redraw on change:
// cached and uncached frames are identical, before and after an edit.
TEST_F(TextRender, CachedFramesEqualFreshOnesAcrossChanges) {
    auto f = field("first text");
    f->setX(10.25);
    f->setY(5);
    auto stage = stageWith(f, 160, 60);
    auto frame = [&](Renderer& r) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 160, 60);
        r.render(*stage, s);
        cairo_surface_flush(s);
        const unsigned char* d = cairo_image_surface_get_data(s);
        std::vector<unsigned char> bytes(d, d + cairo_image_surface_get_stride(s) * 60);
        cairo_surface_destroy(s);
        return bytes;
    };
    Renderer cached, fresh;
    fresh.setCaching(false);
    auto before = frame(cached);
    EXPECT_EQ(frame(cached), before);
    EXPECT_EQ(frame(fresh), before);

    auto edits = std::vector<std::function<void()>>{
        [&] { f->setText("a second text, rather longer than the box"); },
        [&] { f->setTextFormat(TextFormat({}, {}, 0x0000FF)); },
        [&] { f->setScrollH(3); },
        [&] { f->setBorder(true); },
        [&] { f->setWidth(60); },
    };
    for (std::size_t i = 0; i < edits.size(); ++i) {
        auto old = frame(cached);
        edits[i]();
        auto now = frame(cached);
        EXPECT_NE(now, old) << "edit " << i;
        EXPECT_EQ(now, frame(fresh)) << "edit " << i;
    }
}

} // namespace
} // namespace kit::test
