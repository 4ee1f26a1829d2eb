// The program's handlers: every message the server sends reaches one, and a controller sends
// through whatever outbox is in the protocol object's place.
#include "ProgramReset.h"
#include "ProgramAreas.h"

#include "app/Areas.h"
#include "lobby/LobbyContext.h"
#include "app/ProgramHooks.h"
#include "app/Program.h"
#include "app/MessageHandlers.h"
#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "lobby/CGameSerach.h"
#include "proto/IncomingMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
    void SendServerAdminCommand(std::int32_t) override { note("AdminCommand"); }
    void SendServerAdminCommand(std::int32_t, std::int32_t) override { note("AdminCommand"); }
    void SendServerAdminCommand(std::int32_t, const std::string&) override { note("AdminCommand"); }

private:
    void note(std::string what) { sent.push_back(std::move(what)); }
};

class OutboxInPlace : public ::testing::Test {
protected:
    void SetUp() override { resetWholeProgram(); }
    void TearDown() override { resetWholeProgram(); }
};

TEST_F(OutboxInPlace, AControllerSendsThroughTheOutboxPutInTheProtocolObjectsPlace) {
    EXPECT_EQ(Program::outbox(), nullptr) << "no outbox before start-up";
    Program::clientShell = std::make_shared<Shell>();
    EXPECT_EQ(Program::outbox(), Program::clientShell.get()) << "the protocol object is the outbox by default";

    auto recording = std::make_shared<RecordingOutbox>();
    Program::clientOutbox = recording;
    Program::clientShell->m_users->users[0].searchGameStatus = 2;
    CGameSerach search(programAreas().lobby);
    search.StopSearch();
    EXPECT_EQ(recording->sent, std::vector<std::string>{"SearchStatus(0)"});
    EXPECT_EQ(Program::clientShell->m_users->users[0].searchGameStatus, 0) << "the protocol's own state still changes";
}

} // namespace
