#pragma once
// The room's messages: the login and its result, the users of the room, chat and instant
// messages, rankings, run-outs, friends' ratings, invitations, avatars, the search status
// and the player's stats. Layouts after the id and the code (Message.h).
#include "proto/Message.h"

#include <cstdint>
#include <string>
#include <vector>

namespace proto {

// mSG_LOGIN_DETAILS. The password must reach the server, but never a log.
struct LoginDetails {
    std::string version, name, password, uid, sex;
    std::int32_t loginType = 0;
    PROTO_FIELDS(LoginDetails, version, name, password, uid, sex, loginType)
};

// mSG_LOGIN_RESULT. idx -1 is a refusal that carries only its reason; a login of type 3 ends
// after the login type (the login finishes with the access token). The client acts on the
// head before it reads the tail, so a result cut in the tail keeps what the head did.
struct LoginResult {
    std::int32_t idx = -1;
    // A refusal's, right after the index. An accepted login's (a guest's key for his way back,
    // see the development server) goes after the tail, where a reader that does not know it
    // leaves it unread; none is written when empty.
    std::string reason;
    std::string name, uid;
    std::int32_t colour = 0, rating = 0, vcash = 0, runouts = 0, streak = 0, wins = 0, losses = 0, highestStreak = 0,
                 invites_sent = 0, level = 0, level_progress = 0, cueIdx = 0, clothIdx = 0, inventory = 0,
                 highestRating = 0, dailyRunouts = 0, highestDailyRunouts = 0, loginType = 0;
    // The tail.
    std::int32_t avatarData = 0, newUser = -1, memberId = 0, bonus = 0, settings = 0;
    std::string lobbyName;

    bool Refused() const { return idx == -1; }
    bool HasTail() const { return !Refused() && loginType != 3; }
    void Write(MyByteArray& m) const;
    static LoginResult Read(MyByteArray& m);
    // Up to the login type (or the reason).
    static LoginResult ReadHead(MyByteArray& m);
    void ReadTail(MyByteArray& m);
};

// The 25 fields that mSG_USER_LOGIN, mSG_USER_DETAILS and each record of
// mSG_USER_DETAILS_GRP carry.
struct UserRecord {
    static constexpr const char* kName = "user record";
    static constexpr std::size_t kMinBytes = 22 * 4 + 3;  // the ints, and the strings' zeros
    std::int32_t idx = -1;
    std::string name, uid, sex;
    std::int32_t tableIdx = -1, seatIdx = -1, rating = 0, vcash = 0, runouts = 0, streak = 0, wins = 0, losses = 0,
                 highestStreak = 0, invites_sent = 0, level = 0, level_progress = 0, cueIdx = 0, clothIdx = 0,
                 inventory = 0, highestRating = 0, dailyRunouts = 0, highestDailyRunouts = 0, searchGameStatus = 0,
                 loginType = 0, avatarData = 0;
    PROTO_FIELDS(UserRecord, idx, name, uid, sex, tableIdx, seatIdx, rating, vcash, runouts, streak, wins, losses,
                 highestStreak, invites_sent, level, level_progress, cueIdx, clothIdx, inventory, highestRating,
                 dailyRunouts, highestDailyRunouts, searchGameStatus, loginType, avatarData)
};

// mSG_USER_DETAILS_GRP.
using UserDetailsGroup = Group<UserRecord>;

// mSG_USER_LOGOUT.
struct UserLogout {
    std::int32_t idx = -1;
    std::string name, uid;
    PROTO_FIELDS(UserLogout, idx, name, uid)
};

// mSG_MSGROOM_SEND.
struct RoomChatSend {
    std::int32_t room = 0;
    std::string text, colour;
    PROTO_FIELDS(RoomChatSend, room, text, colour)
};

// mSG_MSGROOM_RECEIVE: channel 999 is the server's broadcast.
struct RoomChat {
    std::int32_t channel = 0;
    std::string uid, text, colour;
    PROTO_FIELDS(RoomChat, channel, uid, text, colour)
};

// mSG_MSGIM_SEND.
struct IMSend {
    std::string to, text, colour;
    PROTO_FIELDS(IMSend, to, text, colour)
};

// mSG_MSGIM_RECEIVE: the addressee first, then the sender, as the history's MessageIM takes them.
struct IM {
    std::string to, from, text, colour;
    PROTO_FIELDS(IM, to, from, text, colour)
};

// mSG_CHANGE_ROOM.
struct ChangeRoom {
    std::int32_t number = 0;
    std::string text;
    PROTO_FIELDS(ChangeRoom, number, text)
};

// A message whose one field is a number: mSG_TEXTCOLOR_CHANGE (the colour), mSG_GAME_SETUP_SEND
// (the display settings), mSG_GAME_SEARCH_SEND (the status), mSG_AVATAR_DATA_SEND (the avatar),
// mSG_CLEAR_TABLE (the table), and the table's mSG_GAME_TIME_UP_*, mSG_GAME_CANCEL_SHOT_*,
// mSG_GAME_PUSHSHOT_* (the table).
struct OneNumber {
    std::int32_t value = 0;
    PROTO_FIELDS(OneNumber, value)
};

// A message whose one field is a text: mSG_RANK_DATA_SEND (the uid asked about) and the
// administrator commands that take a name, a line or a file name.
struct OneText {
    std::string text;
    PROTO_FIELDS(OneText, text)
};

// A user's uid and one number: mSG_AVATAR_DATA_RECEIVE (the avatar), mSG_GAME_SEARCH_RECEIVE
// (the search status), mSG_TABLE_EXIT_SEND and mSG_TABLE_SITFAIL_RECEIVE (the table),
// mSG_TABLE_JOINFAIL_RECEIVE (the reason).
struct UserNumber {
    std::string uid;
    std::int32_t value = 0;
    PROTO_FIELDS(UserNumber, uid, value)
};

// A name and a number: a row of mSG_RANK_DATA_RECEIEVE (the rating) or of
// mSG_DAILYRUNOUTS_DATA_RECEIEVE (the run-outs).
struct NamedNumber {
    static constexpr const char* kName = "row";
    static constexpr std::size_t kMinBytes = 1 + 4;
    std::string name;
    std::int32_t value = 0;
    PROTO_FIELDS(NamedNumber, name, value)
};

// mSG_RANK_DATA_RECEIEVE: rows ranked from first + 1 on; `mine` is the asker's rank.
struct RankData {
    using Row = NamedNumber;
    std::int32_t first = 0, mine = 0;
    std::vector<NamedNumber> rows;
    void Write(MyByteArray& m) const;
    static RankData Read(MyByteArray& m);
    // The fields before the rows, for a reader that takes the rows one at a time (Row::Read):
    // first, mine and the row count as written (unchecked; negative means none).
    static RankData ReadHead(MyByteArray& m, std::int32_t& count);
};

// mSG_DAILYRUNOUTS_DATA_RECEIEVE: rows of a name and its run-outs; the count comes before
// the announce flag.
struct DailyRunouts {
    std::int32_t announce = 0;
    std::vector<std::string> names;
    std::vector<std::int32_t> runouts;
    void Write(MyByteArray& m) const;
    static DailyRunouts Read(MyByteArray& m);
};

// mSG_FRIENDS_RATING_RECEIVE: the ratings of the friends from `offset` on; the count comes
// before the offset.
struct FriendsRating {
    std::int32_t offset = 0;
    std::vector<std::int32_t> ratings;
    void Write(MyByteArray& m) const;
    static FriendsRating Read(MyByteArray& m);
};

// mSG_INVITES_RECEIVE.
struct Invites {
    std::string uid;
    std::int32_t vcash = 0, invited = 0, invitesSent = 0;
    PROTO_FIELDS(Invites, uid, vcash, invited, invitesSent)
};

// mSG_ACCESSTOKEN_RECEIVE. Its token never goes into a log.
struct AccessToken {
    std::string uid, token;
    PROTO_FIELDS(AccessToken, uid, token)
};

// mSG_GAME_UPDATE_STATS.
struct UpdateStats {
    std::int32_t vcash = 0, gamesRemaining = 0;
    PROTO_FIELDS(UpdateStats, vcash, gamesRemaining)
};

} // namespace proto
