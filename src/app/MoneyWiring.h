#pragma once
// MoneyWiring: app's answer to what the money area asks of the others (MoneyNeeds), through
// the program's controllers as they stand at each call.
#include "money/MoneyArea.h"
#include "money/MoneyNeeds.h"

class MoneyWiring : public MoneyNeeds {
public:
    std::shared_ptr<kit::BitmapData> TintedCloth(int clothType, const kit::BitmapData& base,
                                                 const kit::Rectangle& area) override;
};
