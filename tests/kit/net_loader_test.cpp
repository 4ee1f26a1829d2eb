// Loader: pictures by address become new unsmoothed Bitmaps; anything else, or any failure,
// ends in one "ioError" on contentLoaderInfo; a new load replaces the previous one.
#include "kit/BitmapData.h"
#include "kit/ImageCodec.h"
#include "kit/Loader.h"
#include "kit/Sprite.h"
#include "support/net_loopback.h"

#include <stb/stb_image_write.h>

#include <string>
#include <vector>

using namespace kit;
using kit::test::HttpPeer;
using kit::test::HttpReply;
using kit::test::NetTest;

namespace {

// Builds a real PNG in memory, every pixel set to argb, so the tests need no picture files. The
// bytes are copied into a string because that is what the HTTP replies take as a body.
std::string pngOf(int w, int h, std::uint32_t argb) {
    auto data = BitmapData::create(w, h, true, argb);
    auto bytes = encodePng(*data);
    return std::string(bytes.begin(), bytes.end());
}

// Fills w * h pixels of three bytes each with one colour, then encodes them. JPEG is lossy even at
// quality 95, so callers have to compare pixels with a tolerance.
std::string jpegOf(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> rgb;
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {r, g, b});
    std::string out;
    // The encoder may hand over its output in several pieces, so the callback appends. It has to
    // be a plain function pointer and cannot capture, hence the string travels through ctx.
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, w, h, 3, rgb.data(), 95);
    return out;
}

HttpReply ok(std::string body) { return {200, std::move(body), {}, false, false}; }

// Records what contentLoaderInfo dispatches, with events[i] and targets[i] describing the same
// event. The listeners hold a pointer to this log, so it must stay in place and outlive any
// dispatch. Attaching twice to one loader would record each event twice.
struct LoadLog {
    std::vector<std::string> events;
    std::vector<EventDispatcher*> targets;
    void attach(Loader& l) {
        auto info = l.contentLoaderInfo();
        info->addEventListener(Event::COMPLETE, [this](Event& e) {
            events.push_back("complete");
            targets.push_back(e.target);
        });
        info->addEventListener<IOErrorEvent>(IOErrorEvent::IO_ERROR, [this](IOErrorEvent& e) {
            events.push_back("ioError");
            targets.push_back(e.target);
        });
    }
};

} // namespace

class LoaderTest : public NetTest {
protected:
    // Starts a load and polls until it has ended either way. A loader passed in must already be
    // attached to the same log, or the wait would never see an event.
    std::shared_ptr<Loader> loadAndWait(const std::string& path, LoadLog& log, std::shared_ptr<Loader> loader = nullptr) {
        if (!loader) {
            loader = Loader::create();
            log.attach(*loader);
        }
        // Counting from here lets one log serve several loads in a row.
        std::size_t before = log.events.size();
        loader->load(URLRequest(http.url(path)));
        EXPECT_TRUE(pollUntil([&] { return log.events.size() > before; }));
        // Keeps polling for 20 ms more, so a second, unwanted event would still reach the log
        // before the caller compares it.
        pollFor(20);
        return loader;
    }
    HttpPeer http;
};

TEST_F(LoaderTest, PngAndJpegBecomeANewUnsmoothedBitmapChild) {
    http.route("/photo.png", ok(pngOf(3, 2, 0x80112233)));
    http.route("/photo.jpg", ok(jpegOf(5, 4, 250, 250, 250)));
    struct Case {
        const char* path;
        int w, h;
        std::uint32_t pixel;  // (1, 1), un-premultiplied
        int tolerance;
    };
    // The JPEG has no alpha, so it is expected to be opaque, and 250 is 0xFA in each colour
    // channel, give or take 3.
    for (const Case& c : {Case{"/photo.png", 3, 2, 0x80112233, 2}, Case{"/photo.jpg", 5, 4, 0xFFFAFAFA, 3}}) {
        SCOPED_TRACE(c.path);
        LoadLog log;
        auto loader = loadAndWait(c.path, log);
        // Has to stop the test on failure, because the next line indexes targets[0].
        ASSERT_EQ(log.events, (std::vector<std::string>{"complete"}));
        EXPECT_EQ(log.targets[0], loader->contentLoaderInfo().get());

        auto content = loader->content();
        ASSERT_TRUE(content);
        EXPECT_EQ(loader->contentLoaderInfo()->content(), content);
        ASSERT_EQ(loader->numChildren(), 1);
        EXPECT_EQ(loader->getChildAt(0), content);
        EXPECT_FALSE(content->smoothing());
        ASSERT_TRUE(content->bitmapData());
        EXPECT_EQ(content->bitmapData()->width(), c.w);
        EXPECT_EQ(content->bitmapData()->height(), c.h);
        std::uint32_t p = content->bitmapData()->getPixel32(1, 1);
        // Compares channel by channel: as a whole number, a difference of 1 in red alone would
        // count as 65536.
        for (int shift : {24, 16, 8, 0})
            EXPECT_NEAR(int((p >> shift) & 0xFF), int((c.pixel >> shift) & 0xFF), c.tolerance) << std::hex << p;
    }
}

// Each path must give exactly one ioError and leave the loader without content or child, wherever
// the load breaks down.
TEST_F(LoaderTest, AnythingButAFittingPictureFailsOnce) {
    std::string png = pngOf(4, 4, 0xFF00FF00);
    http.route("/text", ok("<html>not a picture</html>"));
    http.route("/gif", ok("GIF89a\x01\x00\x01\x00\x00\x00\x00;"));
    http.route("/truncated", ok(png.substr(0, png.size() / 2)));
    // One pixel over the limit in width, with a height of 1 to keep the picture small.
    http.route("/too-wide", ok(pngOf(MAX_DECODED_SIDE + 1, 1, 0xFF000000)));
    http.route("/empty", ok(""));
    // The body is a valid PNG, so only the 404 status can make this one fail.
    http.route("/missing", {404, png, {}, false, false});
    for (const char* path : {"/text", "/gif", "/truncated", "/too-wide", "/empty", "/missing", "/unrouted"}) {
        SCOPED_TRACE(path);
        LoadLog log;
        auto loader = loadAndWait(path, log);
        EXPECT_EQ(log.events, (std::vector<std::string>{"ioError"}));
        EXPECT_EQ(loader->numChildren(), 0);
        EXPECT_FALSE(loader->content());
    }
}

TEST_F(LoaderTest, OtherSchemesFailWithoutAnyRequest) {
    LoadLog log;
    auto loader = Loader::create();
    log.attach(*loader);
    loader->load(URLRequest("file:///usr/share/pixmaps/debian-logo.png"));
    // The failure is not dispatched from inside load; it arrives with the next poll, so a listener
    // added right after load would still hear it.
    EXPECT_TRUE(log.events.empty());
    NetworkPhase::instance().poll();
    EXPECT_EQ(log.events, (std::vector<std::string>{"ioError"}));
    EXPECT_TRUE(http.seen().empty());
}

TEST_F(LoaderTest, EachLoadGivesNewContentAndANewLoadCancelsTheOldOne) {
    http.route("/a.png", ok(pngOf(2, 2, 0xFFFF0000)));
    http.route("/b.png", ok(pngOf(6, 3, 0xFF0000FF)));
    http.route("/slow.png", {200, "", {}, true, false});
    LoadLog log;
    auto loader = loadAndWait("/a.png", log);
    auto first = loader->content();
    ASSERT_TRUE(first);

    // The game moves the picture elsewhere; the next load must not take it back.
    auto elsewhere = Sprite::create();
    elsewhere->addChild(first);

    loader->load(URLRequest(http.url("/slow.png")));
    // Waits until the peer has seen the second request, after the one for /a.png, so the load
    // about to be replaced is really under way.
    ASSERT_TRUE(pollUntil([&] { return http.seen().size() == 2; }));
    loadAndWait("/b.png", log, loader);
    // One "complete" each for /a.png and /b.png; the replaced request adds neither a "complete"
    // nor an "ioError".
    EXPECT_EQ(log.events, (std::vector<std::string>{"complete", "complete"}));
    auto second = loader->content();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_NE(second->bitmapData(), first->bitmapData());
    EXPECT_EQ(second->bitmapData()->width(), 6);
    EXPECT_EQ(loader->numChildren(), 1);
    EXPECT_EQ(elsewhere->getChildAt(0), first);

    // A third picture while the second is still the loader's child replaces it there.
    loadAndWait("/a.png", log, loader);
    EXPECT_EQ(loader->numChildren(), 1);
    EXPECT_EQ(loader->getChildAt(0), loader->content());
    // The old picture is detached but stays alive, since this test still holds a pointer to it.
    EXPECT_EQ(second->parent(), nullptr);
}

// The old content is replaced only once a new picture has been decoded, so a failure leaves both
// content and child as they were.
TEST_F(LoaderTest, AFailedLoadKeepsThePreviousContent) {
    http.route("/a.png", ok(pngOf(2, 2, 0xFFFF0000)));
    http.route("/text", ok("nope"));
    LoadLog log;
    auto loader = loadAndWait("/a.png", log);
    auto first = loader->content();
    loadAndWait("/text", log, loader);
    EXPECT_EQ(log.events, (std::vector<std::string>{"complete", "ioError"}));
    EXPECT_EQ(loader->content(), first);
    EXPECT_EQ(loader->numChildren(), 1);
}
