// CChatLog: the stamps and the lines.
#include "chat/CChatLog.h"

#include "base/LocalPlayer.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Application.h"
#include "kit/Scheduler.h"
#include "comms/Profile.h"

#include <cstdio>
#include <ctime>

namespace {

// Pads to two digits, so 7 becomes "07"; a longer number keeps its digits, and the buffer has room
// for the longest int with its sign.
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

std::string CChatLog::TimeFirstStamp(const kit::LocalTime& t) { return timePart(t) + " (" + datePart(t) + ")"; }

std::string CChatLog::DateFirstStamp(const kit::LocalTime& t) { return datePart(t) + " " + timePart(t); }

kit::LocalTime CChatLog::LocalNow() const {
    if (localTime_) return localTime_();
    if (kit::Application* app = kit::Application::current()) return app->localTime();
    // The clock counts milliseconds and time_t seconds, so the division drops the fraction.
    const auto secs = static_cast<std::time_t>(kit::Scheduler::instance().wallClockMs() / 1000);
    std::tm tm{};
    if (!localtime_r(&secs, &tm)) return {};
    // tm counts years from 1900 and months from 0, while monthName wants 1 to 12: tm_year 99 and
    // tm_mon 0 become 1999 and "Jan".
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

std::string CChatLog::GetTimeStr() const { return TimeFirstStamp(LocalNow()); }

std::string CChatLog::GetLoginStr(const std::string& name) const {
    return name + " logged in " + local_.lobbyName + " at " + TimeFirstStamp(LocalNow());
}

std::string CChatLog::GetLogoutStr(const std::string& name) const {
    return name + " signed out at " + DateFirstStamp(LocalNow());
}

std::string CChatLog::GetChangedRoomStr(const std::string& name, const std::string& roomName) const {
    return name + " has left this room, to join " + roomName + " at " + DateFirstStamp(LocalNow());
}

std::optional<std::string> CChatLog::GetJoinStr(const std::string& name, int table, int previousTable) const {
    const Users* users = shell_ ? shell_->m_users.get() : nullptr;
    // Entry 0 is taken as the local player's; without a users table he counts as sitting at no
    // table, -1.
    const int mine = users ? users->users[0].tableIdx : -1;
    const std::string myName = me_ ? me_->fbName : std::string();
    if (mine == table) {
        // Both at no table: a user who gets up is no news to a player who is not seated himself.
        if (table == -1) return std::nullopt;
        if (name != myName) return name + " has joined table at " + DateFirstStamp(LocalNow());
        // Tables count from 0 and are shown from 1, so index 4 reads "Joined table 5"; widening
        // before the addition keeps the largest int from overflowing.
        return "Joined table " + std::to_string(static_cast<long long>(table) + 1) + " at " +
               DateFirstStamp(LocalNow());
    }
    if (name == myName || previousTable == -1) return std::nullopt;
    // With the local player at table 3, another's move from 3 to 5 writes this line, and one from
    // 5 to 6 writes nothing.
    if (mine == previousTable) return name + " has left the table at " + DateFirstStamp(LocalNow());
    return std::nullopt;
}
