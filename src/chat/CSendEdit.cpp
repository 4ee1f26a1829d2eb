/*
 * Takes a chat line from the keyboard or from a caller and hands it to the outbox as room chat or
 * as an instant message. Enter and EnterTextMsg meet in Send, which picks the route by the _type
 * that Init stored; until Init has run _type is empty, and a line is cleared without being sent.
 * Focusing the field records its type and slot in the shared context. Resize places the field from
 * the history's box and the picker's button, so both need their own sizes first.
 */
#include "chat/CSendEdit.h"

#include "base/LocalPlayer.h"
#include "base/Geometry.h"
#include "chat/ChatContext.h"
#include "chat/CAdminCommands.h"
#include "chat/CChatEdit.h"
#include "chat/CColorPicker.h"
#include "chat/CIMCtrl.h"
#include "comms/Outbox.h"
#include "kit/Trace.h"
#include "proto/RoomMessages.h"

#include <algorithm>

CSendEdit::CSendEdit(ChatContext& context, int x, int y, int width, int height, bool noFocusEvents, bool editable)
    : ctx_(context) {
    setName("sendEdit");
    setBorder(true);
    setBorderColor(0x444444);
    setBackground(true);
    setBackgroundColor(0xFFFFFF);
    setMaxChars(MAX_CHARS);
    setType(editable ? "input" : "dynamic");
    format.size = int(24 * ctx_.geometry.gameScale);
    format.font = "Segoe UI";
    format.color = 0xFFFFFF;
    setDefaultTextFormat(format);
    setX(x);
    setY(y);
    setWidth(width);
    setHeight(height);
    addEventListener(kit::KeyboardEvent::KEY_DOWN, this, &CSendEdit::OnKeyDown);
    if (!noFocusEvents) {
        addEventListener(kit::FocusEvent::FOCUS_IN, this, &CSendEdit::OnFocusIn);
        addEventListener(kit::FocusEvent::FOCUS_OUT, this, &CSendEdit::OnFocusOut);
    }
    // The old values are renewed by each layout, while the lobby values keep the constructed box
    // for a Resize that finds no history.
    oldx = lobbyX_ = x;
    oldy = lobbyY_ = y;
    oldwidth = lobbyWidth_ = width;
    oldHeight = lobbyHeight_ = height;
}

void CSendEdit::Resize() {
    const CChatEdit* history = ctx_.objects.historyField();
    const CColorPicker* picker = ctx_.objects.picker;
    setBackground(true);
    setBackgroundColor(0xFFFFFF);
    setBorder(true);
    setMouseEnabled(true);
    if (history) {
        // Directly under the history; the colour picker takes the right end of the line.
        const double pickerWidth = picker ? picker->GetButtonWidth() : 0;
        setX(history->x());
        setY(history->y() + history->height());
        // A history 400 wide with a scroll column of 20 and a button of 50 leaves 370; the clamp
        // stops a wide button from giving a negative width.
        setWidth(std::max(0.0, history->width() + history->ScrollBarColumn() - pickerWidth));
        // In the lobby as high as it was made, at the present scale. At a table as high as
        // the colour picker's button beside it: the history ends 80 (scaled) above the
        // window's bottom, and this line and the instant-message bar under it share those 80.
        const bool lobby = ctx_.local.InLobby();
        const double button = picker ? picker->button_spr->height() : lobbyHeight_;
        // LobbyHeight truncates: at a vertical scale of 0.75, 50 becomes 37. Without a picker, a
        // table gets the constructed height, unscaled.
        setHeight(lobby ? LobbyHeight(ctx_.geometry.gameScaleY) : button);
    } else {
        setX(lobbyX_);
        setY(lobbyY_);
        setWidth(lobbyWidth_);
        setHeight(lobbyHeight_);
    }
    oldx = x();
    oldy = y();
    oldwidth = width();
    oldHeight = height();
    setVisible(true);
    // Size and font must be set before SetTextColor, which applies this same format and replaces
    // the white with the picker's colour, or black without one.
    format = kit::TextFormat();
    format.size = int(24 * ctx_.geometry.gameScale);
    format.font = "Segoe UI";
    format.color = 0xFFFFFF;
    setDefaultTextFormat(format);
    SetTextColor(picker ? std::uint32_t(picker->color) : 0);
}

void CSendEdit::Init(const std::string& type, int roomIdx, int imIdx) {
    _type = type;
    _room_idx = roomIdx;
    _im_idx = imIdx;
}

void CSendEdit::OnKeyDown(kit::KeyboardEvent& e) {
    if (e.keyCode == 13) EnterText();
}

void CSendEdit::EnterText() {
    KIT_TRACE("CSendEdit", "EnterText", "EnterText");
    Send(text());
}

void CSendEdit::EnterTextMsg(const std::string& msg) {
    KIT_TRACE("CSendEdit", "EnterTextMsg", "EnterText - msg: " + msg);
    Send(msg);
}

void CSendEdit::SendRoomLine(ChatContext& context, const std::string& line, int room) {
    // A true result means the line was consumed as a command, so the return keeps it out of the
    // room.
    if (CAdminCommands::ProcessServerMessage(context, line, context.outbox)) return;
    context.outbox.Send(proto::RoomChatSend{room, line, CColorPicker::LineColour(context)});
}

void CSendEdit::Send(const std::string& line) {
    if (line.empty()) return;
    if (_type == "Lobby") {
        SendRoomLine(ctx_, line, _room_idx);
    } else if (_type == "IM") {
        // The window's partner; a line typed in a window whose conversation has ended goes
        // nowhere.
        const CIMCtrl* im = ctx_.objects.conversations;
        const std::optional<std::string> uid = im ? im->GetUID(_im_idx) : std::nullopt;
        if (uid) ctx_.outbox.Send(proto::IMSend{*uid, line, CColorPicker::LineColour(ctx_)});
        if (!uid) KIT_TRACE("CSendEdit", "EnterText", "no conversation for this window; line discarded");
    }
    // Reached by every line that is not empty, even a discarded one, so the field does not keep
    // unsent text.
    setText("");
    setSelection(0, 0);
}

// Losing the focus does not reset these values, so the context keeps naming the field focused
// last.
void CSendEdit::OnFocusIn(kit::FocusEvent&) {
    ctx_.msgImIdx = _im_idx;
    ctx_.msgType = _type;
}

void CSendEdit::OnFocusOut(kit::FocusEvent&) {
    if (ctx_.overlayChatMode) setVisible(false);
}

void CSendEdit::SetTextColor(std::uint32_t colour) {
    // The mask keeps the 24 colour bits: 0xFF990000 becomes 0x990000.
    format.color = colour & 0xFFFFFF;
    setTextFormat(format);
    setDefaultTextFormat(format);
}

void CSendEdit::SetOverlay(bool b) {
    // In the lobby the flag becomes false whatever is asked.
    bOverlay = ctx_.local.InLobby() ? false : b;
}
