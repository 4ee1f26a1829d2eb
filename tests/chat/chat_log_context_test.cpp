// The chat log's lines on a context of the test's own: they read the lobby's name, the users
// table and the local player's name from the program's fields at the moment of writing, so a
// field given a new object (a new session's shell or profile) is the one they name.
#include "chat_context.h"

#include "chat/CChatLog.h"
#include "comms/Users.h"

#include <gtest/gtest.h>

namespace {

class ChatLogContext : public ::testing::Test {
protected:
    void SetUp() override {
        chat.log.SetLocalTimeSource([] { return kit::LocalTime{2026, 3, 5, 9, 7, 3, 4}; });
        chat.local.lobbyName = "Lobby 7";
    }
    TestChatContext chat;
};

TEST_F(ChatLogContext, TheLinesReadTheLobbyWhenWritten) {
    CChatLog& log = chat.context.log;
    EXPECT_EQ(log.GetLoginStr("Bob"), "Bob logged in Lobby 7 at 09:07:03 (05-Mar-2026)");
    chat.local.lobbyName = "Lobby 8";
    EXPECT_EQ(log.GetLoginStr("Bob"), "Bob logged in Lobby 8 at 09:07:03 (05-Mar-2026)") << "read when asked";

    chat.local.lobbyName.clear();
    EXPECT_EQ(log.GetLoginStr("Bob"), "Bob logged in  at 09:07:03 (05-Mar-2026)");
}

// Without a shell the local player is at no table, so a join concerns him not; the shell and
// profile put in the fields later are the ones the lines read.
TEST_F(ChatLogContext, JoinLinesReadTheShellAndProfileInTheirFieldsNow) {
    CChatLog& log = chat.context.log;
    EXPECT_EQ(log.GetJoinStr("Bob", 2, -1), std::nullopt);

    chat.shell = std::make_shared<Shell>();
    chat.shell->m_users->users[0].tableIdx = 2;
    EXPECT_EQ(log.GetJoinStr("Bob", 2, -1), "Bob has joined table at 05-Mar-2026 09:07:03");

    auto next = std::make_shared<Profile>();
    next->fbName = "Bob";
    chat.me = next;
    EXPECT_EQ(log.GetJoinStr("Bob", 2, -1), "Joined table 3 at 05-Mar-2026 09:07:03");
    chat.me.reset();
    EXPECT_EQ(log.GetJoinStr("Bob", 2, -1), "Bob has joined table at 05-Mar-2026 09:07:03") << "no profile: no name";
}

} // namespace
