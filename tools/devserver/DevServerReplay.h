#pragma once
// DevServerReplay: the server's own run of every shot it relays. For each table with a game
// or a practice on it keeps a ServerTable in step with what every client at that table
// applies: racked at the game's start and at each new rack from the seed and breaker the
// server sent, struck with each strike as relayed, its cue ball put where a relayed placement
// puts it, and its balls set where each relayed rest state sets them. The last is what keeps
// it honest: anything the copy does not model is gone from it at the next rest state.
//
// The rules' re-spots are the one piece of judgement the copy repeats, since the next shot
// starts from them: a potted cue ball goes back on its spot, and in a game a potted key ball
// goes back on its own (a rack whose key ball stays down is won, and the copy is racked
// again); at a practice table only an 8 potted on the break does. A practice's other key-ball
// re-spots (after a foul) are not followed: the shot after one disagrees.
//
// When the first seat reports a shot's rest, the print of the rest state the copy reached is
// logged; each seat's report whose print differs from it is logged as a disagreement naming
// the seat and both prints. Nothing is refused or changed for it: the clients remain the
// authority over their own tables here, and a disagreement is a finding for the log's reader.
// A report is matched to the copy's rest state by the index it names (the clients count the
// rest states of a rack from 1); one naming a rest state the copy did not reach is compared
// with nothing. A strike the copy refused is not relayed at all (every client would refuse it
// too); one it could not bring to rest within its frame limit is logged once, and the copy is
// in step again from the next relayed rest state.
//
// The print covers the fields a report is compared by (RestFingerprint), made from the copy's
// table the way a client makes its report. Two of them are the rules' judgement, which the
// server does not repeat: the turn flag is the striker's seat, as the server's own check of a
// report wants it, and the rules' value is the first report's, so a seat that differs from
// the first there still disagrees.
#include "proto/GameMessages.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class ServerTable;

// A short fingerprint of a rest state's compared fields (RestState::WriteBalls), FNV-1a, as
// sixteen hex digits: the same for two reports exactly when those bytes are the same.
std::string RestFingerprint(const proto::RestState& state);

class DevServerReplay {
public:
    // A line for the log, about the connection whose message led to it.
    using LogFn = std::function<void(int conn, const std::string& line)>;

    explicit DevServerReplay(LogFn log, int maxFrames = 20000);
    ~DevServerReplay();

    // A new rack at table t (a game's first, a game's next, a practice's).
    void Rack(int t, std::int32_t gameType, std::int32_t seed, bool turn1P, std::int32_t simEndIdx);
    // No game and no practice at table t any more.
    void Drop(int t);

    // The messages as relayed to table t, each positioned anywhere; they are read from the
    // start as a client reads them. `conn` sent the message the relay answers.
    //
    // A strike is run before it is relayed: false when the copy refused it, as every client's
    // replay refuses it (logged, and nothing kept or changed); the caller then relays nothing.
    bool Strike(int conn, int t, int seat, const MyByteArray& relayed);
    void CueBallRelayed(int conn, int t, const MyByteArray& relayed);
    // A rest state is relayed to be judged: `practice` at a practice table, `breakShot` for
    // the rack's first shot.
    void RestRelayed(int conn, int t, const MyByteArray& relayed, bool practice, bool breakShot);

    // A seat's report of a shot's rest, each one, before it is relayed or dropped. True when
    // it is of the latest shot struck, which the copy followed to its rest, and agrees with it.
    bool Report(int conn, int seat, const proto::RestState& report);

    // Rest states kept per table for the reports still to come: a seat whose client runs
    // behind may report a shot after the next one was struck, or after the rack was won.
    static constexpr std::size_t kShotsKept = 8;

private:
    struct Shot {
        std::int32_t simEndIdx = 0;  // the rest state the clients report it as
        bool followed = false;       // false: the copy refused the strike or was cut off
        proto::RestState reached;    // the copy's report, turn flag and rules' value filled in
        std::string print;           // empty until the first report was compared
    };
    struct Copy {
        std::unique_ptr<ServerTable> table;
        bool active = false;
        std::deque<Shot> shots;  // the latest last
    };
    Copy* Active(int t);
    void Keep(Copy& copy, Shot shot);

    LogFn log_;
    int maxFrames_;
    std::map<int, Copy> copies_;
};
