#include "ServerTable.h"

#include "kit/Errors.h"
#include "kit/Trace.h"
#include "sim/RestRecord.h"

namespace {

// The copy's play controller traces a shot as a client's does, line by line; in the server's
// log that is noise, so only its notices get through while the copy runs.
class QuietTraces {
public:
    QuietTraces() {
        previous_ = kit::setTraceSink([this](const kit::TraceLine& l) {
            if (l.notice) previous_(l);
        });
    }
    ~QuietTraces() { kit::setTraceSink(std::move(previous_)); }
    QuietTraces(const QuietTraces&) = delete;
    QuietTraces& operator=(const QuietTraces&) = delete;

private:
    kit::TraceSink previous_;
};

} // namespace

ServerTable::ServerTable(std::int32_t tableIdx) {
    const QuietTraces quiet;
    // The configuration every client plays with, the 3D view on.
    table_ = std::make_unique<HeadlessTable>();
    table_->host.tableIdx = tableIdx;
    // Seated, so the end of a shot counts up the index and makes a report, as a player's
    // client does; the host's practice flag lets it report at any table.
    table_->host.seatIdx = 0;
    table_->host.onReport = [this](const RestEvent& rest) {
        report_.simEndIdx = table_->host.simEndIdx;
        report_.table = table_->host.tableIdx;
        report_.domino = rest.balls.domino;
        report_.balls = rest.balls.balls;
    };
}

ServerTable::~ServerTable() = default;

void ServerTable::Rack(std::int32_t gameType, std::int32_t seed, bool turn1P, std::int32_t simEndIdx) {
    const QuietTraces quiet;
    table_->host.simEndIdx = simEndIdx;
    table_->Rack(gameType, seed, turn1P);
}

std::optional<RelayedStrike> ServerTable::ReadRelayed(MyByteArray& m) {
    try {
        return RelayedStrike::Read(m);
    } catch (const kit::EOFError&) {
        return std::nullopt;
    }
}

ServerTable::Run ServerTable::Simulate(const RelayedStrike& strike, int maxFrames) {
    // The play controller checks the simulation index but not whose table the strike is for:
    // on a client the message handler refuses other tables first, and so does this copy.
    const QuietTraces quiet;
    strays_.clear();
    const std::uint32_t inPlay = restcheck::InPlay(table_->console);
    if (strike.tableIdx != table_->host.tableIdx || !table_->Strike(strike)) return Run::Refused;
    if (table_->RunToRest(maxFrames) < 0) return Run::StillMoving;
    strays_ = restcheck::Strays(table_->console, inPlay);
    return Run::Rested;
}

std::string ServerTable::Apply(const proto::RestState& state) {
    const QuietTraces quiet;
    Console& c = table_->console;
    if (std::string why = restrecord::Problem(c, state.balls); !why.empty()) return why;
    restrecord::Apply(c, state.domino, state.balls);
    table_->host.simEndIdx = state.simEndIdx;
    c.SimStage = 0;
    // A shot this copy was cut off in leaves its last frame marked as moving; the balls now
    // rest where the clients' do, and the next strike must not be refused for it.
    c.bActiveSim = false;
    return {};
}

void ServerTable::PlaceCueBall(double x, double y) {
    const QuietTraces quiet;
    if (Ball* cue = table_->console.ball(0)) cue->Init(x, y, 0, 0);
}

rules::Verdict ServerTable::Judge(rules::RackState& state, const rules::ShotFacts& facts) {
    const QuietTraces quiet;
    return rules::Judge(state, table_->console, facts);
}
