#pragma once
// CChatEdit: the shared chat history field (CCommonCtrl::chatEdit). So far only what the
// screen layout reads and calls.
#include "kit/TextField.h"

class CChatEdit : public kit::TextField {
public:
    // Overlay mode over the table. The layouts only ever switch it off, so it stays false.
    bool bOverlay = false;

    void SetOverlay(bool b) { (void)b; }
    // Lays the history out for the current screen.
    void Resize() {}
};
