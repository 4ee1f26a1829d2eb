#pragma once
// CGameSerach: the quick-match search panel (CCommonCtrl::gameSearch). So far only the
// re-layout the screen layout calls: the panel is placed for the lobby or the table screen by
// where the player is.
#include "kit/Sprite.h"

class CGameSerach : public kit::Sprite {
public:
    void Resize() {}
    // Ends a quick-match search: the box hides, the local user's search status and the
    // server's go back to 0. The search's own timer and the game buttons are not built yet.
    void StopSearch();
};
