// The room's user table: look-ups that must find the live record and never a freed one, the
// records' bests and bit sets, and the game results with the lines the local player reads.
#include "base/Settings.h"
#include "comms/Users.h"
#include "support/RecordingHost.h"
#include "kit/Scheduler.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

// One row for the tests to seed, given as an aggregate: name, server index and uid come first, and
// a test spells out further fields only up to the last one it cares about. The defaults describe a
// player at no table (-1) whose inventory 0x10001 has bits 0 and 16 set, that is cue 0 and cloth
// 0.
struct NewUser {
    std::string name;
    int idx;
    std::string uid;
    int table = -1;
    int rating = 1200;
    int vcash = 100;
    int level = 1;
    int inventory = 0x10001;
    int highestStreak = 0;
};

// Returns what AddUser returns: the slot taken, or -1 when the table is full. The rating is passed
// twice, the second time as the highest rating, so a seeded player starts with his best equal to
// his present rating. The -1 after the table is the seat.
int add(Users& users, const NewUser& u) {
    return users.AddUser(u.name, u.idx, u.uid, u.table, -1, u.rating, u.vcash, 0, 0, 0, 0, u.highestStreak, 0, u.level,
                         0, 0, 0, u.inventory, u.rating, 0, 0, 0, 0, 1);
}

class UsersTable : public ::testing::Test {
protected:
    // The scheduler and the settings are shared by the whole process, so they are reset here as
    // well as in TearDown; a test then starts clean whatever ran before it.
    void SetUp() override {
        kit::Scheduler::instance().reset();
        Settings::resetForTest();
        users.setContext(&host.context());
    }
    void TearDown() override {
        Settings::resetForTest();
        kit::Scheduler::instance().releaseDeferred();
        kit::Scheduler::instance().reset();
    }
    std::vector<std::string> chat() const { return host.lines; }
    // Declared before the user table so that it is destroyed after it: the table was given the
    // address of this host's context.
    RecordingHost host;
    Users users;
};

// Neutral does not mean zero throughout: a missing index or table reads -1, a missing avatar reads
// 1, and GetUser and GetUID give nullopt where GetUserFromUID gives an empty string. Callers have
// to test for the value that belongs to the look-up they use.
TEST_F(UsersTable, AnEmptyTableAnswersTheNeutralValues) {
    EXPECT_EQ(users.GetUserIdxFromUID("x"), -1);
    EXPECT_EQ(users.GetUserFromUID("x"), "");
    EXPECT_EQ(users.GetUser(5), std::nullopt);
    EXPECT_EQ(users.GetUID("Ann"), std::nullopt);
    EXPECT_EQ(users.GetRatingFromUID("x"), 0);
    EXPECT_EQ(users.GetVCashFromUID("x"), 0);
    EXPECT_EQ(users.TableIdx("x"), -1);
    EXPECT_EQ(users.AvatarData("x"), 1);
    EXPECT_EQ(users.LoginType(5), 0);
    EXPECT_EQ(users.GetMyWins(), 0);
    EXPECT_TRUE(users.InLobby());
    // A free slot's empty uid is not a user.
    EXPECT_EQ(users.GetUserIdxFromUID(""), -1);
}

TEST_F(UsersTable, LookUpsFindTheFirstOccupiedSlotOfAUid) {
    ASSERT_EQ(add(users, {"Ann", 7, "a", 3, 1500, 900}), 0);
    ASSERT_EQ(add(users, {"Bob", 8, "b", 3, 1300, -50}), 1);
    // The same uid a second time, under another server index and at another table, so that the
    // look-ups below have to choose between slots 0 and 2.
    ASSERT_EQ(add(users, {"Ann2", 9, "a", 4}), 2);
    EXPECT_EQ(users.GetUserIdxFromUID("a"), 0);
    EXPECT_EQ(users.GetUserFromUID("b"), "Bob");
    EXPECT_EQ(users.GetUser(9), "Ann2");
    EXPECT_EQ(users.GetUID("Bob"), "b");
    EXPECT_EQ(users.GetRatingFromUID("a"), 1500);
    EXPECT_EQ(users.GetVCashFromUID("a"), 900);
    EXPECT_EQ(users.GetVCashFromUID("b"), 0) << "negative cash reads 0";
    EXPECT_EQ(users.GetTotalUsersAtTable(3), 2);
    // "a" counts as the local player here because it is the uid in slot 0; other tests put "me"
    // there and get the same treatment.
    EXPECT_TRUE(users.Myself("a"));
    EXPECT_FALSE(users.Myself("b"));

    // One RemoveUser frees every slot of that server index; the uid's later slot is found.
    users.RemoveUser(7);
    EXPECT_EQ(users.GetUserIdxFromUID("a"), 2);
    EXPECT_EQ(users.TableIdx("a"), 4);

    // Slot 0 was freed above, so there is no local player left to keep. Slot 2 goes too, although
    // it carries the uid that slot 0 had.
    users.RemoveAllOtherUsers();
    EXPECT_EQ(users.GetUserIdxFromUID("a"), -1);
    EXPECT_EQ(users.GetUserIdxFromUID("b"), -1);
}

TEST_F(UsersTable, RemoveAllOtherUsersKeepsTheLocalPlayer) {
    add(users, {"Me", 1, "me"});
    add(users, {"Bob", 2, "b"});
    users.RemoveAllOtherUsers();
    EXPECT_EQ(users.GetUserIdxFromUID("me"), 0);
    EXPECT_EQ(users.GetUserIdxFromUID("b"), -1);
    // Unlike RemoveAllOtherUsers, this clears slot 0 as well.
    users.RemoveAllUsers();
    EXPECT_EQ(users.GetUserIdxFromUID("me"), -1);
}

TEST_F(UsersTable, AFullTableDropsTheUser) {
    // Slots are handed out from the lowest free one, so user i lands in slot i. Server indexes and
    // uids are all distinct, which leaves the number of slots as the only limit met.
    for (int i = 0; i < Users::MAX_USERS; ++i) ASSERT_EQ(add(users, {"u", i, std::to_string(i)}), i);
    EXPECT_EQ(add(users, {"late", 999, "late"}), -1);
    EXPECT_EQ(users.GetUserIdxFromUID("late"), -1);
    // UpdateUser adds a user it can't find, so on a full table it has to hand back the same -1 as
    // AddUser and must not overwrite an occupied slot.
    EXPECT_EQ(users.UpdateUser("late", 999, "late", -1, -1, 1200, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x10001, 1200, 0,
                               0, 0, 0, 1),
              -1);
}

// A user who left keeps his uid in the freed slot; the avatar and seat operations must reach
// the user now in the room, not that stale copy.
TEST_F(UsersTable, AvatarAndSeatOperationsSkipFreedSlots) {
    add(users, {"Old", 1, "a"});
    // A value unlike the default 1 marks this record, so a read that reached the freed slot would
    // give 7 and a write to it would show in the last two checks.
    users.users[0].avatarData = 7;
    add(users, {"New", 2, "a"});
    users.RemoveUser(1);
    EXPECT_EQ(users.AvatarData("a"), 1);
    users.UpdateAvatar("a", 12);
    users.UpdateSeat("a", 1);
    users.UpdateTable("a", 20);
    EXPECT_EQ(users.users[1].avatarData, 12);
    EXPECT_EQ(users.users[1].seatIdx, 1);
    EXPECT_EQ(users.users[1].tableIdx, 20);
    EXPECT_EQ(users.users[0].avatarData, 7);
    EXPECT_EQ(users.users[0].tableIdx, -1);
}

TEST_F(UsersTable, UpdateUserRefreshesTheRecordInPlaceAndAddsOnlyWhenAbsent) {
    add(users, {"Ann", 1, "a", -1, 1200, 500});
    // Name and server index stay the same for both uids used below, so only the uid can decide
    // between refreshing a record and adding one. The highest rating passed is 1250.
    const auto update = [&](const std::string& uid, int rating, int vcash) {
        return users.UpdateUser("Ann", 1, uid, 5, 0, rating, vcash, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x10001, 1250, 0, 0,
                                0, 0, 1);
    };
    EXPECT_EQ(update("a", 1300, 700), 0);
    EXPECT_EQ(users.users[0].rating, 1300);
    // The best is the larger of the two figures sent: rating 1300 beats the stated best of 1250,
    // so 1300 is stored.
    EXPECT_EQ(users.users[0].highestRating, 1300);
    EXPECT_EQ(users.users[0].tableIdx, 5);
    EXPECT_EQ(users.users[1].idx, -1) << "no second slot for the same uid";
    // "c" has the name and server index of the user in slot 0 but another uid, so it is taken as
    // absent and gets slot 1.
    EXPECT_EQ(update("c", 1200, 0), 1);
}

TEST_F(UsersTable, BitsOfPurchasesAndLevels) {
    // Level 7 and an empty inventory: one level short of the 8 asked for below, and no ownership
    // bit set, so cloth 0 can only be owned by rule.
    add(users, {"Ann", 1, "a", -1, 1200, 1000, 7, 0});
    EXPECT_TRUE(users.PurchasedCloth(0, 0)) << "cloth 0 is always owned";
    EXPECT_FALSE(users.PurchasedCue(0, 0));
    EXPECT_FALSE(users.HasAccess(0, 8));
    users.users[0].level = 8;
    // The level needed is inclusive: 7 is refused, 8 is let in.
    EXPECT_TRUE(users.HasAccess(0, 8));

    EXPECT_TRUE(users.PurchaseCue(0, 3, 500));
    EXPECT_TRUE(users.PurchasedCue(0, 3));
    EXPECT_EQ(users.users[0].vcash, 500);
    // A refusal must come before the charge, so the cash still reads 500 afterwards.
    EXPECT_FALSE(users.PurchaseCue(0, 3, 500)) << "owned: refused";
    EXPECT_EQ(users.users[0].vcash, 500);
    EXPECT_TRUE(users.PurchaseCloth(0, 2, 800));
    EXPECT_TRUE(users.PurchasedCloth(0, 2));
    EXPECT_EQ(users.users[0].vcash, -300) << "a purchase may take the cash below 0";
    // Cues and cloths share one integer: cue n is bit n and cloth n is bit 16 + n. Cue 3 and cloth
    // 2 therefore give bits 3 and 18.
    EXPECT_EQ(users.users[0].inventory, (1 << 3) | (1 << 18));
    // Bit numbers are taken modulo 32: cue 35 is bit 3.
    EXPECT_TRUE(users.PurchasedCue(0, 35));

    // An item that isn't owned can't be chosen, and the cue in use stays as it was.
    EXPECT_FALSE(users.ChangeCue(0, 4));
    EXPECT_EQ(users.users[0].cueIdx, 0);
    EXPECT_TRUE(users.ChangeCue(0, 3));
    EXPECT_EQ(users.users[0].cueIdx, 3);
    EXPECT_TRUE(users.ChangeCloth(0, 2));
    EXPECT_EQ(users.users[0].clothIdx, 2);

    // Subtracting 1 from INT_MIN would be signed overflow, which is undefined behaviour; cue 5 is
    // not yet owned, so the purchase does get as far as the subtraction.
    users.users[0].vcash = INT_MIN;
    EXPECT_TRUE(users.PurchaseCue(0, 5, 1)) << "held at the bottom instead of overflowing";
    EXPECT_EQ(users.users[0].vcash, INT_MIN);
}

TEST_F(UsersTable, SlotArgumentsOutOfRangeChangeNothing) {
    // One below the first slot, one past the last, and the largest int. Cloth 0 and level 0 would
    // pass for a real user, so their refusal here must come from the check on the slot.
    for (int slot : {-1, Users::MAX_USERS, INT_MAX}) {
        EXPECT_FALSE(users.HasAccess(slot, 0));
        EXPECT_FALSE(users.PurchasedCue(slot, 0));
        EXPECT_FALSE(users.PurchasedCloth(slot, 0));
        EXPECT_FALSE(users.PurchaseCue(slot, 1, 1));
        EXPECT_FALSE(users.ChangeCloth(slot, 0));
    }
}

// A choice of cue or cloth at the local player's table: the cues shown are drawn again from
// the records, and the table takes a cloth from its host only.
struct ChoiceCase {
    const char* what;
    int myTable;
    int userTable;
    bool userHosts;
    bool cloth;
    int item;
    // The result expected from ChangeCue or ChangeCloth. It tells whether the record took the
    // item, which is separate from whether the table is redrawn: a cloth may be changed with no
    // table call.
    bool changed;
    std::vector<std::string> tableCalls;
};

class UsersChoiceAtTable : public UsersTable, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(UsersChoiceAtTable, ShowsWhatTheTableWears) {
    const ChoiceCase& c = GetParam();
    host.local.tableIdx = c.myTable;
    add(users, {"Me", 1, "me", c.myTable});
    // Ann sits in slot 1, so she is never the local player. Her inventory holds cues 0 and 2 and
    // cloths 0 and 3 (bit 19 = 16 + 3), which makes cue 5 and cloth 4 the items she does not own.
    const int slot = add(users, {"Ann", 2, "ann", c.userTable, 1200, 100, 5, 0x10001 | (1 << 2) | (1 << 19)});
    host.hostUid = c.userHosts ? "ann" : "me";
    EXPECT_EQ(c.cloth ? users.ChangeCloth(slot, c.item) : users.ChangeCue(slot, c.item), c.changed);
    EXPECT_EQ(host.tableCalls, c.tableCalls);
}

// The lobby case has both players at -1: equal table numbers alone must not count as sharing a
// table. The text in "what" becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsersChoiceAtTable,
    ::testing::Values(
        ChoiceCase{"ACueAtMyTable", 4, 4, false, false, 2, true, {"UpdatePlayersCue"}},
        ChoiceCase{"ACueAtAnotherTable", 4, 6, false, false, 2, true, {}},
        ChoiceCase{"ACueWhileIAmInTheLobby", -1, -1, false, false, 2, true, {}},
        ChoiceCase{"ACueNotOwned", 4, 4, false, false, 5, false, {}},
        ChoiceCase{"TheHostsClothAtMyTable", 4, 4, true, true, 3, true, {"SetClothType(3, true)"}},
        ChoiceCase{"TheFirstClothIsAlwaysOwned", 4, 4, true, true, 0, true, {"SetClothType(0, true)"}},
        ChoiceCase{"AClothOfOneWhoDoesNotHost", 4, 4, false, true, 3, true, {}},
        ChoiceCase{"AClothAtAnotherTable", 4, 6, true, true, 3, true, {}},
        ChoiceCase{"AClothNotOwned", 4, 4, true, true, 4, false, {}}),
    [](const auto& info) { return std::string(info.param.what); });

// -- game results -------------------------------------------------------------------------------

struct GameOverCase {
    const char* what;
    int myTable;
    const char* uid;  // "me" is slot 0, "opp" slot 1
    int gameTable;
    int newLevel;
    std::vector<std::string> lines;
};

class UsersGameOverLines : public UsersTable, public ::testing::WithParamInterface<GameOverCase> {};

TEST_P(UsersGameOverLines, PostsWhatTheTableShouldRead) {
    const GameOverCase& c = GetParam();
    host.local.tableIdx = c.myTable;
    add(users, {"Me", 1, "me", 4, 1200, 100, 1});
    add(users, {"Opp", 2, "opp", 4, 1200, 100, 1});
    // Both players start at level 1, except for the case that ends at 4, which starts at 3 and so
    // climbs a single level.
    users.users[0].level = users.users[1].level = (c.newLevel == 4) ? 3 : 1;
    users.UpdateGameOver(c.uid, c.gameTable, 1210, 90, 0, 1, 1, 0, 0, 0, c.newLevel, 5, 0);
    EXPECT_EQ(chat(), c.lines);
    const User& u = users.users[std::string(c.uid) == "me" ? 0 : 1];
    EXPECT_EQ(u.level, c.newLevel) << "the level is stored whatever is posted";
    EXPECT_EQ(u.level_progress, 5);
    const bool mine = std::string(c.uid) == "me";
    // The refresh depends only on whose result it is: it is expected for "me" even when the game
    // was at another table or the level did not rise.
    EXPECT_EQ(host.tableCalls, mine ? std::vector<std::string>{"RefreshLevelBar"} : std::vector<std::string>{})
        << "the level bar under the table reads the local player's record again";
}

// Lines appear only when the level rises and the game was at the local player's table. A jump from
// 1 to 8 names level 8 and its own unlock, not those passed on the way; level 4 has no unlock
// line, and an opponent's rise gets none either.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsersGameOverLines,
    ::testing::Values(
        GameOverCase{"mine_2", 4, "me", 4, 2,
                     {"Me has reached level 2!|DD4400", "Congratulations, you can now access Text Colours.|AA9966"}},
        GameOverCase{"mine_3", 4, "me", 4, 3,
                     {"Me has reached level 3!|DD4400", "Congratulations, you can now access the Cue Changer.|AA9966"}},
        GameOverCase{"mine_8", 4, "me", 4, 8,
                     {"Me has reached level 8!|DD4400", "Congratulations, you can now access Betting Control.|AA9966"}},
        GameOverCase{"mine_3_to_4", 4, "me", 4, 4, {"Me has reached level 4!|DD4400"}},
        GameOverCase{"opponent", 4, "opp", 4, 2, {"Opp has reached level 2!|DD4400"}},
        GameOverCase{"other_table", 4, "me", 9, 2, {}},
        GameOverCase{"same_level", 4, "me", 4, 1, {}},
        GameOverCase{"level_drops", 4, "me", 4, 0, {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(UsersTable, GameOverKeepsThePreviousFiguresAndTheBests) {
    add(users, {"Me", 1, "me", 4, 1200, 5000});
    // The two bests are seeded on either side of what arrives: 1250 is below the new rating of
    // 1300 and must rise, while 5 is above the 2 daily run-outs and must stay.
    users.users[0].highestRating = 1250;
    users.users[0].highestDailyRunouts = 5;
    users.UpdateGameOver("me", 4, 1300, 4500, 3, 2, 10, 4, 6, 1, 1, 0, 2);
    // A reference into the table, so the checks after the second result read the updated record
    // without fetching it again.
    const User& u = users.users[0];
    EXPECT_EQ(u.ratingOld, 1200);
    EXPECT_EQ(u.rating, 1300);
    EXPECT_EQ(u.highestRating, 1300);
    EXPECT_EQ(u.vcashOld, 5000);
    EXPECT_EQ(u.vcash, 4500);
    EXPECT_EQ(u.dailyRunouts, 2);
    EXPECT_EQ(u.highestDailyRunouts, 5);
    EXPECT_EQ(u.runouts, 3);
    EXPECT_EQ(u.streak, 2);
    EXPECT_EQ(u.wins, 10);
    EXPECT_EQ(u.losses, 4);
    EXPECT_EQ(u.highestStreak, 6);
    // A new best streak with a run-out is offered as a share only: no chat line.
    EXPECT_TRUE(chat().empty());

    // The rating falls from 1300 to 1240: the best holds at 1300, and the old rating becomes the
    // one stored by the previous result, not the 1200 seeded at the start.
    users.UpdateGameOver("me", 4, 1240, 4500, 3, 2, 10, 4, 6, 0, 1, 0, 2);
    EXPECT_EQ(u.highestRating, 1300);
    EXPECT_EQ(u.ratingOld, 1300);
}

// A game over applied a while after it arrived (the table screen holds it while a shot runs)
// brings the record stamp of its arrival. A record of the player stored since is newer than
// every figure of the game over: they stay as the record has them, and the next result counts
// from them. A record stored before it arrived, or another user's, changes nothing of that.
TEST_F(UsersTable, AGameOverAppliedLateYieldsToTheRecordThatCameAfterIt) {
    // rating, ratingOld, vcash, vcashOld, wins, losses, streak, level
    using Figures = std::tuple<int, int, int, int, int, int, int, int>;
    struct Case {
        const char* what;
        const char* recordOf;  // whose record is stored
        bool recordAfterArrival;
        Figures mine;
    };
    // A stored record sets the old figures equal to the new ones, hence 1210 and 5100 twice. When
    // it is the newer of the two, nothing from the game over (1190, 4900, level 1) may show.
    const Figures fromTheRecord{1210, 1210, 5100, 5100, 3, 2, 1, 2};
    for (const Case& c : {Case{"the player's record after", "me", true, fromTheRecord},
                          Case{"the player's record before", "me", false, {1190, 1210, 4900, 5100, 2, 3, 0, 1}},
                          Case{"another's record after", "opp", true, {1190, 1200, 4900, 5000, 2, 3, 0, 1}}}) {
        SCOPED_TRACE(c.what);
        Users table;
        add(table, {"Me", 1, "me", 4, 1200, 5000});
        add(table, {"Opp", 2, "opp", 4, 1200, 5000});
        const auto record = [&] {
            const bool me = std::string(c.recordOf) == "me";
            table.UpdateUser(me ? "Me" : "Opp", me ? 1 : 2, c.recordOf, 4, 0, 1210, 5100, 0, 1, 3, 2, 1, 0, 2, 40,
                             0, 0, 0x10001, 1210, 0, 0, 0, 0, 1);
        };
        if (!c.recordAfterArrival) record();
        // The stamp is read between the two possible places for the record, so the order of these
        // three lines is what makes the record older or newer than the game over.
        const std::uint64_t arrived = table.RecordStamp();
        if (c.recordAfterArrival) record();
        table.UpdateGameOver("me", 4, 1190, 4900, 0, 0, 2, 3, 0, 0, 1, 10, 0, arrived);
        const User& u = table.users[0];
        // With the player's record stored first, the result counts from it: 1210 becomes the old
        // rating and 1190 the new. With only the opponent's record stored, it counts from the
        // seeded 1200 and 5000, so the comparison is made per user and not for the table as a
        // whole.
        EXPECT_EQ(Figures(u.rating, u.ratingOld, u.vcash, u.vcashOld, u.wins, u.losses, u.streak, u.level), c.mine);
    }
}

TEST_F(UsersTable, GameOverForAUserWhoLeftChangesNothing) {
    add(users, {"Gone", 1, "g", 4, 1200, 100, 1});
    users.RemoveUser(1);
    host.local.tableIdx = 4;
    // Table 4 matches the local player's and level 5 would be a rise from 1, so a live user would
    // have had a line posted; the silence comes from the freed slot alone.
    users.UpdateGameOver("g", 4, 1500, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0);
    EXPECT_EQ(users.users[0].rating, 1200);
    EXPECT_TRUE(chat().empty());
}

} // namespace
