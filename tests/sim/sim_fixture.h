#pragma once
// Shared fixture of the simulation tests: the configuration every client plays with (the
// start-up table space, the 3D view on), trace lines collected instead of printed, a view
// that records the sounds, and helpers that clear the table and place balls.
#include "sim/Ball.h"
#include "sim/Console.h"
#include "sim/HeadlessTable.h"
#include "sim/ObstacleCourse.h"
#include "sim/SimView.h"
#include "kit/Trace.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace simtest {

struct SoundLog : SimView {
    struct Play {
        int idx;
        BallSfx sfx;
        double volume;
    };
    std::vector<Play> plays;
    void PlaySound(const Ball& b, BallSfx sfx, double volume) override { plays.push_back({b.m_idx, sfx, volume}); }
    int count(BallSfx sfx) const {
        int n = 0;
        for (const auto& p : plays) n += p.sfx == sfx;
        return n;
    }
};

// What every client plays with, and the same without the 3D view.
inline SimConfig clientConfig() { return HeadlessTable::ClientConfig(); }
inline SimConfig flatConfig() {
    SimConfig c = clientConfig();
    c.view3D = false;
    return c;
}

// Set up in the constructor, so that tables built as members of derived fixtures already
// write to the quiet trace sink.
class SimTest : public ::testing::Test {
protected:
    SimTest() {
        previous_ = kit::setTraceSink([this](const kit::TraceLine& l) { traces.push_back(l.text); });
    }
    ~SimTest() override { kit::setTraceSink(previous_); }
    bool traced(std::string_view needle) const {
        for (const auto& t : traces)
            if (t.find(needle) != std::string::npos) return true;
        return false;
    }
    int tracedCount(std::string_view needle) const {
        int n = 0;
        for (const auto& t : traces) n += t.find(needle) != std::string::npos;
        return n;
    }

    std::vector<std::string> traces;

private:
    kit::TraceSink previous_;
};

// Takes every ball off play (placed, inactive) so a test can put down just the ones it needs.
inline void clearTable(HeadlessTable& t) {
    for (int i = 0; i < Console::kMaxBalls; ++i) t.console.ball(i)->Init(1200, 600, 0, i, 0);
}

inline Ball& place(HeadlessTable& t, int idx, double x, double y) {
    Ball& b = *t.console.ball(idx);
    b.Init(x, y, 0, idx);
    return b;
}

// A strike as the server relays it, with the table's current simulation index.
inline RelayedStrike strikeAt(const HeadlessTable& t, float qx, float qy, float px, float py, float power,
                              float side = 0, float height = 0, float raise = 0) {
    RelayedStrike s;
    s.tableIdx = t.host.tableIdx;
    s.simEndIdx = t.host.simEndIdx;
    s.ballIdx = 0;
    s.P[0] = px;
    s.P[1] = py;
    s.Q[0] = qx;
    s.Q[1] = qy;
    s.R[0] = side;
    s.R[1] = height;
    s.R[2] = raise;
    s.power = power;
    return s;
}

// How far a centre at (x, y) lies in front of a line, on its normal's side (below 0 behind it);
// nothing where the line's stretch does not lie beside it.
inline std::optional<double> frontOfLine(const ObstacleLine& l, double x, double y) {
    const double lx = l.m_end.x - l.m_start.x, ly = l.m_end.y - l.m_start.y;
    const double along = ((x - l.m_start.x) * lx + (y - l.m_start.y) * ly) / (lx * lx + ly * ly);
    if (along < 0 || along > 1) return std::nullopt;
    return (x - l.m_start.x) * l.m_normal.x + (y - l.m_start.y) * l.m_normal.y;
}

} // namespace simtest
