/*
 * Builds the yes/no box for leaving a table and turns the answer into calls on the context: either
 * answer takes the box down, and Yes then tells the table screen.
 */
#include "table/CExitTableDlg.h"

#include "table/CGameCtrl.h"
#include "table/CTableCtrl.h"
#include "ui/CButton.h"
#include "ui/DialogBox.h"
#include "base/Geometry.h"
#include "table/TableContext.h"
#include "table/TableDialogs.h"

CExitTableDlg::CExitTableDlg(TableContext& ctx) : ctx_(ctx) {
    setName("exitTableDlg");
    TableDialogs::KeepPresses(*this);
    const double s = ctx.geometry.gameScale;
    _width = dialogbox::kWidth * s;
    _height = dialogbox::kHeight * s;
    background_spr = dialogbox::addPanel(*this, _width, _height);
    const int table = ctx.local.tableIdx;
    // The test for -1 and the null check come before the lookup, so without a table or a registry
    // the plain question is chosen.
    const bool started = table != -1 && ctx.tables && ctx.tables->GameStarted(table);
    _label = dialogbox::addText(*this, started ? "Concede and Exit Table?" : "Exit Table?", static_cast<int>(30 * s),
                                20 * s, _width, _height);
    const dialogbox::YesNo b = dialogbox::addYesNo(*this, ctx_.geometry);
    _yes_btn = b.yes;
    _no_btn = b.no;
    _no_btn->addEventListener(kit::MouseEvent::CLICK, this, &CExitTableDlg::OnExitTableCancel);
    _yes_btn->addEventListener(kit::MouseEvent::CLICK, this, &CExitTableDlg::OnExitTableOk);
}

void CExitTableDlg::OnExitTableOk(kit::MouseEvent&) {
    // Taking the box down may release the last other reference to it. self keeps the box, and so
    // ctx_, alive for the line that follows.
    auto self = shared_from_this();
    if (ctx_.dialogs) ctx_.dialogs->DestroyExitTableDlg();
    if (ctx_.game) ctx_.game->OnTableExitPressed();
}

void CExitTableDlg::OnExitTableCancel(kit::MouseEvent&) {
    auto self = shared_from_this();
    if (ctx_.dialogs) ctx_.dialogs->DestroyExitTableDlg();
}
