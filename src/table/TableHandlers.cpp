// The tables: joins, leaves, seats, their records and settings, and the messages the
// table-screen controller takes whole (start, game over, rest state, cue ball).
#include "table/TableHandlers.h"

#include "app/ControllerHooks.h"
#include "app/Main.h"
#include "app/MessageHandlers.h"
#include "comms/CommsHost.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"
#include "sim/Console.h"

#include <algorithm>

using namespace messages;

namespace {

CGameCtrl::Payload wholeMessage(const MyByteArray& msg, std::size_t messageStart) {
    const auto& bytes = msg.bytes();
    const std::size_t from = std::min(messageStart, bytes.size());
    return CGameCtrl::Payload(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
}

bool noGameCtrl(const char* method) {
    if (Main::gameCtrl) return false;
    trace(method, "no table-screen controller; the message is dropped");
    return true;
}

void ReceiveTableJoin(const MessageContext& c, MyByteArray& msg, std::size_t messageStart) {
    const std::string uid = proto::TableJoin::ReadUid(msg);
    const bool ownJoin = uid == c.MyUid();
    if (ownJoin) {
        Main::CreateGameShell();
        c.hooks.DestroyJoinTableDlg();
        c.hooks.DestroyNoticeDlg();
        c.hooks.DestroyProposeBetDlg();
        c.hooks.LevelInit();
    }
    if (noGameCtrl("ReceiveTableJoin")) return;
    Main::gameCtrl->JoinTableReceive(wholeMessage(msg, messageStart), ownJoin);
}

void ReceiveTableExit(const MessageContext& c, MyByteArray& msg) {
    const proto::TableExit m = proto::TableExit::Read(msg);
    const std::string& uid = m.uid;
    const std::optional<std::string> hostUid = emptyAsNull(m.host);
    c.hooks.JoinTableReceived(uid, -1, -1, hostUid);
    if (uid == c.MyUid()) c.hooks.ExitTableReceived(uid);
}

void ReceiveTableSit(const MessageContext& c, MyByteArray& msg) {
    const proto::TableSeat m = proto::TableSeat::Read(msg);
    const std::string& uid = m.uid;
    const std::int32_t table = m.table, seat = m.seat;
    if (!validTable(table) || seat < 0 || seat > 1) {
        trace("ReceiveTableSit", "table " + std::to_string(table) + ", seat " + std::to_string(seat) + "; ignored");
        return;
    }
    c.hooks.SitTableReceived(uid, table, seat);
    c.hooks.UpdateTableList(table);
}

void ReceiveTableStand(const MessageContext& c, MyByteArray& msg) {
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
        c.hooks.ToggleBallInHand(false, true);
        c.hooks.ShowBallInHandRegion(false);
        c.hooks.ShowEndPracticeButton(false);
        if (me.searchGameStatus != 0) c.hooks.StopSearch();
    }
    c.hooks.UpdatePractice(table, 0);
    c.hooks.StandTableReceived(uid, table, seat);
    c.hooks.UpdateTableList(table);
}

void ReceiveTableJoinFail(const MessageContext& c, MyByteArray& msg) {
    const std::int32_t reason = proto::UserNumber::Read(msg).value;
    static const char* const texts[] = {
        "Seat already taken", "Table is full", "Join Table failed.",
        "Sorry, there are no available tables. Try again or Change Room (Lobby Select)"};
    if (reason >= 0 && reason < 4) c.PostLine(texts[reason], "994400");
}

void ReceiveTableSitFail(const MessageContext&, MyByteArray& msg) {
    proto::UserNumber::Read(msg);
}

void ReceiveTableDetailsGroup(const MessageContext& c, MyByteArray& msg) {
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
        c.hooks.UpdateBet(table, bet, -1);
        if (!validTable(table)) {
            trace("ReceiveTableDetailsGroup", "table " + std::to_string(table) + "; record ignored");
            continue;
        }
        c.hooks.SetTableRecord(table, callShots == 1, raceTo, racksP1, racksP2, gameType);
        c.hooks.UpdateStartNames(table, name1, name2);
        c.hooks.UpdateStarted(table, started1, started2);
        c.hooks.UpdatePractice(table, practice);
        c.hooks.SetTurn1P(table, turn1P == 1);
        c.hooks.UpdateHost(table, hostUid);
        c.hooks.UpdateSeats(table, seat1, seat2);

        // The sit buttons belong to the table the local player is at; another table's seats
        // must not switch them.
        if (c.AtMyTable(table)) {
            if (practice == 1) {
                c.hooks.ShowSitButton(0, false);
                c.hooks.ShowSitButton(1, false);
            } else {
                if (!c.hooks.SeatUid(table, 0)) c.hooks.ShowSitButton(0, true);
                if (!c.hooks.SeatUid(table, 1)) c.hooks.ShowSitButton(1, true);
            }
        }

        const User& me = c.users().users[0];
        if (inPlay == 1 && me.idx != -1 && me.tableIdx == table) {
            if (me.seatIdx != -1) c.hooks.ToggleBallInHand(false, false);
            if (Console* console = Main::gameCtrl ? Main::gameCtrl->console.get() : nullptr) {
                console->ReRack(turn1P == 1, 0, gameType);
                c.hooks.SetSimEnd(table, true);
                console->SimStage = 0;
            } else {
                c.hooks.SetSimEnd(table, true);
            }
        }
    }
}

// The messages the table-screen controller reads itself: handed on whole, from their start.
void HandOnWhole(const MessageContext& context, std::int32_t id, const char* method,
                 void (CGameCtrl::*read)(const CGameCtrl::Payload&)) {
    context.OnWhole(id, [method, read](const MessageContext&, MyByteArray& msg, std::size_t messageStart) {
        if (noGameCtrl(method)) return;
        (Main::gameCtrl.get()->*read)(wholeMessage(msg, messageStart));
    });
}

} // namespace

void RegisterTableHandlers(const MessageContext& context) {
    context.OnWhole(proto::mSG_TABLE_JOIN_RECEIVE, ReceiveTableJoin);
    context.On(proto::mSG_TABLE_EXIT_RECEIVE, ReceiveTableExit);
    context.On(proto::mSG_TABLE_SIT_RECEIVE, ReceiveTableSit);
    context.On(proto::mSG_TABLE_STAND_RECEIVE, ReceiveTableStand);
    context.On(proto::mSG_TABLE_JOINFAIL_RECEIVE, ReceiveTableJoinFail);
    context.On(proto::mSG_TABLE_SITFAIL_RECEIVE, ReceiveTableSitFail);
    HandOnWhole(context, proto::mSG_TABLE_DETAILS_RECEIVE, "ReceiveTableDetails", &CGameCtrl::TableDetailsReceive);
    context.On(proto::mSG_TABLE_DETAILS_GROUP_RECEIVE, ReceiveTableDetailsGroup);
    HandOnWhole(context, proto::mSG_PRESSED_START_RECEIVE, "ReceivePressedStart", &CGameCtrl::ReadPressedStartReceive);
    HandOnWhole(context, proto::mSG_GAMEOVER_RECEIVE, "ReceiveGameOver", &CGameCtrl::ReadGameOverReceive);
    HandOnWhole(context, proto::mSG_GAME_BALLS_RECEIVE, "ReceiveGameBalls", &CGameCtrl::ReadBallsReceive);
    HandOnWhole(context, proto::mSG_GAME_CUEBALL_RECEIVE, "ReceiveGameCueBall", &CGameCtrl::ReadCueBallReceive);
}
