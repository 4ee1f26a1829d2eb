// The hooks the areas ask through, as the program's areas answer them. A hook nobody registered
// does nothing and answers "none", so an answer the wiring forgot fails without a sound (the
// lobby's chat never laid out, a login that never starts the game): these tests name each one.
#include "ProgramAreas.h"
#include "ProgramReset.h"

#include "app/Areas.h"
#include "app/ProgramHooks.h"
#include "chat/ChatContext.h"
#include "comms/PlayerListHost.h"
#include "lobby/LobbyContext.h"
#include "money/MoneyContext.h"
#include "money/MoneyNeeds.h"
#include "session/SessionContext.h"
#include "session/SessionNeeds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <optional>
#include <string>

namespace {

class AreaHooks : public ::testing::Test {
protected:
    void SetUp() override { resetWholeProgram(); }
    void TearDown() override { resetWholeProgram(); }
};

TEST_F(AreaHooks, TheProgramAnswersEveryHookItsAreasAsk) {
    Areas& areas = programAreas();
    const LobbyNeeds& lobby = areas.lobby.needs;
    const PlayerListHost& players = areas.session().players;
    const ProgramHooks& program = *areas.hooks;
    struct Case {
        const char* hook;
        bool answered;
    };
    const Case cases[] = {
        {"lobby lobbyEntered", bool(lobby.lobbyEntered)},
        {"lobby lobbyBuilt", bool(lobby.lobbyBuilt)},
        {"lobby lobbyJoining", bool(lobby.lobbyJoining)},
        {"lobby messagePlayerChosen", bool(lobby.messagePlayerChosen)},
        {"lobby avatarPickerWanted", bool(lobby.avatarPickerWanted)},
        {"lobby layChatInLobby", bool(lobby.layChatInLobby)},
        {"lobby imBarHeight", bool(lobby.imBarHeight)},
        {"lobby chatEditWidth", bool(lobby.chatEditWidth)},
        {"lobby chatLeavesLobby", bool(lobby.chatLeavesLobby)},
        {"lobby friendsBarRatingChanged", bool(lobby.friendsBarRatingChanged)},
        {"lobby friendsBarRatingAt", bool(lobby.friendsBarRatingAt)},
        {"lobby chatClockNow", bool(lobby.chatClockNow)},
        {"lobby requestProfile", bool(lobby.requestProfile)},
        {"room handlers arrivalLine", bool(program.lobby.arrivalLine)},
        {"room handlers departureLine", bool(program.lobby.departureLine)},
        {"room handlers imWindowSlotOf", bool(program.lobby.imWindowSlotOf)},
        {"login handlers arrivalLine", bool(program.session.arrivalLine)},
        {"login handlers departureLine", bool(program.session.departureLine)},
        {"login handlers displaySettingsRestored", bool(program.session.displaySettingsRestored)},
        {"login handlers localPlayerLoggedIn", bool(program.session.localPlayerLoggedIn)},
        {"login gameStartWanted", bool(areas.session().needs.gameStartWanted)},
        {"money clothTinted", bool(areas.money->needs.clothTinted)},
        {"player list pictureUrlOf", bool(players.pictureUrlOf)},
        {"player list showPlayerPicture", bool(players.showPlayerPicture)},
        {"player list showPlayerPictureAsset", bool(players.showPlayerPictureAsset)},
        {"player list playerListPicture", bool(players.playerListPicture)},
        {"player list listPlaces", bool(players.listPlaces)},
        {"player list shownProfileFilled", bool(players.shownProfileFilled)},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.answered) << c.hook;
    // The chat and the login ask the one list the lobby answers for.
    EXPECT_EQ(&areas.chat().players, &areas.session().players);
}

// Before any lobby widget or chat window is made, the answers are "none", not a fault: no
// picture address, no window, nothing laid out.
TEST_F(AreaHooks, BeforeTheWidgetsAreMadeTheAnswersAreNone) {
    Areas& areas = programAreas();
    const PlayerListHost& players = areas.session().players;
    EXPECT_EQ(players.pictureUrlOf("2002"), std::nullopt);
    EXPECT_EQ(players.playerListPicture(0), nullptr);
    EXPECT_EQ(players.listPlaces().playerListWidth, 0);
    EXPECT_EQ(players.listPlaces().tableListBottom, std::nullopt);
    players.showPlayerPicture("2002", "u", "u");
    players.shownProfileFilled();
    EXPECT_EQ(areas.hooks->lobby.imWindowSlotOf("2002"), std::nullopt);
    EXPECT_FALSE(areas.lobby.needs.requestProfile("2002"));
}

// The message handlers keep the hooks they are handed; a copy of the program's hooks (a test
// fixture's, say) must answer through itself, never through the object it was copied from.
// The original's storage is wiped once it is gone, so an answer still reaching it fails here.
TEST_F(AreaHooks, ACopyOfTheProgramsHooksAnswersAfterTheOriginalIsGone) {
    alignas(ProgramHooks) unsigned char storage[sizeof(ProgramHooks)];
    auto* original = new (storage) ProgramHooks(programAreas());
    ProgramHooks copy(*original);
    ProgramHooks assigned(programAreas());
    assigned = *original;
    original->~ProgramHooks();
    std::memset(storage, 0, sizeof storage);
    for (const ProgramHooks* hooks : {&copy, &assigned}) {
        for (const ChatLogHooks* log : {static_cast<const ChatLogHooks*>(&hooks->lobby),
                                        static_cast<const ChatLogHooks*>(&hooks->session)}) {
            EXPECT_EQ(log->arrivalLine("Bob").rfind("Bob logged in ", 0), 0u);
            EXPECT_EQ(log->departureLine("Bob").rfind("Bob signed out at ", 0), 0u);
        }
        EXPECT_EQ(hooks->lobby.imWindowSlotOf("2002"), std::nullopt);
    }
}

} // namespace
