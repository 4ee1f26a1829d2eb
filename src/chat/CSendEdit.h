#pragma once
// CSendEdit: the shared chat input line (CCommonCtrl::sendEdit). So far only what the screen
// layout reads and calls; its position and size place the colour picker and the instant-message
// windows.
#include "kit/TextField.h"

class CSendEdit : public kit::TextField {
public:
    // Overlay mode over the table. The layouts only ever switch it off, so it stays false.
    bool bOverlay = false;

    void SetOverlay(bool b) { (void)b; }
    // Lays the input line out for the current screen.
    void Resize() {}
};
