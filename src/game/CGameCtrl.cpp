#include "game/CGameCtrl.h"

#include "sim/Console.h"

CGameCtrl::CGameCtrl() = default;
CGameCtrl::~CGameCtrl() = default;

void CGameCtrl::Process() {}

void CGameCtrl::Resize(double tableViewWidth, double tableViewHeight) {
    (void)tableViewWidth;
    (void)tableViewHeight;
}
