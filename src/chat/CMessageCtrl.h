#pragma once
// CMessageCtrl: the chat history of the shared controller (CCommonCtrl::messageCtrl).
//
// Message posts one coloured line into the history field (CCommonCtrl::chatEdit): only the new
// line's html is appended, so earlier lines keep their links and colours and escaped text is
// never parsed a second time. Every line's text is html-escaped before web addresses become
// links, so a player's text can never add markup of its own: the anchors the link rule makes
// are the only markup a line carries. The lines are also kept as they were asked for, for the
// trace output and the tests.
//
// MessageRoom shows the room's chat (a grey "says:" heading whenever the speaker changes, then
// each line in the speaker's colour) and the server's broadcasts and notices. MessageIM routes
// an instant message into the conversation window of the other party (CIMCtrl).
//
// The controller draws the history's scroll track and a draggable thumb at its right edge.
#include "kit/Sprite.h"
#include "kit/TextFormat.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CChatEdit;
namespace kit {
class MouseEvent;
}

// One posted line as it was asked for, and the markup it adds to the history.
struct CMessageLine {
    std::string text;
    std::string colour;  // six hexadecimal digits
    bool lineBreak = true;
    bool bold = false;
    bool scroll = true;
    int fontSize = 14;  // accepted; every line has the history's one size
    std::string html;   // the escaped text with its links, then the line break
    int length = 0;     // the code points it added to the history field
};

struct ChatContext;

class CMessageCtrl : public kit::Sprite {
public:
    // The chat input line's room; the shared input line always talks in room 0.
    static constexpr int INPUT_ROOM = 0;
    static constexpr int ROOM_BROADCAST = 999;
    static constexpr int ROOM_NOTICE = 998;
    // The history keeps its newest lines: older ones leave from the top as new ones come, so
    // a line costs the same to take however long the room has talked.
    static constexpr std::size_t MAX_LINES = 500;

    explicit CMessageCtrl(ChatContext& context);
    ~CMessageCtrl() override;

    // The field the lines go into (the shared controller's chatEdit).
    void AttachHistory(const std::shared_ptr<CChatEdit>& history);
    CChatEdit* history() const { return history_.lock().get(); }

    // A null text posts nothing.
    void Message(const std::optional<std::string>& text, const std::string& colour, bool lineBreak = true,
                 bool bold = false, bool scroll = true, int fontSize = 14);
    // A null colour reads as "000000"; a room other than the input's, 999 and 998 shows nothing.
    void MessageRoom(int roomIdx, const std::optional<std::string>& uidFrom, const std::string& text,
                     const std::optional<std::string>& colour);
    // Routes a received instant message into the window of whichever of the two is not the
    // local player; one in which neither is the local player is dropped.
    void MessageIM(const std::string& uidTo, const std::string& uidFrom, const std::string& text,
                   const std::optional<std::string>& colour);
    // Draws the scroll track with its right edge at x and its top at y.
    void Init(double x, double y);
    // After a change of screen size: the track again, the line size over the whole history,
    // and the view at the end.
    void Refresh();
    void UpdateScrollBar(bool toBottom = false);
    // One tick of the shared controller's 20 ms timer: a dragged thumb scrolls the history.
    void Process(bool force = false);
    void onMouseDown(kit::MouseEvent& e);
    void MouseDown();
    void MouseUp();
    // Empties the history.
    void Clear();
    // Brings the history and the controller to full opacity and keeps them so for `delay`
    // ticks (the table's chat button passes 240).
    void ShowChat(int delay);
    int showDelay = 0;
    bool bDrag = false;

    std::shared_ptr<kit::Sprite> LobbyChatScrollBar_spr;  // the thumb
    std::shared_ptr<kit::Sprite> _scrollBarBG;            // the track

    // The text as markup: & < > " ' escaped, then every word longer than three characters that
    // holds "http://" or "www" becomes a link.
    static std::string ToHtml(const std::string& text);
    // Six hexadecimal digits as 0xRRGGBB; anything else is black, with a trace line.
    static std::uint32_t ParseColour(const std::string& hex);

    // The lines the history holds, oldest first.
    const std::vector<CMessageLine>& lines() const { return lines_; }

private:
    void DrawTrack();
    // Takes the oldest line out of the history; a player reading older lines keeps them in
    // view.
    void DropOldest(CChatEdit* field, bool atEnd);

    std::weak_ptr<CChatEdit> history_;
    std::vector<CMessageLine> lines_;
    kit::TextFormat textFormat_;
    // Who spoke last in the room; any other line in between clears it, so the next room line
    // gets its heading again.
    std::optional<std::string> oldRM_uid_from_;
    ChatContext& ctx_;
};
