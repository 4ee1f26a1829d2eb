#pragma once
// CIMBarObj: the button of one open conversation on the instant-message bar: the partner's
// name, a green highlight that pulses while a new message waits, and a close cross that ends
// the conversation. A click shows the conversation's window.
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <cstddef>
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

    // The label: the name cut to `most` characters when it has more, then "..." in every case.
    // A full button cuts at 14.
    static std::string Label(const std::string& name, std::size_t most = 14);
    // A button's width on a bar with room for it, at that horizontal scale.
    static double FullWidth(double scaleX) { return 200 * scaleX + 1; }

    // Draws the button `width` wide at the present scale, its cross at its right end and its
    // name cut to end before the cross: the bar lays its buttons out so, on each change of the
    // window or of the conversations, narrower than FullWidth where that many do not fit.
    void Layout(double width);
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
