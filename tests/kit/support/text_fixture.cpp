/*
 * Builds the font folder and registry state that the text tests run on. The first SetUp to call
 * TextFonts::get() copies the files of kSources, and later tests in the process share that folder.
 * Each SetUp then resets the Scheduler and FontRegistry singletons and loads manifest() against
 * root(). The destinations in kSources and the font paths in manifest() are written out
 * separately, so a change to one needs the same change in the other.
 */
#include "support/text_fixture.h"

#include "kit/Scheduler.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace kit::test {

namespace {

struct Source {
    const char* dir;
    const char* file;
    const char* dest;
};

const Source kSources[] = {
    {BAIZE_TEST_FONT_DIR_LIBERATION, "LiberationSans-Regular.ttf", "fonts/sys/LiberationSans-Regular.ttf"},
    {BAIZE_TEST_FONT_DIR_LIBERATION, "LiberationSans-Bold.ttf", "fonts/sys/LiberationSans-Bold.ttf"},
    {BAIZE_TEST_FONT_DIR_LIBERATION, "LiberationSans-Italic.ttf", "fonts/sys/LiberationSans-Italic.ttf"},
    {BAIZE_TEST_FONT_DIR_LIBERATION, "LiberationSans-BoldItalic.ttf", "fonts/sys/LiberationSans-BoldItalic.ttf"},
    {BAIZE_TEST_FONT_DIR_OPENSANS, "OpenSans-Regular.ttf", "fonts/sys/OpenSans-Regular.ttf"},
    {BAIZE_TEST_FONT_DIR_OPENSANS, "OpenSans-Bold.ttf", "fonts/sys/OpenSans-Bold.ttf"},
    {BAIZE_TEST_FONT_DIR_OPENSANS, "OpenSans-CondBold.ttf", "fonts/Condensed.ttf"},
};

} // namespace

// All or nothing: root_ is set only after every copy has succeeded, so available() stays false
// after any failure.
TextFonts::TextFonts() {
    std::string pattern = (fs::temp_directory_path() / "kit-text-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on pattern holds the name of the real
    // folder.
    if (!mkdtemp(pattern.data())) return;
    std::string root = pattern + "/";
    for (const Source& s : kSources) {
        std::error_code ec;
        fs::path from = fs::path(s.dir) / s.file;
        // An empty directory has to be caught first, because joined with the file name it would
        // give a path relative to the working directory.
        if (std::string(s.dir).empty() || !fs::is_regular_file(from, ec)) {
            fs::remove_all(pattern, ec);
            return;
        }
        fs::create_directories(fs::path(root + s.dest).parent_path(), ec);
        // copy_file overwrites ec, so a folder that could not be created shows up here as a failed
        // copy.
        fs::copy_file(from, root + s.dest, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            fs::remove_all(pattern, ec);
            return;
        }
    }
    root_ = root;
}

TextFonts::~TextFonts() {
    if (root_.empty()) return;
    std::error_code ec;
    fs::remove_all(root_, ec);
}

const TextFonts& TextFonts::get() {
    // Built on the first call and destroyed at program exit, which removes the folder; a failed
    // setup is kept too and not retried.
    static TextFonts fonts;
    return fonts;
}

nlohmann::json TextFonts::manifest() const {
    auto liberation = nlohmann::json{{"regular", "fonts/sys/LiberationSans-Regular.ttf"},
                                     {"bold", "fonts/sys/LiberationSans-Bold.ttf"},
                                     {"italic", "fonts/sys/LiberationSans-Italic.ttf"},
                                     {"boldItalic", "fonts/sys/LiberationSans-BoldItalic.ttf"}};
    // The ball image is only an entry of a type other than font; no such file is copied.
    return nlohmann::json{
        {"library", "default"},
        {"assets",
         {{{"id", "img/ball.png"}, {"path", "img/ball.png"}, {"type", "image"}},
          {{"id", "fonts/Condensed.ttf"}, {"path", "fonts/Condensed.ttf"}, {"type", "font"},
           {"name", "Test Condensed BOLD"}}}},
        {"deviceFonts",
         {{"Arial", liberation},
          {"Segoe UI", {{"regular", "fonts/sys/OpenSans-Regular.ttf"}, {"bold", "fonts/sys/OpenSans-Bold.ttf"}}},
          {"*", liberation}}}};
}

void TextTest::SetUp() {
    Scheduler::instance().reset();
    FontRegistry::instance().reset();
    const TextFonts& fonts = TextFonts::get();
    // GTEST_SKIP returns from SetUp, so no manifest is loaded, but TearDown still runs.
    if (!fonts.available()) GTEST_SKIP() << "the Liberation Sans and Open Sans fonts are not installed";
    FontRegistry::instance().loadManifest(fonts.root(), fonts.manifest());
}

void TextTest::TearDown() {
    Scheduler::instance().releaseDeferred();
    Scheduler::instance().reset();
    FontRegistry::instance().reset();
}

std::shared_ptr<TextField> TextTest::field(const std::string& text) {
    auto f = TextField::create();
    // Set before the text, because text already in a field keeps its format when the default
    // changes.
    f->setDefaultTextFormat(TextFormat("Arial", 12));
    f->setText(text);
    return f;
}

std::shared_ptr<Stage> TextTest::stageWith(const std::shared_ptr<DisplayObject>& child, int w, int h) {
    auto stage = Stage::create(w, h);
    stage->addChild(child);
    return stage;
}

InkCount countInk(cairo_surface_t* s, int x, int y, int w, int h, unsigned threshold) {
    InkCount c;
    int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
    for (int py = 0; py < sh; ++py) {
        for (int px = 0; px < sw; ++px) {
            // Alpha is the top byte: at threshold 0, 0x01000000 counts and 0x00000000 does not.
            if ((pixelAt(s, px, py) >> 24) <= threshold) continue;
            // The right and bottom edges are exclusive: x = 0 with w = 10 covers columns 0 to 9.
            bool in = px >= x && px < x + w && py >= y && py < y + h;
            (in ? c.inside : c.outside)++;
        }
    }
    return c;
}

} // namespace kit::test
