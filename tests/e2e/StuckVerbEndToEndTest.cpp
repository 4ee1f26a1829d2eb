// A drive whose verb can never happen, under the test's own limit (CTest's TIMEOUT, 120 s for
// this program): the drive gives up before that limit ends the program, and the line naming
// the verb and what it waited for reaches the test's output through the harness's wait. Were
// the drive left to its own last resort (200,000 frames, hours while it waits on the server),
// CTest would end the program with a bare "Timeout" that names nothing.
#include "support/DriveRunFixture.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using StuckVerb = DriveRunFixture;

TEST_F(StuckVerb, AVerbThatNeverComesGivesUpWithinTheTestsLimitAndNamesItself) {
    StartServer("1");
    StartDrive("waiter", "1 hear \"a line that nobody says\"\n");
    AwaitDrive(0, "CLobbyCtrl.JoinLobby: lobby shown");

    // The harness waits on the server for something only the drive could bring about, as the
    // tests do; the drive's end ends the wait, and the failure it reports is caught here.
    testing::TestPartResultArray reported;
    {
        testing::ScopedFakeTestPartResultReporter catcher(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &reported);
        AwaitServer("a line the server never logs");
    }
    ASSERT_EQ(reported.size(), 1) << "the wait on the server ended without a failure";
    const std::string failure = reported.GetTestPartResult(0).message();
    EXPECT_NE(failure.find("drive waiter: baize-drive: script line 1 (hear) was still waiting for a line of the "
                           "client's with the text when the limit its harness gave ran out"),
              std::string::npos)
        << failure;

    EXPECT_EQ(childprocess::waitFor(drives[0], kWaitProcessorSeconds), 1) << Tail(drives[0].output);
}

} // namespace
