/*
 * Plays the gesture by feeding made-up pointer, text and key events to the caller's input
 * function. The first call of step double-clicks the row, and later calls look for the window
 * until its input line can be clicked. A failure leaves its reason in why_.
 */
#include "ImGesture.h"
#include "kit/WidgetPath.h"

#include "app/Program.h"
#include "chat/CIMCtrl.h"
#include "chat/CIMObj.h"
#include "chat/CSendEdit.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "app/CCommonCtrl.h"

namespace {

void click(const std::function<void(kit::InputEvent)>& input, double x, double y) {
    input(kit::InputEvent::mouseMove(x, y));
    input(kit::InputEvent::mouseButton(true, kit::MouseButton::Left, x, y));
    input(kit::InputEvent::mouseButton(false, kit::MouseButton::Left, x, y));
}

} // namespace

CPlayerListObj* ImGesture::ReachableRow(const std::string& uid) {
    const CPlayerList* list = Program::commonCtrl ? Program::commonCtrl->playerList.get() : nullptr;
    if (!list) return nullptr;
    for (int slot = 0; slot < list->m_max; ++slot) {
        CPlayerListObj* row = list->Row(slot);
        double x = 0, y = 0;
        // A matching row without a reachable point is passed over and the search goes on.
        if (row && row->m_uid == uid && widgetpath::pointAt(*row, x, y)) return row;
    }
    return nullptr;
}

ImGesture::Status ImGesture::step(const std::function<void(kit::InputEvent)>& input) {
    double x = 0, y = 0;
    if (stage_ == Stage::Row) {
        CPlayerListObj* row = ReachableRow(uid_);
        if (!row || !widgetpath::pointAt(*row, x, y)) {
            why_ = "the row of " + uid_ + " left the player list";
            return Status::Failed;
        }
        // Two clicks of one frame: one instant apart, well within a double click.
        click(input, x, y);
        click(input, x, y);
        stage_ = Stage::Window;
        return Status::Working;
    }
    CIMCtrl* im = Program::commonCtrl ? Program::commonCtrl->imCtrl.get() : nullptr;
    // A missing control also becomes -1, so im is not dereferenced on the next line.
    const int slot = im ? im->GetIdx(uid_) : -1;
    CIMObj* window = slot == -1 ? nullptr : im->Window(slot);
    if (!window || !window->visible() || !window->sendEdit || !widgetpath::pointAt(*window->sendEdit, x, y)) {
        // Calls 1 to 30 without a usable window keep waiting; the 31st fails.
        if (++framesWaited_ <= kWindowFrames) return Status::Working;
        why_ = "the double click on the row of " + uid_ + " opened no conversation window";
        return Status::Failed;
    }
    // The click comes first so that the input line has the focus when the text and Enter arrive.
    click(input, x, y);
    input(kit::InputEvent::textInput(text_));
    input(kit::InputEvent::key(true, 13, 13));
    input(kit::InputEvent::key(false, 13, 13));
    // Done means the events were handed over, not that the message was seen to leave. The stage
    // stays at Window, so a further call would type the text again.
    return Status::Done;
}
