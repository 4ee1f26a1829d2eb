// The names a script finds the lobby's widgets by: each name path a player's press goes to
// names one object, and those a player can press at once are reached by the pointer there.
#include "lobby_fixture.h"

#include "kit/WidgetPath.h"
#include "kit/Stage.h"

#include <gtest/gtest.h>

#include <string>

namespace {
class WidgetNames : public LobbyFixture {};
} // namespace

TEST_F(WidgetNames, TheLobbysPressableWidgetsAreFoundByTheirNames) {
    struct Case {
        const char* path;
        bool reachable;  // pressable on the lobby as it first shows
    };
    const Case cases[] = {
        {"lobbyTableList/table0/watch_spr", true},    {"lobbyTableList/table0/joinP1_spr", true},
        {"lobbyTableList/table4/joinP2_spr", true},   {"lobbyTableList/table39/watch_spr", false},
        {"playerListTab/sortIdx_spr", true},          {"playerListTab/sortRating_spr", true},
        {"playerListTab/sortName_spr", true},         {"playerListTab/sortTable_spr", true},
        {"gatewayListTab/lobbyselect_spr", true},     {"communityTab/communityTab_spr", true},
        {"lobbyProfileDisp/_gameSearch_spr", true},   {"lobbyProfileDisp/_gamePractice_spr", true},
        {"lobbyProfileDisp/rankings_spr", false},     {"lobbyCtrl/_chatBtn", false},
        {"commonCtrl/sendEdit", true},
    };
    for (auto [w, h] : {std::pair{950, 700}, std::pair{1920, 1080}}) {
        startLobby(w, h);
        settle();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(w) + "x" + std::to_string(h));
            const auto names = widgetpath::split(c.path);
            EXPECT_EQ(widgetpath::findAll(stage(), names).size(), 1u);
            double x = 0, y = 0;
            if (c.reachable) {
                EXPECT_NE(widgetpath::reachable(stage(), names, x, y), nullptr);
            }
        }
        stopClient();
    }
}
