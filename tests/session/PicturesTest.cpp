// Pictures by address through the kit's Loader, fetched from the development server's HTTP port
// over real loopback HTTP: a picture ends in "complete"; https, an unreachable host, a body
// that is not a picture and a picture over the size cap end in "ioError" and leave the
// placeholder. Every request ends in exactly one of the two.
#include "SessionFixture.h"

#include "DevHttp.h"
#include "kit/HttpClient.h"
#include "kit/Loader.h"
#include "kit/Stage.h"
#include "session/PlayerPicture.h"

namespace {

using Pictures = SessionFixture;

// Each address is loaded twice side by side: by a PlayerPicture, whose outcome and placeholder are
// read, and by a bare Loader, whose events are counted. The count catches a second event that the
// picture's single outcome value could not show.
TEST_F(Pictures, EachLoadEndsInOneOutcomeAndAFailureKeepsThePlaceholder) {
    startServer();
    startClient();
    step();
    kit::setHttpInterceptor(nullptr);  // the real path: plain http to this machine
    const std::string http = httpBase();
    // The port is the one that answers plain http, so the two bases differ in the scheme alone.
    const std::string https = "https://127.0.0.1:" + std::to_string(server->httpPort());
    struct Case {
        const char* what;
        std::string url;
        PlayerPicture::Outcome outcome;
    };
    // The two sized pictures show that the cap is not on the area: 4096 by 16 is 65536 pixels and
    // loads, while 5000 by 8 is only 40000 pixels and is refused.
    const Case cases[] = {
        {"a picture over plain http", http + "/pictures/100001.png", PlayerPicture::Outcome::Complete},
        {"a wide picture within the cap", http + "/pictures/wide.png?w=4096&h=16", PlayerPicture::Outcome::Complete},
        {"https", https + "/pictures/100001.png", PlayerPicture::Outcome::IoError},
        {"offline", "http://127.0.0.1:" + std::to_string(closedPort()) + "/pictures/1.png", PlayerPicture::Outcome::IoError},
        {"a body that is not a picture", http + "/vardrel_bz", PlayerPicture::Outcome::IoError},
        {"a picture over the size cap", http + "/pictures/big.png?w=5000&h=8", PlayerPicture::Outcome::IoError},
        {"no such picture", http + "/pictures/none.gif", PlayerPicture::Outcome::IoError},
        {"another scheme", "file:///etc/passwd", PlayerPicture::Outcome::IoError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto picture = std::make_shared<PlayerPicture>(100);
        stage().addChild(picture);
        picture->Load(c.url);
        // Holds for refused addresses such as the file scheme too: a failure is reported in a
        // later tick, not from inside Load.
        EXPECT_EQ(picture->outcome(), PlayerPicture::Outcome::Loading);
        EXPECT_TRUE(picture->showsPlaceholder()) << "the placeholder shows while loading";

        // The same address on a bare Loader, counting its events.
        auto loader = kit::Loader::create();
        // The listeners hold these counters by reference and both live for one round of the loop,
        // so the round waits for an event before it goes on.
        int completes = 0, errors = 0;
        loader->contentLoaderInfo()->addEventListener(kit::Event::COMPLETE, [&](kit::Event&) { ++completes; });
        loader->contentLoaderInfo()->addEventListener<kit::IOErrorEvent>(kit::IOErrorEvent::IO_ERROR,
                                                                         [&](kit::IOErrorEvent&) { ++errors; });
        loader->load(kit::URLRequest(c.url));

        ASSERT_TRUE(waitFor([&] { return picture->outcome() != PlayerPicture::Outcome::Loading && completes + errors > 0; },
                            "the load's outcome"));
        // Counting at the first event would miss a late second one, so twenty more ticks give it
        // time to arrive.
        for (int i = 0; i < 20; ++i) tick();
        EXPECT_EQ(picture->outcome(), c.outcome);
        EXPECT_EQ(completes + errors, 1) << "exactly one event per request";
        const bool ok = c.outcome == PlayerPicture::Outcome::Complete;
        EXPECT_EQ(completes, ok ? 1 : 0);
        EXPECT_EQ(picture->showsPlaceholder(), !ok);
        // The picture was built with 100, so the 4096 wide one has to be scaled down to fit, with
        // half a pixel of tolerance. The lower bound also covers the failures, where the
        // placeholder must have a size.
        EXPECT_LE(picture->width(), 100.5);
        EXPECT_GT(picture->width(), 0);
        stage().removeChild(picture.get());
    }
    // The trace capture spans the whole test, so the https round's message can still be found
    // after the loop.
    EXPECT_TRUE(traces.contains("PlayerPicture.OnIoError: no picture from " + https));
}

TEST_F(Pictures, AHostThatNeverAnswersEndsInIoErrorAtTheTimeLimit) {
    startClient();
    step();
    kit::setHttpInterceptor(nullptr);
    kit::setRequestTimeoutMs(300);
    // Must stay open until the load has ended: closing the port would drop the connection and fail
    // the load before the time limit does.
    SilentPort silent;
    auto picture = std::make_shared<PlayerPicture>(64);
    picture->Load("http://127.0.0.1:" + std::to_string(silent.port()) + "/pictures/1.png");
    // With no server running, waitFor sleeps 1 ms a round once 51 rounds have passed, so its 6000
    // rounds last over 5 s, far beyond the 300 ms limit.
    ASSERT_TRUE(waitFor([&] { return picture->outcome() != PlayerPicture::Outcome::Loading; }, "the time limit"));
    EXPECT_EQ(picture->outcome(), PlayerPicture::Outcome::IoError);
    EXPECT_TRUE(picture->showsPlaceholder());
    // curl's own limit or the kit's, whichever notices first.
    EXPECT_TRUE(traces.contains("no answer within 300 ms") || traces.contains("Timeout was reached"));
}

TEST_F(Pictures, NoAddressMeansThePlaceholderAndNoRequest) {
    startClient();
    step();
    // Drops what was recorded during the client's start, so the list checked at the end can only
    // hold requests made after this point.
    kit::clearRecordedHttpRequests();
    auto picture = std::make_shared<PlayerPicture>(64);
    picture->Load("");
    step(3);
    EXPECT_EQ(picture->outcome(), PlayerPicture::Outcome::None);
    EXPECT_TRUE(picture->showsPlaceholder());
    EXPECT_TRUE(kit::recordedHttpRequests().empty());
}

TEST(DevServerPictures, PicturesAreGeneratedPngsOfTheAskedSize) {
    const auto png = DevHttp::Picture("100001", 3, 2);
    // A PNG opens with 8 signature bytes and a 25 byte IHDR chunk, 33 in all. The assertion stops
    // the test here if the fixed offsets read below would not exist.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    // The width starts at 8 + 4 + 4 = 16 and the height at 20. Offset 3 is the lowest byte of
    // each, which is enough for sizes below 256.
    EXPECT_EQ(png[16 + 3], 3);  // IHDR width, big-endian
    EXPECT_EQ(png[20 + 3], 2);
    EXPECT_EQ(DevHttp::Picture("100001", 3, 2), png) << "the same name gives the same picture";
    EXPECT_NE(DevHttp::Picture("100002", 3, 2), png);
}

TEST(DevServerPictures, QueryValuesAreReadByNameAndDecoded) {
    // The wanted value stands between two others and is decoded, "%24" giving "$"; a "$" that
    // comes unencoded passes through unchanged.
    EXPECT_EQ(DevHttp::QueryValue("a=1&state=17%24h%241750&code=x", "state"), "17$h$1750");
    EXPECT_EQ(DevHttp::QueryValue("state=17$h$1750", "state"), "17$h$1750");
    // The whole name has to match: "xstate" ends in "state" but is another parameter.
    EXPECT_EQ(DevHttp::QueryValue("xstate=1", "state"), "");
    EXPECT_EQ(DevHttp::QueryValue("state", "state"), "");
    // Broken escapes stay as they are: "%zz" has no hex digits and "%4" lacks its second one.
    EXPECT_EQ(DevHttp::QueryValue("s=%zz%4", "s"), "%zz%4");
}

} // namespace
