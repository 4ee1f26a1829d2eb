#pragma once
// CFriendsListObj: one friend on the friends bar: a card with the friend's picture (a default
// one by sex until the friend's own has loaded), the name, the rating or, for a friend who does
// not play, an "Invite" link that bounces now and then, and the friend's table.
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CFriendsList;
namespace kit {
class Bitmap;
class Event;
class Loader;
class MouseEvent;
class Shape;
}

struct ChatContext;

class CFriendsListObj : public kit::Sprite {
public:
    CFriendsListObj(ChatContext& context, CFriendsList* bar, int idx, const std::string& uid, const std::string& name, int rating,
                    const std::optional<std::string>& sex = "male", bool member = false, int tableIdx = -1,
                    bool isHost = false);

    // The colour of a rating: five bands from green below 1200 to red from 2100.
    static std::uint32_t RatingColour(int rating);
    // "tbl " and the table's number, "*" for its host; nothing for no table.
    static std::string TableText(int tableIdx, bool host);

    void Process();
    void UpdateMask();
    // Loads the friend's own picture (http and https only, pictures only: the kit's Loader).
    void UpdateImage(const std::optional<std::string>& url);
    void ReSizeSpr(double w, double h);
    void OnMouseOver(kit::MouseEvent& e);
    void OnMouseOut(kit::MouseEvent& e);
    void OnClick(kit::MouseEvent& e);
    void OnImgLoaded(kit::Event& e);

    bool m_bMember = false;
    int m_idx = 0;
    std::shared_ptr<kit::Sprite> m_spr;
    int m_rating = 0;
    std::string m_name, m_uid;
    int m_tableIdx = -1;
    bool m_bIsHost = false;
    std::shared_ptr<kit::Loader> pictLdr;
    std::shared_ptr<kit::TextField> nameText, ratingText, tableDetailsText;
    kit::TextFormat format;
    std::shared_ptr<kit::Bitmap> img, highlight;
    std::shared_ptr<kit::Shape> maskingShape;
    double ratingText_vy = 0, ticker = 0;
    int ratingText_yStart = 77, delay = 0;

    // The chance drawn each frame for a jump of the "Invite" link; tests put their own.
    static inline std::function<double()> random;

private:
    CFriendsList* bar_;
    ChatContext& ctx_;
};
