#include "chat/CChatEdit.h"

#include "aim/DrawMiniCam.h"
#include "app/Main.h"
#include "game/CGameCtrl.h"
#include "game/TableViewCtrl.h"
#include "kit/Trace.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/tableList/CTableList.h"
#include "ui/CCommonCtrl.h"

#include <algorithm>
#include <cmath>

CChatEdit::CChatEdit(int x, int y, int width, int height) {
    setMultiline(true);
    setWordWrap(true);
    setBorder(true);
    setBorderColor(0x888888);
    setBackground(true);
    setBackgroundColor(0xFFFFFF);
    setMouseWheelEnabled(false);
    setType("dynamic");
    setX(x);
    setY(y);
    setWidth(width);
    setHeight(height);
}

int CChatEdit::GetNumberOfVisibleLines() const {
    const double line = getLineMetrics(0).height;
    if (!(line > 0)) return 0;
    return static_cast<int>(height() / line);
}

void CChatEdit::SetOverlay(bool b) {
    KIT_TRACE("CChatEdit", "SetOverlay", std::string("SetOverlay: ") + (b ? "true" : "false"));
    bOverlay = (!Main::commonCtrl || Main::commonCtrl->myTableIdx == -1) ? false : b;
}

void CChatEdit::Resize() {
    setBackground(true);
    setBackgroundColor(0xFFFFFF);
    setBorder(true);
    setVisible(true);
    const CCommonCtrl* common = Main::commonCtrl.get();
    const double sY = Main::gameScaleY;
    const double listX = common && common->playerList ? common->playerList->x() : 0;
    const double listWidth = common && common->playerList ? common->playerList->m_width : 0;
    if (!common || common->myTableIdx == -1) {
        const CTableList* tables = Main::lobbyCtrl ? Main::lobbyCtrl->lobbyTableList.get() : nullptr;
        const double y = tables ? tables->y() + tables->m_height : this->y();
        setX(0);
        setY(y);
        setWidth(std::max(0.0, listX - ScrollBarColumn()));
        setHeight(std::max(0.0, Main::_screenHeight - y - 80 * sY - 1));
        return;
    }
    const CGameCtrl* game = Main::gameCtrl.get();
    if (!bOverlay) {
        const TableViewCtrl* con = game ? game->tableView.get() : nullptr;
        const double closeUp = con && con->drawMiniCam ? con->drawMiniCam->_width : 0;
        const double y = Main::_tableHeight + (game ? game->y() : 0);
        setX((game ? game->x() : 0) + closeUp);
        setY(y);
        setHeight(std::max(0.0, Main::_screenHeight - y - 80 * sY));
        setWidth(std::max(0.0, Main::_tableWidth - listWidth - (Main::_screenHeight - Main::_tableHeight)));
    } else {
        setWidth(Main::_tableWidth * 0.6);
        setHeight(170 * sY);
        setX(90 * Main::gameScaleX);
        setY(300 * sY - height());
        setBackground(false);
        setBorder(false);
    }
}

double CChatEdit::ScrollBarColumn() const {
    const bool lobby = !Main::commonCtrl || Main::commonCtrl->myTableIdx == -1;
    return lobby ? 40 * Main::gameScaleX : 0;
}

double CChatEdit::ThumbHeight() const {
    const double n = numLines() - 1;
    const double v = GetNumberOfVisibleLines();
    return n > v && n > 0 ? height() * v / n : height();
}

void CChatEdit::ScrollToThumb(double thumbY, double thumbHeight) {
    const double free = height() - thumbHeight;
    if (!(free > 0)) {
        setScrollV(1);
        return;
    }
    const double line = (thumbY - y()) / free * (numLines() + 1 - GetNumberOfVisibleLines());
    if (std::isfinite(line)) setScrollV(static_cast<int>(line));
}

void CChatEdit::PlaceThumb(kit::Sprite& thumb) const {
    const double free = height() - thumb.height();
    const double lines = numLines() + 1 - GetNumberOfVisibleLines();
    if (!(free > 0) || !(lines > 0)) return;
    // Half a line down, so the reading back lands inside the line and not on its edge.
    thumb.setY(y() + std::clamp(free * (scrollV() + 0.5) / lines, 0.0, free));
}

void CChatEdit::DrawThumb(kit::Sprite& thumb, double width, double x, bool toEnd) const {
    const double h = ThumbHeight();
    thumb.graphics().clear();
    thumb.graphics().beginFill(0x222222, 0.15);
    thumb.graphics().drawRoundRect(0, 0, width, h, 5, 5);
    thumb.graphics().endFill();
    thumb.setVisible(true);
    thumb.setX(x);
    if (toEnd) thumb.setY(this->y() + height() - h);
}
