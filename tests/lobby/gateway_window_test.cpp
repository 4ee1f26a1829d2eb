// The lobby-selection window on a logged-in client: the rows a gateway page makes and how
// each looks and answers the pointer, the scrolling of a long list, the connection a row's
// click makes, the window's cross, tab and title bar, a page that fails, is empty or names
// what cannot be connected to, and an answer that comes after the window has gone.
#include "lobby_fixture.h"

#include "app/Program.h"
#include "base/Settings.h"
#include "chat/CMessageCtrl.h"
#include "comms/CConnectCtrl.h"
#include "comms/Shell.h"
#include "kit/HttpClient.h"
#include "lobby/CGatewayLayer.h"
#include "lobby/gateway/CGateway.h"
#include "lobby/gateway/CGatewayListTab.h"
#include "lobby/gateway/CGatewayObj.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Lobby {
    std::string desc, address;
    std::string players = "0";
    std::string locked = "false";
};

// A page as the game's web server writes it: the table's opening, the header row, one row a
// lobby, each on its own line.
std::string pageOf(const std::vector<Lobby>& lobbies) {
    std::string p = "<html><body>\n<table>\n<tr><td></td><td>Name</td><td>Desc</td><td>Address</td><td>Max</td>"
                    "<td>Players</td><td>Locked</td></tr>\n";
    int n = 0;
    for (const Lobby& l : lobbies) {
        const std::string number = std::to_string(++n);
        p += "<tr><td>" + number + "</td><td>L" + number + "</td><td>" + l.desc + "</td><td>" + l.address +
             "</td><td>80</td><td>" + l.players + "</td><td>" + l.locked + "</td></tr>\n";
    }
    return p + "</table></body></html>\n";
}

std::vector<Lobby> numbered(int count) {
    std::vector<Lobby> out;
    for (int i = 1; i <= count; ++i)
        out.push_back({"Lobby " + std::to_string(i), "127.0.0.1:" + std::to_string(2000 + i), std::to_string(i * 3)});
    return out;
}

class GatewayWindow : public LobbyFixture {
protected:
    // The logged-in lobby, whose gateway page is the test's `answer`.
    void start(int width = 950, int height = 700) {
        ASSERT_TRUE(Settings::overrideForTest("WEB_BASE", "http://web.example"));
        startLobby(width, height);
        // The program's start puts the network back as it was; the page is set up after it.
        kit::setHttpInterceptor([this](const kit::URLRequest& r) -> std::optional<kit::CannedResponse> {
            urls.push_back(r.url);
            return answer;
        });
        // The start's own gateway request went unanswered; its line is not the test's.
        common().messageCtrl->Clear();
    }
    void TearDown() override {
        kit::setHttpInterceptor({});
        kit::HttpClient::instance().reset();
        LobbyFixture::TearDown();
    }
    void answerWith(const std::string& page, int delayPolls = 0) {
        answer = kit::CannedResponse{};
        answer->body.assign(page.begin(), page.end());
        answer->delayPolls = delayPolls;
    }
    void failing() {
        answer = kit::CannedResponse{};
        answer->fail = true;
    }
    CCommonCtrl& common() const { return *Program::commonCtrl; }
    CGatewayLayer* window() const { return common().gatewaylayer.get(); }
    CGateway& list() const { return *window()->gateway; }

    // The window's own scroll bar, not the lobby lists' shared one: below the thumb the DDDDDD
    // track, on the thumb's upper part its BBBBBB face framed in 666666, and at the thumb's middle,
    // on the bar's middle line, the grip's 666666.
    void expectTheListsOwnBar() {
        CGateway& l = list();
        const kit::Point o = l.localToGlobal({0, 0});
        const double mid = o.x + l.m_width - l.m_barWidth / 2.0;
        const kit::Rectangle thumb = l.m_ScrollImg->getBounds(&stage());
        const auto at = [&](double x, double y) {
            return backend().framePixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))) & 0xFFFFFFu;
        };
        ASSERT_LT(thumb.bottom() + 10, o.y + l.m_height) << "the thumb fills the bar";
        EXPECT_EQ(at(mid, o.y + l.m_height - 6), 0xDDDDDDu) << "the track";
        EXPECT_EQ(at(thumb.x + 3, thumb.y + 5), 0xBBBBBBu) << "the thumb's face";
        EXPECT_EQ(at(thumb.x, thumb.y + 5), 0x666666u) << "the thumb's frame";
        EXPECT_EQ(thumb.x, o.x + l.m_width - l.m_barWidth - 1) << "the thumb stands a pixel left of the track";
        EXPECT_EQ(at(mid, o.y + l.m_ScrollGripImg->y() + 1), 0x666666u) << "the grip's middle bar";
        EXPECT_EQ(at(mid, o.y + l.m_ScrollGripImg->y() - 2), 0xBBBBBBu) << "between the grip's bars";
    }
    CGatewayObj& lobbyRow(int number) const { return *list().obj.at(static_cast<std::size_t>(number - 1)); }
    // The player opens the window from the lobby's tab, and the page arrives.
    void openFromTab() {
        ASSERT_TRUE(common().gatewayListTab);
        clickOn(*common().gatewayListTab->lobbyselect_spr);
        ASSERT_TRUE(window());
        step(3);
    }
    int rowCount() const {
        int n = 0;
        for (const auto& r : list().obj) n += r != nullptr;
        return n;
    }
    std::vector<std::string> history() const {
        std::vector<std::string> out;
        for (const auto& l : common().messageCtrl->lines()) out.push_back(l.text + "|" + l.colour);
        return out;
    }
    bool connectedTo(const std::string& address) const { return traces.contains("connecting to " + address); }

    std::optional<kit::CannedResponse> answer;
    std::vector<std::string> urls;
};

} // namespace

// What a row shows and whether it takes the pointer: full at the client's lobby capacity,
// closed only for a locked cell of exactly "true".
TEST_F(GatewayWindow, RowsShowTheLobbyAndOnlyOpenOnesTakeClicks) {
    struct Case {
        Lobby lobby;
        std::string details;
        bool clickable;
    };
    const std::vector<Case> cases = {
        {{"Quiet", "h:1", "10"}, "Quiet  -  Online: 10 / 80", true},
        {{"Almost", "h:1", "79"}, "Almost  -  Online: 79 / 80", true},
        {{"Packed", "h:1", "80"}, "Packed  -  Online: 80 / 80", false},
        {{"Over", "h:1", "95"}, "Over  -  Online: 95 / 80", false},
        {{"Shut", "h:1", "3", "true"}, "Shut  -  Online: 3 / 80 (closed)", false},
        {{"Capital", "h:1", "3", "True"}, "Capital  -  Online: 3 / 80", true},
        {{"Blanks", "h:1", "3", " true"}, "Blanks  -  Online: 3 / 80", true},
        {{"NoNumber", "h:1", "many"}, "NoNumber  -  Online: 0 / 80", true},
        {{"<b>Bold</b>", "h:1", "1"}, "<b>Bold</b>  -  Online: 1 / 80", true},
    };
    std::vector<Lobby> lobbies;
    for (const Case& c : cases) lobbies.push_back(c.lobby);
    answerWith(pageOf(lobbies));
    start();
    openFromTab();
    ASSERT_EQ(rowCount(), static_cast<int>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        CGatewayObj& row = lobbyRow(static_cast<int>(i) + 1);
        SCOPED_TRACE(cases[i].details);
        EXPECT_EQ(row.tableDetailsText->text(), cases[i].details);
        EXPECT_EQ(row.tableNumberText->text(), "#" + std::to_string(i + 1));
        EXPECT_EQ(row.clickable(), cases[i].clickable);
        const kit::TextFormat look = row.tableDetailsText->getTextFormat();
        EXPECT_EQ(look.color.value_or(0), cases[i].clickable ? 0x222222u : 0x444444u);
        EXPECT_EQ(look.italic.value_or(false), !cases[i].clickable) << "full and closed rows are italic";
    }
    // In local mode the page comes from this machine's web server.
    ASSERT_FALSE(urls.empty());
    EXPECT_NE(urls.back().find("/vardrel_bz"), std::string::npos) << urls.back();
}

// An administrator may enter any lobby: his rows take clicks even when full or closed.
TEST_F(GatewayWindow, AnAdministratorsRowsAllTakeClicks) {
    answerWith(pageOf({{"Open", "h:1", "4"}, {"Full", "h:1", "80"}, {"Shut", "h:1", "1", "true"}}));
    start();
    ASSERT_TRUE(Settings::overrideForTest("ADMIN_IDS", "4242, " + myUid()));
    openFromTab();
    ASSERT_EQ(rowCount(), 3);
    for (int number : {1, 2, 3}) EXPECT_TRUE(lobbyRow(number).clickable()) << "row " << number;
}

// A click on an open row connects to its host and port and the window goes; a click on a full
// or closed row does nothing; the pointer over an open row lights it.
TEST_F(GatewayWindow, AClickOnAnOpenRowConnectsThere) {
    answerWith(pageOf({{"Open", "127.0.0.1:1731", "4"}, {"Full", "127.0.0.1:1732", "80"},
                       {"Shut", "127.0.0.1:1733", "1", "true"}}));
    start();
    openFromTab();
    for (int number : {2, 3}) {
        clickOn(lobbyRow(number));
        ASSERT_TRUE(window()) << "row " << number;
        EXPECT_FALSE(connectedTo("127.0.0.1:" + std::to_string(1730 + number)));
    }
    hoverOn(lobbyRow(1));
    EXPECT_TRUE(lobbyRow(1).highlight->visible());
    hoverOn(*window()->title_spr);
    EXPECT_FALSE(lobbyRow(1).highlight->visible());
    clickOn(lobbyRow(1));
    EXPECT_TRUE(connectedTo("127.0.0.1:1731"));
    EXPECT_EQ(window(), nullptr);
}

// Twenty lobbies: the thumb is 11/20 of the list; dragged to the bottom it shows rows 10 to
// 20, the last one's top at 10 rows and 2 pixels; the rows are masked to the list.
TEST_F(GatewayWindow, ALongListScrollsByItsThumb) {
    for (auto [w, h] : {std::pair{950, 700}, std::pair{1920, 1080}}) {
        answerWith(pageOf(numbered(20)));
        start(w, h);
        openFromTab();
        ASSERT_EQ(rowCount(), 20);
        EXPECT_NEAR(list().m_ScrollImg->scaleY(), 11.0 / 20, 1e-9);
        EXPECT_TRUE(list().mask());
        hoverOn(lobbyRow(2));
        picture("lobby_select_" + std::to_string(w) + "x" + std::to_string(h));
        expectTheListsOwnBar();

        const kit::Rectangle thumb = list().m_ScrollImg->getBounds(&stage());
        backend().move(thumb.x + thumb.width / 2, thumb.y + 4);
        backend().press();
        step();
        backend().move(thumb.x + thumb.width / 2, thumb.y + 4 + list().m_height);
        step(2);
        backend().release();
        step(2);
        const double rowH = list().m_objectHeight;
        EXPECT_FALSE(lobbyRow(9).visible());
        EXPECT_TRUE(lobbyRow(10).visible());
        EXPECT_NEAR(lobbyRow(20).y(), 10 * rowH + 2, 1e-6);
        picture("lobby_select_" + std::to_string(w) + "x" + std::to_string(h) + "_scrolled");
        stopClient();
    }
}

// The cross: "img/cross_new_mo.png" at rest, the other picture under the pointer; a click
// closes the window and leaves the connection alone. The title bar drags the whole window.
TEST_F(GatewayWindow, TheCrossTheTabAndTheTitleBar) {
    answerWith(pageOf(numbered(3)));
    start();
    // A forced window (the connection was slow) has no cross; the tab's window replaces it
    // with one that has.
    common().CreateGatewayLayer(true);
    step(2);
    EXPECT_FALSE(window()->cross->visible());
    openFromTab();
    CGatewayLayer& w = *window();
    EXPECT_TRUE(w.cross->visible());
    EXPECT_TRUE(w.cross->contains(w.cross_bmp));
    hoverOn(*w.cross);
    EXPECT_TRUE(w.cross->contains(w.cross_mo_bmp));
    EXPECT_FALSE(w.cross->contains(w.cross_bmp));

    CGatewayListTab& tab = *common().gatewayListTab;
    EXPECT_DOUBLE_EQ(tab.lobbyselect_spr->alpha(), 0.4);
    hoverOn(*tab.lobbyselect_spr);
    EXPECT_DOUBLE_EQ(tab.lobbyselect_spr->alpha(), 0.6);

    const double x0 = w.x(), y0 = w.y(), rowY = lobbyRow(1).getBounds(&stage()).y;
    const kit::Rectangle bar = w.title_spr->getBounds(&stage());
    backend().move(bar.x + 20, bar.y + 10);
    backend().press();
    step();
    backend().move(bar.x + 60, bar.y + 40);
    step();
    backend().release();
    step();
    EXPECT_NEAR(w.x() - x0, 40, 1e-6);
    EXPECT_NEAR(w.y() - y0, 30, 1e-6);
    EXPECT_NEAR(lobbyRow(1).getBounds(&stage()).y - rowY, 30, 1e-6) << "the list moves with its window";

    traces.lines.clear();
    clickOn(*w.cross);
    EXPECT_EQ(window(), nullptr);
    EXPECT_FALSE(traces.contains("connecting to"));
    EXPECT_TRUE(Program::clientShell->bLoggedIn);
}

// The title "Select Lobby" lies on its blue bar, left of the cross, at every window size,
// opened at that size or resized to it with the window open, and in the same place either way.
TEST_F(GatewayWindow, TheTitleLiesOnItsBarAtEverySize) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{950, 700}, {1280, 720}, {1920, 1080}, {2560, 1440}};
    const auto titleOn = [&](const char* how) {
        const CGatewayLayer& w = *window();
        const kit::Rectangle title = w.titleText->getBounds(&stage()), bar = w.title_spr->getBounds(&stage()),
                             cross = w.cross->getBounds(&stage());
        EXPECT_EQ(w.titleText->text(), "Select Lobby");
        EXPECT_GE(title.x, bar.x) << how << ": the title starts left of its bar";
        EXPECT_LE(title.x + title.width, cross.x) << how << ": the title reaches under the cross";
        EXPECT_GE(title.y, bar.y) << how;
        EXPECT_LE(title.y + title.height, bar.y + bar.height + 0.5) << how << ": the title hangs below its bar";
        return title;
    };
    answerWith(pageOf(numbered(3)));
    for (const Size s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        start(s.w, s.h);
        openFromTab();
        const kit::Rectangle opened = titleOn("opened");
        stopClient();
        // From the other end of the sizes: 2560 x 1440 comes from 950 x 700, the rest from it.
        const Size from = s.w == 2560 ? sizes[0] : sizes[3];
        start(from.w, from.h);
        openFromTab();
        backend().resizeWindow(s.w, s.h);
        step(3);
        const kit::Rectangle resized = titleOn("resized");
        EXPECT_NEAR(resized.x, opened.x, 0.5);
        EXPECT_NEAR(resized.y, opened.y, 0.5);
        EXPECT_NEAR(resized.width, opened.width, 0.5);
        stopClient();
    }
}

// Pages that give nothing to choose: the window never leaves the player stuck. A page that
// fails writes "Could not load the lobby list." and shows the cross even on a forced window;
// an empty page or one of rows that cannot be connected to shows the cross too; malformed
// rows are skipped; a port out of range is never connected to.
TEST_F(GatewayWindow, BadPagesNeverLeaveThePlayerStuck) {
    struct Case {
        const char* what;
        std::optional<std::string> page;  // none: the request fails
        int rows;
    };
    const std::vector<Case> cases = {
        {"fails", std::nullopt, 0},
        {"no lobbies", pageOf({}), 0},
        {"empty body", std::string(), 0},
        {"malformed rows",
         "a\nb\n<tr><td>1</td><td>x</td><td>d</td></tr>\n<tr><td>1<td>n<td>d<td>h:1<td>m<td>3<td>false\n" +
             pageOf({{"Good", "127.0.0.1:1731", "2"}}),
         1},
        {"ports out of range",
         pageOf({{"Zero", "127.0.0.1:0"}, {"Huge", "127.0.0.1:70000"}, {"NoPort", "127.0.0.1"},
                 {"Words", "127.0.0.1:abc"}, {"Shell", "a;b:1731"}}),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.page) answerWith(*c.page);
        else failing();
        start();
        common().CreateGatewayLayer(true);
        step(3);
        ASSERT_TRUE(window());
        EXPECT_EQ(rowCount(), c.rows);
        EXPECT_EQ(window()->cross->visible(), c.rows == 0) << "a forced window with nothing to click shows its cross";
        const auto lines = history();
        const bool said = std::find(lines.begin(), lines.end(), "Could not load the lobby list.|995500") != lines.end();
        EXPECT_EQ(said, !c.page.has_value());
        for (int i = 1; i <= c.rows; ++i) clickOn(lobbyRow(i));
        EXPECT_FALSE(traces.contains("connecting to 127.0.0.1:0"));
        EXPECT_FALSE(traces.contains("connecting to 127.0.0.1:70000"));
        if (c.rows == 0) {
            clickOn(*window()->cross);
            EXPECT_EQ(window(), nullptr);
        }
        stopClient();
    }
}

// The page arrives after the window has gone (closed by its cross, or replaced): the answer
// is dropped, and only the window that stands fills its list.
TEST_F(GatewayWindow, AnAnswerAfterTheWindowWentIsDropped) {
    answerWith(pageOf(numbered(4)), 5);
    start();
    common().CreateGatewayLayer(false);
    std::weak_ptr<CGateway> first = window()->gateway;
    clickOn(*window()->cross);
    ASSERT_EQ(window(), nullptr);
    step(8);
    EXPECT_TRUE(first.expired()) << "the closed window's list is kept alive by its request";

    common().CreateGatewayLayer(true);
    std::weak_ptr<CGateway> replaced = window()->gateway;
    common().CreateGatewayLayer(false);
    step(8);
    EXPECT_TRUE(replaced.expired());
    EXPECT_EQ(rowCount(), 4);
}
