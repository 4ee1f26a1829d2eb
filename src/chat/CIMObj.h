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
    // Keeps the window's share of the stage for the stage's size now (the controller's Resize,
    // at an unchanged scale).
    void Relayout();
    // This window as a window of the same conversation made at the scale now would be: the
    // history's lines (formatted at the new scale), the input line's text, selection and
    // focus, the partner's picture, the title, the visibility and the place's share of the
    // stage are carried over to `made`, which takes this window's place among the stage's
    // children.
    void HandOverTo(const std::shared_ptr<CIMObj>& window);
    double BuiltScale() const { return builtScale_; }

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
    ChatContext& ctx_;
    std::string titleName_;
    int w_, h_;
    double builtScale_;                      // the game scale the window was built at
    double placedInWidth_, placedInHeight_;  // the stage's size when it was last placed
};
