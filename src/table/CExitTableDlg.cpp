#include "table/CExitTableDlg.h"

#include "app/Main.h"
#include "table/CGameCtrl.h"
#include "table/CTableCtrl.h"
#include "ui/CButton.h"
#include "app/CCommonCtrl.h"
#include "ui/DialogBox.h"

CExitTableDlg::CExitTableDlg() {
    setName("exitTableDlg");
    const double s = Main::gameScale;
    _width = dialogbox::kWidth * s;
    _height = dialogbox::kHeight * s;
    background_spr = dialogbox::addPanel(*this, _width, _height);
    const int table = Main::commonCtrl ? Main::commonCtrl->myTableIdx : -1;
    const bool started = table != -1 && Main::tableCtrl && Main::tableCtrl->GameStarted(table);
    _label = dialogbox::addText(*this, started ? "Concede and Exit Table?" : "Exit Table?", static_cast<int>(30 * s),
                                20 * s, _width, _height);
    const dialogbox::YesNo b = dialogbox::addYesNo(*this, Main::geometry);
    _yes_btn = b.yes;
    _no_btn = b.no;
    _no_btn->addEventListener(kit::MouseEvent::CLICK, this, &CExitTableDlg::OnExitTableCancel);
    _yes_btn->addEventListener(kit::MouseEvent::CLICK, this, &CExitTableDlg::OnExitTableOk);
}

void CExitTableDlg::OnExitTableOk(kit::MouseEvent&) {
    auto self = shared_from_this();
    if (Main::commonCtrl) Main::commonCtrl->DestroyExitTableDlg();
    if (Main::gameCtrl) Main::gameCtrl->OnTableExitPressed();
}

void CExitTableDlg::OnExitTableCancel(kit::MouseEvent&) {
    auto self = shared_from_this();
    if (Main::commonCtrl) Main::commonCtrl->DestroyExitTableDlg();
}
