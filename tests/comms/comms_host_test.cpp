// The protocol's standard host: neutral until the program installs its own, and neutral again
// when that is taken back, so the protocol never reaches a host that is gone.
#include "support/RecordingHost.h"

#include "comms/Shell.h"
#include "comms/Users.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommsStandardHost, NeutralUntilOneIsInstalledAndAfterItIsTakenBack) {
    CommsHost& neutral = CommsHost::standard();
    EXPECT_EQ(neutral.MyTableIdx(), -1);
    EXPECT_EQ(neutral.ClientSocket(), nullptr);
    EXPECT_TRUE(neutral.MyUid().empty());

    RecordingHost installed;
    installed.myTable = 6;
    CommsHost::setStandard(&installed);
    EXPECT_EQ(&CommsHost::standard(), &installed);
    // The level lines are posted only at the installed host's table, and recorded by it.
    const RecordedChatLines recorded(installed);
    // Objects left on the standard host follow the installed one.
    Shell shell;
    EXPECT_EQ(&shell.host(), &installed);
    Users users;
    users.users[0] = User{};
    users.users[0].idx = 1;
    users.users[0].uid = "me";
    users.users[0].name = "Me";
    users.users[0].tableIdx = 6;
    users.users[0].level = 1;
    users.UpdateGameOver("me", 6, 1200, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0);
    EXPECT_EQ(installed.lines, (std::vector<std::string>{"Me has reached level 2!|DD4400",
                                                         "Congratulations, you can now access Text Colours.|AA9966"}));

    CommsHost::setStandard(nullptr);
    EXPECT_EQ(&CommsHost::standard(), &neutral);
}

} // namespace
