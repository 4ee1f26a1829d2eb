#pragma once
// CScreenDisplay: the screen geometry of the table screen and the mouse aiming on the table.
// Created by the shared controller (CCommonCtrl::screenDisplay).
#include "kit/Sprite.h"

class CScreenDisplay : public kit::Sprite {
public:
    CScreenDisplay();
    void OnAddedToStage(kit::Event& e);
    void Resize();
    void Process();

    double _defaultTableWidth = 760;
    double _screenWidth = 0, _screenHeight = 0;
    double _tableViewWidth = 960, _tableViewHeight = 523.2;

private:
    void UpdateStageSize();
};
