// The development server's end is judged when a test stops it: a sanitizer's report written
// as it stops fails the test that ran it. A build of the server that leaks on purpose
// (LeakingServer.cpp, checked for leaks even outside the sanitizer build) shows the report's
// path; the server itself stops clean.
#include "support/ChildProcess.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Starts `program` as the tests start the server and stops it: its exit status, and the
// failures the stop reported to the running test, caught instead of failing it.
struct Stopped {
    int status = -1;
    std::vector<std::string> failures;
};
Stopped StopCaught(const char* program, const std::string& name) {
    const std::filesystem::path work = childprocess::freshTestFolder(BAIZE_E2E_WORK_DIR, name);
    childprocess::Process server;
    Stopped out;
    if (childprocess::startDevServer(program, work, "1", server) == 0) {
        ADD_FAILURE() << name << ": the server named no port\n" << childprocess::readAll(work / "server.log");
        return out;
    }
    testing::TestPartResultArray reported;
    {
        testing::ScopedFakeTestPartResultReporter catcher(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &reported);
        out.status = childprocess::stop(server);
    }
    for (int i = 0; i < reported.size(); ++i)
        if (reported.GetTestPartResult(i).failed()) out.failures.push_back(reported.GetTestPartResult(i).message());
    return out;
}

TEST(ServerExit, ALeakReportAsTheServerStopsFailsTheTest) {
    const Stopped s = StopCaught(BAIZE_LEAKING_SERVER, "Leaking");
    EXPECT_NE(s.status, 0);
    ASSERT_EQ(s.failures.size(), 1u) << "the leak report failed nothing";
    EXPECT_NE(s.failures[0].find("exit status " + std::to_string(s.status)), std::string::npos) << s.failures[0];
    EXPECT_NE(s.failures[0].find("LeakSanitizer"), std::string::npos) << "the report is shown: " << s.failures[0];
}

TEST(ServerExit, TheServerStopsClean) {
    const Stopped s = StopCaught(BAIZE_DEVSERVER_PROGRAM, "Clean");
    EXPECT_EQ(s.status, 0);
    for (const std::string& f : s.failures) ADD_FAILURE() << f;
}

} // namespace
