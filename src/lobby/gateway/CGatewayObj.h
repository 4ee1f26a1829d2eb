#pragma once
// CGatewayObj: one row of the lobby-selection list: "#" and its number, the lobby's
// description and "Online: n / max". A full lobby (as many players as the client's lobby
// capacity) and a closed one (" (closed)") are grey and italic and take no clicks, but for an
// administrator; an open row highlights under the pointer and, clicked, connects to its
// lobby. The server still refuses what it must: the page may be stale.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"
#include "kit/TextFormat.h"

#include <memory>
#include <string>

struct LobbyContext;

class CGatewayObj : public kit::Sprite {
public:
    CGatewayObj(LobbyContext& context, int idx, double width, double height, const std::string& name,
                const std::string& desc, const std::string& address, int players, bool closed);

    LobbyContext& context;

    // "desc  -  Online: players / max", and " (closed)" on a closed lobby.
    static std::string Details(const std::string& desc, int players, int max, bool closed);

    void OnMouseOver(kit::MouseEvent& e);
    void OnMouseOut(kit::MouseEvent& e);
    void OnClick(kit::MouseEvent& e);

    bool full() const { return lobby_players >= lobby_players_max; }
    bool clickable() const { return clickable_; }

    int m_idx;
    std::string lobby_name, lobby_desc, lobby_address;
    int lobby_players;
    int lobby_players_max;
    bool closed;
    std::shared_ptr<kit::Bitmap> highlight;
    std::shared_ptr<kit::TextField> tableNumberText, tableDetailsText;
    kit::TextFormat format;

private:
    bool clickable_ = false;
};
