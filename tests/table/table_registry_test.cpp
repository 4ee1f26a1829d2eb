// The table registry: its answers about a table and the local player, the updates the
// server's messages drive, and what an index out of range does.
#include "support/TableContextFixture.h"
#include "ProgramAreas.h"
#include "table/TableViewCtrl.h"
#include "support/ShellFixture.h"
#include "support/TraceCapture.h"
#include "support/table_recording_link.h"

#include "app/AppCommsHost.h"
#include "app/Areas.h"
#include "app/Main.h"
#include "app/Program.h"
#include "lobby/LobbyContext.h"
#include "comms/CConnectCtrl.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CShotTimer.h"
#include "table/CTableCtrl.h"
#include "table/TableLobbyNeeds.h"
#include "lobby/CGameSerach.h"
#include "lobby/playerList/CPlayerList.h"
#include "money/CBet.h"
#include "money/CBetCtrl.h"
#include "comms/Profile.h"
#include "sim/Console.h"
#include "app/CCommonCtrl.h"
#include "table/CGameButtons.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// The registry with a user table and the shared controller, as after a login: the local
// player is "me" (slot 0), "ann" and "bob" are in the room, "ghost" is not.
class TableRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        // The login comes first: the registry is built from the program's table context, and
        // addUser writes into the user table reached through it.
        startLoggedInProgram("me", "Me");
        reg = std::make_shared<CTableCtrl>(ctx());
        // The context and the fixture share one registry, so a change made through either is seen
        // by both.
        ctx().tables = reg;
        addUser(0, "me", "Me");
        addUser(1, "ann", "Ann", 700);
        addUser(2, "bob", "Bob", 1500);
    }
    void TearDown() override { ShellFixture::resetProgramState(); }

    // The program's table-screen context: the local player, the shell, the registry and the
    // table screen are set and read through it.
    static TableContext& ctx() { return programTableContext(); }
    static Users& users() { return *ctx().users(); }

    User& addUser(int slot, const std::string& uid, const std::string& name, int vcash = 0) {
        User& u = users().users[static_cast<std::size_t>(slot)];
        // The user's idx differs from his slot on purpose. Ann has idx 101 in slot 1, and
        // GetPlayerIdx is expected to answer 1, so the query gives the slot.
        u.idx = 100 + slot;
        u.uid = uid;
        u.name = name;
        u.vcash = vcash;
        return u;
    }
    User& me() { return users().users[0]; }
    CTable& table(int i) { return reg->m_tables[static_cast<std::size_t>(i)]; }
    void seat(int t, const std::optional<std::string>& seat0, const std::optional<std::string>& seat1) {
        // Writes the record directly, past the rule that a taken seat keeps its player. The user
        // table is not told, so a user's seatIdx can differ from the seat set here.
        table(t).seat1P_uid = seat0;
        table(t).seat2P_uid = seat1;
    }
    // The local player at table t in that seat (-1 watching), on the table screen.
    void placeMe(int t, int seatIdx) {
        // The local player's place is kept in two spots and both are needed. The turn queries read
        // the user record, while GetGameType, CheckHostOurself and FindGameTable go by myTableIdx.
        // The seats of the table record stay as they are, so a test that needs them filled calls
        // seat() too.
        me().tableIdx = t;
        me().seatIdx = seatIdx;
        Program::commonCtrl->myTableIdx = t;
    }

    std::shared_ptr<CTableCtrl> reg;
};

TEST_F(TableRegistry, HoldsFiftyRecordsAndTheEightBallRules) {
    EXPECT_EQ(reg->MAX_TABLES, 50);
    ASSERT_EQ(reg->m_tables.size(), 50u);
    EXPECT_TRUE(reg->rulesCtrl);
    // With a default of 0, a cleared table goes back to game type 0.
    for (const CTable& t : reg->m_tables) EXPECT_EQ(t.gameTypeDefault, 0);
}

// -- an index out of range ---------------------------------------------------------------------

TEST_F(TableRegistry, QueriesOutOfRangeGiveTheirFixedAnswers) {
    // The records run from 0 to 49, so 50 is the first index past the end. The value -1 is the
    // lobby, and 1 << 30 is far outside.
    for (int bad : {50, -2, -1, 1 << 30}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(reg->GameStarted(bad));
        EXPECT_EQ(reg->GetBet(bad), 0);
        EXPECT_EQ(reg->GetRaceTo(bad), 1);
        EXPECT_TRUE(reg->GetSimEnd(bad));
        // The answer -1 sets a bad index apart from a new record, whose SimEndIdx is 0.
        EXPECT_EQ(reg->GetSimEndIdx(bad), -1);
        EXPECT_FALSE(reg->GetTurn(bad));
        EXPECT_FALSE(reg->SeatAvailable(bad));
        EXPECT_EQ(reg->SeatAvailableIdx(bad), -1);
        // A bad table counts as taken, in line with SeatAvailable above, so nobody is led to sit
        // there. At a valid table a wrong seat index gives false instead.
        EXPECT_TRUE(reg->Seated(bad, 0));
        EXPECT_FALSE(reg->GetPlayer(bad, 0));
        EXPECT_EQ(reg->GetPlayerIdx(bad, 0), -1);
        // For a bad table the status is -1, for a valid table without a player in that seat it is
        // 0.
        EXPECT_EQ(reg->GetPlayerSearchGameStatus(bad, 0), -1);
        EXPECT_EQ(reg->GetPlayerVCash(bad, 0), 0);
        // The range check has to come before the record's own test, because a record without a
        // host answers true to an absent id.
        EXPECT_FALSE(reg->CheckHost(bad, std::nullopt));
        EXPECT_FALSE(reg->StartPressed(bad, 0, true));
        EXPECT_EQ(reg->GetTable(bad), nullptr);
    }
}

TEST_F(TableRegistry, UpdatesOutOfRangeChangeNothing) {
    for (int bad : {50, -2}) {
        reg->SetBet(bad, 999);
        reg->SetSimEnd(bad, false);
        reg->SetSimEndIdx(bad, 7);
        reg->UpdateTurn(bad, false);
        reg->UpdateStartNames(bad, "x", "y");
        reg->UpdateStarted(bad, 1, 1);
        reg->StartPressed(bad, 0, true);
        reg->UpdateHost(bad, "ann");
        reg->UpdatePractice(bad, 1);
        reg->UpdateTableSitData("ann", bad, 0);
        reg->UpdateTableStandData("ann", bad, 0);
        reg->ResetForGameOver(bad);
        reg->ResetForMatchOver(bad);
        reg->ResetBet(bad);
    }
    // All records are checked, since an index that was wrapped or clamped could have landed in any
    // of them.
    for (const CTable& t : reg->m_tables) {
        EXPECT_EQ(t.bet, 10);
        EXPECT_TRUE(t.bSimEnd);
        EXPECT_EQ(t.SimEndIdx, 0);
        EXPECT_TRUE(t.bTurn1PStart);
        EXPECT_FALSE(t.P1StartName);
        EXPECT_FALSE(t.bGameStarted);
        EXPECT_FALSE(t.host_uid);
        EXPECT_EQ(t.practice, 0);
        EXPECT_FALSE(t.seat1P_uid);
    }
    // The stand was sent after the sit and would have left -1 in seatIdx. The 0 shows that it did
    // not get as far as the user table.
    EXPECT_EQ(users().users[1].seatIdx, 0) << "the user table is untouched too";
}

// A leave carries table -1, and a forged game-over or match-end any index: the resets they
// drive report it and touch no record.
TEST_F(TableRegistry, ResetsAndHostChecksOutOfRangeAreReported) {
    TraceCapture trace;
    reg->ResetForMatchOver(-1);
    reg->ResetForGameOver(50);
    EXPECT_FALSE(reg->CheckHost(77, "ann"));
    EXPECT_TRUE(trace.contains("CTableCtrl.ResetForMatchOver: table index out of range: -1"));
    EXPECT_TRUE(trace.contains("CTableCtrl.ResetForGameOver: table index out of range: 50"));
    EXPECT_TRUE(trace.contains("CTableCtrl.CheckHost: table index out of range: 77"));

    // The lines gathered so far would make the check for silence below fail.
    trace.lines.clear();
    EXPECT_FALSE(reg->CheckHost(-1, "ann"));
    EXPECT_TRUE(trace.lines.empty()) << "the lobby is a normal place to ask from";

    // GetGameType takes no index and reads the local player's table, so the bad value has to be
    // put there. The answer falls back to 0.
    Program::commonCtrl->myTableIdx = 60;
    EXPECT_EQ(reg->GetGameType(), 0);
    EXPECT_TRUE(trace.contains("CTableCtrl.GetGameType: table index out of range: 60"));
}

// -- queries on one table --------------------------------------------------------------------------

TEST_F(TableRegistry, SeatQueriesAnswerForSeatsZeroAndOneOnly) {
    seat(4, "ann", std::nullopt);
    EXPECT_TRUE(reg->Seated(4, 0));
    EXPECT_FALSE(reg->Seated(4, 1));
    EXPECT_FALSE(reg->Seated(4, 2));
    EXPECT_TRUE(reg->SeatAvailable(4));
    // The answer is a seat index and not a count: seat 0 is taken, so the free one is 1.
    EXPECT_EQ(reg->SeatAvailableIdx(4), 1);

    EXPECT_EQ(reg->GetPlayer(4, 0), "Ann");
    EXPECT_EQ(reg->GetPlayerIdx(4, 0), 1);
    EXPECT_EQ(reg->GetPlayerVCash(4, 0), 700);
    // A free seat and a seat index that does not exist get the same answers: no name, slot -1, and
    // 0 for status and money.
    for (int s : {1, 2, -1}) {
        SCOPED_TRACE(s);
        EXPECT_FALSE(reg->GetPlayer(4, s));
        EXPECT_EQ(reg->GetPlayerIdx(4, s), -1);
        EXPECT_EQ(reg->GetPlayerSearchGameStatus(4, s), 0);
        EXPECT_EQ(reg->GetPlayerVCash(4, s), 0);
    }

    seat(4, "ann", "ghost");
    EXPECT_FALSE(reg->SeatAvailable(4));
    EXPECT_EQ(reg->SeatAvailableIdx(4), -1);
    // A free seat gives no value, while a taken seat with an unknown id gives empty text. A caller
    // can therefore tell the two apart, though the slot is -1 for both.
    EXPECT_EQ(reg->GetPlayer(4, 1), "") << "a seated id the user table does not hold";
    EXPECT_EQ(reg->GetPlayerIdx(4, 1), -1);

    seat(4, std::nullopt, "bob");
    EXPECT_EQ(reg->SeatAvailableIdx(4), 0);
}

TEST_F(TableRegistry, UpdateStartedSetsEachSeatAndStartsOnlyOnTwoOnes) {
    // Each number stands for one seat, and only 1 counts as pressed: the pair 1, 2 becomes true,
    // false and starts nothing.
    reg->UpdateStarted(3, 1, 2);
    EXPECT_EQ(table(3).bPressedStart, (std::array<bool, 2>{true, false}));
    EXPECT_FALSE(table(3).bGameStarted);
    EXPECT_FALSE(reg->GameStarted(3));
    reg->UpdateStarted(3, 1, 1);
    EXPECT_EQ(table(3).bPressedStart, (std::array<bool, 2>{true, true}));
    EXPECT_TRUE(table(3).bGameStarted);
    EXPECT_TRUE(reg->GameStarted(3));
}

TEST_F(TableRegistry, StartPressedStartsTheGameWhenBothSeatsHavePressed) {
    seat(2, "ann", "bob");
    // The result tells whether both seats have now pressed, so the first press alone gives false.
    EXPECT_FALSE(reg->StartPressed(2, 0, true));
    EXPECT_FALSE(table(2).bGameStarted);
    EXPECT_TRUE(reg->StartPressed(2, 1, true));
    EXPECT_TRUE(table(2).bGameStarted);
    // The names are looked up in the user table from the seated ids at the moment the game starts.
    // They were not set before.
    EXPECT_EQ(table(2).P1StartName, "Ann");
    EXPECT_EQ(table(2).P2StartName, "Bob");

    // A seat other than 0 and 1 changes no flag but still reports the started game, and
    // takes the names again.
    table(2).P1StartName = "old";
    EXPECT_TRUE(reg->StartPressed(2, 2, true));
    EXPECT_EQ(table(2).P1StartName, "Ann");

    // Taking a press back does not stop a started game.
    EXPECT_FALSE(reg->StartPressed(2, 1, false));
    EXPECT_TRUE(table(2).bGameStarted);
    // GameStarted follows the two press flags and not bGameStarted: with true, false it answers no
    // while the record's own flag is still set.
    EXPECT_FALSE(reg->GameStarted(2));
}

TEST_F(TableRegistry, TheNextBreakerTakesTheTurnOnlyAtTheNextReset) {
    // UpdateTurn writes only the breaker for the next rack. The turn of the running rack stays
    // true until a reset copies the breaker's flag into it.
    reg->UpdateTurn(6, false);
    EXPECT_FALSE(table(6).bTurn1PStart);
    EXPECT_TRUE(reg->GetTurn(6));
    reg->ResetForGameOver(6);
    EXPECT_FALSE(reg->GetTurn(6));

    reg->UpdateTurn(6, true);
    // Set against the breaker, so the true below has to come from the reset.
    table(6).bTurn1P = false;
    reg->ResetForMatchOver(6);
    EXPECT_TRUE(reg->GetTurn(6));
}

TEST_F(TableRegistry, SimpleSettersWriteTheirField) {
    reg->SetBet(9, 250);
    reg->SetSimEnd(9, false);
    reg->SetSimEndIdx(9, 12);
    // A name may be absent, and is then stored as no value and not as empty text.
    reg->UpdateStartNames(9, "A", std::nullopt);
    EXPECT_EQ(reg->GetBet(9), 250);
    EXPECT_FALSE(reg->GetSimEnd(9));
    EXPECT_EQ(reg->GetSimEndIdx(9), 12);
    EXPECT_EQ(table(9).P1StartName, "A");
    EXPECT_FALSE(table(9).P2StartName);
}

// -- searches ----------------------------------------------------------------------------------------

TEST_F(TableRegistry, FindEmptyTableLooksAtTheSeatsAlone) {
    // Tables 0 to 2 have only the first seat taken and table 3 only the second, so a search that
    // looked at one seat would stop too early. Table 4 is the first with both free, and its host
    // and practice flag do not count.
    for (int i = 0; i < 3; ++i) seat(i, "ann", std::nullopt);
    seat(3, std::nullopt, "bob");
    table(4).practice = 1;
    table(4).host_uid = "ann";
    EXPECT_EQ(reg->FindEmptyTable(), 4);
    // One taken seat at every table is enough to leave no empty one, and the search then answers
    // -1.
    for (CTable& t : reg->m_tables) t.seat1P_uid = "x";
    EXPECT_EQ(reg->FindEmptyTable(), -1);
}

TEST_F(TableRegistry, FindGameTableSkipsMyTableAndStrangers) {
    users().users[1].searchGameStatus = 1;  // ann searches
    seat(1, "ghost", std::nullopt);  // not in the room, whatever it searches
    seat(2, std::nullopt, "ann");
    seat(5, "ann", std::nullopt);
    // Ann searches and sits at tables 2 and 5. With 2 as the local player's own table the search
    // passes over it and finds 5. With -1 no table is left out and the lower index wins.
    Program::commonCtrl->myTableIdx = 2;
    EXPECT_EQ(reg->FindGameTable(), 5);
    Program::commonCtrl->myTableIdx = -1;
    EXPECT_EQ(reg->FindGameTable(), 2) << "seat 1 counts as well";
    // Only status 1 counts as searching. With 2 neither of Ann's tables is offered.
    users().users[1].searchGameStatus = 2;
    EXPECT_EQ(reg->FindGameTable(), -1);
}

// -- the local player -----------------------------------------------------------------------------------

struct TurnCase {
    const char* name;
    int userTable, seatIdx;
    bool started;
    int practice;
    bool turn1P;
    bool myTurn, myTurnPractice;
};

class TableRegistryTurn : public TableRegistry, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TableRegistryTurn, FollowsTheUserRecordsTableAndSeat) {
    const TurnCase& c = GetParam();
    // myTableIdx is not touched here, so the expected answers have to come from the user record.
    me().tableIdx = c.userTable;
    me().seatIdx = c.seatIdx;
    // For the lobby and for index 50 there is no record to prepare. GetTable gives null, and both
    // queries must still answer false.
    if (CTable* t = reg->GetTable(c.userTable)) {
        // Only bGameStarted is set and the press flags stay false, so MyTurn goes by the record's
        // flag, unlike GameStarted.
        t->bGameStarted = c.started;
        t->practice = c.practice;
        t->bTurn1P = c.turn1P;
    }
    EXPECT_EQ(reg->MyTurn(), c.myTurn);
    EXPECT_EQ(reg->MyTurnPractice(), c.myTurnPractice);
}

// Player one's turn belongs to seat 0 and player two's to seat 1. The watcher row uses player
// two's turn on purpose: a test for "not seat 0" would hand the turn to seat -1. The practice row
// has no started game, so it answers yes to the practice query alone.
INSTANTIATE_TEST_SUITE_P(
    Turns, TableRegistryTurn,
    ::testing::Values(TurnCase{"SeatZeroOnPlayerOnesTurn", 7, 0, true, 0, true, true, false},
                      TurnCase{"SeatOneOnPlayerOnesTurn", 7, 1, true, 0, true, false, false},
                      TurnCase{"SeatOneOnPlayerTwosTurn", 7, 1, true, 0, false, true, false},
                      TurnCase{"WatcherNeverHasTheTurn", 7, -1, true, 1, false, false, false},
                      TurnCase{"GameNotStarted", 7, 0, false, 0, true, false, false},
                      TurnCase{"PracticeTable", 7, 0, false, 1, true, false, true},
                      TurnCase{"InTheLobby", -1, 0, true, 1, true, false, false},
                      TurnCase{"TableOutOfRange", 50, 0, true, 1, true, false, false}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST_F(TableRegistry, GameTypeAndHostOfMyTable) {
    EXPECT_EQ(reg->GetGameType(), 0);
    EXPECT_FALSE(reg->CheckHostOurself());
    table(8).gameType = 1;
    table(8).host_uid = "me";
    // Both queries without an index follow this value, so from here on they answer for table 8.
    Program::commonCtrl->myTableIdx = 8;
    EXPECT_EQ(reg->GetGameType(), 1);
    EXPECT_TRUE(reg->CheckHostOurself());
    EXPECT_TRUE(reg->CheckHost(8, "me"));
    EXPECT_FALSE(reg->CheckHost(8, "ann"));
    table(8).host_uid = "ann";
    EXPECT_FALSE(reg->CheckHostOurself());
}

// -- joins, sits and stands --------------------------------------------------------------------------------

TEST_F(TableRegistry, JoinDataMovesTheUserBetweenTablesAndTheLobby) {
    reg->UpdateTableJoinData("ann", 12);
    EXPECT_EQ(users().TableIdx("ann"), 12);
    // Here -1 is a valid target, the lobby. The values -2 and 50 are neither lobby nor table, so
    // after them Ann is still at table 12.
    reg->UpdateTableJoinData("ann", -1);
    EXPECT_EQ(users().TableIdx("ann"), -1);
    reg->UpdateTableJoinData("ann", 12);
    reg->UpdateTableJoinData("ann", -2);
    reg->UpdateTableJoinData("ann", 50);
    EXPECT_EQ(users().TableIdx("ann"), 12);
}

TEST_F(TableRegistry, SitDataSeatsTheUserAndKeepsATakenSeat) {
    reg->UpdateTableSitData("ann", 3, 0);
    EXPECT_EQ(table(3).seat1P_uid, "ann");
    EXPECT_EQ(users().users[1].seatIdx, 0);
    // The server contradicting the client: the record keeps its player, the user table
    // follows the server.
    reg->UpdateTableSitData("bob", 3, 0);
    EXPECT_EQ(table(3).seat1P_uid, "ann");
    EXPECT_EQ(users().users[2].seatIdx, 0);
}

TEST_F(TableRegistry, SitDataForASeatOtherThanZeroOrOneIsReportedAndIgnored) {
    TraceCapture trace;
    // The registry has to stop these itself, because the record's UpdateSit takes every index but
    // 0 as seat 1 and would seat Ann there.
    for (int bad : {-1, 2, 5}) reg->UpdateTableSitData("ann", 3, bad);
    EXPECT_FALSE(table(3).seat1P_uid);
    EXPECT_FALSE(table(3).seat2P_uid);
    // This is the value she started with. A seat index that got through would have left -1, 2 or
    // 5.
    EXPECT_EQ(users().users[1].seatIdx, 0);
    EXPECT_TRUE(trace.contains("CTableCtrl.UpdateTableSitData: seat index out of range: 5"));
}

TEST_F(TableRegistry, TheLastStandClearsTheMatchButKeepsBetAndHost) {
    reg->UpdateTableSitData("ann", 5, 0);
    reg->UpdateTableSitData("bob", 5, 1);
    CTable& t = table(5);
    t.host_uid = "ann";
    t.bet = 300;
    // Neither this nor the values below are those of a new record, so the second stand has
    // something to clear.
    t.gameType = 3;
    t.raceTo = 4;
    t.bCallShots = true;
    t.racksP1 = 2;

    reg->UpdateTableStandData("ann", 5, 0);
    EXPECT_FALSE(t.seat1P_uid);
    EXPECT_EQ(t.seat2P_uid, "bob");
    EXPECT_EQ(t.raceTo, 4) << "one player left: nothing is cleared";
    EXPECT_EQ(users().users[1].seatIdx, -1);

    // This stand empties the last seat, and only then is the record cleared. The game type goes
    // from 3 to the default 0 and the race from 4 to 1, while bet and host are outside what a
    // clear touches.
    reg->UpdateTableStandData("bob", 5, 1);
    EXPECT_FALSE(t.seat2P_uid);
    EXPECT_EQ(t.gameType, 0);
    EXPECT_EQ(t.raceTo, 1);
    EXPECT_FALSE(t.bCallShots);
    EXPECT_EQ(t.racksP1, 0);
    EXPECT_EQ(t.bet, 300);
    EXPECT_EQ(t.host_uid, "ann");
}

TEST_F(TableRegistry, AStandForSomeoneNotSeatedUnseatsNobody) {
    seat(5, "ann", "bob");
    TraceCapture trace;
    reg->UpdateTableStandData("ghost", 5, 1);
    EXPECT_EQ(table(5).seat1P_uid, "ann");
    EXPECT_EQ(table(5).seat2P_uid, "bob");
    // The stand is traced even when it frees no seat. The message names seat 1, where Bob sits,
    // but the id matches neither player, so the index alone unseats nobody.
    EXPECT_TRUE(trace.contains("CTableCtrl.UpdateTableStandData: TableCtrl -> UpdateTableStandData, uid: ghost"));
    EXPECT_TRUE(trace.contains("CTableCtrl.UpdateTableStandData: -> UpdateTableStandData - seatIdx: 1"));
}

TEST_F(TableRegistry, ResetAllReturnsEveryRecordToItsFirstState) {
    // The first, a middle and the last record are changed, so a loop that misses either end would
    // be noticed.
    for (int i : {0, 25, 49}) {
        seat(i, "ann", "bob");
        table(i).bet = 90;
        table(i).SimEndIdx = 4;
        table(i).practice = 1;
    }
    reg->ResetAll();
    for (const CTable& t : reg->m_tables) {
        EXPECT_FALSE(t.seat1P_uid);
        EXPECT_FALSE(t.seat2P_uid);
        EXPECT_EQ(t.bet, 10);
        EXPECT_EQ(t.SimEndIdx, 0);
        EXPECT_EQ(t.practice, 0);
    }
}

TEST_F(TableRegistry, EveryConnectionStartsFromFreshTables) {
    auto link = std::make_shared<TableRecordingLink>();
    // The factory is shared by all connection controllers. It hands out a socket on the recording
    // link, so the test opens no real connection, and the copy of the pointer in the lambda keeps
    // the link alive.
    CConnectCtrl::socketFactory = [link](const std::string& host, int port) {
        return MySocket::create(link, host, port);
    };
    seat(3, "ann", "bob");
    table(3).bet = 400;
    CConnectCtrl connect;
    // The context is set before connecting, so that the controller has the program's state to work
    // on.
    connect.setContext(&programAreas().comms->context);
    connect.ConnectToServer("127.0.0.1", 1722);
    // Emptied before the checks, so a later test does not get a socket on this test's link.
    CConnectCtrl::socketFactory = {};
    EXPECT_FALSE(table(3).seat1P_uid);
    EXPECT_EQ(table(3).bet, 10);
}

// -- the local player's table screen ------------------------------------------------------------------------
// The refreshes reach the table screen's bet panel, shot clock and game buttons, which the
// fixture gives it here in their plain form.
class TableRegistryScreen : public TableRegistry {
protected:
    void SetUp() override {
        // The base has to run first, because the parts built below take the context and the areas
        // it prepares.
        TableRegistry::SetUp();
        Program::commonCtrl->gameSearch = std::make_shared<CGameSerach>(programAreas().lobby);
        gameCtrl = std::make_shared<CGameCtrl>(ctx());
        ctx().game = gameCtrl;
        gameCtrl->betDlg = std::make_shared<CBetCtrl>(*Main::areas->money, 3);
        gameCtrl->shotTimer = std::make_shared<CShotTimer>(ctx());
        // Hidden at the start, so a visible clock in a test is the result of the update under
        // test.
        gameCtrl->shotTimer->setVisible(false);
        if (!gameCtrl->console) gameCtrl->console = std::make_shared<Console>();
        gameCtrl->tableView->gameButtons = std::make_shared<CGameButtons>(ctx());
        // Every test starts with the bet panel closed. A bEventListeners of 1 then means that
        // betting was opened, and 0 that it is locked.
        bet().RemoveEventListeners();
    }
    void TearDown() override {
        // The fixture gives up its own pointer before the program state is reset, so it does not
        // keep the controller alive past that.
        gameCtrl.reset();
        TableRegistry::TearDown();
    }
    CBet& bet() { return *gameCtrl->betDlg->_betDisp; }
    CShotTimer& clock() { return *gameCtrl->shotTimer; }

    std::shared_ptr<CGameCtrl> gameCtrl;
};

TEST_F(TableRegistryScreen, PracticeAtMyTableRunsTheClockAndLocksTheBet) {
    placeMe(4, 0);
    // The panel is opened and the clock set to 12 first, so that both the lock and the restart at
    // SHOT_TIME can be seen.
    bet().AddEventListeners();
    clock().shotTime = 12;
    reg->UpdatePractice(4, 1);
    EXPECT_EQ(table(4).practice, 1);
    EXPECT_EQ(bet().bEventListeners, 0);
    EXPECT_EQ(clock().shotTime, clock().SHOT_TIME);
    EXPECT_TRUE(clock().timer_seconds->running());
    EXPECT_TRUE(clock().visible());
    EXPECT_FALSE(gameCtrl->tableView->gameButtons->bOn);

    reg->UpdatePractice(4, 0);
    EXPECT_EQ(table(4).practice, 0);
    EXPECT_EQ(bet().bEventListeners, 1) << "no game started: betting opens again";
    EXPECT_FALSE(clock().timer_seconds->running());
    EXPECT_FALSE(clock().visible());
}

TEST_F(TableRegistryScreen, PracticeEndingInAStartedGameKeepsTheBetLocked) {
    placeMe(4, 0);
    // Two press flags are enough to count as a started game here, although bGameStarted is not
    // set. The panel was closed in SetUp and must not be opened when practice ends.
    table(4).bPressedStart = {true, true};
    reg->UpdatePractice(4, 0);
    EXPECT_EQ(bet().bEventListeners, 0);
}

TEST_F(TableRegistryScreen, PracticeAtAnotherTableOnlySetsItsRecord) {
    placeMe(4, 0);
    // The local player is at table 4, so the message for table 9 must not start his clock or
    // switch off his buttons.
    reg->UpdatePractice(9, 1);
    EXPECT_EQ(table(9).practice, 1);
    EXPECT_FALSE(clock().timer_seconds->running());
    EXPECT_FALSE(clock().visible());
    EXPECT_TRUE(gameCtrl->tableView->gameButtons->bOn);
}

TEST_F(TableRegistryScreen, StartingMyGameLocksTheBetPanel) {
    placeMe(2, 0);
    seat(2, "me", "ann");
    bet().AddEventListeners();
    reg->StartPressed(2, 0, true);
    // One press starts no game, so betting stays open until the second seat has pressed.
    EXPECT_EQ(bet().bEventListeners, 1);
    reg->StartPressed(2, 1, true);
    EXPECT_EQ(bet().bEventListeners, 0);
}

TEST_F(TableRegistryScreen, AFullTableEndsMySearchAndOpensTheBet) {
    placeMe(3, 0);
    me().searchGameStatus = 1;
    // The sit opens the panel that SetUp had closed. The search goes on, since seat 1 is still
    // free.
    reg->UpdateTableSitData("me", 3, 0);
    EXPECT_EQ(me().searchGameStatus, 1) << "a free seat left: still searching";
    EXPECT_EQ(bet().bEventListeners, 1);
    // Another player's sit fills the table, and that is what ends the local player's search and
    // hides its window.
    reg->UpdateTableSitData("ann", 3, 1);
    EXPECT_EQ(me().searchGameStatus, 0);
    EXPECT_FALSE(Program::commonCtrl->gameSearch->visible());
}

TEST_F(TableRegistryScreen, MyOwnStandLocksTheBet) {
    placeMe(3, 0);
    seat(3, "me", "ann");
    bet().AddEventListeners();
    // Someone else's stand leaves the panel open. Only the local player's own stand, by his id,
    // locks it.
    reg->UpdateTableStandData("ann", 3, 1);
    EXPECT_EQ(bet().bEventListeners, 1);
    reg->UpdateTableStandData("me", 3, 0);
    EXPECT_EQ(bet().bEventListeners, 0);
}

TEST_F(TableRegistryScreen, AMatchEndRedrawsTheGameButtons) {
    CGameButtons& buttons = *gameCtrl->tableView->gameButtons;
    // Compared with the count before, because the buttons may have been redrawn during set-up. The
    // reset for -1 must add no redraw.
    const int before = buttons.updates;
    reg->ResetForMatchOver(3);
    EXPECT_EQ(buttons.updates, before + 1);
    reg->ResetForMatchOver(-1);
    EXPECT_EQ(buttons.updates, before + 1);
}

TEST_F(TableRegistryScreen, ResetBetPutsMyPanelBackToTenCents) {
    bet().ResetBet(0, 500);
    // A bad index must leave the panel alone as well as the records, so the agreed bet stays at
    // 500.
    reg->ResetBet(50);
    EXPECT_EQ(bet().betAgreed, 500);
    // The local player was not placed at table 3, and the panel still goes back to 10: this reset
    // does not depend on where he is.
    reg->ResetBet(3);
    EXPECT_EQ(bet().betAgreed, 10);
}

// A host change comes to the lobby with the table's seats (a table's details) or a player's
// move (a join, an exit), never alone: the list reads its host marks from the registry then.
void hostChanged(TableContext& c, int table, const std::optional<std::string>& host) {
    // The registry is updated first. If the list were told earlier, it would draw its marks from
    // the old host.
    c.tables->UpdateHost(table, host);
    // The result is used without a null test, so the index has to be one of the fifty tables.
    const CTable& t = *c.tables->GetTable(table);
    c.lobby.tableSeatsChanged(table, t.seat1P_uid, t.seat2P_uid);
}

// The player list marks the host with "*": when the host changes, the previous host's row
// loses the mark and the new host's row gains it.
TEST_F(TableRegistryScreen, HostChangeMovesThePlayerListsHostMark) {
    ASSERT_TRUE(Program::commonCtrl->playerList);
    CPlayerList& list = *Program::commonCtrl->playerList;
    // The last argument is the table's index, counted from 0, while the row's text counts from 1:
    // index 6 reads "tbl 7".
    list.Add("ann", 1, "Ann", 1200, 0, 1, "male", 6);
    list.Add("bob", 2, "Bob", 1200, 0, 1, "male", 6);
    hostChanged(ctx(), 6, "ann");
    EXPECT_EQ(list.TableText("ann"), "tbl 7*");
    hostChanged(ctx(), 6, "bob");
    EXPECT_EQ(table(6).host_uid, "bob");
    EXPECT_EQ(list.TableText("ann"), "tbl 7");
    EXPECT_EQ(list.TableText("bob"), "tbl 7*");
    // Taking the host away must clear Bob's mark, though no new host's row is there to gain one.
    hostChanged(ctx(), 6, std::nullopt);
    EXPECT_EQ(list.TableText("bob"), "tbl 7");
    EXPECT_FALSE(table(6).host_uid);
}

// A host change names players listed at another table: the previous host who
// has moved on, or a next host who is elsewhere by now. Their rows stay at their own tables.
TEST_F(TableRegistryScreen, AHostChangeLeavesTheRowsOfPlayersAtOtherTablesWhereTheyAre) {
    ASSERT_TRUE(Program::commonCtrl->playerList);
    CPlayerList& list = *Program::commonCtrl->playerList;
    list.Add("ann", 1, "Ann", 1200, 0, 1, "male", 2);
    list.Add("bob", 2, "Bob", 1200, 0, 1, "male", 6);
    // Written straight into the record, so Ann hosts table 6 while her row is at index 2. The next
    // change then names a previous host who sits elsewhere.
    table(6).host_uid = "ann";
    hostChanged(ctx(), 6, "bob");
    EXPECT_EQ(list.TableText("ann"), "tbl 3") << "the previous host's row followed the table he left";
    EXPECT_EQ(list.TableText("bob"), "tbl 7*");
    // Now the next host is the one elsewhere. Bob loses his mark, and Ann's row gains none,
    // because the table she is listed at is not the one she hosts.
    hostChanged(ctx(), 6, "ann");
    EXPECT_EQ(list.TableText("ann"), "tbl 3") << "the next host's row was moved to a table he is not at";
    EXPECT_EQ(list.TableText("bob"), "tbl 7");
}

} // namespace
