#pragma once
// CRakeItIn: the how-to-play pop-up: the three-step picture with the outlined title "How to
// Play" and a line on the cash paid for invitations, an invite button on a strip under the
// picture and a close cross; any other type than 0 adds the line counting the invitations
// that stop it coming back. It follows the pointer while pressed.
//
// The lobby opens it on the shared layer (LobbyWidgets::CreateRakeItInDlg: type 0 at every
// accepted login, type 1 after a game at the player's own table) and keeps it in rakeitinDlg,
// where only its own cross closes it; the shared controller steps the slide once per frame. The news pop-up
// (InviteBonus) borrows its slide, its counter line and its button mechanics.
#include "kit/Bitmap.h"
#include "kit/BitmapFilter.h"
#include "kit/Event.h"
#include "kit/EventDispatcher.h"
#include "kit/Sound.h"
#include "kit/SoundChannel.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"
#include "kit/TextFormat.h"

#include <cstdint>
#include <memory>
#include <string>

struct LobbyContext;

class CRakeItIn : public kit::Sprite {
public:
    CRakeItIn(LobbyContext& context, int invitesSent, int type);

    LobbyContext& context;

    // One step of the two texts' slide (they open at rest, so it keeps them there).
    void Process();
    void AddEventListeners();
    void RemoveEventListeners();

    void OnMouseDown(kit::MouseEvent& e);
    void OnMouseUp(kit::MouseEvent& e);
    void OnCrossMouseOver(kit::MouseEvent& e);
    void OnCrossMouseOut(kit::MouseEvent& e);
    void OnCrossClick(kit::MouseEvent& e);
    void OnInviteMouseOver(kit::MouseEvent& e);
    void OnInviteMouseOut(kit::MouseEvent& e);
    void OnInviteClick(kit::MouseEvent& e);

    // -- what the news pop-up shares ------------------------------------------------------
    // "(n/20) - Send m more invites to stop this pop-up", m = 20 - n, singular for m = 1;
    // both numbers as they come, unclamped.
    static std::string CounterText(int invitesSent);
    // One step of a text sliding towards tx: it speeds up from the left, overshoots, bounces
    // back with nine tenths of its speed and comes to rest exactly on tx once slow.
    static void SlideStep(double& x, double& v, double tx);
    // The click of the pop-ups' hover, at 0.8; the channel played, or null without the sound.
    static std::shared_ptr<kit::SoundChannel> PlayClick(const std::shared_ptr<kit::Sound>& click);
    // The pop-ups' invitation: a page function the desktop bridge accepts and ignores.
    static void Invite(bool externalInterface);
    // The font name of a font asset, or "Arial" when the asset folder lacks it.
    static std::string FontOf(const std::string& fontAsset);
    // A named button holder showing `picture`, with the hand cursor; the owner places it.
    static std::shared_ptr<kit::Sprite> Button(const std::string& name, const std::shared_ptr<kit::Bitmap>& picture);
    // Registers (on) or removes one listener of `owner` on `target`, the same pair both ways.
    template <class C, class E>
    static void Listen(bool on, kit::EventDispatcher& target, const char* type, C* owner, void (C::*member)(E&)) {
        if (on)
            target.addEventListener(type, owner, member);
        else
            target.removeEventListener(type, owner, member);
    }

    std::shared_ptr<kit::Sprite> background;
    std::shared_ptr<kit::Bitmap> background_bmp;  // its size sets the layout
    std::shared_ptr<kit::Sprite> cross;
    std::shared_ptr<kit::Bitmap> cross_bmp, cross_mo_bmp;
    std::shared_ptr<kit::Sprite> invite_spr;
    std::shared_ptr<kit::Bitmap> invite_bmp, invite_mo_bmp;
    kit::TextFormat format;
    std::shared_ptr<kit::BitmapFilter> outline;
    std::shared_ptr<kit::TextField> tf_title, tf_subTitle;
    std::shared_ptr<kit::TextField> tf_message;  // only with a type other than 0
    double t1_x = 0, t1_y = 0, t1_vx = 0, t1_tx = 0;
    double t2_x = 0, t2_y = 0, t2_vx = 0, t2_tx = 0;
    std::shared_ptr<kit::Sound> mySFX_click;
    std::shared_ptr<kit::SoundChannel> sfxchannel;
    int _type = 0;

private:
    void Listeners(bool on);
    void DrawFooter();
    // The picture's edge colour, and the strip's room under the lowest thing it carries.
    static constexpr std::uint32_t kFooterColour = 0x232B36;
    static constexpr double kFooterMargin = 4;
};
