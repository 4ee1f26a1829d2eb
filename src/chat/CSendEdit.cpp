#include "game/TableViewCtrl.h"
#include "chat/CSendEdit.h"

#include "aim/DrawMiniCam.h"
#include "app/Main.h"
#include "comms/Outbox.h"
#include "game/CGameCtrl.h"
#include "kit/Trace.h"
#include "lobby/playerList/CPlayerList.h"
#include "sim/Console.h"
#include "ui/CColorPicker.h"
#include "ui/CCommonCtrl.h"

#include <algorithm>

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
    oldx = lobbyX_ = x;
    oldy = lobbyY_ = y;
    oldwidth = lobbyWidth_ = width;
    oldHeight = lobbyHeight_ = height;
}

void CSendEdit::Resize() {
    const CCommonCtrl* common = Main::commonCtrl.get();
    const CGameCtrl* game = Main::gameCtrl.get();
    if (!common || common->myTableIdx == -1 || !game) {
        setX(lobbyX_);
        setY(lobbyY_);
        setWidth(lobbyWidth_);
        setHeight(lobbyHeight_);
    } else {
        // The chat history's table place: its left edge at the close-up's right, its top at
        // the table view's bottom, its width up to the player list; the line lies under it.
        const TableViewCtrl* con = game->tableView.get();
        const double closeUp = con && con->drawMiniCam ? con->drawMiniCam->_width : 0;
        const double list = common->playerList ? common->playerList->m_width : 0;
        const double historyX = game->x() + closeUp;
        const double historyY = Main::_tableHeight + game->y();
        const double historyHeight = Main::_screenHeight - historyY - 80 * Main::gameScaleY;
        const double historyWidth = Main::_tableWidth - list - (Main::_screenHeight - Main::_tableHeight);
        setX(historyX);
        setY(historyY + historyHeight);
        setWidth(std::max(0.0, historyWidth));
        setHeight(lobbyHeight_);
    }
    oldx = x();
    oldy = y();
    oldwidth = width();
    oldHeight = height();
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
        if (Outbox::Current()) Outbox::Current()->SendServerMsgRoom(line, _room_idx, colour);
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
