#pragma once
// Users: the room's table of 128 user slots, held by the protocol object (Shell::m_users).
//
// A slot is occupied while its idx is not -1; leaving frees it by setting idx to -1 and keeps
// the other fields until the slot is taken again. Slot 0 is the local player after a login.
// Filled and emptied by the server's messages and by the connection control; read by every
// screen that shows a player; the developer's load test (CLoadTest) adds and removes made-up
// users through the same operations.
//
// Two kinds of index cross this interface: a "slot" is a position in `users` (what
// GetUserIdxFromUID gives), an "idx" is the server's index of a user (User::idx). Slot
// arguments out of range answer the neutral result and change nothing, because they may come
// from the network through a handler.
//
// Sections: the record · adding and removing · look-ups · seat, table, avatar · the local
// player · purchases and choices · game results.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
    // Users::RecordStamp() as this record's store left it; 0: never stored by AddUser or UpdateUser.
    std::uint64_t stamp = 0;

    // Kept for the callers that expect it of a record: it changes nothing.
    bool AddUser(const std::string& /*name*/) { return true; }
    bool occupied() const { return idx != -1; }
};

struct CommsContext;

class Users {
public:
    static constexpr int MAX_USERS = 128;

    // The local player's table and what is told of a change at it (the protocol object hands
    // its own context; none: nobody is at a table and nothing is told).
    void setContext(const CommsContext* context) { ctx_ = context; }

    int total_users = MAX_USERS;
    std::array<User, MAX_USERS> users{};

    // ---- adding and removing ---------------------------------------------------------------
    // Stores the user in the first free slot and returns that slot, or -1 (nothing stored)
    // when all are taken. It does not look for the uid: a uid may hold several slots. The
    // highest rating and daily run-outs never fall below the current ones; the login type
    // keeps its low four bits; vcashOld keeps what the slot held.
    int AddUser(const std::string& name, int idx, const std::string& uid, int tableIdx, int seatIdx, int rating,
                int vcash, int runouts, int streak, int wins, int losses, int highestStreak, int invites_sent,
                int level, int level_progress, int cueIdx, int clothIdx, int inventory, int highestRating,
                int dailyRunouts, int highestDailyRunouts, int searchGameStatus, int loginType, int avatarData);
    // For a record that changed: stores the same fields as AddUser into the first occupied
    // slot holding that uid, so that look-ups never find a stale copy; adds the user only
    // when no slot holds the uid. Returns the slot, or -1 when the table is full.
    int UpdateUser(const std::string& name, int idx, const std::string& uid, int tableIdx, int seatIdx, int rating,
                   int vcash, int runouts, int streak, int wins, int losses, int highestStreak, int invites_sent,
                   int level, int level_progress, int cueIdx, int clothIdx, int inventory, int highestRating,
                   int dailyRunouts, int highestDailyRunouts, int searchGameStatus, int loginType, int avatarData);
    // Frees every slot whose server index is idx.
    void RemoveUser(int idx);
    void RemoveAllUsers();
    // Every slot but the local player's (slot 0).
    void RemoveAllOtherUsers();

    // ---- look-ups (the first occupied slot that matches, from slot 0) ------------------------
    // Slot of that uid, -1 if none.
    int GetUserIdxFromUID(std::string_view uid) const;
    // Name of that uid; "" when absent.
    std::string GetUserFromUID(std::string_view uid) const;
    // Name of the user with that server index; nothing if none.
    std::optional<std::string> GetUser(int idx) const;
    // Uid of the user with that name; nothing if none.
    std::optional<std::string> GetUID(std::string_view name) const;
    // 0 when absent.
    int GetRatingFromUID(std::string_view uid) const;
    // The cash when above 0, else 0 (absent too).
    int GetVCashFromUID(std::string_view uid) const;
    int GetSearchGameStatusFromUID(std::string_view uid) const;
    // The record keeps no count of remaining games.
    int GetGamesRemainingFromUID(std::string_view /*uid*/) const { return 0; }
    // -1 when absent.
    int TableIdx(std::string_view uid) const;
    int GetTotalUsersAtTable(int table) const;
    // Of the user with that server index; 0 if none.
    int LoginType(int idx) const;

    // ---- seat, table, avatar (occupied slots only; nothing when absent) ---------------------
    // 1 when absent.
    int AvatarData(std::string_view uid) const;
    void UpdateAvatar(std::string_view uid, int avatarData);
    void UpdateSeat(std::string_view uid, int seat);
    void UpdateTable(std::string_view uid, int table);

    // ---- the local player (slot 0) ------------------------------------------------------------
    bool Myself(std::string_view uid) const;
    int GetMyWins() const;
    bool InLobby() const;

    // ---- purchases and choices, by slot --------------------------------------------------------
    bool HasAccess(int slot, int level) const;
    bool PurchasedCue(int slot, int cue) const;
    // Cloth 0 is always owned.
    bool PurchasedCloth(int slot, int cloth) const;
    // False, with nothing changed, when already owned; else the bit is set and the price
    // taken from the cash (which may go negative; at the end of the 32-bit range it stays there).
    bool PurchaseCue(int slot, int cue, int price);
    bool PurchaseCloth(int slot, int cloth, int price);
    // False when not owned. At the local player's table the cues (or, for the host, the
    // cloth) shown follow the change.
    bool ChangeCue(int slot, int cue);
    bool ChangeCloth(int slot, int cloth);

    // ---- game results ------------------------------------------------------------------------------
    // Counts the records stored (AddUser, UpdateUser); each stored record keeps the count it
    // raised, so a game over held for a while can tell a record that arrived after it.
    std::uint64_t RecordStamp() const { return recordStamp_; }
    static constexpr std::uint64_t kNoLaterRecord = UINT64_MAX;
    // A finished game's figures for one player: keeps the previous rating and cash and the
    // bests, announces a level-up at the local player's table, tells the local player what a
    // new level opens and offers the share of a level-up, best streak or run-out.
    // `arrivedAt` is RecordStamp() when the game over arrived. A record of the player stored
    // since is newer than the game over's figures (the server sent it later: a stake given
    // back, say): his figures stay as that record has them, and become the ones the next
    // result counts its change from.
    void UpdateGameOver(std::string_view uid, int tableIdx, int rating, int vcash, int runouts, int streak, int wins,
                        int losses, int highestStreak, int runOut, int level, int level_progress, int dailyRunouts,
                        std::uint64_t arrivedAt = kNoLaterRecord);

    // The record in that slot, or null when the slot is out of range.
    User* slot(int s);
    const User* slot(int s) const;

private:
    const CommsContext* ctx_ = nullptr;
    std::uint64_t recordStamp_ = 0;
    // How many slots the walks cover: total_users, kept within the array.
    int walked() const;
    const User* findOccupied(std::string_view uid) const;
    User* findOccupied(std::string_view uid);
    void store(User& u, const std::string& name, int idx, const std::string& uid, int tableIdx, int seatIdx,
               int rating, int vcash, int runouts, int streak, int wins, int losses, int highestStreak,
               int invites_sent, int level, int level_progress, int cueIdx, int clothIdx, int inventory,
               int highestRating, int dailyRunouts, int highestDailyRunouts, int searchGameStatus, int loginType,
               int avatarData);
};
