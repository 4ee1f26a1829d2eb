// The tests' stop: the shared end() of a child process, whose status the running test judges.
// Kept apart from ChildProcess.cpp so that the programs of their own that start children (the
// soak tool) link no test framework.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace childprocess
