// The tables: joins, leaves, seats, their records and settings, and the messages the
// table-screen controller takes whole (start, game over, rest state, cue ball).
#include "table/TableHandlers.h"

#include "base/LocalPlayer.h"
#include "comms/MessageContext.h"
#include "comms/Users.h"
#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"
#include "sim/Console.h"
#include "table/CGameCtrl.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "comms/ChatLines.h"
#include "table/TableContext.h"
#include "table/TableDialogs.h"
#include "table/TableLobbyNeeds.h"
#include "table/TableMoneyNeeds.h"
#include "table/TableProgramNeeds.h"
#include "table/TableScreenHooks.h"
#include "table/TableViewCtrl.h"
#include "view/DrawTable.h"

#include <algorithm>

using namespace messages;
using namespace tablemessages;

// The range check comes first, so an idx of -1 does not match a local tableIdx of -1 and pass for
// a table the player is at.
bool tablemessages::AtMyTable(const TableContext& table, int idx) {
    return validTable(idx) && idx == table.local.tableIdx;
}

namespace {
// Null when there is no registry; otherwise whatever GetTable answers is passed on, so callers
// test the result before they use it.
CTable* registryRecord(const TableContext& table, int idx) {
    return table.tables ? table.tables->GetTable(idx) : nullptr;
}
} // namespace

// The row is filled from the record as it stands at the moment of the call. A handler that changes
// a seat therefore calls this after the change; called before, it would send the lobby the old
// uids.
void tablemessages::UpdateTableList(const TableContext& table, int idx) {
    if (const CTable* t = registryRecord(table, idx)) table.lobby.tableSeatsChanged(idx, t->seat1P_uid, t->seat2P_uid);
}

bool tablemessages::SeatAvailable(const TableContext& table, int idx) {
    return table.tables ? table.tables->SeatAvailable(idx) : true;
}

bool tablemessages::MyTurn(const TableContext& table) { return table.tables && table.tables->MyTurn(); }

void tablemessages::SetSimEnd(const TableContext& table, int idx, bool atRest) {
    if (table.tables) table.tables->SetSimEnd(idx, atRest);
}

namespace {

// What a table's messages do to the table screen's own objects that nothing outside it watches.
TableViewCtrl* view(const TableContext& table) { return table.game ? table.game->tableView.get() : nullptr; }

// Walks from the controller to the view to its drawing and does nothing when a link is null, so a
// message that arrives before the screen is built is harmless here.
void ShowBallInHandRegion(const TableContext& table, bool show) {
    TableViewCtrl* v = view(table);
    if (DrawTable* dt = v ? v->drawTable.get() : nullptr) dt->ShowBallIHandRegion(show);
}

void ShowEndPracticeButton(const TableContext& table, bool show) {
    if (TableViewCtrl* v = view(table)) v->ShowEndPracticeButton(show);
}

void UpdateStarted(const TableContext& table, int idx, int started1, int started2) {
    if (table.tables) table.tables->UpdateStarted(idx, started1, started2);
}

void UpdatePractice(const TableContext& table, int idx, int practice) {
    if (table.tables) table.tables->UpdatePractice(idx, practice);
}

void UpdateStartNames(const TableContext& table, int idx, const std::optional<std::string>& name1,
                      const std::optional<std::string>& name2) {
    if (table.tables) table.tables->UpdateStartNames(idx, name1, name2);
}

void UpdateHost(const TableContext& table, int idx, const std::optional<std::string>& hostUid) {
    if (table.tables) table.tables->UpdateHost(idx, hostUid);
}

// One table's settings and score.
void SetTableRecord(const TableContext& table, int idx, bool callShots, int raceTo, int racksP1, int racksP2,
                    int gameType) {
    // An unknown table leaves here, so the call-shot markers are not touched either.
    CTable* t = registryRecord(table, idx);
    if (!t) return;
    // The record is filled in before SyncCallShots runs below, because the markers are to follow
    // the settings that have just arrived.
    t->bCallShots = callShots;
    t->raceTo = raceTo;
    t->racksP1 = racksP1;
    t->racksP2 = racksP2;
    t->gameType = gameType;
    // Every client, the host's included, takes the call-shot markers from the echoed table
    // details, so all judge the same game: call shots hold at 8-ball only.
    if (TableViewCtrl* v = view(table); v && idx == table.local.tableIdx) v->SyncCallShots();
}

// The seats a table's details name: the table's record takes each one it has free, and the
// lobby's row shows the two as named (the record may not know them yet, just after a login).
void UpdateSeats(const TableContext& table, int idx, const std::optional<std::string>& seat1,
                 const std::optional<std::string>& seat2) {
    // Both seats are passed on even when the details name nobody, so UpdateSit has to accept
    // nullopt.
    if (CTable* t = registryRecord(table, idx)) {
        t->UpdateSit(seat1, 0);
        t->UpdateSit(seat2, 1);
    }
    // The row takes the uids from the message, not from the record as UpdateTableList does, and it
    // is told even when there is no record for the table.
    table.lobby.tableSeatsChanged(idx, seat1, seat2);
}

// The seat's uid in the table's record; nothing when the seat is free or the table unknown.
std::optional<std::string> SeatUid(const TableContext& table, int idx, int seat) {
    const CTable* t = registryRecord(table, idx);
    // The seat is checked here because the choice below would take any number other than 0 for the
    // second seat: seat 5 would answer with seat2P_uid. Nullopt does not tell a free seat from an
    // unknown table.
    if (!t || (seat != 0 && seat != 1)) return std::nullopt;
    return seat == 0 ? t->seat1P_uid : t->seat2P_uid;
}

// bTurn1P of the table's record.
void SetTurn1P(const TableContext& table, int idx, bool turn1P) {
    if (CTable* record = table.tables ? table.tables->GetTable(idx) : nullptr) record->bTurn1P = turn1P;
}

// Copies the bytes from messageStart to the end, wherever the read position of msg now stands, so
// a handler may read some fields first and still hand on the full message. The start is capped at
// the size: start 12 in a buffer of 10 bytes gives an empty payload instead of an iterator past
// the end.
CGameCtrl::Payload wholeMessage(const MyByteArray& msg, std::size_t messageStart) {
    const auto& bytes = msg.bytes();
    const std::size_t from = std::min(messageStart, bytes.size());
    return CGameCtrl::Payload(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
}

// True means the caller must stop, since t.table.game is null; the trace then names the message by
// method.
bool noGameCtrl(const TableMessageTargets& t, const char* method) {
    if (t.table.game) return false;
    trace(method, "no table-screen controller; the message is dropped");
    return true;
}

void ReceiveTableJoin(const MessageContext&, const TableMessageTargets& t, MyByteArray& msg, std::size_t messageStart) {
    // Only the uid is read here, to tell the player's own join from another's. The controller gets
    // the message again from messageStart and so reads the uid a second time.
    const std::string uid = proto::TableJoin::ReadUid(msg);
    const bool ownJoin = uid == t.table.myUid();
    if (ownJoin) {
        // This and the closing of the dialogs come before the controller check below, so they
        // happen on the player's own join even if the message is then dropped.
        t.table.program.tableScreenOpening();
        // A question asked in the lobby has nothing left to answer once the player is at a table.
        if (TableDialogs* dialogs = t.table.dialogs.get()) {
            dialogs->DestroyJoinTableDlg();
            dialogs->DestroyNoticeDlg();
        }
    }
    if (noGameCtrl(t, "ReceiveTableJoin")) return;
    t.table.game->JoinTableReceive(wholeMessage(msg, messageStart), ownJoin);
}

// A leave is reported as a move to table -1, seat -1, with the host the message names, or nullopt
// when that is empty. When the uid is the player's own, ExitTableReceived follows, after the move
// has been reported.
void ReceiveTableExit(const MessageContext&, const TableMessageTargets& t, MyByteArray& msg) {
    const proto::TableExit m = proto::TableExit::Read(msg);
    const std::string& uid = m.uid;
    const std::optional<std::string> hostUid = emptyAsNull(m.host);
    t.screen.JoinTableReceived(uid, -1, -1, hostUid);
    if (uid == t.table.myUid()) t.screen.ExitTableReceived(uid);
}

void ReceiveTableSit(const MessageContext&, const TableMessageTargets& t, MyByteArray& msg) {
    const proto::TableSeat m = proto::TableSeat::Read(msg);
    const std::string& uid = m.uid;
    const std::int32_t table = m.table, seat = m.seat;
    // Both numbers are checked before anything is applied: a sit at seat 2, for instance, is
    // traced and leaves the screen and the lobby's row as they were.
    if (!validTable(table) || seat < 0 || seat > 1) {
        trace("ReceiveTableSit", "table " + std::to_string(table) + ", seat " + std::to_string(seat) + "; ignored");
        return;
    }
    t.screen.SitTableReceived(uid, table, seat);
    // Comes after the screen has been told of the sit, because the row is read back from the
    // table's record.
    UpdateTableList(t.table, table);
}

void ReceiveTableStand(const MessageContext& c, const TableMessageTargets& t, MyByteArray& msg) {
    const proto::TableSeat m = proto::TableSeat::Read(msg);
    const std::string& uid = m.uid;
    const std::int32_t table = m.table, seat = m.seat;
    if (!validTable(table) || !validSeat(seat)) {
        trace("ReceiveTableStand",
              "table " + std::to_string(table) + ", seat " + std::to_string(seat) + "; ignored");
        return;
    }
    const User& me = c.users().users[0];
    // True only when the local player is the one standing up and still holds a seat. It is tested
    // before StandTableReceived passes on the news, since it depends on the seat held until now.
    if (me.idx != -1 && me.uid == uid && me.seatIdx != -1) {
        // The second argument is true here, while the details group passes false when it turns
        // ball in hand off.
        t.screen.ToggleBallInHand(false, true);
        ShowBallInHandRegion(t.table, false);
        ShowEndPracticeButton(t.table, false);
        if (me.searchGameStatus != 0) t.table.lobby.gameSearchOver();
    }
    // Done whoever stands up, the local player or another: a stand at this table ends practice in
    // its record.
    UpdatePractice(t.table, table, 0);
    t.screen.StandTableReceived(uid, table, seat);
    UpdateTableList(t.table, table);
}

void ReceiveTableJoinFail(const MessageContext&, const TableMessageTargets& t, MyByteArray& msg) {
    const std::int32_t reason = proto::UserNumber::Read(msg).value;
    static const char* const texts[] = {
        "Seat already taken", "Table is full", "Join Table failed.",
        "Sorry, there are no available tables. Try again or Change Room (Lobby Select)"};
    // The reason is the index into texts, so the order of the lines is part of the message's
    // meaning. Reason 1 posts "Table is full"; -1 or 4 posts nothing. A text added to the array
    // needs the bound raised with it.
    if (reason >= 0 && reason < 4) t.table.lines.Post(texts[reason], "994400");
}

void ReceiveTableSitFail(const MessageContext&, const TableMessageTargets&, MyByteArray& msg) {
    // The number is read and not used; a failed sit changes no record and posts no line here.
    proto::UserNumber::Read(msg);
}

void ReceiveTableDetailsGroup(const MessageContext& c, const TableMessageTargets& t, MyByteArray& msg) {
    // A count of zero or less applies nothing. Records are applied one by one as they are read, so
    // those before a cut record stay in force.
    const std::int32_t count = proto::TableDetailsGroup::ReadCount(msg);
    // Each record is read whole before it is applied; a cut record ends the group there.
    for (std::int32_t i = 0; i < count; ++i) {
        const proto::TableRecord r = proto::TableRecord::Read(msg);
        const std::int32_t table = r.table, practice = r.practice, callShots = r.callShots, raceTo = r.raceTo,
                           racksP1 = r.racksP1, racksP2 = r.racksP2, gameType = r.gameType, turn1P = r.turn1P,
                           started1 = r.started1, started2 = r.started2, inPlay = r.inPlay, bet = r.bet;
        // Empty strings become nullopt, the form in which the record and the lobby's row express a
        // free seat, no host or no name.
        const std::optional<std::string> seat1 = emptyAsNull(r.seat1);
        const std::optional<std::string> seat2 = emptyAsNull(r.seat2);
        const std::optional<std::string> hostUid = emptyAsNull(r.host);
        const std::optional<std::string> name1 = emptyAsNull(r.name1);
        const std::optional<std::string> name2 = emptyAsNull(r.name2);

        // The bet control takes every record; it looks the table up itself.
        t.table.money.tableBetReported(table, bet, -1);
        // The record has already been read to its end, so skipping it leaves the next one starting
        // at the right byte. Its bet has been reported by then.
        if (!validTable(table)) {
            trace("ReceiveTableDetailsGroup", "table " + std::to_string(table) + "; record ignored");
            continue;
        }
        // Flags count as set only at exactly 1; a callShots of 2 would be stored as false. The
        // same holds for turn1P below.
        SetTableRecord(t.table, table, callShots == 1, raceTo, racksP1, racksP2, gameType);
        UpdateStartNames(t.table, table, name1, name2);
        UpdateStarted(t.table, table, started1, started2);
        UpdatePractice(t.table, table, practice);
        SetTurn1P(t.table, table, turn1P == 1);
        UpdateHost(t.table, table, hostUid);
        // Must come before the sit buttons are set, because SeatUid reads the seats back from the
        // record.
        UpdateSeats(t.table, table, seat1, seat2);

        // The sit buttons belong to the table the local player is at; another table's seats
        // must not switch them.
        if (AtMyTable(t.table, table)) {
            // Practice hides both buttons. Otherwise a button is shown for a free seat, and a
            // taken seat's button is left as it is: with seat 0 taken and seat 1 free, only the
            // call for seat 1 is made.
            if (practice == 1) {
                t.screen.ShowSitButton(0, false);
                t.screen.ShowSitButton(1, false);
            } else {
                if (!SeatUid(t.table, table, 0)) t.screen.ShowSitButton(0, true);
                if (!SeatUid(t.table, table, 1)) t.screen.ShowSitButton(1, true);
            }
        }

        const User& me = c.users().users[0];
        // Holds for a watcher at the table too: the balls are racked again for everyone there,
        // while ball in hand is switched off only for a player with a seat.
        if (inPlay == 1 && me.idx != -1 && me.tableIdx == table) {
            if (me.seatIdx != -1) t.screen.ToggleBallInHand(false, false);
            if (Console* console = t.table.game ? t.table.game->console.get() : nullptr) {
                console->ReRack(turn1P == 1, 0, gameType);
                SetSimEnd(t.table, table, true);
                // Set last, so the stage is 0 whatever the two calls before it left there.
                console->SimStage = 0;
            } else {
                // Without a console there are no balls to rack, but the table's record is still
                // marked as at rest.
                SetSimEnd(t.table, table, true);
            }
        }
    }
}

// The messages the table-screen controller reads itself: handed on whole, from their start.
void HandOnWhole(const MessageContext& context, const TableMessageTargets& t, std::int32_t id, const char* method,
                 void (CGameCtrl::*read)(const CGameCtrl::Payload&)) {
    // The lambda holds a copy of t, whose members are references, so the context and the screen
    // must outlive the registration while the caller's struct need not. The method name is kept as
    // a bare pointer, which is why callers pass literals.
    context.OnWhole(id, [t, method, read](const MessageContext&, MyByteArray& msg, std::size_t messageStart) {
        // Looked up at each message, not at registration, so a controller made later is found.
        if (noGameCtrl(t, method)) return;
        ((*t.table.game).*read)(wholeMessage(msg, messageStart));
    });
}

} // namespace

// A message goes in by one of three ways: on, for a handler that reads its own fields; onWhole,
// for one that also needs to know where the message starts; HandOnWhole, when the controller does
// all the reading.
void RegisterTableHandlers(const MessageContext& context, const TableMessageTargets& t) {
    onWhole(context, proto::mSG_TABLE_JOIN_RECEIVE, t, ReceiveTableJoin);
    on(context, proto::mSG_TABLE_EXIT_RECEIVE, t, ReceiveTableExit);
    on(context, proto::mSG_TABLE_SIT_RECEIVE, t, ReceiveTableSit);
    on(context, proto::mSG_TABLE_STAND_RECEIVE, t, ReceiveTableStand);
    on(context, proto::mSG_TABLE_JOINFAIL_RECEIVE, t, ReceiveTableJoinFail);
    on(context, proto::mSG_TABLE_SITFAIL_RECEIVE, t, ReceiveTableSitFail);
    // Details of a single table go to the controller whole, while the group just below is read and
    // applied in this file.
    HandOnWhole(context, t, proto::mSG_TABLE_DETAILS_RECEIVE, "ReceiveTableDetails", &CGameCtrl::TableDetailsReceive);
    on(context, proto::mSG_TABLE_DETAILS_GROUP_RECEIVE, t, ReceiveTableDetailsGroup);
    HandOnWhole(context, t, proto::mSG_PRESSED_START_RECEIVE, "ReceivePressedStart", &CGameCtrl::ReadPressedStartReceive);
    HandOnWhole(context, t, proto::mSG_GAMEOVER_RECEIVE, "ReceiveGameOver", &CGameCtrl::ReadGameOverReceive);
    HandOnWhole(context, t, proto::mSG_GAME_BALLS_RECEIVE, "ReceiveGameBalls", &CGameCtrl::ReadBallsReceive);
    HandOnWhole(context, t, proto::mSG_GAME_CUEBALL_RECEIVE, "ReceiveGameCueBall", &CGameCtrl::ReadCueBallReceive);
}
