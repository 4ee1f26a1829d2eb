#pragma once
// CChatLog: the lines the chat history writes when someone logs in or out, changes room or
// joins and leaves a table, with their date and time stamps.
//
// One exists for the run (instance()); the stamps take the local date and time from the
// running application unless a source is set (tests set a fixed one).
#include "kit/Backend.h"

#include <functional>
#include <optional>
#include <string>

struct ChatContext;

class CChatLog {
public:
    static CChatLog& instance();

    // HH:MM:SS (DD-Mon-YYYY)
    static std::string TimeFirstStamp(const kit::LocalTime& t);
    // DD-Mon-YYYY HH:MM:SS
    static std::string DateFirstStamp(const kit::LocalTime& t);

    // Where the lines take the local date and time; by default the running application's
    // local time, else the system's. An empty source puts the default back.
    void SetLocalTimeSource(std::function<kit::LocalTime()> source) { localTime_ = std::move(source); }
    kit::LocalTime LocalNow() const;
    // Where the lines find the lobby's name, the users table and the local player; app sets
    // it with the chat's context and takes it back before the context ends. Without one the
    // lines know no lobby, no table and no name.
    void SetContext(const ChatContext* context) { context_ = context; }
    const ChatContext* Context() const { return context_; }

    std::string GetTimeStr() const;
    // With the lobby the local player is in.
    std::string GetLoginStr(const std::string& name) const;
    std::string GetLogoutStr(const std::string& name) const;
    std::string GetChangedRoomStr(const std::string& name, const std::string& roomName) const;
    // A user's change of table as the local player sees it; nothing when it does not concern him.
    std::optional<std::string> GetJoinStr(const std::string& name, int table, int previousTable) const;

private:
    std::function<kit::LocalTime()> localTime_;
    const ChatContext* context_ = nullptr;
};
