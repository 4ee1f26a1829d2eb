#pragma once
// MoneyNeeds: what the money area asks of the shared controller, which it may not include. app
// implements it; each call is safe before the controller is made (it then answers "none").
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "kit/Geom.h"

#include <memory>

class MoneyNeeds {
public:
    virtual ~MoneyNeeds() = default;

    // A copy of `base` whose `area` shows the cloth of that type in its colours, or null when
    // the shared controller that holds the cloth's colouring is not there.
    virtual std::shared_ptr<kit::BitmapData> TintedCloth(int clothType, const kit::BitmapData& base,
                                                         const kit::Rectangle& area) = 0;
};
