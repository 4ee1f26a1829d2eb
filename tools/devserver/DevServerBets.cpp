// The development server's side of the bets: a seated player of the betting level proposes
// an amount he can cover; the player in the other seat accepts it (both must cover it) or
// declines; the agreed amount becomes the table's bet, which every client hears through the
// bet result and the table details. When a match starts, each seat's stake leaves its cash
// and the table holds it, so a loser cannot spend it during the match. The match's end gives
// each stake back and then moves the bet from the loser to the winner; a player who leaves,
// drops or concedes a started match has lost it (FinishRack), so only a match that never
// started, or whose winner has gone, ends with each stake back where it came from. An offer
// ends when either player leaves his seat. Every sum of cents saturates (base/Cents.h).
//
// Every change of a player's cash reaches the whole room as that player's record (the user
// details message), so every screen shows the cash the server holds: the stakes taken, the
// stakes given back, a purchase. The bet's payment itself travels in the game over's records,
// after the records of the stakes given back: a client's result line then compares the cash
// after the match with the cash before its stakes, and never shows a stake coming back as
// money won.
//
// A proposal the server refuses (above the sender's cash, below the level, no opponent, a
// game on) is answered to its sender alone as a declined result from the other seat, which
// the client shows as "Bet Declined."; nothing changes. Messages from a watcher, for another
// table or for another seat are ignored with a log line: their sender cannot have made them
// through the client.
#include "DevServer.h"
#include "DevServerConn.h"
#include "base/Cents.h"
#include "proto/GameMessages.h"
#include "proto/TableMessages.h"

#include <algorithm>
#include <string>

namespace {

// Bets open at this player level, as the client's bet button does.
constexpr std::int32_t kBetLevel = 3;

} // namespace

void DevServer::OnProposeBet(Conn& c, MyByteArray& m) {
    const auto [t, seat, amount] = proto::SeatNumber::Read(m);
    if (!TableInRange(c, t, "bet") || !Seated(c, t, false, "bet")) return;
    if (seat != c.user->seatIdx) return Log(c.id, "bet ignored: not the sender's seat");
    Table& tb = tables_[static_cast<std::size_t>(t)];
    auto refuse = [&](const std::string& why) {
        Log(c.id, "bet refused: " + why);
        SendTo(c.id, Encode(proto::mSG_GAME_PROPOSEBET_RECEIVE, proto::ProposeBet{t, 1 - seat, -1, 1}));
    };
    if (tb.inPlay) return refuse("a game is on");
    if (c.user->level < kBetLevel) return refuse("level " + std::to_string(c.user->level) + " below " + std::to_string(kBetLevel));
    if (amount < 0) return refuse("a negative amount");
    if (amount > c.user->vcash)
        return refuse(std::to_string(amount) + " above the sender's cash of " + std::to_string(c.user->vcash));
    const int opponent = tb.seat[static_cast<std::size_t>(1 - seat)];
    if (opponent == -1) return refuse("no opponent seated");
    tb.betProposer = c.id;
    tb.betProposerSeat = seat;
    tb.betProposed = amount;
    Log(c.id, "proposes a bet of " + std::to_string(amount) + " at table " + std::to_string(t));
    SendTo(opponent, Encode(proto::mSG_GAME_PROPOSEBET_RECEIVE, proto::ProposeBet{t, seat, amount, 0}));
}

void DevServer::OnBetAnswer(Conn& c, MyByteArray& m) {
    const auto [t, seat, answer] = proto::SeatNumber::Read(m);
    if (!TableInRange(c, t, "bet answer") || !Seated(c, t, false, "bet answer")) return;
    if (seat != c.user->seatIdx) return Log(c.id, "bet answer ignored: not the sender's seat");
    Table& tb = tables_[static_cast<std::size_t>(t)];
    // Only an open proposal from the other seat, whose maker still sits there, is answered.
    const bool open = tb.betProposer != -1 && tb.betProposerSeat == 1 - seat &&
                      tb.seat[static_cast<std::size_t>(tb.betProposerSeat)] == tb.betProposer;
    if (!open) return Log(c.id, "bet answer ignored: no proposal from the other seat");
    if (answer != -1 && answer != tb.betProposed)
        return Log(c.id, "bet answer ignored: " + std::to_string(answer) + " is not the proposed " +
                             std::to_string(tb.betProposed));
    tb.betProposer = tb.betProposerSeat = -1;
    std::int32_t result = answer;
    if (tb.inPlay) {
        Log(c.id, "bet answer taken as declined: a game is on");
        result = -1;
    }
    if (result != -1) {
        for (int s : {0, 1}) {
            auto it = conns_.find(tb.seat[static_cast<std::size_t>(s)]);
            if (it == conns_.end() || !it->second->user || it->second->user->vcash < result) {
                Log(c.id, "bet answer taken as declined: seat " + std::to_string(s) + " cannot cover it");
                result = -1;
                break;
            }
        }
    }
    if (result != -1) {
        tb.bet = result;
        Log(c.id, "accepts a bet of " + std::to_string(result) + " at table " + std::to_string(t));
    } else {
        Log(c.id, "declines the bet at table " + std::to_string(t));
    }
    SendToRoom(Encode(proto::mSG_GAME_PROPOSEBET_RECEIVE, proto::ProposeBet{t, seat, result, 1}));
}

bool DevServer::HoldStakes(int t) {
    Table& tb = tables_[static_cast<std::size_t>(t)];
    tb.stakes = {};
    if (tb.bet <= 0) return true;
    User* players[2] = {nullptr, nullptr};
    for (int s : {0, 1}) {
        auto it = conns_.find(tb.seat[static_cast<std::size_t>(s)]);
        if (it != conns_.end() && it->second->user) players[s] = &*it->second->user;
        // Spent since the bet was agreed: the match is played for nothing rather than for
        // what one of them no longer has.
        if (!players[s] || players[s]->vcash < tb.bet) {
            log_("table " + std::to_string(t) + "'s bet of " + std::to_string(tb.bet) + " dropped at the start: seat " +
                 std::to_string(s) + " cannot cover it");
            tb.bet = 0;
            return false;
        }
    }
    for (int s : {0, 1}) {
        players[s]->vcash = cents::Sub(players[s]->vcash, tb.bet);
        tb.stakes[static_cast<std::size_t>(s)] = {tb.seat[static_cast<std::size_t>(s)], tb.bet};
    }
    log_("table " + std::to_string(t) + " holds stakes of " + std::to_string(tb.bet) + " from each seat");
    for (const User* p : players) SendRecord(*p);
    return true;
}

void DevServer::SendRecord(const User& u) {
    log_(u.uid + "'s record to the room: cash " + std::to_string(u.vcash));
    SendToRoom(Encode(proto::mSG_USER_DETAILS, static_cast<const proto::UserRecord&>(u)));
}

void DevServer::ReturnStakes(int t) {
    Table& tb = tables_[static_cast<std::size_t>(t)];
    for (Table::Stake& stake : tb.stakes) {
        auto it = conns_.find(stake.conn);
        if (stake.cents > 0 && it != conns_.end() && it->second->user) {
            User& u = *it->second->user;
            u.vcash = cents::Add(u.vcash, stake.cents);
            log_("stake of " + std::to_string(stake.cents) + " at table " + std::to_string(t) + " returned: " + u.uid +
                 " has " + std::to_string(u.vcash));
            SendRecord(u);
        }
        stake = {};
    }
}

void DevServer::SettleBet(int t, User* winner, User* loser) {
    Table& tb = tables_[static_cast<std::size_t>(t)];
    const std::int32_t pot = cents::Add(tb.stakes[0].cents, tb.stakes[1].cents);
    if (pot <= 0) return;
    // A winner gone from the room leaves the stakes where they came from.
    if (!winner) return ReturnStakes(t);
    // What the winner wins is the stake the other seat put up, whoever holds it now.
    std::int32_t won = 0;
    for (const Table::Stake& stake : tb.stakes) {
        auto it = conns_.find(stake.conn);
        const bool winners = it != conns_.end() && it->second->user && &*it->second->user == winner;
        if (!winners) won = cents::Add(won, stake.cents);
    }
    // Each stake back first, heard by the room; then the bet from the loser to the winner,
    // which the game over's records carry. A loser gone from the room had his stake kept.
    ReturnStakes(t);
    if (loser) loser->vcash = cents::Sub(loser->vcash, won);
    winner->vcash = cents::Add(winner->vcash, won);
    log_("bet of " + std::to_string(tb.bet) + " at table " + std::to_string(t) + " paid: " + winner->uid + " has " +
         std::to_string(winner->vcash) + (loser ? ", " + loser->uid + " has " + std::to_string(loser->vcash) : ""));
}

bool DevServer::BetCoveredAfterMatch(int t) {
    Table& tb = tables_[static_cast<std::size_t>(t)];
    tb.betProposer = tb.betProposerSeat = -1;
    if (tb.bet <= 0) return true;
    for (int s : {0, 1}) {
        auto it = conns_.find(tb.seat[static_cast<std::size_t>(s)]);
        if (it != conns_.end() && it->second->user && it->second->user->vcash < tb.bet) {
            log_("table " + std::to_string(t) + "'s bet of " + std::to_string(tb.bet) + " dropped: seat " +
                 std::to_string(s) + " cannot cover it");
            tb.bet = 0;
            return false;
        }
    }
    return true;
}
