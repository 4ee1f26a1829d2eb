// The protocol objects and the context the program hands them: neutral until one is handed,
// and the users table follows the context its protocol object was handed, so the protocol
// never reads a program it was not given.
#include "support/MemoryLink.h"
#include "support/RecordingHost.h"

#include "comms/Shell.h"
#include "comms/Users.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommsContextHanded, NeutralUntilOneIsHandedAndTheUsersTableFollowsItsShell) {
    // Without a context: nobody at a table, no transport, nobody logged in.
    Shell neutral;
    EXPECT_EQ(neutral.context(), nullptr);
    auto link = std::make_shared<MemoryLink>();
    neutral.SendServerFindGame();  // no transport: lost without a word
    EXPECT_TRUE(link->written.empty());

    RecordingHost installed;
    installed.local.tableIdx = 6;
    // The level lines are posted only at the handed context's table, and recorded by it.
    Shell shell;
    shell.setContext(&installed.context());
    EXPECT_EQ(shell.context(), &installed.context());
    Users& users = *shell.m_users;
    users.users[0] = User{};
    users.users[0].idx = 1;
    users.users[0].uid = "me";
    users.users[0].name = "Me";
    users.users[0].tableIdx = 6;
    users.users[0].level = 1;
    users.UpdateGameOver("me", 6, 1200, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0);
    EXPECT_EQ(installed.lines, (std::vector<std::string>{"Me has reached level 2!|DD4400",
                                                         "Congratulations, you can now access Text Colours.|AA9966"}));
    EXPECT_EQ(installed.tableCalls, std::vector<std::string>{"RefreshLevelBar"});

    // Taken back: the same record at the same table says nothing.
    shell.setContext(nullptr);
    installed.lines.clear();
    users.users[0].level = 1;
    users.UpdateGameOver("me", 6, 1200, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0);
    EXPECT_TRUE(installed.lines.empty());
}

} // namespace
