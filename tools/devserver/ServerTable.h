#pragma once
// ServerTable: the server's own copy of one table's balls, moved by the very simulation
// library the clients link. Given the rack a game started from and the strike the server
// relayed, it reaches the rest state every client at that table reaches, to the bit; that is
// what lets a server check (or, later, supply) the rest state instead of trusting a client.
//
// It plays the part of a seated client that applies every message the table's clients
// apply: the rack, each relayed strike, the cue ball placed in hand and each relayed rest
// state, judged by the rules library every client judges it with. At the end of a shot it
// counts up the simulation index and takes the rest report at the very moment a seated
// client builds its own, from the same fields (RestRecord).
// Like every client it runs with the 3D ball view on (its configuration's, not the
// program's), which decides how a potted ball leaves the table.
#include "sim/HeadlessTable.h"
#include "proto/GameMessages.h"
#include "proto/RelayedStrike.h"
#include "rules/Judgement.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ServerTable {
public:
    explicit ServerTable(std::int32_t tableIdx);
    ~ServerTable();
    // Its report hook holds on to this very object.
    ServerTable(const ServerTable&) = delete;
    ServerTable& operator=(const ServerTable&) = delete;

    // A new game from the seed the start message carried; simEndIdx is the table's
    // simulation index, which the next strike must name.
    void Rack(std::int32_t gameType, std::int32_t seed, bool turn1P, std::int32_t simEndIdx);

    // The fields of a relayed strike (the message after its id and code), read as a client
    // reads them: the reals narrowed to single precision. Nothing when the message ends
    // before its fields do.
    static std::optional<RelayedStrike> ReadRelayed(MyByteArray& m);

    // Replays the strike and runs the table to rest. Refused when the strike is for another
    // table or the play controller refused it (a stale simulation index, a ball out of the
    // game, a value no client could send); StillMoving when the balls were still moving
    // after maxFrames. The table is then as the refusal or the cut left it.
    enum class Run { Rested, Refused, StillMoving };
    Run Simulate(const RelayedStrike& strike, int maxFrames = 20000);

    // The rest report of the last shot Simulate ran to its end, as a seated client makes it:
    // the simulation index it reached, the first ball hit and the balls. The turn, the
    // rules' value and the routing fields are the game's and are left as they were.
    const proto::RestState& Report() const { return report_; }
    // What the last shot Simulate ran to its end left where no shot may (restcheck::Strays):
    // one line a ball, empty when every ball is on the cloth, in a pocket's mouth or potted.
    const std::vector<std::string>& Strays() const { return strays_; }

    // A relayed rest state, applied as every client applies it (RestRecord): the balls set
    // down where it says and the simulation index taken. Empty when applied; otherwise why
    // a client would skip it, and nothing changed, as nothing changes on a client.
    std::string Apply(const proto::RestState& state);

    // The cue ball placed in hand where a relayed placement says, as every client that did
    // not place it puts it there.
    void PlaceCueBall(double x, double y);

    // The rules' judgement of the rest state last applied, made on this copy as every client
    // makes it on its own table: the re-spots it makes are made here, and `state` moves on
    // to the next shot.
    rules::Verdict Judge(rules::RackState& state, const rules::ShotFacts& facts);

    const Console& console() const { return table_->console; }
    std::int32_t simEndIdx() const { return table_->host.simEndIdx; }
    std::int32_t gameType() const { return table_->host.gameType; }
    // The rest state as the clients' determinism tests hash it.
    std::uint64_t RestHash() const { return table_->RestHash(); }

private:
    std::unique_ptr<HeadlessTable> table_;
    proto::RestState report_;
    std::vector<std::string> strays_;
};
