#include "chat/CChatEdit.h"

#include "base/LocalPlayer.h"
#include "aim/DrawMiniCam.h"
#include "base/Geometry.h"
#include "chat/CIMCtrl.h"
#include "chat/CSendEdit.h"
#include "chat/ChatContext.h"
#include "comms/PlayerListHost.h"
#include "table/CGameCtrl.h"
#include "table/TableViewCtrl.h"
#include "kit/Trace.h"

#include <algorithm>
#include <cmath>

CChatEdit::CChatEdit(ChatContext& context, int x, int y, int width, int height) : ctx_(context) {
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
    bOverlay = ctx_.local.InLobby() ? false : b;
}

void CChatEdit::Resize() {
    setBackground(true);
    setBackgroundColor(0xFFFFFF);
    setBorder(true);
    setVisible(true);
    const LobbyListPlaces lists = ctx_.players.listPlaces();
    const double sY = ctx_.geometry.gameScaleY;
    const double listX = lists.playerListX;
    const double listWidth = lists.playerListWidth;
    if (ctx_.local.InLobby()) {
        const double y = lists.tableListBottom.value_or(this->y());
        setX(0);
        setY(y);
        setWidth(std::max(0.0, listX - ScrollBarColumn()));
        // The input line goes under the history and the instant-message bar under the line, at
        // the window's bottom: the history leaves room for both. (Leaving 80 for the two, the
        // line's lower 10 lay over the bar's tabs.)
        const double below = CSendEdit::LobbyHeight(sY) + CIMCtrl::BarHeight(sY);
        setHeight(std::max(0.0, ctx_.geometry._screenHeight - y - below - 1));
        return;
    }
    const CGameCtrl* game = ctx_.game.get();
    if (!bOverlay) {
        const TableViewCtrl* con = game ? game->tableView.get() : nullptr;
        const double closeUp = con && con->drawMiniCam ? con->drawMiniCam->_width : 0;
        const double y = ctx_.geometry._tableHeight + (game ? game->y() : 0);
        setX((game ? game->x() : 0) + closeUp);
        setY(y);
        setHeight(std::max(0.0, ctx_.geometry._screenHeight - y - 80 * sY));
        setWidth(std::max(0.0, ctx_.geometry._tableWidth - listWidth - (ctx_.geometry._screenHeight - ctx_.geometry._tableHeight)));
    } else {
        setWidth(ctx_.geometry._tableWidth * 0.6);
        setHeight(170 * sY);
        setX(90 * ctx_.geometry.gameScaleX);
        setY(300 * sY - height());
        setBackground(false);
        setBorder(false);
    }
}

double CChatEdit::ScrollBarColumn() const {
    const bool lobby = ctx_.local.InLobby();
    return lobby ? 40 * ctx_.geometry.gameScaleX : 0;
}

double CChatEdit::ThumbHeight() const {
    const double n = numLines() - 1;
    const double v = GetNumberOfVisibleLines();
    return n > v && n > 0 ? height() * v / n : height();
}

int CChatEdit::EndScrollV() const {
    // Every history line ends with a break, and the empty line after the last one may be cut.
    int n = numLines();
    const std::string t = text();
    if (n > 1 && !t.empty() && (t.back() == '\n' || t.back() == '\r')) --n;
    const double room = height() - 4;
    double used = 0;
    int first = n;
    for (int i = n - 1; i >= 0; --i) {
        used += getLineMetrics(i).height;
        if (used > room + 1e-9) break;
        first = i + 1;
    }
    return std::max(1, first);
}

void CChatEdit::ScrollToThumb(double thumbY, double thumbHeight) {
    const double free = height() - thumbHeight;
    // The mapping below counts the lines the field's whole height holds, which can be one
    // more than fit inside its gutters: at the track's bottom it stopped a line short of the
    // end, and a thumb filling its track kept the first line, the newest line's foot under
    // the box's edge either way. At the bottom the view is at the end, as a new line leaves
    // it; a thumb filling its track shows from the first line all that lets the newest whole.
    if (!(free > 0)) {
        setScrollV(EndScrollV());
        return;
    }
    if (thumbY - y() >= free - 0.5) {
        setScrollV(maxScrollV());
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
