#pragma once
// DisplayOptions: how the player wants the table drawn and controlled, as the set-up dialog
// and the login leave them. The two switches the simulation reads (ball textures, the 3D
// view) live in its configuration beside the geometry.
struct DisplayOptions {
    static constexpr int CONTROL_TYPE_MOBILE = 0;
    static constexpr int CONTROL_TYPE_PC = 1;

    int g_antiAlias = 0;
    int g_graphicsDetail = 2;
    int g_shadowType = 0;
    int g_bContrlType = CONTROL_TYPE_MOBILE;
    bool g_bCueBallGrab = false;
};
