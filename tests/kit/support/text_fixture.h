#pragma once
// Fixtures of the text tests. The fonts come from the machine's free font packages (located
// at configure time), copied once per run into a temporary folder beside a small manifest,
// the way the asset folder holds them; every test loads that manifest into a fresh
// FontRegistry, so no test depends on the generated asset folder.
//
// The folder:
//   fonts/sys/LiberationSans-{Regular,Bold,Italic,BoldItalic}.ttf   device "Arial" and "*"
//   fonts/sys/OpenSans-{Regular,Bold}.ttf                           device "Segoe UI"
//   fonts/Condensed.ttf (OpenSans-CondBold)                         asset "Test Condensed BOLD"
#include "support/core_fixture.h"

#include "kit/FontRegistry.h"
#include "kit/Stage.h"
#include "kit/TextField.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace kit::test {

class TextFonts {
public:
    static const TextFonts& get();
    bool available() const { return !root_.empty(); }
    const std::string& root() const { return root_; }  // with a trailing "/"
    std::string path(const std::string& relative) const { return root_ + relative; }
    nlohmann::json manifest() const;

    TextFonts(const TextFonts&) = delete;
    TextFonts& operator=(const TextFonts&) = delete;
    ~TextFonts();

private:
    TextFonts();
    std::string root_;
};

class TextTest : public ::testing::Test {
protected:
    // Skips the test when the fonts are not installed.
    void SetUp() override;
    void TearDown() override;

    // A field in "Arial" 12 with the given text (default box 100×100).
    std::shared_ptr<TextField> field(const std::string& text = "");
    // A stage holding `child`, for focus and rendering.
    std::shared_ptr<Stage> stageWith(const std::shared_ptr<DisplayObject>& child, int w = 400, int h = 300);

    TraceRecorder trace;
};

// Counts the pixels of an ARGB32 surface inside and outside a rectangle whose alpha is
// above `threshold`.
struct InkCount {
    int inside = 0, outside = 0;
};
InkCount countInk(cairo_surface_t* s, int x, int y, int w, int h, unsigned threshold = 0);

} // namespace kit::test
