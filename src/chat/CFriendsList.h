#pragma once
// CFriendsList: the friends bar (CCommonCtrl::friendsList): a strip of friend cards ordered by
// rating, highest first, that scrolls sideways by dragging the cards or the thumb of its scroll
// strip. The shared controller makes it hidden, and on this platform nothing fills it: the
// social session delivers no friends, so Add is never called, and the bar stays empty.
#include "chat/CFriendsListObj.h"
#include "kit/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {
class Bitmap;
class MouseEvent;
class Shape;
}

struct ChatContext;

class CFriendsList : public kit::Sprite {
public:
    CFriendsList(ChatContext& context, int max, int viewNum, int width, int height);

    void Init(int viewNum, int width, int height);
    // Always false, as the original bar answers after an add as well.
    bool Add(const std::string& uid, const std::string& name, int rating, const std::string& sex = "male",
             bool member = false, int tableIdx = -1);
    bool Remove(const std::string& uid);
    bool RemoveAll();
    void Process();
    void UpdateMask();
    void UpdateRating(const std::string& uid);
    // A slot outside 0..m_max-1 (a server's friends-rating message can name any) is ignored.
    void UpdateRatingByIdx(int idx, int rating);
    void UpdateAllRatings();
    void UpdateTable(const std::string& uid, int tableIdx);
    void UpdateImage(const std::string& uid, const std::optional<std::string>& url);
    void SetUpdate(bool b) { bUpdate = b; }

    void OnMouseDown(kit::MouseEvent& e);
    void OnMouseUp(kit::MouseEvent& e);
    void OnMouseOut(kit::MouseEvent& e);
    void OnMouseOver(kit::MouseEvent& e);
    void OnMouseDownScrollImg(kit::MouseEvent& e);
    void OnMouseMove(kit::MouseEvent& e);
    void MouseUp();
    void ScrollMouseDown();
    void ScrollMouseUp();

    std::vector<std::shared_ptr<CFriendsListObj>> obj;
    int m_total = 0, m_max = 0, m_viewNum = 0, m_width = 0, m_height = 0;
    double m_vx = 0, m_x = 0, m_mouseX = -1, m_OldmouseX = -1;
    bool m_bMouseDownItems = false, m_bMouseDownBar = false;
    std::shared_ptr<kit::Bitmap> m_ScrollBG, m_scroller_bmp;
    std::shared_ptr<kit::Sprite> m_ScrollImg, m_ScrollGripImg;
    int m_ScrollWidth = 0, m_ScrollXPos = 0;
    double m_ScrollGripImg_oldx = 0;
    std::shared_ptr<kit::Shape> m_border, m_grip, maskingShape;
    bool bOnMouseOver = false;
    int m_mouseOverIdx = -1;
    bool bUpdate = true;
    std::vector<std::string> uids;

private:
    void DrawThumb();
    void WriteRating(CFriendsListObj& entry, int rating);
    CFriendsListObj* First(const std::string& uid) const;
    void Layout();
    ChatContext& ctx_;
};
