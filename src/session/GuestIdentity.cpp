/*
 * Builds a guest's login identity from a wall-clock time: both id forms take the same low 32 bits,
 * and the short Fill supplies the kit's clock.
 */
#include "session/GuestIdentity.h"

#include "base/Settings.h"
#include "kit/Scheduler.h"
#include "comms/Profile.h"

namespace GuestIdentity {

std::string Id(std::int64_t nowMs) {
    // At nowMs 4294967295 this gives "-1", where UnsignedId gives "4294967295".
    return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(nowMs & 0xFFFFFFFF)));
}

std::string UnsignedId(std::int64_t nowMs) { return std::to_string(static_cast<std::uint32_t>(nowMs & 0xFFFFFFFF)); }

void Fill(Profile& profile, std::int64_t nowMs) {
    profile.fbUID = Id(nowMs);
    profile.fbName = "Guest";
    profile.fbPass = Settings::instance().getString("GUEST_PASSWORD");
    profile.fbSex = "male";
    profile.fbImageURL.clear();
    // A key left from an earlier login must not go with the new guest.
    profile.wayBackKey.clear();
}

void Fill(Profile& profile) { Fill(profile, kit::Scheduler::instance().wallClockMs()); }

} // namespace GuestIdentity
