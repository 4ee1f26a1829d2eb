#include "DevServerReplay.h"

#include "ServerTable.h"

#include "kit/Errors.h"
#include "sim/CueBallPlace.h"

#include <algorithm>
#include <cstdio>

std::string RestFingerprint(const proto::RestState& state) {
    MyByteArray balls;
    state.WriteBalls(balls);
    std::uint64_t h = 14695981039346656037ULL;
    for (std::uint8_t b : balls.bytes()) h = (h ^ b) * 1099511628211ULL;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

namespace {

// The fields of a relayed message, read from its start as a client reads them; nothing when
// it ends before they do.
template <class T>
std::optional<T> ReadRelayed(const MyByteArray& relayed) {
    MyByteArray m = relayed;
    m.setPosition(0);
    try {
        proto::Header::Read(m);
        return T::Read(m);
    } catch (const kit::EOFError&) {
        return std::nullopt;
    }
}

std::string At(std::int32_t simEndIdx, int t) {
    return "rest state " + std::to_string(simEndIdx) + " at table " + std::to_string(t);
}

} // namespace

DevServerReplay::DevServerReplay(LogFn log, int maxFrames) : log_(std::move(log)), maxFrames_(maxFrames) {}

DevServerReplay::~DevServerReplay() = default;

DevServerReplay::Copy* DevServerReplay::Active(int t) {
    auto it = copies_.find(t);
    return it != copies_.end() && it->second.active ? &it->second : nullptr;
}

const DevServerReplay::Copy* DevServerReplay::Active(int t) const {
    auto it = copies_.find(t);
    return it != copies_.end() && it->second.active ? &it->second : nullptr;
}

void DevServerReplay::Rack(int t, std::int32_t gameType, std::int32_t seed, bool turn1P, std::int32_t simEndIdx,
                           bool practice) {
    Copy& copy = copies_[t];
    // A table's copy is made once and racked again for every game after: its play controller
    // is the costly part. The rest states kept stay for the last shot's late reports.
    if (!copy.table) copy.table = std::make_unique<ServerTable>(t);
    copy.table->Rack(gameType, seed, turn1P, simEndIdx);
    copy.active = true;
    copy.practice = practice;
    ++copy.rack;
    copy.rules = rules::NewRack(gameType, turn1P);
    copy.calledPocket = -1;
}

const rules::RackState* DevServerReplay::Rules(int t) const {
    const Copy* copy = Active(t);
    return copy ? &copy->rules : nullptr;
}

void DevServerReplay::TimeExpired(int t) {
    if (Copy* copy = Active(t)) rules::TimeExpired(copy->rules, copy->practice);
}

void DevServerReplay::PushShot(int t) {
    if (Copy* copy = Active(t)) copy->rules.pushShot = true;
}

void DevServerReplay::Turn(int t, bool turn1P) {
    if (Copy* copy = Active(t)) copy->rules.turn1P = turn1P;
}

void DevServerReplay::Drop(int t) {
    if (Copy* copy = Active(t)) copy->active = false;
}

void DevServerReplay::Keep(Copy& copy, Shot shot) {
    // An earlier rack's rest state of the same index stays: a client behind the table may
    // still report it, and it must be known for what it is.
    std::erase_if(copy.shots, [&](const Shot& s) { return s.simEndIdx == shot.simEndIdx && s.rack == shot.rack; });
    copy.shots.push_back(std::move(shot));
    while (copy.shots.size() > kShotsKept) copy.shots.pop_front();
}

bool DevServerReplay::Strike(int conn, int t, int seat, const MyByteArray& relayed) {
    Copy* copy = Active(t);
    if (!copy) return true;
    const std::optional<RelayedStrike> strike = ReadRelayed<RelayedStrike>(relayed);
    const ServerTable::Run run = strike ? copy->table->Simulate(*strike, maxFrames_) : ServerTable::Run::Refused;
    if (run == ServerTable::Run::Refused) {
        log_(conn, "strike at table " + std::to_string(t) +
                       " refused: the server's copy refuses it, as every client's replay would");
        return false;
    }
    copy->calledPocket = strike->calledPocket;
    Shot shot;
    // The clients that replay it report the index after the one it names.
    shot.simEndIdx = strike->simEndIdx + 1;
    shot.rulesValue = copy->rules.ReportedValue();
    shot.turn1P = copy->rules.turn1P;
    shot.practice = copy->practice;
    shot.rack = copy->rack;
    shot.followed = run == ServerTable::Run::Rested;
    if (shot.followed) {
        // The report an honest striker makes of it: his seat in the turn flag, the rules'
        // value as every client's rules hold it at the strike.
        shot.reached = copy->table->Report();
        shot.reached.rules = 1;
        shot.reached.target = "all";
        shot.reached.turn1P = seat == 0 ? 1 : 0;
        shot.reached.rulesValue = shot.rulesValue;
        shot.print = RestFingerprint(shot.reached);
    }
    Keep(*copy, std::move(shot));
    // Every client's simulation is the copy's: a ball it leaves off the table, each client
    // leaves there too. No shot may; said once, at the strike.
    if (run == ServerTable::Run::Rested)
        for (const std::string& stray : copy->table->Strays())
            log_(conn, "strike at table " + std::to_string(t) + " ends with " + stray +
                           ": the simulation let it through the boundary");
    if (run == ServerTable::Run::StillMoving)
        log_(conn, "strike at table " + std::to_string(t) + " not followed by the server's copy: the balls still moved after " +
                       std::to_string(maxFrames_) + " frames; it follows again from the next rest state relayed");
    return true;
}

void DevServerReplay::CueBallRelayed(int conn, int t, const MyByteArray& relayed) {
    Copy* copy = Active(t);
    if (!copy) return;
    if (const auto place = ReadRelayed<proto::CueBallPlace>(relayed)) copy->table->PlaceCueBall(place->x, place->y);
    else log_(conn, "cue ball at table " + std::to_string(t) + " not placed on the server's copy: cut short");
}

std::optional<rules::Verdict> DevServerReplay::RestRelayed(int conn, int t, const MyByteArray& relayed,
                                                           bool callShots) {
    Copy* copy = Active(t);
    if (!copy) return std::nullopt;
    std::optional<proto::RestState> state;
    try {
        state = ReadRelayed<proto::RestState>(relayed);
    } catch (const proto::CountError&) {
    }
    if (!state) {
        log_(conn, "rest state at table " + std::to_string(t) + " not applied to the server's copy: unreadable");
        return std::nullopt;
    }
    // A rest state no client takes leaves every client's table as it was, and the copy too.
    if (const std::string why = copy->table->Apply(*state); !why.empty()) {
        log_(conn, At(state->simEndIdx, t) + " not applied to the server's copy, as no client applies it: " + why);
        return std::nullopt;
    }
    return copy->table->Judge(copy->rules, rules::ShotFacts{copy->practice, callShots, copy->calledPocket});
}

bool DevServerReplay::CompareRules(int conn, int seat, const Shot& shot, const proto::RestState& report) {
    // A practice table's turn is its one player's whatever the flag says.
    const bool turnDiffers = !shot.practice && (report.turn1P == 1) != shot.turn1P;
    if (report.rulesValue == shot.rulesValue && !turnDiffers) return true;
    auto seatText = [](bool turn1P) { return std::string(turn1P ? "seat 0" : "seat 1"); };
    log_(conn, At(shot.simEndIdx, report.table) + ": seat " + std::to_string(seat) +
                   " disagrees with the server's rules: it reported rules value " + std::to_string(report.rulesValue) +
                   " with " + seatText(report.turn1P == 1) + " to play, the server's rules value is " +
                   std::to_string(shot.rulesValue) + " with " + seatText(shot.turn1P) + " to play");
    return false;
}

bool DevServerReplay::Report(int conn, int seat, const proto::RestState& report) {
    // A late report may come after the match ended: the rest states are kept all the same.
    auto it = copies_.find(report.table);
    if (it == copies_.end()) return false;
    auto& shots = it->second.shots;
    const std::optional<std::size_t> found = Matching(it->second, report.simEndIdx);
    if (!found) return false;
    const auto shot = shots.begin() + static_cast<std::ptrdiff_t>(*found);
    const bool rulesAgree = CompareRules(conn, seat, *shot, report);
    if (!shot->followed) return false;
    const std::string at = At(shot->simEndIdx, report.table);
    if (!shot->printLogged) {
        shot->printLogged = true;
        log_(conn, at + " reached by the server: " + shot->print);
    }
    // The positions and flags are compared on their own: a report whose rules alone differ
    // is one disagreement, not two.
    const std::string theirs = PositionsPrint(*shot, report);
    if (theirs != shot->print) {
        log_(conn, at + ": seat " + std::to_string(seat) + " disagrees with the server: it reported " + theirs +
                       ", the server reached " + shot->print);
        return false;
    }
    // Only the latest shot is one a report may still end.
    return rulesAgree && &*shot == &shots.back();
}

std::optional<std::size_t> DevServerReplay::Matching(const Copy& copy, std::int32_t simEndIdx) {
    std::optional<std::size_t> earlier;
    for (std::size_t i = copy.shots.size(); i-- > 0;) {
        const Shot& s = copy.shots[i];
        if (s.simEndIdx != simEndIdx) continue;
        if (s.rack == copy.rack) return i;
        if (!earlier) earlier = i;
    }
    return earlier;
}

std::string DevServerReplay::PositionsPrint(const Shot& shot, const proto::RestState& report) {
    proto::RestState positions = report;
    positions.turn1P = shot.reached.turn1P;
    positions.rulesValue = shot.reached.rulesValue;
    return RestFingerprint(positions);
}

bool DevServerReplay::OfAnEarlierRack(const proto::RestState& report) const {
    auto it = copies_.find(report.table);
    if (it == copies_.end()) return false;
    const Copy& copy = it->second;
    bool earlier = false;
    for (const Shot& s : copy.shots) {
        if (s.simEndIdx != report.simEndIdx || !s.followed || s.print != PositionsPrint(s, report)) continue;
        if (s.rack == copy.rack) return false;
        earlier = true;
    }
    return earlier;
}

std::optional<DevServerReplay::Truth> DevServerReplay::LatestShot(int t) const {
    const Copy* copy = Active(t);
    if (!copy || copy->shots.empty()) return std::nullopt;
    const Shot& shot = copy->shots.back();
    Truth truth;
    truth.simEndIdx = shot.simEndIdx;
    truth.rulesValue = shot.rulesValue;
    if (shot.followed) truth.reached = shot.reached;
    return truth;
}

std::optional<std::string> DevServerReplay::PlacementProblem(int t, double x, double y) const {
    const Copy* copy = Active(t);
    if (!copy) return std::nullopt;
    return cueplace::Problem(copy->table->console(), x, y, copy->rules.breakShot);
}
