#include "table/CPlayer.h"

#include "app/Main.h"
#include "comms/Profile.h"

CPlayer::CPlayer(CGameCtrl* owner) : MyApp(owner) {}

void CPlayer::Load(const std::optional<std::string>& uid) {
    m_fbUID = uid;
    m_rating = 1200;
    // Only the local player's name is known here; the others' come from the user table when
    // shown. The profile's id is never absent, so an absent id never matches it.
    if (Main::fbProfileData && uid && *uid == Main::fbProfileData->fbUID) m_name = Main::fbProfileData->fbName;
}
