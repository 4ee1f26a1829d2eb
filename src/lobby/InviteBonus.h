#pragma once
// InviteBonus: the news pop-up: "Baizeline News!", the cash paid for invitations, the killer
// cue and full-screen lines with their pictures, what virtual cash buys, an invite button with
// the invitation counter, a close cross, and under the panel an advert whose click opens the
// snooker game's page. It stays where it was made: it neither follows the pointer nor is
// placed again on a resize.
//
// The shared controller opens it with CCommonCtrl::CreateInviteBonusDlg and keeps it in
// inviteBonusDlg; its cross, a connection to a lobby server and the player's own table join
// close it. Its slide, counter line, hover sound and invite button are the how-to-play
// pop-up's (CRakeItIn). Its pictures are asked for by their root ids, which the asset folder
// maps onto the same files as the "img/" ones.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sound.h"
#include "kit/SoundChannel.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"
#include "kit/TextFormat.h"

#include <memory>
#include <string>

struct LobbyContext;

class InviteBonus : public kit::Sprite {
public:
    InviteBonus(LobbyContext& context, int invitesSent);

    LobbyContext& context;

    // One step of the title's and the subtitle's slide; the second subtitle follows the first.
    void Process();
    void AddEventListeners();
    void RemoveEventListeners();

    void OnCrossMouseOver(kit::MouseEvent& e);
    void OnCrossMouseOut(kit::MouseEvent& e);
    void OnCrossClick(kit::MouseEvent& e);
    void OnInviteMouseOver(kit::MouseEvent& e);
    void OnInviteMouseOut(kit::MouseEvent& e);
    void OnInviteClick(kit::MouseEvent& e);
    void OnQuarnelAdMouseOver(kit::MouseEvent& e);
    void OnQuarnelAdMouseOut(kit::MouseEvent& e);
    void OnQuarnelAdClick(kit::MouseEvent& e);

    std::shared_ptr<kit::Sprite> background;
    std::shared_ptr<kit::Bitmap> background_bmp;
    std::shared_ptr<kit::Sprite> _quarnelAdSpr;
    std::shared_ptr<kit::Bitmap> _quarnelAdBmp, _fullScreenBmp, _cueBmp;
    std::shared_ptr<kit::Sprite> cross;
    std::shared_ptr<kit::Bitmap> cross_bmp, cross_mo_bmp;
    std::shared_ptr<kit::Sprite> invite_spr;
    std::shared_ptr<kit::Bitmap> invite_bmp, invite_mo_bmp;
    kit::TextFormat format;
    std::shared_ptr<kit::TextField> tf_title, tf_subTitle, tf_promo, tf_promoFullScreen, tf_subTitleB, tf_message;
    double t1_x = -400, t1_y = 45, t1_vx = 0, t1_tx = 10;
    double t2_x = -300, t2_y = 194, t2_vx = 0, t2_tx = 20;
    std::shared_ptr<kit::Sound> mySFX_click;
    std::shared_ptr<kit::SoundChannel> sfxchannel;

private:
    void Listeners(bool on);
    // The advert at its scale, its middle 25 pixels below the panel's bottom edge.
    void PlaceAdvert(double scale);
    // A text box of `width` at (x, y) in `format` as it stands, added.
    std::shared_ptr<kit::TextField> AddText(const std::string& text, double width, double x, double y);
};
