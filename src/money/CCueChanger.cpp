/*
 * Gives the paging of CShopChanger its cues and sends the choice or the purchase when the button
 * is clicked. The constructor loads one picture per skin and lays the page out; after that the
 * base class asks for names, prices, levels and ownership through the overrides. The static
 * lookups check their range, but Picture does not, so its index must be 0 to 15.
 */
#include "money/CCueChanger.h"

#include "aim/Cue.h"
#include "base/ShopCatalogue.h"
#include "comms/Outbox.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "ui/CLevelRequired.h"
#include "ui/WidgetArt.h"
#include "money/MoneyContext.h"
#include "money/MoneyNeeds.h"
#include "base/Geometry.h"

CCueChanger::CCueChanger(MoneyContext& ctx, double width, double height) : CShopChanger(ctx, width, height) {
    const double s = ctx_.geometry.gameScale;
    setName("_cueChanger");
    // The loop below indexes the skin paths by cue number, so the two counts must agree.
    static_assert(Cue::kSkins == MAX_CUES, "every cue on sale has a skin");
    for (std::size_t i = 0; i < cues_bmp.size(); ++i) cues_bmp[i] = widgetart::picture(Cue::kSkinPaths[i], true);

    cue_new->addChild(cues_bmp[0]);
    // The scale sits on the holder, so the pictures themselves stay unscaled, unlike on the cloth
    // page.
    cue_new->setScaleX(1.2 * s);
    cue_new->setScaleY(1.2 * s);
    LayOut(20 * s, static_cast<int>(ctx_.geometry.gameScale * 17), access_level_topcues);

    addChild(upArrow_spr);
    addChild(downArrow_spr);
    addChild(cue_new);
    addChild(info_tf);
    addChild(button_spr);
    addChild(levelReqTopCues);
}

std::string CCueChanger::CueName(int cue) {
    if (cue < 0 || cue >= MAX_CUES) return "";
    return std::string(ShopCatalogue::cue_names[static_cast<std::size_t>(cue)]);
}

std::int32_t CCueChanger::CuePrice(int cue) {
    if (cue < 0 || cue >= MAX_CUES) return 0;
    return ShopCatalogue::cue_prices[static_cast<std::size_t>(cue)];
}

int CCueChanger::ItemLevel(int item) const {
    if (item < 0 || item >= MAX_CUES) return 0;
    return ShopCatalogue::cue_access_level[static_cast<std::size_t>(item)];
}

bool CCueChanger::Owned(int item) const {
    const Shell* shell = ctx_.shell.get();
    return shell && shell->m_users && shell->m_users->PurchasedCue(0, item);
}

double CCueChanger::EntryY(bool forward) const {
    // With a start of 100 and scale 0.5, a cue enters at 80 going forward and at 120 going back.
    return forward ? _cueYPosStart - 40 * ctx_.geometry.gameScale : _cueYPosStart + 40 * ctx_.geometry.gameScale;
}

void CCueChanger::OnButtonClick(kit::MouseEvent&) {
    // Cue 0 needs no level. No table or host is asked about here, unlike for cloths: an owned cue
    // is requested with price 0, and a new one with its price if the cash covers it.
    if (cue_index >= 1 && !HasAccess(ItemLevel(cue_index))) return;
    Outbox& out = ctx_.outbox;
    if (Owned(cue_index)) {
        out.SendServerChangeCue(cue_index, 0);
        return;
    }
    const std::int32_t price = CuePrice(cue_index);
    if (LocalCash() < price) return PostTooLittleCash(" cue)");
    out.SendServerChangeCue(cue_index, price);
}
