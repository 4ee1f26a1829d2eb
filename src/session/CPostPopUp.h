#pragma once
// CPostPopUp: the "Share on Facebook" panel: title, description, an icon for the kind of
// achievement, a message box, the post's own text, an action button (Share or Invite) and a
// close button. Nothing is ever posted on this platform: the action button removes the panel at
// once; the close button marks it done (bDone) and the program's frame removes it on its next
// logged-in frame. At most one exists (SessionContext::postPopup); Show makes it.
#include "kit/Bitmap.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <memory>
#include <string>

struct SessionContext;

namespace kit {
class Sound;
class SoundChannel;
}

class CPostPopUp : public kit::Sprite {
public:
    // The third text is accepted and not shown. Icon types 0 to 4 show a picture, any other
    // none; action type 0 is Share, 1 Invite.
    CPostPopUp(SessionContext& context, const std::string& title, const std::string& description, const std::string& unused,
               const std::string& postText, int iconType = 0, int actionType = 0);

    void OnActionMouseOver(kit::MouseEvent& e);
    void OnActionMouseOut(kit::MouseEvent& e);
    void OnActionClick(kit::MouseEvent& e);
    void OnCloseMouseOver(kit::MouseEvent& e);
    void OnCloseMouseOut(kit::MouseEvent& e);
    void OnCloseClick(kit::MouseEvent& e);
    void OnMessageClick(kit::MouseEvent& e);

    // The panel of a new notice on the content layer, centred at the top; nothing while one is
    // up or before the content layer exists.
    static void Show(SessionContext& context, const std::string& title, const std::string& description,
                     int pictureType = 0);

    // The picture of an icon type, "" for none.
    static std::string IconPicture(int iconType);

    std::shared_ptr<kit::Bitmap> background_bmp, icon_bmp, action_bmp, action_mo_bmp, close_bmp, close_mo_bmp;
    std::shared_ptr<kit::Sprite> action_spr, close_spr, text_spr;
    kit::TextFormat format;
    std::shared_ptr<kit::TextField> tf_title, tf_subTitle, tf_message, tf_postMessage;
    std::shared_ptr<kit::Sound> mySFX_click;
    std::shared_ptr<kit::SoundChannel> sfxchannel;
    bool bDone = false;
    int m_actionType = 0;
    bool m_bMessage = false;
    std::string post_title, post_message, post_link, post_caption, post_desc, post_picture;

private:
    void PlayClick();
    SessionContext& ctx_;
};
