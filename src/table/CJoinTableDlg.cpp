#include "table/CJoinTableDlg.h"

#include "comms/Outbox.h"
#include "ui/CButton.h"
#include "ui/DialogBox.h"
#include "base/Geometry.h"
#include "table/TableContext.h"
#include "table/TableDialogs.h"

CJoinTableDlg::CJoinTableDlg(TableContext& ctx, int tableIdx, int seatIdx, const std::string& text, int joinType)
    : ctx_(ctx), _tableIdx(tableIdx), _seatIdx(seatIdx), _joinType(joinType) {
    setName("joinTableDlg");
    TableDialogs::KeepPresses(*this);
    const double s = ctx.geometry.gameScale;
    _width = dialogbox::kWidth * s;
    _height = dialogbox::kHeight * s;
    background_spr = dialogbox::addPanel(*this, _width, _height);
    // The terms just above the question, in the smaller size.
    _labelA = dialogbox::addText(*this, text, static_cast<int>(20 * s), 20 * s, _width, _height);
    _labelB = dialogbox::addText(*this, "Sit at Table?", static_cast<int>(30 * s), 40 * s, _width, _height);
    // The terms' line is taller than the 20 (scaled) between the two tops, so at its own place
    // its lower part lay under the question: it ends where the question begins instead.
    _labelA->setY(_labelB->y() - _labelA->height());
    const dialogbox::YesNo b = dialogbox::addYesNo(*this, ctx_.geometry);
    _yes_btn = b.yes;
    _no_btn = b.no;
    _no_btn->addEventListener(kit::MouseEvent::CLICK, this, &CJoinTableDlg::OnOptionNo);
    _yes_btn->addEventListener(kit::MouseEvent::CLICK, this, &CJoinTableDlg::OnOptionYes);
}

void CJoinTableDlg::OnOptionYes(kit::MouseEvent&) {
    auto self = shared_from_this();
    if (ctx_.dialogs) ctx_.dialogs->DestroyJoinTableDlg();
    Outbox* out = ctx_.outbox();
    if (!out) return;
    // Note the two requests take table and seat in opposite orders.
    if (_joinType == JOIN_TABLE) out->SendServerTableJoin(_tableIdx, _seatIdx);
    else if (_joinType == SIT_SEAT) out->SendServerTableSit(_seatIdx, _tableIdx);
}

void CJoinTableDlg::OnOptionNo(kit::MouseEvent&) {
    auto self = shared_from_this();
    if (ctx_.dialogs) ctx_.dialogs->DestroyJoinTableDlg();
}
