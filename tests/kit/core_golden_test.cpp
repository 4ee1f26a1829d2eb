// A small rendered scene compared pixel by pixel with a stored picture. Flat areas must
// match exactly; only pixels next to an edge (where anti-aliasing decides) get a tolerance.
// Set BAIZE_UPDATE_GOLDEN=1 to rewrite the stored picture after a deliberate change.
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/BitmapFilter.h"
#include "kit/Renderer.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "support/core_fixture.h"

#include <cstdlib>
#include <string>

using namespace kit;
using kit::test::CoreTest;

namespace {

// Renders a fixed 64 by 48 scene and compares it with a stored PNG, holding flat areas to exact
// equality and pixels near an edge to a small tolerance per channel. The scene mixes fills, a
// curve, a bitmap with a hole, a mask and a glow, and the stored picture decides which rule
// applies to each pixel. The path comes from BAIZE_TEST_DATA, or else from tests/data relative to
// the working directory.
std::string goldenPath() {
    const char* dir = std::getenv("BAIZE_TEST_DATA");
    return std::string(dir ? dir : "tests/data") + "/kit/small_scene.png";
}

std::shared_ptr<Stage> buildScene() {
    auto stage = Stage::create(64, 48);
    stage->setColor(0x1E5AAA);
    auto panel = Sprite::create();
    panel->graphics().beginFill(0x2B2F3A);
    panel->graphics().drawRect(0, 0, 40, 30);
    // Starts a separate fill, so the small rectangle is painted over the panel instead of being
    // cut out of it by the even-odd rule.
    panel->graphics().beginFill(0xE0B040);
    panel->graphics().drawRect(4, 4, 12, 8);
    panel->setX(4);
    panel->setY(4);
    stage->addChild(panel);

    auto ball = Shape::create();
    ball->graphics().beginFill(0xF5F2E8);
    ball->graphics().drawCircle(0, 0, 7);
    ball->setX(50);
    ball->setY(34);
    stage->addChild(ball);

    auto pixels = BitmapData::create(6, 6, true, 0xFFE00000);
    // Clears pixels 2 and 3 in each direction, leaving an opaque frame with a transparent hole in
    // which the background shows.
    pixels->fillRect({2, 2, 2, 2}, 0x00000000);
    auto pic = Bitmap::create(pixels);
    pic->setX(30);
    pic->setY(36);
    stage->addChild(pic);

    auto clipped = Sprite::create();
    clipped->graphics().beginFill(0x00A000);
    clipped->graphics().drawRect(0, 0, 20, 20);
    clipped->setX(4);
    clipped->setY(36);
    auto mask = Shape::create();
    mask->graphics().beginFill(0);
    mask->graphics().drawRect(4, 38, 10, 8);
    // The mask is attached here only and is not added to a parent.
    clipped->setMask(mask);
    stage->addChild(clipped);

    auto glowing = Shape::create();
    glowing->graphics().beginFill(0xFFFFFF);
    glowing->graphics().drawRect(0, 0, 8, 4);
    glowing->setX(28);
    glowing->setY(10);
    glowing->setFilters({std::make_shared<GlowFilter>(0xFF0000, 1, 4, 4, 2)});
    panel->addChild(glowing);
    return stage;
}

// True if the pixel and its eight neighbours have exactly the same colour. At the border, clamping
// repeats the nearest pixel: for x = 0 the left neighbour is column 0 itself, so the picture's rim
// does not count as an edge.
bool flatAround(cairo_surface_t* s, int x, int y) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    std::uint32_t c = kit::test::pixelAt(s, x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int nx = std::clamp(x + dx, 0, w - 1), ny = std::clamp(y + dy, 0, h - 1);
            if (kit::test::pixelAt(s, nx, ny) != c) return false;
        }
    return true;
}

} // namespace

class GoldenTest : public CoreTest {};

TEST_F(GoldenTest, SmallSceneMatchesTheStoredPicture) {
    auto stage = buildScene();
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 48);
    Renderer r;
    r.render(*stage, frame);
    // In update mode the new picture is written first and then read back below, so the same run
    // also checks the file it has just saved.
    if (std::getenv("BAIZE_UPDATE_GOLDEN")) {
        ASSERT_EQ(cairo_surface_write_to_png(frame, goldenPath().c_str()), CAIRO_STATUS_SUCCESS);
    }
    cairo_surface_t* golden = cairo_image_surface_create_from_png(goldenPath().c_str());
    // Cairo reports a missing or unreadable file through the surface's status, not with a null
    // pointer, so it is checked before use.
    ASSERT_EQ(cairo_surface_status(golden), CAIRO_STATUS_SUCCESS) << goldenPath();
    ASSERT_EQ(cairo_image_surface_get_width(golden), 64);
    ASSERT_EQ(cairo_image_surface_get_height(golden), 48);
    int exactMismatches = 0, edgeMismatches = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint32_t a = kit::test::pixelAt(frame, x, y), b = kit::test::pixelAt(golden, x, y);
            // Judged on the stored picture, not the new frame. A stray pixel in a flat area
            // therefore counts as an exact mismatch and cannot earn itself the tolerance.
            if (flatAround(golden, x, y)) {
                if (a != b) ++exactMismatches;
                continue;
            }
            for (int sh = 0; sh < 32; sh += 8) {
                // Both channels become int before subtracting, since unsigned values would wrap:
                // 0x10 minus 0x20 must give -16, and so a difference of 16.
                int d = std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF));
                // A difference of 24 passes and 25 fails. The break counts a pixel once, however
                // many of its channels are off.
                if (d > 24) { ++edgeMismatches; break; }
            }
        }
    EXPECT_EQ(exactMismatches, 0);
    EXPECT_EQ(edgeMismatches, 0);
    cairo_surface_destroy(golden);
    cairo_surface_destroy(frame);
}
