#pragma once
// Users: the room's table of 128 user slots, held by the protocol object (Shell::m_users).
//
// A slot is occupied while its idx is not -1; leaving frees it by setting idx to -1 and keeps
// the other fields until the slot is taken again. Slot 0 is the local player after a login.
// Filled and emptied by the server's messages; the developer's load test (CLoadTest) adds and
// removes made-up users through the same two operations.
#include <array>
#include <string>

// One user of the room.
struct User {
    int idx = -1;  // the server's index; -1 marks a free slot
    std::string name;
    std::string uid;
    int tableIdx = -1;
    int seatIdx = 0;
    int rating = 1200;
    int ratingOld = 1200;
    int vcash = 0;  // cents
    int vcashOld = 0;
    int runouts = 0;
    int streak = 0;
    int highestStreak = 0;
    int wins = 0;
    int losses = 0;
    int invites_sent = 0;
    int level = 1;
    int level_progress = 0;
    int cueIdx = 0;
    int clothIdx = 0;
    int inventory = 0x10001;  // bit i: cue i; bit 16 + i: cloth i
    int highestRating = 1200;
    int dailyRunouts = 0;
    int highestDailyRunouts = 0;
    int searchGameStatus = 0;
    int loginType = 0;
    int avatarData = 1;
};

class Users {
public:
    static constexpr int MAX_USERS = 128;
    int total_users = MAX_USERS;
    std::array<User, MAX_USERS> users{};

    // Stores the user in the first free slot and returns that slot, or -1 (nothing stored)
    // when all are taken. The highest rating and daily run-outs never fall below the current
    // ones; the login type keeps its low four bits.
    int AddUser(const std::string& name, int idx, const std::string& uid, int tableIdx, int seatIdx, int rating,
                int vcash, int runouts, int streak, int wins, int losses, int highestStreak, int invites_sent,
                int level, int level_progress, int cueIdx, int clothIdx, int inventory, int highestRating,
                int dailyRunouts, int highestDailyRunouts, int searchGameStatus, int loginType, int avatarData);
    // Frees every slot whose server index is idx.
    void RemoveUser(int idx);
};
