#pragma once
// CPlayer: one entry of the table-screen controller's roster (CGameCtrl::m_player, 128
// entries made once). The controller takes the first free entry for a user id, fills it with
// Load and frees it by clearing m_bStatus. A plain record: it draws nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CGameCtrl;
class Profile;

class CPlayer {
public:
    // `me`: the local player's profile, as the program holds it (null before the login).
    CPlayer(CGameCtrl* owner, const std::shared_ptr<Profile>& me);

    bool m_bStatus = false;                              // the entry is taken
    std::optional<std::string> m_fbUID = std::string();  // absent only when loaded with no id
    std::string m_name;  // filled only for the local player
    std::int32_t m_rating = 1200;
    std::int32_t m_tableIdx = -1;
    bool m_turn1P = true;
    std::int32_t m_seated = -1;
    CGameCtrl* MyApp = nullptr;  // the owner, which outlives its roster
    const std::shared_ptr<Profile>& me_;

    // Takes the id and the starting rating; the name only when the id is the local player's,
    // so a reused entry keeps the previous name otherwise. Does not mark the entry taken.
    void Load(const std::optional<std::string>& uid);
};
