/*
 * Builds phrase buttons, lays them out in rows and sends the clicked button's phrase as a room
 * line. Create only stores a button; ShowButtons places the stored ones, adds them as children and
 * attaches the click listener, and HideButtons undoes that while keeping the buttons for a later
 * show. The _bShowButtons flag makes a repeated show or hide do nothing, so listeners are not
 * attached twice.
 */
#include "chat/CChatShortCutDlg.h"

#include "base/Geometry.h"
#include "chat/CSendEdit.h"
#include "chat/ChatContext.h"
#include "kit/Utf8.h"

CChatShortCutDlg::CChatShortCutDlg(ChatContext& context) : ctx_(context) { setName("chatShortCutDlg"); }

void CChatShortCutDlg::Create(const std::string& label, const std::string& phrase) {
    // Counts code points, not bytes, so an accented letter is as wide as a plain one: a label of
    // five characters makes a button 7 × 5 + 10 = 45 px wide.
    const double characters = static_cast<double>(kit::utf8ToCodePoints(label).size());
    auto button = std::make_shared<PhraseButton>(label, 7 * characters + 10, 20, static_cast<int>(12 * ctx_.geometry.gameScale));
    button->setName("phrase" + std::to_string(_buttonCount));
    button->_extra = phrase;
    _buttons.push_back(button);
    ++_buttonCount;
}

void CChatShortCutDlg::ShowButtons(int x, int y, int maxX) {
    if (_bShowButtons) return;
    setVisible(true);
    int cursor = x;
    int row = 0;
    for (const auto& button : _buttons) {
        button->setX(cursor);
        button->setY(y + 24 * row);
        addChild(button);
        // The row breaks after the button that passed the limit, not before it.
        cursor = static_cast<int>(cursor + button->width() + 2);
        // With x 0, maxX 100 and buttons 45 px wide the cursor goes 47, 94, 141: the third button
        // still stands in this row and the fourth starts the next.
        if (cursor > maxX) {
            cursor = x;
            ++row;
        }
        button->addEventListener(kit::MouseEvent::CLICK, this, &CChatShortCutDlg::OnClick);
    }
    _bShowButtons = true;
}

void CChatShortCutDlg::HideButtons() {
    if (!_bShowButtons) return;
    for (const auto& button : _buttons) {
        // A later show does not switch the hover faces back on.
        CButton* face = button.get();
        button->removeEventListener(kit::MouseEvent::MOUSE_OVER, face, &CButton::OnMouseOver);
        button->removeEventListener(kit::MouseEvent::MOUSE_OUT, face, &CButton::OnMouseOut);
        button->removeEventListener(kit::MouseEvent::CLICK, this, &CChatShortCutDlg::OnClick);
        // A button created while the panel was showing is in the list but not yet a child.
        if (button->parent() == this) removeChild(button);
    }
    setVisible(false);
    _bShowButtons = false;
}

void CChatShortCutDlg::OnClick(kit::MouseEvent& e) {
    const auto* button = dynamic_cast<const PhraseButton*>(e.currentTarget);
    if (!button) return;
    CSendEdit::SendRoomLine(ctx_, button->_extra, 0);
}
