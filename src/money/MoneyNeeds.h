#pragma once
// MoneyNeeds: what the money area asks of the shared controller, which it may not include. app
// registers the answers; each is safe before the controller is made (it then answers "none"),
// and a hook nobody answers answers "none" too.
#include "base/Hook.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "kit/Geom.h"

#include <memory>

struct MoneyNeeds {
    // A copy of `base` whose `area` shows the cloth of that type in its colours, or null when
    // the shared controller that holds the cloth's colouring is not there.
    Hook<std::shared_ptr<kit::BitmapData>(int clothType, const kit::BitmapData& base, const kit::Rectangle& area)>
        clothTinted;
};
