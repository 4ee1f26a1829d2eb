#include "app/MoneyWiring.h"

#include "app/CCommonCtrl.h"
#include "app/Program.h"
#include "lobby/CGamesRemaining.h"
#include "table/CGameCtrl.h"

std::shared_ptr<kit::BitmapData> MoneyWiring::TintedCloth(int clothType, const kit::BitmapData& base,
                                                          const kit::Rectangle& area) {
    if (!Program::commonCtrl) return nullptr;
    CCommonCtrl& common = *Program::commonCtrl;
    common.SetClothType(clothType, false);
    auto tinted = kit::BitmapData::create(base.width(), base.height(), true, 0xFFFFFFFF);
    tinted->draw(base);
    tinted->applyFilter(*tinted, area, {area.x, area.y}, *common._clothFilter.Filter());
    tinted->colorTransform(area, common._clothColorTransform);
    return tinted;
}

void MoneyOnTable::TableScreenFrame() {
    if (Program::gameCtrl && Program::gameCtrl->gamesremaining) Program::gameCtrl->gamesremaining->Process();
    MoneyArea::TableScreenFrame();
}
