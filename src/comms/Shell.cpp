// Shell: construction and encoding; outgoing messages; table join and seat checks;
// administrator chat commands; chat-log lines; incoming dispatch; room and login messages;
// table and game messages.
#include "comms/Shell.h"

#include "app/Main.h"
#include "base/NumberText.h"
#include "base/Settings.h"
#include "chat/CMessageCtrl.h"
#include "game/CTableCtrl.h"
#include "lobby/CPlayerList.h"
#include "aim/Cue.h"
#include "comms/CommsHost.h"
#include "comms/MySocket.h"
#include "comms/Users.h"
#include "game/CGameCtrl.h"
#include "kit/Application.h"
#include "kit/Backend.h"
#include "kit/Errors.h"
#include "kit/Scheduler.h"
#include "kit/Trace.h"
#include "proto/GameMessages.h"
#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"
#include "session/Profile.h"
#include "sim/Console.h"
#include "ui/CCommonCtrl.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace {

void traceLine(const char* method, const std::string& text) { KIT_TRACE("Shell", method, text); }

// What a table's money looks like in the join texts: cents × 0.01 in "%.15g" form.
std::string money(int cents) { return NumberText::realToText(cents * 0.01); }

const std::string& noText() {
    static const std::string empty;
    return empty;
}

template <class Body>
void send(std::int32_t id, std::int32_t code, const Body& body) {
    Shell::SendMessage(proto::Encode(id, code, body));
}

} // namespace

// ---- construction and encoding ---------------------------------------------------------------

Shell::Shell()
    : mSG_CODE(Settings::instance().getInt("MESSAGE_CODE")),
      m_users(std::make_shared<Users>()),
      host_(&CommsHost::standard()) {}

Shell::~Shell() = default;

void Shell::setHost(CommsHost* host) { host_ = host ? host : &CommsHost::standard(); }

MyByteArray Shell::NewMessage(std::int32_t id) const { return proto::NewMessage(id, mSG_CODE); }

void Shell::SendMessage(const kit::ByteArray& message) {
    if (auto socket = Main::clientSocket) socket->ShellSendToQueue(message);
}

int Shell::MyTableIdx() const { return Main::commonCtrl ? Main::commonCtrl->myTableIdx : -1; }

const std::string& Shell::MyUid() const { return Main::fbProfileData ? Main::fbProfileData->fbUID : noText(); }

void Shell::PostLine(const std::string& text, const std::string& colour) const {
    if (Main::commonCtrl && Main::commonCtrl->messageCtrl) Main::commonCtrl->messageCtrl->Message(text, colour);
}

const User* Shell::FindUser(const std::string& uid) const {
    if (!m_users) return nullptr;
    for (const User& u : m_users->users)
        if (u.idx != -1 && u.uid == uid) return &u;
    return nullptr;
}

// ---- outgoing messages -------------------------------------------------------------------------

void Shell::SendServerLoginDetails(const std::string& name, const std::string& password, const std::string& uid,
                                   const std::string& sex, int loginType) {
    // The password must reach the server, but never a log.
    traceLine("SendServerLoginDetails", "SendServerLoginDetails(" + name + ", <hidden>, " + uid);
    send(proto::mSG_LOGIN_DETAILS, mSG_CODE,
         proto::LoginDetails{Main::CLIENT_VERSION, name, password, uid, sex, loginType});
}

void Shell::SendServerMsgRoom(const std::string& text, int room, const std::optional<std::string>& colour) {
    if (ProcessServerMessage(text)) return;
    send(proto::mSG_MSGROOM_SEND, mSG_CODE, proto::RoomChatSend{room, text, colour.value_or("000000")});
}

void Shell::SendServerMsgIM(const std::string& text, const std::string& uid, const std::optional<std::string>& colour) {
    send(proto::mSG_MSGIM_SEND, mSG_CODE, proto::IMSend{uid, text, colour.value_or("000000")});
}

void Shell::SendServerChangeRoom(int number, const std::string& text) {
    send(proto::mSG_CHANGE_ROOM, mSG_CODE, proto::ChangeRoom{number, text});
}

void Shell::SendServerTextColorChange(int colour) {
    send(proto::mSG_TEXTCOLOR_CHANGE, mSG_CODE, proto::OneNumber{colour});
}

void Shell::SendServerRankDataRequest(const std::string& uid) {
    const User* user = FindUser(uid);
    if (!user || user->loginType == 0) return;
    send(proto::mSG_RANK_DATA_SEND, mSG_CODE, proto::OneText{uid});
}

void Shell::SendServerTableExit() {
    const User* me = FindUser(MyUid());
    send(proto::mSG_TABLE_EXIT_SEND, mSG_CODE, proto::UserNumber{MyUid(), me ? me->tableIdx : -1});
}

void Shell::SendServerTableStand(int seat, int table) {
    send(proto::mSG_TABLE_STAND_SEND, mSG_CODE, proto::TableSeat{MyUid(), table, seat});
}

void Shell::SendServerTableDetails(int table, bool callShots, int raceTo, int gameType) {
    send(proto::mSG_TABLE_DETAILS_SEND, mSG_CODE, proto::TableSetup{table, callShots, raceTo, gameType});
}

void Shell::SendServerStartPressed(int seat, int table, int pressed) {
    send(proto::mSG_PRESSED_START_SEND, mSG_CODE, proto::SeatNumber{table, seat, pressed});
}

void Shell::SendServerConcedePressed(int seat, int table) {
    send(proto::mSG_PRESSED_CONCEDE_SEND, mSG_CODE, proto::TableNumber{table, seat});
}

void Shell::SendServerBet(int answer) {
    const int table = MyTableIdx();
    if (table == -1) return;
    send(proto::mSG_GAME_BET_SEND, mSG_CODE, proto::SeatNumber{table, m_users->users[0].seatIdx, answer});
}

void Shell::SendServerCue(double cueAngle, double power, double tipX, int cueIdx, int selectedBall) {
    const int table = MyTableIdx();
    if (table == -1) return;
    send(proto::mSG_GAME_CUE_SEND, mSG_CODE, proto::CueAim{table, cueAngle, power, tipX, cueIdx, selectedBall});
}

void Shell::SendServerProposeBet(int amount) {
    const int table = MyTableIdx();
    if (table == -1) return;
    send(proto::mSG_GAME_PROPOSEBET_SEND, mSG_CODE, proto::SeatNumber{table, m_users->users[0].seatIdx, amount});
}

void Shell::SendServerCancelShot() {
    const int table = MyTableIdx();
    if (table == -1) return;
    send(proto::mSG_GAME_CANCEL_SHOT_SEND, mSG_CODE, proto::OneNumber{table});
}

void Shell::SendServerUpdateStats(int gamesRemaining) {
    send(proto::mSG_GAME_UPDATE_STATS, mSG_CODE, proto::UpdateStats{m_users->users[0].vcash, gamesRemaining});
}

void Shell::SendServerChangeCue(int cue, int price) {
    send(proto::mSG_GAME_CHANGE_CUE_SEND, mSG_CODE, proto::ChangeItemSend{cue, price});
}

void Shell::SendServerTimeUp(int table) { send(proto::mSG_GAME_TIME_UP_SEND, mSG_CODE, proto::OneNumber{table}); }

void Shell::SendServerSetup(int settings) { send(proto::mSG_GAME_SETUP_SEND, mSG_CODE, proto::OneNumber{settings}); }

void Shell::SendServerChangeCloth(int cloth, int price) {
    send(proto::mSG_GAME_CHANGE_CLOTH_SEND, mSG_CODE, proto::ChangeItemSend{cloth, price});
}

void Shell::SendServerPushShot(int table) { send(proto::mSG_GAME_PUSHSHOT_SEND, mSG_CODE, proto::OneNumber{table}); }

void Shell::SendServerPlayerTurn(int table, bool turn1P) {
    send(proto::mSG_GAME_PLAYERTURN_SEND, mSG_CODE, proto::TableNumber{table, turn1P ? 1 : 0});
}

void Shell::SendServerPractice(int table, bool start) {
    if (start && m_users->users[0].searchGameStatus == 2) return;
    send(proto::mSG_PRESSED_PRACTICE_SEND, mSG_CODE, proto::TableNumber{table, start ? 1 : 0});
}

void Shell::SendServerSearchStatus(int status) {
    send(proto::mSG_GAME_SEARCH_SEND, mSG_CODE, proto::OneNumber{status});
}

void Shell::SendServerFindGame() { SendMessage(NewMessage(proto::mSG_GAME_FINDMATCH_SEND)); }

void Shell::SendServerAvatarData(int avatarData) {
    send(proto::mSG_AVATAR_DATA_SEND, mSG_CODE, proto::OneNumber{avatarData});
}

void Shell::SendServerGameOver(int table, int winnerSeat, int conceded, int runout) {
    if (m_users->users[0].seatIdx != winnerSeat) return;
    send(proto::mSG_GAMEOVER_SEND, mSG_CODE, proto::GameOverSend{table, winnerSeat, conceded, runout});
}

void Shell::SendServerGameStrike(int table, int ball, int simIdx, const kit::Vector3D& P, const kit::Vector3D& Q,
                                 const kit::Vector3D& R, double power) {
    const Console* console = Main::gameCtrl ? Main::gameCtrl->console.get() : nullptr;
    proto::GameStrikeSend m;
    m.uid = MyUid();
    RelayedStrike& s = m.strike;
    s.tableIdx = table;
    s.ballIdx = ball;
    s.simEndIdx = simIdx;
    // Narrowed here as the wire narrows them: the same single-precision values either way.
    for (int i = 0; const kit::Vector3D* v : {&P, &Q, &R}) {
        float* to = i == 0 ? s.P : i == 1 ? s.Q : s.R;
        to[0] = static_cast<float>(v->x);
        to[1] = static_cast<float>(v->y);
        to[2] = static_cast<float>(v->z);
        ++i;
    }
    s.aimError = static_cast<float>(console ? console->m_cueError : 0.0);
    s.power = static_cast<float>(power);
    s.calledPocket = host_->CalledPocketIdx();
    send(proto::mSG_GAME_STRIKE_SEND, mSG_CODE, m);
}

void Shell::SendServerBalls(const std::optional<std::string>& recipient, bool rules) {
    traceLine("SendServerBalls", "SendServerBalls");
    const int t = MyTableIdx();
    if (t == -1) return;
    const Console* console = Main::gameCtrl ? Main::gameCtrl->console.get() : nullptr;
    if (!console) {
        traceLine("SendServerBalls", "no play controller; nothing sent");
        return;
    }
    // Never more records than there are balls, whatever the counter says.
    const int n = std::clamp<int>(console->ball_count, 0, static_cast<int>(console->balls.size()));
    proto::RestState m;
    m.simEndIdx = host_->GetSimEndIdx(t);
    m.rackIdx = host_->GetRacks(t);
    m.table = t;
    m.rules = rules ? 1 : 0;
    m.target = recipient.value_or("all");
    traceLine("SendServerBalls", "SendServerBalls - 2");
    m.turn1P = host_->GetTurn1P(t) ? 1 : 0;
    m.domino = console->m_dominoHit1st;
    m.rulesValue = host_->RulesType() == 0 ? host_->RulesP1Spots() : host_->RulesNextBall();
    for (int i = 0; i < n; ++i) {
        const Ball* b = console->balls[static_cast<std::size_t>(i)].get();
        m.balls.push_back({i, b ? b->m_colour : 0, b ? b->m_flags : 0, b ? b->m_hitCushion : 0,
                           b ? b->m_InsidePocketIdx : -1, b ? b->m_P.x : 0.0, b ? b->m_P.y : 0.0});
    }
    traceLine("SendServerBalls", "ShellSendToQueue Balls");
    send(proto::mSG_GAME_BALLS_SEND, mSG_CODE, m);
}

void Shell::SendServerCueBall(const std::optional<std::string>& recipient) {
    const int table = MyTableIdx();
    if (table == -1) return;
    const Console* console = Main::gameCtrl ? Main::gameCtrl->console.get() : nullptr;
    const Ball* cueBall = console && !console->balls.empty() ? console->balls[0].get() : nullptr;
    if (!cueBall) {
        traceLine("SendServerCueBall", "no cue ball; nothing sent");
        return;
    }
    send(proto::mSG_GAME_CUEBALL_SEND, mSG_CODE,
         proto::CueBallPlace{table, recipient.value_or("all"), cueBall->m_P.x, cueBall->m_P.y});
}

void Shell::SendServerFriendsRatingsRequest(const std::vector<std::string>& uids) { friendRequestRatingUIDs = uids; }

// ---- table join and seat checks ------------------------------------------------------------------

void Shell::SendServerTableJoin(int table, int seat, bool check) {
    if (!bLoggedIn) return;
    const int race = host_->GetRaceTo(table);
    if (check && seat != -1) {
        const int bet = host_->GetBet(table);
        const int cash = m_users->users[0].vcash;
        if (bet > cash && bet > 10) {
            host_->CreateNoticeDlg("You need $" + money(bet) + " vCash\nto sit at this table.", 0, -1, -1);
            return;
        }
        if (bet > 200) {
            std::string text = "Table Bet is $" + money(bet);
            if (race != 1) text += ", RaceTo: " + std::to_string(race);
            host_->CreateJoinTableDlg(table, seat, text, 0);
            return;
        }
        if (race > 1) {
            host_->CreateJoinTableDlg(table, seat, "This table is set to Race To: " + std::to_string(race), 0);
            return;
        }
    }
    send(proto::mSG_TABLE_JOIN_SEND, mSG_CODE, proto::TableSeat{MyUid(), table, seat});
}

void Shell::SendServerTableSit(int seat, int table, bool check) {
    if (!bLoggedIn) return;
    if (check && seat != -1) {
        // The notice opens beside the seat's button; without one, at its default place.
        double x = -1, y = -1, bx = 0, by = 0, bw = 0;
        if ((seat == 0 || seat == 1) && host_->SitButton(seat, bx, by, bw)) {
            x = bx + bw * 0.5 - 110;
            y = by - 64;
        }
        const int bet = host_->GetBet(table);
        const int cash = m_users->users[0].vcash;
        if (bet > cash && bet > 10) {
            host_->CreateNoticeDlg("You need $" + money(bet) + " vCash\nto sit at this table.", 0, x, y);
            return;
        }
        const int race = host_->GetRaceTo(table);
        if (bet > 200) {
            host_->CreateJoinTableDlg(table, seat,
                                      "Table Bet is $" + money(bet) + ", Race To: " + std::to_string(race), 1);
            return;
        }
        if (race > 1) {
            host_->CreateJoinTableDlg(table, seat, "This table is set to Race To: " + std::to_string(race), 1);
            return;
        }
    }
    send(proto::mSG_TABLE_SIT_SEND, mSG_CODE, proto::TableSeat{MyUid(), table, seat});
}

// ---- administrator chat commands -------------------------------------------------------------------

namespace {

enum class Words { One, Two, TwoOrMore };
enum class Argument {
    None,        // a fixed success line, a message without fields
    TableNumber, // the second word as a leading integer; the message carries it minus 1
    Tail,        // the text from a fixed character on, as typed
    FileName,    // the second word as typed, a bare file name only
};

struct AdminCommand {
    const char* name;
    Words words;
    Argument argument;
    std::size_t tailFrom;  // for Tail
    const char* success;   // the whole line, or the part before the argument
    std::int32_t id;
    const char* usage;
};

const std::array<AdminCommand, 13>& adminCommands() {
    static const std::array<AdminCommand, 13> commands = {{
        {"/cleartable", Words::Two, Argument::TableNumber, 0, "Clearing table: ", proto::mSG_CLEAR_TABLE,
         "usage: /cleartable [table number]"},
        {"/bc", Words::TwoOrMore, Argument::Tail, 3, "broadcast: ", proto::mSG_BROADCAST, "usage: /bc [message]"},
        {"/ban", Words::TwoOrMore, Argument::Tail, 5, "ban: ", proto::mSG_BAN, "usage: /ban [username or fbuid]"},
        {"/unban", Words::TwoOrMore, Argument::Tail, 7, "unban: ", proto::mSG_UNBAN,
         "usage: /unban [username or fbuid]"},
        {"/kick", Words::TwoOrMore, Argument::Tail, 6, "kick: ", proto::mSG_KICK, "usage: /kick [username]"},
        {"/logson", Words::One, Argument::None, 0, "logs enabled", proto::mSG_LOGS_ON,
         "usage: /logson (enabled error logs)"},
        {"/logsoff", Words::One, Argument::None, 0, "logs disabled", proto::mSG_LOGS_OFF,
         "usage: /logsoff (disables error logs)"},
        {"/messagelog", Words::TwoOrMore, Argument::FileName, 0, "messagelog: ", proto::mSG_MESSAGE_LOG,
         "usage: /messagelog [filename.xml]"},
        {"/performance", Words::TwoOrMore, Argument::FileName, 0, "performance: ", proto::mSG_PERFORMANCE,
         "usage: /performance [filename.xml]"},
        {"/lock", Words::One, Argument::None, 0, "lobby locked (only Admins can login)", proto::mSG_LOCK,
         "usage: /lock (locks lobby so only admins can login)"},
        {"/unlock", Words::One, Argument::None, 0, "lobby unlocked (anyone can login)", proto::mSG_UNLOCK,
         "usage: /unlock (unlocks lobby so anyone can login)"},
        {"/rankson", Words::One, Argument::None, 0, "rankings shown after each game", proto::mSG_RANK_ENDGAME_ON,
         "usage: /rankson (shows rankings after every game)"},
        {"/ranksoff", Words::One, Argument::None, 0, "rankings not shown after games", proto::mSG_RANK_ENDGAME_OFF,
         "usage: /ranksoff (doesn't show rankings after games)"},
    }};
    return commands;
}

// Split at every single space; empty words count.
std::vector<std::string> splitAtSpaces(const std::string& text) {
    std::vector<std::string> words;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(' ', from);
        words.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return words;
        from = at + 1;
    }
}

bool wordCountFits(Words words, std::size_t n) {
    switch (words) {
    case Words::One: return n == 1;
    case Words::Two: return n == 2;
    case Words::TwoOrMore: return n >= 2;
    }
    return false;
}

// The server writes this name into its own storage, so it may name nothing but a file:
// letters, digits, ".", "_" and "-", and neither "." nor "..".
bool isBareFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

} // namespace

bool Shell::MyselfIsAdmin() const {
    const std::string& uid = MyUid();
    for (std::int32_t id : Settings::instance().getIntList("ADMIN_IDS"))
        if (uid == std::to_string(id)) return true;
    return false;
}

bool Shell::ProcessServerMessage(const std::string& text) {
    if (text.empty() || text[0] != '/') return false;
    std::string lowered = text;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const std::vector<std::string> words = splitAtSpaces(lowered);
    const auto& commands = adminCommands();
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const AdminCommand& c) { return words[0] == c.name; });
    if (command == commands.end()) return false;

    if (!MyselfIsAdmin()) {
        PostLine("You are not authorized to use this command", "994400");
        return true;
    }
    if (!wordCountFits(command->words, words.size())) {
        PostLine(command->usage, "994455");
        return true;
    }

    MyByteArray m = NewMessage(command->id);
    switch (command->argument) {
    case Argument::None:
        PostLine(command->success, "994400");
        break;
    case Argument::TableNumber: {
        const std::int32_t n = NumberText::parseLeadingInt(splitAtSpaces(text)[1]).value_or(0);
        PostLine(command->success + std::to_string(n), "994400");
        // The server counts tables from 0; n − 1 wraps like the peer's 32-bit arithmetic.
        proto::OneNumber{static_cast<std::int32_t>(static_cast<std::uint32_t>(n) - 1u)}.Write(m);
        break;
    }
    case Argument::Tail: {
        const std::string argument = text.size() > command->tailFrom ? text.substr(command->tailFrom) : "";
        PostLine(command->success + argument, "994400");
        proto::OneText{argument}.Write(m);
        break;
    }
    case Argument::FileName: {
        const std::string argument = splitAtSpaces(text)[1];
        if (!isBareFileName(argument)) {
            PostLine(command->usage, "994455");
            return true;
        }
        PostLine(command->success + argument, "994400");
        proto::OneText{argument}.Write(m);
        break;
    }
    }
    SendMessage(m);
    return true;
}

// ---- chat-log lines ----------------------------------------------------------------------------------

namespace {

std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

const char* monthName(int month) {
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month >= 1 && month <= 12 ? names[month - 1] : "???";
}

std::string datePart(const kit::LocalTime& t) {
    return twoDigits(t.day) + "-" + monthName(t.month) + "-" + std::to_string(t.year);
}

std::string timePart(const kit::LocalTime& t) {
    return twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second);
}

} // namespace

std::string Shell::TimeFirstStamp(const kit::LocalTime& t) { return timePart(t) + " (" + datePart(t) + ")"; }

std::string Shell::DateFirstStamp(const kit::LocalTime& t) { return datePart(t) + " " + timePart(t); }

kit::LocalTime Shell::LocalNow() const {
    if (localTime_) return localTime_();
    if (kit::Application* app = kit::Application::current()) return app->localTime();
    const auto secs = static_cast<std::time_t>(kit::Scheduler::instance().wallClockMs() / 1000);
    std::tm tm{};
    if (!localtime_r(&secs, &tm)) return {};
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

std::string Shell::GetTimeStr() const { return TimeFirstStamp(LocalNow()); }

std::string Shell::GetLoginStr(const std::string& name) const {
    const std::string lobby = Main::commonCtrl ? Main::commonCtrl->myLobbyName : std::string();
    return name + " logged in " + lobby + " at " + TimeFirstStamp(LocalNow());
}

std::string Shell::GetLogoutStr(const std::string& name) const {
    return name + " signed out at " + DateFirstStamp(LocalNow());
}

std::string Shell::GetChangedRoomStr(const std::string& name, const std::string& roomName) const {
    return name + " has left this room, to join " + roomName + " at " + DateFirstStamp(LocalNow());
}

std::optional<std::string> Shell::GetJoinStr(const std::string& name, int table, int previousTable) const {
    const int mine = m_users->users[0].tableIdx;
    const std::string& myName = Main::fbProfileData ? Main::fbProfileData->fbName : noText();
    if (mine == table) {
        if (table == -1) return std::nullopt;
        if (name != myName) return name + " has joined table at " + DateFirstStamp(LocalNow());
        return "Joined table " + std::to_string(static_cast<long long>(table) + 1) + " at " +
               DateFirstStamp(LocalNow());
    }
    if (name == myName || previousTable == -1) return std::nullopt;
    if (mine == previousTable) return name + " has left the table at " + DateFirstStamp(LocalNow());
    return std::nullopt;
}

// ---- incoming dispatch -----------------------------------------------------------------------------

void Shell::Receive(MyByteArray& payload) {
    const std::size_t start = payload.position();
    const std::size_t end = payload.length();
    std::int32_t id = 0;
    std::int32_t code = 0;
    try {
        id = payload.readInt();
        code = payload.readInt();
    } catch (const kit::EOFError&) {
        traceLine("Receive", "a payload of " + std::to_string(end - std::min(start, end)) +
                                 " bytes has no message id and code; ignored");
        payload.setPosition(end);
        return;
    }
    traceLine("Receive", "Shell Receive - message_id: " + std::to_string(id) + ", code: " + std::to_string(code));

    // Before the server has accepted the login only its answer and the access token count.
    if (id != proto::mSG_LOGIN_RESULT && id != proto::mSG_ACCESSTOKEN_RECEIVE && !bLoggedIn) {
        payload.setPosition(end);
        return;
    }
    try {
        if (!Dispatch(id, payload, start)) traceLine("Receive", "unknown message id " + std::to_string(id) + "; ignored");
    } catch (const kit::EOFError& e) {
        traceLine("Receive", "message " + std::to_string(id) + " ends before its fields do (" + e.what() +
                                 "); the rest of it is ignored");
    }
    payload.setPosition(end);
}

bool Shell::Dispatch(std::int32_t id, MyByteArray& msg, std::size_t messageStart) {
    switch (id) {
    case proto::mSG_LOGIN_RESULT: ReceiveLoginResult(msg); return true;
    case proto::mSG_USER_LOGIN: ReceiveUserLogin(msg); return true;
    case proto::mSG_USER_LOGOUT: ReceiveUserLogout(msg); return true;
    case proto::mSG_MSGROOM_RECEIVE: ReceiveMsgRoom(msg); return true;
    case proto::mSG_USER_DETAILS: ReceiveUserDetails(msg); return true;
    case proto::mSG_MSGIM_RECEIVE: ReceiveMsgIM(msg); return true;
    case proto::mSG_USER_DETAILS_GRP: ReceiveUserDetailsGroup(msg); return true;
    case proto::mSG_RANK_DATA_RECEIEVE: ReceiveRankData(msg); return true;
    case proto::mSG_DAILYRUNOUTS_DATA_RECEIEVE: ReceiveDailyRunouts(msg); return true;
    case proto::mSG_TABLE_JOIN_RECEIVE: ReceiveTableJoin(msg, messageStart); return true;
    case proto::mSG_TABLE_EXIT_RECEIVE: ReceiveTableExit(msg); return true;
    case proto::mSG_TABLE_SIT_RECEIVE: ReceiveTableSit(msg); return true;
    case proto::mSG_TABLE_STAND_RECEIVE: ReceiveTableStand(msg); return true;
    case proto::mSG_TABLE_JOINFAIL_RECEIVE: ReceiveTableJoinFail(msg); return true;
    case proto::mSG_TABLE_SITFAIL_RECEIVE: ReceiveTableSitFail(msg); return true;
    case proto::mSG_TABLE_DETAILS_RECEIVE: ReceiveTableDetails(msg, messageStart); return true;
    case proto::mSG_TABLE_DETAILS_GROUP_RECEIVE: ReceiveTableDetailsGroup(msg); return true;
    case proto::mSG_PRESSED_START_RECEIVE: ReceivePressedStart(msg, messageStart); return true;
    case proto::mSG_GAMEOVER_RECEIVE: ReceiveGameOver(msg, messageStart); return true;
    case proto::mSG_GAME_STRIKE_RECEIVE: ReceiveGameStrike(msg); return true;
    case proto::mSG_GAME_BALLS_RECEIVE: ReceiveGameBalls(msg, messageStart); return true;
    case proto::mSG_GAME_CUEBALL_RECEIVE: ReceiveGameCueBall(msg, messageStart); return true;
    case proto::mSG_GAME_CUE_RECEIVE: ReceiveGameCue(msg); return true;
    case proto::mSG_GAME_PROPOSEBET_RECEIVE: ReceiveProposeBet(msg); return true;
    case proto::mSG_GAME_CHANGE_CUE_RECEIVE: ReceiveChangeCue(msg); return true;
    case proto::mSG_GAME_TIME_UP_RECEIVE: ReceiveTimeUp(msg); return true;
    case proto::mSG_GAME_CANCEL_SHOT_RECEIVE: ReceiveCancelShot(msg); return true;
    case proto::mSG_GAME_CHANGE_CLOTH_RECEIVE: ReceiveChangeCloth(msg); return true;
    case proto::mSG_GAME_PUSHSHOT_RECEIVE: ReceivePushShot(msg); return true;
    case proto::mSG_GAME_PLAYERTURN_RECEIVE: ReceivePlayerTurn(msg); return true;
    case proto::mSG_GAME_SEARCH_RECEIVE: ReceiveSearchStatus(msg); return true;
    case proto::mSG_FRIENDS_RATING_RECEIVE: ReceiveFriendsRating(msg); return true;
    case proto::mSG_INVITES_RECEIVE: ReceiveInvites(msg); return true;
    case proto::mSG_ACCESSTOKEN_RECEIVE: ReceiveAccessToken(msg); return true;
    case proto::mSG_AVATAR_DATA_RECEIVE: ReceiveAvatarData(msg); return true;
    // The server sends these, and the client has nothing to do with them.
    case proto::mSG_ROOM_DATA:
    case proto::mSG_USER_CHANGED_ROOM:
    case proto::mSG_PRESSED_CONCEDE_RECEIVE:
    case proto::mSG_GAME_MATCHINVITE_RECEIVE: return true;
    default: return false;
    }
}

// ---- room and login messages -----------------------------------------------------------------------

namespace {

// Sums the peer computes in 32-bit arithmetic wrap the same way here instead of overflowing.
std::int32_t wrappingAdd(std::int32_t a, std::int64_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(a) + b));
}

bool validTable(std::int32_t table) { return table >= 0 && table < CTableCtrl::NUM_TABLES; }
bool validSeat(std::int32_t seat) { return seat >= -1 && seat <= 1; }

std::optional<std::string> emptyAsNull(std::string text) {
    if (text == "empty") return std::nullopt;
    return text;
}

} // namespace

bool Shell::InLobby() const { return MyTableIdx() == -1; }

bool Shell::AtMyTable(std::int32_t table) const { return validTable(table) && table == MyTableIdx(); }

void Shell::StoreUserRecord(const proto::UserRecord& r) {
    // A record that changed replaces the one already held, in the users table and in the
    // player list, so neither keeps a stale copy nor fills up with repeats.
    m_users->UpdateUser(r.name, r.idx, r.uid, r.tableIdx, r.seatIdx, r.rating, r.vcash, r.runouts, r.streak, r.wins,
                        r.losses, r.highestStreak, r.invites_sent, r.level, r.level_progress, r.cueIdx, r.clothIdx,
                        r.inventory, r.highestRating, r.dailyRunouts, r.highestDailyRunouts, r.searchGameStatus,
                        r.loginType, r.avatarData);
    if (CPlayerList* list = PlayerList()) {
        const auto& rows = list->rows();
        if (std::any_of(rows.begin(), rows.end(), [&](const CPlayerListRow& row) { return row.uid == r.uid; }))
            list->Remove(r.uid);
        list->Add(r.uid, r.idx, r.name, r.rating, r.vcash, r.level, r.sex, r.tableIdx);
    }
}

CPlayerList* Shell::PlayerList() const { return Main::commonCtrl ? Main::commonCtrl->playerList.get() : nullptr; }

CMessageCtrl* Shell::History() const { return Main::commonCtrl ? Main::commonCtrl->messageCtrl.get() : nullptr; }

void Shell::ReceiveLoginResult(MyByteArray& msg) {
    proto::LoginResult r = proto::LoginResult::ReadHead(msg);
    const std::int32_t idx = r.idx;
    if (r.Refused()) {
        PostLine(r.reason, "994400");
        host_->DestroyDisconnectCtrl();
        host_->DestroyConnectStatus();
        return;
    }
    const std::string& name = r.name;
    const std::string& uid = r.uid;
    const std::int32_t colour = r.colour;
    const std::int32_t rating = r.rating, vcash = r.vcash, runouts = r.runouts, streak = r.streak, wins = r.wins,
                       losses = r.losses, highestStreak = r.highestStreak, invites_sent = r.invites_sent,
                       level = r.level, level_progress = r.level_progress, cueIdx = r.cueIdx, clothIdx = r.clothIdx;
    // The first cue and the first cloth are always owned, whatever the server says.
    const std::int32_t inventory = r.inventory | 0x10001;
    const std::int32_t highestRating = r.highestRating;
    const std::int32_t dailyRunouts = r.dailyRunouts;
    const std::int32_t highestDailyRunouts = r.highestDailyRunouts;
    const std::int32_t loginType = r.loginType;
    traceLine("ReceiveLoginResult", "loginType: " + std::to_string(loginType));
    if (loginType == 3) {
        // The login finishes only when the access token comes back (id 211).
        host_->LoginGetAccessToken(idx);
        return;
    }
    PostLine("loginType: " + std::to_string(loginType), "994400");
    r.ReadTail(msg);
    const std::int32_t avatarData = r.avatarData;
    const std::int32_t newUser = r.newUser;
    const std::int32_t memberId = r.memberId;
    const std::int32_t bonus = r.bonus;
    const std::int32_t settings = r.settings;

    Main::g_shadowType = (settings >> 9) & 3;
    Main::g_antiAlias = (settings >> 1) & 1;
    Main::g_bContrlType = Main::CONTROL_TYPE_PC;
    Main::g_graphicsDetail = (settings >> 2) & 63;
    Main::g_graphicsTextures = (settings & 1) != 0;
    if (Main::gameCtrl)
        host_->ResetSetupDialog(Main::g_graphicsDetail, Main::g_shadowType, Main::g_antiAlias,
                                Main::g_graphicsTextures);

    const std::string& lobbyName = r.lobbyName;
    if (Main::commonCtrl) Main::commonCtrl->myLobbyName = lobbyName;
    host_->UpdateLobbyName(lobbyName);
    host_->UpdateChatColour(colour);

    const int slot = m_users->AddUser(name, idx, uid, -1, -1, rating, vcash, runouts, streak, wins, losses,
                                      highestStreak, invites_sent, level, level_progress, cueIdx, clothIdx, inventory,
                                      highestRating, dailyRunouts, highestDailyRunouts, 0, loginType, avatarData);
    const std::string& imageUrl = Main::fbProfileData ? Main::fbProfileData->fbImageURL : noText();
    traceLine("ReceiveLoginResult", "Update Image URL: uid: " + uid + ", fbImageURL: " + imageUrl);
    if (CPlayerList* list = PlayerList())
        list->Add(uid, idx, name, rating, vcash, level, Main::fbProfileData ? Main::fbProfileData->fbSex : "", -1);
    host_->UpdateImageUrl(uid, imageUrl, imageUrl);

    PostLine("Welcome to Baizeline Game v" + Main::CLIENT_VERSION, "994400");
    PostLine("You can start an Instant Message (IM) by Double tapping a User in the Player List", "005E85");
    PostLine("Receive $1.00 vCash for each invite sent and $5.00 vCash for each accepted invite!", "885E85");
    if (bonus >= 1)
        PostLine("You received $" + money(bonus) + " vCash. Your next bonus will be in 12 hours.", "BB5E25");
    if (Main::PLATFORM == "FLASH") host_->CreateRakeItInDlg(invites_sent, 0);
    PostLine(GetLoginStr(name), "DD2222");
    host_->AddPlayer(uid);
    bLoggedIn = true;

    // The social-network share offer of a new member has nothing to reach on the desktop.
    if (newUser != -1) {
        PostLine("You are user number " + std::to_string(memberId), "DD7722");
    } else if (Main::_bPostTest) {
        Main::PostPopUpNew("Baizeline New User",
                           "Congratulations!! You are user number " + std::to_string(memberId) + " on Baizeline", 0);
    }
    host_->UpdateVCash();
    host_->UpdateFriendsStats();
    host_->SetDefaultCue(cueIdx);
    host_->SetDefaultCloth(clothIdx);
    // The cloth belongs to the slot the local player was just stored in, not to the server's
    // index of him (the two only agree by chance).
    if (slot != -1) m_users->ChangeCloth(slot, clothIdx);
    host_->UpdateAllTables();
    host_->ShowGameSearch(true);
    host_->ShowPractice(true);
    host_->DestroyConnectStatus();
}

void Shell::ReceiveUserLogin(MyByteArray& msg) {
    traceLine("ReceiveUserLogin", "mSG_USER_LOGIN");
    const proto::UserRecord r = proto::UserRecord::Read(msg);
    traceLine("ReceiveUserLogin", "avatarData: " + std::to_string(r.avatarData));
    m_users->AddUser(r.name, r.idx, r.uid, -1, -1, r.rating, r.vcash, r.runouts, r.streak, r.wins, r.losses,
                     r.highestStreak, r.invites_sent, r.level, r.level_progress, r.cueIdx, r.clothIdx, r.inventory,
                     r.highestRating, r.dailyRunouts, r.highestDailyRunouts, r.searchGameStatus, r.loginType,
                     r.avatarData);
    if (CPlayerList* list = PlayerList())
        list->Add(r.uid, r.idx, r.name, r.rating, r.vcash, r.level, r.sex, r.tableIdx);
    const std::string line = GetLoginStr(r.name);
    if (InLobby())
        if (CMessageCtrl* history = History()) history->Message(line, "990000", true, false, false, 13);
    const int window = host_->IMWindowOf(r.uid);
    if (window != -1) host_->IMMessage(window, line, "990000");
}

void Shell::ReceiveUserLogout(MyByteArray& msg) {
    const proto::UserLogout m = proto::UserLogout::Read(msg);
    const std::int32_t idx = m.idx;
    const std::string& name = m.name;
    const std::string& uid = m.uid;
    if (uid == MyUid()) return;
    m_users->RemoveUser(idx);
    if (CPlayerList* list = PlayerList()) list->Remove(uid);
    const std::string line = GetLogoutStr(name);
    if (InLobby()) PostLine(line, "990000");
    const int window = host_->IMWindowOf(uid);
    if (window != -1) host_->IMMessage(window, line, "990000");
}

void Shell::ReceiveMsgRoom(MyByteArray& msg) {
    const proto::RoomChat m = proto::RoomChat::Read(msg);
    if (CMessageCtrl* history = History()) history->MessageRoom(m.channel, m.uid, m.text, m.colour);
}

namespace {
// In a details record an avatar of 1024 is the server's way of writing the first avatar.
int detailsAvatar(int avatarData) { return avatarData == 1024 ? 1 : avatarData; }
} // namespace

void Shell::ReceiveUserDetails(MyByteArray& msg) {
    proto::UserRecord r = proto::UserRecord::Read(msg);
    r.avatarData = detailsAvatar(r.avatarData);
    traceLine("ReceiveUserDetails",
              "Add User - uid: " + r.uid + ", name: " + r.name + ", loginType: " + std::to_string(r.loginType));
    StoreUserRecord(r);
}

void Shell::ReceiveMsgIM(MyByteArray& msg) {
    const proto::IM m = proto::IM::Read(msg);
    if (CMessageCtrl* history = History()) history->MessageIM(m.from, m.to, m.text, m.colour);
}

void Shell::ReceiveUserDetailsGroup(MyByteArray& msg) {
    traceLine("ReceiveUserDetailsGroup", "mSG_USER_DETAILS_GRP");
    const std::int32_t count = proto::UserDetailsGroup::ReadCount(msg);
    // Each record is read whole before it is stored; a cut record ends the group there.
    for (std::int32_t i = 0; i < count; ++i) {
        proto::UserRecord r = proto::UserRecord::Read(msg);
        r.avatarData = detailsAvatar(r.avatarData);
        StoreUserRecord(r);
    }
}

void Shell::ReceiveRankData(MyByteArray& msg) {
    const proto::RankData m = proto::RankData::Read(msg);
    traceLine("ReceiveRankData", "mSG_RANK_DATA_RECEIEVE");
    host_->CreateRankingsDlg();
    for (std::size_t i = 0; i < m.rows.size(); ++i) {
        const std::int32_t rank = wrappingAdd(m.first, static_cast<std::int64_t>(i) + 1);
        host_->RankingsAdd(rank, m.rows[i].name, m.rows[i].value, rank == m.mine);
    }
}

void Shell::ReceiveDailyRunouts(MyByteArray& msg) {
    const proto::DailyRunouts m = proto::DailyRunouts::Read(msg);
    const std::vector<std::string>& names = m.names;
    const std::vector<int> runouts(m.runouts.begin(), m.runouts.end());
    if (m.announce == 1 && !names.empty())
        PostLine(names[0] + " has the most Run-Outs today of '" + std::to_string(runouts[0]) + "'", "C66B00");
    host_->UpdateLeaderBoard(names, runouts);
}

void Shell::ReceiveFriendsRating(MyByteArray& msg) {
    const proto::FriendsRating m = proto::FriendsRating::Read(msg);
    for (std::size_t i = 0; i < m.ratings.size(); ++i) {
        const std::int32_t rating = m.ratings[i];
        if (rating == 0) continue;
        const std::int64_t friendIdx = static_cast<std::int64_t>(m.offset) + static_cast<std::int64_t>(i);
        if (friendIdx < 0 || friendIdx > INT32_MAX) {
            traceLine("ReceiveFriendsRating", "friend index " + std::to_string(friendIdx) + " ignored");
            continue;
        }
        host_->UpdateRatingByIdx(static_cast<int>(friendIdx), rating);
    }
}

void Shell::ReceiveInvites(MyByteArray& msg) {
    const proto::Invites m = proto::Invites::Read(msg);
    const std::string& uid = m.uid;
    const std::int32_t vcash = m.vcash, invited = m.invited, invitesSent = m.invitesSent;
    const int slot = m_users->GetUserIdxFromUID(uid);
    User* user = m_users->slot(slot);
    if (slot == -1 || !user) return;
    user->invites_sent = invitesSent;
    user->vcash = vcash;
    if (slot == 0) {
        PostLine("Thanks for inviting " + std::to_string(invited) + " friends. Received $" + std::to_string(invited) +
                     " vCash",
                 "a75e00");
        PostLine("You now have $" + money(vcash) + " vCash", "a75e00");
    }
    host_->UpdateVCash();
    host_->UpdateFriendsStats();
    if (Main::commonCtrl && Main::commonCtrl->profileData && Main::commonCtrl->profileData->friendUID == uid)
        host_->UpdateProfileStats();
}

void Shell::ReceiveAccessToken(MyByteArray& msg) {
    const proto::AccessToken m = proto::AccessToken::Read(msg);
    traceLine("ReceiveAccessToken", "mSG_ACCESSTOKEN_RECEIVE - uid: " + m.uid + ", accesstoken: <hidden>");
    host_->JoinWithFacebook(m.token, true);
}

void Shell::ReceiveAvatarData(MyByteArray& msg) {
    const proto::UserNumber m = proto::UserNumber::Read(msg);
    const std::string& uid = m.uid;
    const std::int32_t avatarData = m.value;
    traceLine("ReceiveAvatarData",
              "Updating Avatar Data - uid: " + uid + ", avatarData: " + std::to_string(avatarData));
    m_users->UpdateAvatar(uid, avatarData);
    host_->UpdatePlayerAvatar(uid);
}

// ---- table and game messages ---------------------------------------------------------------------

namespace {
CGameCtrl::Payload wholeMessage(const MyByteArray& msg, std::size_t messageStart) {
    const auto& bytes = msg.bytes();
    const std::size_t from = std::min(messageStart, bytes.size());
    return CGameCtrl::Payload(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
}

bool noGameCtrl(const char* method) {
    if (Main::gameCtrl) return false;
    traceLine(method, "no table-screen controller; the message is dropped");
    return true;
}
} // namespace

void Shell::ReceiveTableJoin(MyByteArray& msg, std::size_t messageStart) {
    const std::string uid = proto::TableJoin::ReadUid(msg);
    const bool ownJoin = uid == MyUid();
    if (ownJoin) {
        Main::CreateGameShell();
        host_->DestroyJoinTableDlg();
        host_->DestroyNoticeDlg();
        host_->DestroyProposeBetDlg();
        host_->LevelInit();
    }
    if (noGameCtrl("ReceiveTableJoin")) return;
    Main::gameCtrl->JoinTableReceive(wholeMessage(msg, messageStart), ownJoin);
}

void Shell::ReceiveTableExit(MyByteArray& msg) {
    const proto::TableExit m = proto::TableExit::Read(msg);
    const std::string& uid = m.uid;
    const std::optional<std::string> hostUid = emptyAsNull(m.host);
    host_->JoinTableReceived(uid, -1, -1, hostUid);
    if (uid == MyUid()) host_->ExitTableReceived(uid);
}

void Shell::ReceiveTableSit(MyByteArray& msg) {
    const proto::TableSeat m = proto::TableSeat::Read(msg);
    const std::string& uid = m.uid;
    const std::int32_t table = m.table, seat = m.seat;
    if (!validTable(table) || seat < 0 || seat > 1) {
        traceLine("ReceiveTableSit", "table " + std::to_string(table) + ", seat " + std::to_string(seat) + "; ignored");
        return;
    }
    host_->SitTableReceived(uid, table, seat);
    host_->UpdateTableList(table);
}

void Shell::ReceiveTableStand(MyByteArray& msg) {
    const proto::TableSeat m = proto::TableSeat::Read(msg);
    const std::string& uid = m.uid;
    const std::int32_t table = m.table, seat = m.seat;
    if (!validTable(table) || !validSeat(seat)) {
        traceLine("ReceiveTableStand",
                  "table " + std::to_string(table) + ", seat " + std::to_string(seat) + "; ignored");
        return;
    }
    const User& me = m_users->users[0];
    if (me.idx != -1 && me.uid == uid && me.seatIdx != -1) {
        host_->ToggleBallInHand(false, true);
        host_->ShowBallInHandRegion(false);
        host_->ShowEndPracticeButton(false);
        if (me.searchGameStatus != 0) host_->StopSearch();
    }
    host_->UpdatePractice(table, 0);
    host_->StandTableReceived(uid, table, seat);
    host_->UpdateTableList(table);
}

void Shell::ReceiveTableJoinFail(MyByteArray& msg) {
    const std::int32_t reason = proto::UserNumber::Read(msg).value;
    static const char* const texts[] = {
        "Seat already taken", "Table is full", "Join Table failed.",
        "Sorry, there are no available tables. Try again or Change Room (Lobby Select)"};
    if (reason >= 0 && reason < 4) PostLine(texts[reason], "994400");
}

void Shell::ReceiveTableSitFail(MyByteArray& msg) {
    proto::UserNumber::Read(msg);
}

void Shell::ReceiveTableDetails(MyByteArray& msg, std::size_t messageStart) {
    if (noGameCtrl("ReceiveTableDetails")) return;
    Main::gameCtrl->TableDetailsReceive(wholeMessage(msg, messageStart));
}

void Shell::ReceiveTableDetailsGroup(MyByteArray& msg) {
    const std::int32_t count = proto::TableDetailsGroup::ReadCount(msg);
    // Each record is read whole before it is applied; a cut record ends the group there.
    for (std::int32_t i = 0; i < count; ++i) {
        const proto::TableRecord r = proto::TableRecord::Read(msg);
        const std::int32_t table = r.table, practice = r.practice, callShots = r.callShots, raceTo = r.raceTo,
                           racksP1 = r.racksP1, racksP2 = r.racksP2, gameType = r.gameType, turn1P = r.turn1P,
                           started1 = r.started1, started2 = r.started2, inPlay = r.inPlay, bet = r.bet;
        const std::optional<std::string> hostUid = emptyAsNull(r.host);
        const std::optional<std::string> name1 = emptyAsNull(r.name1);
        const std::optional<std::string> name2 = emptyAsNull(r.name2);

        // The bet control takes every record; it looks the table up itself.
        host_->UpdateBet(table, bet, -1);
        if (!validTable(table)) {
            traceLine("ReceiveTableDetailsGroup", "table " + std::to_string(table) + "; record ignored");
            continue;
        }
        host_->SetTableRecord(table, callShots == 1, raceTo, racksP1, racksP2, gameType);
        host_->UpdateStartNames(table, name1, name2);
        host_->UpdateStarted(table, started1, started2);
        host_->UpdatePractice(table, practice);
        host_->SetTurn1P(table, turn1P == 1);
        host_->UpdateHost(table, hostUid);
        host_->UpdateTableList(table);

        // The sit buttons belong to the table the local player is at; another table's seats
        // must not switch them.
        if (AtMyTable(table)) {
            if (practice == 1) {
                host_->ShowSitButton(0, false);
                host_->ShowSitButton(1, false);
            } else {
                if (!host_->SeatUid(table, 0)) host_->ShowSitButton(0, true);
                if (!host_->SeatUid(table, 1)) host_->ShowSitButton(1, true);
            }
        }

        const User& me = m_users->users[0];
        if (inPlay == 1 && me.idx != -1 && me.tableIdx == table) {
            if (me.seatIdx != -1) host_->ToggleBallInHand(false, false);
            if (Console* console = Main::gameCtrl ? Main::gameCtrl->console.get() : nullptr) {
                console->ReRack(turn1P == 1, 0, gameType);
                host_->SetSimEnd(table, true);
                console->SimStage = 0;
            } else {
                host_->SetSimEnd(table, true);
            }
        }
    }
}

void Shell::ReceivePressedStart(MyByteArray& msg, std::size_t messageStart) {
    if (noGameCtrl("ReceivePressedStart")) return;
    Main::gameCtrl->ReadPressedStartReceive(wholeMessage(msg, messageStart));
}

void Shell::ReceiveGameOver(MyByteArray& msg, std::size_t messageStart) {
    if (noGameCtrl("ReceiveGameOver")) return;
    Main::gameCtrl->ReadGameOverReceive(wholeMessage(msg, messageStart));
}

void Shell::ReceiveGameBalls(MyByteArray& msg, std::size_t messageStart) {
    if (noGameCtrl("ReceiveGameBalls")) return;
    Main::gameCtrl->ReadBallsReceive(wholeMessage(msg, messageStart));
}

void Shell::ReceiveGameCueBall(MyByteArray& msg, std::size_t messageStart) {
    if (noGameCtrl("ReceiveGameCueBall")) return;
    Main::gameCtrl->ReadCueBallReceive(wholeMessage(msg, messageStart));
}

void Shell::ReceiveGameStrike(MyByteArray& msg) {
    Console* console = Main::gameCtrl ? Main::gameCtrl->console.get() : nullptr;
    if (!console) {
        traceLine("ReceiveGameStrike", "no play controller; strike ignored");
        return;
    }
    Main::gameCtrl->ApplyHeldMessages();
    // A strike that arrives while a shot still runs is lost, not queued.
    if (console->bActiveSim) {
        traceLine("ReceiveGameStrike", "a shot is running; strike ignored");
        return;
    }
    const RelayedStrike s = RelayedStrike::Read(msg);
    // Only the local table's shots, or a table-less one, may move this table's balls.
    if (s.tableIdx != -1 && !AtMyTable(s.tableIdx)) {
        traceLine("ReceiveGameStrike", "strike for table " + std::to_string(s.tableIdx) + " ignored");
        return;
    }

    // The play controller refuses a strike made on another rest state than the table's, a ball
    // out of play and any value no client could send.
    if (!console->ReplayStrike(s)) {
        traceLine("ReceiveGameStrike", "strike refused by the play controller");
        return;
    }
    // Every client writes the called pocket whatever its phase, so all judge the shot alike.
    host_->CallPocketReceived(s.calledPocket);
    if (console->cue) console->cue->select = 3;
    const double P[3] = {s.P[0], s.P[1], s.P[2]};
    const double Q[3] = {s.Q[0], s.Q[1], s.Q[2]};
    const double R[3] = {s.R[0], s.R[1], s.R[2]};
    host_->StrikeReplayed(P, Q, R, s.power);
    host_->SetSimEnd(s.tableIdx, false);
}

void Shell::ReceiveGameCue(MyByteArray& msg) {
    // The cue's skin is not used: the opponent's live cue is drawn with the table's own.
    const proto::CueAim m = proto::CueAim::Read(msg);
    const std::int32_t table = m.table, ball = m.ball;
    const double angle = m.angle, power = m.power, side = m.tipX;
    if (!AtMyTable(table)) {
        traceLine("ReceiveGameCue", "cue for table " + std::to_string(table) + " ignored");
        return;
    }
    if (host_->MyTurn()) return;
    const Console* console = Main::gameCtrl ? Main::gameCtrl->console.get() : nullptr;
    if (!console || ball < 0 || ball >= console->ball_count) {
        traceLine("ReceiveGameCue", "cue on ball " + std::to_string(ball) + " ignored");
        return;
    }
    if (!std::isfinite(angle) || !std::isfinite(power) || !std::isfinite(side)) {
        traceLine("ReceiveGameCue", "cue with a value that is not a number ignored");
        return;
    }
    traceLine("ReceiveGameCue", "ServerUpdate Cue");
    host_->ServerUpdateCue(angle, power, side, ball);
}

void Shell::ReceiveProposeBet(MyByteArray& msg) {
    const proto::ProposeBet m = proto::ProposeBet::Read(msg);
    const std::int32_t table = m.table, seat = m.seat, amount = m.amount, kind = m.kind;
    if (!validTable(table) || !validSeat(seat)) {
        traceLine("ReceiveProposeBet",
                  "table " + std::to_string(table) + ", seat " + std::to_string(seat) + "; ignored");
        return;
    }
    const double scaled = 16.0 * Main::gameScale;
    const int size = std::isfinite(scaled) ? static_cast<int>(std::clamp(scaled, 0.0, 1000.0)) : 16;
    if (kind == 0) {
        host_->ProposeBet(table, amount, seat);
    } else if (amount != -1) {
        host_->UpdateBet(table, amount, seat);
        if (AtMyTable(table)) {
            host_->UpdateStatusInfo(host_->SeatAvailable(table) ? "Bet Updated!" : "Bet Accepted!", size);
            host_->UpdateStatusInfoSub("", size);
        }
    } else if (AtMyTable(table) && m_users->users[0].seatIdx == 1 - seat) {
        host_->UpdateStatusInfo("Bet Declined.", size);
        host_->UpdateStatusInfoSub("", size);
    }
    host_->UpdateTableList(table);
}

void Shell::ReceiveChangeItem(MyByteArray& msg, bool cloth) {
    const char* method = cloth ? "ReceiveChangeCloth" : "ReceiveChangeCue";
    const proto::ChangeItem m = proto::ChangeItem::Read(msg);
    const std::string& uid = m.uid;
    const std::int32_t index = m.index, price = m.price, inventory = m.inventory;
    const int slot = m_users->GetUserIdxFromUID(uid);
    User* user = m_users->slot(slot);
    if (slot == -1 || !user) return;
    // A negative index only means something as the server's refusal of a purchase.
    if (index < 0 && price < 1) {
        traceLine(method, "choice of item " + std::to_string(index) + " ignored");
        return;
    }
    if (price >= 1 && index >= 0) {
        user->inventory = inventory;
        user->vcash = wrappingAdd(user->vcash, -static_cast<std::int64_t>(price));
    }
    if (cloth) m_users->ChangeCloth(slot, index);
    else m_users->ChangeCue(slot, index);
    if (slot != 0 || user->tableIdx != MyTableIdx()) return;

    const char* kind = cloth ? " cloth" : " cue";
    // A refusal names the item at the index's absolute value, never a negative one.
    const std::int64_t shown = index < 0 ? -static_cast<std::int64_t>(index) : index;
    const int named = shown > INT32_MAX ? -1 : static_cast<int>(shown);
    const std::string name = named < 0 ? "" : (cloth ? host_->ClothName(named) : host_->CueName(named));
    const auto select = [&] {
        if (cloth) host_->SelectCloth(index);
        else host_->SelectCue(index);
    };
    if (price <= 0) {
        select();
        PostLine(name + kind + " Selected", "DD4400");
    } else if (index < 0) {
        PostLine("You don't have enough Virtual Cash ($" + money(price) + " vCash is required to purchase " + name +
                     kind + ")",
                 "DD4400");
    } else {
        const int listPrice = cloth ? host_->ClothPrice(index) : host_->CuePrice(index);
        PostLine(name + kind + " Purchased for $" + money(listPrice) + " vCash. You now have $" + money(user->vcash) +
                     " vCash",
                 "DD4400");
        host_->UpdateVCash();
        select();
        if (!cloth) PostLine(name + kind + " Selected", "DD4400");
    }
}

void Shell::ReceiveChangeCue(MyByteArray& msg) { ReceiveChangeItem(msg, false); }

void Shell::ReceiveChangeCloth(MyByteArray& msg) { ReceiveChangeItem(msg, true); }

void Shell::ReceiveTimeUp(MyByteArray& msg) {
    if (AtMyTable(proto::OneNumber::Read(msg).value)) host_->SimEndShotTimeExpired();
}

void Shell::ReceiveCancelShot(MyByteArray& msg) {
    const std::int32_t table = proto::OneNumber::Read(msg).value;
    if (!AtMyTable(table)) {
        traceLine("ReceiveCancelShot", "cancel for table " + std::to_string(table) + " ignored");
        return;
    }
    if (!host_->MyTurn()) host_->HideCue();
}

namespace {

// A relayed call the rules take at once, run after the rest state it follows (see
// CGameCtrl::AfterHeldRestState); with no play controller there is nothing to wait for.
void afterHeldRestState(std::function<void()> call) {
    if (Main::gameCtrl)
        Main::gameCtrl->AfterHeldRestState(std::move(call));
    else
        call();
}

} // namespace

void Shell::ReceivePushShot(MyByteArray& msg) {
    if (!AtMyTable(proto::OneNumber::Read(msg).value)) return;
    // The call follows the rest state it was made at; judged after it, that rest state would
    // be taken for the push and the push for an ordinary shot.
    afterHeldRestState([this] { host_->UpdatePushShot(true); });
}

void Shell::ReceivePlayerTurn(MyByteArray& msg) {
    const proto::TableNumber m = proto::TableNumber::Read(msg);
    const std::int32_t table = m.table, answer = m.value;
    if (!AtMyTable(table)) return;
    // The answer follows the rest state it answers; one still held (for the frame step, or
    // while this client's replay runs) would otherwise be applied after it and give the turn
    // back.
    afterHeldRestState([this, answer] { host_->UpdateTurn(answer == 1); });
}

void Shell::ReceiveSearchStatus(MyByteArray& msg) {
    const proto::UserNumber m = proto::UserNumber::Read(msg);
    const std::string& uid = m.uid;
    const std::int32_t status = m.value;
    if (User* user = m_users->slot(m_users->GetUserIdxFromUID(uid))) user->searchGameStatus = status;
}
