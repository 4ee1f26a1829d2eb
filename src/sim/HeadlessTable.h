#pragma once
// HeadlessTable: one table simulated without a screen: a play controller on a HeadlessHost,
// set up, racked from a seed, struck with relayed strikes and run to rest as fast as the CPU
// allows. The tests, the benchmarks and the development server use it to compute the rest
// state a client would reach.
//
// The 3D switch decides how a potted ball leaves the table; every client runs with it on, so
// a HeadlessTable does too unless its configuration says otherwise.
#include "Console.h"
#include "HeadlessHost.h"
#include "proto/RelayedStrike.h"

#include <cstdint>

class HeadlessTable {
public:
    HeadlessHost host;
    Console console;

    // The configuration every client plays with: the start-up table space, the 3D view on.
    static SimConfig ClientConfig() {
        SimConfig c;
        c.view3D = true;
        return c;
    }

    // The table is built at once (the play controller's first set-up). A view, when given,
    // hears the balls' sounds and display changes; it outlives the table.
    explicit HeadlessTable(SimView* view = nullptr, const SimConfig& config = ClientConfig());

    // Racks a new game of this type from the server's seed and lets the rack settle.
    void Rack(std::int32_t gameType, std::int32_t seed, bool turn1P = true);
    // The strike as every client receives it; false when it was refused.
    bool Strike(const RelayedStrike& strike);
    // One frame step with the host's input; its events are read as the table screen reads
    // them: the view (when given) plays the sounds, the host makes the rest report.
    const SimEvents& Step();
    // Frame steps until the shot has ended; the number of frames run, or -1 when the shot
    // was still running after maxFrames.
    int RunToRest(int maxFrames = 20000);
    // A hash of what the rest state message and the rules see: the position bits, flags,
    // pocket and cushion facts of every ball in the game, and the shot's first contact.
    std::uint64_t RestHash() const { return RestHash(console); }
    static std::uint64_t RestHash(const Console& console);
};
