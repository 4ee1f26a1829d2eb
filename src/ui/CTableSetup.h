#pragma once
// CTableSetup: the table set-up panel, one for the run, made by the table-screen controller
// (CGameCtrl::tableSetupDlg) and placed as a child of the shared controller.
//
// So far what the table flow asks of it: it keeps the three table settings it shows (call
// shots, race-to, game type), whether its listeners are on and whether only the host's
// controls are live. Its rows, check boxes and number boxes come with the panel's own work;
// its OK and close cross will call CGameCtrl::ShowSetupDlg(false).
#include "kit/Sprite.h"

#include <cstdint>

class CTableSetup : public kit::Sprite {
public:
    CTableSetup();

    bool bCallShots = false;
    std::int32_t raceTo = 1;
    std::int32_t gameType = 0;
    bool bListening = false;  // the controls take input
    bool bActive = false;     // the host's controls are live

    void AddEventListeners() { bListening = true; }
    void RemoveEventListeners() { bListening = false; }
    // Loads the display settings and the local player's table set-up.
    void Refresh();
    void SetActive(bool host) { bActive = host; }
    void Reset(bool callShots, std::int32_t race, std::int32_t type);
};
