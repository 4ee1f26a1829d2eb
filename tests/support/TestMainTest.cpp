// The test programs' main (TestMain.cpp), seen from outside as CTest sees it: this program run
// again with a filter. A filter that matches nothing fails; a run whose every case skipped ends
// with the code CTest reports as skipped and names each case with its reason; a run where one
// case passed and another skipped passes.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Run only when asked for (its name keeps it out of every ordinary run).
TEST(TestMainProbe, DISABLED_Skips) { GTEST_SKIP() << "the probe's reason,\nover two lines"; }
TEST(TestMainProbe, DISABLED_Passes) { SUCCEED(); }

TEST(TestMain, TheExitStatusSaysWhetherAnythingWasTestedAndWhetherEverythingSkipped) {
    struct Case {
        std::string filter;
        int status;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"NoSuch.Case", 1, {"no test matched the filter \"NoSuch.Case\""}},
        {"TestMainProbe.DISABLED_Skips", 77,
         {"skipped: TestMainProbe.DISABLED_Skips: the probe's reason, over two lines", "every case skipped"}},
        {"TestMainProbe.*", 0, {"skipped: TestMainProbe.DISABLED_Skips: the probe's reason, over two lines"}},
    };
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::filesystem::path work = childprocess::freshTestFolder(BAIZE_TEST_MAIN_WORK_DIR, "probe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        childprocess::Process p = childprocess::spawn(
            {self.string(), "--gtest_also_run_disabled_tests", "--gtest_filter=" + c.filter}, work / "probe.log", {}, work);
        EXPECT_EQ(childprocess::waitFor(p, 60), c.status) << childprocess::readAll(work / "probe.log");
        const std::string out = childprocess::readAll(work / "probe.log");
        for (const std::string& line : c.said) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    }
}

} // namespace
