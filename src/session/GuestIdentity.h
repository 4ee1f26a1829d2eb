#pragma once
// The guest identity every guest road gives the local profile: the title page's guest button,
// a failed social-network start and the Facebook button without a token.
#include <cstdint>
#include <string>

class Profile;

namespace GuestIdentity {

// The id of a guest who logs in at that wall-clock time: the low 32 bits of the milliseconds
// since 1970, read as a signed number, in decimal. Two guests of one millisecond share it.
std::string Id(std::int64_t nowMs);
// The same low 32 bits read as an unsigned number (the web page's hand-over of a guest).
std::string UnsignedId(std::int64_t nowMs);
// That id, the name "Guest", the fixed guest password (the GUEST_PASSWORD setting), sex
// "male", no picture and no key for the way back; the square picture address stays as it was.
void Fill(Profile& profile, std::int64_t nowMs);
// The same at the kit's wall clock.
void Fill(Profile& profile);

} // namespace GuestIdentity
