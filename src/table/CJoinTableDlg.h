#pragma once
// CJoinTableDlg: "Sit at Table?" under a line of the table's terms (its bet, its race-to),
// with "Yes" and "No". The lobby (a join) and the table screen (a sit) open it, through the
// shared controller (CCommonCtrl::CreateJoinTableDlg), when the request meets a table out of
// the ordinary (SeatQuestion); Yes sends that request without asking again (so the box cannot
// come back for it), No drops it. Both close the box first.
// Display names: "joinTableDlg", its buttons "btnYes" and "btnNo".
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <memory>
#include <string>

class CButton;
struct TableContext;

class CJoinTableDlg : public kit::Sprite {
    TableContext& ctx_;  // first: the members below are made with it

public:
    static constexpr int JOIN_TABLE = 0;  // Yes sends the table join (from the lobby's list)
    static constexpr int SIT_SEAT = 1;    // Yes sends the seat request (from the seat buttons)

    CJoinTableDlg(TableContext& ctx, int tableIdx, int seatIdx, const std::string& text, int joinType);

    std::shared_ptr<CButton> _yes_btn, _no_btn;
    std::shared_ptr<kit::TextField> _labelA;  // the terms
    std::shared_ptr<kit::TextField> _labelB;  // "Sit at Table?"
    std::shared_ptr<kit::Sprite> background_spr;
    double _width = 0, _height = 0;
    int _tableIdx, _seatIdx, _joinType;

    void OnOptionYes(kit::MouseEvent& e);
    void OnOptionNo(kit::MouseEvent& e);
};
