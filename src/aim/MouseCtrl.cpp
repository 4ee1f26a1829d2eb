#include "aim/MouseCtrl.h"

#include "aim/CCallShots.h"
#include "aim/Cue.h"
#include "app/Main.h"
#include "game/TableViewCtrl.h"
#include "game/CGameCtrl.h"
#include "game/CTableCtrl.h"
#include "kit/Trace.h"
#include "sim/Console.h"
#include "view/DrawTable.h"

namespace {
TableViewCtrl* tableView() { return Main::gameCtrl ? Main::gameCtrl->tableView.get() : nullptr; }
}  // namespace

bool MouseCtrl::OnTurn() {
    return Main::tableCtrl && (Main::tableCtrl->MyTurn() || Main::tableCtrl->MyTurnPractice());
}

void MouseCtrl::Click(double x, double y, bool flag) {
    (void)x;
    (void)y;
    (void)flag;
    TableViewCtrl* con = tableView();
    if (!con || !con->cue || con->cue->select >= 2) return;
    ++clickCount;
    con->cue->select = clickCount;
}

void MouseCtrl::ResetClick(bool flag) {
    (void)flag;
    if (!OnTurn()) return;
    clickCount = 0;
    bMouseDown = false;
    bCueBallSelected = false;
    if (TableViewCtrl* con = tableView()) {
        if (con->cue) con->cue->select = 0;
        if (con->drawTable && con->drawTable->callShotsCtrl) con->drawTable->callShotsCtrl->_pocketIdx = -1;
    }
    KIT_TRACE("MouseCtrl", "ResetClick", "Reset Click");
}

void MouseCtrl::SelectCueBall(bool flag) {
    (void)flag;
    if (OnTurn()) bCueBallSelected = true;
}

void MouseCtrl::MouseDown(double x, double y) {
    (void)x;
    (void)y;
    bMouseDown = true;
}

void MouseCtrl::MouseUp(double x, double y) {
    (void)x;
    (void)y;
    bMouseDown = false;
}
