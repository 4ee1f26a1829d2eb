#include "app/MoneyWiring.h"

#include "app/CCommonCtrl.h"
#include "app/Program.h"
#include "chat/CMessageCtrl.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/playerList/AvatarNames.h"
#include "money/CBetAward.h"
#include "money/CBetCtrl.h"
#include "table/CGameCtrl.h"

int MoneyWiring::MyTableIdx() const { return Program::commonCtrl ? Program::commonCtrl->myTableIdx : -1; }

CBetCtrl* MoneyWiring::BetDlg() { return Program::gameCtrl ? Program::gameCtrl->betDlg.get() : nullptr; }

void MoneyWiring::CreateProposeBetDlg(const std::string& name, int bet) {
    if (Program::commonCtrl) Program::commonCtrl->CreateProposeBetDlg(name, bet);
}

void MoneyWiring::DestroyProposeBetDlg() {
    if (Program::commonCtrl) Program::commonCtrl->DestroyProposeBetDlg();
}

bool MoneyWiring::DestroyBetAward(const CBetAward& award) {
    if (!Program::commonCtrl || Program::commonCtrl->betAward.get() != &award) return false;
    Program::commonCtrl->DestroyBetAward();
    return true;
}

void MoneyWiring::AddToCommonLayer(const std::shared_ptr<kit::DisplayObject>& dialog) {
    if (Program::commonCtrl) Program::commonCtrl->addChild(dialog);
}

void MoneyWiring::Message(const std::string& line, const std::string& colour) {
    if (Program::commonCtrl && Program::commonCtrl->messageCtrl) Program::commonCtrl->messageCtrl->Message(line, colour);
}

void MoneyWiring::ShowAvatarChanger(bool show) {
    if (Program::lobbyCtrl) Program::lobbyCtrl->ShowAvatarChanger(show);
}

std::vector<std::string_view> MoneyWiring::AvatarNames(bool male) const {
    if (male) return {::AvatarNames::lst_male.begin(), ::AvatarNames::lst_male.end()};
    return {::AvatarNames::lst_female.begin(), ::AvatarNames::lst_female.end()};
}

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
