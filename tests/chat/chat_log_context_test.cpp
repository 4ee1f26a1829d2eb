// The chat log's lines on a context of the test's own: they take the lobby's name from the
// context app hands the log, at the moment of writing, and without one they name no lobby.
#include "chat_context.h"

#include "chat/CChatLog.h"

#include <gtest/gtest.h>

namespace {

class ChatLogContext : public ::testing::Test {
protected:
    void SetUp() override {
        programs_ = CChatLog::instance().Context();
        CChatLog::instance().SetLocalTimeSource([] { return kit::LocalTime{2026, 3, 5, 9, 7, 3, 4}; });
        chat.local.lobbyName = "Lobby 7";
    }
    void TearDown() override {
        CChatLog::instance().SetContext(programs_);
        CChatLog::instance().SetLocalTimeSource({});
    }
    TestChatContext chat;

private:
    const ChatContext* programs_ = nullptr;  // the program's, when an earlier test made one
};

TEST_F(ChatLogContext, TheLinesReadTheLobbyFromTheContextTheyAreHanded) {
    CChatLog& log = CChatLog::instance();
    log.SetContext(&chat.context);
    EXPECT_EQ(log.GetLoginStr("Bob"), "Bob logged in Lobby 7 at 09:07:03 (05-Mar-2026)");
    chat.local.lobbyName = "Lobby 8";
    EXPECT_EQ(log.GetLoginStr("Bob"), "Bob logged in Lobby 8 at 09:07:03 (05-Mar-2026)") << "read when asked";

    log.SetContext(nullptr);
    EXPECT_EQ(log.GetLoginStr("Bob"), "Bob logged in  at 09:07:03 (05-Mar-2026)");
}

} // namespace
