#include "app/MoneyWiring.h"

#include "app/CCommonCtrl.h"
#include "app/Main.h"
#include "chat/CMessageCtrl.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/playerList/AvatarNames.h"
#include "money/CBetAward.h"
#include "money/CBetCtrl.h"
#include "table/CGameCtrl.h"

int MoneyWiring::MyTableIdx() const { return Main::commonCtrl ? Main::commonCtrl->myTableIdx : -1; }

CBetCtrl* MoneyWiring::BetDlg() { return Main::gameCtrl ? Main::gameCtrl->betDlg.get() : nullptr; }

void MoneyWiring::CreateProposeBetDlg(const std::string& name, int bet) {
    if (Main::commonCtrl) Main::commonCtrl->CreateProposeBetDlg(name, bet);
}

void MoneyWiring::DestroyProposeBetDlg() {
    if (Main::commonCtrl) Main::commonCtrl->DestroyProposeBetDlg();
}

bool MoneyWiring::DestroyBetAward(const CBetAward& award) {
    if (!Main::commonCtrl || Main::commonCtrl->betAward.get() != &award) return false;
    Main::commonCtrl->DestroyBetAward();
    return true;
}

void MoneyWiring::AddToCommonLayer(const std::shared_ptr<kit::DisplayObject>& dialog) {
    if (Main::commonCtrl) Main::commonCtrl->addChild(dialog);
}

void MoneyWiring::Message(const std::string& line, const std::string& colour) {
    if (Main::commonCtrl && Main::commonCtrl->messageCtrl) Main::commonCtrl->messageCtrl->Message(line, colour);
}

void MoneyWiring::ShowAvatarChanger(bool show) {
    if (Main::lobbyCtrl) Main::lobbyCtrl->ShowAvatarChanger(show);
}

std::vector<std::string_view> MoneyWiring::AvatarNames(bool male) const {
    if (male) return {::AvatarNames::lst_male.begin(), ::AvatarNames::lst_male.end()};
    return {::AvatarNames::lst_female.begin(), ::AvatarNames::lst_female.end()};
}

std::shared_ptr<kit::BitmapData> MoneyWiring::TintedCloth(int clothType, const kit::BitmapData& base,
                                                          const kit::Rectangle& area) {
    if (!Main::commonCtrl) return nullptr;
    CCommonCtrl& common = *Main::commonCtrl;
    common.SetClothType(clothType, false);
    auto tinted = kit::BitmapData::create(base.width(), base.height(), true, 0xFFFFFFFF);
    tinted->draw(base);
    tinted->applyFilter(*tinted, area, {area.x, area.y}, *common._clothFilter.Filter());
    tinted->colorTransform(area, common._clothColorTransform);
    return tinted;
}
