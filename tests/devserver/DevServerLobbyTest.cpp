// The development server's side of the lobby's lists: the room's users for a full room,
// arrivals and departures, and table changes that reach everyone in the room, at the table
// or not.
#include "DevServerFixture.h"

namespace {

class DevServerLobby : public DevServerFixture {
protected:
    void SetUp() override {
        DevServer::Options o = options();
        o.maxUsers = 250;
        o.startingLevel = 3;  // bets open at level 3
        server = std::make_unique<DevServer>(o, sendFn(), logFn());
    }
    std::string UidOf(int conn) { return *server->uidOf(conn); }
    // Alice (1) seat 0 and Bob (2) seat 1 at table 5; Carol (3) stays in the lobby.
    void SeatTwoAndKeepOneInTheLobby() {
        Login(1, "Alice", "1001");
        Login(2, "Bob", "1002");
        Login(3, "Carol", "1003");
        Join(1, "1001", 5, 0);
        Join(2, "1002", 5, 1);
    }
    // The table records the lobby's list learns table 5 from.
    std::vector<proto::TableDetails> DetailsOfTable5(int conn) {
        std::vector<proto::TableDetails> out;
        for (const auto& d : ReceivedAs<proto::TableDetails>(conn, proto::mSG_TABLE_DETAILS_RECEIVE))
            if (d.table == 5) out.push_back(d);
        return out;
    }
};

} // namespace

// A newcomer to a room of 200 learns every one of them in one group, and each of them learns
// the newcomer; a departure reaches all who stay.
TEST_F(DevServerLobby, ARoomOfTwoHundredLearnsItsArrivalsAndDepartures) {
    for (int i = 1; i <= 200; ++i) Login(i, "User" + std::to_string(i), std::to_string(1000 + i));
    Clear();
    Login(201, "Newcomer", "9999");
    auto groups = ReceivedAs<proto::UserDetailsGroup>(201, proto::mSG_USER_DETAILS_GRP);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].records.size(), 200u);
    EXPECT_EQ(groups[0].records.front().uid, "1001");
    EXPECT_EQ(groups[0].records.back().uid, "1200");
    for (int conn : {1, 100, 200}) {
        auto arrivals = ReceivedAs<proto::UserRecord>(conn, proto::mSG_USER_LOGIN);
        ASSERT_EQ(arrivals.size(), 1u) << conn;
        EXPECT_EQ(arrivals[0].uid, "9999");
    }
    EXPECT_TRUE(Received(201, proto::mSG_USER_LOGIN).empty()) << "the newcomer is not told of itself";

    Clear();
    server->Disconnected(100);
    for (int conn : {1, 201}) {
        auto departures = ReceivedAs<proto::UserLogout>(conn, proto::mSG_USER_LOGOUT);
        ASSERT_EQ(departures.size(), 1u) << conn;
        EXPECT_EQ(departures[0].uid, "1100");
    }
    EXPECT_EQ(server->userCount(), 200);
}

// Seats, the set-up, the bet and the match's end each reach the player in the lobby, so his
// list of tables follows the table.
TEST_F(DevServerLobby, TableChangesReachTheLobby) {
    Login(1, "Alice", "1001");
    Login(2, "Bob", "1002");
    Login(3, "Carol", "1003");
    Clear();
    Join(1, "1001", 5, 0);
    ASSERT_EQ(ReceivedAs<proto::TableJoin>(3, proto::mSG_TABLE_JOIN_RECEIVE).size(), 1u) << "a seat taken by a join";

    Join(2, "1002", 5, -1);
    Clear();
    Send(2, Msg(proto::mSG_TABLE_SIT_SEND, proto::TableSeat{"1002", 5, 1}));
    auto sits = ReceivedAs<proto::TableSeat>(3, proto::mSG_TABLE_SIT_RECEIVE);
    ASSERT_EQ(sits.size(), 1u) << "a seat taken by a watcher";
    EXPECT_EQ(sits[0].seat, 1);

    Clear();
    Send(1, Setup(5, true, 3, 1));
    auto setups = DetailsOfTable5(3);
    ASSERT_EQ(setups.size(), 1u) << "the host's set-up";
    EXPECT_EQ(setups[0].gameType, 1);
    EXPECT_EQ(setups[0].raceTo, 3);
    EXPECT_EQ(setups[0].callShots, 1);

    Clear();
    Send(1, Msg(proto::mSG_GAME_PROPOSEBET_SEND, proto::SeatNumber{5, 0, 250}));
    Send(2, Msg(proto::mSG_GAME_BET_SEND, proto::SeatNumber{5, 1, 250}));
    auto bets = ReceivedAs<proto::ProposeBet>(3, proto::mSG_GAME_PROPOSEBET_RECEIVE);
    ASSERT_EQ(bets.size(), 1u) << "the agreement (the offer goes to the other seat alone)";
    EXPECT_EQ(bets[0].amount, 250);
    EXPECT_EQ(bets[0].kind, 1);

    Clear();
    Send(1, Msg(proto::mSG_TABLE_STAND_SEND, proto::TableSeat{"1001", 5, 0}));
    ASSERT_EQ(ReceivedAs<proto::TableSeat>(3, proto::mSG_TABLE_STAND_RECEIVE).size(), 1u) << "a seat freed";
    auto afterStand = DetailsOfTable5(3);
    ASSERT_EQ(afterStand.size(), 1u);
    EXPECT_EQ(afterStand[0].seat1, proto::kNobody);
    EXPECT_EQ(afterStand[0].seat2, "1002");
}

// The players' clients end the match from the game over; the lobby also gets the table's
// state after it, and the players do not get it twice.
TEST_F(DevServerLobby, TheEndOfAMatchReachesTheLobbyWithTheTablesNewState) {
    SeatTwoAndKeepOneInTheLobby();
    Send(1, Msg(proto::mSG_GAME_PROPOSEBET_SEND, proto::SeatNumber{5, 0, 100}));
    Send(2, Msg(proto::mSG_GAME_BET_SEND, proto::SeatNumber{5, 1, 100}));
    ASSERT_EQ(server->table(5).bet, 100);
    Send(1, Setup(5, false, 1, 1));
    const int breaker = StartBothSeats(5);
    ASSERT_NE(breaker, 0);
    EXPECT_EQ(Received(3, proto::mSG_PRESSED_START_RECEIVE).size(), 0u) << "StartBothSeats clears the inboxes";

    WinRack(5, breaker == 1 ? 0 : 1);
    ASSERT_EQ(Received(3, proto::mSG_GAMEOVER_RECEIVE).size(), 1u);
    auto after = DetailsOfTable5(3);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].bet, 100) << "both still cover it: the table keeps its bet, as the clients do";
    EXPECT_EQ(after[0].start1, 0);
    EXPECT_EQ(after[0].start2, 0);
    EXPECT_EQ(after[0].seat1, "1001") << "the players keep their seats";
    for (int player : {1, 2}) EXPECT_TRUE(DetailsOfTable5(player).empty()) << player;
}

// A start is heard in the lobby as it is at the table.
TEST_F(DevServerLobby, BothStartsReachTheLobby) {
    SeatTwoAndKeepOneInTheLobby();
    Clear();
    PressStart(1, 5, 0);
    PressStart(2, 5, 1);
    auto starts = ReceivedAs<proto::PressedStart>(3, proto::mSG_PRESSED_START_RECEIVE);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].state, 1);
    EXPECT_TRUE(server->table(5).inPlay);
}

// Quick match: a find-game request pairs its sender with another searcher in the lobby at the
// first table nobody is at (seat 0 to the one who was waiting), and both stop searching; one
// who does not search, sits at a table, or finds nobody else is not seated.
TEST_F(DevServerLobby, QuickMatchPairsTwoSearchersAtAFreeTable) {
    auto search = [&](int conn, int status) {
        Send(conn, Msg(proto::mSG_GAME_SEARCH_SEND, proto::OneNumber{status}));
    };
    auto find = [&](int conn) { Send(conn, Msg(proto::mSG_GAME_FINDMATCH_SEND)); };
    SeatTwoAndKeepOneInTheLobby();  // table 5 is taken
    Join(1, "1001", 0, -1);          // table 0 has a watcher
    Login(4, "Dave", "1004");
    Login(5, "Erin", "1005");
    Clear();

    find(3);  // Carol does not search
    search(3, 1);
    find(3);  // nobody else searches
    search(2, 1);
    find(2);  // Bob sits at a table
    EXPECT_TRUE(Received(3, proto::mSG_TABLE_JOIN_RECEIVE).empty());

    search(4, 1);
    find(4);
    const auto joins = ReceivedAs<proto::TableJoin>(5, proto::mSG_TABLE_JOIN_RECEIVE);
    ASSERT_EQ(joins.size(), 2u) << "the room sees both sit";
    EXPECT_EQ(joins[0].uid, "1003");
    EXPECT_EQ(joins[0].seat, 0);
    EXPECT_EQ(joins[1].uid, "1004");
    EXPECT_EQ(joins[1].seat, 1);
    EXPECT_EQ(joins[0].table, 1) << "table 0 has a watcher and table 5 players";
    EXPECT_EQ(joins[1].table, 1);
    EXPECT_EQ(server->table(1).seat, (std::array<int, 2>{{3, 4}}));
    std::vector<std::string> stopped;
    for (const auto& s : ReceivedAs<proto::UserNumber>(5, proto::mSG_GAME_SEARCH_RECEIVE))
        if (s.value == 0) stopped.push_back(s.uid);
    EXPECT_EQ(stopped, (std::vector<std::string>{"1003", "1004"}));
    // Carol's client asked too as Dave's request paired them: hers crossed the pairing and is
    // answered by it, not ignored as a request of one who does not search.
    Clear();
    find(3);
    EXPECT_TRUE(Logged("find game: already paired at table 1")) << "an honest request is not ignored";
    EXPECT_FALSE(Logged("ignored"));
    EXPECT_TRUE(Received(3, proto::mSG_TABLE_JOIN_RECEIVE).empty()) << "the pairing stands";

    // Erin searches alone now: she waits.
    Clear();
    search(5, 1);
    find(5);
    EXPECT_TRUE(Received(5, proto::mSG_TABLE_JOIN_RECEIVE).empty());
}

// The day's run-outs board: every login is sent it, empty on a fresh day.
TEST_F(DevServerLobby, ALoginIsSentTheRunoutsBoard) {
    Login(1, "Alice", "1001");
    const auto boards = ReceivedAs<proto::DailyRunouts>(1, proto::mSG_DAILYRUNOUTS_DATA_RECEIEVE);
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].announce, 0);
    EXPECT_TRUE(boards[0].names.empty());
}
