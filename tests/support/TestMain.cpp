// The test programs' main: GoogleTest's own, with two verdicts its exit status does not give.
//
// - A program that ran no test fails. A filter, or a case the build names for an entry, that
//   matches nothing has tested nothing, and GoogleTest (1.12) calls that a pass.
// - A program whose every case skipped (no packet filter on this machine, say) ends with
//   kEverythingSkipped, which the build gives CTest as the entry's SKIP_RETURN_CODE: the entry
//   shows as skipped, not passed. A program where some cases ran and others skipped passed what
//   it ran and exits 0.
// Each skipped case is named on a line of its own with its reason ("skipped: Suite.Case:
// reason"), which ./test gathers into its summary.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace {

constexpr int kEverythingSkipped = 77;

class SkipReasons : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo& test) override {
        const testing::TestResult& result = *test.result();
        if (!result.Skipped()) return;
        std::string reason;
        for (int i = 0; i < result.total_part_count() && reason.empty(); ++i)
            if (result.GetTestPartResult(i).skipped()) reason = result.GetTestPartResult(i).message();
        for (char& c : reason)
            if (c == '\n' || c == '\r') c = ' ';
        std::cout << "skipped: " << test.test_suite_name() << "." << test.name() << ": "
                  << (reason.empty() ? "no reason given" : reason) << std::endl;
    }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    unit.listeners().Append(new SkipReasons);
    const int status = RUN_ALL_TESTS();
    if (status != 0 || GTEST_FLAG_GET(list_tests)) return status;
    if (unit.test_to_run_count() == 0) {
        std::cout << argv[0] << ": no test matched the filter \"" << GTEST_FLAG_GET(filter)
                  << "\" (or this shard's share of it): nothing was tested" << std::endl;
        return 1;
    }
    if (unit.skipped_test_count() == unit.test_to_run_count()) {
        std::cout << argv[0] << ": every case skipped" << std::endl;
        return kEverythingSkipped;
    }
    return 0;
}
