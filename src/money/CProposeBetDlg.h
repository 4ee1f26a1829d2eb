#pragma once
// CProposeBetDlg: the question a seated player sees when the opponent proposes a bet:
// "NAME bets $A.BC", "Do you Accept?", Yes and No. The shared controller opens it
// (CCommonCtrl::CreateProposeBetDlg, one at a time: a newer proposal replaces it) and closes
// it; Yes answers with the proposed amount, No with -1 (Shell::SendServerBet). The amount
// to send is read before the dialog is taken away, so the answer never reads a closed
// dialog.
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"
#include "kit/TextFormat.h"

#include <cstdint>
#include <memory>
#include <string>

class CButton;
struct MoneyContext;

class CProposeBetDlg : public kit::Sprite {
public:
    CProposeBetDlg(MoneyContext& ctx, const std::string& name, std::int32_t bet);
    ~CProposeBetDlg() override;

    std::shared_ptr<CButton> _yes_btn;
    std::shared_ptr<CButton> _no_btn;
    std::shared_ptr<kit::TextField> _labelA;
    std::shared_ptr<kit::TextField> _labelB;
    kit::TextFormat _format;
    std::shared_ptr<kit::Sprite> background_spr;
    std::int32_t _width = 0;
    std::int32_t _height = 0;
    std::int32_t _bet = 0;  // cents, as received: what Yes sends

    void OnOptionYes(kit::MouseEvent& e);
    void OnOptionNo(kit::MouseEvent& e);

    // The first line: the name (its first 10 characters and ".." when longer), " bets $" and
    // the amount with two decimals.
    static std::string OfferText(const std::string& name, std::int32_t bet);

private:
    MoneyContext& ctx_;
};
