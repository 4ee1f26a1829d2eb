#pragma once
// FrameTimes: what each frame of a drive cost the program, for a file and a summary.
//
// A frame's time is the real time of the frame step less the backend's wait for the next
// frame slot: input, network, timers, enterFrame, the render and the present (the upload to
// the window). The present's own share is kept beside it. Each frame is labelled with what
// the player's table showed once the frame had run: no table, the balls at rest, the balls at
// rest while the player's own turn shows its pointer bobbing over the cue ball (or the hand over
// it with the ball in hand: an animation that runs as long as the player takes to aim), the
// balls at rest with nothing animating (past what the rest itself starts, the turn arrows between
// two bounces and no pointer), the balls rolling. The frames at rest that are neither (the rest
// settling, the arrows bouncing) keep the plain label.
//
// The file holds a header line and one line a frame, `FRAME MS PRESENT_MS PRESENTED SCENE`, with
// the times in milliseconds, PRESENTED 1 when the frame reached the window (a frame with nothing
// damaged does not) and SCENE one of away, still, pointer, quiet, rolling.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class FrameScene { Away, Still, Rolling, StillPointer, StillQuiet };

struct FrameTime {
    std::int64_t frame = 0;
    double ms = 0;
    double presentMs = 0;
    bool presented = false;
    FrameScene scene = FrameScene::Away;
};

struct FrameTimeSummary {
    std::size_t frames = 0;
    double median = 0, p95 = 0, worst = 0;  // of the frame times, ms
    std::size_t presented = 0;              // frames that reached the window
    double presentMedian = 0;               // of the present's shares of those frames, ms
};

class FrameTimes {
public:
    void add(const FrameTime& t) { frames_.push_back(t); }
    const std::vector<FrameTime>& frames() const { return frames_; }

    // The frames of one scene; all zero when there are none.
    FrameTimeSummary summary(FrameScene scene) const;
    // "balls rolling: 412 frames, median 6.10 ms, 95th percentile 7.90 ms, worst 12.40 ms,
    // 412 presented (100 %), present median 2.05 ms", or "balls rolling: no frames".
    std::string summaryLine(FrameScene scene) const;
    // Writes the file (see above); false when it cannot be written.
    bool write(const std::string& path) const;

    static const char* sceneName(FrameScene scene);
    // The median (the mean of the middle two of an even count) and the 95th percentile by
    // nearest rank of `values`; 0 for none.
    static double median(std::vector<double> values);
    static double percentile95(std::vector<double> values);

private:
    std::vector<FrameTime> frames_;
};
