// The program's handlers: every message the server sends reaches one, and a controller sends
// through the outbox its context holds.
#include "HeadlessClient.h"
#include "ProgramReset.h"
#include "ProgramAreas.h"

#include "app/Areas.h"
#include "lobby/LobbyContext.h"
#include "app/ProgramHooks.h"
#include "app/Program.h"
#include "app/MessageHandlers.h"
#include "chat/ChatContext.h"
#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "lobby/CGameSerach.h"
#include "money/MoneyContext.h"
#include "proto/IncomingMessages.h"
#include "table/TableContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the registration against the protocol's own table rather than a second list, so an
// incoming message added to the table without a handler fails here with its number and handler
// name. The second loop guards the other direction: a registration that claimed unrelated numbers
// would satisfy the first loop alone.
TEST(MessageHandlers, EveryMessageTheServerSendsHasItsHandler) {
    Shell shell;
    RegisterMessageHandlers(shell, *programAreas().hooks, programAreas());
    for (const proto::IncomingMessage& m : proto::kIncomingMessages)
        EXPECT_TRUE(shell.HasHandler(m.id)) << m.id << " " << m.handler;
    // Numbers only the client sends, and numbers nobody sends, stay unknown.
    for (std::int32_t id : {0, -1, 12, 171, 181, 193, 225, 249})
        EXPECT_FALSE(shell.HasHandler(id)) << id;
}

// Every send noted by the operation's name; only the one the test drives carries arguments.
class RecordingOutbox : public Outbox {
public:
    // Sends in the order they were made, so a test can compare the whole list and catch an extra
    // send as well as a missing one.
    std::vector<std::string> sent;

    void SendServerLoginDetails(const std::string&, const std::string&, const std::string&, const std::string&,
                                int) override { note("LoginDetails"); }
    void Send(const proto::RoomChatSend&) override { note("MsgRoom"); }
    void Send(const proto::IMSend&) override { note("MsgIM"); }
    void SendServerChangeRoom(int, const std::string&) override { note("ChangeRoom"); }
    void SendServerTextColorChange(int) override { note("TextColorChange"); }
    void SendServerRankDataRequest(const std::string&) override { note("RankDataRequest"); }
    void SendServerTableExit() override { note("TableExit"); }
    void SendServerTableStand(int, int) override { note("TableStand"); }
    void SendServerTableDetails(int, bool, int, int) override { note("TableDetails"); }
    void SendServerStartPressed(int, int, int) override { note("StartPressed"); }
    void SendServerConcedePressed(int, int) override { note("ConcedePressed"); }
    void SendServerBet(int) override { note("Bet"); }
    void SendServerCue(double, double, double, int, int) override { note("Cue"); }
    void SendServerProposeBet(int) override { note("ProposeBet"); }
    void SendServerCancelShot() override { note("CancelShot"); }
    void SendServerUpdateStats(int) override { note("UpdateStats"); }
    void SendServerChangeCue(int, int) override { note("ChangeCue"); }
    void SendServerTimeUp(int) override { note("TimeUp"); }
    void SendServerSetup(int) override { note("Setup"); }
    void SendServerChangeCloth(int, int) override { note("ChangeCloth"); }
    void SendServerPushShot(int) override { note("PushShot"); }
    void SendServerPlayerTurn(int, bool) override { note("PlayerTurn"); }
    void SendServerPractice(int, bool) override { note("Practice"); }
    // The status is written into the entry, so a status of 0 is recorded as "SearchStatus(0)" and
    // a wrong value shows up in the comparison.
    void SendServerSearchStatus(int status) override { note("SearchStatus(" + std::to_string(status) + ")"); }
    void SendServerFindGame() override { note("FindGame"); }
    void SendServerAvatarData(int) override { note("AvatarData"); }
    void SendServerGameOver(int, int, int, int) override { note("GameOver"); }
    void Send(const proto::GameStrikeSend&) override { note("GameStrike"); }
    void Send(const proto::RestState&) override { note("Balls"); }
    void Send(const proto::CueBallPlace&) override { note("CueBall"); }
    void SendServerFriendsRatingsRequest(const std::vector<std::string>&) override { note("FriendsRatings"); }
    void SendServerTableJoin(int, int) override { note("TableJoin"); }
    void SendServerTableSit(int, int) override { note("TableSit"); }
    // The three overloads leave the same entry, so a recording cannot tell which form was called.
    void SendServerAdminCommand(std::int32_t) override { note("AdminCommand"); }
    void SendServerAdminCommand(std::int32_t, std::int32_t) override { note("AdminCommand"); }
    void SendServerAdminCommand(std::int32_t, const std::string&) override { note("AdminCommand"); }

private:
    // Takes its own copy of the text and moves it into the list, which leaves the caller's string
    // untouched.
    void note(std::string what) { sent.push_back(std::move(what)); }
};

// Program and the areas are shared by the whole process, and the test below replaces the shell and
// changes a user. Resetting before and after keeps that from reaching other tests.
class OutboxInPlace : public ::testing::Test {
protected:
    void SetUp() override { resetWholeProgram(); }
    void TearDown() override { resetWholeProgram(); }
};

TEST_F(OutboxInPlace, AControllerSendsThroughTheOutboxItsContextHolds) {
    // The shell has to exist before the search is stopped, because the user state changed below is
    // reached through it.
    Program::clientShell = std::make_shared<Shell>();
    const LobbyContext& lobby = programAreas().lobby;
    // The cast converts to the Outbox part of the shell, so that both sides are addresses of the
    // same base type.
    EXPECT_EQ(&lobby.outbox, static_cast<Outbox*>(programAreas().shell.get()))
        << "the protocol object is the outbox by default";

    RecordingOutbox recording;
    // Takes the references of the real lobby context and swaps in the recording outbox alone. The
    // values are matched by position, so a member added to or moved within LobbyContext has to be
    // followed here.
    LobbyContext context{lobby.geometry, lobby.soundExtension, lobby.externalInterface, lobby.platform, lobby.local,
                         lobby.me, lobby.shell, lobby.game, lobby.tables, lobby.lobbyCtrl, lobby.widgets, lobby.needs,
                         lobby.tableDialogs, recording, lobby.comms, lobby.lines};
    // Starts from 2 so that the 0 expected at the end is a visible change and not the value that
    // was there already.
    Program::clientShell->m_users->users[0].searchGameStatus = 2;
    CGameSerach search(context);
    // This has two effects that travel by different ways: the message goes to the outbox in the
    // context, while the user's status changes in the program's shell. Checking both shows that
    // replacing the outbox redirects the send without losing the state change.
    search.StopSearch();
    EXPECT_EQ(recording.sent, std::vector<std::string>{"SearchStatus(0)"});
    EXPECT_EQ(Program::clientShell->m_users->users[0].searchGameStatus, 0) << "the protocol's own state still changes";
}

// What any area sends, and what the server sends, goes through the one object the connection
// is handed: an area holding another would talk to a line nobody listens on.
TEST(ProtocolObject, StartUpConnectsTheObjectEveryAreaSendsThrough) {
    HeadlessClient client;
    // The areas and the shell are examined after start-up has run, with the client created first
    // and kept alive to the end of the test.
    HeadlessClient::start();
    // An assertion that stops the test, because both pointers are followed straight afterwards.
    ASSERT_TRUE(Main::areas && Program::clientShell);
    Shell& connected = *Program::clientShell;
    EXPECT_EQ(Main::areas->shell.get(), &connected);
    // Converted once to the base type, so the checks below compare identities: an equal but
    // separate outbox would fail.
    const Outbox* expected = &connected;
    EXPECT_EQ(&Main::areas->lobby.outbox, expected);
    EXPECT_EQ(&Main::areas->money->outbox, expected);
    EXPECT_EQ(&Main::areas->chat().outbox, expected);
    EXPECT_EQ(Main::areas->table->outbox(), expected);
    // The same object must also receive: its handlers are already registered once start-up is
    // done.
    for (const proto::IncomingMessage& m : proto::kIncomingMessages)
        EXPECT_TRUE(connected.HasHandler(m.id)) << m.id << " " << m.handler;
}

} // namespace
