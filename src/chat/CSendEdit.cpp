#include "chat/CSendEdit.h"

#include "app/Main.h"
#include "comms/Shell.h"
#include "kit/Trace.h"
#include "ui/CColorPicker.h"
#include "ui/CCommonCtrl.h"

CSendEdit::CSendEdit(int x, int y, int width, int height, bool noFocusEvents, bool editable) {
    setBorder(true);
    setBorderColor(0x444444);
    setBackground(true);
    setBackgroundColor(0xFFFFFF);
    setMaxChars(MAX_CHARS);
    setType(editable ? "input" : "dynamic");
    format.size = int(24 * Main::gameScale);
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
    oldx = x;
    oldy = y;
    oldwidth = width;
    oldHeight = height;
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
    const std::string line = text();
    if (line.empty()) return;
    if (_type == "Lobby") {
        std::string colour = "000000";
        if (Main::commonCtrl && Main::commonCtrl->colorPicker) colour = Main::commonCtrl->colorPicker->hexColor;
        if (Main::clientShell) Main::clientShell->SendServerMsgRoom(line, _room_idx, colour);
    }
    // An "IM" line goes to its window's partner through the instant-message windows.
    setText("");
    setSelection(0, 0);
}

void CSendEdit::OnFocusIn(kit::FocusEvent&) {
    Main::msgImIdx = _im_idx;
    Main::msgType = _type;
}

void CSendEdit::OnFocusOut(kit::FocusEvent&) {
    if (Main::_bOverlayChatMode) setVisible(false);
}

void CSendEdit::SetTextColor(std::uint32_t colour) {
    format.color = colour & 0xFFFFFF;
    setTextFormat(format);
    setDefaultTextFormat(format);
}

void CSendEdit::SetOverlay(bool b) {
    bOverlay = (Main::commonCtrl && Main::commonCtrl->myTableIdx == -1) ? false : b;
}
