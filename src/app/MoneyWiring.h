#pragma once
// MoneyWiring: app's answer to what the money area asks of the others (MoneyNeeds), through
// the program's controllers as they stand at each call.
#include "money/MoneyNeeds.h"

class MoneyWiring : public MoneyNeeds {
public:
    int MyTableIdx() const override;
    CBetCtrl* BetDlg() override;
    void CreateProposeBetDlg(const std::string& name, int bet) override;
    void DestroyProposeBetDlg() override;
    bool DestroyBetAward(const CBetAward& award) override;
    void AddToCommonLayer(const std::shared_ptr<kit::DisplayObject>& dialog) override;
    void Message(const std::string& line, const std::string& colour) override;
    void ShowAvatarChanger(bool show) override;
    std::vector<std::string_view> AvatarNames(bool male) const override;
    std::shared_ptr<kit::BitmapData> TintedCloth(int clothType, const kit::BitmapData& base,
                                                 const kit::Rectangle& area) override;
};
