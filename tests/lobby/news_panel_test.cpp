// The lobby's news panel and banner strip, fed by the development server's own news document
// and pictures: what a document must hold, which addresses are taken, what shows when it all
// arrives, and that a banner or picture that fails, or a malformed document, leaves the
// lobby as usable as before with a trace line.
#include "lobby_fixture.h"

#include "DevHttp.h"
#include "NewsPage.h"

#include "app/Program.h"
#include "base/Settings.h"
#include "kit/HttpClient.h"
#include "kit/InputRouter.h"
#include "kit/Stage.h"
#include "lobby/CBanners.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyNewsDisp.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/tableList/CTableList.h"
#include "lobby/tableList/CTableListObj.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr const char* kBase = "http://web.example";

// What the development server answers for a path of its HTTP port: its news document and its
// generated pictures; the paths in `failing` fail as a dead connection does.
std::optional<kit::CannedResponse> devServer(const std::string& url, const std::string& newsBody,
                                             const std::set<std::string>& failing) {
    kit::CannedResponse r;
    if (!url.starts_with(kBase)) {
        r.fail = true;
        return r;
    }
    const std::string target = url.substr(std::string(kBase).size());
    const std::string path = target.substr(0, target.find('?'));
    const std::string query = target.find('?') == std::string::npos ? "" : target.substr(target.find('?') + 1);
    if (failing.count(path)) {
        r.fail = true;
    } else if (path == "/news.json") {
        r.body.assign(newsBody.begin(), newsBody.end());
    } else if (path.starts_with("/pictures/") && path.ends_with(".png")) {
        const std::string w = DevHttp::QueryValue(query, "w"), h = DevHttp::QueryValue(query, "h");
        r.body = DevHttp::Picture(path.substr(10, path.size() - 14), w.empty() ? 64 : std::stoi(w),
                                  h.empty() ? 64 : std::stoi(h));
    } else {
        r.status = 404;
    }
    return r;
}

class NewsPanel : public LobbyFixture {
protected:
    void start(int width = 950, int height = 700) {
        ASSERT_TRUE(Settings::overrideForTest("WEB_BASE", kBase));
        startLobby(width, height);
        kit::setHttpInterceptor([this](const kit::URLRequest& r) { return devServer(r.url, body, failing); });
        // The first show asked before the server was in place; the player's next visit asks
        // again, as a new lobby would.
        news().Load();
        waitFor([&] { return news().news && banners().banners().size() == arrivedOrFailed(); });
    }
    void TearDown() override {
        kit::setHttpInterceptor({});
        kit::HttpClient::instance().reset();
        LobbyFixture::TearDown();
    }
    template <class Pred>
    void waitFor(Pred done, int frames = 300) {
        for (int i = 0; i < frames && !done(); ++i) step();
        step(2);
    }
    std::size_t arrivedOrFailed() const {
        std::size_t n = 0;
        for (const auto& b : banners().banners()) n += (b.picture || b.failed) ? 1 : 0;
        return n;
    }
    CLobbyNewsDisp& news() const { return *Program::lobbyCtrl->lobbyNewsDisp; }
    CBanners& banners() const { return *Program::commonCtrl->banners; }

    std::string body = NewsPage::Body();
    std::set<std::string> failing;
};

// The server's news shows in the header band with its picture, and its three banners stack
// in the free part of the profile panel; neither takes the pointer.
TEST_F(NewsPanel, TheServersNewsAndBannersShow) {
    start();
    ASSERT_TRUE(news().news);
    EXPECT_EQ(news().headline_tf->text(), "Weekend run-out race");
    ASSERT_TRUE(news().img);
    EXPECT_TRUE(news().contains(news().img));
    EXPECT_EQ(banners().numChildren(), 3);
    EXPECT_TRUE(banners().visible());
    const kit::Rectangle strip = banners().getBounds(&stage());
    const kit::Rectangle panel = Program::lobbyCtrl->lobbyProfileDisp->getBounds(&stage());
    EXPECT_TRUE(panel.contains(strip.x, strip.y) && panel.contains(strip.x + strip.width, strip.y + strip.height))
        << strip.x << "," << strip.y << " " << strip.width << "x" << strip.height;
    for (kit::DisplayObject* o : {static_cast<kit::DisplayObject*>(&news()), static_cast<kit::DisplayObject*>(&banners())}) {
        const kit::Rectangle r = o->getBounds(&stage());
        const kit::InteractiveObject* hit = kit::InputRouter::hitTest(stage(), {r.x + r.width / 2, r.y + r.height / 2});
        const auto* c = dynamic_cast<const kit::DisplayObjectContainer*>(o);
        EXPECT_FALSE(hit == o || (c && hit && c->contains(hit))) << o->name() << " took the pointer";
    }
    picture("lobby_news_950x700");
}

// In a wide window the three banners keep their room between the player's figures and the
// rankings button: the figures grow no taller than the panel does.
TEST_F(NewsPanel, TheThreeBannersShowAboveTheRankingsButtonAtEverySize) {
    for (const auto& [w, h] : {std::pair{950, 700}, std::pair{1920, 1080}, std::pair{2560, 1440}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        start(w, h);
        EXPECT_EQ(banners().numChildren(), 3) << "banners left out for want of room";
        const CLobbyProfileDisp& panel = *Program::lobbyCtrl->lobbyProfileDisp;
        const kit::Rectangle rankings = panel.rankings_btn->getBounds(&stage());
        const kit::Rectangle figures = panel.statsValues->getBounds(&stage());
        for (int i = 0; i < banners().numChildren(); ++i) {
            const kit::Rectangle b = banners().getChildAt(i)->getBounds(&stage());
            EXPECT_LE(b.bottom(), rankings.y) << "banner " << i << " under the rankings button";
            EXPECT_GE(b.y, figures.bottom()) << "banner " << i << " on the figures";
        }
        picture("lobby_banners_" + std::to_string(w) + "x" + std::to_string(h));
        kit::setHttpInterceptor({});
        kit::HttpClient::instance().reset();
        stopClient();
    }
}

TEST_F(NewsPanel, PictureAtTheLargeSize) {
    start(1920, 1080);
    ASSERT_TRUE(news().img);
    picture("lobby_news_1920x1080");
}

// A banner that does not arrive leaves no gap and a trace line; the news picture failing
// leaves the text; the lobby still takes its presses.
TEST_F(NewsPanel, WhatFailsToLoadIsLeftOut) {
    failing = {"/pictures/banner-cloths.png", "/pictures/news-runout-race.png"};
    start();
    ASSERT_TRUE(news().news);
    EXPECT_FALSE(news().img);
    EXPECT_EQ(news().headline_tf->text(), "Weekend run-out race");
    EXPECT_EQ(banners().numChildren(), 2);
    EXPECT_TRUE(traces.contains("banner-cloths.png?w=234&h=32 did not load"));
    EXPECT_TRUE(traces.contains("text only"));
    picture("lobby_news_failed_banner_950x700");
    sent();
    pressOn(*row(1).watch_spr);
    EXPECT_EQ(sentJoins(), (std::vector<std::pair<int, int>>{{1, -1}}));
}

// A malformed document shows nothing, with the reason traced, and empties nothing else.
TEST_F(NewsPanel, MalformedNewsShowsNothing) {
    for (const char* bad : {"", "<html>not json</html>", "[1,2]", "{\"headline\": 5, \"text\": \"x\"}",
                            "{\"headline\": \"h\"}", "{\"headline\": \"h\", \"text\": \"t\", \"banners\": \"x\"}",
                            "{\"headline\": \"h\", \"text\": \"t\", \"picture\": [1]}", "{\"headline\": \"h\""}) {
        SCOPED_TRACE(bad);
        std::string why;
        EXPECT_FALSE(CLobbyNewsDisp::Parse(bad, kBase, why));
        EXPECT_FALSE(why.empty());
    }
    body = "{\"headline\": ";
    start();
    EXPECT_FALSE(news().news);
    EXPECT_EQ(news().numChildren(), 0);
    EXPECT_EQ(banners().numChildren(), 0);
    EXPECT_TRUE(traces.contains("news data malformed"));
}

// Addresses: paths on the web server and absolute http(s) ones only; the rest is left out,
// and a document's long texts and long banner lists are cut.
TEST(NewsDocument, OnlyWebAddressesAreTaken) {
    struct Case {
        const char* address;
        const char* taken;  // "" when refused
    };
    for (const Case& c : {Case{"/pictures/a.png", "http://web.example/pictures/a.png"},
                          Case{"https://cdn.example/b.jpg", "https://cdn.example/b.jpg"},
                          Case{"http://cdn.example/c.png", "http://cdn.example/c.png"}, Case{"//evil.example/x", ""},
                          Case{"file:///etc/passwd", ""}, Case{"javascript:alert(1)", ""}, Case{"pictures/a.png", ""},
                          Case{"ftp://x/y", ""}}) {
        const auto r = CLobbyNewsDisp::Resolve(c.address, kBase);
        EXPECT_EQ(r.value_or(""), c.taken) << c.address;
    }
    EXPECT_FALSE(CLobbyNewsDisp::Resolve("/a.png", "")) << "no web server, no path on it";

    std::string why;
    std::string doc = "{\"headline\": \"" + std::string(100, 'h') + "\", \"text\": \"" + std::string(1000, 't') +
                      "\", \"banners\": [";
    for (int i = 0; i < 20; ++i) doc += std::string(i ? "," : "") + "\"/b" + std::to_string(i) + ".png\"";
    doc += ", 7, \"file:///x\"]}";
    const auto n = CLobbyNewsDisp::Parse(doc, kBase, why);
    ASSERT_TRUE(n) << why;
    EXPECT_EQ(n->headline.size(), 60u);
    EXPECT_EQ(n->text.size(), 300u);
    EXPECT_EQ(n->banners.size(), 8u);
    EXPECT_FALSE(n->picture);
}

} // namespace
