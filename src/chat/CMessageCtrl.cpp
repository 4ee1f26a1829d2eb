/*
 * Turns chat text into escaped html with links, appends it to a history field and keeps a record
 * of each line beside it. Room lines, broadcasts and notices all pass through Message, while
 * MessageIM hands instant messages to the conversation controller. Records and field must change
 * together, because the length stored with the oldest record decides how much text DropOldest cuts
 * from the field. The field is held weakly and may be absent; lines are then only recorded. While
 * bDrag is set, Process scrolls the text to the thumb.
 */
#include "chat/CMessageCtrl.h"

#include "base/Geometry.h"
#include "chat/CChatEdit.h"
#include "chat/CIMCtrl.h"
#include "chat/CSendEdit.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Event.h"
#include "kit/HtmlText.h"
#include "kit/Trace.h"
#include "comms/Profile.h"
#include "chat/ChatContext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Expects a word that is already escaped, since it is copied into a quoted attribute as it stands.
std::string linked(const std::string& word) {
    // The line's break rides on its last word but does not make a short word long.
    const bool broken = !word.empty() && word.back() == '\n';
    // "abc" with a break has size 4, counts as 3 and is returned unchanged.
    if (word.size() - (broken ? 1 : 0) <= 3) return word;
    // Tested before "www", so a word that holds both does not get the prefix a second time.
    if (word.find("http://") != std::string::npos)
        return "<a target='_new' href='" + word + "'>" + word + "</a>";
    if (word.find("www") != std::string::npos)
        return "<a target='_new' href='http://" + word + "'>" + word + "</a>";
    return word;
}

// Without a local player the result is an empty string, which callers must not take for a match.
// It is static so that the returned reference stays valid.
const std::string& localUid(const ChatContext& ctx) {
    static const std::string none;
    return ctx.me ? ctx.me->fbUID : none;
}

std::string nameOf(const ChatContext& ctx, const std::string& uid) {
    if (ctx.shell && ctx.shell->m_users) return ctx.shell->m_users->GetUserFromUID(uid);
    return "";
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

} // namespace

CMessageCtrl::CMessageCtrl(ChatContext& context) : ctx_(context) {
    LobbyChatScrollBar_spr = std::make_shared<kit::Sprite>();
    LobbyChatScrollBar_spr->setVisible(false);
    LobbyChatScrollBar_spr->setButtonMode(true);
    LobbyChatScrollBar_spr->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &CMessageCtrl::onMouseDown);
    addChild(LobbyChatScrollBar_spr);
    _scrollBarBG = std::make_shared<kit::Sprite>();
    _scrollBarBG->setMouseEnabled(false);
    setMouseEnabled(false);
    // The context holds a plain pointer to this object, so the destructor has to take it back.
    ctx_.objects.history = this;
}

CMessageCtrl::~CMessageCtrl() {
    // Only its own entry is cleared; if another controller has registered since, that one stays.
    if (ctx_.objects.history == this) ctx_.objects.history = nullptr;
}

// The weak hold makes history() return null once the field's owner lets it go, so each user tests
// it. The field starts empty because the recorded lengths count from its first character.
void CMessageCtrl::AttachHistory(const std::shared_ptr<CChatEdit>& history) {
    history_ = history;
    if (history) history->setText("");
}

std::uint32_t CMessageCtrl::ParseColour(const std::string& hex) {
    // Every character is checked before the conversion, because std::stoul throws where it finds
    // no digits and also accepts a sign or a "0x" prefix. "EE1111" passes and gives 0xEE1111.
    bool ok = hex.size() == 6;
    for (char c : hex) ok = ok && isHex(c);
    if (!ok) {
        KIT_TRACE("CMessageCtrl", "ParseColour", "not a colour, black instead: " + kit::HtmlText::escape(std::string_view(hex)));
        return 0;
    }
    return static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
}

void CMessageCtrl::ShowChat(int delay) {
    showDelay = delay;
    setAlpha(1);
    if (CChatEdit* h = history()) h->setAlpha(1);
}

// Escaping has to come before linking, or the anchors' own brackets and quotes would be escaped
// too.
std::string CMessageCtrl::ToHtml(const std::string& text) {
    // Word by word rather than replacing occurrences in the line, so an anchor already made
    // is never matched again by a later word.
    const std::string escaped = kit::HtmlText::escape(std::string_view(text));
    std::string out;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = escaped.find(' ', from);
        // Two spaces in a row give an empty word, which comes back unchanged, so the text's
        // spacing is kept.
        out += linked(escaped.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        out += ' ';
        from = at + 1;
    }
}

// Trims the history if it is full, appends the line, records it, then brings the scroll position
// and the thumb up to date. The steps depend on each other's measurements, so their order matters.
void CMessageCtrl::Message(const std::optional<std::string>& text, const std::string& colour, bool lineBreak,
                           bool bold, bool scroll, int fontSize) {
    if (!text) return;
    // The history in the trace output too: a headless run reads its chat there.
    KIT_TRACE("CMessageCtrl", "Message", *text);
    // The break goes in before the link rule, so an address at the end of the line carries it
    // inside its anchor.
    std::string html = ToHtml(lineBreak ? *text + "\n" : *text);
    // 180 ticks of the 20 ms timer are 3.6 seconds.
    showDelay = 180;
    setAlpha(1);
    CChatEdit* field = history();
    // Asked before the text changes: once the line is in, a reader who was at the end may no
    // longer be.
    const bool atEnd = field && field->AtEnd();
    // At 500 records one leaves before the new one is added, so the count stays at 500.
    const bool dropping = lines_.size() >= MAX_LINES;
    if (dropping) DropOldest(field, atEnd);
    // Taken after the trimming, so that the difference further down is the new line's length
    // alone.
    const int before = field ? field->length() : 0;
    if (field) {
        field->setAlpha(1);
        textFormat_.size = std::trunc(17 * ctx_.geometry.gameScaleY);
        // An overlaid history shows white whatever colour was asked for; the record still keeps
        // the requested one.
        textFormat_.color = field->bOverlay ? 0xFFFFFFu : ParseColour(colour);
        textFormat_.font = "Segoe UI";
        textFormat_.bold = bold;
        // The line's format travels with its html, so the field takes the line in one change
        // (one layout) rather than an append and then a format.
        char hex[8];
        // The mask limits the value to six digits, which fit the buffer with their terminator.
        // Leading zeros are written out, so 0xFF becomes "0000FF".
        std::snprintf(hex, sizeof hex, "%06X", unsigned(*textFormat_.color & 0xFFFFFF));
        field->appendHtml("<font face='Segoe UI' size='" + std::to_string(int(*textFormat_.size)) + "' color='#" + hex +
                          "'>" + (bold ? "<b>" + html + "</b>" : html) + "</font>");
        if (atEnd || scroll) field->setScrollV(field->numLines());
    }
    // The length is measured on the field, not on the html, since tags and entities differ there:
    // "&amp;" is five characters of html but one in the field. Without a field it is 0, and
    // DropOldest then cuts nothing for this record.
    lines_.push_back(
        CMessageLine{*text, colour, lineBreak, bold, scroll, fontSize, std::move(html), field ? field->length() - before : 0});
    oldRM_uid_from_.reset();
    if (field) UpdateScrollBar(atEnd || scroll);
    // The thumb is the history's scroll position: it follows the line the player reads, or
    // the next tick would scroll back to where it stood.
    if (field && dropping && !(atEnd || scroll)) field->PlaceThumb(*LobbyChatScrollBar_spr);
}

// The record goes even when there is no field to cut, so the list stays within its limit.
void CMessageCtrl::DropOldest(CChatEdit* field, bool atEnd) {
    const int length = lines_.front().length;
    lines_.erase(lines_.begin());
    if (!field || length <= 0) return;
    // The visual lines that leave with it, counted before they go.
    const int all = field->numLines();
    // The line holding the first character that stays has as many lines above it as will leave. If
    // the oldest entry is 120 characters over three visual lines, character 120 is on line index
    // 3, so three go.
    const int first = length < field->length() ? field->getLineIndexOfChar(length) : all;
    const int gone = first < 0 ? all : first;
    const int reading = field->scrollV();
    field->removeLeading(length);
    if (!atEnd) field->setScrollV(std::max(1, reading - gone));
}

void CMessageCtrl::MessageRoom(int roomIdx, const std::optional<std::string>& uidFrom, const std::string& text,
                               const std::optional<std::string>& colour) {
    if (roomIdx == INPUT_ROOM) {
        const std::string name = uidFrom ? nameOf(ctx_, *uidFrom) : "";
        // The player's own line always scrolls the history to the end; another's does so only if
        // the view was there already.
        const bool isMe = uidFrom && *uidFrom == localUid(ctx_);
        const std::optional<std::string> speaker = uidFrom;
        // Two lines from one speaker share a heading. A line without a sender gets none when no
        // speaker is remembered, because two empty values compare equal.
        if (oldRM_uid_from_ != speaker) Message(name + " says:", "666666", true, false, isMe);
        Message(" - " + text, colour.value_or("000000"), true, false, isMe);
        // Has to follow the Message calls, since each of them clears the remembered speaker.
        oldRM_uid_from_ = speaker;
    } else if (roomIdx == ROOM_BROADCAST) {
        Message("** Server Broadcast: " + text + " **", "555555", true, false, true);
    } else if (roomIdx == ROOM_NOTICE) {
        Message("** " + text + " **", "555555", true, false, true);
    }
}

void CMessageCtrl::MessageIM(const std::string& uidTo, const std::string& uidFrom, const std::string& text,
                             const std::optional<std::string>& colour) {
    CIMCtrl* im = ctx_.objects.conversations;
    const std::string& me = localUid(ctx_);
    std::string partner;
    // The emptiness test keeps a message with an empty uid from matching when there is no local
    // player.
    if (!me.empty() && uidTo == me) partner = uidFrom;
    else if (!me.empty() && uidFrom == me) partner = uidTo;
    if (partner.empty() || !im) {
        KIT_TRACE("CMessageCtrl", "MessageIM", "instant message for someone else ignored");
        return;
    }
    const std::string senderName = nameOf(ctx_, uidFrom);
    int slot = im->GetIdx(partner);
    // GetIdx has just found no conversation with this partner, so a -1 from CreateIM here means
    // that the slots are full.
    if (slot == -1) {
        slot = im->CreateIM(partner, false);
        if (slot == -1) {
            KIT_TRACE("CMessageCtrl", "MessageIM", "every conversation slot is taken; instant message dropped");
            return;
        }
        im->ClearIMText(slot);
        if (CIMObj* window = im->Window(slot)) window->sendEdit->Init("IM", -1, slot);
        im->Message(slot, CIMCtrl::DateLine(), "990000");
        // Greets with the partner's name, also when the first line is the server's copy of the
        // player's own message.
        im->Message(slot, "You are chatting with " + nameOf(ctx_, partner), "990000");
    }
    KIT_TRACE("CMessageCtrl", "MessageIM", "IM " + uidFrom + " -> " + uidTo + ": " + text);
    im->Message(slot, " - " + text, colour.value_or("000000"), false, uidFrom == me, uidFrom, senderName);
    // The alert is left out only when this window is on top and MostRecentText holds for it. The
    // window's own scroll handler can stop the alert later.
    if (!(im->GetIMObjIdxTop() == slot && im->MostRecentText(slot))) im->SetNewMessageAlert(uidFrom, true);
}

// Draws from the track's own origin; Init and Refresh set where it stands. Without a field its
// height is 0.
void CMessageCtrl::DrawTrack() {
    CChatEdit* field = history();
    const double h = field ? field->height() : 0;
    _scrollBarBG->graphics().clear();
    _scrollBarBG->graphics().beginFill(0x000000, 0.05);
    _scrollBarBG->graphics().drawRect(0, 0, 40 * ctx_.geometry.gameScaleX, h);
    _scrollBarBG->graphics().endFill();
}

void CMessageCtrl::Init(double x, double y) {
    DrawTrack();
    addChild(_scrollBarBG);
    // The track is added after the thumb and so lies above it; with its mouse input off, presses
    // are left to the thumb.
    _scrollBarBG->setMouseEnabled(false);
    // With x 1000 and a horizontal scale of 0.8 the track is 32 wide and starts at 968.
    _scrollBarBG->setX(x - 40 * ctx_.geometry.gameScaleX);
    _scrollBarBG->setY(y);
    showDelay = 120;
}

void CMessageCtrl::Refresh() {
    KIT_TRACE("CMessageCtrl", "Refresh", "Refresh");
    CChatEdit* field = history();
    if (!field) return;
    DrawTrack();
    // UpdateScrollBar uses the same sum, so track and thumb share a right edge. A field at 10, 300
    // wide with a column of 20, ends at 330; at scale 0.5 the track starts at 310.
    _scrollBarBG->setX(field->x() + field->width() + field->ScrollBarColumn() - 40 * ctx_.geometry.gameScaleX);
    _scrollBarBG->setY(field->y());
    // Only the size and the face: each line keeps the colour and weight it was written in.
    kit::TextFormat f;
    // The same size as in Message, so old lines match those written from now on.
    f.size = std::trunc(17 * ctx_.geometry.gameScaleY);
    f.font = "Segoe UI";
    // White replaces the colours of all lines in the field; the records keep the ones asked for.
    if (ctx_.overlayChatMode) f.color = 0xFFFFFFu;
    if (field->length() > 0) field->setTextFormat(f);
    field->setScrollV(field->numLines());
    UpdateScrollBar(true);
}

void CMessageCtrl::UpdateScrollBar(bool toBottom) {
    CChatEdit* field = history();
    if (!field) return;
    const double width = 40 * ctx_.geometry.gameScaleX;
    field->DrawThumb(*LobbyChatScrollBar_spr, width, field->x() + field->width() + field->ScrollBarColumn() - width,
                     toBottom);
}

// Without a drag the thumb must not set the scroll position, unless the caller forces it.
void CMessageCtrl::Process(bool force) {
    if (!(force || bDrag)) return;
    if (CChatEdit* field = history()) field->ScrollToThumb(LobbyChatScrollBar_spr->y(), LobbyChatScrollBar_spr->height());
}

void CMessageCtrl::onMouseDown(kit::MouseEvent&) { MouseDown(); }

void CMessageCtrl::MouseDown() {
    CChatEdit* field = history();
    if (!field) return;
    bDrag = true;
    kit::Sprite& thumb = *LobbyChatScrollBar_spr;
    // A rectangle of no width keeps the thumb in its column, and the height leaves room for the
    // thumb itself at the bottom.
    thumb.startDrag(false, kit::Rectangle{thumb.x(), field->y(), 0, field->height() - thumb.height()});
    field->setVisible(true);
    setVisible(true);
    showDelay = 180;
    field->setAlpha(1);
    setAlpha(1);
}

// Until this runs bDrag stays set and Process keeps pulling the text to the thumb.
void CMessageCtrl::MouseUp() {
    LobbyChatScrollBar_spr->stopDrag();
    bDrag = false;
}

// Records and field are emptied together, or later trimming would cut text by the lengths of lines
// already gone. With the speaker forgotten, the next room line from a known sender gets a heading.
void CMessageCtrl::Clear() {
    lines_.clear();
    oldRM_uid_from_.reset();
    if (CChatEdit* field = history()) field->setText("");
}
