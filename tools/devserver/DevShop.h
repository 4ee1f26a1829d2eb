#pragma once
// DevShop: the store's rules as the server applies them to a cue or cloth change: what is
// sold, at which price and level, and what the buyer can pay. The client's own checks are a
// courtesy to the player; these are the ones that count.
#include <cstdint>
#include <string>

namespace DevShop {

struct Buyer {
    std::int32_t level = 1, vcash = 0, inventory = 0;
    // At a table whose game has begun: the cloth is fixed for it.
    bool inGame = false;
};

struct Verdict {
    enum class Kind {
        Ignore,  // not a request an honest client sends: logged, nothing answered
        Refuse,  // too little cash: the buyer is told (the index negated, with the price)
        Select,  // an owned item put in use
        Buy,     // debited, owned for the session, put in use
    };
    Kind kind = Kind::Ignore;
    std::int32_t price = 0;  // the list price charged (Buy, Refuse)
    std::string reason;      // for the log (Ignore)
};

// The inventory bit of that item.
std::int32_t Bit(bool cue, std::int32_t item);
// `price` is what the client offers: 0 asks to use an owned item, anything else to buy at the
// list price.
Verdict Judge(bool cue, std::int32_t item, std::int32_t price, const Buyer& buyer);
// Whether an avatar code names a picture of its list (male 19, female 18).
bool AvatarCodeValid(std::int32_t code);

} // namespace DevShop
