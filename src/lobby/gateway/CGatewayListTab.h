#pragma once
// CGatewayListTab: the lobby's "Lobby Select" tab above the online-player list; a click opens
// the lobby-selection window with its close cross (replacing any open window).
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"
#include "kit/TextFormat.h"

#include <memory>

struct LobbyContext;

class CGatewayListTab : public kit::Sprite {
public:
    CGatewayListTab(LobbyContext& context, double width, double height);

    LobbyContext& context;

    void OnLobbySelectClick(kit::MouseEvent& e);
    void OnLobbySelectMouseOver(kit::MouseEvent& e);
    void OnLobbySelectMouseOut(kit::MouseEvent& e);

    double m_width, m_height;
    std::shared_ptr<kit::Sprite> lobbyselect_spr;
    std::shared_ptr<kit::TextField> lobbyselectText;
    kit::TextFormat format;
};
