/*
 * Reduces recorded frame times to figures for one scene and writes the raw records to a text file.
 * Control runs from summaryLine to summary, which picks out the scene's frames and hands their
 * times to median and percentile95. Those two sort vectors of their own, so the recorded frames
 * keep the order in which write puts them out.
 */
#include "FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

std::string milliseconds(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", ms);
    return text;
}

} // namespace

double FrameTimes::median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // With n = 4 the middle two are indices 1 and 2, so 1, 2, 4, 9 give 3; with n = 5 it is index
    // 2 alone.
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double FrameTimes::percentile95(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank: the smallest value that at least 95 % of the frames do not exceed.
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(values.size())));
    // The rank counts from 1, the index from 0: 10 values give ceil(9.5) = 10, so index 9. Below
    // 20 values the result is therefore the largest one.
    return values[std::max<std::size_t>(rank, 1) - 1];
}

FrameTimeSummary FrameTimes::summary(FrameScene scene) const {
    std::vector<double> ms, present;
    for (const FrameTime& t : frames_)
        if (t.scene == scene) {
            ms.push_back(t.ms);
            // Frames that were not presented stay out, so their present times cannot shift the
            // present median.
            if (t.presented) present.push_back(t.presentMs);
        }
    FrameTimeSummary s;
    s.frames = ms.size();
    s.presented = present.size();
    // max_element would return end() for an empty vector, which must not be dereferenced.
    if (ms.empty()) return s;
    s.worst = *std::max_element(ms.begin(), ms.end());
    s.median = median(ms);
    // This gives ms away, so worst and median have to be taken before it.
    s.p95 = percentile95(std::move(ms));
    s.presentMedian = median(std::move(present));
    return s;
}

std::string FrameTimes::summaryLine(FrameScene scene) const {
    const FrameTimeSummary s = summary(scene);
    const std::string what = scene == FrameScene::Away           ? "away from a table"
                             : scene == FrameScene::Still        ? "balls at rest"
                             : scene == FrameScene::StillPointer ? "balls at rest, the turn's pointer bobbing"
                             : scene == FrameScene::StillQuiet   ? "balls at rest, nothing animating"
                                                                 : "balls rolling";
    // Leaving here also keeps the percentage below from dividing by zero.
    if (s.frames == 0) return what + ": no frames";
    return what + ": " + std::to_string(s.frames) + " frames, median " + milliseconds(s.median) +
           ", 95th percentile " + milliseconds(s.p95) + ", worst " + milliseconds(s.worst) + ", " +
           std::to_string(s.presented) + " presented (" +
           std::to_string(static_cast<int>(std::lround(100.0 * s.presented / s.frames))) + " %), present median " +
           milliseconds(s.presentMedian);
}

bool FrameTimes::write(const std::string& path) const {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return false;
    out << "# frame ms present_ms presented scene\n";
    char line[96];
    for (const FrameTime& t : frames_) {
        std::snprintf(line, sizeof line, "%lld %.3f %.3f %d %s\n", static_cast<long long>(t.frame), t.ms, t.presentMs,
                      t.presented ? 1 : 0, sceneName(t.scene));
        out << line;
    }
    // Buffered lines may fail only when they reach the disk, so the flush comes before the
    // stream's state is read.
    out.flush();
    return static_cast<bool>(out);
}

const char* FrameTimes::sceneName(FrameScene scene) {
    switch (scene) {
    case FrameScene::Away: return "away";
    case FrameScene::Still: return "still";
    case FrameScene::Rolling: return "rolling";
    case FrameScene::StillPointer: return "pointer";
    case FrameScene::StillQuiet: return "quiet";
    }
    // Reached only by a value that is none of the enumerators.
    return "away";
}
