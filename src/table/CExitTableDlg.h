#pragma once
// CExitTableDlg: asks a seated player who presses the table's exit cross during a game (or at
// a practice table) whether to leave: "Exit Table?", or "Concede and Exit Table?" once both
// players have pressed Start. The question is chosen when the box is made and does not
// follow a game that starts while it is open. Yes closes the box and leaves the table
// through the table screen (the table-exit message; the server gives a game in play to the
// opponent); No only closes it.
// Display names: "exitTableDlg", its buttons "btnYes" and "btnNo".
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <memory>

class CButton;
struct TableContext;

class CExitTableDlg : public kit::Sprite {
public:
    explicit CExitTableDlg(TableContext& ctx);

    std::shared_ptr<CButton> _yes_btn, _no_btn;
    std::shared_ptr<kit::TextField> _label;
    std::shared_ptr<kit::Sprite> background_spr;
    double _width = 0, _height = 0;

    void OnExitTableOk(kit::MouseEvent& e);
    void OnExitTableCancel(kit::MouseEvent& e);

private:
    TableContext& ctx_;
};
