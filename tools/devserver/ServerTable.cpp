#include "ServerTable.h"

#include "app/Main.h"
#include "proto/MyByteArray.h"
#include "kit/Errors.h"

namespace {

// The 3D view on for one operation, the previous setting back after it.
class With3DView {
public:
    With3DView() : previous_(Main::b3D) { Main::b3D = true; }
    ~With3DView() { Main::b3D = previous_; }
    With3DView(const With3DView&) = delete;
    With3DView& operator=(const With3DView&) = delete;

private:
    bool previous_;
};

} // namespace

ServerTable::ServerTable(std::int32_t tableIdx) {
    With3DView view;
    table_ = std::make_unique<HeadlessTable>();
    table_->host.tableIdx = tableIdx;
}

ServerTable::~ServerTable() = default;

void ServerTable::Rack(std::int32_t gameType, std::int32_t seed, bool turn1P, std::int32_t simEndIdx) {
    With3DView view;
    table_->host.simEndIdx = simEndIdx;
    table_->Rack(gameType, seed, turn1P);
}

std::optional<RelayedStrike> ServerTable::ReadRelayed(MyByteArray& m) {
    try {
        RelayedStrike s;
        s.tableIdx = m.readInt();
        s.ballIdx = m.readInt();
        s.simEndIdx = m.readInt();
        // Widened on the wire's way in and narrowed back here: exact, as on every client.
        for (float* v : {&s.P[0], &s.P[1], &s.P[2], &s.Q[0], &s.Q[1], &s.Q[2], &s.R[0], &s.R[1], &s.R[2],
                         &s.aimError, &s.power, &s.errorFactor})
            *v = static_cast<float>(m.ReadReal());
        s.calledPocket = m.readInt();
        return s;
    } catch (const kit::EOFError&) {
        return std::nullopt;
    }
}

bool ServerTable::Simulate(const RelayedStrike& strike, int maxFrames) {
    // The play controller checks the simulation index but not whose table the strike is for:
    // on a client the message handler refuses other tables first, and so does this copy.
    if (strike.tableIdx != table_->host.tableIdx) return false;
    With3DView view;
    if (!table_->Strike(strike)) return false;
    return table_->RunToRest(maxFrames) >= 0;
}
