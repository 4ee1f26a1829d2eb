#pragma once
// DevServerReplay: the server's own run of every shot it relays. For each table with a game
// or a practice on it keeps a ServerTable in step with what every client at that table
// applies: racked at the game's start and at each new rack from the seed and breaker the
// server sent, struck with each strike as relayed, its cue ball put where a relayed placement
// puts it, and its balls set where each relayed rest state sets them. The last is what keeps
// it honest: anything the copy does not model is gone from it at the next rest state.
//
// Every relayed rest state is judged on the copy by the rules library the clients judge it
// with (rules::Judge), from the rules' state of the rack the copy keeps: the re-spots the
// next shot starts from are made there, and the verdict (whose turn, ball in hand, a won
// rack, the 9-ball questions) is the server's own word on the shot. The time-ups, push
// shots and player-turn answers the server relays move that state as they move the clients'.
//
// The copy is the authority over a shot's rest. At each strike it keeps the rest state it
// reached, with the turn flag of the striker's seat and the rules' value the server's rules
// hold at the strike (the value every client takes before judging): that is the truth a
// seat's report is held to. A report that equals it (the positions, the flags, the first
// contact, the turn and the rules' value) may be relayed as it came; any other is logged as
// a disagreement naming the seat and both views, and the server relays the copy's own rest
// state instead (Truth). A report is matched to the copy's rest state by the index it names
// (the clients count the rest states of a rack from 1); one naming a rest state the copy did
// not reach is compared with nothing. A strike the copy refused is not relayed at all (every
// client would refuse it too); one it could not bring to rest within its frame limit is logged
// once (the striker's positions are then all there is, relayed with the server's index and
// rules' value), and the copy is in step again from the next relayed rest state. A shot whose
// rest leaves a ball off the cloth and outside every pocket's mouth, at rest or taken off
// there, is logged at its strike, ball by ball: no shot may, and the soak looks for it.
//
// The print of a rest state covers the fields a report is compared by (RestFingerprint),
// made from the copy's table the way a client makes its report.
#include "proto/GameMessages.h"
#include "rules/Judgement.h"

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

    // A new rack at table t (a game's first, a game's next, a practice's): the rules' state
    // starts afresh with it, `turn1P` breaking.
    void Rack(int t, std::int32_t gameType, std::int32_t seed, bool turn1P, std::int32_t simEndIdx,
              bool practice = false);
    // No game and no practice at table t any more.
    void Drop(int t);

    // The messages as relayed to table t, each positioned anywhere; they are read from the
    // start as a client reads them. `conn` sent the message the relay answers.
    //
    // A strike is run before it is relayed: false when the copy refused it, as every client's
    // replay refuses it (logged, and nothing kept or changed); the caller then relays nothing.
    bool Strike(int conn, int t, int seat, const MyByteArray& relayed);
    void CueBallRelayed(int conn, int t, const MyByteArray& relayed);
    // A rest state is relayed: applied to the copy and judged there as every client judges
    // it, with the called pocket of the strike it ends. The verdict, or nothing when no client
    // judges it either (no game at the table, a rest state the copy cannot read or take).
    std::optional<rules::Verdict> RestRelayed(int conn, int t, const MyByteArray& relayed, bool callShots);

    // The rules' state of table t's rack, as it stands for the next shot; nothing without a
    // game or practice there.
    const rules::RackState* Rules(int t) const;
    // The relayed messages that move the rules between two shots, as every client's rules
    // take them: the shooter's clock ran out, a 9-ball push shot called, the answer to "Put
    // Opponent In Play?".
    void TimeExpired(int t);
    void PushShot(int t);
    void Turn(int t, bool turn1P);

    // A seat's report of a shot's rest, each one, before it is relayed or dropped. True when
    // it is of the latest shot struck, which the copy followed to its rest, and equals the
    // copy's rest state in every compared field, the rules' value included.
    bool Report(int conn, int seat, const proto::RestState& report);
    // The report is a rest state the copy reached in an earlier rack (the last match's, say) at
    // table report.table, and not the one of that index in the rack now on: a client behind
    // the table reporting a shot it has only now played out. Such a report is late, and is
    // compared with nothing.
    bool OfAnEarlierRack(const proto::RestState& report) const;
    // What the copy holds of the latest shot struck at table t, for the server to relay in
    // place of a report that is not the truth: the rest state the copy reached (nothing when
    // it could not follow the shot), and the rules' value and the rest state's index every
    // client must take, whatever a report says. Nothing without a shot at the table.
    struct Truth {
        std::int32_t simEndIdx = 0;
        std::int32_t rulesValue = 0;
        std::optional<proto::RestState> reached;
    };
    std::optional<Truth> LatestShot(int t) const;
    // Why a cue-ball place at table t is refused by the rules on the copy's balls (the drag
    // region, the break area while the break is to come, another ball), or empty; nothing
    // without a copy there.
    std::optional<std::string> PlacementProblem(int t, double x, double y) const;

    // Rest states kept per table for the reports still to come: a seat whose client runs
    // behind may report a shot after the next one was struck, or after the rack was won.
    static constexpr std::size_t kShotsKept = 8;

private:
    struct Shot {
        std::int32_t simEndIdx = 0;  // the rest state the clients report it as
        bool followed = false;       // false: the copy refused the strike or was cut off
        proto::RestState reached;    // the copy's report, turn flag and rules' value filled in
        std::string print;           // of `reached`, when followed
        bool printLogged = false;    // the print was logged at the first report
        // The server's rules when the shot was struck, as a seat's report carries its own.
        std::int32_t rulesValue = 0;
        bool turn1P = true;
        bool practice = false;
        // The rack it was struck in (Copy::rack).
        std::uint64_t rack = 0;
    };
    struct Copy {
        std::unique_ptr<ServerTable> table;
        bool active = false;
        bool practice = false;
        rules::RackState rules;
        std::int32_t calledPocket = -1;  // the latest strike's
        // Counts the racks set up on this copy: the rest states of each rack are numbered
        // from 1 again, so a kept one is known by its rack and its index.
        std::uint64_t rack = 0;
        std::deque<Shot> shots;  // the latest last
    };
    Copy* Active(int t);
    const Copy* Active(int t) const;
    // Logs a disagreement when the report's rules differ from the server's at the shot's
    // strike; true when they agree.
    bool CompareRules(int conn, int seat, const Shot& shot, const proto::RestState& report);
    void Keep(Copy& copy, Shot shot);
    // The kept shot a report of that index is compared with: the rack now on's, else the
    // latest earlier one's, by its place in Copy::shots; nothing when none is kept.
    static std::optional<std::size_t> Matching(const Copy& copy, std::int32_t simEndIdx);
    // The report's positions and flags, with the rules' fields as the shot's, printed.
    static std::string PositionsPrint(const Shot& shot, const proto::RestState& report);

    LogFn log_;
    int maxFrames_;
    std::map<int, Copy> copies_;
};
