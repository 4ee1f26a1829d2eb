#pragma once
// CMessageCtrl: the chat history of the shared controller (CCommonCtrl::messageCtrl).
//
// Message posts one coloured line; the lines are kept in order so that the history can be
// redrawn after a size change (and read back by tests). Every line's text is html-escaped
// before web addresses become links, so a player's text can never add markup of its own: the
// anchors the link rule makes are the only markup a line carries.
//
// MessageRoom shows the room's chat (a grey "says:" heading whenever the speaker changes, then
// each line in the speaker's colour) and the server's broadcasts and notices. MessageIM keeps
// each instant message under the other party's uid until the windows take them.
#include "kit/Sprite.h"

#include <optional>
#include <string>
#include <vector>

// One posted line as it was asked for, and the markup it adds to the history.
struct CMessageLine {
    std::string text;
    std::string colour;  // six hexadecimal digits
    bool lineBreak = true;
    bool bold = false;
    bool scroll = true;
    int fontSize = 14;  // before the user-interface scale
    std::string html;   // the escaped text with its links, then the line break
};

// One instant message, filed under the user the local player talks with.
struct CIMLine {
    std::string otherUid;
    std::string senderUid;
    std::string text;
    std::string colour;
};

class CMessageCtrl : public kit::Sprite {
public:
    // The chat input line's room; the shared input line always talks in room 0.
    static constexpr int INPUT_ROOM = 0;
    static constexpr int ROOM_BROADCAST = 999;
    static constexpr int ROOM_NOTICE = 998;

    CMessageCtrl();

    // A null text posts nothing.
    void Message(const std::optional<std::string>& text, const std::string& colour, bool lineBreak = true,
                 bool bold = false, bool scroll = true, int fontSize = 14);
    // A null colour reads as "000000"; a room other than the input's, 999 and 998 shows nothing.
    void MessageRoom(int roomIdx, const std::optional<std::string>& uidFrom, const std::string& text,
                     const std::optional<std::string>& colour);
    // Kept only when one of the two uids is the local player's.
    void MessageIM(const std::string& uidFirst, const std::string& uidSecond, const std::string& text,
                   const std::optional<std::string>& colour);
    void Refresh() {}
    // Empties the history.
    void Clear();
    // Scrolls the history to its end; the history shows its last lines already.
    void UpdateScrollBar(bool toEnd) { (void)toEnd; }
    // Brings the history and the shared controller's chat field to full opacity and keeps
    // them so for `delay` steps of the history (the table's chat button passes 240).
    void ShowChat(int delay);
    int showDelay = 0;

    // The text as markup: & < > " ' escaped, then every word longer than three characters that
    // holds "http://" or "www" becomes a link.
    static std::string ToHtml(const std::string& text);

    const std::vector<CMessageLine>& lines() const { return lines_; }
    const std::vector<CIMLine>& imLines() const { return imLines_; }

private:
    std::vector<CMessageLine> lines_;
    std::vector<CIMLine> imLines_;
    // Who spoke last in the room; any other line in between clears it, so the next room line
    // gets its heading again.
    std::optional<std::string> oldRM_uid_from_;
};
