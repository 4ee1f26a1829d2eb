/*
 * Names the int32 that opens each payload, in one list per direction. An id means something only
 * together with its direction, since many numbers stand in both lists, sometimes for unrelated
 * messages. The server's ids are also listed in kIncomingMessages, whose static_assert stops the
 * build when two of them share a number; the client's ids are outside that check, so a new one
 * must be compared with its list by hand. The last two constants bound a range of client ids.
 */
#pragma once
// The message ids of both directions. The two directions number their messages
// independently (id 1 out is the login, id 1 in is the login result), so a name says which
// way its message travels; the numbers are the wire's and never change.
#include <cstdint>

namespace proto {

// ---- client to server ------------------------------------------------------------------------
inline constexpr std::int32_t mSG_LOGIN_DETAILS = 1;
// Room chat goes out as 2 and comes in as 4, while an incoming 2 is mSG_USER_LOGIN. Below 10 the
// two lists do not line up, so a send id cannot be used to recognise the matching receive.
inline constexpr std::int32_t mSG_MSGROOM_SEND = 2;
inline constexpr std::int32_t mSG_MSGIM_SEND = 3;
inline constexpr std::int32_t mSG_CHANGE_ROOM = 4;
inline constexpr std::int32_t mSG_TEXTCOLOR_CHANGE = 5;
inline constexpr std::int32_t mSG_RANK_DATA_SEND = 10;
// From here many requests share their number with the matching incoming message: 160 is the join
// both ways. The numbers 164, 165 and 167 are skipped in this list because only the server uses
// them.
inline constexpr std::int32_t mSG_TABLE_JOIN_SEND = 160;
inline constexpr std::int32_t mSG_TABLE_EXIT_SEND = 161;
inline constexpr std::int32_t mSG_TABLE_SIT_SEND = 162;
inline constexpr std::int32_t mSG_TABLE_STAND_SEND = 163;
inline constexpr std::int32_t mSG_TABLE_DETAILS_SEND = 166;
inline constexpr std::int32_t mSG_PRESSED_START_SEND = 168;
inline constexpr std::int32_t mSG_PRESSED_CONCEDE_SEND = 169;
// The same number carries different layouts by direction: GameOverSend is four int32 fields going
// out, while GameOver coming in adds the score and both players.
inline constexpr std::int32_t mSG_GAMEOVER_SEND = 170;
inline constexpr std::int32_t mSG_GAME_BET_SEND = 171;
// The outgoing strike has no error factor and the relayed one does, so the two 176 layouts are not
// interchangeable.
inline constexpr std::int32_t mSG_GAME_STRIKE_SEND = 176;
// Here both directions do share one layout, RestState.
inline constexpr std::int32_t mSG_GAME_BALLS_SEND = 177;
inline constexpr std::int32_t mSG_GAME_CUEBALL_SEND = 178;
inline constexpr std::int32_t mSG_GAME_CUE_SEND = 179;
inline constexpr std::int32_t mSG_GAME_PROPOSEBET_SEND = 180;
inline constexpr std::int32_t mSG_GAME_UPDATE_STATS = 181;
// Cue and cloth purchases (182 and 187) both send a ChangeItemSend, so the id alone tells the two
// apart.
inline constexpr std::int32_t mSG_GAME_CHANGE_CUE_SEND = 182;
inline constexpr std::int32_t mSG_GAME_LEVEL_UP_SEND = 183;
inline constexpr std::int32_t mSG_GAME_TIME_UP_SEND = 184;
inline constexpr std::int32_t mSG_GAME_SETUP_SEND = 185;
inline constexpr std::int32_t mSG_GAME_CANCEL_SHOT_SEND = 186;
inline constexpr std::int32_t mSG_GAME_CHANGE_CLOTH_SEND = 187;
inline constexpr std::int32_t mSG_GAME_PUSHSHOT_SEND = 188;
inline constexpr std::int32_t mSG_GAME_PLAYERTURN_SEND = 189;
inline constexpr std::int32_t mSG_PRESSED_PRACTICE_SEND = 193;
inline constexpr std::int32_t mSG_GAME_SEARCH_SEND = 195;
// Outgoing 196 and incoming 196, mSG_GAME_MATCHINVITE_RECEIVE, have different names and purposes
// despite the shared number. The same holds for 210.
inline constexpr std::int32_t mSG_GAME_FINDMATCH_SEND = 196;
inline constexpr std::int32_t mSG_FRIENDS_RATING_REQUEST = 209;
inline constexpr std::int32_t mSG_DEBUG_TEST = 210;
// First of the administrator range, which kFirstAdminId takes its value from.
inline constexpr std::int32_t mSG_CLEAR_TABLE = 225;
inline constexpr std::int32_t mSG_BROADCAST = 226;
inline constexpr std::int32_t mSG_BAN = 227;
inline constexpr std::int32_t mSG_UNBAN = 228;
inline constexpr std::int32_t mSG_KICK = 229;
inline constexpr std::int32_t mSG_LOGS_ON = 240;
inline constexpr std::int32_t mSG_LOGS_OFF = 241;
inline constexpr std::int32_t mSG_MESSAGE_LOG = 242;
inline constexpr std::int32_t mSG_PERFORMANCE = 243;
inline constexpr std::int32_t mSG_LOCK = 244;
inline constexpr std::int32_t mSG_UNLOCK = 245;
inline constexpr std::int32_t mSG_RANK_ENDGAME_ON = 246;
inline constexpr std::int32_t mSG_RANK_ENDGAME_OFF = 247;
// 248 lies just past kLastAdminId, so this is not an administrator command, and that range cannot
// grow upward without taking it in.
inline constexpr std::int32_t mSG_AVATAR_DATA_SEND = 248;

// ---- server to client ------------------------------------------------------------------------
inline constexpr std::int32_t mSG_LOGIN_RESULT = 1;
inline constexpr std::int32_t mSG_USER_LOGIN = 2;
inline constexpr std::int32_t mSG_USER_LOGOUT = 3;
inline constexpr std::int32_t mSG_MSGROOM_RECEIVE = 4;
inline constexpr std::int32_t mSG_USER_DETAILS = 5;
inline constexpr std::int32_t mSG_MSGIM_RECEIVE = 6;
// This id and the next have no handler: kIncomingMessages marks them Ignored, and its check
// demands an empty handler name for such entries.
inline constexpr std::int32_t mSG_ROOM_DATA = 7;
inline constexpr std::int32_t mSG_USER_CHANGED_ROOM = 8;
inline constexpr std::int32_t mSG_USER_DETAILS_GRP = 9;
inline constexpr std::int32_t mSG_RANK_DATA_RECEIEVE = 10;
inline constexpr std::int32_t mSG_DAILYRUNOUTS_DATA_RECEIEVE = 11;
inline constexpr std::int32_t mSG_TABLE_JOIN_RECEIVE = 160;
inline constexpr std::int32_t mSG_TABLE_EXIT_RECEIVE = 161;
inline constexpr std::int32_t mSG_TABLE_SIT_RECEIVE = 162;
inline constexpr std::int32_t mSG_TABLE_STAND_RECEIVE = 163;
inline constexpr std::int32_t mSG_TABLE_JOINFAIL_RECEIVE = 164;
inline constexpr std::int32_t mSG_TABLE_SITFAIL_RECEIVE = 165;
inline constexpr std::int32_t mSG_TABLE_DETAILS_RECEIVE = 166;
inline constexpr std::int32_t mSG_TABLE_DETAILS_GROUP_RECEIVE = 167;
inline constexpr std::int32_t mSG_PRESSED_START_RECEIVE = 168;
inline constexpr std::int32_t mSG_PRESSED_CONCEDE_RECEIVE = 169;
inline constexpr std::int32_t mSG_GAMEOVER_RECEIVE = 170;
inline constexpr std::int32_t mSG_GAME_STRIKE_RECEIVE = 176;
inline constexpr std::int32_t mSG_GAME_BALLS_RECEIVE = 177;
inline constexpr std::int32_t mSG_GAME_CUEBALL_RECEIVE = 178;
inline constexpr std::int32_t mSG_GAME_CUE_RECEIVE = 179;
inline constexpr std::int32_t mSG_GAME_PROPOSEBET_RECEIVE = 180;
inline constexpr std::int32_t mSG_GAME_CHANGE_CUE_RECEIVE = 182;
inline constexpr std::int32_t mSG_GAME_TIME_UP_RECEIVE = 184;
inline constexpr std::int32_t mSG_GAME_CANCEL_SHOT_RECEIVE = 186;
inline constexpr std::int32_t mSG_GAME_CHANGE_CLOTH_RECEIVE = 187;
inline constexpr std::int32_t mSG_GAME_PUSHSHOT_RECEIVE = 188;
inline constexpr std::int32_t mSG_GAME_PLAYERTURN_RECEIVE = 189;
inline constexpr std::int32_t mSG_GAME_SEARCH_RECEIVE = 195;
inline constexpr std::int32_t mSG_GAME_MATCHINVITE_RECEIVE = 196;
inline constexpr std::int32_t mSG_FRIENDS_RATING_RECEIVE = 209;
inline constexpr std::int32_t mSG_INVITES_RECEIVE = 210;
inline constexpr std::int32_t mSG_ACCESSTOKEN_RECEIVE = 211;
inline constexpr std::int32_t mSG_AVATAR_DATA_RECEIVE = 248;

// The administrator commands are the ids from the first to the last of these, both included.
inline constexpr std::int32_t kFirstAdminId = mSG_CLEAR_TABLE;
// The range is 225..247 and has a gap: 230 to 239 fall inside it although no command here bears
// those numbers. A client id given one of them would count as an administrator command.
inline constexpr std::int32_t kLastAdminId = mSG_RANK_ENDGAME_OFF;

} // namespace proto
