// ControllerHooks: what the shop's messages do to the store tab's two pages.
#include "app/ControllerHooks.h"

#include "app/Main.h"
#include "table/CGameCtrl.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "app/CCommonCtrl.h"
#include "money/CClothChanger.h"
#include "money/CCueChanger.h"
#include "money/CShop.h"

namespace {

// Looked up anew for each message, and null while either the game controller or its shop dialog is
// missing. The callers below then do nothing.
CShop* shop() { return Main::gameCtrl ? Main::gameCtrl->shopDlg.get() : nullptr; }

// The protocol sets the three indexes of the stored choice first, so the page shows it
// without a step.
void setDefault(CShopChanger* page, int item) {
    // A shop can exist before its page does, so the page is tested apart from the shop.
    if (!page) return;
    page->index = item;
    page->select_target = item;
    page->index_selected = item;
    page->SetDefault(item);
}

// Unlike setDefault, this moves only index_selected and hides the button. The index and
// select_target fields keep their values, and SetDefault is not run.
void selectItem(CShopChanger* page, int item) {
    if (!page) return;
    page->index_selected = item;
    page->button_spr->setVisible(false);
}

} // namespace

void ControllerHooks::SetDefaultCue(int cue) {
    if (CShop* s = shop()) setDefault(s->_cueChanger.get(), cue);
}

void ControllerHooks::SetDefaultCloth(int cloth) {
    if (CShop* s = shop()) setDefault(s->_clothChanger.get(), cloth);
}

// The names and prices come from the changer classes themselves, not from a page, so these four
// answers work with no shop open.
std::string ControllerHooks::CueName(int cue) { return CCueChanger::CueName(cue); }

int ControllerHooks::CuePrice(int cue) { return CCueChanger::CuePrice(cue); }

std::string ControllerHooks::ClothName(int cloth) { return CClothChanger::ClothName(cloth); }

int ControllerHooks::ClothPrice(int cloth) { return CClothChanger::ClothPrice(cloth); }

void ControllerHooks::SelectCue(int cue) {
    if (CShop* s = shop()) selectItem(s->_cueChanger.get(), cue);
}

void ControllerHooks::SelectCloth(int cloth) {
    if (CShop* s = shop()) selectItem(s->_clothChanger.get(), cloth);
}

void ControllerHooks::ClothChanged(const std::string& uid, int cloth) {
    CCommonCtrl* common = Main::commonCtrl.get();
    // A table index of -1 means the local player is at no table, so there is no cloth to change.
    if (!common || common->myTableIdx == -1 || !Main::tableCtrl) return;
    const CTable* table = Main::tableCtrl->GetTable(common->myTableIdx);
    // Only the host's choice dresses the table; a change by another uid is ignored.
    if (table && table->IsHost(uid)) common->SetClothType(cloth, true);
}
