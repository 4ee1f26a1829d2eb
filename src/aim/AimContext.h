#pragma once
// What the aiming widgets reach of the table screen: the table view's controller (the widgets
// and the labels), its play controller (the balls and the shot's stage), the screen display
// (the aim point) and the turn. Each may be absent (in the lobby, before the first table, in
// a test that builds a widget alone), so every user checks for null.
#include "table/CScreenDisplay.h"
#include "app/Main.h"
#include "table/CGameCtrl.h"
#include "table/CTableCtrl.h"
#include "table/TableViewCtrl.h"
#include "kit/Scheduler.h"
#include "sim/Console.h"
#include "app/CCommonCtrl.h"

namespace aim {

inline TableViewCtrl* tableView() { return Main::gameCtrl ? Main::gameCtrl->tableView.get() : nullptr; }
inline Console* console() { return Main::gameCtrl ? Main::gameCtrl->console.get() : nullptr; }
inline CScreenDisplay* screenDisplay() {
    return Main::commonCtrl ? Main::commonCtrl->screenDisplay.get() : nullptr;
}
// The table screen's offset on the stage.
inline double gameX() { return Main::gameCtrl ? Main::gameCtrl->x() : 0; }
inline double gameY() { return Main::gameCtrl ? Main::gameCtrl->y() : 0; }
// The local player may shoot now (a game's turn or a practice turn).
inline bool onTurn() { return Main::tableCtrl && (Main::tableCtrl->MyTurn() || Main::tableCtrl->MyTurnPractice()); }
// The table the local player sits or watches at, -1 in the lobby.
inline int myTableIdx() { return Main::commonCtrl ? Main::commonCtrl->myTableIdx : -1; }
// The stage's pointer.
inline kit::Point stagePointer() { return kit::Scheduler::instance().pointer(); }

} // namespace aim
