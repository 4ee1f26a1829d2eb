/*
 * Gives the paging of CShopChanger its cloths: pictures, names, prices, levels and ownership, plus
 * the action of the button. The pictures are made first, because the holder is given picture 0
 * before the layout runs. Ownership and the host role are asked for at each call and not stored,
 * so the page follows the user list and the table as they change. A click changes nothing here; it
 * ends in a message to the server, a posted text or nothing.
 */
#include "money/CClothChanger.h"

#include "base/ShopCatalogue.h"
#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CTableCtrl.h"
#include "kit/Assets.h"
#include "kit/BitmapData.h"
#include "kit/Errors.h"
#include "kit/Trace.h"
#include "ui/CLevelRequired.h"
#include "money/MoneyContext.h"
#include "money/MoneyNeeds.h"
#include "base/Geometry.h"
#include "base/LocalPlayer.h"

namespace {

// The cloth inside the table picture's wooden border, which keeps its colours.
const kit::Rectangle kClothArea{5, 5, 246, 118};

bool atStartedGame(const MoneyContext& ctx) {
    const int table = ctx.local.tableIdx;
    return table != -1 && ctx.tables && ctx.tables->GameStarted(table);
}

bool hostOurself(const MoneyContext& ctx) { return ctx.tables && ctx.tables->CheckHostOurself(); }

} // namespace

CClothChanger::CClothChanger(MoneyContext& ctx, double width, double height) : CShopChanger(ctx, width, height) {
    setName("_clothChanger");
    BuildPictures(ctx_.geometry.gameScale);

    cloth_new->addChild(cloths_bmp[0]);
    LayOut(20 * ctx_.geometry.gameScaleX, static_cast<int>(ctx_.geometry.gameScale * 18), access_level_topcloths);

    addChild(upArrow_spr);
    addChild(cloth_new);
    addChild(downArrow_spr);
    addChild(info_tf);
    addChild(button_spr);
    addChild(levelReqTopcloths);
}

// If the table picture cannot be loaded, base stays null and each slot still gets a bitmap, only
// without pixels, so Picture does not hand out a null pointer for 0 to 10.
void CClothChanger::BuildPictures(double s) {
    std::shared_ptr<kit::BitmapData> base;
    try {
        base = kit::Assets::getBitmapData("img/table256x128.png");
    } catch (const kit::AssetError&) {
        KIT_TRACE("CClothChanger", "CClothChanger", "no table picture; the cloths show empty");
    }
    for (int t = 1; t <= MAX_CLOTHS; ++t) {
        std::shared_ptr<kit::BitmapData> tinted;
        // Each tint starts from the plain picture, not from the cloth before it, so colours do not
        // build up.
        if (base) tinted = ctx_.needs.clothTinted(t, *base, kClothArea);
        auto picture = kit::Bitmap::create(tinted, "auto", false);
        picture->setScaleX(s);
        picture->setScaleY(s);
        cloths_bmp[static_cast<std::size_t>(t)] = picture;
    }
    cloths_bmp[0] = kit::Bitmap::create(base, "auto", false);
    cloths_bmp[0]->setScaleX(s);
    cloths_bmp[0]->setScaleY(s);
}

std::string CClothChanger::ClothName(int cloth) {
    // The bound is the length of the list, not MAX_CLOTHS: cloth 12 has a name and a price
    // although the page has no picture for it.
    if (cloth < 0 || cloth >= ShopCatalogue::CLOTH_SLOTS) return "";
    return std::string(ShopCatalogue::cloth_names[static_cast<std::size_t>(cloth)]);
}

std::int32_t CClothChanger::ClothPrice(int cloth) {
    if (cloth < 0 || cloth >= ShopCatalogue::CLOTH_SLOTS) return 0;
    return ShopCatalogue::cloth_prices[static_cast<std::size_t>(cloth)];
}

int CClothChanger::ItemLevel(int item) const {
    if (item < 0 || item >= ShopCatalogue::CLOTH_SLOTS) return 0;
    return ShopCatalogue::cloth_access_level[static_cast<std::size_t>(item)];
}

// Without a shell or a user list nothing counts as owned, and a click then takes the buying path.
bool CClothChanger::Owned(int item) const {
    const Shell* shell = ctx_.shell.get();
    return shell && shell->m_users && shell->m_users->PurchasedCloth(0, item);
}

// Matches the host test in OnButtonClick. A cloth not yet owned is not dimmed here, since buying
// does not ask for the host role.
bool CClothChanger::DimmedForOtherReasons() const { return Owned(cloth_index) && !hostOurself(ctx_); }

// The tests run in order: level, started game, then ownership. Cloth 0 skips the level test. An
// owned cloth goes out with price 0, a purchase with its full price; cash equal to the price is
// enough, so 500 buys a cloth at 500. Once the game has started, purchases are refused as well as
// changes.
void CClothChanger::OnButtonClick(kit::MouseEvent&) {
    if (cloth_index >= 1 && !HasAccess(ItemLevel(cloth_index))) return;
    if (atStartedGame(ctx_)) return Post("Table cloth cannot be changed once the game has started");
    Outbox& out = ctx_.outbox;
    if (Owned(cloth_index)) {
        if (!hostOurself(ctx_)) return Post("Only the Table Host can change the table type");
        out.SendServerChangeCloth(cloth_index, 0);
        return;
    }
    const std::int32_t price = ClothPrice(cloth_index);
    if (LocalCash() < price) return PostTooLittleCash(" cloth)");
    out.SendServerChangeCloth(cloth_index, price);
}
