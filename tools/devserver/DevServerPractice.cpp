// The development server's side of practice. The table's own Practice button (a seated
// player alone at a table) and the lobby profile panel's Practice button both end here. The
// lobby's button names no table: it joins table 99, seat 0, and the server chooses the table.
//
// The chosen table is the first of the lobby's list where nobody sits, no game or practice
// runs and no bet stands (a practice table plays for nothing); watchers do not count. The
// player joins it in seat 0 exactly as a join of that table would seat him (the room hears
// the join, so every table list shows him there), and practice begins as the table's own
// button begins it. With no such table the join is refused as a full lobby refuses it. The
// sender must be logged in and name himself, as for every join; one who is at another table
// leaves it first, as a join elsewhere does.
#include "DevServer.h"
#include "DevServerConn.h"
#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"

#include <string>

namespace {

// The rows of the lobby's table list: a table past them could not be seen or left from
// the lobby. Quick match picks among the same.
constexpr int kLobbyTables = 40;

// The join failure the client reads as "no available tables".
constexpr std::int32_t kNoFreeTable = 3;

} // namespace

int DevServer::FirstPracticeTable() const {
    for (int t = 0; t < kLobbyTables && t < TABLE_COUNT; ++t) {
        const Table& tb = tables_[static_cast<std::size_t>(t)];
        if (tb.seat[0] == -1 && tb.seat[1] == -1 && !tb.inPlay && !tb.practice && tb.bet == 0) return t;
    }
    return -1;
}

void DevServer::OnPracticeJoin(Conn& c) {
    const int t = FirstPracticeTable();
    if (t == -1) {
        SendTo(c.id, Encode(proto::mSG_TABLE_JOINFAIL_RECEIVE, proto::UserNumber{c.user->uid, kNoFreeTable}));
        Log(c.id, "practice join refused: no free table");
        return;
    }
    SeatAt(c, t, 0);
    Log(c.id, "practice join: table " + std::to_string(t));
    SetPractice(c, t, true);
}

void DevServer::SetPractice(Conn& c, int t, bool start) {
    Table& tb = tables_[static_cast<std::size_t>(t)];
    tb.practice = start;
    tb.turn1P = c.user->seatIdx == 0;
    NewRack(t);
    BroadcastTableDetails(t, false);
}
