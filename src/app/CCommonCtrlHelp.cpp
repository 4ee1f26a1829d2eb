// CCommonCtrl: the help dialog's opening, placing and closing.
#include "app/CCommonCtrl.h"
#include "app/Areas.h"
#include "table/TableContext.h"

#include "app/Program.h"
#include "kit/Trace.h"
#include "table/CGameCtrl.h"
#include "table/CHelpDlg.h"
#include "ui/PopupScale.h"

#include <algorithm>

void CCommonCtrl::CreateHelpDlg(bool force) {
    if (Program::PLATFORM != "FLASH") return;
    // Without force the help shows on the first call of the run only.
    // The how-to-play pop-up shows the same picture; while it is open the help stays shut, so
    // the player never gets two copies one over the other.
    if ((bHelpFirstTime || force) && !rakeitinDlg) {
        KIT_TRACE("CCommonCtrl", "CreateHelpDlg", "help dialog");
        DestroyHelpDlg();
        helpDlg = std::make_shared<CHelpDlg>(Areas::Ensure().table->program);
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
    const double scale = popupscale::ForWindow(Program::stageWidth, Program::stageHeight);
    helpDlg->setScaleX(scale);
    helpDlg->setScaleY(scale);
    // Over the table view, wherever the table screen stands in the window: a window wider than
    // the view centres the table screen, and the help goes with it.
    kit::Point table{0, 0};
    if (Program::gameCtrl && Program::gameCtrl->stage() && stage())
        table = globalToLocal(Program::gameCtrl->localToGlobal({0, 0}));
    helpDlg->setX(table.x + Program::_tableWidth * 0.5 + 30 - helpDlg->width() * 0.5);
    helpDlg->setY(table.y + Program::_scaleFactor * 80);
}
