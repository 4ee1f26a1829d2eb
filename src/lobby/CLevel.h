#pragma once
// CLevel: the level badge (CGameCtrl::myLevel). So far only the background whose size centres
// the badge below the table view.
#include "kit/Sprite.h"

#include <memory>

class CLevel : public kit::Sprite {
public:
    std::shared_ptr<kit::DisplayObject> background;
};
