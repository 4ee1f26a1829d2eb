#include "table/CPlayer.h"

#include "comms/Profile.h"

CPlayer::CPlayer(CGameCtrl* owner, const std::shared_ptr<Profile>& me) : MyApp(owner), me_(me) {}

void CPlayer::Load(const std::optional<std::string>& uid) {
    m_fbUID = uid;
    m_rating = 1200;
    // Only the local player's name is known here; the others' come from the user table when
    // shown. The profile's id is never absent, so an absent id never matches it.
    if (me_ && uid && *uid == me_->fbUID) m_name = me_->fbName;
}
