#pragma once
// CShop: the store tab of the table screen (CGameCtrl::shopDlg). So far only what the table
// screen steps and calls: the panel itself is not built yet.
#include "kit/Sprite.h"

class CShop : public kit::Sprite {
public:
    explicit CShop(int access_level = 5) : access_level(access_level) {}

    int access_level = 5;
    bool bShown = false;  // the shop panel is open

    void Process() {}
    // Opens (true) or closes (false) the shop panel.
    void Show(bool show) { bShown = show; }
};
