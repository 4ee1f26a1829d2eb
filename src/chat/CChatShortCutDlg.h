#pragma once
// CChatShortCutDlg: a panel of ready-made chat phrases. Each phrase is a small button; a
// click sends its phrase to the room chat in the player's chat colour, through the same
// sender as typed chat (so a phrase starting with "/" is a chat command there). The owner
// fills it with (label, phrase) pairs and shows it at a place with a right-hand limit; the
// buttons are laid out left to right, 2 px apart, in rows 24 px apart, a new row starting
// after the button that passed the limit.
//
// A self-contained component: no screen of the game makes one or defines its phrases yet.
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "ui/CButton.h"

#include <memory>
#include <string>
#include <vector>

struct ChatContext;

class CChatShortCutDlg : public kit::Sprite {
public:
    // A phrase button: the label it shows and, in `_extra`, the text it sends.
    class PhraseButton : public CButton {
    public:
        using CButton::CButton;
        std::string _extra;
    };

    explicit CChatShortCutDlg(ChatContext& context);

    // One more button, shown from the next ShowButtons on.
    void Create(const std::string& label, const std::string& phrase);
    // Nothing when shown already.
    void ShowButtons(int x, int y, int maxX);
    // Takes every button off (its hover handling too) and hides the panel; nothing when hidden.
    void HideButtons();
    void OnClick(kit::MouseEvent& e);

    int _buttonCount = 0;
    std::vector<std::shared_ptr<PhraseButton>> _buttons;
    bool _bShowButtons = false;

private:
    ChatContext& ctx_;
};
