#pragma once
// Geometry: where everything on screen stands, as one value: the table's two units (the
// TableSpace it extends) and the window's sizes and scale factors. app writes it on every
// resize; the areas read it through what app hands them, and the table screen's play
// controller reads the very same value through its configuration, so a resize is in force
// everywhere at once.
//
// Two scales live here. The widgets' scale (gameScale, gameScaleX, gameScaleY) is the window
// against the 1024 x 768 the widgets were drawn for; the table view's scale (_scaleFactor) is
// chosen by the screen layout so the table fits, and the table's units follow it.
#include "base/TableSpace.h"

struct Geometry : TableSpace {
    static constexpr int baseGameWidth = 1024;
    static constexpr int baseGameHeight = 768;

    // The table view's cloth and its offset inside the view, at the table view's scale.
    double TABLE_CLOTH_WIDTH = kClothWidth;
    double TABLE_CLOTH_HEIGHT = kClothHeight;
    double TABLE_XOS = 47;
    double TABLE_YOS = 35;

    double stageWidth = 0;
    double stageHeight = 0;
    double _screenWidth = 760;
    double _screenHeight = 650;
    double _tableWidth = 760;
    double _tableHeight = 414;
    double _scaleFactor = 1;
    double gameScaleX = 1;
    double gameScaleY = 1;
    double gameScale = 1;
    bool _bFullScreenMode = false;

    // The widgets' scale for a stage of w x h: gameScale follows the width.
    void UpdateScale(double w, double h) {
        stageWidth = w;
        _screenWidth = w;
        stageHeight = h;
        _screenHeight = h;
        gameScaleX = w / baseGameWidth;
        gameScaleY = h / baseGameHeight;
        gameScale = gameScaleX;
    }

    // The screen layout's choice: the screen and table areas, the table view's scale s (the
    // table's units follow it) and the widgets' scales.
    void InitScreenSize(double screenWidth, double screenHeight, double tableWidth, double tableHeight,
                        bool fullScreen, double s, double scaleX, double scaleY) {
        static_cast<TableSpace&>(*this) = TableSpace::AtScale(s);
        _bFullScreenMode = fullScreen;
        TABLE_XOS = s * 47;
        TABLE_YOS = s * 35;
        _scaleFactor = s;
        gameScaleX = scaleX;
        gameScaleY = scaleY;
        gameScale = scaleX;
        _screenWidth = screenWidth;
        _screenHeight = screenHeight;
        _tableWidth = tableWidth;
        _tableHeight = tableHeight;
        TABLE_CLOTH_WIDTH = s * kClothWidth;
        TABLE_CLOTH_HEIGHT = s * kClothHeight;
    }
};
