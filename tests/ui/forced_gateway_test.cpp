// The lobby-selection window the connection's time-out opens: no close cross, so only a lobby
// chosen with the pointer (or a window that replaces it) takes it away. Exercised through the
// pointer on a logged-in client whose gateway page is the test's.
#include "lobby_fixture.h"

#include "app/Program.h"
#include "base/Settings.h"
#include "kit/HttpClient.h"
#include "kit/Scheduler.h"
#include "kit/TextField.h"
#include "lobby/CGatewayLayer.h"
#include "lobby/gateway/CGateway.h"
#include "lobby/gateway/CGatewayListTab.h"
#include "lobby/gateway/CGatewayObj.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// An open lobby, a full one and a locked one, as the game's web server writes the page.
const char* const kPage =
    "<html><body>\n<table>\n<tr><td></td><td>Name</td><td>Desc</td><td>Address</td><td>Max</td><td>Players</td>"
    "<td>Locked</td></tr>\n"
    "<tr><td>1</td><td>L1</td><td>Open</td><td>127.0.0.1:1731</td><td>80</td><td>4</td><td>false</td></tr>\n"
    "<tr><td>2</td><td>L2</td><td>Full</td><td>127.0.0.1:1732</td><td>80</td><td>80</td><td>false</td></tr>\n"
    "<tr><td>3</td><td>L3</td><td>Shut</td><td>127.0.0.1:1733</td><td>80</td><td>1</td><td>true</td></tr>\n"
    "</table></body></html>\n";

class ForcedGateway : public LobbyFixture {
protected:
    void start(int width, int height) {
        ASSERT_TRUE(Settings::overrideForTest("WEB_BASE", "http://web.example"));
        startLobby(width, height);
        kit::setHttpInterceptor([](const kit::URLRequest&) -> std::optional<kit::CannedResponse> {
            kit::CannedResponse r;
            const std::string page = kPage;
            r.body.assign(page.begin(), page.end());
            return r;
        });
    }
    void TearDown() override {
        kit::setHttpInterceptor({});
        kit::HttpClient::instance().reset();
        LobbyFixture::TearDown();
    }
    CCommonCtrl& common() const { return *Program::commonCtrl; }
    CGatewayLayer* window() const { return common().gatewaylayer.get(); }
    CGatewayObj& lobbyRow(int number) const { return *window()->gateway->obj.at(static_cast<std::size_t>(number - 1)); }
    // The connection status's 500 ms ticks on the manual clock.
    void ticks(int n) {
        auto& s = kit::Scheduler::instance();
        for (int i = 0; i < n; ++i) {
            s.setNow(s.now() + 500);
            s.fireDueTimers();
        }
    }
    // The player presses and releases at a point of the stage.
    void clickAt(kit::Point p) {
        backend().clickAt(p.x, p.y);
        step();
    }
};

} // namespace

// A connection that gets no answer within 16 ticks of its status gives way to a window with no
// cross: a click where the cross would be, on a full row or on a locked one leaves it open;
// a click on an open row connects there and takes the window away.
TEST_F(ForcedGateway, TheTimeOutsWindowHasNoCrossAndGoesOnlyWithAChosenLobby) {
    for (auto [w, h] : {std::pair{950, 700}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        start(w, h);
        common().UpdateConnectStatus("Connecting to Lobby");
        ticks(15);
        ASSERT_EQ(window(), nullptr) << "still waiting after 15 ticks";
        ticks(1);
        ASSERT_NE(window(), nullptr) << "the 16th tick opens the lobby-selection window";
        EXPECT_EQ(common().connectStatus, nullptr) << "the status gives way to the window";
        EXPECT_TRUE(window()->m_bForce);
        step(3);  // the gateway page arrives
        ASSERT_EQ(window()->gateway->obj.size() >= 3, true);
        EXPECT_FALSE(window()->cross->visible());
        EXPECT_EQ(common().getChildIndex(window()), common().numChildren() - 1) << "on top of the shared widgets";
        picture("gateway_forced_" + std::to_string(w) + "x" + std::to_string(h));

        // Where a cross would take the click, the title bar does.
        const kit::Rectangle crossAt = window()->cross->getBounds(&stage());
        clickAt({crossAt.x + crossAt.width / 2, crossAt.y + crossAt.height / 2});
        ASSERT_NE(window(), nullptr) << "no cross to close the window";
        EXPECT_FALSE(window()->cross->visible());
        for (int number : {2, 3}) {
            clickOn(lobbyRow(number));
            ASSERT_NE(window(), nullptr) << "row " << number << " cannot be chosen";
            EXPECT_FALSE(traces.contains("connecting to 127.0.0.1:" + std::to_string(1730 + number)));
        }
        clickOn(lobbyRow(1));
        EXPECT_TRUE(traces.contains("connecting to 127.0.0.1:1731"));
        EXPECT_EQ(window(), nullptr) << "choosing a lobby takes the window away";
        stopClient();
        traces.lines.clear();
    }
}

// The tab's window replaces a forced one and brings its cross, which closes it.
TEST_F(ForcedGateway, TheLobbyTabReplacesTheForcedWindowWithOneThatCloses) {
    start(950, 700);
    common().UpdateConnectStatus("Connecting to Lobby");
    ticks(16);
    ASSERT_NE(window(), nullptr);
    step(3);
    // The window lies over the tab's place at the top of the player list only in part; the
    // tab's visible strip takes the click.
    ASSERT_TRUE(common().gatewayListTab);
    clickOn(*common().gatewayListTab->lobbyselect_spr);
    ASSERT_NE(window(), nullptr);
    EXPECT_FALSE(window()->m_bForce);
    step(3);
    EXPECT_TRUE(window()->cross->visible());
    clickOn(*window()->cross);
    EXPECT_EQ(window(), nullptr);
    EXPECT_FALSE(traces.contains("connecting to"));
}
