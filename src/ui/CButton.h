#pragma once
// CButton: the labelled push button shared by the lobby, the table, the title page, the
// dialogs and the bets. Its face is a picture stretched to the button's size with the label
// centred on it; the kit's "click" reaches its listeners as on any sprite.
//
// So far what the table layer and the table-screen controller ask of it: the label, the
// active and inactive looks (an inactive button is hidden and takes no mouse), and the
// hover face.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <memory>
#include <string>

class CButton : public kit::Sprite {
public:
    explicit CButton(const std::string& label, double width = 90, double height = 30, int fontSize = 24);

    bool _bActive = true;

    // The button again at another size, as if it had been made at it: the faces, the hit
    // area, the label's point and its place, centred on the label the button was made with.
    void Resize(double width, double height, int fontSize);

    std::string Label() const;
    void UpdateLabel(const std::string& text);
    // true: active picture, black label, mouse input, shown. false: inactive picture, label
    // 0x666666, no mouse input, hidden.
    void SetActive(bool on);

    void OnMouseOver(kit::MouseEvent& e);
    void OnMouseOut(kit::MouseEvent& e);

private:
    void showFace(const std::shared_ptr<kit::Bitmap>& face);

    std::shared_ptr<kit::Bitmap> active_, hover_, inactive_;
    std::shared_ptr<kit::TextField> label_;
    // The label the button was made with: a later label keeps the left edge it was centred at.
    std::string firstLabel_;
};
