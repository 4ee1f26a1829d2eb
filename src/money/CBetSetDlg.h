#pragma once
// CBetSetDlg: the bet amount dialog. The bet tab opens it (CBetCtrl::CreateBetSetDlg) on the
// shared controller's layer when a seated player presses "Bet"; it is not modal. A money box
// runs from 0 to the player's cash as it stood when the dialog was built; OK proposes the
// box's amount for the player's table (Shell::SendServerProposeBet) and closes the dialog;
// the cross closes it without a word (at a table; elsewhere it only hides, and the next
// dialog replaces it). The opponent's answer comes back through the bet panel.
//
// A record with negative cash gives a box from 0 to 0: the dialog never proposes a negative
// amount, and the start amount is held to the box's range.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"

#include <cstdint>
#include <memory>

class CBetCtrl;
class CVCashBox;
class FontEngine;
struct MoneyContext;

class CBetSetDlg : public kit::Sprite {
public:
    explicit CBetSetDlg(MoneyContext& ctx);
    ~CBetSetDlg() override;

    std::shared_ptr<kit::Sprite> surface;
    std::shared_ptr<kit::Sprite> cross;
    std::shared_ptr<kit::Bitmap> dialogCross_bmp, dialogCrossInactive_bmp;
    std::shared_ptr<kit::Sprite> okBtn;
    std::shared_ptr<kit::Bitmap> dialogokBtn_bmp, dialogokBtnInactive_bmp;
    std::shared_ptr<CVCashBox> betNumBox;
    std::shared_ptr<FontEngine> betText;
    int m_fontSize = 0;
    int m_textToBoxWidth = 0;
    std::int32_t m_totalvcash = 0;  // cents: the box's maximum
    double builtScale = 0;          // the game scale it was built at

    void AddEventListeners();
    void RemoveEventListeners();
    void OnOkClick(kit::MouseEvent& e);
    void OnCrossClick(kit::MouseEvent& e);
    void OnCrossMouseOver(kit::MouseEvent& e);
    void OnCrossMouseOut(kit::MouseEvent& e);
    void OnOkMouseOver(kit::MouseEvent& e);
    void OnOkMouseOut(kit::MouseEvent& e);

private:
    // The table screen's bet tab, which holds this dialog; null without a table screen.
    CBetCtrl* betTab() const;

    MoneyContext& ctx_;
};
