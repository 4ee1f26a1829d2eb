// The title page's member button against the development server, which serves guest logins
// only: the player is not left in a lobby that cannot work but back on the title page, told
// why, and the guest button logs in from there. Both presses are the pointer's.
#include "support/DriveRunFixture.h"

#include <string>

namespace {

class MemberLoginEndToEnd : public DriveRunFixture {};

TEST_F(MemberLoginEndToEnd, ARefusedMemberLoginLeavesThePlayerOnTheTitlePageWhereTheGuestLoginWorks) {
    StartServer("1");
    StartDrive("member",
               "1 press loginwithfacebook_spr\n"
               "2 hear \"back on the title page: Member login refused: Only guest logins are served by the "
               "development server\"\n"
               "3 press loginguest_spr\n"
               "4 hear \"Welcome to Baizeline Game\"\n",
               {}, false);
    EXPECT_EQ(childprocess::waitFor(drives[0], kWaitProcessorSeconds), 0) << Tail(drives[0].output);

    const std::string log = childprocess::readAll(drives[0].output);
    const std::size_t refused = log.find("back on the title page");
    ASSERT_NE(refused, std::string::npos) << Tail(drives[0].output);
    EXPECT_LT(refused, log.find("press on loginguest_spr")) << "the guest button is the restored page's";
    EXPECT_EQ(log.find("Could not load the lobby list."), std::string::npos) << "no lobby-selection window opened";
    const std::string serverLog = childprocess::readAll(work / "server.log");
    EXPECT_EQ(childprocess::countOf(serverLog, "login refused: Only guest logins"), 1u) << serverLog;
    EXPECT_EQ(childprocess::countOf(serverLog, "logged in as \"Guest"), 1u) << serverLog;
}

} // namespace
