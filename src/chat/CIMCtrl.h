#pragma once
// CIMCtrl: the instant-message windows and their bar (CCommonCtrl::imCtrl). So far only the
// re-layout the screen layout calls after moving it.
#include "kit/Sprite.h"

class CIMCtrl : public kit::Sprite {
public:
    // Lays the windows out (false at a table and when the table screen is left).
    void Resize(bool flag) { (void)flag; }
};
