#include "money/CBetCtrl.h"

#include "money/CBet.h"

CBetCtrl::CBetCtrl(int access_level) : access_level(access_level) {
    _betDisp = std::make_shared<CBet>(access_level, _width);
    addChild(_betDisp);
}

CBetCtrl::~CBetCtrl() = default;
