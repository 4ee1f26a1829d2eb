#pragma once
// CChatLog: the lines the chat history writes when someone logs in or out, changes room or
// joins and leaves a table, with their date and time stamps.
//
// The chat area owns the one the program writes with (app makes it with the chat's context,
// which hands it to the chat's objects). The stamps take the local date and time from the
// running application unless a source is set (tests set a fixed one).
#include "kit/Backend.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct LocalPlayer;
class Profile;
class Shell;

class CChatLog {
public:
    // The lines read the lobby's name, the users table and the local player's name from these
    // at the moment of writing, so a new session's objects are the ones they name; a missing
    // shell or profile names no table and no player.
    CChatLog(const LocalPlayer& local, const std::shared_ptr<Shell>& shell, const std::shared_ptr<Profile>& me)
        : local_(local), shell_(shell), me_(me) {}
    CChatLog(const CChatLog&) = delete;
    CChatLog& operator=(const CChatLog&) = delete;

    // HH:MM:SS (DD-Mon-YYYY)
    static std::string TimeFirstStamp(const kit::LocalTime& t);
    // DD-Mon-YYYY HH:MM:SS
    static std::string DateFirstStamp(const kit::LocalTime& t);

    // Where the lines take the local date and time; by default the running application's
    // local time, else the system's. An empty source puts the default back.
    void SetLocalTimeSource(std::function<kit::LocalTime()> source) { localTime_ = std::move(source); }
    kit::LocalTime LocalNow() const;

    std::string GetTimeStr() const;
    // With the lobby the local player is in.
    std::string GetLoginStr(const std::string& name) const;
    std::string GetLogoutStr(const std::string& name) const;
    std::string GetChangedRoomStr(const std::string& name, const std::string& roomName) const;
    // A user's change of table as the local player sees it; nothing when it does not concern him.
    std::optional<std::string> GetJoinStr(const std::string& name, int table, int previousTable) const;

private:
    std::function<kit::LocalTime()> localTime_;
    const LocalPlayer& local_;
    const std::shared_ptr<Shell>& shell_;
    const std::shared_ptr<Profile>& me_;
};
