// CCommonCtrl: the help dialog's opening, placing and closing.
#include "ui/CCommonCtrl.h"

#include "app/Main.h"
#include "kit/Trace.h"
#include "ui/CHelpDlg.h"

#include <algorithm>

void CCommonCtrl::CreateHelpDlg(bool force) {
    if (Main::PLATFORM != "FLASH") return;
    // Without force the help shows on the first call of the run only.
    if (bHelpFirstTime || force) {
        KIT_TRACE("CCommonCtrl", "CreateHelpDlg", "help dialog");
        DestroyHelpDlg();
        helpDlg = std::make_shared<CHelpDlg>();
        HelpDlgResize();
        // Under the widgets added after the first five, as every screen expects.
        addChildAt(helpDlg, std::min(5, numChildren()));
    }
    bHelpFirstTime = false;
}

void CCommonCtrl::DestroyHelpDlg() {
    if (!helpDlg) return;
    if (kit::DisplayObjectContainer* parent = helpDlg->parent()) parent->removeChild(helpDlg);
    helpDlg.reset();
}

void CCommonCtrl::HelpDlgResize() {
    if (!helpDlg) return;
    helpDlg->setX(Main::_tableWidth * 0.5 + 30 - helpDlg->width() * 0.5);
    helpDlg->setY(Main::_scaleFactor * 80);
}
