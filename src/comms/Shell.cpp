// Shell: construction and encoding; outgoing messages; table join and seat checks;
// administrator chat commands; chat-log lines; incoming dispatch and its handler stubs.
#include "comms/Shell.h"

#include "app/Main.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "chat/CMessageCtrl.h"
#include "comms/CommsHost.h"
#include "comms/MySocket.h"
#include "comms/Users.h"
#include "game/CGameCtrl.h"
#include "kit/Application.h"
#include "kit/Backend.h"
#include "kit/Errors.h"
#include "kit/Scheduler.h"
#include "kit/Trace.h"
#include "session/Profile.h"
#include "sim/Console.h"
#include "ui/CCommonCtrl.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

namespace {

void traceLine(const char* method, const std::string& text) { KIT_TRACE("Shell", method, text); }

// What a table's money looks like in the join texts: cents × 0.01 in "%.15g" form.
std::string money(int cents) { return NumberText::realToText(cents * 0.01); }

const std::string& noText() {
    static const std::string empty;
    return empty;
}

} // namespace

// ---- construction and encoding ---------------------------------------------------------------

Shell::Shell()
    : mSG_CODE(Settings::instance().getInt("MESSAGE_CODE")),
      m_users(std::make_shared<Users>()),
      host_(&CommsHost::standard()) {}

Shell::~Shell() = default;

void Shell::setHost(CommsHost* host) { host_ = host ? host : &CommsHost::standard(); }

MyByteArray Shell::NewMessage(std::int32_t id) const {
    MyByteArray message;
    message.setEndian(kit::Endian::Big);
    message.writeInt(id);
    message.writeInt(mSG_CODE);
    return message;
}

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
    MyByteArray m = NewMessage(mSG_LOGIN_DETAILS);
    m.WriteStr(Main::CLIENT_VERSION);
    m.WriteStr(name);
    m.WriteStr(password);
    m.WriteStr(uid);
    m.WriteStr(sex);
    m.writeInt(loginType);
    SendMessage(m);
}

void Shell::SendServerMsgRoom(const std::string& text, int room, const std::optional<std::string>& colour) {
    if (ProcessServerMessage(text)) return;
    MyByteArray m = NewMessage(mSG_MSGROOM_SEND);
    m.writeInt(room);
    m.WriteStr(text);
    m.WriteStr(colour.value_or("000000"));
    SendMessage(m);
}

void Shell::SendServerMsgIM(const std::string& text, const std::string& uid, const std::optional<std::string>& colour) {
    MyByteArray m = NewMessage(mSG_MSGIM_SEND);
    m.WriteStr(uid);
    m.WriteStr(text);
    m.WriteStr(colour.value_or("000000"));
    SendMessage(m);
}

void Shell::SendServerChangeRoom(int number, const std::string& text) {
    MyByteArray m = NewMessage(mSG_CHANGE_ROOM);
    m.writeInt(number);
    m.WriteStr(text);
    SendMessage(m);
}

void Shell::SendServerTextColorChange(int colour) {
    MyByteArray m = NewMessage(mSG_TEXTCOLOR_CHANGE);
    m.writeInt(colour);
    SendMessage(m);
}

void Shell::SendServerRankDataRequest(const std::string& uid) {
    const User* user = FindUser(uid);
    if (!user || user->loginType == 0) return;
    MyByteArray m = NewMessage(mSG_RANK_DATA_SEND);
    m.WriteStr(uid);
    SendMessage(m);
}

void Shell::SendServerTableExit() {
    const User* me = FindUser(MyUid());
    MyByteArray m = NewMessage(mSG_TABLE_EXIT_SEND);
    m.WriteStr(MyUid());
    m.writeInt(me ? me->tableIdx : -1);
    SendMessage(m);
}

void Shell::SendServerTableStand(int seat, int table) {
    MyByteArray m = NewMessage(mSG_TABLE_STAND_SEND);
    m.WriteStr(MyUid());
    m.writeInt(table);
    m.writeInt(seat);
    SendMessage(m);
}

void Shell::SendServerTableDetails(int table, bool callShots, int raceTo, int gameType) {
    MyByteArray m = NewMessage(mSG_TABLE_DETAILS_SEND);
    m.writeInt(table);
    m.WriteFlag(callShots);
    m.writeInt(raceTo);
    m.writeInt(gameType);
    SendMessage(m);
}

void Shell::SendServerStartPressed(int seat, int table, int pressed) {
    MyByteArray m = NewMessage(mSG_PRESSED_START_SEND);
    m.writeInt(table);
    m.writeInt(seat);
    m.writeInt(pressed);
    SendMessage(m);
}

void Shell::SendServerConcedePressed(int seat, int table) {
    MyByteArray m = NewMessage(mSG_PRESSED_CONCEDE_SEND);
    m.writeInt(table);
    m.writeInt(seat);
    SendMessage(m);
}

void Shell::SendServerBet(int answer) {
    const int table = MyTableIdx();
    if (table == -1) return;
    MyByteArray m = NewMessage(mSG_GAME_BET_SEND);
    m.writeInt(table);
    m.writeInt(m_users->users[0].seatIdx);
    m.writeInt(answer);
    SendMessage(m);
}

void Shell::SendServerCue(double cueAngle, double power, double tipX, int cueIdx, int selectedBall) {
    const int table = MyTableIdx();
    if (table == -1) return;
    MyByteArray m = NewMessage(mSG_GAME_CUE_SEND);
    m.writeInt(table);
    m.WriteReal(cueAngle);
    m.WriteReal(power);
    m.WriteReal(tipX);
    m.writeInt(cueIdx);
    m.writeInt(selectedBall);
    SendMessage(m);
}

void Shell::SendServerProposeBet(int amount) {
    const int table = MyTableIdx();
    if (table == -1) return;
    MyByteArray m = NewMessage(mSG_GAME_PROPOSEBET_SEND);
    m.writeInt(table);
    m.writeInt(m_users->users[0].seatIdx);
    m.writeInt(amount);
    SendMessage(m);
}

void Shell::SendServerCancelShot() {
    const int table = MyTableIdx();
    if (table == -1) return;
    MyByteArray m = NewMessage(mSG_GAME_CANCEL_SHOT_SEND);
    m.writeInt(table);
    SendMessage(m);
}

void Shell::SendServerUpdateStats(int gamesRemaining) {
    MyByteArray m = NewMessage(mSG_GAME_UPDATE_STATS);
    m.writeInt(m_users->users[0].vcash);
    m.writeInt(gamesRemaining);
    SendMessage(m);
}

void Shell::SendServerChangeCue(int cue, int price) {
    MyByteArray m = NewMessage(mSG_GAME_CHANGE_CUE_SEND);
    m.writeInt(cue);
    m.writeInt(price);
    SendMessage(m);
}

void Shell::SendServerTimeUp(int table) {
    MyByteArray m = NewMessage(mSG_GAME_TIME_UP_SEND);
    m.writeInt(table);
    SendMessage(m);
}

void Shell::SendServerSetup(int settings) {
    MyByteArray m = NewMessage(mSG_GAME_SETUP_SEND);
    m.writeInt(settings);
    SendMessage(m);
}

void Shell::SendServerChangeCloth(int cloth, int price) {
    MyByteArray m = NewMessage(mSG_GAME_CHANGE_CLOTH_SEND);
    m.writeInt(cloth);
    m.writeInt(price);
    SendMessage(m);
}

void Shell::SendServerPushShot(int table) {
    MyByteArray m = NewMessage(mSG_GAME_PUSHSHOT_SEND);
    m.writeInt(table);
    SendMessage(m);
}

void Shell::SendServerPlayerTurn(int table, bool turn1P) {
    MyByteArray m = NewMessage(mSG_GAME_PLAYERTURN_SEND);
    m.writeInt(table);
    m.WriteFlag(turn1P);
    SendMessage(m);
}

void Shell::SendServerPractice(int table, bool start) {
    if (start && m_users->users[0].searchGameStatus == 2) return;
    MyByteArray m = NewMessage(mSG_PRESSED_PRACTICE_SEND);
    m.writeInt(table);
    m.WriteFlag(start);
    SendMessage(m);
}

void Shell::SendServerSearchStatus(int status) {
    MyByteArray m = NewMessage(mSG_GAME_SEARCH_SEND);
    m.writeInt(status);
    SendMessage(m);
}

void Shell::SendServerFindGame() { SendMessage(NewMessage(mSG_GAME_FINDMATCH_SEND)); }

void Shell::SendServerAvatarData(int avatarData) {
    MyByteArray m = NewMessage(mSG_AVATAR_DATA_SEND);
    m.writeInt(avatarData);
    SendMessage(m);
}

void Shell::SendServerGameOver(int table, int winnerSeat, int conceded, int runout) {
    if (m_users->users[0].seatIdx != winnerSeat) return;
    MyByteArray m = NewMessage(mSG_GAMEOVER_SEND);
    m.writeInt(table);
    m.writeInt(winnerSeat);
    m.writeInt(conceded);
    m.writeInt(runout);
    SendMessage(m);
}

void Shell::SendServerGameStrike(int table, int ball, int simIdx, const kit::Vector3D& P, const kit::Vector3D& Q,
                                 const kit::Vector3D& R, double power) {
    const Console* console = Main::gameCtrl ? Main::gameCtrl->console.get() : nullptr;
    MyByteArray m = NewMessage(mSG_GAME_STRIKE_SEND);
    m.WriteStr(MyUid());
    m.writeInt(table);
    m.writeInt(ball);
    m.writeInt(simIdx);
    for (const kit::Vector3D* v : {&P, &Q, &R}) {
        m.WriteReal(v->x);
        m.WriteReal(v->y);
        m.WriteReal(v->z);
    }
    m.WriteReal(console ? console->m_cueError : 0.0);
    m.WriteReal(power);
    m.writeInt(host_->CalledPocketIdx());
    SendMessage(m);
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
    MyByteArray m = NewMessage(mSG_GAME_BALLS_SEND);
    m.writeInt(host_->GetSimEndIdx(t));
    m.writeInt(host_->GetRacks(t));
    m.writeInt(t);
    m.writeInt(1);
    m.WriteFlag(rules);
    m.WriteStr(recipient.value_or("all"));
    traceLine("SendServerBalls", "SendServerBalls - 2");
    m.writeInt(n);
    m.WriteFlag(host_->GetTurn1P(t));
    m.writeInt(console->m_dominoHit1st);
    m.writeInt(host_->RulesType() == 0 ? host_->RulesP1Spots() : host_->RulesNextBall());
    for (int i = 0; i < n; ++i) {
        const Ball* b = console->balls[static_cast<std::size_t>(i)].get();
        m.writeInt(i);
        m.writeInt(b ? b->m_colour : 0);
        m.writeInt(b ? b->m_flags : 0);
        m.writeInt(b ? b->m_hitCushion : 0);
        m.writeInt(b ? b->m_InsidePocketIdx : -1);
        m.WriteReal(b ? b->m_P.x : 0.0);
        m.WriteReal(b ? b->m_P.y : 0.0);
    }
    traceLine("SendServerBalls", "ShellSendToQueue Balls");
    SendMessage(m);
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
    MyByteArray m = NewMessage(mSG_GAME_CUEBALL_SEND);
    m.writeInt(table);
    m.WriteStr(recipient.value_or("all"));
    m.WriteReal(cueBall->m_P.x);
    m.WriteReal(cueBall->m_P.y);
    SendMessage(m);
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
    MyByteArray m = NewMessage(mSG_TABLE_JOIN_SEND);
    m.WriteStr(MyUid());
    m.writeInt(table);
    m.writeInt(seat);
    SendMessage(m);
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
    MyByteArray m = NewMessage(mSG_TABLE_SIT_SEND);
    m.WriteStr(MyUid());
    m.writeInt(table);
    m.writeInt(seat);
    SendMessage(m);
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
        {"/cleartable", Words::Two, Argument::TableNumber, 0, "Clearing table: ", Shell::mSG_CLEAR_TABLE,
         "usage: /cleartable [table number]"},
        {"/bc", Words::TwoOrMore, Argument::Tail, 3, "broadcast: ", Shell::mSG_BROADCAST, "usage: /bc [message]"},
        {"/ban", Words::TwoOrMore, Argument::Tail, 5, "ban: ", Shell::mSG_BAN, "usage: /ban [username or fbuid]"},
        {"/unban", Words::TwoOrMore, Argument::Tail, 7, "unban: ", Shell::mSG_UNBAN,
         "usage: /unban [username or fbuid]"},
        {"/kick", Words::TwoOrMore, Argument::Tail, 6, "kick: ", Shell::mSG_KICK, "usage: /kick [username]"},
        {"/logson", Words::One, Argument::None, 0, "logs enabled", Shell::mSG_LOGS_ON,
         "usage: /logson (enabled error logs)"},
        {"/logsoff", Words::One, Argument::None, 0, "logs disabled", Shell::mSG_LOGS_OFF,
         "usage: /logsoff (disables error logs)"},
        {"/messagelog", Words::TwoOrMore, Argument::FileName, 0, "messagelog: ", Shell::mSG_MESSAGE_LOG,
         "usage: /messagelog [filename.xml]"},
        {"/performance", Words::TwoOrMore, Argument::FileName, 0, "performance: ", Shell::mSG_PERFORMANCE,
         "usage: /performance [filename.xml]"},
        {"/lock", Words::One, Argument::None, 0, "lobby locked (only Admins can login)", Shell::mSG_LOCK,
         "usage: /lock (locks lobby so only admins can login)"},
        {"/unlock", Words::One, Argument::None, 0, "lobby unlocked (anyone can login)", Shell::mSG_UNLOCK,
         "usage: /unlock (unlocks lobby so anyone can login)"},
        {"/rankson", Words::One, Argument::None, 0, "rankings shown after each game", Shell::mSG_RANK_ENDGAME_ON,
         "usage: /rankson (shows rankings after every game)"},
        {"/ranksoff", Words::One, Argument::None, 0, "rankings not shown after games", Shell::mSG_RANK_ENDGAME_OFF,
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
        m.writeInt(static_cast<std::int32_t>(static_cast<std::uint32_t>(n) - 1u));
        break;
    }
    case Argument::Tail: {
        const std::string argument = text.size() > command->tailFrom ? text.substr(command->tailFrom) : "";
        PostLine(command->success + argument, "994400");
        m.WriteStr(argument);
        break;
    }
    case Argument::FileName: {
        const std::string argument = splitAtSpaces(text)[1];
        if (!isBareFileName(argument)) {
            PostLine(command->usage, "994455");
            return true;
        }
        PostLine(command->success + argument, "994400");
        m.WriteStr(argument);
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
    if (id != mSG_LOGIN_RESULT && id != mSG_ACCESSTOKEN_RECEIVE && !bLoggedIn) {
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
    case mSG_LOGIN_RESULT: ReceiveLoginResult(msg); return true;
    case mSG_USER_LOGIN: ReceiveUserLogin(msg); return true;
    case mSG_USER_LOGOUT: ReceiveUserLogout(msg); return true;
    case mSG_MSGROOM_RECEIVE: ReceiveMsgRoom(msg); return true;
    case mSG_USER_DETAILS: ReceiveUserDetails(msg); return true;
    case mSG_MSGIM_RECEIVE: ReceiveMsgIM(msg); return true;
    case mSG_USER_DETAILS_GRP: ReceiveUserDetailsGroup(msg); return true;
    case mSG_RANK_DATA_RECEIEVE: ReceiveRankData(msg); return true;
    case mSG_DAILYRUNOUTS_DATA_RECEIEVE: ReceiveDailyRunouts(msg); return true;
    case mSG_TABLE_JOIN_RECEIVE: ReceiveTableJoin(msg, messageStart); return true;
    case mSG_TABLE_EXIT_RECEIVE: ReceiveTableExit(msg); return true;
    case mSG_TABLE_SIT_RECEIVE: ReceiveTableSit(msg); return true;
    case mSG_TABLE_STAND_RECEIVE: ReceiveTableStand(msg); return true;
    case mSG_TABLE_JOINFAIL_RECEIVE: ReceiveTableJoinFail(msg); return true;
    case mSG_TABLE_SITFAIL_RECEIVE: ReceiveTableSitFail(msg); return true;
    case mSG_TABLE_DETAILS_RECEIVE: ReceiveTableDetails(msg, messageStart); return true;
    case mSG_TABLE_DETAILS_GROUP_RECEIVE: ReceiveTableDetailsGroup(msg); return true;
    case mSG_PRESSED_START_RECEIVE: ReceivePressedStart(msg, messageStart); return true;
    case mSG_GAMEOVER_RECEIVE: ReceiveGameOver(msg, messageStart); return true;
    case mSG_GAME_STRIKE_RECEIVE: ReceiveGameStrike(msg); return true;
    case mSG_GAME_BALLS_RECEIVE: ReceiveGameBalls(msg, messageStart); return true;
    case mSG_GAME_CUEBALL_RECEIVE: ReceiveGameCueBall(msg, messageStart); return true;
    case mSG_GAME_CUE_RECEIVE: ReceiveGameCue(msg); return true;
    case mSG_GAME_PROPOSEBET_RECEIVE: ReceiveProposeBet(msg); return true;
    case mSG_GAME_CHANGE_CUE_RECEIVE: ReceiveChangeCue(msg); return true;
    case mSG_GAME_TIME_UP_RECEIVE: ReceiveTimeUp(msg); return true;
    case mSG_GAME_CANCEL_SHOT_RECEIVE: ReceiveCancelShot(msg); return true;
    case mSG_GAME_CHANGE_CLOTH_RECEIVE: ReceiveChangeCloth(msg); return true;
    case mSG_GAME_PUSHSHOT_RECEIVE: ReceivePushShot(msg); return true;
    case mSG_GAME_PLAYERTURN_RECEIVE: ReceivePlayerTurn(msg); return true;
    case mSG_GAME_SEARCH_RECEIVE: ReceiveSearchStatus(msg); return true;
    case mSG_FRIENDS_RATING_RECEIVE: ReceiveFriendsRating(msg); return true;
    case mSG_INVITES_RECEIVE: ReceiveInvites(msg); return true;
    case mSG_ACCESSTOKEN_RECEIVE: ReceiveAccessToken(msg); return true;
    case mSG_AVATAR_DATA_RECEIVE: ReceiveAvatarData(msg); return true;
    // The server sends these, and the client has nothing to do with them.
    case mSG_ROOM_DATA:
    case mSG_USER_CHANGED_ROOM:
    case mSG_PRESSED_CONCEDE_RECEIVE:
    case mSG_GAME_MATCHINVITE_RECEIVE: return true;
    default: return false;
    }
}

// The handlers of the room, login and table messages are filled in with the controllers
// they drive; until then each message is routed here and has no effect.
void Shell::ReceiveLoginResult(MyByteArray&) {}
void Shell::ReceiveUserLogin(MyByteArray&) {}
void Shell::ReceiveUserLogout(MyByteArray&) {}
void Shell::ReceiveMsgRoom(MyByteArray&) {}
void Shell::ReceiveUserDetails(MyByteArray&) {}
void Shell::ReceiveMsgIM(MyByteArray&) {}
void Shell::ReceiveUserDetailsGroup(MyByteArray&) {}
void Shell::ReceiveRankData(MyByteArray&) {}
void Shell::ReceiveDailyRunouts(MyByteArray&) {}
void Shell::ReceiveTableJoin(MyByteArray&, std::size_t) {}
void Shell::ReceiveTableExit(MyByteArray&) {}
void Shell::ReceiveTableSit(MyByteArray&) {}
void Shell::ReceiveTableStand(MyByteArray&) {}
void Shell::ReceiveTableJoinFail(MyByteArray&) {}
void Shell::ReceiveTableSitFail(MyByteArray&) {}
void Shell::ReceiveTableDetails(MyByteArray&, std::size_t) {}
void Shell::ReceiveTableDetailsGroup(MyByteArray&) {}
void Shell::ReceivePressedStart(MyByteArray&, std::size_t) {}
void Shell::ReceiveGameOver(MyByteArray&, std::size_t) {}
void Shell::ReceiveGameStrike(MyByteArray&) {}
void Shell::ReceiveGameBalls(MyByteArray&, std::size_t) {}
void Shell::ReceiveGameCueBall(MyByteArray&, std::size_t) {}
void Shell::ReceiveGameCue(MyByteArray&) {}
void Shell::ReceiveProposeBet(MyByteArray&) {}
void Shell::ReceiveChangeCue(MyByteArray&) {}
void Shell::ReceiveTimeUp(MyByteArray&) {}
void Shell::ReceiveCancelShot(MyByteArray&) {}
void Shell::ReceiveChangeCloth(MyByteArray&) {}
void Shell::ReceivePushShot(MyByteArray&) {}
void Shell::ReceivePlayerTurn(MyByteArray&) {}
void Shell::ReceiveSearchStatus(MyByteArray&) {}
void Shell::ReceiveFriendsRating(MyByteArray&) {}
void Shell::ReceiveInvites(MyByteArray&) {}
void Shell::ReceiveAccessToken(MyByteArray&) {}
void Shell::ReceiveAvatarData(MyByteArray&) {}
