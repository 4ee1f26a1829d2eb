#pragma once
// The controllers the protocol's hosts reach, looked up through the program's state (Program)
// each time (any of them may come and go): null where one does not exist.
#include "app/Main.h"
#include "app/Program.h"
#include "table/CGameCtrl.h"
#include "table/CTableCtrl.h"
#include "table/TableViewCtrl.h"
#include "money/CBetCtrl.h"
#include "sim/Console.h"

namespace controllers {

inline CTableCtrl* registry() { return Program::tableCtrl.get(); }
inline CTable* record(int table) { return registry() ? registry()->GetTable(table) : nullptr; }
inline CRulesCtrl* rules() { return registry() ? registry()->rulesCtrl.get() : nullptr; }
inline Console* console() { return Program::gameCtrl ? Program::gameCtrl->console.get() : nullptr; }
inline TableViewCtrl* tableView() { return Program::gameCtrl ? Program::gameCtrl->tableView.get() : nullptr; }
inline DrawTable* drawTable() {
    TableViewCtrl* v = tableView();
    return v ? v->drawTable.get() : nullptr;
}
inline CBet* betPanel() {
    return Program::gameCtrl && Program::gameCtrl->betDlg ? Program::gameCtrl->betDlg->_betDisp.get() : nullptr;
}

} // namespace controllers
