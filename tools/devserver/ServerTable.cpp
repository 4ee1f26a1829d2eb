#include "ServerTable.h"

#include "kit/Errors.h"

ServerTable::ServerTable(std::int32_t tableIdx) {
    // The configuration every client plays with, the 3D view on.
    table_ = std::make_unique<HeadlessTable>();
    table_->host.tableIdx = tableIdx;
}

ServerTable::~ServerTable() = default;

void ServerTable::Rack(std::int32_t gameType, std::int32_t seed, bool turn1P, std::int32_t simEndIdx) {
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
    if (!table_->Strike(strike)) return false;
    return table_->RunToRest(maxFrames) >= 0;
}
