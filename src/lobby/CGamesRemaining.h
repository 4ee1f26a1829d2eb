#pragma once
// CGamesRemaining: the table screen's panel about the local player: the level in large
// figures, the cash, friends and invitations sent, the invitation rewards and a send-invites
// button. It counts nothing itself: the shown level and cash roll towards the local record's
// a step a frame, and the panel shows, whole at its place, while the player waits at a table
// whose game has not started.
//
// The table-screen controller (CGameCtrl::gamesremaining) makes it once, places it at the top
// right of the table, holds it on its display and steps it every frame at a table. The
// protocol's handlers refresh the cash and friends texts, the level bar refreshes the level,
// and the lobby parks it at the right (Reset(true)) whenever the player goes to a table.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sound.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <cstdint>
#include <memory>
#include <string>

struct LobbyContext;

class CGamesRemaining : public kit::Sprite {
public:
    explicit CGamesRemaining(LobbyContext& context);

    LobbyContext& context;

    // The frame step: in or out, roll the level and the cash, place the surface.
    void Process();
    // The targets from the local record (entry 0 of the room's users).
    void UpdateLevel();
    void UpdateVCash();
    void UpdateFriendsStats();
    // true parks the surface at the right, level with the top; false above the top.
    void Reset(bool flag);

    void OnSendInvitesMouseOver(kit::MouseEvent& e);
    void OnSendInvitesMouseOut(kit::MouseEvent& e);
    void OnSendInvitesClick(kit::MouseEvent& e);

    // The cash text as the panel writes it: "vCash: $" and the dollars in their shortest form.
    static std::string VCashText(std::int32_t cents);
    // One frame's step of the shown cash towards the target: a tenth of the gap, rounded,
    // while the gap is 10 cents or more, else all of it.
    static std::int32_t VCashStep(std::int32_t shown, std::int32_t target);

    std::shared_ptr<kit::Sprite> surface;
    std::shared_ptr<kit::Bitmap> background_bmp, sendinvites_bmp, sendinvites_mo_bmp;
    std::shared_ptr<kit::Sprite> sendinvites_spr;
    std::shared_ptr<kit::TextField> level_tf, friendscount_tf, vcash_tf, invites_desc_tf;
    std::int32_t level = 0, level_target = 0;
    std::int32_t vCash = 0, vCash_target = 0;  // cents
    double pos_x = 0, pos_y = 0, pos_vx = 0;
    std::shared_ptr<kit::Sound> mySFX_click;
    std::shared_ptr<kit::SoundChannel> sfxchannel;
    bool bCreated = false;

private:
    // Whether the panel is wanted in view: the game at the player's table not started, no
    // practice there, and the player panel not enlarged.
    bool SlideIn() const;
};
