// BitmapData: sizes, pixel access, rounding, copies, colour transforms, filters, dispose.
#include "kit/BitmapData.h"
#include "kit/BitmapFilter.h"
#include "kit/Errors.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "support/core_fixture.h"

using namespace kit;
using kit::test::CoreTest;

// Checks the pixel arithmetic of BitmapData on small pictures whose results can be worked out by
// hand. The tests fill a bitmap, operate on it and read single pixels back as 0xAARRGGBB values.
// Where alpha is partial a difference of 1 is allowed, because colours are held multiplied by
// alpha and rounded. Areas outside a bitmap, disposed bitmaps and a bitmap used as its own source
// are among the cases.
class BitmapDataTest : public CoreTest {};

TEST_F(BitmapDataTest, SidesOutsideOneTo8192AreRefused) {
    struct Case { int w, h; bool ok; };
    const Case cases[] = {{1, 1, true}, {8192, 1, true}, {0, 5, false}, {5, -1, false}, {8193, 1, false}, {1, 8193, false}};
    for (const auto& c : cases) {
        if (c.ok) EXPECT_NO_THROW(BitmapData(c.w, c.h)) << c.w << "x" << c.h;
        else EXPECT_THROW(BitmapData(c.w, c.h), ArgumentError) << c.w << "x" << c.h;
    }
}

TEST_F(BitmapDataTest, PixelsReadBackUnpremultipliedAndOpaqueForcesAlpha) {
    BitmapData t(4, 4, true, 0);
    // Alpha 0x80 is 128, so green 128 is held as 128·128/255 ≈ 64 and read back as 64·255/128 =
    // 127.5. That rounding is why the colour checks below allow 1.
    t.setPixel32(1, 1, 0x80FF8000);
    std::uint32_t p = t.getPixel32(1, 1);
    EXPECT_EQ(p >> 24, 0x80u);
    EXPECT_NEAR(double((p >> 16) & 0xFF), 255, 1);
    EXPECT_NEAR(double((p >> 8) & 0xFF), 128, 1);
    EXPECT_EQ(t.getPixel(1, 1), p & 0xFFFFFF);
    EXPECT_EQ(t.getPixel32(-1, 0), 0u);
    EXPECT_EQ(t.getPixel32(4, 0), 0u);

    // Without transparency the alpha passed in, here 00, is ignored and reads back as FF.
    BitmapData o(4, 4, false, 0x00123456);
    EXPECT_EQ(o.getPixel32(0, 0), 0xFF123456u);
    o.setPixel32(2, 2, 0x00ABCDEF);
    EXPECT_EQ(o.getPixel32(2, 2), 0xFFABCDEFu);
}

TEST_F(BitmapDataTest, FillRectIsClipped) {
    BitmapData b(10, 10, true, 0);
    // Eight pixels from -5 end before 3, so pixels 0 to 2 are filled on each axis.
    b.fillRect({-5, -5, 8, 8}, 0xFF00FF00);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(b.getPixel32(2, 2), 0xFF00FF00u);
    EXPECT_EQ(b.getPixel32(3, 3), 0u);
    b.fillRect({5, 5, 1e12, std::numeric_limits<double>::infinity()}, 0xFFFF0000);  // no crash
    EXPECT_EQ(b.getPixel32(9, 9), 0xFFFF0000u);
}

TEST_F(BitmapDataTest, CopyPixelsClipsAndMergesAlpha) {
    BitmapData src(4, 4, true, 0x80FF0000);
    BitmapData dst(4, 4, true, 0xFF0000FF);
    dst.copyPixels(src, {0, 0, 4, 4}, {2, 2});
    EXPECT_EQ(dst.getPixel32(1, 1), 0xFF0000FFu);
    EXPECT_EQ(dst.getPixel32(3, 3) >> 24, 0x80u);  // raw copy replaces

    BitmapData merged(4, 4, true, 0xFF0000FF);
    // Blended this time: red gives 255·128/255 = 128 and the blue below keeps 255·127/255 = 127,
    // while the opaque ground stays opaque.
    merged.copyPixels(src, {0, 0, 4, 4}, {0, 0}, true);
    std::uint32_t p = merged.getPixel32(0, 0);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(double((p >> 16) & 0xFF), 128, 1);
    EXPECT_NEAR(double(p & 0xFF), 127, 1);

    // Overlapping copy within one bitmap reads the source before writing.
    BitmapData self(4, 1, true, 0);
    // Blue holds 0, 10, 20, 30. Moved right by one it must become 0, 0, 10, 20; a copy that read
    // what it had just written would spread the first 0 over the whole row.
    for (int x = 0; x < 4; ++x) self.setPixel32(x, 0, 0xFF000000u | std::uint32_t(x * 10));
    self.copyPixels(self, {0, 0, 3, 1}, {1, 0});
    EXPECT_EQ(self.getPixel(1, 0), 0u);
    EXPECT_EQ(self.getPixel(3, 0), 20u);
}

TEST_F(BitmapDataTest, ColorTransformRoundsHalfUpAndClamps) {
    struct Case { std::uint32_t in; ColorTransform ct; std::uint32_t out; };
    // In the third row 128 + 200 = 328 clamps to 255 and 128 - 200 to 0. In the fourth,
    // multipliers of 0 leave just the offsets.
    const Case cases[] = {
        {0xFF646464, ColorTransform(0.5, 0.5, 0.5, 1), 0xFF323232},
        {0xFF656565, ColorTransform(0.5, 0.5, 0.5, 1), 0xFF333333},  // 50.5 → 51
        {0xFF808080, ColorTransform(1, 1, 1, 1, 200, -200, 0, 0), 0xFFFF0080},
        {0xFF102030, ColorTransform(0, 0, 0, 1, 1, 2, 3), 0xFF010203},
    };
    for (const auto& c : cases) {
        BitmapData b(1, 1, true, c.in);
        b.colorTransform(b.rect(), c.ct);
        EXPECT_EQ(b.getPixel32(0, 0), c.out) << std::hex << c.in;
    }
}

TEST_F(BitmapDataTest, ColorMatrixFilterOnUnpremultipliedPixels) {
    // Swap red and blue, halve green, alpha kept.
    ColorMatrixFilter f({0, 0, 1, 0, 0, 0, 0.5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0});
    // The matrix above has four rows of five, for red, green, blue and alpha, with the offset as
    // the fifth number.
    BitmapData b(2, 1, true, 0xFF112233);
    b.applyFilter(b, b.rect(), {0, 0}, f);  // the source may be the target itself
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF331111u);  // 0x22·0.5 = 17 = 0x11; red 0x11 → blue
}

TEST_F(BitmapDataTest, DrawOfADisplayObjectIgnoresItsOwnTransformAndVisibility) {
    auto s = Shape::create();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(0, 0, 2, 2);
    s->setX(5);
    s->setAlpha(0.1);
    s->setVisible(false);
    BitmapData b(8, 8, true, 0);
    b.draw(*s);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(b.getPixel32(5, 0), 0u);
    Matrix m;
    m.translate(4, 4);
    // Moved to 4, the 2 by 2 square covers pixels 4 and 5. The clip ends before 5, so just (4, 4)
    // is painted.
    b.draw(*s, m, std::nullopt, Rectangle(0, 0, 5, 5));  // clipped to 5×5
    EXPECT_EQ(b.getPixel32(4, 4), 0xFFFF0000u);
    EXPECT_EQ(b.getPixel32(5, 5), 0u);
}

TEST_F(BitmapDataTest, DisposeLeavesAnInertEmptyPicture) {
    auto b = BitmapData::create(4, 4, true, 0xFFFFFFFF);
    b->dispose();
    EXPECT_EQ(b->width(), 0);
    EXPECT_EQ(b->height(), 0);
    b->fillRect({0, 0, 4, 4}, 0);
    b->setPixel32(0, 0, 1);
    BitmapData other(2, 2);
    b->copyPixels(other, other.rect(), {0, 0});
    other.copyPixels(*b, {0, 0, 2, 2}, {0, 0});
    EXPECT_EQ(b->getPixel32(0, 0), 0u);
    EXPECT_EQ(other.getPixel32(0, 0), 0xFFFFFFFFu);
}

TEST_F(BitmapDataTest, ColorTransformColourSetterAndGetter) {
    ColorTransform ct;
    // The colour goes in as offsets beside a multiplier of 0, so the black pixel below comes out
    // as A0B0C0.
    ct.setColor(0xA0B0C0);
    EXPECT_EQ(ct.color(), 0xA0B0C0u);
    EXPECT_EQ(ct.redMultiplier, 0);
    BitmapData b(1, 1, true, 0xFF000000);
    b.colorTransform(b.rect(), ct);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFFA0B0C0u);
}
