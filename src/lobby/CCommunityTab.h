#pragma once
// CCommunityTab: the small "Community Page" tab above the online-player list. A click opens the
// game's own page on the social network (the COMMUNITY_PAGE_URL setting) in the browser through
// the kit's one opener; nothing goes to the game server. The lobby's widgets on the shared layer
// own it (LobbyWidgets::communityTab); the shared controller's operations of its name forward
// there.
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <memory>

struct Geometry;

class CCommunityTab : public kit::Sprite {
public:
    CCommunityTab(const Geometry& geometry, double width, double height);

    void OnClick(kit::MouseEvent& e);
    void OnMouseOver(kit::MouseEvent& e);
    void OnMouseOut(kit::MouseEvent& e);

    std::shared_ptr<kit::Sprite> communityTab_spr;
    std::shared_ptr<kit::TextField> communityTabText;
    kit::TextFormat format;
    double m_width, m_height;
};
