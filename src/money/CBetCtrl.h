#pragma once
// CBetCtrl: the bet tab of the table screen (CGameCtrl::betDlg), the holder of the bet panel.
// So far only what the table screen steps and what the registry reaches through it.
#include "kit/Sprite.h"

#include <memory>

class CBet;

class CBetCtrl : public kit::Sprite {
public:
    explicit CBetCtrl(int access_level = 3);
    ~CBetCtrl() override;

    int access_level = 3;
    double _width = 180;
    std::shared_ptr<CBet> _betDisp;  // the bet panel

    void Process() {}
    void Resize() {}
};
