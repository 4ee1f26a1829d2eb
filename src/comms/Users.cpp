#include "comms/Users.h"

#include "app/Constants.h"
#include "app/Main.h"
#include "chat/CMessageCtrl.h"
#include "ui/CCommonCtrl.h"

#include <algorithm>

int Users::AddUser(const std::string& name, int idx, const std::string& uid, int tableIdx, int seatIdx, int rating,
                   int vcash, int runouts, int streak, int wins, int losses, int highestStreak, int invites_sent,
                   int level, int level_progress, int cueIdx, int clothIdx, int inventory, int highestRating,
                   int dailyRunouts, int highestDailyRunouts, int searchGameStatus, int loginType, int avatarData) {
    if (Constants::enableConsole() && Main::commonCtrl && Main::commonCtrl->messageCtrl)
        Main::commonCtrl->messageCtrl->Message("Add User: " + name, "886611");
    const int n = std::clamp(total_users, 0, MAX_USERS);
    for (int slot = 0; slot < n; ++slot) {
        User& u = users[slot];
        if (u.idx != -1) continue;
        u.idx = idx;
        u.name = name;
        u.uid = uid;
        u.tableIdx = tableIdx;
        u.seatIdx = seatIdx;
        u.rating = rating;
        u.ratingOld = rating;
        u.vcash = vcash;
        u.runouts = runouts;
        u.streak = streak;
        u.wins = wins;
        u.losses = losses;
        u.highestStreak = highestStreak;
        u.invites_sent = invites_sent;
        u.level = level;
        u.level_progress = level_progress;
        u.cueIdx = cueIdx;
        u.clothIdx = clothIdx;
        u.inventory = inventory;
        u.highestRating = std::max(highestRating, rating);
        u.dailyRunouts = dailyRunouts;
        u.highestDailyRunouts = std::max(highestDailyRunouts, dailyRunouts);
        u.searchGameStatus = searchGameStatus;
        u.loginType = loginType & 15;
        u.avatarData = avatarData;
        return slot;
    }
    return -1;
}

void Users::RemoveUser(int idx) {
    const int n = std::clamp(total_users, 0, MAX_USERS);
    for (int slot = 0; slot < n; ++slot)
        if (users[slot].idx == idx) users[slot].idx = -1;
}
