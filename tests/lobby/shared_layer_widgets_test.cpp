// The lobby's widgets on the shared layer live as long as the layer they lie on: a shared
// controller made in place of another keeps its own set when the older one ends after it, and
// the last one's end ends the set, so no list of an ended layer goes on taking the room's users.
#include "lobby_fixture.h"
#include "ProgramAreas.h"

#include "app/Areas.h"
#include "app/CCommonCtrl.h"
#include "app/Main.h"
#include "app/Program.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/playerList/CPlayerList.h"

#include <algorithm>

namespace {

class SharedLayerWidgets : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        startLobby();
    }
    static bool listed(const CPlayerList& list, const std::string& uid) {
        const auto& rows = list.rows();
        return std::any_of(rows.begin(), rows.end(), [&](const CPlayerListRow& row) { return row.uid == uid; });
    }
};

TEST_F(SharedLayerWidgets, ANewerControllerKeepsItsSetWhenTheOlderEnds) {
    std::shared_ptr<CCommonCtrl> older = Program::commonCtrl;
    Program::commonCtrl = std::make_shared<CCommonCtrl>(programAreas());
    const std::shared_ptr<CPlayerList> newer = Program::commonCtrl->playerList;
    ASSERT_NE(newer, nullptr);
    older.reset();

    const LobbyWidgets& widgets = *Main::areas->lobbyWidgets;
    EXPECT_EQ(widgets.layer(), Program::commonCtrl.get());
    EXPECT_EQ(Program::commonCtrl->playerList, newer);
    EXPECT_EQ(newer->parent(), Program::commonCtrl.get());
    EXPECT_NE(Program::commonCtrl->gameSearch, nullptr);
    EXPECT_NE(Program::commonCtrl->profileData, nullptr);

    // The room's handlers reach the list of the controller in force.
    receive(proto::mSG_USER_LOGIN, user("u7", "Vera"));
    EXPECT_TRUE(listed(*newer, "u7"));
}

TEST_F(SharedLayerWidgets, TheEndOfTheLayerInForceEndsTheSet) {
    auto layer = std::make_shared<CCommonCtrl>(programAreas());
    const std::weak_ptr<CPlayerList> list = layer->playerList;
    ASSERT_FALSE(list.expired());
    layer.reset();

    const LobbyWidgets& widgets = *Main::areas->lobbyWidgets;
    EXPECT_EQ(widgets.layer(), nullptr);
    for (const bool held : {widgets.playerList != nullptr, widgets.playerListTab != nullptr,
                            widgets.gatewayListTab != nullptr, widgets.banners != nullptr,
                            widgets.gameSearch != nullptr, widgets.listProfileDisp != nullptr,
                            widgets.profileData != nullptr})
        EXPECT_FALSE(held);
    EXPECT_TRUE(list.expired()) << "no one keeps the ended layer's list";
    // A user arriving now finds no list to join, and nothing breaks.
    receive(proto::mSG_USER_LOGIN, user("u8", "Walt"));
}

} // namespace
