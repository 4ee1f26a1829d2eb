#pragma once
// MoneyWiring: app's answer to what the money area asks of the others (MoneyNeeds, whose hooks
// it registers as it is made), through the program's controllers as they stand at each call.
#include "money/MoneyArea.h"
#include "money/MoneyNeeds.h"

class MoneyWiring {
public:
    MoneyWiring();
    // The hooks answer for this object: it stays where it was made.
    MoneyWiring(const MoneyWiring&) = delete;
    MoneyWiring& operator=(const MoneyWiring&) = delete;

    // What money's context holds: these answers.
    MoneyNeeds needs;

    std::shared_ptr<kit::BitmapData> TintedCloth(int clothType, const kit::BitmapData& base,
                                                 const kit::Rectangle& area);
};
