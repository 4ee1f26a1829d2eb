/*
 * Draws a rounded black button with a centred label, changes its opacity under the pointer and
 * opens the configured page on a click.
 */
#include "lobby/CCommunityTab.h"

#include "base/Geometry.h"
#include "base/Settings.h"
#include "kit/Assets.h"
#include "kit/Browser.h"

CCommunityTab::CCommunityTab(const Geometry& geometry, double width, double height)
    : communityTab_spr(kit::Sprite::create()), communityTabText(kit::TextField::create()), m_width(width),
      m_height(height) {
    const std::string font = "fonts/GarrisonBD.ttf";
    format.font = kit::Assets::exists(font) ? kit::Assets::getFont(font).fontName : std::string("Arial");
    format.color = 0xFFFFFF;
    // The cast drops the fraction: a scale of 1.3 gives 18.2, so size 18.
    format.size = static_cast<int>(geometry.gameScale * 14);

    kit::Graphics& g = communityTab_spr->graphics();
    g.clear();
    g.beginFill(0x000000, 1);
    g.drawRoundRect(0, 0, m_width, m_height, 4, 4);
    g.endFill();
    communityTab_spr->setName("communityTab_spr");
    addChild(communityTab_spr);
    communityTab_spr->setMouseEnabled(true);
    communityTab_spr->setButtonMode(true);
    communityTab_spr->addEventListener(kit::MouseEvent::CLICK, this, &CCommunityTab::OnClick);
    communityTab_spr->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CCommunityTab::OnMouseOver);
    communityTab_spr->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CCommunityTab::OnMouseOut);

    communityTabText->setAutoSize("center");
    communityTabText->setEmbedFonts(true);
    // The label is a sibling lying over the button, not its child; if it took the pointer, hovers
    // and clicks on the words would miss the button's listeners.
    communityTabText->setMouseEnabled(false);
    communityTabText->setText("Community Page");
    communityTabText->setTextFormat(format);
    // Centring uses the label's measured width and height, so it comes after the text and format
    // are set.
    communityTabText->setX(communityTab_spr->x() + (communityTab_spr->width() - communityTabText->width()) / 2);
    communityTabText->setY(communityTab_spr->y() + (communityTab_spr->height() - communityTabText->height()) / 2);
    addChild(communityTabText);
    // The resting opacity, the same as OnMouseOut restores. It is set on the button alone, so the
    // label stays fully opaque.
    communityTab_spr->setAlpha(0.4);
}

void CCommunityTab::OnMouseOver(kit::MouseEvent&) { communityTab_spr->setAlpha(0.6); }

void CCommunityTab::OnMouseOut(kit::MouseEvent&) { communityTab_spr->setAlpha(0.4); }

void CCommunityTab::OnClick(kit::MouseEvent&) {
    kit::navigateToURL(Settings::instance().getString("COMMUNITY_PAGE_URL"), "_new");
}
