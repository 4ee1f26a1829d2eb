// The play at the local player's table: relayed strikes and cues, the shot timer, cancels,
// push-outs and turn answers, bets, and the shop's cue and cloth changes.
#include "table/PlayHandlers.h"
#include "table/GameSimHost.h"

#include "base/Geometry.h"
#include "base/LocalPlayer.h"
#include "base/NumberText.h"
#include "comms/MessageContext.h"
#include "comms/Users.h"
#include "proto/GameMessages.h"
#include "proto/RelayedStrike.h"
#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"
#include "sim/Console.h"
#include "table/CGameCtrl.h"
#include "comms/ChatLines.h"
#include "table/TableContext.h"
#include "table/TableLobbyNeeds.h"
#include "table/TableMoneyNeeds.h"
#include "table/TableScreenHooks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

using namespace messages;
using namespace tablemessages;

namespace {

// A relayed call the rules take at once, run after the rest state it follows (see
// CGameCtrl::AfterHeldRestState); with no play controller there is nothing to wait for.
void afterHeldRestState(const TableMessageTargets& t, std::function<void()> call) {
    if (CGameCtrl* game = t.table.game.get())
        game->AfterHeldRestState(std::move(call));
    else
        call();
}

// Replays a relayed strike on this client; true when a shot started.
bool replayStrike(const TableMessageTargets& t, const RelayedStrike& s) {
    CGameCtrl* game = t.table.game.get();
    Console* console = game ? game->console.get() : nullptr;
    if (!console) {
        trace("ReceiveGameStrike", "no play controller; strike ignored");
        return false;
    }
    // A held strike is checked again: the local player may have changed tables meanwhile.
    if (s.tableIdx != -1 && !AtMyTable(t.table, s.tableIdx)) {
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
    t.screen.StrikeReplayed(s);
    SetSimEnd(t.table, s.tableIdx, false);
    return true;
}

void ReceiveGameStrike(const MessageContext&, const TableMessageTargets& t, MyByteArray& msg) {
    CGameCtrl* game = t.table.game.get();
    if (!game || !game->console) {
        trace("ReceiveGameStrike", "no play controller; strike ignored");
        return;
    }
    const RelayedStrike s = RelayedStrike::Read(msg);
    // Only the local table's shots, or a table-less one, may move this table's balls.
    if (s.tableIdx != -1 && !AtMyTable(t.table, s.tableIdx)) {
        trace("ReceiveGameStrike", "strike for table " + std::to_string(s.tableIdx) + " ignored");
        return;
    }
    // A strike that arrives while a shot still runs here (this client's frames are slower than
    // the striker's) waits for it, behind whatever else was held (see
    // CGameCtrl::ReplayStrikeInTurn): the server relays the next strike without waiting for
    // this client, and a strike lost here would leave it judging another table.
    const bool running = game->ShotRunning();
    if (game->ReplayStrikeInTurn([t, s] { return replayStrike(t, s); }))
        trace("ReceiveGameStrike", running ? "a shot is running; strike held until it ends"
                                           : "table messages are held; strike held behind them");
}

void ReceiveGameCue(const MessageContext&, const TableMessageTargets& t, MyByteArray& msg) {
    // The cue's skin is not used: the opponent's live cue is drawn with the table's own.
    const proto::CueAim m = proto::CueAim::Read(msg);
    const std::int32_t table = m.table, ball = m.ball;
    const double angle = m.angle, power = m.power, side = m.tipX;
    if (!AtMyTable(t.table, table)) {
        trace("ReceiveGameCue", "cue for table " + std::to_string(table) + " ignored");
        return;
    }
    if (MyTurn(t.table)) return;
    const CGameCtrl* game = t.table.game.get();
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
    t.screen.ServerUpdateCue(angle, power, side, ball);
}

void ReceiveProposeBet(const MessageContext& c, const TableMessageTargets& t, MyByteArray& msg) {
    const proto::ProposeBet m = proto::ProposeBet::Read(msg);
    const std::int32_t table = m.table, seat = m.seat, amount = m.amount, kind = m.kind;
    if (!validTable(table) || !validSeat(seat)) {
        trace("ReceiveProposeBet",
              "table " + std::to_string(table) + ", seat " + std::to_string(seat) + "; ignored");
        return;
    }
    // The bet panel sizes its status line by the window it shows in.
    constexpr int size = 16;
    TableMoneyNeeds& money = t.table.money;
    if (kind == 0) {
        money.betOffered(table, amount, seat);
    } else if (amount != -1) {
        money.tableBetReported(table, amount, seat);
        if (AtMyTable(t.table, table))
            money.betStatusSaid(SeatAvailable(t.table, table) ? "Bet Updated!" : "Bet Accepted!", size);
    } else if (AtMyTable(t.table, table) && c.users().users[0].seatIdx == 1 - seat) {
        money.betStatusSaid("Bet Declined.", size);
    }
    UpdateTableList(t.table, table);
}

void ReceiveChangeItem(const MessageContext& c, const TableMessageTargets& t, MyByteArray& msg, bool cloth) {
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
    if (slot != 0 || user->tableIdx != t.table.local.tableIdx) return;

    const char* kind = cloth ? " cloth" : " cue";
    TableMoneyNeeds& money = t.table.money;
    const TableMoneyNeeds::Shelf shelf = cloth ? TableMoneyNeeds::Shelf::Cloth : TableMoneyNeeds::Shelf::Cue;
    // A refusal names the item at the index's absolute value, never a negative one.
    const std::int64_t shown = index < 0 ? -static_cast<std::int64_t>(index) : index;
    const int named = shown > INT32_MAX ? -1 : static_cast<int>(shown);
    const std::string name = named < 0 ? "" : money.shopItem(shelf, named).name;
    if (price <= 0) {
        money.itemChosen(shelf, index);
        t.table.lines.Post(name + kind + " Selected", "DD4400");
    } else if (index < 0) {
        t.table.lines.Post("You don't have enough Virtual Cash ($" + NumberText::moneyText(price) +
                               " vCash is required to purchase " + name + kind + ")",
                           "DD4400");
    } else {
        const int listPrice = money.shopItem(shelf, index).price;
        t.table.lines.Post(name + kind + " Purchased for $" + NumberText::moneyText(listPrice) +
                               " vCash. You now have $" + NumberText::moneyText(user->vcash) + " vCash",
                           "DD4400");
        // The panels that show the local player's cash follow the purchase.
        t.table.lobby.playersFiguresChanged(t.table.myUid(), std::nullopt);
        money.itemChosen(shelf, index);
        if (!cloth) t.table.lines.Post(name + kind + " Selected", "DD4400");
    }
}

void ReceiveChangeCue(const MessageContext& c, const TableMessageTargets& t, MyByteArray& msg) { ReceiveChangeItem(c, t, msg, false); }

void ReceiveChangeCloth(const MessageContext& c, const TableMessageTargets& t, MyByteArray& msg) { ReceiveChangeItem(c, t, msg, true); }

void ReceiveTimeUp(const MessageContext&, const TableMessageTargets& t, MyByteArray& msg) {
    // The clock ran out on the turn that the last rest state gave: that rest state, still held
    // here, is judged first, or the foul would pass a turn the judgement then hands back.
    if (AtMyTable(t.table, proto::OneNumber::Read(msg).value))
        afterHeldRestState(t, [t] { t.screen.SimEndShotTimeExpired(); });
}

void ReceiveCancelShot(const MessageContext&, const TableMessageTargets& t, MyByteArray& msg) {
    const std::int32_t table = proto::OneNumber::Read(msg).value;
    if (!AtMyTable(t.table, table)) {
        trace("ReceiveCancelShot", "cancel for table " + std::to_string(table) + " ignored");
        return;
    }
    if (MyTurn(t.table)) return;
    trace("ReceiveCancelShot", "the shot at table " + std::to_string(table) + " was cancelled: the cue hides");
    t.screen.HideCue();
}

void ReceivePushShot(const MessageContext&, const TableMessageTargets& t, MyByteArray& msg) {
    if (!AtMyTable(t.table, proto::OneNumber::Read(msg).value)) return;
    // The call follows the rest state it was made at; judged after it, that rest state would
    // be taken for the push and the push for an ordinary shot.
    afterHeldRestState(t, [t] { t.screen.UpdatePushShot(true); });
}

void ReceivePlayerTurn(const MessageContext&, const TableMessageTargets& t, MyByteArray& msg) {
    const proto::TableNumber m = proto::TableNumber::Read(msg);
    const std::int32_t table = m.table, answer = m.value;
    if (!AtMyTable(t.table, table)) return;
    // The answer follows the rest state it answers; one still held (for the frame step, or
    // while this client's replay runs) would otherwise be applied after it and give the turn
    // back.
    afterHeldRestState(t, [t, answer] { t.screen.UpdateTurn(answer == 1); });
}

} // namespace

void RegisterPlayHandlers(const MessageContext& context, const TableMessageTargets& t) {
    on(context, proto::mSG_GAME_STRIKE_RECEIVE, t, ReceiveGameStrike);
    on(context, proto::mSG_GAME_CUE_RECEIVE, t, ReceiveGameCue);
    on(context, proto::mSG_GAME_PROPOSEBET_RECEIVE, t, ReceiveProposeBet);
    on(context, proto::mSG_GAME_CHANGE_CUE_RECEIVE, t, ReceiveChangeCue);
    on(context, proto::mSG_GAME_CHANGE_CLOTH_RECEIVE, t, ReceiveChangeCloth);
    on(context, proto::mSG_GAME_TIME_UP_RECEIVE, t, ReceiveTimeUp);
    on(context, proto::mSG_GAME_CANCEL_SHOT_RECEIVE, t, ReceiveCancelShot);
    on(context, proto::mSG_GAME_PUSHSHOT_RECEIVE, t, ReceivePushShot);
    on(context, proto::mSG_GAME_PLAYERTURN_RECEIVE, t, ReceivePlayerTurn);
}
