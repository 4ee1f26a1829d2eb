/*
 * Drives one table from rack through strike to rest, then reduces the outcome to a single number
 * for comparison. Step and Strike pass the events of their console call through read, which plays
 * the sounds first and then lets the host count a rest report. That count, simEndIdx, goes into
 * the next ReplayStrike, so a strike depends on the shots already reported.
 */
#include "HeadlessTable.h"

#include "SimView.h"

#include <cstring>

namespace {

struct Fnv1a {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= c[i];
            h *= 1099511628211ull;
        }
    }
    // Takes the bit pattern rather than the value, so 0.0 and -0.0 count as different input.
    void real(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        bytes(&bits, sizeof bits);
    }
    void integer(std::int32_t v) { bytes(&v, sizeof v); }
};

} // namespace

HeadlessTable::HeadlessTable(SimView* view, const SimConfig& config) : console(&host, view, config) {
    console.Init();
    console.Setup();
}

void HeadlessTable::Rack(std::int32_t gameType, std::int32_t seed, bool turn1P) {
    // Set before the steps below, because Input() hands this type to each frame.
    host.gameType = gameType;
    console.ReRack(turn1P, seed, gameType);
    console.SimStage = 0;
    // A re-rack steps the balls for up to 19 sub-steps: three frames cover it.
    for (int i = 0; i < 3; ++i) Step();
}

namespace {

const SimEvents& read(Console& console, HeadlessHost& host, const SimEvents& events) {
    if (SimView* view = console.ballView()) PlayEventSounds(console, events, *view);
    host.Read(events);
    return events;
}

} // namespace

const SimEvents& HeadlessTable::Step() { return read(console, host, console.ProcessEnterFrame(host.Input())); }

bool HeadlessTable::Strike(const RelayedStrike& strike) {
    const bool struck = console.ReplayStrike(strike, host.simEndIdx);
    // The events are taken whether or not the strike was accepted.
    read(console, host, console.TakeEvents());
    return struck;
}

// Steps before looking at SimStage, so the smallest count is 1, even with no shot running; a
// maxFrames of 0 gives -1 without a step.
int HeadlessTable::RunToRest(int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
        Step();
        if (console.SimStage != 1) return frame;
    }
    return -1;
}

std::uint64_t HeadlessTable::RestHash(const Console& console) {
    Fnv1a f;
    // Balls beyond ball_count are out of this game (balls 10 to 15 in 9-ball): they keep
    // whatever an earlier game left them, and no client looks at them.
    for (int i = 0; i < console.ball_count && i < Console::kMaxBalls; ++i) {
        const Ball* b = console.ball(i);
        if (b == nullptr) {
            // An empty slot adds a marker instead of nothing, so its place in the order still
            // affects the hash.
            f.integer(-1);
            continue;
        }
        f.real(b->m_P.x);
        f.real(b->m_P.y);
        f.real(b->m_P.z);
        f.integer(b->m_flags);
        f.integer(b->m_InsidePocketIdx);
        f.integer(b->m_hitCushion);
        f.integer(b->m_bHitCushionBeforeBall ? 1 : 0);
    }
    f.integer(console.m_dominoHit1st);
    f.integer(console.bNothingPotted ? 1 : 0);
    f.integer(console.ball_count);
    return f.h;
}
