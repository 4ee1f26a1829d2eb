/*
 * Builds one friend's card as a stack of display children and keeps it moving. The constructor
 * lays background, highlight, picture, name, rating and table text over one another in that order,
 * then hooks up the mouse. UpdateImage starts a load that ends later in OnImgLoaded, which swaps
 * the picture inside m_spr, fits it and crops it. Hovering reports the card's index to the bar,
 * and Process runs the bounce of the Invite text.
 */
#include "chat/CFriendsListObj.h"

#include "base/Geometry.h"
#include "chat/ChatContext.h"
#include "ui/LobbyText.h"
#include "chat/CFriendsList.h"
#include "chat/CMessageCtrl.h"
#include "kit/Assets.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Event.h"
#include "kit/HtmlText.h"
#include "kit/Loader.h"
#include "kit/Shape.h"
#include "kit/URLRequest.h"

#include <cmath>
#include <random>

namespace {

// The replaceable source comes first, so a test can force or forbid a jump. The engine is seeded
// once, on the first draw that needs it, and is shared by the cards.
double drawChance() {
    if (CFriendsListObj::random) return CFriendsListObj::random();
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

void plainText(kit::TextField& t, double width) {
    t.setWidth(width);
    t.setHeight(19);
    t.setAlpha(1);
    t.setBackground(false);
    t.setMouseEnabled(false);
}

} // namespace

std::uint32_t CFriendsListObj::RatingColour(int rating) {
    if (rating < 1200) return 0x28BE00;
    if (rating < 1500) return 0x00A3D9;
    if (rating < 1800) return 0x8A0BCB;
    if (rating < 2100) return 0xFF7300;
    return 0xDF0B0B;
}

// tableIdx counts from 0 and the text from 1, so 4 with host set gives "tbl 5*".
std::string CFriendsListObj::TableText(int tableIdx, bool host) {
    if (tableIdx == -1) return "";
    return "tbl " + std::to_string(tableIdx + 1) + (host ? "*" : "");
}

CFriendsListObj::CFriendsListObj(ChatContext& context, CFriendsList* bar, int idx, const std::string& uid, const std::string& name,
                                 int rating, const std::optional<std::string>& sex, bool member, int tableIdx,
                                 bool isHost)
    : m_bMember(member), m_idx(idx), m_rating(rating), m_name(name), m_uid(uid), m_tableIdx(tableIdx),
      m_bIsHost(isHost), bar_(bar), ctx_(context) {
    auto background = LobbyText::Picture("friendlistbg", "CFriendsListObj");
    background->setSmoothing(false);
    addChild(background);
    background->setY(2);
    background->setHeight(70);
    const int bw = int(background->width()), bh = int(background->height());
    highlight = kit::Bitmap::create(std::make_shared<kit::BitmapData>(std::max(1, bw), std::max(1, bh), false, 0xFF4A97D2));
    highlight->setAlpha(0.15);
    highlight->setVisible(false);
    addChild(highlight);

    m_spr = std::make_shared<kit::Sprite>();
    m_spr->setX((background->width() - 64) * 0.5);
    m_spr->setY(3);
    addChild(m_spr);
    img = LobbyText::Picture(sex.value_or("male") == "male" ? "img/noimagem.png" : "img/noimagef.png",
                             "CFriendsListObj");
    m_spr->addChild(img);
    ReSizeSpr(64, 64);

    // Counted in characters, so a cut never splits one.
    std::u32string chars = kit::utf8ToCodePoints(name);
    // Ten characters stay whole; eleven become the first ten and two dots.
    const std::string shown = chars.size() <= 10 ? name : kit::codePointsToUtf8(chars.substr(0, 10)) + "..";
    format.font = "Arial Bold";
    format.color = 0x000000u;
    format.size = 12;
    nameText = std::make_shared<kit::TextField>();
    nameText->setText(shown);
    nameText->setTextFormat(format);
    plainText(*nameText, 80);
    nameText->setAutoSize("center");
    nameText->setY(66);
    addChild(nameText);

    ratingText = std::make_shared<kit::TextField>();
    ratingText->setX(16);
    ratingText->setY(77);
    format.color = RatingColour(rating);
    format.font = "Arial Black";
    if (member) {
        format.size = 12;
        ratingText->setHtmlText("|R| " + std::to_string(rating));
    } else {
        format.size = 14;
        format.color = 0x3C8E00u;
        ratingText->setHtmlText("<u>Invite</u>");
        setButtonMode(true);
    }
    ratingText->setTextFormat(format);
    plainText(*ratingText, 80);
    addChild(ratingText);

    tableDetailsText = std::make_shared<kit::TextField>();
    tableDetailsText->setX(112);
    tableDetailsText->setY(21);
    tableDetailsText->setHtmlText(kit::HtmlText::escape(std::string_view(TableText(tableIdx, isHost))));
    format.font = "Arial Black";
    format.color = 0x555555u;
    format.size = 11;
    if (tableDetailsText->length() > 0) tableDetailsText->setTextFormat(format);
    plainText(*tableDetailsText, 60);
    addChild(tableDetailsText);

    addEventListener(kit::MouseEvent::MOUSE_OVER, this, &CFriendsListObj::OnMouseOver);
    addEventListener(kit::MouseEvent::MOUSE_OUT, this, &CFriendsListObj::OnMouseOut);
    if (!member) addEventListener(kit::MouseEvent::CLICK, this, &CFriendsListObj::OnClick);
    maskingShape = std::make_shared<kit::Shape>();
}

// One factor for both sides keeps the proportions. It comes from the shorter side, so the longer
// one sticks out of the box for the mask to crop: in a 64 by 64 box, 200 by 100 gives 0.64 and
// ends as 128 by 64. An empty sprite returns before the division.
void CFriendsListObj::ReSizeSpr(double w, double h) {
    const double W = m_spr->width(), H = m_spr->height();
    if (!(W > 0) || !(H > 0)) return;
    const double s = W > H ? h / H : w / W;
    m_spr->setHeight(H * s);
    m_spr->setWidth(W * s);
}

// The mask is a child of the card, not of m_spr, so it copies the sprite's position and is not
// scaled with the picture. Of a picture fitted to 128 by 64, the left half shows.
void CFriendsListObj::UpdateMask() {
    maskingShape->graphics().clear();
    maskingShape->graphics().beginFill(0xFFFFFF, 1);
    maskingShape->graphics().drawRect(0, 0, 64, 66);
    maskingShape->graphics().endFill();
    maskingShape->setX(m_spr->x());
    maskingShape->setY(m_spr->y());
    addChild(maskingShape);
    m_spr->setMask(maskingShape);
}

void CFriendsListObj::UpdateImage(const std::optional<std::string>& url) {
    CMessageCtrl* history = ctx_.objects.history;
    if (ctx_.console && history)
        history->Message("FriendsList - UpdateImage: " + url.value_or(""), "886611");
    if (!url) return;
    // No error listener: a picture that does not load leaves the default one.
    pictLdr = std::make_shared<kit::Loader>();
    pictLdr->contentLoaderInfo()->addEventListener(kit::Event::COMPLETE, this, &CFriendsListObj::OnImgLoaded);
    pictLdr->load(kit::URLRequest(*url));
}

void CFriendsListObj::OnImgLoaded(kit::Event&) {
    if (!pictLdr || !pictLdr->content()) return;
    m_spr->removeChildren();
    // ReSizeSpr left the old picture's scale on the sprite; back at 1, the new one is measured at
    // its own size.
    m_spr->setScaleX(1);
    m_spr->setScaleY(1);
    m_spr->addChild(pictLdr->content());
    ReSizeSpr(64, 64);
    UpdateMask();
}

void CFriendsListObj::OnMouseOver(kit::MouseEvent&) {
    highlight->setVisible(true);
    if (bar_) bar_->m_mouseOverIdx = m_idx;
}

void CFriendsListObj::OnMouseOut(kit::MouseEvent&) {
    highlight->setVisible(false);
    if (bar_) bar_->m_mouseOverIdx = -1;
}

// The invitation would go through the browser bridge, which does nothing on the desktop.
void CFriendsListObj::OnClick(kit::MouseEvent&) {}

// The bounce is counted in calls, not in time. At rest, an Invite text has a 0.3 percent chance
// per call of leaping at -0.9; y grows downwards, so it rises, gains 0.08 a call and falls back.
// It lands at about 0.94, then at about 0.64, 0.42 and 0.31, and the last of these ends the
// bounce.
void CFriendsListObj::Process() {
    if (delay != 0) {
        --delay;
        return;
    }
    ticker += 0.1;
    if (m_bMember) return;
    double y = ratingText->y();
    if (ratingText_vy == 0 && y == ratingText_yStart && drawChance() < 0.003) ratingText_vy = -0.9;
    y += ratingText_vy;
    ratingText->setY(y);
    if (y > ratingText_yStart) {
        if (ratingText_vy < 0.2) {
            ratingText_vy = 0;
            ratingText->setY(ratingText_yStart);
            return;
        }
        ratingText_vy *= -0.6;
        ratingText->setY(ratingText_yStart);
        // A rebound slower than 0.2, from a landing under about 0.33, is dropped, and 1800 calls
        // pass before a new jump can be drawn.
        if (ratingText_vy > -0.2) {
            ratingText_vy = 0;
            ratingText->setY(ratingText_yStart);
            delay = 1800;
        }
        return;
    }
    // No pull at rest, or the speed would leave 0 and no jump could start.
    if (y < ratingText_yStart) ratingText_vy += 0.08;
}
