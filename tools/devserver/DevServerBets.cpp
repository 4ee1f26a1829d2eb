// The development server's side of the bets: a seated player of the betting level proposes
// an amount he can cover; the player in the other seat accepts it (both must cover it) or
// declines; the agreed amount becomes the table's bet, which every client hears through the
// bet result and the table details, and the match's end moves it from the loser's cash to
// the winner's.
//
// A proposal the server refuses (above the sender's cash, below the level, no opponent, a
// game on) is answered to its sender alone as a declined result from the other seat, which
// the client shows as "Bet Declined."; nothing changes. Messages from a watcher, for another
// table or for another seat are ignored with a log line: their sender cannot have made them
// through the client.
#include "DevServer.h"
#include "DevServerConn.h"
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

void DevServer::SettleBet(int t, User* winner, User* loser) {
    const Table& tb = tables_[static_cast<std::size_t>(t)];
    if (tb.bet <= 0 || !winner || !loser) return;
    // Both covered the bet when it was agreed and when they sat; a loser who spent since
    // pays what he has, never below 0.
    const std::int32_t stake = std::min(tb.bet, std::max<std::int32_t>(0, loser->vcash));
    loser->vcash -= stake;
    winner->vcash += stake;
    log_("bet of " + std::to_string(stake) + " at table " + std::to_string(t) + " paid: " + winner->uid + " has " +
         std::to_string(winner->vcash) + ", " + loser->uid + " has " + std::to_string(loser->vcash));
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
