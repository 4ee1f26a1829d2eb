// FrameTimes: the summary of each scene's frames and the file of every frame.
#include "FrameTimes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A file of this process's own: copies of the program side by side write and read their own.
std::filesystem::path scratchFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".txt");
}

TEST(FrameTimes, MedianAndNearestRank95thPercentile) {
    struct Case {
        std::vector<double> values;
        double median, p95;
    };
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i);  // unsorted on purpose
    std::vector<double> twenty(20, 1.0);
    twenty[7] = 9;  // one slow frame in twenty is the 95th percentile's rank exactly
    const Case cases[] = {
        {{}, 0, 0},
        {{4}, 4, 4},
        {{3, 1, 2}, 2, 3},
        {{4, 1, 3, 2}, 2.5, 4},
        {hundred, 50.5, 95},
        {twenty, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(FrameTimes::median(c.values), c.median) << c.values.size() << " values";
        EXPECT_DOUBLE_EQ(FrameTimes::percentile95(c.values), c.p95) << c.values.size() << " values";
    }
}

TEST(FrameTimes, EachSceneIsSummarisedApart) {
    FrameTimes t;
    t.add({1, 30, 1, true, FrameScene::Away});
    t.add({2, 2, 0.5, true, FrameScene::Still});
    t.add({3, 8, 2, true, FrameScene::Rolling});
    t.add({4, 4, 1.5, true, FrameScene::Still});
    t.add({5, 6, 1, true, FrameScene::Rolling});
    t.add({6, 12, 3, true, FrameScene::Rolling});
    t.add({7, 0.5, 0, false, FrameScene::Still});
    t.add({8, 1, 0.25, true, FrameScene::StillPointer});

    const FrameTimeSummary rolling = t.summary(FrameScene::Rolling);
    EXPECT_EQ(rolling.frames, 3u);
    EXPECT_EQ(rolling.presented, 3u);
    EXPECT_DOUBLE_EQ(rolling.median, 8);
    EXPECT_DOUBLE_EQ(rolling.p95, 12);
    EXPECT_DOUBLE_EQ(rolling.worst, 12);
    EXPECT_DOUBLE_EQ(rolling.presentMedian, 2);

    // A frame that did not present counts in the frame times but not in the present's median.
    const FrameTimeSummary still = t.summary(FrameScene::Still);
    EXPECT_EQ(still.frames, 3u);
    EXPECT_EQ(still.presented, 2u);
    EXPECT_DOUBLE_EQ(still.median, 2);
    EXPECT_DOUBLE_EQ(still.worst, 4);
    EXPECT_DOUBLE_EQ(still.presentMedian, 1);

    EXPECT_EQ(t.summaryLine(FrameScene::Rolling),
              "balls rolling: 3 frames, median 8.00 ms, 95th percentile 12.00 ms, worst 12.00 ms, 3 presented (100 %), "
              "present median 2.00 ms");
    EXPECT_EQ(t.summaryLine(FrameScene::Still),
              "balls at rest: 3 frames, median 2.00 ms, 95th percentile 4.00 ms, worst 4.00 ms, 2 presented (67 %), "
              "present median 1.00 ms");
    // The turn's pointer bobbing over the cue ball is a table at rest of its own.
    EXPECT_EQ(t.summaryLine(FrameScene::StillPointer),
              "balls at rest, the turn's pointer bobbing: 1 frames, median 1.00 ms, 95th percentile 1.00 ms, worst "
              "1.00 ms, 1 presented (100 %), present median 0.25 ms");
    EXPECT_EQ(FrameTimes().summaryLine(FrameScene::Still), "balls at rest: no frames");
}

TEST(FrameTimes, TheFileHoldsEveryFrameInOrderAndAnUnwritablePathIsReported) {
    FrameTimes t;
    t.add({7, 1.23456, 0.5, true, FrameScene::Still});
    t.add({8, 10, 2.25, true, FrameScene::Rolling});
    t.add({9, 0.001, 0, false, FrameScene::Away});
    t.add({10, 0.5, 0.25, true, FrameScene::StillPointer});
    const std::filesystem::path file = scratchFile("baize_frame_times_test");
    ASSERT_TRUE(t.write(file.string()));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(file);
    EXPECT_EQ(text.str(), "# frame ms present_ms presented scene\n"
                          "7 1.235 0.500 1 still\n"
                          "8 10.000 2.250 1 rolling\n"
                          "9 0.001 0.000 0 away\n"
                          "10 0.500 0.250 1 pointer\n");

    EXPECT_FALSE(t.write((std::filesystem::temp_directory_path() / "no such folder" / "t.txt").string()));
}

// A table at rest with nothing animating is summarised apart from the frames at rest that
// still settle or bounce, and named in the file.
TEST(FrameTimes, RestWithNothingAnimatingIsItsOwnScene) {
    FrameTimes t;
    t.add({1, 2, 0.5, true, FrameScene::Still});
    t.add({2, 0.5, 0, false, FrameScene::StillQuiet});
    t.add({3, 0.5, 0, false, FrameScene::StillQuiet});
    t.add({4, 1.5, 0.5, true, FrameScene::StillQuiet});
    t.add({5, 0.5, 0, false, FrameScene::StillQuiet});
    EXPECT_EQ(t.summary(FrameScene::Still).frames, 1u);
    EXPECT_EQ(t.summaryLine(FrameScene::StillQuiet),
              "balls at rest, nothing animating: 4 frames, median 0.50 ms, 95th percentile 1.50 ms, worst 1.50 ms, "
              "1 presented (25 %), present median 0.50 ms");
    const std::filesystem::path file = scratchFile("baize_frame_times_quiet_test");
    ASSERT_TRUE(t.write(file.string()));
    std::ifstream in(file);
    std::string header, first, second;
    std::getline(in, header);
    std::getline(in, first);
    std::getline(in, second);
    std::filesystem::remove(file);
    EXPECT_EQ(second, "2 0.500 0.000 0 quiet");
}

} // namespace
