#include "chat/CMessageCtrl.h"

#include "app/Main.h"
#include "chat/CChatEdit.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/HtmlText.h"
#include "kit/Trace.h"
#include "session/Profile.h"
#include "ui/CCommonCtrl.h"

namespace {

std::string linked(const std::string& word) {
    if (word.size() <= 3) return word;
    if (word.find("http://") != std::string::npos)
        return "<a target='_new' href='" + word + "'>" + word + "</a>";
    if (word.find("www") != std::string::npos)
        return "<a target='_new' href='http://" + word + "'>" + word + "</a>";
    return word;
}

const std::string& localUid() {
    static const std::string none;
    return Main::fbProfileData ? Main::fbProfileData->fbUID : none;
}

} // namespace

CMessageCtrl::CMessageCtrl() = default;

void CMessageCtrl::ShowChat(int delay) {
    showDelay = delay;
    setAlpha(1);
    if (Main::commonCtrl && Main::commonCtrl->chatEdit) Main::commonCtrl->chatEdit->setAlpha(1);
}

std::string CMessageCtrl::ToHtml(const std::string& text) {
    // Word by word rather than replacing occurrences in the line, so an anchor already made
    // is never matched again by a later word.
    const std::string escaped = kit::HtmlText::escape(std::string_view(text));
    std::string out;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = escaped.find(' ', from);
        out += linked(escaped.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        out += ' ';
        from = at + 1;
    }
}

void CMessageCtrl::Message(const std::optional<std::string>& text, const std::string& colour, bool lineBreak,
                           bool bold, bool scroll, int fontSize) {
    if (!text) return;
    // The history in the trace output too: a headless run reads its chat there.
    KIT_TRACE("CMessageCtrl", "Message", *text);
    std::string html = ToHtml(*text);
    if (lineBreak) html += "\n";
    lines_.push_back(CMessageLine{*text, colour, lineBreak, bold, scroll, fontSize, std::move(html)});
    oldRM_uid_from_.reset();
}

void CMessageCtrl::MessageRoom(int roomIdx, const std::optional<std::string>& uidFrom, const std::string& text,
                               const std::optional<std::string>& colour) {
    if (roomIdx == INPUT_ROOM) {
        std::string name;
        if (uidFrom && Main::clientShell && Main::clientShell->m_users)
            name = Main::clientShell->m_users->GetUserFromUID(*uidFrom);
        const bool isMe = uidFrom && *uidFrom == localUid();
        const std::optional<std::string> speaker = uidFrom;
        if (oldRM_uid_from_ != speaker) Message(name + " says:", "666666", true, false, isMe);
        Message(" - " + text, colour.value_or("000000"), true, false, isMe);
        oldRM_uid_from_ = speaker;
    } else if (roomIdx == ROOM_BROADCAST) {
        Message("** Server Broadcast: " + text + " **", "555555", true, false, true);
    } else if (roomIdx == ROOM_NOTICE) {
        Message("** " + text + " **", "555555", true, false, true);
    }
}

void CMessageCtrl::MessageIM(const std::string& uidFirst, const std::string& uidSecond, const std::string& text,
                             const std::optional<std::string>& colour) {
    const std::string& me = localUid();
    std::string other;
    if (uidFirst == me) other = uidSecond;
    else if (uidSecond == me) other = uidFirst;
    else return;
    imLines_.push_back(CIMLine{other, uidFirst, text, colour.value_or("000000")});
}

void CMessageCtrl::Clear() {
    lines_.clear();
    oldRM_uid_from_.reset();
}
