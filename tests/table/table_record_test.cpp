// The table record: what each reset clears and keeps, seats, stands and the host test.
#include "table/CTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

// A record with every field away from its first value, so a reset shows what it touches.
CTable busyTable(std::int32_t gameTypeDefault = 0) {
    CTable t(gameTypeDefault);
    t.seat1P_uid = "a";
    t.seat2P_uid = "b";
    t.host_uid = "a";
    t.bPressedStart = {true, true};
    // The breaker flag and the current turn hold opposite values, so a reset that hands the turn
    // to the breaker shows as bTurn1P going from true to false.
    t.bTurn1PStart = false;
    t.bTurn1P = true;
    t.bSimEnd = false;
    t.bGameStarted = true;
    t.bRackWon = true;
    t.bTurnAnswered = true;
    t.SimEndIdx = 9;
    t.practice = 1;
    t.P1StartName = "Ann";
    t.P2StartName = "Bob";
    t.bet = 500;
    t.bCallShots = true;
    t.raceTo = 5;
    t.racksP1 = 2;
    t.racksP2 = 3;
    // Set after construction, so it differs from the record's default of 0. A reset that restores
    // the default turns 2 into 0, and one that keeps the chosen game leaves 2.
    t.gameType = 2;
    return t;
}

// One row of the reset table: reset makes a single call on a busy record, and expect checks both
// what changed and what had to stay. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct ResetCase {
    const char* name;
    std::function<void(CTable&)> reset;
    std::function<void(const CTable&)> expect;
};

class TableRecordReset : public ::testing::TestWithParam<ResetCase> {};

TEST_P(TableRecordReset, ChangesOnlyItsOwnFields) {
    // Each case starts from its own busy record, so no reset sees what another one left behind.
    CTable t = busyTable();
    GetParam().reset(t);
    GetParam().expect(t);
    // Every reset ends the holds on the shot: a won rack's, and an answer's that waits for the
    // server's turn message, whichever rack or connection they belonged to.
    EXPECT_FALSE(t.bRackWon);
    EXPECT_FALSE(t.bTurnAnswered);
}

// The resets differ in reach. ResetGame prepares the next rack and leaves the score, ResetMatch
// also drops the score, the names and the start presses, Clear goes on to the match settings, and
// ResetAll empties the seats and the host as well. A field added to CTable needs a decision for
// each of them, and a line here to hold it.
INSTANTIATE_TEST_SUITE_P(
    Resets, TableRecordReset,
    ::testing::Values(
        ResetCase{"ResetGame", [](CTable& t) { t.ResetGame(); },
                  [](const CTable& t) {
                      EXPECT_FALSE(t.bTurn1P) << "the breaker's turn";
                      EXPECT_TRUE(t.bSimEnd);
                      EXPECT_EQ(t.SimEndIdx, 0);
                      // Kept: the match goes on.
                      EXPECT_EQ(t.bPressedStart, (std::array<bool, 2>{true, true}));
                      EXPECT_TRUE(t.bGameStarted);
                      EXPECT_EQ(t.P1StartName, "Ann");
                      EXPECT_EQ(t.racksP1, 2);
                      EXPECT_EQ(t.racksP2, 3);
                      EXPECT_EQ(t.raceTo, 5);
                      EXPECT_EQ(t.seat1P_uid, "a");
                  }},
        ResetCase{"ResetMatch", [](CTable& t) { t.ResetMatch(); },
                  [](const CTable& t) {
                      EXPECT_EQ(t.bPressedStart, (std::array<bool, 2>{false, false}));
                      EXPECT_FALSE(t.bTurn1P);
                      EXPECT_TRUE(t.bSimEnd);
                      EXPECT_FALSE(t.bGameStarted);
                      EXPECT_EQ(t.SimEndIdx, 0);
                      EXPECT_FALSE(t.P1StartName);
                      EXPECT_FALSE(t.P2StartName);
                      EXPECT_EQ(t.racksP1, 0);
                      EXPECT_EQ(t.racksP2, 0);
                      // Kept: seats and settings.
                      EXPECT_TRUE(t.bCallShots);
                      EXPECT_EQ(t.raceTo, 5);
                      EXPECT_EQ(t.gameType, 2);
                      EXPECT_EQ(t.bet, 500);
                      EXPECT_EQ(t.seat2P_uid, "b");
                      EXPECT_EQ(t.practice, 1);
                  }},
        ResetCase{"Clear", [](CTable& t) { t.Clear(); },
                  [](const CTable& t) {
                      EXPECT_EQ(t.bPressedStart, (std::array<bool, 2>{false, false}));
                      // The turn goes to the breaker here too: bTurn1PStart is false in the busy
                      // record, so bTurn1P ends false and not at the true of a new record.
                      EXPECT_FALSE(t.bTurn1P);
                      EXPECT_FALSE(t.bGameStarted);
                      EXPECT_EQ(t.SimEndIdx, 0);
                      EXPECT_FALSE(t.bCallShots);
                      EXPECT_EQ(t.raceTo, 1);
                      EXPECT_EQ(t.racksP1, 0);
                      EXPECT_EQ(t.gameType, 0);
                      // Kept: host, bet and practice.
                      EXPECT_EQ(t.host_uid, "a");
                      EXPECT_EQ(t.bet, 500);
                      EXPECT_EQ(t.practice, 1);
                  }},
        ResetCase{"ResetAll", [](CTable& t) { t.ResetAll(); },
                  [](const CTable& t) {
                      EXPECT_FALSE(t.seat1P_uid);
                      EXPECT_FALSE(t.seat2P_uid);
                      EXPECT_FALSE(t.host_uid);
                      EXPECT_EQ(t.bPressedStart, (std::array<bool, 2>{false, false}));
                      // Here the breaker flag itself goes back to true, which the other cases do
                      // not check.
                      EXPECT_TRUE(t.bTurn1PStart);
                      EXPECT_EQ(t.SimEndIdx, 0);
                      EXPECT_EQ(t.practice, 0);
                      EXPECT_FALSE(t.P1StartName);
                      EXPECT_EQ(t.bet, 10);
                      EXPECT_FALSE(t.bCallShots);
                      EXPECT_EQ(t.raceTo, 1);
                      EXPECT_EQ(t.racksP2, 0);
                      EXPECT_EQ(t.gameType, 0);
                      // Left as they were, unlike a new record.
                      EXPECT_TRUE(t.bGameStarted);
                      EXPECT_TRUE(t.bTurn1P);
                      EXPECT_FALSE(t.bSimEnd);
                  }}),
    [](const ::testing::TestParamInfo<ResetCase>& info) { return std::string(info.param.name); });

// Without an argument the default game type is 0, so gameType starts there as well. The seats and
// the host hold no value, which is not the same as empty text.
TEST(TableRecord, ANewRecordHoldsTheFirstValues) {
    CTable t;
    EXPECT_FALSE(t.seat1P_uid);
    EXPECT_FALSE(t.seat2P_uid);
    EXPECT_FALSE(t.host_uid);
    EXPECT_TRUE(t.bTurn1P);
    EXPECT_TRUE(t.bTurn1PStart);
    EXPECT_TRUE(t.bSimEnd);
    EXPECT_FALSE(t.bGameStarted);
    EXPECT_EQ(t.bet, 10);
    EXPECT_EQ(t.raceTo, 1);
    EXPECT_EQ(t.gameType, 0);
}

TEST(TableRecord, ClearAndResetAllReturnToTheDefaultGameTypeOfTheRecord) {
    CTable t(3);
    EXPECT_EQ(t.gameType, 3);
    // gameType is moved off 3 before every reset, with a different number each time, so a 3
    // afterwards can only come from the stored default.
    t.gameType = 1;
    t.Clear();
    EXPECT_EQ(t.gameType, 3);
    t.gameType = 0;
    t.ResetAll();
    EXPECT_EQ(t.gameType, 3);
    t.gameType = 2;
    t.ResetMatch();
    EXPECT_EQ(t.gameType, 2) << "a match end keeps the game chosen";
}

TEST(TableRecord, SitTakesAFreeSeatAndATakenSeatKeepsItsPlayer) {
    CTable t;
    // The result tells whether the seat was free and is now taken. A refused sit changes nothing,
    // so "a" stays when "b" asks for the same seat.
    EXPECT_TRUE(t.UpdateSit("a", 0));
    EXPECT_FALSE(t.UpdateSit("b", 0));
    EXPECT_EQ(t.seat1P_uid, "a");
    // Every index but 0 addresses seat 1.
    EXPECT_TRUE(t.UpdateSit("b", 5));
    EXPECT_EQ(t.seat2P_uid, "b");
    // The index -1 also leads to seat 1, where "b" already sits, so "c" is refused.
    EXPECT_FALSE(t.UpdateSit("c", -1));
    EXPECT_EQ(t.seat2P_uid, "b");
}

// seat1 and expect1 stand for seat index 0, seat2 and expect2 for index 1. An absent value is a
// free seat.
struct StandCase {
    const char* name;
    CTable::Uid seat1, seat2, standing;
    CTable::Uid expect1, expect2;
};

class TableRecordStand : public ::testing::TestWithParam<StandCase> {};

// A stand empties only the seat that holds the id; a stranger's stand, which a stale or
// forged message may carry, leaves both seated players where they are.
TEST_P(TableRecordStand, EmptiesOnlyTheSeatHoldingTheId) {
    const StandCase& c = GetParam();
    // Exit and UpdateStand have to empty seats alike, so both run through the same expectations.
    // The record is built anew on each pass because the first stand has already changed the seats.
    for (bool viaExit : {false, true}) {
        CTable t;
        t.seat1P_uid = c.seat1;
        t.seat2P_uid = c.seat2;
        // The result is true even for a stranger, so it does not tell whether a seat was emptied.
        // The index handed to UpdateStand is 0 in all cases, yet the SeatOne case empties the
        // other seat: the id decides and not the index.
        EXPECT_TRUE(viaExit ? t.Exit(c.standing) : t.UpdateStand(c.standing, 0));
        EXPECT_EQ(t.seat1P_uid, c.expect1) << (viaExit ? "Exit" : "UpdateStand");
        EXPECT_EQ(t.seat2P_uid, c.expect2) << (viaExit ? "Exit" : "UpdateStand");
    }
}

// With "a" in both seats one stand frees index 0 and leaves index 1 taken, so a second stand would
// be needed to empty the table. Empty text is a present value and does not match a seat that holds
// none.
INSTANTIATE_TEST_SUITE_P(
    Stands, TableRecordStand,
    ::testing::Values(StandCase{"SeatZero", "a", "b", "a", std::nullopt, "b"},
                      StandCase{"SeatOne", "a", "b", "b", "a", std::nullopt},
                      StandCase{"SameIdInBothSeatsLeavesSeatZeroFirst", "a", "a", "a", std::nullopt, "a"},
                      StandCase{"Stranger", "a", "b", "z", "a", "b"},
                      StandCase{"EmptyTextIsNotAnEmptySeat", std::nullopt, "b", "", std::nullopt, "b"}),
    [](const ::testing::TestParamInfo<StandCase>& info) { return std::string(info.param.name); });

TEST(TableRecord, AnAbsentIdHostsOnlyATableWithoutHost) {
    CTable t;
    // Host and id are both absent and compare equal, so a caller without an id counts as the host
    // of a table that has none. Empty text is a value and does not match.
    EXPECT_TRUE(t.IsHost(std::nullopt));
    EXPECT_FALSE(t.IsHost(""));
    // From here on the absent id no longer matches, because the record holds a value.
    t.UpdateHost("a");
    EXPECT_TRUE(t.IsHost("a"));
    EXPECT_FALSE(t.IsHost(std::nullopt));
    EXPECT_FALSE(t.IsHost("b"));
}

} // namespace
