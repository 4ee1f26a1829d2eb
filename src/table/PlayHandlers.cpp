// The play at the local player's table: relayed strikes and cues, the shot timer, cancels,
// push-outs and turn answers, bets, and the shop's cue and cloth changes.
#include "table/PlayHandlers.h"
#include "table/GameSimHost.h"

#include "aim/Cue.h"
#include "base/NumberText.h"
#include "comms/MessageContext.h"
#include "comms/Users.h"
#include "proto/GameMessages.h"
#include "proto/RelayedStrike.h"
#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"
#include "sim/Console.h"
#include "table/CGameCtrl.h"
#include "table/TableHooks.h"
#include "table/TableViewCtrl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

using namespace messages;

namespace {

// A relayed call the rules take at once, run after the rest state it follows (see
// CGameCtrl::AfterHeldRestState); with no play controller there is nothing to wait for.
void afterHeldRestState(TableHooks& hooks, std::function<void()> call) {
    if (CGameCtrl* game = hooks.GameCtrl())
        game->AfterHeldRestState(std::move(call));
    else
        call();
}

// Replays a relayed strike on this client; true when a shot started.
bool replayStrike(TableHooks& hooks, const RelayedStrike& s) {
    CGameCtrl* game = hooks.GameCtrl();
    Console* console = game ? game->console.get() : nullptr;
    if (!console) {
        trace("ReceiveGameStrike", "no play controller; strike ignored");
        return false;
    }
    // A held strike is checked again: the local player may have changed tables meanwhile.
    if (s.tableIdx != -1 && !hooks.AtMyTable(s.tableIdx)) {
        trace("ReceiveGameStrike", "strike for table " + std::to_string(s.tableIdx) + " ignored");
        return false;
    }
    // The play controller refuses a strike made on another rest state than the table's, a ball
    // out of play and any value no client could send.
    if (!console->ReplayStrike(s, game->simHost().GetSimEndIdx(s.tableIdx))) {
        trace("ReceiveGameStrike", "strike refused by the play controller");
        return false;
    }
    // The strike's sound and the stopped shot clock belong to the strike, not the next frame.
    game->simHost().Read(console->TakeEvents());
    // Every client writes the called pocket whatever its phase, so all judge the shot alike.
    hooks.CallPocketReceived(s.calledPocket);
    if (TableViewCtrl* view = game->tableView.get(); view && view->cue) view->cue->select = 3;
    const double P[3] = {s.P[0], s.P[1], s.P[2]};
    const double Q[3] = {s.Q[0], s.Q[1], s.Q[2]};
    const double R[3] = {s.R[0], s.R[1], s.R[2]};
    hooks.StrikeReplayed(P, Q, R, s.power);
    hooks.SetSimEnd(s.tableIdx, false);
    return true;
}

void ReceiveGameStrike(const MessageContext&, TableHooks& hooks, MyByteArray& msg) {
    CGameCtrl* game = hooks.GameCtrl();
    if (!game || !game->console) {
        trace("ReceiveGameStrike", "no play controller; strike ignored");
        return;
    }
    const RelayedStrike s = RelayedStrike::Read(msg);
    // Only the local table's shots, or a table-less one, may move this table's balls.
    if (s.tableIdx != -1 && !hooks.AtMyTable(s.tableIdx)) {
        trace("ReceiveGameStrike", "strike for table " + std::to_string(s.tableIdx) + " ignored");
        return;
    }
    // A strike that arrives while a shot still runs here (this client's frames are slower than
    // the striker's) waits for it, behind whatever else was held (see
    // CGameCtrl::ReplayStrikeInTurn): the server relays the next strike without waiting for
    // this client, and a strike lost here would leave it judging another table.
    const bool running = game->ShotRunning();
    if (game->ReplayStrikeInTurn([&hooks, s] { return replayStrike(hooks, s); }))
        trace("ReceiveGameStrike", running ? "a shot is running; strike held until it ends"
                                           : "table messages are held; strike held behind them");
}

void ReceiveGameCue(const MessageContext&, TableHooks& hooks, MyByteArray& msg) {
    // The cue's skin is not used: the opponent's live cue is drawn with the table's own.
    const proto::CueAim m = proto::CueAim::Read(msg);
    const std::int32_t table = m.table, ball = m.ball;
    const double angle = m.angle, power = m.power, side = m.tipX;
    if (!hooks.AtMyTable(table)) {
        trace("ReceiveGameCue", "cue for table " + std::to_string(table) + " ignored");
        return;
    }
    if (hooks.MyTurn()) return;
    const CGameCtrl* game = hooks.GameCtrl();
    const Console* console = game ? game->console.get() : nullptr;
    if (!console || ball < 0 || ball >= console->ball_count) {
        trace("ReceiveGameCue", "cue on ball " + std::to_string(ball) + " ignored");
        return;
    }
    if (!std::isfinite(angle) || !std::isfinite(power) || !std::isfinite(side)) {
        trace("ReceiveGameCue", "cue with a value that is not a number ignored");
        return;
    }
    trace("ReceiveGameCue", "ServerUpdate Cue");
    hooks.ServerUpdateCue(angle, power, side, ball);
}

void ReceiveProposeBet(const MessageContext& c, TableHooks& hooks, MyByteArray& msg) {
    const proto::ProposeBet m = proto::ProposeBet::Read(msg);
    const std::int32_t table = m.table, seat = m.seat, amount = m.amount, kind = m.kind;
    if (!validTable(table) || !validSeat(seat)) {
        trace("ReceiveProposeBet",
              "table " + std::to_string(table) + ", seat " + std::to_string(seat) + "; ignored");
        return;
    }
    const double scaled = 16.0 * hooks.GameScale();
    const int size = std::isfinite(scaled) ? static_cast<int>(std::clamp(scaled, 0.0, 1000.0)) : 16;
    if (kind == 0) {
        hooks.ProposeBet(table, amount, seat);
    } else if (amount != -1) {
        hooks.UpdateBet(table, amount, seat);
        if (hooks.AtMyTable(table)) {
            hooks.UpdateStatusInfo(hooks.SeatAvailable(table) ? "Bet Updated!" : "Bet Accepted!", size);
            hooks.UpdateStatusInfoSub("", size);
        }
    } else if (hooks.AtMyTable(table) && c.users().users[0].seatIdx == 1 - seat) {
        hooks.UpdateStatusInfo("Bet Declined.", size);
        hooks.UpdateStatusInfoSub("", size);
    }
    hooks.UpdateTableList(table);
}

void ReceiveChangeItem(const MessageContext& c, TableHooks& hooks, MyByteArray& msg, bool cloth) {
    const char* method = cloth ? "ReceiveChangeCloth" : "ReceiveChangeCue";
    const proto::ChangeItem m = proto::ChangeItem::Read(msg);
    const std::string& uid = m.uid;
    const std::int32_t index = m.index, price = m.price, inventory = m.inventory;
    const int slot = c.users().GetUserIdxFromUID(uid);
    User* user = c.users().slot(slot);
    if (slot == -1 || !user) return;
    // A negative index only means something as the server's refusal of a purchase.
    if (index < 0 && price < 1) {
        trace(method, "choice of item " + std::to_string(index) + " ignored");
        return;
    }
    if (price >= 1 && index >= 0) {
        user->inventory = inventory;
        user->vcash = wrappingAdd(user->vcash, -static_cast<std::int64_t>(price));
    }
    // At the local player's table the cue or (the host's) cloth shown follows (Users).
    if (cloth) c.users().ChangeCloth(slot, index);
    else c.users().ChangeCue(slot, index);
    if (slot != 0 || user->tableIdx != hooks.MyTableIdx()) return;

    const char* kind = cloth ? " cloth" : " cue";
    // A refusal names the item at the index's absolute value, never a negative one.
    const std::int64_t shown = index < 0 ? -static_cast<std::int64_t>(index) : index;
    const int named = shown > INT32_MAX ? -1 : static_cast<int>(shown);
    const std::string name = named < 0 ? "" : (cloth ? hooks.ClothName(named) : hooks.CueName(named));
    const auto select = [&] {
        if (cloth) hooks.SelectCloth(index);
        else hooks.SelectCue(index);
    };
    if (price <= 0) {
        select();
        hooks.PostLine(name + kind + " Selected", "DD4400");
    } else if (index < 0) {
        hooks.PostLine("You don't have enough Virtual Cash ($" + NumberText::moneyText(price) +
                       " vCash is required to purchase " + name + kind + ")",
                   "DD4400");
    } else {
        const int listPrice = cloth ? hooks.ClothPrice(index) : hooks.CuePrice(index);
        hooks.PostLine(name + kind + " Purchased for $" + NumberText::moneyText(listPrice) + " vCash. You now have $" +
                       NumberText::moneyText(user->vcash) + " vCash",
                   "DD4400");
        hooks.UpdateVCash();
        select();
        if (!cloth) hooks.PostLine(name + kind + " Selected", "DD4400");
    }
}

void ReceiveChangeCue(const MessageContext& c, TableHooks& hooks, MyByteArray& msg) { ReceiveChangeItem(c, hooks, msg, false); }

void ReceiveChangeCloth(const MessageContext& c, TableHooks& hooks, MyByteArray& msg) { ReceiveChangeItem(c, hooks, msg, true); }

void ReceiveTimeUp(const MessageContext&, TableHooks& hooks, MyByteArray& msg) {
    if (hooks.AtMyTable(proto::OneNumber::Read(msg).value)) hooks.SimEndShotTimeExpired();
}

void ReceiveCancelShot(const MessageContext&, TableHooks& hooks, MyByteArray& msg) {
    const std::int32_t table = proto::OneNumber::Read(msg).value;
    if (!hooks.AtMyTable(table)) {
        trace("ReceiveCancelShot", "cancel for table " + std::to_string(table) + " ignored");
        return;
    }
    if (hooks.MyTurn()) return;
    trace("ReceiveCancelShot", "the shot at table " + std::to_string(table) + " was cancelled: the cue hides");
    hooks.HideCue();
}

void ReceivePushShot(const MessageContext&, TableHooks& hooks, MyByteArray& msg) {
    if (!hooks.AtMyTable(proto::OneNumber::Read(msg).value)) return;
    // The call follows the rest state it was made at; judged after it, that rest state would
    // be taken for the push and the push for an ordinary shot.
    afterHeldRestState(hooks, [&hooks] { hooks.UpdatePushShot(true); });
}

void ReceivePlayerTurn(const MessageContext&, TableHooks& hooks, MyByteArray& msg) {
    const proto::TableNumber m = proto::TableNumber::Read(msg);
    const std::int32_t table = m.table, answer = m.value;
    if (!hooks.AtMyTable(table)) return;
    // The answer follows the rest state it answers; one still held (for the frame step, or
    // while this client's replay runs) would otherwise be applied after it and give the turn
    // back.
    afterHeldRestState(hooks, [&hooks, answer] { hooks.UpdateTurn(answer == 1); });
}

} // namespace

void RegisterPlayHandlers(const MessageContext& context, TableHooks& hooks) {
    context.On(proto::mSG_GAME_STRIKE_RECEIVE, hooks, ReceiveGameStrike);
    context.On(proto::mSG_GAME_CUE_RECEIVE, hooks, ReceiveGameCue);
    context.On(proto::mSG_GAME_PROPOSEBET_RECEIVE, hooks, ReceiveProposeBet);
    context.On(proto::mSG_GAME_CHANGE_CUE_RECEIVE, hooks, ReceiveChangeCue);
    context.On(proto::mSG_GAME_CHANGE_CLOTH_RECEIVE, hooks, ReceiveChangeCloth);
    context.On(proto::mSG_GAME_TIME_UP_RECEIVE, hooks, ReceiveTimeUp);
    context.On(proto::mSG_GAME_CANCEL_SHOT_RECEIVE, hooks, ReceiveCancelShot);
    context.On(proto::mSG_GAME_PUSHSHOT_RECEIVE, hooks, ReceivePushShot);
    context.On(proto::mSG_GAME_PLAYERTURN_RECEIVE, hooks, ReceivePlayerTurn);
}
