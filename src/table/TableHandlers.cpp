// The tables: joins, leaves, seats, their records and settings, and the messages the
// table-screen controller takes whole (start, game over, rest state, cue ball).
#include "table/TableHandlers.h"

#include "comms/CommsHost.h"
#include "comms/MessageContext.h"
#include "comms/Users.h"
#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"
#include "sim/Console.h"
#include "table/CGameCtrl.h"
#include "table/TableHooks.h"

#include <algorithm>

using namespace messages;

namespace {

CGameCtrl::Payload wholeMessage(const MyByteArray& msg, std::size_t messageStart) {
    const auto& bytes = msg.bytes();
    const std::size_t from = std::min(messageStart, bytes.size());
    return CGameCtrl::Payload(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
}

bool noGameCtrl(TableHooks& hooks, const char* method) {
    if (hooks.GameCtrl()) return false;
    trace(method, "no table-screen controller; the message is dropped");
    return true;
}

void ReceiveTableJoin(const MessageContext&, TableHooks& hooks, MyByteArray& msg, std::size_t messageStart) {
    const std::string uid = proto::TableJoin::ReadUid(msg);
    const bool ownJoin = uid == hooks.MyUid();
    if (ownJoin) {
        hooks.CreateGameShell();
        hooks.DestroyJoinTableDlg();
        hooks.DestroyNoticeDlg();
        hooks.DestroyProposeBetDlg();
        hooks.LevelInit();
    }
    if (noGameCtrl(hooks, "ReceiveTableJoin")) return;
    hooks.GameCtrl()->JoinTableReceive(wholeMessage(msg, messageStart), ownJoin);
}

void ReceiveTableExit(const MessageContext&, TableHooks& hooks, MyByteArray& msg) {
    const proto::TableExit m = proto::TableExit::Read(msg);
    const std::string& uid = m.uid;
    const std::optional<std::string> hostUid = emptyAsNull(m.host);
    hooks.JoinTableReceived(uid, -1, -1, hostUid);
    if (uid == hooks.MyUid()) hooks.ExitTableReceived(uid);
}

void ReceiveTableSit(const MessageContext&, TableHooks& hooks, MyByteArray& msg) {
    const proto::TableSeat m = proto::TableSeat::Read(msg);
    const std::string& uid = m.uid;
    const std::int32_t table = m.table, seat = m.seat;
    if (!validTable(table) || seat < 0 || seat > 1) {
        trace("ReceiveTableSit", "table " + std::to_string(table) + ", seat " + std::to_string(seat) + "; ignored");
        return;
    }
    hooks.SitTableReceived(uid, table, seat);
    hooks.UpdateTableList(table);
}

void ReceiveTableStand(const MessageContext& c, TableHooks& hooks, MyByteArray& msg) {
    const proto::TableSeat m = proto::TableSeat::Read(msg);
    const std::string& uid = m.uid;
    const std::int32_t table = m.table, seat = m.seat;
    if (!validTable(table) || !validSeat(seat)) {
        trace("ReceiveTableStand",
              "table " + std::to_string(table) + ", seat " + std::to_string(seat) + "; ignored");
        return;
    }
    const User& me = c.users().users[0];
    if (me.idx != -1 && me.uid == uid && me.seatIdx != -1) {
        hooks.ToggleBallInHand(false, true);
        hooks.ShowBallInHandRegion(false);
        hooks.ShowEndPracticeButton(false);
        if (me.searchGameStatus != 0) hooks.StopSearch();
    }
    hooks.UpdatePractice(table, 0);
    hooks.StandTableReceived(uid, table, seat);
    hooks.UpdateTableList(table);
}

void ReceiveTableJoinFail(const MessageContext&, TableHooks& hooks, MyByteArray& msg) {
    const std::int32_t reason = proto::UserNumber::Read(msg).value;
    static const char* const texts[] = {
        "Seat already taken", "Table is full", "Join Table failed.",
        "Sorry, there are no available tables. Try again or Change Room (Lobby Select)"};
    if (reason >= 0 && reason < 4) hooks.PostLine(texts[reason], "994400");
}

void ReceiveTableSitFail(const MessageContext&, TableHooks&, MyByteArray& msg) {
    proto::UserNumber::Read(msg);
}

void ReceiveTableDetailsGroup(const MessageContext& c, TableHooks& hooks, MyByteArray& msg) {
    const std::int32_t count = proto::TableDetailsGroup::ReadCount(msg);
    // Each record is read whole before it is applied; a cut record ends the group there.
    for (std::int32_t i = 0; i < count; ++i) {
        const proto::TableRecord r = proto::TableRecord::Read(msg);
        const std::int32_t table = r.table, practice = r.practice, callShots = r.callShots, raceTo = r.raceTo,
                           racksP1 = r.racksP1, racksP2 = r.racksP2, gameType = r.gameType, turn1P = r.turn1P,
                           started1 = r.started1, started2 = r.started2, inPlay = r.inPlay, bet = r.bet;
        const std::optional<std::string> seat1 = emptyAsNull(r.seat1);
        const std::optional<std::string> seat2 = emptyAsNull(r.seat2);
        const std::optional<std::string> hostUid = emptyAsNull(r.host);
        const std::optional<std::string> name1 = emptyAsNull(r.name1);
        const std::optional<std::string> name2 = emptyAsNull(r.name2);

        // The bet control takes every record; it looks the table up itself.
        hooks.UpdateBet(table, bet, -1);
        if (!validTable(table)) {
            trace("ReceiveTableDetailsGroup", "table " + std::to_string(table) + "; record ignored");
            continue;
        }
        hooks.SetTableRecord(table, callShots == 1, raceTo, racksP1, racksP2, gameType);
        hooks.UpdateStartNames(table, name1, name2);
        hooks.UpdateStarted(table, started1, started2);
        hooks.UpdatePractice(table, practice);
        hooks.SetTurn1P(table, turn1P == 1);
        hooks.UpdateHost(table, hostUid);
        hooks.UpdateSeats(table, seat1, seat2);

        // The sit buttons belong to the table the local player is at; another table's seats
        // must not switch them.
        if (hooks.AtMyTable(table)) {
            if (practice == 1) {
                hooks.ShowSitButton(0, false);
                hooks.ShowSitButton(1, false);
            } else {
                if (!hooks.SeatUid(table, 0)) hooks.ShowSitButton(0, true);
                if (!hooks.SeatUid(table, 1)) hooks.ShowSitButton(1, true);
            }
        }

        const User& me = c.users().users[0];
        if (inPlay == 1 && me.idx != -1 && me.tableIdx == table) {
            if (me.seatIdx != -1) hooks.ToggleBallInHand(false, false);
            if (Console* console = hooks.GameCtrl() ? hooks.GameCtrl()->console.get() : nullptr) {
                console->ReRack(turn1P == 1, 0, gameType);
                hooks.SetSimEnd(table, true);
                console->SimStage = 0;
            } else {
                hooks.SetSimEnd(table, true);
            }
        }
    }
}

// The messages the table-screen controller reads itself: handed on whole, from their start.
void HandOnWhole(const MessageContext& context, TableHooks& hooks, std::int32_t id, const char* method,
                 void (CGameCtrl::*read)(const CGameCtrl::Payload&)) {
    context.OnWhole(id, [&hooks, method, read](const MessageContext&, MyByteArray& msg, std::size_t messageStart) {
        if (noGameCtrl(hooks, method)) return;
        (hooks.GameCtrl()->*read)(wholeMessage(msg, messageStart));
    });
}

} // namespace

void RegisterTableHandlers(const MessageContext& context, TableHooks& hooks) {
    context.OnWhole(proto::mSG_TABLE_JOIN_RECEIVE, hooks, ReceiveTableJoin);
    context.On(proto::mSG_TABLE_EXIT_RECEIVE, hooks, ReceiveTableExit);
    context.On(proto::mSG_TABLE_SIT_RECEIVE, hooks, ReceiveTableSit);
    context.On(proto::mSG_TABLE_STAND_RECEIVE, hooks, ReceiveTableStand);
    context.On(proto::mSG_TABLE_JOINFAIL_RECEIVE, hooks, ReceiveTableJoinFail);
    context.On(proto::mSG_TABLE_SITFAIL_RECEIVE, hooks, ReceiveTableSitFail);
    HandOnWhole(context, hooks, proto::mSG_TABLE_DETAILS_RECEIVE, "ReceiveTableDetails", &CGameCtrl::TableDetailsReceive);
    context.On(proto::mSG_TABLE_DETAILS_GROUP_RECEIVE, hooks, ReceiveTableDetailsGroup);
    HandOnWhole(context, hooks, proto::mSG_PRESSED_START_RECEIVE, "ReceivePressedStart", &CGameCtrl::ReadPressedStartReceive);
    HandOnWhole(context, hooks, proto::mSG_GAMEOVER_RECEIVE, "ReceiveGameOver", &CGameCtrl::ReadGameOverReceive);
    HandOnWhole(context, hooks, proto::mSG_GAME_BALLS_RECEIVE, "ReceiveGameBalls", &CGameCtrl::ReadBallsReceive);
    HandOnWhole(context, hooks, proto::mSG_GAME_CUEBALL_RECEIVE, "ReceiveGameCueBall", &CGameCtrl::ReadCueBallReceive);
}
