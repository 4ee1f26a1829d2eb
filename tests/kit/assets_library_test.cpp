// The asset library: manifest reading, ids and aliases, caching, and every way the folder
// can be wrong (missing, corrupt or escaping files, malformed manifests and entries).
#include "kit/Assets.h"
#include "kit/BitmapData.h"
#include "kit/Errors.h"
#include "kit/FontRegistry.h"
#include "kit/ImageCodec.h"
#include "kit/Sound.h"
#include "support/assets_fixture.h"
#include "support/core_fixture.h"

#include <algorithm>
#include <filesystem>

using namespace kit;
using kit::test::Bytes;
using kit::test::CoreTest;
using kit::test::TempFolder;

namespace {

// Runs the asset library against a small folder written afresh for each test, and checks what it
// hands out for good, unusable and unlisted entries. The fixture writes pictures, a sound and a
// manifest, then starts the library; the tests ask for things by id and compare the answers with
// the generated pixels and the collected trace lines. The library's state is static, so it is
// reset before and after each test, and trace lines pile up until a test clears them. The last
// test stands outside the fixture and reads real standard error instead.
constexpr std::uint32_t kMagenta = 0xFFFF00FFu;

// Gives each pixel of the 4 by 3 picture its own colour, so a shifted or swapped read shows. Pixel
// (3, 2) has green 3·40 = 120 and blue 2·60 = 120, which makes 0xFFC07878; at this size neither
// product leaves its byte.
std::uint32_t redPixel(int x, int y) { return 0xFF000000u | (0xC0u << 16) | (x * 40u << 8) | (y * 60u); }

// The folder lies one level down, so that a manifest path can point at a real file outside.
class AssetsLibraryTest : public CoreTest {
protected:
    // The base fixture comes up first, then leftover library state goes, then the files are
    // written. init runs last because it reads the manifest from disk. Its trace lines are left in
    // place: the test of malformed entries counts them.
    void SetUp() override {
        CoreTest::SetUp();
        Assets::reset();
        tmp.write("outside.png", kit::test::pngBytes(2, 2, [](int, int) { return 0xFF00FF00u; }));
        tmp.write("assets/img/red.png", kit::test::pngBytes(4, 3, redPixel));
        tmp.write("assets/img/with space.png", kit::test::pngBytes(5, 5, [](int, int) { return 0xFF0000FFu; }));
        tmp.write("assets/img/photo.jpg", kit::test::jpegBytes(8, 8, 0x2050A0));
        Bytes broken = kit::test::pngBytes(4, 4, [](int, int) { return 0xFFFFFFFFu; });
        // A PNG signature and a whole IHDR chunk take 8 + 4 + 4 + 13 + 4 = 33 bytes, so the cut at
        // 30 falls inside the chunk's checksum.
        broken.resize(30);  // signature and half a header
        tmp.write("assets/img/broken.png", broken);
        tmp.write("assets/img/notapicture.png", std::string("just text"));
        tmp.write("assets/sfx/tone.wav", kit::test::wavBytes(200));
        // Twenty-one entries: sixteen usable ones, whose order the library must keep, then five
        // malformed ones it must skip. Some of the sixteen name files that do not exist or lie
        // outside the folder, since an entry can be well formed while its file is unusable.
        tmp.write("assets/manifest/default.json", std::string(R"({"library": "default", "assets": [
            {"id": "img/red.png", "path": "img/red.png", "type": "image", "w": 4, "h": 3},
            {"id": "red.png", "path": "img/red.png", "type": "image", "alias": true},
            {"id": "img/with space.png", "path": "img/with space.png", "type": "image"},
            {"id": "img/photo.jpg", "path": "img/photo.jpg", "type": "image"},
            {"id": "img/broken.png", "path": "img/broken.png", "type": "image", "w": 30, "h": 12},
            {"id": "img/notapicture.png", "path": "img/notapicture.png", "type": "image"},
            {"id": "img/missing.png", "path": "img/missing.png", "type": "image", "w": 20, "h": 10},
            {"id": "img/missing_nosize.png", "path": "img/missing_nosize.png", "type": "image"},
            {"id": "img/huge_size.png", "path": "img/gone.png", "type": "image", "w": 99999, "h": -4},
            {"id": "img/escape.png", "path": "../outside.png", "type": "image"},
            {"id": "img/absolute.png", "path": "/etc/hostname", "type": "image"},
            {"id": "img/folder.png", "path": "img", "type": "image"},
            {"id": "sfx/tone.wav", "path": "sfx/tone.wav", "type": "sound"},
            {"id": "sfx/theme.ogg", "path": "sfx/tone.wav", "type": "music"},
            {"id": "sfx/missing.ogg", "path": "sfx/missing.ogg", "type": "sound"},
            {"id": "fonts/Test.ttf", "path": "fonts/Test.ttf", "type": "font", "name": "Test Face Bold"},
            42,
            {"id": 7, "path": "img/red.png", "type": "image"},
            {"id": "nopath", "type": "image"},
            {"id": "movie", "path": "img/red.png", "type": "video"},
            {"id": "img/red.png", "path": "img/broken.png", "type": "image"}
        ]})"));
        ASSERT_TRUE(Assets::init(root()));
    }
    // The library and the font registry are process-wide, so without these resets this test's
    // pictures and fonts would carry over into the next one.
    void TearDown() override {
        Assets::reset();
        FontRegistry::instance().reset();
        CoreTest::TearDown();
    }
    std::string root() const { return tmp.path("assets/"); }

    TempFolder tmp;
};

} // namespace

TEST_F(AssetsLibraryTest, CacheGivesOneSharedPictureAndNoCacheAFreshOne) {
    auto a = Assets::getBitmapData("img/red.png");
    auto b = Assets::getBitmapData("img/red.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->width(), 4);
    EXPECT_EQ(a->height(), 3);
    EXPECT_EQ(a->getPixel32(3, 2), redPixel(3, 2));

    // Changes made to the shared picture do not leak into a fresh copy, and the reverse.
    a->fillRect(a->rect(), 0xFF000000u);
    // Passing false bypasses the cache. The shared picture is black by now, so the red pixel
    // checked below can come only from the file.
    auto fresh = Assets::getBitmapData("img/red.png", false);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, a);
    EXPECT_EQ(fresh->getPixel32(3, 2), redPixel(3, 2));
    fresh->fillRect(fresh->rect(), 0xFFFFFFFFu);
    EXPECT_EQ(Assets::getBitmapData("img/red.png"), a);
    EXPECT_EQ(a->getPixel32(0, 0), 0xFF000000u);
}

// A folder named without its trailing "/" (as a shell completes it) is the same folder: the
// manifest is read, its pictures served and none of its files reported missing.
TEST_F(AssetsLibraryTest, AFolderNamedWithoutItsTrailingSlashServesTheSame) {
    const std::vector<std::string> missing = Assets::missingFiles("image"), silent = Assets::missingFiles("sound");
    std::string bare = root();
    // Takes off the slash that root() ends in. init has to add it again: the rootPath() check
    // below expects the slashed form.
    bare.pop_back();
    ASSERT_TRUE(Assets::init(bare));
    EXPECT_EQ(Assets::rootPath(), root());
    EXPECT_EQ(Assets::getBitmapData("img/red.png")->getPixel32(3, 2), redPixel(3, 2));
    EXPECT_EQ(Assets::missingFiles("image"), missing);
    EXPECT_EQ(Assets::missingFiles("sound"), silent);
}

TEST_F(AssetsLibraryTest, IdsNamingOneFileShowTheSamePicture) {
    // Pixels are compared and not pointers: an alias has to show the same picture, not return the
    // same object.
    auto byPath = Assets::getBitmapData("img/red.png");
    auto byAlias = Assets::getBitmapData("red.png");
    ASSERT_TRUE(byAlias);
    ASSERT_EQ(byAlias->width(), byPath->width());
    ASSERT_EQ(byAlias->height(), byPath->height());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(byAlias->getPixel32(x, y), byPath->getPixel32(x, y));
    EXPECT_EQ(Assets::getBitmapData("img/with space.png")->getPixel32(0, 0), 0xFF0000FFu);
}

TEST_F(AssetsLibraryTest, UnknownIdsRaiseAssetErrorAndAreTraced) {
    // Ids are exact: case, surrounding spaces and extensions all matter.
    for (const char* id : {"img/nope.png", "IMG/red.png", "img/Red.png", " img/red.png", "img/red", "",
                           "nopath", "movie"}) {
        trace.lines.clear();
        // "nopath" and "movie" do stand in the manifest, but their entries were skipped at init,
        // so they count as unknown too.
        EXPECT_THROW(Assets::getBitmapData(id), AssetError) << id;
        // The quotes are part of the search. They make the empty id findable and keep "img/red"
        // from matching inside a longer id such as img/red.png.
        EXPECT_TRUE(trace.contains("\"" + std::string(id) + "\"")) << id;
        EXPECT_FALSE(Assets::exists(id)) << id;
    }
    EXPECT_THROW(Assets::getSound("sfx/nope.ogg"), AssetError);
    EXPECT_THROW(Assets::getMusic("sfx/nope.ogg"), AssetError);
    EXPECT_THROW(Assets::getFont("fonts/nope.ttf"), AssetError);
}

// Each id here is listed, but the type in its entry decides which call may fetch it. A mismatch
// throws the same error as an unknown id and gives no placeholder.
TEST_F(AssetsLibraryTest, AnIdOfAnotherKindIsNotServed) {
    EXPECT_THROW(Assets::getBitmapData("sfx/tone.wav"), AssetError);
    EXPECT_THROW(Assets::getSound("img/red.png"), AssetError);
    EXPECT_THROW(Assets::getFont("img/red.png"), AssetError);
    EXPECT_THROW(Assets::getBitmapData("fonts/Test.ttf"), AssetError);
    EXPECT_TRUE(trace.contains("\"sfx/tone.wav\" is a sound, not an image"));
}

TEST_F(AssetsLibraryTest, UnusablePicturesBecomeTracedPlaceholders) {
    // Holds the placeholder's expected size and a piece of the traced reason. The size is the
    // manifest's where that is usable, else 16 by 16: broken.png gets 30 by 12 although the PNG it
    // was cut from was 4 by 4.
    struct Case { const char* id; int w, h; const char* why; };
    const Case cases[] = {
        {"img/missing.png", 20, 10, "no file"},
        {"img/missing_nosize.png", 16, 16, "no file"},
        {"img/huge_size.png", 16, 16, "no file"},  // nonsense sizes in the manifest are ignored
        {"img/broken.png", 30, 12, "picture"},
        {"img/notapicture.png", 16, 16, "not a PNG or JPEG"},
        {"img/escape.png", 16, 16, "leaves the asset folder"},
        {"img/absolute.png", 16, 16, "leaves the asset folder"},
        {"img/folder.png", 16, 16, "no file"},
    };
    for (const auto& c : cases) {
        trace.lines.clear();
        auto bd = Assets::getBitmapData(c.id);
        ASSERT_TRUE(bd) << c.id;
        EXPECT_EQ(bd->width(), c.w) << c.id;
        EXPECT_EQ(bd->height(), c.h) << c.id;
        EXPECT_EQ(bd->getPixel32(0, 0), kMagenta) << c.id;
        EXPECT_TRUE(trace.contains(c.id)) << c.id;
        EXPECT_TRUE(trace.contains(c.why)) << c.id << ": " << (trace.lines.empty() ? "" : trace.lines[0]);
        // Cached like any picture: the same object, said once.
        trace.lines.clear();
        EXPECT_EQ(Assets::getBitmapData(c.id), bd) << c.id;
        EXPECT_TRUE(trace.lines.empty()) << c.id;
    }
}

TEST_F(AssetsLibraryTest, JpegAssetsAreOpaque) {
    auto bd = Assets::getBitmapData("img/photo.jpg");
    ASSERT_TRUE(bd);
    EXPECT_EQ(bd->width(), 8);
    EXPECT_FALSE(bd->transparent());
    EXPECT_EQ(bd->getPixel32(4, 4) >> 24, 0xFFu);
}

TEST_F(AssetsLibraryTest, MalformedEntriesAreSkippedAndTheRestServed) {
    int skipped = 0;
    // Reads the lines init left during SetUp, as nothing has cleared the trace yet. Each bool adds
    // 0 or 1.
    for (const auto& l : trace.lines) skipped += l.find("skipped") != std::string::npos;
    EXPECT_EQ(skipped, 5) << "42, a numeric id, no path, an unknown type, a repeated id";
    EXPECT_TRUE(trace.contains("listed twice"));
    // The first of two entries with one id holds.
    EXPECT_EQ(Assets::getBitmapData("img/red.png")->getPixel32(0, 0), redPixel(0, 0));

    auto lib = Assets::getLibrary("default");
    ASSERT_TRUE(lib);
    // 21 listed less 5 skipped leaves 16; an alias counts as an id of its own.
    EXPECT_EQ(lib->ids.size(), 16u);
    EXPECT_EQ(lib->ids.front(), "img/red.png");
    EXPECT_EQ(lib->ids.back(), "fonts/Test.ttf");
    EXPECT_FALSE(Assets::getLibrary("other"));
    EXPECT_EQ(Assets::rootPath(), root());
}

TEST_F(AssetsLibraryTest, BadManifestsLeaveAnEmptyLibraryWithATraceLine) {
    struct Case { const char* name; const char* text; const char* why; };
    const Case cases[] = {
        {"missing", nullptr, "no file"},
        {"not JSON", "{\"assets\": [ {\"id\": ", "not a JSON object"},
        {"empty file", "", "not a JSON object"},
        {"an array", "[{\"id\": \"img/red.png\"}]", "not a JSON object"},
        {"assets not a list", "{\"assets\": {\"img/red.png\": \"img/red.png\"}}", "no \"assets\" list"},
    };
    for (const auto& c : cases) {
        // Removing the file first sets up the case with null text. On the next round there is
        // nothing to remove, which std::filesystem::remove answers with false and not with an
        // exception.
        std::filesystem::remove(tmp.path("assets/manifest/default.json"));
        if (c.text) tmp.write("assets/manifest/default.json", std::string(c.text));
        trace.lines.clear();
        // This init runs over the good library that SetUp loaded, so the checks below also show
        // that its old entries do not survive a bad manifest.
        Assets::init(root());
        EXPECT_TRUE(trace.contains(c.why)) << c.name;
        EXPECT_FALSE(Assets::exists("img/red.png")) << c.name;
        EXPECT_THROW(Assets::getBitmapData("img/red.png"), AssetError) << c.name;
        auto lib = Assets::getLibrary("default");
        EXPECT_TRUE(!lib || lib->ids.empty()) << c.name;
    }
}

TEST_F(AssetsLibraryTest, TheLibraryExistsOnlyOnceRead) {
    EXPECT_TRUE(Assets::getLibrary("default"));
    Assets::reset();
    EXPECT_FALSE(Assets::getLibrary("default"));
    EXPECT_FALSE(Assets::exists("img/red.png"));
}

TEST_F(AssetsLibraryTest, SoundsAreCachedAndMissingOnesPlaySilently) {
    auto a = Assets::getSound("sfx/tone.wav");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, Assets::getSound("sfx/tone.wav"));
    EXPECT_EQ(a->id(), "sfx/tone.wav");
    EXPECT_NE(Assets::getSound("sfx/tone.wav", false), a);
    // Music is the same kind of Sound, from the same cache.
    auto music = Assets::getMusic("sfx/theme.ogg");
    ASSERT_TRUE(music);
    // The manifest lists this id as music, yet getSound serves it too and returns the object
    // getMusic cached.
    EXPECT_EQ(music, Assets::getSound("sfx/theme.ogg"));

    trace.lines.clear();
    // A missing sound is traced but does not come back null, and play() on it still gives a
    // channel. Callers can use both as usual; the channel merely reports that it is not audible.
    auto missing = Assets::getSound("sfx/missing.ogg");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(trace.contains("sfx/missing.ogg"));
    auto channel = missing->play();
    ASSERT_TRUE(channel);
    EXPECT_FALSE(channel->audible());
}

TEST_F(AssetsLibraryTest, FontsAnswerWithTheirRegisteredName) {
    // The file itself is missing: the registry falls back for drawing, but the name a
    // TextFormat uses is still the manifest's.
    EXPECT_EQ(Assets::getFont("fonts/Test.ttf").fontName, "Test Face Bold");
    // The fixture writes no fonts folder, so name and id can come only from the manifest entry.
    EXPECT_EQ(Assets::getFont("fonts/Test.ttf").id, "fonts/Test.ttf");
}

TEST_F(AssetsLibraryTest, ProgramDirectoryIsTheRunningProgramsFolder) {
    std::string dir = Assets::programDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.front(), '/');
    EXPECT_EQ(dir.back(), '/');
    // Linux keeps a link to the running executable at /proc/self/exe. Finding its file name inside
    // dir checks the folder without fixing where the build puts the program.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_TRUE(std::filesystem::exists(dir + exe.filename().string()));

    // No root given: the program's folder, used as the root as it is.
    Assets::init("");
    EXPECT_EQ(Assets::rootPath(), dir);
}

namespace {

// A picture whose structure is whole but whose picture data is spoilt: the start-up's look at
// the structure passes it, and only decoding it tells. Damaged as a disk or a careless copy
// does: 64 bytes of a PNG's picture data overwritten, 256 foreign bytes put in a JPEG's middle.
Bytes pngSpoiltInside() {
    // The varied pattern keeps the packed data long enough for the 200-byte check below. The
    // channels fit their bytes: red ends at 95·2 = 190, green at 63·3 = 189.
    Bytes png = kit::test::pngBytes(96, 64, [](int x, int y) {
        return 0xFF000000u | (std::uint32_t(x * 2) << 16) | (std::uint32_t(y * 3) << 8) | std::uint32_t((x ^ y) & 0xFF);
    });
    const std::string idat = "IDAT";
    const auto at = std::search(png.begin(), png.end(), idat.begin(), idat.end());
    EXPECT_NE(at, png.end());
    // A PNG chunk is a four-byte length, a four-byte type, then the data. The search found the
    // type, so the data starts four bytes further on.
    const std::size_t data = static_cast<std::size_t>(at - png.begin()) + 4;
    // The length stands just before the type, highest byte first: the bytes 00 00 04 B0 would give
    // 1200.
    const std::size_t length = std::size_t(png[data - 8]) << 24 | std::size_t(png[data - 7]) << 16 |
                               std::size_t(png[data - 6]) << 8 | std::size_t(png[data - 5]);
    EXPECT_GT(length, 200u);
    // Overwrites from the middle of the data and leaves length, type and checksum alone, so the
    // chunks can still be walked. Above 200 bytes the 64 stay inside the chunk: with 201, they run
    // from 100 to 163.
    for (std::size_t i = 0; i < 64; ++i) png[data + length / 2 + i] = static_cast<unsigned char>(0x5A ^ (i * 37));
    return png;
}

Bytes jpegSpoiltInside() {
    Bytes jpeg = kit::test::jpegBytes(96, 64, 0x2050A0);
    Bytes foreign(256);
    // 97 is odd, so the 256 steps give each byte value once, among them 0xFF, with which JPEG
    // markers begin.
    for (std::size_t i = 0; i < foreign.size(); ++i) foreign[i] = static_cast<unsigned char>((i * 97 + 13) & 0xFF);
    // Inserted and not overwritten: the second half shifts along by 256 bytes, while the start and
    // end of the file stay as they were.
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2), foreign.begin(), foreign.end());
    return jpeg;
}

} // namespace

// Named on standard error where it is first shown, once per file: again and again asked for,
// through an alias, or fresh from the file, the line stays one. A whole picture says nothing.
TEST(AssetsDamagedInside, APictureThatWillNotDecodeIsNamedOnceOnStandardError) {
    TempFolder tmp;
    tmp.write("img/spoilt.png", pngSpoiltInside());
    tmp.write("img/spoilt.jpg", jpegSpoiltInside());
    tmp.write("img/red.png", kit::test::pngBytes(4, 3, redPixel));
    tmp.write("manifest/default.json", std::string(R"({"library": "default", "assets": [
        {"id": "img/spoilt.png", "path": "img/spoilt.png", "type": "image", "w": 96, "h": 64},
        {"id": "spoilt.png", "path": "img/spoilt.png", "type": "image", "w": 96, "h": 64, "alias": true},
        {"id": "img/spoilt.jpg", "path": "img/spoilt.jpg", "type": "image", "w": 96, "h": 64},
        {"id": "img/red.png", "path": "img/red.png", "type": "image", "w": 4, "h": 3}
    ]})"));
    // Confirms the premise: if the structure check caught the damage, the test would not show what
    // decoding reports.
    for (const char* picture : {"img/spoilt.png", "img/spoilt.jpg"})
        ASSERT_TRUE(imageFileLooksWhole(tmp.path(picture))) << picture << " must pass the start-up's check";
    Assets::reset();
    ASSERT_TRUE(Assets::init(tmp.root()));

    // The two lines must come out even with tracing switched off.
    setTraceEnabled(false);
    const TraceSink previous = setTraceSink(nullptr);  // the program's own: standard error
    ::testing::internal::CaptureStderr();
    // Rounds 0 and 2 use the cache, round 1 reads the files afresh. That makes 3 × 3 = 9 requests
    // for damaged pictures, from which two lines may come, one per file.
    for (int round = 0; round < 3; ++round) {
        for (const char* id : {"img/spoilt.png", "spoilt.png", "img/spoilt.jpg"}) {
            auto bd = Assets::getBitmapData(id, round != 1);
            ASSERT_TRUE(bd) << id;
            EXPECT_EQ(bd->getPixel32(0, 0), kMagenta) << id;
        }
        EXPECT_EQ(Assets::getBitmapData("img/red.png", round != 1)->getPixel32(0, 0), redPixel(0, 0));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    setTraceSink(previous);
    Assets::reset();

    std::vector<std::string> lines;
    // Splits the text at newlines. If the last line has none, end becomes said.size() and from
    // then steps past it, which stops the loop.
    for (std::size_t from = 0, end; from < said.size(); from = end + 1) {
        end = said.find('\n', from);
        if (end == std::string::npos) end = said.size();
        lines.push_back(said.substr(from, end - from));
    }
    ASSERT_EQ(lines.size(), 2u) << said;
    for (std::size_t i = 0; i < 2; ++i) {
        // Lines come in the order of the first requests above: the PNG, then the JPEG.
        const std::string picture = i == 0 ? "img/spoilt.png" : "img/spoilt.jpg";
        SCOPED_TRACE(picture);
        EXPECT_NE(lines[i].find(picture), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("in the asset folder " + tmp.root()), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("cannot be decoded (a checkerboard shows in its place)"), std::string::npos) << lines[i];
    }
    EXPECT_EQ(said.find("red.png"), std::string::npos) << said;
}
