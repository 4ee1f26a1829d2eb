/*
 * Builds one lobby row from a bordered background, a hidden highlight, a details line and a
 * number, and listens to the pointer only when the lobby may be entered. The constructor takes the
 * capacity from the live connection, decides from it whether the row is grey, and fits the details
 * line to the row before it places the number. After that the handlers show or hide the highlight,
 * and a click splits the stored address into host and port for the connection.
 */
#include "lobby/gateway/CGatewayObj.h"

#include "base/Geometry.h"
#include "comms/CConnectCtrl.h"
#include "comms/CommsContext.h"
#include "comms/ConnectionEvents.h"
#include "kit/BitmapData.h"
#include "lobby/LobbyContext.h"
#include "ui/LobbyText.h"

#include <algorithm>
#include <cmath>
#include <optional>

// A description "Main" with 12 players and a capacity of 80 gives "Main  -  Online: 12 / 80".
std::string CGatewayObj::Details(const std::string& desc, int players, int max, bool closed) {
    std::string text = desc + "  -  Online: " + std::to_string(players) + " / " + std::to_string(max);
    if (closed) text += " (closed)";
    return text;
}

CGatewayObj::CGatewayObj(LobbyContext& context, int idx, double width, double height, const std::string& name,
                         const std::string& desc, const std::string& address, int players, bool closed_)
    : context(context), m_idx(idx), lobby_name(name), lobby_desc(desc), lobby_address(address), lobby_players(players),
      lobby_players_max(80), closed(closed_) {
    tableNumberText = kit::TextField::create();
    tableDetailsText = kit::TextField::create();
    // The 80 set above holds only while there is no connection to ask. full() and the details text
    // both use the capacity, so it is settled before them.
    if (const std::shared_ptr<CConnectCtrl> connection = context.widgets.connection.lock())
        lobby_players_max = connection->m_gLobbyMaxPlayers;

    // Fractions are cut off, and each side is at least one pixel, so the bitmaps are never asked
    // for with a zero or negative size.
    const int w = std::max(1, static_cast<int>(width)), h = std::max(1, static_cast<int>(height));
    auto bg = std::make_shared<kit::BitmapData>(w, h, false, 0xFFD0D0D0u);
    bg->fillRect(kit::Rectangle{1, 1, double(w - 2), double(h - 2)}, 0xFFF1F1F1u);
    auto bgSpr = kit::Sprite::create();
    bgSpr->setX(2);
    bgSpr->addChild(kit::Bitmap::create(bg));
    addChild(bgSpr);

    // The background starts at 2 and ends at w + 2, so a highlight of w + 3 from 0 covers it
    // whole.
    highlight = kit::Bitmap::create(std::make_shared<kit::BitmapData>(w + 3, h, false, 0xFF4A97D2u));
    highlight->setAlpha(0.15);
    highlight->setVisible(false);
    addChild(highlight);

    const bool grey = full() || closed;
    // Names and descriptions come from the page: plain text, never markup.
    tableDetailsText->setX(64 * context.geometry.gameScale);
    tableDetailsText->setY(4);
    tableDetailsText->setAutoSize("left");
    tableDetailsText->setText(Details(LobbyText::Clean(desc), players, lobby_players_max, closed));
    format.font = "Arial";
    format.size = LobbyText::FontSize(24, context.geometry.gameScale);
    format.color = grey ? 0x444444 : 0x222222;
    format.italic = grey;
    tableDetailsText->setTextFormat(format);
    tableDetailsText->setWidth(220 * context.geometry.gameScaleX);
    tableDetailsText->setHeight(19 * context.geometry.gameScaleY);
    tableDetailsText->setMouseEnabled(false);
    addChild(tableDetailsText);
    // A long description ran past the row's end and hid the player count: such a line is
    // set smaller, down to two thirds of the size, until it fits beside the scroll bar.
    const std::optional<double> fullSize = format.size;
    const double fullHeight = tableDetailsText->height();
    const double room = w - tableDetailsText->x() - 4 * context.geometry.gameScaleX;
    // Each pass shrinks by the ratio still missing, but by a tenth at most, and then measures
    // again. With size 24, a room of 300 and a width of 400, the ratio 0.75 is held to 0.9 and the
    // next size is floor(21.6) = 21.
    for (int i = 0; i < 8 && fullSize && tableDetailsText->width() > room; ++i) {
        const double smaller = std::floor(*format.size * std::max(room / tableDetailsText->width(), 0.9));
        // For a size of 24 the limit is 16. The second test ends the loop when rounding down no
        // longer gives a smaller size. Either way the last size applied stays.
        if (smaller < std::ceil(*fullSize * 2 / 3) || smaller >= *format.size) break;
        format.size = smaller;
        tableDetailsText->setTextFormat(format);
    }
    // The number below uses the same format object, so the full size has to be back before then.
    // The italic setting is left as it is, so a grey row's number is italic too.
    format.size = fullSize;
    // On the line of the number beside it.
    tableDetailsText->setY(4 + (fullHeight - tableDetailsText->height()) / 2);

    tableNumberText->setX(26 * context.geometry.gameScaleX);
    tableNumberText->setY(4 * context.geometry.gameScaleY);
    tableNumberText->setHtmlText("<font face='comic sans ms'><b>#" + std::to_string(m_idx + 1) + "</b></font>");
    format.font = "Arial Bold";
    format.color = 0x003377;
    tableNumberText->setTextFormat(format);
    tableNumberText->setWidth(40 * context.geometry.gameScaleX);
    tableNumberText->setHeight(19 * context.geometry.gameScaleY);
    tableNumberText->setMouseEnabled(false);
    tableNumberText->setAutoSize("left");
    addChild(tableNumberText);

    // Decided once, from the player count the row was built with; a later change of the count
    // needs a new row.
    clickable_ = context.comms.events.MyselfIsAdmin() || !grey;
    if (clickable_) {
        addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CGatewayObj::OnMouseOver);
        addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CGatewayObj::OnMouseOut);
        addEventListener(kit::MouseEvent::CLICK, this, &CGatewayObj::OnClick);
        setButtonMode(true);
        setUseHandCursor(true);
    }
}

void CGatewayObj::OnMouseOver(kit::MouseEvent&) { highlight->setVisible(true); }

void CGatewayObj::OnMouseOut(kit::MouseEvent&) { highlight->setVisible(false); }

void CGatewayObj::OnClick(kit::MouseEvent&) {
    // ConnectToServer refuses an unsafe host or a port out of range with a trace line, and
    // closes this window when it connects.
    const std::string host = CConnectCtrl::AddressHost(lobby_address);
    const int port = CConnectCtrl::AddressPort(lobby_address);
    if (const std::shared_ptr<CConnectCtrl> connection = context.widgets.connection.lock())
        connection->ConnectToServer(host, port);
}
