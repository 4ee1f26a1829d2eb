#pragma once
// ServerTable: the server's own copy of one table's balls, moved by the very simulation
// library the clients link. Given the rack a game started from and the strike the server
// relayed, it reaches the rest state every client at that table reaches, to the bit; that is
// what lets a server check (or, later, supply) the rest state instead of trusting a client.
//
// Every client runs with the 3D ball view on, and that switch decides how a potted ball
// leaves the table, so each operation here runs with it on and puts the program-wide
// switch back afterwards (the server's own process never draws, but a test process may).
#include "sim/HeadlessTable.h"
#include "proto/RelayedStrike.h"

#include <cstdint>
#include <memory>
#include <optional>

class ServerTable {
public:
    explicit ServerTable(std::int32_t tableIdx);
    ~ServerTable();

    // A new game from the seed the start message carried; simEndIdx is the table's
    // simulation index, which the next strike must name.
    void Rack(std::int32_t gameType, std::int32_t seed, bool turn1P, std::int32_t simEndIdx);

    // The fields of a relayed strike (the message after its id and code), read as a client
    // reads them: the reals narrowed to single precision. Nothing when the message ends
    // before its fields do.
    static std::optional<RelayedStrike> ReadRelayed(MyByteArray& m);

    // Replays the strike and runs the table to rest. False when the strike is for another
    // table, when the play controller refused it (a stale simulation index, a ball out of
    // the game, a value no client could send) or when the balls were still
    // moving after maxFrames; the table is then as the refusal or the cut left it.
    bool Simulate(const RelayedStrike& strike, int maxFrames = 20000);

    const Console& console() const { return table_->console; }
    // The rest state as the clients' determinism tests hash it.
    std::uint64_t RestHash() const { return table_->RestHash(); }

private:
    std::unique_ptr<HeadlessTable> table_;
};
