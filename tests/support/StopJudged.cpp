// The tests' stop: the shared end() of a child process, whose status the running test judges;
// and the sweep of the tests' work folders: a test's folder goes once the test has passed, and
// stays, with the programs' logs in it, when it failed or BAIZE_KEEP_WORK is set (to read the
// server's lines of a passing run). Kept apart from ChildProcess.cpp so
// that the programs of their own that start children (the soak tool) link no test framework.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace childprocess {

int stop(Process& p) {
    const int status = end(p);
    if (p.judgedAtStop && status != 0) {
        p.judgedAtStop = false;
        // Inside a test (or a suite's set-up or tear-down) the failure is that entry's.
        const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
        if (unit.current_test_info() || unit.current_test_suite())
            ADD_FAILURE() << p.output.filename().string() << ": the program ended with "
                          << (status == -1 ? std::string("a signal") : "exit status " + std::to_string(status))
                          << " when stopped; the end of its output:\n"
                          << tailOf(p.output, 6000);
    }
    return status;
}

namespace {

class WorkFolderSweep : public testing::EmptyTestEventListener {
    // After the test's tear-down, which has stopped its programs.
    void OnTestEnd(const testing::TestInfo& test) override {
        const std::vector<std::filesystem::path> folders = takeTestFolders();
        if (test.result()->Failed() || std::getenv("BAIZE_KEEP_WORK")) return;
        for (const std::filesystem::path& folder : folders) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
};

// Every program of this library's links it whole (an object library), so the sweep is
// listening before the first test runs.
const bool kSweeping = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new WorkFolderSweep);
    return true;
}();

} // namespace

} // namespace childprocess
