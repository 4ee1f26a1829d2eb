// Picture decoding and encoding: the PNG round trip, JPEG, the format gate, the size cap,
// the placeholder.
#include "kit/BitmapData.h"
#include "kit/ImageCodec.h"
#include "support/assets_fixture.h"
#include "support/core_fixture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstring>

using namespace kit;
using kit::test::Bytes;
using kit::test::CoreTest;
using kit::test::TempFolder;

// Checks decodeImage, savePng, encodePng, imageFileLooksWhole and placeholderImage, mostly with
// pictures built in memory. Expected pixels come from the source bitmap, from stb_image called
// directly, or from known colours with a tolerance where JPEG loses detail. Refusals are checked
// by the null or false result, and for decodeImage by a filled error string as well. The CoreTest
// base supplies the trace that the write failures are looked up in.
class ImageCodecTest : public CoreTest {};

namespace {

// Takes one 8-bit channel out of an ARGB pixel: shift 16 is red, 8 green, 0 blue, so 0xFF123456
// with shift 8 gives 0x34. The int result lets EXPECT_NEAR subtract without wrapping.
int channelOf(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// A 1×1 GIF and a 1×1 BMP that stb_image itself would decode: the gate, not the decoder,
// must be what refuses them.
const Bytes kGif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0,
                    '!', 0xF9, 4, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';'};
Bytes bmp1x1() {
    Bytes b = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
               1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0,
               0, 0, 0, 0, 0x00, 0x00, 0xFF, 0};
    return b;
}

// Calls stb_image directly, past decodeImage's own checks. Only success matters here, so the
// pixels are freed at once; the pointer is compared with null afterwards but not read.
bool stbWouldDecode(const Bytes& b) {
    int w = 0, h = 0, c = 0;
    unsigned char* p = stbi_load_from_memory(b.data(), static_cast<int>(b.size()), &w, &h, &c, 4);
    if (p) stbi_image_free(p);
    return p != nullptr;
}

} // namespace

TEST_F(ImageCodecTest, SavedPngDecodesToTheSamePixels) {
    struct Case { int x; std::uint32_t argb; int tolerance; };
    // Opaque pixels are exact; partly transparent ones lose at most one step per channel
    // through premultiplication on both sides; transparent ones are 0 whatever their colour.
    const Case cases[] = {
        {0, 0xFF123456, 0}, {1, 0xFFFFFFFF, 0}, {2, 0xFF000000, 0},
        {3, 0x80FF8040, 1}, {4, 0x7F3366CC, 1}, {5, 0xC0010203, 1},
        {6, 0x00000000, 0},
    };
    BitmapData src(7, 1, true, 0);
    for (const auto& c : cases) src.setPixel32(c.x, 0, c.argb);

    TempFolder dir;
    ASSERT_TRUE(savePng(src, dir.path("round.png")));
    std::string error;
    auto back = decodeImage(dir.read("round.png"), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), 7);
    EXPECT_EQ(back->height(), 1);
    EXPECT_TRUE(back->transparent());
    for (const auto& c : cases) {
        // Alpha must match exactly, since the colours are scaled by it. The colours are compared
        // with what the source bitmap reads back, not with c.argb, because storing them
        // premultiplied may already have moved them by a step.
        std::uint32_t got = back->getPixel32(c.x, 0);
        EXPECT_EQ(got >> 24, c.argb >> 24) << "x=" << c.x;
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(channelOf(got, shift), channelOf(src.getPixel32(c.x, 0), shift), c.tolerance)
                << "x=" << c.x << " shift=" << shift;
    }
    // The in-memory encoder produces the same picture.
    auto again = decodeImage(encodePng(src), nullptr);
    ASSERT_TRUE(again);
    // No tolerance here: both pictures were encoded from the same bitmap, so file and memory must
    // agree to the bit.
    for (const auto& c : cases) EXPECT_EQ(again->getPixel32(c.x, 0), back->getPixel32(c.x, 0));
}

// Every pixel is exactly what the decoder reads, premultiplied with rounding to the nearest
// step (no ties arise: 255 is odd) or, for a JPEG, made opaque: every alpha, and colours at
// both ends and between, in a PNG written straight from unpremultiplied bytes.
TEST_F(ImageCodecTest, DecodedPixelsAreTheDecodersPremultipliedExactly) {
    // The width is 256 so that x can serve as the alpha value, giving each of the six colour rows
    // every alpha from 0 to 255.
    const int w = 256, h = 6;
    std::vector<unsigned char> rgba(std::size_t(w) * h * 4);
    const unsigned char colours[h][3] = {{0, 0, 0}, {255, 255, 255}, {1, 128, 254},
                                         {200, 17, 99}, {255, 0, 127}, {64, 192, 3}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* q = &rgba[(std::size_t(y) * w + x) * 4];
            q[0] = colours[y][0];
            // Green also moves with x and wraps, so that it meets many alphas: in the second row
            // it starts at 255 and is 0 at x = 1.
            q[1] = static_cast<unsigned char>((colours[y][1] + x) & 0xFF);
            q[2] = colours[y][2];
            q[3] = static_cast<unsigned char>(x);
        }
    // stb may hand over its output in several pieces, so each one goes at the end of the buffer.
    // The lambda captures nothing, as it must turn into a plain C function pointer; the buffer
    // travels in the context argument instead.
    auto append = [](void* out, void* data, int size) {
        auto* b = static_cast<Bytes*>(out);
        b->insert(b->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    Bytes png, jpeg;
    ASSERT_TRUE(stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4));
    ASSERT_TRUE(stbi_write_jpg_to_func(append, &jpeg, w, h, 4, rgba.data(), 90));

    for (const Bytes* file : {&png, &jpeg}) {
        const bool opaque = file == &jpeg;
        std::string error;
        auto bd = decodeImage(*file, &error);
        ASSERT_TRUE(bd) << error;
        ASSERT_EQ(bd->width(), w);
        ASSERT_EQ(bd->height(), h);
        int dw = 0, dh = 0, comp = 0;
        // The reference asks for four channels as well, so both formats can be read with the same
        // four-byte step; comp only reports what the file itself holds.
        unsigned char* ref = stbi_load_from_memory(file->data(), int(file->size()), &dw, &dh, &comp, 4);
        ASSERT_TRUE(ref);
        cairo_surface_t* s = bd->surface();
        // Cairo wants a flush before the pixels are read directly, so that any pending drawing has
        // reached memory.
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* r = &ref[(std::size_t(y) * w + x) * 4];
                const std::uint32_t a = opaque ? 255 : r[3];
                // Scales a colour byte by alpha and rounds to nearest. In the row with red 200, at
                // x = 128, that is 200 * 128 / 255 = 100.4, so 100 is expected in the PNG; the
                // JPEG keeps 200 because its alpha is taken as 255.
                auto pre = [&](int c) { return std::uint32_t(std::lround(r[c] * double(a) / 255.0)); };
                const std::uint32_t want = (a << 24) | (pre(0) << 16) | (pre(1) << 8) | pre(2);
                std::uint32_t got = 0;
                // Cairo keeps an ARGB32 pixel as one 32-bit word in the machine's byte order, so
                // the word is copied whole and compared with want. Rows are stepped by the stride,
                // which may be larger than the width in bytes.
                std::memcpy(&got, data + std::size_t(y) * stride + std::size_t(x) * 4, 4);
                // Only the first five differences are printed, but all are counted, so a general
                // fault does not flood the output with up to 1536 messages per file.
                if (got != want && ++wrong <= 5)
                    ADD_FAILURE() << (opaque ? "jpeg" : "png") << " (" << x << ", " << y << "): " << std::hex << got
                                  << " != " << want;
            }
        EXPECT_EQ(wrong, 0) << (opaque ? "jpeg" : "png");
        stbi_image_free(ref);
    }
}

TEST_F(ImageCodecTest, JpegDecodesAsAnOpaquePicture) {
    std::string error;
    auto bd = decodeImage(kit::test::jpegBytes(16, 8, 0x3366CC), &error);
    ASSERT_TRUE(bd) << error;
    EXPECT_EQ(bd->width(), 16);
    EXPECT_EQ(bd->height(), 8);
    EXPECT_FALSE(bd->transparent());
    // The first pixel, the last one and one in the middle. JPEG is lossy, so each colour may be
    // off by 6, while alpha has to be exactly 255.
    for (auto [x, y] : {std::pair{0, 0}, {15, 7}, {8, 4}}) {
        std::uint32_t p = bd->getPixel32(x, y);
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_NEAR(channelOf(p, 16), 0x33, 6);
        EXPECT_NEAR(channelOf(p, 8), 0x66, 6);
        EXPECT_NEAR(channelOf(p, 0), 0xCC, 6);
    }
}

TEST_F(ImageCodecTest, OnlyPngAndJpegSignaturesAreDecoded) {
    // Without these two checks a refusal below would prove little, since the samples might simply
    // be broken files.
    ASSERT_TRUE(stbWouldDecode(kGif));
    ASSERT_TRUE(stbWouldDecode(bmp1x1()));
    Bytes png = kit::test::pngBytes(2, 2, [](int, int) { return 0xFF00FF00u; });
    // Forty bytes keep the signature and the whole header chunk, which end at byte 33, and break
    // off inside the next chunk. This case and the junk ones carry the right opening bytes, so
    // they must fail later than the signature check.
    Bytes truncatedPng(png.begin(), png.begin() + 40);
    Bytes pngSignatureOnly(png.begin(), png.begin() + 8);
    Bytes jpegJunk = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 4, 5};
    Bytes pngJunk(png.begin(), png.begin() + 8);
    // A fixed pattern rather than random bytes, so that each run sees the same junk; the cast
    // keeps the low eight bits, for example 7 * 37 = 259 becomes 3.
    for (int i = 0; i < 64; ++i) pngJunk.push_back(static_cast<unsigned char>(i * 37));

    struct Case { const char* name; Bytes bytes; };
    const Case cases[] = {
        {"empty", {}},
        {"gif", kGif},
        {"bmp", bmp1x1()},
        {"text", Bytes{'<', 's', 'v', 'g', '>'}},
        {"short png signature", Bytes{0x89, 'P', 'N'}},
        {"png signature only", pngSignatureOnly},
        {"truncated png", truncatedPng},
        {"png signature then junk", pngJunk},
        {"jpeg marker then junk", jpegJunk},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(decodeImage(c.bytes, &error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(decodeImage(c.bytes, nullptr), nullptr) << c.name;  // no error slot is fine
    }
}

// The install's start-up check reads a picture's structure, not its pixels: every way a file
// can be cut short, emptied or swapped for another kind answers "not whole".
TEST_F(ImageCodecTest, APictureFileIsWholeOnlyToItsEndMarker) {
    const Bytes png = kit::test::pngBytes(9, 7, [](int x, int) { return x % 2 ? 0xFF102030u : 0x80FFFFFFu; });
    const Bytes jpeg = kit::test::jpegBytes(16, 8, 0x3366CC);
    // cut() does no range check of its own, so this makes sure that the fixed lengths 8 and 20 lie
    // inside the file.
    ASSERT_GT(png.size(), 60u);
    const auto cut = [](const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + std::ptrdiff_t(n)); };
    Bytes noHeaderFirst = png;
    // Byte 12 is where the first chunk's type stands, after the 8-byte signature and a 4-byte
    // length. Only the name changes; the rest of the file stays as it was.
    std::memcpy(&noHeaderFirst[12], "IDAT", 4);
    Bytes trailing = png;
    trailing.push_back(0);

    struct Case { const char* name; Bytes bytes; bool whole; };
    // The closest cuts take very little: four bytes off the PNG leave the end chunk's name in
    // place but not its checksum, and one byte off the JPEG leaves half of its two-byte end
    // marker.
    const Case cases[] = {
        {"png", png, true},
        {"png with a byte after its end", trailing, true},
        {"jpeg", jpeg, true},
        {"empty", {}, false},
        {"png signature only", cut(png, 8), false},
        {"png cut in its header chunk", cut(png, 20), false},
        {"png cut in its data", cut(png, png.size() / 2), false},
        {"png without the end chunk's checksum", cut(png, png.size() - 4), false},
        {"png whose first chunk is not the header", noHeaderFirst, false},
        {"jpeg cut short", cut(jpeg, jpeg.size() - 1), false},
        {"gif", kGif, false},
        {"bmp", bmp1x1(), false},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        dir.write("p.img", c.bytes);
        EXPECT_EQ(imageFileLooksWhole(dir.path("p.img")), c.whole) << c.name;
    }
    EXPECT_FALSE(imageFileLooksWhole(dir.path("absent.png")));
}

TEST_F(ImageCodecTest, SidesAbove4096AreRefusedBeforeDecoding) {
    auto solid = [](int, int) { return 0xFF808080u; };
    struct Case { int w, h; bool ok; };
    // The limit is inclusive and holds for each side alone: 4096 passes and 4097 fails, even when
    // the other side is a single pixel.
    const Case cases[] = {{4096, 1, true}, {1, 4096, true}, {4097, 1, false}, {1, 4097, false}};
    for (const auto& c : cases) {
        std::string error;
        auto bd = decodeImage(kit::test::pngBytes(c.w, c.h, solid), &error);
        EXPECT_EQ(bd != nullptr, c.ok) << c.w << "x" << c.h << " " << error;
        if (!c.ok) {
            EXPECT_NE(error.find("4096"), std::string::npos) << error;
        }
    }
    // A header that claims 100000×100000 over one pixel of data: refused from the header,
    // never allocated.
    Bytes hostile = kit::test::pngBytes(1, 1, solid);
    // PNG stores its numbers with the high byte first: 0x000186A0 is 100000. The width starts at
    // byte 16, after the signature, the chunk length and the chunk type, and the height follows
    // it.
    const unsigned char big[4] = {0x00, 0x01, 0x86, 0xA0};
    std::memcpy(&hostile[16], big, 4);  // IHDR width
    std::memcpy(&hostile[20], big, 4);  // IHDR height
    std::string error;
    EXPECT_EQ(decodeImage(hostile, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(ImageCodecTest, WritingFailuresAreReportedNotThrown) {
    BitmapData bd(2, 2);
    EXPECT_FALSE(savePng(bd, "/nonexistent-folder/for/sure/x.png"));
    EXPECT_TRUE(trace.contains("cannot write"));

    // After dispose() there is no picture left to write, so savePng returns false and encodePng
    // gives no bytes. A null passed to writePng is answered with false in the same way.
    bd.dispose();
    EXPECT_FALSE(savePng(bd, "/tmp/never-written.png"));
    EXPECT_TRUE(encodePng(bd).empty());
    EXPECT_FALSE(writePng(nullptr, "/tmp/never-written.png"));
}

TEST_F(ImageCodecTest, PlaceholderIsACheckerOfAnySafeSize) {
    struct Case { int w, h, expectW, expectH; };
    // Each side is clamped on its own to 1..4096: 0 and -5 both become 1, and 100000 becomes 4096
    // while its height of 3 stays.
    const Case cases[] = {{16, 16, 16, 16}, {20, 10, 20, 10}, {0, -5, 1, 1}, {100000, 3, 4096, 3}};
    for (const auto& c : cases) {
        auto bd = placeholderImage(c.w, c.h);
        ASSERT_TRUE(bd);
        EXPECT_EQ(bd->width(), c.expectW);
        EXPECT_EQ(bd->height(), c.expectH);
        EXPECT_EQ(bd->getPixel32(0, 0), 0xFFFF00FFu);
    }
    auto bd = placeholderImage(16, 16);
    // The colour changes one step of 8 pixels to the right and changes back one step further down,
    // as squares of 8 pixels would give.
    EXPECT_EQ(bd->getPixel32(8, 0), 0xFF000000u);
    EXPECT_EQ(bd->getPixel32(8, 8), 0xFFFF00FFu);
}
