#include "ServerTable.h"

#include "app/Main.h"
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
        return RelayedStrike::Read(m);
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
