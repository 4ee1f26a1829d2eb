/*
 * Draws a rounded black button with a centred white label, and opens the lobby-selection window
 * when it is clicked. The constructor builds both parts once, from the size it is given; after
 * that the mouse handlers only change the button's opacity or ask the shared widgets for the
 * window. The label is added after the button, so it lies on top, and it takes no mouse events, so
 * the text does not get in the way of the button.
 */
#include "lobby/gateway/CGatewayListTab.h"

#include "base/Geometry.h"
#include "kit/Assets.h"
#include "lobby/LobbyContext.h"
#include "ui/LobbyText.h"

CGatewayListTab::CGatewayListTab(LobbyContext& context, double width, double height)
    : context(context), m_width(width), m_height(height) {
    const std::string font = "fonts/GarrisonBD.ttf";
    if (kit::Assets::exists(font)) format.font = kit::Assets::getFont(font).fontName;
    format.color = 0xFFFFFF;
    format.size = LobbyText::FontSize(15, context.geometry.gameScale);

    lobbyselect_spr = kit::Sprite::create();
    lobbyselect_spr->setName("lobbyselect_spr");
    lobbyselect_spr->graphics().clear();
    lobbyselect_spr->graphics().beginFill(0x000000, 1.0);
    lobbyselect_spr->graphics().drawRoundRect(0, 0, m_width, m_height, 4, 4);
    lobbyselect_spr->graphics().endFill();
    addChild(lobbyselect_spr);
    lobbyselect_spr->setMouseEnabled(true);
    lobbyselect_spr->setButtonMode(true);
    lobbyselect_spr->setUseHandCursor(true);
    lobbyselect_spr->addEventListener(kit::MouseEvent::CLICK, this, &CGatewayListTab::OnLobbySelectClick);
    lobbyselect_spr->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CGatewayListTab::OnLobbySelectMouseOver);
    lobbyselect_spr->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CGatewayListTab::OnLobbySelectMouseOut);

    lobbyselectText = kit::TextField::create();
    lobbyselectText->setAutoSize("left");
    lobbyselectText->setEmbedFonts(true);
    lobbyselectText->setMouseEnabled(false);
    lobbyselectText->setText("Lobby Select");
    lobbyselectText->setTextFormat(format);
    // Centred from the measured label, so the text and its format have to be set first: a button
    // 100 wide and a label 60 wide give an offset of 20.
    lobbyselectText->setX(lobbyselect_spr->x() + (lobbyselect_spr->width() - lobbyselectText->width()) * 0.5);
    lobbyselectText->setY(lobbyselect_spr->y() + (lobbyselect_spr->height() - lobbyselectText->height()) * 0.5);
    addChild(lobbyselectText);
    // The resting opacity, the same value the mouse-out handler restores. The label is a sibling
    // of the button, so it stays opaque.
    lobbyselect_spr->setAlpha(0.4);
}

void CGatewayListTab::OnLobbySelectClick(kit::MouseEvent&) { context.widgets.CreateGatewayLayer(false); }

void CGatewayListTab::OnLobbySelectMouseOver(kit::MouseEvent&) { lobbyselect_spr->setAlpha(0.6); }

void CGatewayListTab::OnLobbySelectMouseOut(kit::MouseEvent&) { lobbyselect_spr->setAlpha(0.4); }
