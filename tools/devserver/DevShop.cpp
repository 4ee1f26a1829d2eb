/*
 * Decides what becomes of a shop request and whether an avatar code is in range. The buyer is only
 * read, so debiting and granting are left to the caller. Judge checks range, level and game state,
 * then ownership, and looks at the offered price last.
 */
#include "DevShop.h"

#include "base/ShopCatalogue.h"

namespace DevShop {

namespace {

constexpr std::int32_t kMaleAvatars = 19, kFemaleAvatars = 18;

Verdict ignore(std::string reason) {
    Verdict v;
    v.reason = std::move(reason);
    return v;
}

} // namespace

// Cue n takes bit n and cloth n takes bit n + 16: cloth 2 gives 1 << 18, which is 262144.
std::int32_t Bit(bool cue, std::int32_t item) { return static_cast<std::int32_t>(1u << (item + (cue ? 0 : 16))); }

Verdict Judge(bool cue, std::int32_t item, std::int32_t price, const Buyer& buyer) {
    const int sold = cue ? ShopCatalogue::MAX_CUES : ShopCatalogue::MAX_CLOTHS;
    if (item < 0 || item >= sold) return ignore("item " + std::to_string(item) + " is not sold");
    const auto i = static_cast<std::size_t>(item);
    const std::int32_t listPrice = cue ? ShopCatalogue::cue_prices[i] : ShopCatalogue::cloth_prices[i];
    const std::int32_t level = cue ? ShopCatalogue::cue_access_level[i] : ShopCatalogue::cloth_access_level[i];
    if (buyer.level < ShopCatalogue::STORE_LEVEL) return ignore("below the store's level");
    if (buyer.level < level) return ignore("below the item's level");
    if (!cue && buyer.inGame) return ignore("the table's game has begun");
    const bool owned = (buyer.inventory & Bit(cue, item)) != 0;
    Verdict v;
    // Settled before the price is looked at, so an offer for an owned item selects it and costs
    // nothing.
    if (owned) {
        v.kind = Verdict::Kind::Select;
        return v;
    }
    if (price <= 0) return ignore("the item is not owned");
    if (price != listPrice) return ignore("offered " + std::to_string(price) + " for a price of " + std::to_string(listPrice));
    v.price = listPrice;
    v.kind = listPrice > buyer.vcash ? Verdict::Kind::Refuse : Verdict::Kind::Buy;
    return v;
}

// The low bit picks the list and the rest is the index: 37 is male 18 and valid, 36 is female 18
// and one past the end.
bool AvatarCodeValid(std::int32_t code) {
    if (code < 0) return false;
    return (code & 1) ? (code >> 1) < kMaleAvatars : (code >> 1) < kFemaleAvatars;
}

} // namespace DevShop
