// The development server as the authority on bets: who may propose and answer, what it
// refuses and how the refusal reaches the proposer, the table's bet reaching every client,
// and the match's end moving the bet between the players' cash.
#include "DevServerFixture.h"
#include "DevServerOptions.h"

#include <algorithm>
#include <climits>
#include <map>
#include <string>

namespace {

constexpr std::int32_t kCash = 100000;  // a new guest's cash

class DevServerBets : public DevServerFixture {
protected:
    void SetUp() override { Start(3); }
    void Start(std::int32_t level) {
        DevServer::Options o = options();
        o.startingLevel = level;
        server = std::make_unique<DevServer>(o, sendFn(), logFn());
        decoders.clear();
        Clear();
        // Alice (1) seat 0 and Bob (2) seat 1 at table 5, Carol (3) watching it, Dan (4) in the lobby.
        Login(1, "Alice", "1001");
        Login(2, "Bob", "1002");
        Login(3, "Carol", "1003");
        Login(4, "Dan", "1004");
        Join(1, "1001", 5, 0);
        Join(2, "1002", 5, 1);
        Join(3, "1003", 5, -1);
        Clear();
    }
    void Propose(int conn, std::int32_t table, std::int32_t seat, std::int32_t amount) {
        Send(conn, Msg(proto::mSG_GAME_PROPOSEBET_SEND, proto::SeatNumber{table, seat, amount}));
    }
    void Answer(int conn, std::int32_t table, std::int32_t seat, std::int32_t amount) {
        Send(conn, Msg(proto::mSG_GAME_BET_SEND, proto::SeatNumber{table, seat, amount}));
    }
    std::vector<proto::ProposeBet> Bets(int conn) {
        return ReceivedAs<proto::ProposeBet>(conn, proto::mSG_GAME_PROPOSEBET_RECEIVE);
    }
    // Plays table 5's one-rack match to its end, won by `winSeat`; the game-over records.
    proto::GameOver PlayMatch(int winSeat) {
        Send(1, Setup(5, false, 1, 1));
        PressStart(1, 5, 0);
        PressStart(2, 5, 1);
        EXPECT_TRUE(server->table(5).inPlay);
        Clear();
        WinRack(5, winSeat);
        auto overs = ReceivedAs<proto::GameOver>(4, proto::mSG_GAMEOVER_RECEIVE);
        EXPECT_EQ(overs.size(), 1u);
        return overs.empty() ? proto::GameOver{} : overs[0];
    }
};

TEST_F(DevServerBets, AnAcceptedBetReachesEveryClientAndTheOfferOnlyTheOpponent) {
    Propose(1, 5, 0, 2500);
    auto offers = Bets(2);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].table, 5);
    EXPECT_EQ(offers[0].seat, 0);
    EXPECT_EQ(offers[0].amount, 2500);
    EXPECT_EQ(offers[0].kind, 0);
    for (int other : {1, 3, 4}) EXPECT_TRUE(Bets(other).empty()) << other;

    Clear();
    Answer(2, 5, 1, 2500);
    EXPECT_EQ(server->table(5).bet, 2500);
    for (int conn : {1, 2, 3, 4}) {
        auto results = Bets(conn);
        ASSERT_EQ(results.size(), 1u) << conn;
        EXPECT_EQ(results[0].seat, 1) << "the answering seat";
        EXPECT_EQ(results[0].amount, 2500);
        EXPECT_EQ(results[0].kind, 1);
    }
    // A newcomer learns it with the table's details.
    Login(6, "Eve", "1006");
    bool seen = false;
    for (const auto& group : ReceivedAs<proto::TableDetailsGroup>(6, proto::mSG_TABLE_DETAILS_GROUP_RECEIVE))
        for (const auto& d : group.records)
            if (d.table == 5) seen = d.bet == 2500;
    EXPECT_TRUE(seen) << "the grouped table details carry the bet";
}

// Refused proposals: the proposer alone hears a decline from the other seat, which his client
// shows as "Bet Declined."; the table's bet and the opponent stay untouched.
TEST_F(DevServerBets, RefusedProposalsAreDeclinedToTheProposerAlone) {
    Propose(1, 5, 0, 300);
    Answer(2, 5, 1, 300);
    ASSERT_EQ(server->table(5).bet, 300);
    struct Case {
        const char* what;
        std::int32_t amount;
    } cases[] = {{"above the cash", kCash + 1}, {"huge", INT_MAX}, {"negative", -5}, {"most negative", INT_MIN}};
    for (const Case& c : cases) {
        Clear();
        Propose(1, 5, 0, c.amount);
        auto back = Bets(1);
        ASSERT_EQ(back.size(), 1u) << c.what;
        EXPECT_EQ(back[0].seat, 1) << c.what;
        EXPECT_EQ(back[0].amount, -1) << c.what;
        EXPECT_EQ(back[0].kind, 1) << c.what;
        for (int other : {2, 3, 4}) EXPECT_TRUE(Bets(other).empty()) << c.what << " " << other;
        EXPECT_EQ(server->table(5).bet, 300) << c.what;
        EXPECT_TRUE(Logged("bet refused")) << c.what;
    }
    // An answer to the refused proposal finds nothing to accept.
    Clear();
    Answer(2, 5, 1, kCash + 1);
    EXPECT_TRUE(Bets(1).empty());
    EXPECT_EQ(server->table(5).bet, 300);
}

TEST_F(DevServerBets, ZeroIsABetAndTheWholeCashToo) {
    for (std::int32_t amount : {0, kCash}) {
        Clear();
        Propose(1, 5, 0, amount);
        Answer(2, 5, 1, amount);
        EXPECT_EQ(server->table(5).bet, amount);
        ASSERT_EQ(Bets(4).size(), 1u);
        EXPECT_EQ(Bets(4)[0].amount, amount);
    }
}

// Messages a client cannot make: from a watcher, for another table or seat, out of range.
// Nothing is sent back and nothing changes.
TEST_F(DevServerBets, WatchersOtherTablesAndOtherSeatsAreIgnored) {
    struct Case {
        const char* what;
        int conn;
        std::int32_t table, seat;
    } cases[] = {{"a watcher", 3, 5, -1},         {"a watcher naming seat 0", 3, 5, 0},
                 {"from the lobby", 4, 5, 0},     {"another table", 1, 6, 0},
                 {"the other seat", 1, 5, 1},     {"table -1", 1, -1, 0},
                 {"table 50", 1, 50, 0},          {"a huge table", 1, INT_MAX, 0}};
    for (const Case& c : cases) {
        Clear();
        Propose(c.conn, c.table, c.seat, 100);
        for (int conn : {1, 2, 3, 4}) EXPECT_TRUE(Bets(conn).empty()) << c.what << " " << conn;
        EXPECT_EQ(server->table(5).betProposer, -1) << c.what;
        EXPECT_FALSE(log.empty()) << c.what << ": a log line says why";
        Answer(c.conn, c.table, c.seat, 100);
        EXPECT_EQ(server->table(5).bet, 0) << c.what;
    }
}

TEST_F(DevServerBets, AnswersMustMatchAnOpenProposalFromTheOtherSeat) {
    Answer(2, 5, 1, 100);
    EXPECT_TRUE(Bets(1).empty()) << "nothing proposed";
    Propose(1, 5, 0, 700);
    Clear();
    Answer(1, 5, 0, 700);
    EXPECT_TRUE(Bets(2).empty()) << "the proposer cannot accept his own offer";
    Answer(2, 5, 1, 9000);
    EXPECT_TRUE(Bets(1).empty()) << "another amount than proposed";
    EXPECT_EQ(server->table(5).bet, 0);

    Answer(2, 5, 1, -1);
    auto declined = Bets(4);
    ASSERT_EQ(declined.size(), 1u);
    EXPECT_EQ(declined[0].amount, -1);
    EXPECT_EQ(declined[0].seat, 1);
    EXPECT_EQ(server->table(5).bet, 0);
    Clear();
    Answer(2, 5, 1, 700);
    EXPECT_TRUE(Bets(1).empty()) << "a proposal is answered once";
}

TEST_F(DevServerBets, BelowTheBettingLevelTheProposalIsRefused) {
    Start(2);
    Propose(1, 5, 0, 100);
    auto back = Bets(1);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].amount, -1);
    EXPECT_TRUE(Bets(2).empty());
    EXPECT_TRUE(Logged("level 2 below 3"));
}

TEST_F(DevServerBets, NoBetWhileAGameIsOnOrWithoutAnOpponent) {
    PressStart(1, 5, 0);
    PressStart(2, 5, 1);
    ASSERT_TRUE(server->table(5).inPlay);
    Clear();
    Propose(1, 5, 0, 100);
    ASSERT_EQ(Bets(1).size(), 1u);
    EXPECT_EQ(Bets(1)[0].amount, -1);
    EXPECT_TRUE(Bets(2).empty());

    Start(3);
    Send(2, Msg(proto::mSG_TABLE_STAND_SEND, proto::TableSeat{"1002", 5, 1}));
    Clear();
    Propose(1, 5, 0, 100);
    ASSERT_EQ(Bets(1).size(), 1u);
    EXPECT_EQ(Bets(1)[0].amount, -1);
    EXPECT_TRUE(Logged("no opponent"));
}

TEST_F(DevServerBets, AnOfferWhoseMakerLeftCannotBeAccepted) {
    Propose(1, 5, 0, 400);
    Send(1, Msg(proto::mSG_TABLE_STAND_SEND, proto::TableSeat{"1001", 5, 0}));
    Send(4, Msg(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{"1004", 5, 0}));
    Clear();
    Answer(2, 5, 1, 400);
    EXPECT_TRUE(Bets(4).empty());
    EXPECT_EQ(server->table(5).bet, 0);
}

// The match's end pays the bet; the game-over records carry the new cash to every client.
TEST_F(DevServerBets, TheMatchsEndPaysTheBetToTheCent) {
    for (int winSeat : {1, 0}) {
        SCOPED_TRACE(winSeat);
        Start(3);
        Propose(1, 5, 0, 2537);
        Answer(2, 5, 1, 2537);
        const proto::GameOver over = PlayMatch(winSeat);
        ASSERT_TRUE(over.p1 && over.p2);
        EXPECT_EQ(over.p1->vcash, winSeat == 0 ? kCash + 2537 : kCash - 2537);
        EXPECT_EQ(over.p2->vcash, winSeat == 1 ? kCash + 2537 : kCash - 2537);
        EXPECT_EQ(server->table(5).bet, 2537) << "both still cover it: the bet stays for the next match";
        EXPECT_TRUE(Logged("bet of 2537 at table 5 paid"));
    }
}

// A loser who can no longer cover the bet: the bet goes, and every client hears it, the
// players included, after their game over.
TEST_F(DevServerBets, ABetTheLoserCannotCoverAgainIsDroppedForEveryone) {
    Propose(1, 5, 0, 60000);
    Answer(2, 5, 1, 60000);
    const proto::GameOver over = PlayMatch(0);
    ASSERT_TRUE(over.p2);
    EXPECT_EQ(over.p2->vcash, kCash - 60000);
    EXPECT_EQ(server->table(5).bet, 0);
    for (int conn : {1, 2, 3, 4}) {
        bool zero = false;
        for (const auto& d : ReceivedAs<proto::TableDetails>(conn, proto::mSG_TABLE_DETAILS_RECEIVE))
            if (d.table == 5) zero = d.bet == 0;
        EXPECT_TRUE(zero) << conn;
    }
}

// Sitting needs the cash for the table's bet: Bob, left with 50000 after a lost match, may
// not take a seat at a table whose bet has since become 100000.
TEST_F(DevServerBets, SittingNeedsTheCashForTheTablesBet) {
    Propose(1, 5, 0, 50000);
    Answer(2, 5, 1, 50000);
    PlayMatch(0);
    Send(2, Msg(proto::mSG_TABLE_STAND_SEND, proto::TableSeat{"1002", 5, 1}));
    Send(4, Msg(proto::mSG_TABLE_JOIN_SEND, proto::TableSeat{"1004", 5, 1}));
    Propose(1, 5, 0, kCash);
    Answer(4, 5, 1, kCash);
    ASSERT_EQ(server->table(5).bet, kCash);
    Send(4, Msg(proto::mSG_TABLE_STAND_SEND, proto::TableSeat{"1004", 5, 1}));
    Clear();
    Send(2, Msg(proto::mSG_TABLE_SIT_SEND, proto::TableSeat{"1002", 5, 1}));
    EXPECT_EQ(Received(2, proto::mSG_TABLE_SITFAIL_RECEIVE).size(), 1u);
    EXPECT_TRUE(Received(3, proto::mSG_TABLE_SIT_RECEIVE).empty());
    EXPECT_EQ(server->table(5).seat[1], -1);
}

// The level and the cash a new guest starts with, for runs that bet from the first table.
TEST(DevServerBetOptions, StartingLevelAndCash) {
    const DevServerOptions plain = DevServerOptions::parse({});
    EXPECT_EQ(plain.startingLevel, 1);
    EXPECT_EQ(plain.startingCash, 100000);
    const DevServerOptions set = DevServerOptions::parse({"--starting-level", "3", "--starting-cash=50000"});
    EXPECT_TRUE(set.error.empty()) << set.error;
    EXPECT_EQ(set.startingLevel, 3);
    EXPECT_EQ(set.startingCash, 50000);
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--starting-level", "100"}, {"--starting-level", "-1"}, {"--starting-cash", "2147483648"},
             {"--starting-cash", "1e5"}, {"--starting-cash"}})
        EXPECT_FALSE(DevServerOptions::parse(bad).error.empty()) << bad[0] << " " << (bad.size() > 1 ? bad[1] : "");
}

} // namespace

// -- a match left, dropped or conceded ---------------------------------------------------------------

namespace {

constexpr std::int32_t kStake = 2537;

class DevServerBetsConceded : public DevServerBets {
protected:
    // A bet of kStake agreed, a 9-ball race to 3 started, and the first rack won by `leader`.
    void LeadOneRackToNothing(int leader) {
        Start(3);
        Propose(1, 5, 0, kStake);
        Answer(2, 5, 1, kStake);
        Send(1, Setup(5, false, 3, 1));
        PressStart(1, 5, 0);
        PressStart(2, 5, 1);
        ASSERT_TRUE(server->table(5).inPlay);
        WinRack(5, leader);
        ASSERT_EQ(ReceivedAs<proto::GameOver>(4, proto::mSG_GAMEOVER_RECEIVE).size(), 1u);
        ASSERT_TRUE(server->table(5).inPlay) << "the match goes on after its first rack";
        Clear();
    }
    // The ids of what reached `conn`, in order.
    std::vector<std::int32_t> Ids(int conn) {
        std::vector<std::int32_t> out;
        for (MyByteArray m : inbox[conn]) {
            m.setPosition(0);
            out.push_back(proto::Header::Read(m).id);
        }
        return out;
    }
    // The cash each record of `uid` that reached `conn` carried, in order.
    std::vector<std::int32_t> RecordedCash(int conn, const std::string& uid) {
        std::vector<std::int32_t> out;
        for (const auto& r : ReceivedAs<proto::UserRecord>(conn, proto::mSG_USER_DETAILS))
            if (r.uid == uid) out.push_back(r.vcash);
        return out;
    }
};

// A trailer at 0-1 in a race to 3 who leaves the table, stands up, drops his connection or
// concedes has lost the match: the one who stays wins it and the bet, the game over says so
// (conceded, his count at the race), and every client in the room hears both players' cash.
TEST_F(DevServerBetsConceded, LeavingDroppingOrConcedingAStartedMatchLosesItAndTheBet) {
    enum class Way { Exit, Stand, Drop, Concede };
    const struct Case {
        const char* what;
        Way way;
    } cases[] = {{"the exit", Way::Exit}, {"a stand", Way::Stand}, {"a dropped connection", Way::Drop},
                 {"the concede message", Way::Concede}};
    for (const Case& c : cases)
        for (int stayer : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + ", seat " + std::to_string(stayer) + " stays");
            LeadOneRackToNothing(stayer);
            const int leaver = 1 - stayer;
            const std::string stayerUid = stayer == 0 ? "1001" : "1002", leaverUid = leaver == 0 ? "1001" : "1002";
            const int conn = leaver + 1;
            switch (c.way) {
            case Way::Exit: Send(conn, Msg(proto::mSG_TABLE_EXIT_SEND, proto::UserNumber{leaverUid, 5})); break;
            case Way::Stand: Send(conn, Msg(proto::mSG_TABLE_STAND_SEND, proto::TableSeat{leaverUid, 5, leaver})); break;
            case Way::Drop: server->Disconnected(conn); break;
            case Way::Concede: Send(conn, Concede(5, leaver)); break;
            }

            const auto overs = ReceivedAs<proto::GameOver>(4, proto::mSG_GAMEOVER_RECEIVE);
            ASSERT_EQ(overs.size(), 1u) << "one game over ends the match";
            const proto::GameOver& over = overs[0];
            EXPECT_EQ(over.winSeat, stayer);
            EXPECT_EQ(over.conceded, 1);
            EXPECT_EQ(stayer == 0 ? over.racksP1 : over.racksP2, 3) << "the stayer reaches the race";
            EXPECT_EQ(stayer == 0 ? over.racksP2 : over.racksP1, 0);
            ASSERT_TRUE(over.p1 && over.p2);
            EXPECT_EQ((stayer == 0 ? over.p1 : over.p2)->vcash, kCash + kStake);
            EXPECT_EQ((stayer == 0 ? over.p2 : over.p1)->vcash, kCash - kStake);
            EXPECT_EQ((stayer == 0 ? over.p1 : over.p2)->wins, 2) << "the first rack and the conceded one";
            EXPECT_FALSE(server->table(5).inPlay);
            EXPECT_TRUE(Logged("bet of 2537 at table 5 paid: " + stayerUid + " has " + std::to_string(kCash + kStake) +
                               ", " + leaverUid + " has " + std::to_string(kCash - kStake)));
            EXPECT_FALSE(Logged("returned: " + leaverUid + " has " + std::to_string(kCash - kStake)));

            // Before the game over the room hears each stake back, so that a result line
            // compares with the cash before the match: the winner up by the bet, the loser down.
            EXPECT_EQ(RecordedCash(4, stayerUid), std::vector<std::int32_t>{kCash});
            EXPECT_EQ(RecordedCash(4, leaverUid), std::vector<std::int32_t>{kCash});
            const auto ids = Ids(4);
            const auto over4 = std::find(ids.begin(), ids.end(), proto::mSG_GAMEOVER_RECEIVE);
            EXPECT_EQ(std::count(ids.begin(), over4, proto::mSG_USER_DETAILS), 2) << "both records before the game over";
            EXPECT_EQ(std::count(over4, ids.end(), proto::mSG_USER_DETAILS), 0) << "none after it in the room";
        }
}

// The leaver's own client drops the table's held messages when it leaves: his record follows
// his exit, to him alone, with the cash after the match.
TEST_F(DevServerBetsConceded, TheLeaverHearsHisOwnRecordAfterHisExit) {
    LeadOneRackToNothing(0);
    Send(2, Msg(proto::mSG_TABLE_EXIT_SEND, proto::UserNumber{"1002", 5}));
    const auto ids = Ids(2);
    const auto exit = std::find(ids.begin(), ids.end(), proto::mSG_TABLE_EXIT_RECEIVE);
    ASSERT_NE(exit, ids.end());
    EXPECT_NE(std::find(exit, ids.end(), proto::mSG_USER_DETAILS), ids.end());
    EXPECT_EQ(RecordedCash(2, "1002").back(), kCash - kStake);
    EXPECT_EQ(RecordedCash(1, "1002"), std::vector<std::int32_t>{kCash}) << "the stayer's client has the game over";
}

// The leaver by the table's cross, while a shot rolls (his own or his opponent's), in a race to
// 1 or 2: his client drops the held game over with the table, so both players' records at
// the server's payment follow his exit to him.
TEST_F(DevServerBetsConceded, TheLeaverWhileAShotRollsHearsBothRecordsAtThePayment) {
    for (const bool ownShot : {true, false})
        for (const std::int32_t raceTo : {1, 2}) {
            SCOPED_TRACE(std::string(ownShot ? "his own shot" : "his opponent's shot") + ", race to " +
                         std::to_string(raceTo));
            Start(3);
            Propose(1, 5, 0, kStake);
            Answer(2, 5, 1, kStake);
            Send(1, Setup(5, false, raceTo, 1));
            PressStart(1, 5, 0);
            PressStart(2, 5, 1);
            ASSERT_TRUE(server->table(5).inPlay);
            const int striker = server->table(5).turn1P ? 1 : 2;
            const int leaver = ownShot ? striker : 3 - striker, stayer = 3 - leaver;
            const std::string leaverUid = leaver == 1 ? "1001" : "1002", stayerUid = stayer == 1 ? "1001" : "1002";
            Send(striker, Strike(striker == 1 ? "1001" : "1002", 5, 0));
            ASSERT_FALSE(server->table(5).simEnd) << "the shot rolls";
            Clear();
            Send(leaver, Msg(proto::mSG_TABLE_EXIT_SEND, proto::UserNumber{leaverUid, 5}));
            ASSERT_TRUE(Logged("taken from the server's copy")) << "the shot ended on the server's copy first";
            ASSERT_FALSE(server->table(5).inPlay) << "the match is conceded";

            const auto ids = Ids(leaver);
            const auto exit = std::find(ids.begin(), ids.end(), proto::mSG_TABLE_EXIT_RECEIVE);
            ASSERT_NE(exit, ids.end());
            const auto afterExit = static_cast<std::size_t>(exit - ids.begin());
            std::map<std::string, std::int32_t> heard;
            for (std::size_t i = afterExit; i < inbox[leaver].size(); ++i) {
                MyByteArray m = inbox[leaver][i];
                m.setPosition(0);
                if (proto::Header::Read(m).id != proto::mSG_USER_DETAILS) continue;
                const proto::UserRecord r = proto::UserRecord::Read(m);
                heard[r.uid] = r.vcash;
            }
            EXPECT_EQ(heard, (std::map<std::string, std::int32_t>{{leaverUid, kCash - kStake}, {stayerUid, kCash + kStake}}));
        }
}

// A player who leaves before both have pressed Start leaves no match: no stake was taken, no
// game over is sent, and both keep their cash.
TEST_F(DevServerBetsConceded, LeavingBeforeTheMatchStartsTakesNothing) {
    Propose(1, 5, 0, kStake);
    Answer(2, 5, 1, kStake);
    PressStart(1, 5, 0);
    Clear();
    Send(2, Msg(proto::mSG_TABLE_EXIT_SEND, proto::UserNumber{"1002", 5}));
    EXPECT_TRUE(Received(4, proto::mSG_GAMEOVER_RECEIVE).empty());
    EXPECT_TRUE(Received(4, proto::mSG_USER_DETAILS).empty()) << "no cash moved";
    EXPECT_FALSE(Logged("holds stakes"));
}

// Every change of a player's cash reaches every client in the room as his record: the stakes
// taken at the start, the stakes given back when a table is cleared, a purchase (after the
// change of cue it paid for, which every client applies by its price).
TEST_F(DevServerBetsConceded, EveryChangeOfCashReachesTheRoomAsTheRecord) {
    Start(5);
    Propose(1, 5, 0, kStake);
    Answer(2, 5, 1, kStake);
    Clear();
    PressStart(1, 5, 0);
    PressStart(2, 5, 1);
    for (int conn : {1, 2, 3, 4}) {
        EXPECT_EQ(RecordedCash(conn, "1001"), std::vector<std::int32_t>{kCash - kStake}) << conn;
        EXPECT_EQ(RecordedCash(conn, "1002"), std::vector<std::int32_t>{kCash - kStake}) << conn;
    }

    // The administrator's clear of the table ends the match unplayed: each stake goes back.
    DevServer::Options o = options();
    ASSERT_FALSE(o.adminIds.empty());
    Clear();
    server->Disconnected(3);
    Login(3, "Admin", std::to_string(o.adminIds[0]), 0, o.adminPassword);
    Clear();
    Send(3, Msg(proto::mSG_CLEAR_TABLE, proto::OneNumber{5}));
    EXPECT_EQ(RecordedCash(4, "1001"), std::vector<std::int32_t>{kCash});
    EXPECT_EQ(RecordedCash(4, "1002"), std::vector<std::int32_t>{kCash});

    Clear();
    Send(1, Msg(proto::mSG_GAME_CHANGE_CUE_SEND, proto::ChangeItemSend{1, 3000}));
    const auto ids = Ids(4);
    const auto change = std::find(ids.begin(), ids.end(), proto::mSG_GAME_CHANGE_CUE_RECEIVE);
    ASSERT_NE(change, ids.end());
    EXPECT_NE(std::find(change, ids.end(), proto::mSG_USER_DETAILS), ids.end()) << "the record after the change";
    EXPECT_EQ(RecordedCash(4, "1001"), std::vector<std::int32_t>{kCash - 3000});
    EXPECT_TRUE(Logged("item 1 bought for 3000: 1001 has " + std::to_string(kCash - 3000)));
}

} // namespace
