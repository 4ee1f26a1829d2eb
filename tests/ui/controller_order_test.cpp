// The shared controller's own layout and rhythm: the children a new controller holds, bottom to
// top, with their places at two stage sizes; the chat views the lobby adds once; the order of
// the 20 ms step, which runs from the first time on the stage whether or not a login has been
// taken, and the per-frame step, which runs only once it has.
#include "lobby_fixture.h"
#include "ProgramAreas.h"

#include "app/Program.h"
#include "chat/CChatEdit.h"
#include "chat/CFriendsList.h"
#include "chat/CIMCtrl.h"
#include "chat/CMessageCtrl.h"
#include "chat/CSendEdit.h"
#include "comms/Shell.h"
#include "kit/Scheduler.h"
#include "lobby/CGameSerach.h"
#include "lobby/gateway/CGatewayListTab.h"
#include "lobby/CCommunityTab.h"
#include "lobby/playerList/CPlayerList.h"
#include "chat/CColorPicker.h"
#include "app/CCommonCtrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Place {
    std::string name;
    double x, y;
};

std::vector<Place> childrenOf(const kit::DisplayObjectContainer& c) {
    std::vector<Place> out;
    for (int i = 0; i < c.numChildren(); ++i) {
        const auto child = c.getChildAt(i);
        out.push_back({child->name(), child->x(), child->y()});
    }
    return out;
}

class ControllerOrder : public LobbyFixture {
protected:
    // The steps the controller takes, by name, from now on.
    void record(CCommonCtrl& c) {
        c.stepProbe = [this](std::string_view n) { seen.emplace_back(n); };
    }
    // The 20 ms timer's ticks alone, on the manual clock.
    void ticks(int n) {
        auto& s = kit::Scheduler::instance();
        for (int i = 0; i < n; ++i) {
            s.setNow(s.now() + 20);
            s.fireDueTimers();
        }
    }
    std::vector<std::string> seen;
};

const std::vector<std::string> kTick = {"colorPicker", "playerList", "imCtrl", "gameSearch", "messageCtrl"};

} // namespace

// A controller just made, on a stage whose scales are those of the size: the player list and
// its three tabs at the list's top edge, the banner strip, the colour picker beside the input
// line's place, the instant messages under it, then the search box, the pointer display and
// the login object.
// The chat views and the friends bar are made but not shown.
TEST_F(ControllerOrder, ANewControllersChildrenInOrderAndPlace) {
    for (auto [w, h] : {std::pair{950, 700}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        startClient(w, h);
        step(2);
        auto c = std::make_shared<CCommonCtrl>(programAreas());
        // The list keeps its place until the lobby lays it out; each tab sits with its bottom
        // on the list's top edge.
        auto above = [&](const std::shared_ptr<kit::Sprite>& tab) { return c->playerList->y() - tab->height(); };
        const std::vector<Place> expected = {
            {"playerList", 0, 0},
            {"playerListTab", 0, above(c->playerListTab)},
            {"gatewayListTab", 135, above(c->gatewayListTab)},
            {"communityTab", 6, above(c->communityTab)},
            {"banners", 0, 586},
            {"colorPicker", 472, 490},
            {"imCtrl", 0, 517},
            {"gameSearch", c->gameSearch->x(), c->gameSearch->y()},
            {"screenDisplay", 0, 0},
            {"sessionCtrl", 0, 0},
        };
        const std::vector<Place> got = childrenOf(*c);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, expected[i].name) << "child " << i;
            EXPECT_DOUBLE_EQ(got[i].x, expected[i].x) << got[i].name;
            EXPECT_DOUBLE_EQ(got[i].y, expected[i].y) << got[i].name;
        }
        EXPECT_EQ(c->myTableIdx, -1);
        EXPECT_EQ(c->g_playerListLobbyWidth, int(250 * Program::gameScaleX));
        EXPECT_EQ(c->playerList->m_width, c->g_playerListLobbyWidth);
        EXPECT_EQ(c->playerList->m_max, int(250 * Program::gameScaleX)) << "rows the list can hold";
        for (const kit::DisplayObject* off : {static_cast<kit::DisplayObject*>(c->chatEdit.get()),
                                              static_cast<kit::DisplayObject*>(c->sendEdit.get()),
                                              static_cast<kit::DisplayObject*>(c->messageCtrl.get())})
            EXPECT_EQ(off->parent(), nullptr) << off->name() << " waits for AddChat";
        EXPECT_EQ(c->friendsList->parent(), nullptr);
        EXPECT_FALSE(c->friendsList->visible());
        EXPECT_DOUBLE_EQ(c->friendsList->y(), 517 + c->imCtrl->height() + 2);
        EXPECT_EQ(c->fps, nullptr) << "the counter comes with the stage";
        // Its widgets hold the areas' contexts, which end with the program.
        c.reset();
        stopClient();
    }
}

// AddChat puts the history field, the input line and the history on, in that order, and lifts
// the colour picker over them; a second call adds nothing; RemoveChat takes the four off.
TEST_F(ControllerOrder, AddChatOnceWithThePickerOnTop) {
    startClient();
    step(2);
    const auto c = std::make_shared<CCommonCtrl>(programAreas());
    const int before = c->numChildren();
    c->AddChat();
    c->AddChat();
    const std::vector<Place> got = childrenOf(*c);
    ASSERT_EQ(static_cast<int>(got.size()), before + 3);
    std::vector<std::string> top;
    for (std::size_t i = got.size() - 4; i < got.size(); ++i) top.push_back(got[i].name);
    EXPECT_EQ(top, (std::vector<std::string>{"chatEdit", "sendEdit", "messageCtrl", "colorPicker"}));
    c->RemoveChat();
    c->RemoveChat();
    EXPECT_EQ(c->numChildren(), before - 1) << "the picker goes with the chat";
    EXPECT_EQ(c->colorPicker->parent(), nullptr);
}

// The lobby, once laid out, has added the chat views to the controller.
TEST_F(ControllerOrder, TheLobbyAddsTheChatViews) {
    startLobby();
    CCommonCtrl& c = *Program::commonCtrl;
    EXPECT_TRUE(c.bChat);
    EXPECT_EQ(c.sendEdit->parent(), &c);
    EXPECT_EQ(c.chatEdit->parent(), &c);
    EXPECT_EQ(c.messageCtrl->parent(), &c);
}

// From the moment the controller goes on the stage (the title page's guest button), each
// 20 ms tick steps the colour picker, the player list, the instant messages, the search box and
// the chat history, in that order, though no server has taken the login; the per-frame step
// waits for the login.
TEST_F(ControllerOrder, TheTimerStepsItsWidgetsInOrderBeforeTheLogin) {
    startClient();
    step(2);
    ASSERT_TRUE(loginAsGuest());
    ASSERT_TRUE(Program::clientShell);
    ASSERT_FALSE(Program::clientShell->bLoggedIn);
    CCommonCtrl& c = *Program::commonCtrl;
    ASSERT_NE(c.fps, nullptr) << "made when first on the stage";
    record(c);
    ticks(1);
    EXPECT_EQ(seen, kTick);
    seen.clear();
    ticks(3);
    EXPECT_EQ(seen.size(), 3 * kTick.size()) << "one step a tick";
    seen.clear();
    step(5);
    for (const std::string& s : seen) EXPECT_NE(s, "screenDisplay") << "no per-frame step before the login";
}

// Logged in, every frame takes the per-frame step once (the pointer display; the pop-ups that
// slide or fly while open), and the ticks go on as before.
TEST_F(ControllerOrder, OnceLoggedInEachFrameStepsThePointerDisplay) {
    startLobby();
    CCommonCtrl& c = *Program::commonCtrl;
    record(c);
    step(4);
    int frames = 0;
    for (const std::string& s : seen) frames += s == "screenDisplay";
    EXPECT_EQ(frames, 4);
    seen.clear();
    ticks(1);
    EXPECT_EQ(seen, kTick);
}
