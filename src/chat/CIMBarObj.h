#pragma once
// CIMBarObj: the button of one open conversation on the instant-message bar: the partner's
// name, a green highlight that pulses while a new message waits, and a close cross that ends
// the conversation. A click shows the conversation's window.
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <memory>
#include <string>

namespace kit {
class Bitmap;
class MouseEvent;
}

struct ChatContext;

class CIMBarObj : public kit::Sprite {
public:
    CIMBarObj(ChatContext& context, const std::string& name, const std::string& uid);

    // The label: the name cut to 14 characters when it has 15 or more, then "..." in every case.
    static std::string Label(const std::string& name);

    // Draws the button at the present scale: built so, and again on each layout of the bar, so
    // a button made in a large window fits the bar of a smaller one.
    void Layout();
    void SetNewMessageAlert(bool b) { bNewMessageAlert = b; }
    void Process();
    void OnClick(kit::MouseEvent& e);
    void OnCrossMouseOver(kit::MouseEvent& e);
    void OnCrossMouseOut(kit::MouseEvent& e);
    void OnCrossClick(kit::MouseEvent& e);

    std::string im_name, im_uid;
    std::shared_ptr<kit::TextField> labelText;
    kit::TextFormat format;
    std::shared_ptr<kit::Sprite> newMsgImg, cross;
    std::shared_ptr<kit::Bitmap> cross_bmp, crossInactive_bmp;
    bool bNewMessageAlert = false;
    double ticker = 0;

private:
    ChatContext& ctx_;
};
