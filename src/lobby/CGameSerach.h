#pragma once
// CGameSerach: the quick-match search panel (CCommonCtrl::gameSearch). So far only the
// re-layout the screen layout calls: the panel is placed for the lobby or the table screen by
// where the player is.
#include "kit/Sprite.h"

class CGameSerach : public kit::Sprite {
public:
    void Resize() {}
};
