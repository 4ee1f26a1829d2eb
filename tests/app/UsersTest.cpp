// The room's user table, as far as the load test uses it: adding a user into the first free
// slot, and freeing every slot of a server index.
#include "comms/Users.h"
#include "ProgramAreas.h"
#include "app/Areas.h"
#include "lobby/LobbyContext.h"
#include "lobby/playerList/CPlayerList.h"

#include <gtest/gtest.h>

namespace {

// Fills in the long positional argument list so a test names only the values it checks. The stored
// name is "name" plus the uid, and the result is AddUser's: the slot taken, or -1.
int add(Users& users, const std::string& uid, int idx, int rating = 1200, int highestRating = 1200,
        int dailyRunouts = 0, int highestDailyRunouts = 0, int loginType = 0) {
    return users.AddUser("name" + uid, idx, uid, -1, -1, rating, 100, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x10001,
                         highestRating, dailyRunouts, highestDailyRunouts, 0, loginType, 1);
}

TEST(UsersTable, StartsWith128FreeSlots) {
    Users users;
    EXPECT_EQ(users.total_users, Users::MAX_USERS);
    for (const auto& u : users.users) {
        EXPECT_EQ(u.idx, -1);
        EXPECT_EQ(u.rating, 1200);
        EXPECT_EQ(u.inventory, 0x10001);
        EXPECT_EQ(u.avatarData, 1);
    }
}

TEST(UsersTable, AddUserKeepsTheBestsAndTheLowLoginTypeBits) {
    Users users;
    // The passed rating 1500 beats the passed best 1400, and 3 runouts beat 2, so the larger value
    // is stored each time. Login type 19 is binary 10011; its low four bits give 3.
    ASSERT_EQ(add(users, "a", 1, 1500, 1400, 3, 2, 19), 0);
    const User& u = users.users[0];
    EXPECT_EQ(u.highestRating, 1500);
    EXPECT_EQ(u.ratingOld, 1500);
    EXPECT_EQ(u.highestDailyRunouts, 3);
    EXPECT_EQ(u.loginType, 3);
    // The opposite case: the passed bests 1600 and 9 exceed the current 1100 and 1, so they stay.
    // Login type 15 fits in four bits and comes through unchanged.
    ASSERT_EQ(add(users, "b", 2, 1100, 1600, 1, 9, 15), 1);
    EXPECT_EQ(users.users[1].highestRating, 1600);
    EXPECT_EQ(users.users[1].highestDailyRunouts, 9);
    EXPECT_EQ(users.users[1].loginType, 15);
}

TEST(UsersTable, FreedSlotsAreReusedFirstAndAFullTableRefuses) {
    Users users;
    // Index and slot are equal here, which is why RemoveUser(7), which takes an index, frees slot
    // 7 below.
    for (int i = 0; i < Users::MAX_USERS; ++i) ASSERT_EQ(add(users, std::to_string(i), i), i);
    EXPECT_EQ(add(users, "extra", 500), -1);
    // Set directly because add() passes no such value; it shows below that reusing a slot leaves
    // this field untouched.
    users.users[7].vcashOld = 77;
    users.RemoveUser(7);
    EXPECT_EQ(users.users[7].idx, -1);
    EXPECT_EQ(users.users[7].name, "name7");  // a free slot keeps its last values
    EXPECT_EQ(add(users, "late", 900), 7);
    EXPECT_EQ(users.users[7].uid, "late");
    EXPECT_EQ(users.users[7].vcashOld, 77);
}

TEST(UsersTable, RemoveUserFreesEverySlotOfThatIndex) {
    Users users;
    add(users, "same", 4);
    add(users, "other", 5);
    // A repeated uid and index takes a new slot instead of updating the first, so one removal has
    // two slots to free.
    add(users, "same", 4);
    users.RemoveUser(4);
    EXPECT_EQ(users.users[0].idx, -1);
    EXPECT_EQ(users.users[1].idx, 5);
    EXPECT_EQ(users.users[2].idx, -1);
    users.RemoveUser(42);
    EXPECT_EQ(users.users[1].idx, 5);
}

TEST(PlayerList, RowsGoByUidOrByEveryRowOfAnIndex) {
    CPlayerList list(programAreas().lobby);
    list.Add("u1", 100, "one", 1200, 150, 1);
    list.Add("u2", 101, "two", 1300, 0, 2, "female", 4, true);
    list.Add("u3", 100, "three", 1200, 150, 1);
    EXPECT_EQ(list.rows()[0].sex, "male");
    EXPECT_EQ(list.rows()[0].tableIdx, -1);
    // Rows u1 and u3 share index 100 and go together, leaving u2.
    EXPECT_TRUE(list.RemoveByIdx(100));
    ASSERT_EQ(list.rows().size(), 1u);
    EXPECT_EQ(list.rows()[0].uid, "u2");
    // No row has index 55, yet the result is still true, so it does not tell whether a row was
    // removed.
    EXPECT_TRUE(list.RemoveByIdx(55));
    list.Remove("u2");
    EXPECT_TRUE(list.rows().empty());
    list.Init(3, 240.5, 300);
    EXPECT_EQ(list.m_width, 240.5);
    EXPECT_FALSE(list.bOnMouseOver);
}

} // namespace
