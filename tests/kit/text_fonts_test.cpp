// FontRegistry: the manifest's font table, style choice, fallbacks, and the private
// configuration that keeps the machine's own fonts out of every layout.
#include "support/text_fixture.h"

#include "kit/BitmapData.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

namespace kit::test {
namespace {

class TextFontRegistry : public TextTest {
protected:
    static std::string fileOf(const FontRegistry::Face& f) {
        return std::filesystem::path(f.file).filename().string();
    }
    std::string resolved(const std::string& name, bool bold = false, bool italic = false) {
        return fileOf(FontRegistry::instance().resolve(name, bold, italic));
    }
};

TEST_F(TextFontRegistry, NamesResolveCaseInsensitivelyToTheFileOfTheirStyle) {
    struct Case {
        const char* name;
        bool bold, italic;
        const char* file;
    };
    const Case cases[] = {
        {"Arial", false, false, "LiberationSans-Regular.ttf"},
        {"ARIAL", true, false, "LiberationSans-Bold.ttf"},
        {"arial", false, true, "LiberationSans-Italic.ttf"},
        {" Arial ", true, true, "LiberationSans-BoldItalic.ttf"},
        {"Segoe UI", true, false, "OpenSans-Bold.ttf"},
        // No italic file: the regular face, never a slanted copy; bold italic takes bold.
        {"segoe ui", false, true, "OpenSans-Regular.ttf"},
        {"Segoe UI", true, true, "OpenSans-Bold.ttf"},
        // An asset font without a bold file draws its one face for bold too.
        {"test condensed bold", true, false, "Condensed.ttf"},
        // Unknown names and the generic device names take the default entry.
        {"Times New Roman", false, false, "LiberationSans-Regular.ttf"},
        {"_sans", true, false, "LiberationSans-Bold.ttf"},
        {"", false, false, "LiberationSans-Regular.ttf"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolved(c.name, c.bold, c.italic), c.file) << c.name;
    EXPECT_EQ(FontRegistry::instance().fontNameOfAsset("fonts/Condensed.ttf"), "Test Condensed BOLD");
    EXPECT_EQ(FontRegistry::instance().fontNameOfAsset("img/ball.png"), "");
    EXPECT_EQ(FontRegistry::instance().fontNameOfAsset("nope"), "");
}

TEST_F(TextFontRegistry, EachUnknownNameIsTracedOnce) {
    trace.lines.clear();
    for (int i = 0; i < 3; ++i) resolved("Nope");
    resolved("NOPE", true);
    resolved("Other");
    resolved("_sans");
    auto a = TextField::create();  // "Times New Roman" by default: the default entry, silently
    a->setText("x");
    auto b = TextField::create();
    b->setText("y");
    a->textWidth();
    b->textWidth();
    int lines = 0;
    for (const auto& l : trace.lines) lines += l.find("unknown font") != std::string::npos;
    EXPECT_EQ(lines, 2) << "Nope, Other";
}

TEST_F(TextFontRegistry, MissingFilesAndMalformedEntriesFallBackWithATrace) {
    const std::string root = TextFonts::get().root();
    nlohmann::json manifest = {
        {"assets",
         {{{"type", "font"}, {"id", "fonts/Ghost.ttf"}, {"path", "fonts/Ghost.ttf"}, {"name", "Ghost"}},
          {{"type", "font"}, {"id", "fonts/NoName.ttf"}, {"path", "fonts/Condensed.ttf"}},
          {{"type", "font"}, {"id", "x"}, {"name", "No Path"}},
          "not an object",
          {{"type", "font"}, {"id", "fonts/Condensed.ttf"}, {"path", "fonts/Condensed.ttf"}, {"name", "Cond"},
           {"bold", "fonts/missing-bold.ttf"}}}},
        {"deviceFonts",
         {{"Half", {{"regular", "fonts/sys/OpenSans-Regular.ttf"}, {"bold", "fonts/sys/none.ttf"}}},
          {"Number", 7},
          {"NotAFont", "fonts/notafont.ttf"},
          {"*", "fonts/sys/LiberationSans-Regular.ttf"}}}};
    std::filesystem::path junk = std::filesystem::path(root) / "fonts/notafont.ttf";
    { FILE* f = std::fopen(junk.c_str(), "wb"); std::fputs("definitely not a font", f); std::fclose(f); }

    FontRegistry::instance().reset();
    trace.lines.clear();
    FontRegistry::instance().loadManifest(root, manifest);
    std::filesystem::remove(junk);

    EXPECT_TRUE(trace.contains("missing font file"));
    EXPECT_TRUE(trace.contains("lacks a path or name"));
    EXPECT_TRUE(trace.contains("neither a file nor a style table"));
    EXPECT_EQ(resolved("Ghost"), "LiberationSans-Regular.ttf");     // its file is missing
    EXPECT_EQ(resolved("NotAFont"), "LiberationSans-Regular.ttf");  // its file is not a font
    EXPECT_EQ(resolved("Half", true), "OpenSans-Regular.ttf");       // bold missing: its regular
    EXPECT_EQ(resolved("Cond", true), "Condensed.ttf");
    EXPECT_EQ(FontRegistry::instance().fontNameOfAsset("fonts/Condensed.ttf"), "Cond");

    // A manifest that is not an object registers nothing and says so.
    trace.lines.clear();
    FontRegistry::instance().loadManifest(root, nlohmann::json::array());
    EXPECT_TRUE(trace.contains("not an object"));
}

TEST_F(TextFontRegistry, WithoutADefaultEntryTheFirstNameIsTheFallbackAndWithoutFacesTextStillLaysOut) {
    const std::string root = TextFonts::get().root();
    FontRegistry::instance().reset();
    FontRegistry::instance().registerFont("First", root + "fonts/sys/OpenSans-Regular.ttf",
                                          root + "fonts/sys/OpenSans-Bold.ttf");
    FontRegistry::instance().registerFont("Second", root + "fonts/Condensed.ttf");
    EXPECT_EQ(resolved("unknown"), "OpenSans-Regular.ttf");
    EXPECT_EQ(resolved("first", true), "OpenSans-Bold.ttf");

    FontRegistry::instance().reset();
    EXPECT_FALSE(FontRegistry::instance().hasFaces());
    EXPECT_EQ(FontRegistry::instance().resolve("Arial", false, false), FontRegistry::Face{});
    auto f = TextField::create();
    f->setText("still\nlaid out");
    EXPECT_EQ(f->numLines(), 2);
    auto bmp = BitmapData::create(120, 60, true, 0);
    bmp->draw(*f);
}

// Whatever family pango is asked for, it can only find the registered files: the machine's
// fonts are not in the configuration at all.
TEST_F(TextFontRegistry, ThePrivateConfigurationHoldsOnlyTheRegisteredFiles) {
    PangoContext* ctx = FontRegistry::instance().context();
    for (const char* family : {"DejaVu Sans", "Liberation Sans", "Sans", "monospace", "kit-face-0"}) {
        PangoFontDescription* desc = pango_font_description_from_string(family);
        pango_font_description_set_absolute_size(desc, 12 * PANGO_SCALE);
        PangoFont* font = pango_context_load_font(ctx, desc);
        pango_font_description_free(desc);
        ASSERT_NE(font, nullptr) << family;
        FcChar8* file = nullptr;
        FcPatternGetString(pango_fc_font_get_pattern(PANGO_FC_FONT(font)), FC_FILE, 0, &file);
        ASSERT_NE(file, nullptr) << family;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file)).rfind(TextFonts::get().root(), 0), 0u)
            << family << " came from " << file;
        g_object_unref(font);
    }
}

// Bold on a face without a bold file draws exactly the regular face: no emboldening.
TEST_F(TextFontRegistry, StylesAreNeverSynthesised) {
    auto draw = [](bool bold, bool italic) {
        auto f = TextField::create();
        f->setDefaultTextFormat(TextFormat("Test Condensed BOLD", 16, 0, bold, italic));
        f->setText("Synthesis");
        f->setAutoSize("left");
        auto bmp = BitmapData::create(120, 30, true, 0);
        bmp->draw(*f);
        std::vector<std::uint32_t> px;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x) px.push_back(bmp->getPixel32(x, y));
        return px;
    };
    const auto regular = draw(false, false);
    EXPECT_EQ(draw(true, false), regular);
    EXPECT_EQ(draw(false, true), regular);
    EXPECT_EQ(draw(true, true), regular);
    EXPECT_NE(std::count(regular.begin(), regular.end(), 0u), std::ptrdiff_t(regular.size()));
}

// Fills freed blocks of a layout run's size with a pattern: a run field that pango leaves
// unset then starts from the pattern, not from whatever the allocator last held there.
void dirtyRunAllocations() {
    std::vector<gpointer> blocks;
    for (int i = 0; i < 256; ++i) {
        gpointer p = g_slice_alloc(sizeof(PangoLayoutRun));
        std::memset(p, 0x55, sizeof(PangoLayoutRun));
        blocks.push_back(p);
    }
    for (gpointer p : blocks) g_slice_free1(sizeof(PangoLayoutRun), p);
}

// A label laid out again after what a window resize changes (its size, its format, its box,
// the fonts registered) measures exactly as a label made fresh in its final state, with or
// without any face at all. Without a face every glyph is the missing-glyph box: the metrics
// are still those of a line of boxes, and the boxes are drawn on it, inside the box.
TEST_F(TextFontRegistry, ALabelLaidOutAgainMeasuresAsAFreshOneWithOrWithoutFaces) {
    const std::string root = TextFonts::get().root();
    struct Case {
        const char* what;
        bool faces;
        const char* text;
        std::function<void(TextField&)> change;
        std::function<void()> alsoInTheRegistry;
    };
    auto format = [](double size) {
        TextFormat f;
        f.font = "Arial Bold";
        f.size = size;
        f.color = 0xFFFFFF;
        return f;
    };
    const Case cases[] = {
        {"a larger size", true, "Me", [&](TextField& f) { f.setTextFormat(format(32)); }, {}},
        {"a larger size, no face", false, "Me", [&](TextField& f) { f.setTextFormat(format(32)); }, {}},
        {"a smaller size", true, "Me", [&](TextField& f) { f.setTextFormat(format(20)); }, {}},
        {"a smaller size, no face", false, "Me", [&](TextField& f) { f.setTextFormat(format(20)); }, {}},
        {"the same text again", false, "Me", [&](TextField& f) { f.setText("Me"); f.setTextFormat(format(21)); }, {}},
        {"a narrower wrapping box", true, "two words", [&](TextField& f) { f.setWordWrap(true); f.setWidth(30); }, {}},
        {"a narrower wrapping box, no face", false, "two words",
         [&](TextField& f) { f.setWordWrap(true); f.setWidth(30); }, {}},
        {"a name registered", true, "Me", [](TextField&) {},
         [] { FontRegistry::instance().registerFont("Later", "/nonexistent/later.ttf"); }},
        {"a name registered, no face", false, "Me", [](TextField&) {},
         [] { FontRegistry::instance().registerFont("Later", "/nonexistent/later.ttf"); }},
        {"a face registered", true, "Me", [](TextField&) {},
         [&] { FontRegistry::instance().registerFont("Later", root + "fonts/Condensed.ttf"); }},
        {"an empty field, no face", false, "", [&](TextField& f) { f.setDefaultTextFormat(format(32)); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontRegistry::instance().reset();
        if (c.faces) FontRegistry::instance().loadManifest(root, TextFonts::get().manifest());
        else FontRegistry::instance().registerFont("Ghost", root + "fonts/ghost.ttf");
        ASSERT_EQ(FontRegistry::instance().hasFaces(), c.faces);

        auto label = TextField::create();
        label->setAutoSize("left");
        dirtyRunAllocations();
        label->setText(c.text);
        label->setTextFormat(format(21));
        label->setDefaultTextFormat(format(21));
        label->getLineMetrics(0);
        if (c.alsoInTheRegistry) c.alsoInTheRegistry();
        dirtyRunAllocations();
        c.change(*label);

        auto fresh = TextField::create();
        fresh->setAutoSize("left");
        fresh->setWordWrap(label->wordWrap());
        fresh->setWidth(label->boxWidth());
        fresh->setDefaultTextFormat(label->defaultTextFormat());
        dirtyRunAllocations();
        fresh->setText(c.text);
        if (label->length() > 0) fresh->setTextFormat(label->getTextFormat());

        ASSERT_EQ(label->numLines(), fresh->numLines());
        const double size = label->getTextFormat().size.value_or(12);
        for (int i = 0; i < label->numLines(); ++i) {
            const TextLineMetrics m = label->getLineMetrics(i), n = fresh->getLineMetrics(i);
            EXPECT_EQ(m.ascent, n.ascent) << "line " << i;
            EXPECT_EQ(m.descent, n.descent) << "line " << i;
            EXPECT_EQ(m.width, n.width) << "line " << i;
            EXPECT_GE(m.ascent, 0) << "line " << i;
            EXPECT_GE(m.descent, 0) << "line " << i;
            if (label->length() > 0) {
                EXPECT_GT(m.ascent, 0) << "line " << i;
            }
            EXPECT_LE(m.ascent + m.descent, 2 * size) << "line " << i;
        }
        EXPECT_EQ(label->textHeight(), fresh->textHeight());
        EXPECT_EQ(label->boxHeight(), label->textHeight() + 4);
        EXPECT_EQ(label->boxHeight(), fresh->boxHeight());

        if (label->length() > 0) {
            auto bmp = BitmapData::create(200, 120, true, 0);
            bmp->draw(*label);
            const InkCount ink = countInk(bmp->surface(), 0, 0, int(std::ceil(label->boxWidth())),
                                          int(std::ceil(label->boxHeight())));
            EXPECT_GT(ink.inside, 0);
            EXPECT_EQ(ink.outside, 0);
        }
    }
}

} // namespace
} // namespace kit::test
