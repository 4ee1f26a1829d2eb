#pragma once
// CIMObj: the window of one instant-message conversation: a framed panel with the partner's
// name as a link to the partner's profile page, a close cross, the conversation's history, an
// input line, a scroll thumb and the partner's picture. Dragged by its title strip and its
// picture column, raised by any press, hidden (not ended) by its cross.
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <memory>
#include <optional>
#include <string>

class CChatEdit;
class CSendEdit;
namespace kit {
class Bitmap;
class Event;
class MouseEvent;
}

struct ChatContext;

class CIMObj : public kit::Sprite {
public:
    CIMObj(ChatContext& context, int idx, const std::string& uid, int w, int h);

    // The title: the partner's name, escaped, as a link to the partner's profile page.
    void SetTitle(const std::string& name);
    void LoadFriendPic(const std::optional<std::string>& imgURL, int userIdx);
    void UpdateScrollBar(bool scrollToEnd = false);
    void Process();
    // The window laid out at the window's scale now, w x h, as a window opened now is: at a new
    // scale every part is sized and placed again in place, the history's lines at the size a
    // line written now gets (their colours and weights kept) and scrolled as they were; the
    // place keeps its share of the stage.
    void Relayout(int w, int h);

    void OnCrossMouseOver(kit::MouseEvent& e);
    void OnCrossMouseOut(kit::MouseEvent& e);
    void OnCrossClick(kit::MouseEvent& e);
    void OnMouseDown(kit::MouseEvent& e);
    void OnMouseUp(kit::MouseEvent& e);
    void OnChatEditTextScroll(kit::Event& e);
    void onScrollBarMouseDown(kit::MouseEvent& e);

    // The address of a player's profile page on the social network.
    static std::string ProfileAddress(const std::string& uid);

    int idx = 0;
    std::string im_uid, friendUID;
    std::optional<std::string> uid_from, uid_from_old;
    std::shared_ptr<kit::Sprite> cross;
    std::shared_ptr<kit::Bitmap> cross_bmp, crossInactive_bmp;
    std::shared_ptr<kit::TextField> titleStr;
    kit::TextFormat format;
    std::shared_ptr<CChatEdit> chatEdit;
    std::shared_ptr<CSendEdit> sendEdit;
    std::shared_ptr<kit::Sprite> myImage, friendImage, LobbyChatScrollBar_spr;
    bool bDrag = false;
    static inline double imageWidth = 70, imageHeight = 70;

private:
    // The height of one line of the title at the window's scale, measured on the title itself.
    double TitleLineHeight();
    // Sizes and places every part of the window for w x h at the window's scale now.
    void Lay(int w, int h);
    ChatContext& ctx_;
    std::string titleName_;
    double builtScale_ = 0;                  // the game scale the window was laid out at
    double placedInWidth_, placedInHeight_;  // the stage's size when it was last placed
};
