// Users: the room's user slots.
//
// Sections: walking the slots · adding and removing · look-ups · seat, table, avatar · the
// local player · purchases and choices · game results.
#include "comms/Users.h"

#include "base/Cents.h"
#include "base/Settings.h"
#include "comms/ChatLines.h"
#include "base/LocalPlayer.h"
#include "comms/CommsContext.h"
#include "comms/ConnectionEvents.h"

#include <algorithm>
#include <cstdint>

namespace {

// Shift counts are taken modulo 32, as the server's bit sets are.
std::uint32_t bit(int n) { return std::uint32_t{1} << (static_cast<std::uint32_t>(n) & 31u); }

// The share pictures live on the game's web server.
std::string webAddress(const std::string& path) {
    // The paths passed in begin with a slash, so slashes at the end of the base are cut: "base//"
    // and "/images/a.png" give "base/images/a.png". The empty test comes first because back()
    // needs a character.
    std::string base = Settings::instance().getString("WEB_BASE");
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

// Gives callers a reference in every case, so they post lines without testing for a context.
ChatLines& linesOf(const CommsContext* context) { return context ? context->lines : ChatLines::none(); }

void offerShare(ConnectionEvents& events, const std::string& picturePath, const std::string& title, const std::string& caption,
                const std::string& description) {
    events.OfferShare(webAddress(picturePath), title, caption, description);
}

} // namespace

// -- walking the slots ------------------------------------------------------------------------

int Users::walked() const { return std::clamp(total_users, 0, MAX_USERS); }

// Bounded by the array and not by total_users, and a freed slot is returned too. An s out of range
// gives null, so the -1 of a failed GetUserIdxFromUID can be passed on to the purchase methods.
User* Users::slot(int s) { return s >= 0 && s < MAX_USERS ? &users[s] : nullptr; }
const User* Users::slot(int s) const { return s >= 0 && s < MAX_USERS ? &users[s] : nullptr; }

// The base of the uid look-ups. It sees only the slots within walked(): with total_users 4, slots
// 0 to 3. The first match wins.
const User* Users::findOccupied(std::string_view uid) const {
    const int n = walked();
    for (int s = 0; s < n; ++s)
        if (users[s].occupied() && users[s].uid == uid) return &users[s];
    return nullptr;
}

// Reuses the const search; casting the const away is sound because this overload runs only on a
// non-const table.
User* Users::findOccupied(std::string_view uid) {
    return const_cast<User*>(static_cast<const Users*>(this)->findOccupied(uid));
}

// -- adding and removing ----------------------------------------------------------------------

void Users::store(User& u, const std::string& name, int idx, const std::string& uid, int tableIdx, int seatIdx,
                  int rating, int vcash, int runouts, int streak, int wins, int losses, int highestStreak,
                  int invites_sent, int level, int level_progress, int cueIdx, int clothIdx, int inventory,
                  int highestRating, int dailyRunouts, int highestDailyRunouts, int searchGameStatus, int loginType,
                  int avatarData) {
    u.idx = idx;
    u.name = name;
    u.uid = uid;
    u.tableIdx = tableIdx;
    u.seatIdx = seatIdx;
    u.rating = rating;
    // A fresh record starts with no rating change; UpdateGameOver is what sets the two apart.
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
    // The best is never stored below the current figure: a best of 1500 sent with a rating of 1520
    // is kept as 1520. The daily runouts below follow the same rule.
    u.highestRating = std::max(highestRating, rating);
    u.dailyRunouts = dailyRunouts;
    u.highestDailyRunouts = std::max(highestDailyRunouts, dailyRunouts);
    u.searchGameStatus = searchGameStatus;
    // Only the low four bits are kept, so 18 is stored as 2.
    u.loginType = loginType & 15;
    u.avatarData = avatarData;
    // Each stored record gets a higher stamp than the one before, which lets UpdateGameOver tell
    // whether a record is newer than a result.
    u.stamp = ++recordStamp_;
}

// Fills the lowest free slot and returns its slot number, not the user's idx; -1 when each walked
// slot is taken. It does not look for the uid first, so use UpdateUser when the user may already
// be present. Since slot 0 is read as the local player, he must be the one added while it is free.
int Users::AddUser(const std::string& name, int idx, const std::string& uid, int tableIdx, int seatIdx, int rating,
                   int vcash, int runouts, int streak, int wins, int losses, int highestStreak, int invites_sent,
                   int level, int level_progress, int cueIdx, int clothIdx, int inventory, int highestRating,
                   int dailyRunouts, int highestDailyRunouts, int searchGameStatus, int loginType, int avatarData) {
    // Posted before a slot is sought, so the line appears even when the table is full.
    linesOf(ctx_).PostConsole("Add User: " + name, "886611");
    const int n = walked();
    for (int s = 0; s < n; ++s) {
        if (users[s].occupied()) continue;
        store(users[s], name, idx, uid, tableIdx, seatIdx, rating, vcash, runouts, streak, wins, losses, highestStreak,
              invites_sent, level, level_progress, cueIdx, clothIdx, inventory, highestRating, dailyRunouts,
              highestDailyRunouts, searchGameStatus, loginType, avatarData);
        return s;
    }
    return -1;
}

// Matches on uid and overwrites idx with the rest, so a user known under a new idx keeps his slot.
// An unknown uid is added.
int Users::UpdateUser(const std::string& name, int idx, const std::string& uid, int tableIdx, int seatIdx,
                      int rating, int vcash, int runouts, int streak, int wins, int losses, int highestStreak,
                      int invites_sent, int level, int level_progress, int cueIdx, int clothIdx, int inventory,
                      int highestRating, int dailyRunouts, int highestDailyRunouts, int searchGameStatus,
                      int loginType, int avatarData) {
    User* u = findOccupied(uid);
    if (!u)
        return AddUser(name, idx, uid, tableIdx, seatIdx, rating, vcash, runouts, streak, wins, losses, highestStreak,
                       invites_sent, level, level_progress, cueIdx, clothIdx, inventory, highestRating, dailyRunouts,
                       highestDailyRunouts, searchGameStatus, loginType, avatarData);
    store(*u, name, idx, uid, tableIdx, seatIdx, rating, vcash, runouts, streak, wins, losses, highestStreak,
          invites_sent, level, level_progress, cueIdx, clothIdx, inventory, highestRating, dailyRunouts,
          highestDailyRunouts, searchGameStatus, loginType, avatarData);
    // The distance from the array's start is the slot number: a pointer to users[3] gives 3.
    return static_cast<int>(u - users.data());
}

// Freeing a slot only sets idx to -1. Nobody moves, so other slot numbers stay valid, and the old
// name, uid and figures remain until store overwrites them. The loop goes on after a match, so
// each walked slot with that idx is freed.
void Users::RemoveUser(int idx) {
    const int n = walked();
    for (int s = 0; s < n; ++s)
        if (users[s].idx == idx) users[s].idx = -1;
}

// Frees slot 0 as well, so the next user added becomes the one the local-player methods read.
void Users::RemoveAllUsers() {
    const int n = walked();
    for (int s = 0; s < n; ++s) users[s].idx = -1;
}

// Starts at 1 to keep the local player's record.
void Users::RemoveAllOtherUsers() {
    const int n = walked();
    for (int s = 1; s < n; ++s) users[s].idx = -1;
}

// -- look-ups ---------------------------------------------------------------------------------------

int Users::GetUserIdxFromUID(std::string_view uid) const {
    const User* u = findOccupied(uid);
    return u ? static_cast<int>(u - users.data()) : -1;
}

std::string Users::GetUserFromUID(std::string_view uid) const {
    const User* u = findOccupied(uid);
    return u ? u->name : std::string();
}

// Takes the user's idx field, not a slot number. Nothing means no such user, which an empty name
// could not tell apart.
std::optional<std::string> Users::GetUser(int idx) const {
    const int n = walked();
    for (int s = 0; s < n; ++s)
        if (users[s].occupied() && users[s].idx == idx) return users[s].name;
    return std::nullopt;
}

// If two users share a name, the one in the lower slot is returned.
std::optional<std::string> Users::GetUID(std::string_view name) const {
    const int n = walked();
    for (int s = 0; s < n; ++s)
        if (users[s].occupied() && users[s].name == name) return users[s].uid;
    return std::nullopt;
}

int Users::GetRatingFromUID(std::string_view uid) const {
    const User* u = findOccupied(uid);
    return u ? u->rating : 0;
}

// A negative balance is reported as 0, the same as for an unknown uid: -50 gives 0.
int Users::GetVCashFromUID(std::string_view uid) const {
    const User* u = findOccupied(uid);
    return u && u->vcash > 0 ? u->vcash : 0;
}

int Users::GetSearchGameStatusFromUID(std::string_view uid) const {
    const User* u = findOccupied(uid);
    return u ? u->searchGameStatus : 0;
}

// -1 stands both for a user in the lobby and for one not found.
int Users::TableIdx(std::string_view uid) const {
    const User* u = findOccupied(uid);
    return u ? u->tableIdx : -1;
}

// Tests the table alone and not the seat, so users without a seat there count too; -1 counts those
// in the lobby.
int Users::GetTotalUsersAtTable(int table) const {
    const int n = walked();
    int count = 0;
    for (int s = 0; s < n; ++s)
        if (users[s].occupied() && users[s].tableIdx == table) ++count;
    return count;
}

// Searches by the idx field; 0 is also a type a record can hold, so it does not prove the user is
// missing.
int Users::LoginType(int idx) const {
    const int n = walked();
    for (int s = 0; s < n; ++s)
        if (users[s].occupied() && users[s].idx == idx) return users[s].loginType;
    return 0;
}

// -- seat, table, avatar ----------------------------------------------------------------------------
// A freed slot keeps its uid, so a search that took free slots too would find a user who has
// left and miss the one now in the room: only occupied slots count.

int Users::AvatarData(std::string_view uid) const {
    // A user who is not in the room gets avatar data 1, not 0.
    const User* u = findOccupied(uid);
    return u ? u->avatarData : 1;
}

void Users::UpdateAvatar(std::string_view uid, int avatarData) {
    if (User* u = findOccupied(uid)) u->avatarData = avatarData;
}

// Changes the seat only; a move that also changes the table needs UpdateTable as well. An unknown
// uid is ignored.
void Users::UpdateSeat(std::string_view uid, int seat) {
    if (User* u = findOccupied(uid)) u->seatIdx = seat;
}

void Users::UpdateTable(std::string_view uid, int table) {
    if (User* u = findOccupied(uid)) u->tableIdx = table;
}

// -- the local player ---------------------------------------------------------------------------------

bool Users::Myself(std::string_view uid) const { return users[0].uid == uid; }

// The occupied test matters because a freed slot 0 still holds its last figures.
int Users::GetMyWins() const { return users[0].occupied() ? users[0].wins : 0; }

bool Users::InLobby() const { return users[0].tableIdx == -1; }

// -- purchases and choices -------------------------------------------------------------------------

bool Users::HasAccess(int s, int level) const {
    // Here and in the purchase methods s is a slot number. Reaching the level is enough: level 3
    // opens what asks for 3.
    const User* u = slot(s);
    return u && u->level >= level;
}

bool Users::PurchasedCue(int s, int cue) const {
    const User* u = slot(s);
    // Cue n is bit n of the inventory, so cue 2 is mask 4. The cast makes the test work on plain
    // bits, the sign bit included.
    return u && (static_cast<std::uint32_t>(u->inventory) & bit(cue)) != 0;
}

bool Users::PurchasedCloth(int s, int cloth) const {
    const User* u = slot(s);
    if (!u) return false;
    // Cloths sit above the cues at bit 16 + n, so cloth 3 is bit 19, and cloth 0 belongs to
    // everybody. Cloth numbers must stay below 16: as bit() wraps at 32, cloth 16 would land on
    // bit 0, which is cue 0.
    return cloth == 0 || (static_cast<std::uint32_t>(u->inventory) & bit(16 + cloth)) != 0;
}

namespace {

// An item already owned is refused before any money is taken, so a repeated call does not charge
// twice. Only the local record changes; telling the server is a separate step.
bool buy(User* u, std::uint32_t mask, int price) {
    if (!u || (static_cast<std::uint32_t>(u->inventory) & mask) != 0) return false;
    u->inventory = static_cast<int>(static_cast<std::uint32_t>(u->inventory) | mask);
    u->vcash = cents::Sub(u->vcash, price);
    return true;
}

} // namespace

// Buying does not select the cue; ChangeCue does that and succeeds only once the bit is set.
bool Users::PurchaseCue(int s, int cue, int price) { return buy(slot(s), bit(cue), price); }

bool Users::PurchaseCloth(int s, int cloth, int price) { return buy(slot(s), bit(16 + cloth), price); }

namespace {

int myTable(const CommsContext* context) { return context ? context->local.tableIdx : LocalPlayer::kLobby; }

ConnectionEvents& eventsOf(const CommsContext* context) {
    return context ? context->events : ConnectionEvents::none();
}

// The local player's table when the user sits or watches there, else -1.
int sharedTable(const CommsContext* context, const User& u) {
    // The -1 test keeps two users in the lobby, both at -1, from counting as sharing a table.
    const int mine = myTable(context);
    return mine != -1 && u.tableIdx == mine ? mine : -1;
}

} // namespace

bool Users::ChangeCue(int s, int cue) {
    // The ownership test also rejects a slot out of range, so users[s] below is a valid index.
    if (!PurchasedCue(s, cue)) return false;
    users[s].cueIdx = cue;
    // The cue shown is the one of the player to shoot: drawn again at once, so a cue bought
    // or chosen during the player's own turn or in practice shows before the turn changes.
    if (sharedTable(ctx_, users[s]) != -1) eventsOf(ctx_).PlayersCueChanged();
    return true;
}

// The choice is stored for any user who owns the cloth, but the table is redrawn only if he is at
// the local player's table and hosts it.
bool Users::ChangeCloth(int s, int cloth) {
    if (!PurchasedCloth(s, cloth)) return false;
    users[s].clothIdx = cloth;
    // The table wears its host's cloth.
    if (const int table = sharedTable(ctx_, users[s]); table != -1 && eventsOf(ctx_).HostsTable(table, users[s].uid))
        eventsOf(ctx_).TableClothChanged(cloth);
    return true;
}

// -- game results ------------------------------------------------------------------------------------

void Users::UpdateGameOver(std::string_view uid, int tableIdx, int rating, int vcash, int runouts, int streak,
                           int wins, int losses, int highestStreak, int runOut, int level, int level_progress,
                           int dailyRunouts, std::uint64_t arrivedAt) {
    User* found = findOccupied(uid);
    if (!found) return;
    User& u = *found;
    const bool mine = users[0].uid == uid;
    // A higher stamp means the record was stored after this result arrived: stamp 12 against
    // arrivedAt 10 keeps the record's figures, while equal values let the result through. With the
    // record's own figures copied in, the code below finds no gain in level or streak, but a
    // run-out is still handled.
    if (u.stamp > arrivedAt) {
        // Set back to the game over's figures, the player would show them until his next
        // record, and the next result would count the record's change as its own.
        rating = u.rating;
        vcash = u.vcash;
        runouts = u.runouts;
        streak = u.streak;
        wins = u.wins;
        losses = u.losses;
        highestStreak = u.highestStreak;
        level = u.level;
        level_progress = u.level_progress;
        dailyRunouts = u.dailyRunouts;
    }

    if (u.highestRating < rating) u.highestRating = rating;
    // The old figure must be saved before the new one is written: going from 1500 to 1512 leaves
    // ratingOld 1500, a change of 12. The balance below is handled in the same order.
    u.ratingOld = u.rating;
    u.rating = rating;
    if (u.highestDailyRunouts < dailyRunouts) u.highestDailyRunouts = dailyRunouts;
    u.dailyRunouts = dailyRunouts;
    u.vcashOld = u.vcash;
    u.vcash = vcash;
    u.runouts = runouts;
    u.streak = streak;
    u.wins = wins;
    u.losses = losses;

    const std::string levelText = std::to_string(level);
    // u.level must still hold the old level here, which is why it is assigned only after this
    // block. A rise is announced only for a game at the local player's table.
    if (tableIdx == myTable(ctx_) && u.level < level) {
        linesOf(ctx_).Post(u.name + " has reached level " + levelText + "!", "DD4400");
        if (mine) {
            std::string unlock, description;
            // Only the level reached is looked at, so a jump from 1 to 3 gives the text of level 3
            // alone. Other levels leave both texts empty: no unlock line is posted, but the share
            // is still offered.
            switch (level) {
            case 2:
                unlock = "Congratulations, you can now access Text Colours.";
                description = u.name + " can now change Text Colour on Baizeline";
                break;
            case 3:
                unlock = "Congratulations, you can now access the Cue Changer.";
                description = u.name + " can now purchase Cues on Baizeline";
                break;
            case 8:
                unlock = "Congratulations, you can now access Betting Control.";
                description = u.name + " can now Bet Virtual Cash on Baizeline";
                break;
            default: break;
            }
            if (!unlock.empty()) linesOf(ctx_).Post(unlock, "AA9966");
            offerShare(eventsOf(ctx_), "/images/ico_level90x90.png", "Level Up!",
                       "Congrulations! You have reached level " + levelText + " on Baizeline", description);
        }
    }
    u.level = level;
    u.level_progress = level_progress;
    // Raised for each result of the local player, even without a new level, since the progress may
    // have moved. It follows both assignments so that a listener reads the new values.
    if (mine) eventsOf(ctx_).LevelChanged();

    const std::string streakText = std::to_string(highestStreak);
    const std::string ratingText = std::to_string(rating);
    // Equalling the best is not a new best: 5 after 5 changes nothing. The new value is stored for
    // any user, but only the local player is offered a share.
    if (u.highestStreak < highestStreak) {
        u.highestStreak = highestStreak;
        if (!mine) return;
        // A run-out that also sets a new best streak makes one combined offer instead of two.
        if (runOut != 0)
            offerShare(eventsOf(ctx_), "/images/ico_streakrunout90x90.png", "Run-Out & Highest Win Streak!",
                       "Amazing Shooting! You just made a Run-Out and improved your best Win Streak +" + streakText,
                       u.name + " is rated " + ratingText + ", with " + std::to_string(runouts) +
                           " runouts and a Win Streak of +" + streakText + " on Baizeline");
        else
            offerShare(eventsOf(ctx_), "/images/ico_streak90x90.png", "Highest Win Streak!",
                       "Well Done, you set a new best Win Streak +" + streakText,
                       u.name + " is rated " + ratingText + ", with a Win Streak of +" + streakText + " on Baizeline");
    } else if (runOut == 1 && mine) {
        // Reached only when the best streak did not rise, so a run-out is not offered twice.
        offerShare(eventsOf(ctx_), "/images/ico_runout90x90.png", "Run-Out!", "Well Done! You just Ran Out the table!",
                   u.name + " is rated " + ratingText + ", with " + std::to_string(runouts) + " runouts on Baizeline");
    }
}
