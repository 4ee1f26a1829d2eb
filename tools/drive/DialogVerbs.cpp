// The drive's setup and answer verbs, played with the pointer on the dialogs a player sees:
// the table set-up dialog (opened with the table's options button) and the notice.
#include "Drive.h"
#include "TimedBackend.h"
#include "kit/WidgetPath.h"

#include "app/Program.h"
#include "table/CGameCtrl.h"
#include "table/TableViewCtrl.h"
#include "kit/InputEvent.h"
#include "kit/Trace.h"
#include "ui/CButton.h"
#include "ui/CCheckBox.h"
#include "app/CCommonCtrl.h"
#include "table/CNoticeDlg.h"
#include "ui/CNumBox.h"
#include "table/CTableSetup.h"
#include "view/DrawTable.h"

#include <string>

using widgetpath::pointAt;

namespace {

void noteDialog(const std::string& text) { KIT_NOTICE("Drive", "tableAction", text); }

kit::Sprite* optionsButton() {
    const TableViewCtrl* view = Program::gameCtrl ? Program::gameCtrl->tableView.get() : nullptr;
    const DrawTable* dt = view ? view->drawTable.get() : nullptr;
    return dt ? dt->options_spr.get() : nullptr;
}

CTableSetup* setupDialog() {
    CTableSetup* dlg = Program::gameCtrl ? Program::gameCtrl->tableSetupDlg.get() : nullptr;
    return dlg && dlg->stage() && dlg->visible() ? dlg : nullptr;
}

// The arrow that moves a number box one step toward `want`, or null when it shows it.
kit::Sprite* arrowToward(const CNumBox& box, int want) {
    if (box.value == want) return nullptr;
    return box.value < want ? box.arrowR.get() : box.arrowL.get();
}

} // namespace

void Drive::click(double x, double y) {
    timed_->inject(kit::InputEvent::mouseMove(x, y));
    timed_->inject(kit::InputEvent::mouseButton(true, kit::MouseButton::Left, x, y));
    timed_->inject(kit::InputEvent::mouseButton(false, kit::MouseButton::Left, x, y));
}

bool Drive::setupReady() {
    if (setupDialog()) return true;
    kit::Sprite* options = optionsButton();
    double x = 0, y = 0;
    return options && pointAt(*options, x, y);
}

bool Drive::setupStep(const DriveAction& a) {
    double x = 0, y = 0;
    CTableSetup* dlg = setupDialog();
    if (!dlg) {
        if (setupOpened_) {
            // Closed by something else than this verb's OK (a game started): open it again.
            setupOpened_ = false;
        }
        kit::Sprite* options = optionsButton();
        if (!options || !pointAt(*options, x, y)) return false;
        noteDialog(at(a) + "press on the table's options button");
        click(x, y);
        setupOpened_ = true;
        return false;
    }
    // One press a frame, each on what the dialog shows now. Call shots can only change while
    // the game type is 8-ball (the box is dimmed otherwise), so it is settled first.
    const bool hostRows = dlg->racetoNumBox->alpha() >= 1;
    kit::DisplayObject* target = nullptr;
    std::string what;
    if (hostRows) {
        if (dlg->callShotsCheckBox->bChecked != a.flag) {
            if (dlg->callShotsCheckBox->alpha() >= 1) {
                target = dlg->callShotsCheckBox->checkbox.get();
                what = "the call-shots box";
            } else {
                target = dlg->gametypeNumBox->arrowL.get();
                what = "the game type's left arrow (call shots is 8-ball's)";
            }
        } else if (kit::Sprite* arrow = arrowToward(*dlg->gametypeNumBox, a.gameType)) {
            target = arrow;
            what = "the game type's arrow";
        } else if (kit::Sprite* arrow = arrowToward(*dlg->racetoNumBox, a.raceTo)) {
            target = arrow;
            what = "the race-to arrow";
        }
    } else if (setupOpened_) {
        noteDialog(at(a) + "the table options are dimmed (not the table's host): OK sends the display settings only");
    }
    if (!target) {
        if (!pointAt(*dlg->okBtn, x, y)) return false;
        noteDialog(at(a) + "press on OK of the set-up dialog: game type " + std::to_string(dlg->gametypeNumBox->value) +
             ", race to " + std::to_string(dlg->racetoNumBox->value) + ", call shots " +
             (dlg->callShotsCheckBox->bChecked ? "on" : "off"));
        click(x, y);
        setupOpened_ = false;
        return true;
    }
    if (!pointAt(*target, x, y)) return false;
    noteDialog(at(a) + "press on " + what);
    click(x, y);
    return false;
}

bool Drive::answerStep(const DriveAction& a) {
    const auto notice = Program::commonCtrl ? Program::commonCtrl->noticeDlg : nullptr;
    if (!notice) return false;
    // A notice with one button ("Close") has it as its No.
    CButton* button = a.flag && notice->_yes_btn ? notice->_yes_btn.get() : notice->_no_btn.get();
    double x = 0, y = 0;
    if (!button || !pointAt(*button, x, y)) return false;
    noteDialog(at(a) + "\"" + notice->text() + "\" answered: press on " + button->Label());
    click(x, y);
    return true;
}
