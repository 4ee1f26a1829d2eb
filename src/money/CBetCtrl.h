#pragma once
// CBetCtrl: the bet tab of the table screen (CGameCtrl::betDlg), made once with the table
// screen at the betting level and kept for the whole run. It carries the bet panel, steps it
// every frame while visible, and opens and closes the bet amount dialog on the shared
// controller's layer (one at a time: opening replaces an open one). The shared controller
// places the bet offer dialog under the tab and starts the award from the tab's place.
#include "kit/Event.h"
#include "kit/Sprite.h"

#include <memory>

class CBet;
class CBetSetDlg;
struct MoneyContext;

class CBetCtrl : public kit::Sprite {
public:
    explicit CBetCtrl(MoneyContext& ctx, int access_level = 3);
    ~CBetCtrl() override;

    int access_level = 3;
    double _width = 180;
    std::shared_ptr<kit::Sprite> surface;      // holds the panel once the tab is on the stage
    std::shared_ptr<CBet> _betDisp;            // the bet panel
    std::shared_ptr<CBetSetDlg> _betSetDlg;    // the open bet amount dialog, or null

    void OnAddedToStage(kit::Event& e);
    void Process();
    // The table screen was resized: the tab draws nothing of its own there; an open bet
    // amount dialog is laid out again for the new size.
    void Reisze();
    // A fresh bet amount dialog on the shared controller, replacing an open one.
    void CreateBetSetDlg();
    void DestroyBetSetDlg();

private:
    void PlaceBetSetDlg();
    MoneyContext& ctx_;
};
