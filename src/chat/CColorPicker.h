#pragma once
// CColorPicker: the chat colour picker, the square button at the right end of the chat input
// line (CCommonCtrl::colorPicker, the only one). A click on the button opens the palette above
// it; the pointer over the palette previews the colour under it in the button, and a click
// adopts it: the chat input line and every instant-message window take it, and it goes to the
// server, which keeps it with the player's record. The login result restores it (UpdateColor).
//
// Players below the access level cannot open the palette: the button stays half transparent
// and a "Level N required" notice fades in while the pointer is over it. The shared
// controller steps it every 20 ms (Process): level gate, notice fading, and the palette's
// close countdown after the pointer leaves (60 ticks, fading over the last 30).
//
// Display tree, bottom to top: "button_spr" (the swatch), "spr" (the palette, hidden until
// opened) and the notice.
#include "kit/Bitmap.h"
#include "kit/Event.h"
#include "kit/Sprite.h"

#include <memory>
#include <string>

struct ChatContext;

class CColorPicker : public kit::Sprite {
public:
    explicit CColorPicker(ChatContext& context, kit::Sprite* owner = nullptr, int accessLevel = 2);
    ~CColorPicker() override;

    // Adopts the colour (its low 24 bits): button, chat input line, instant-message windows,
    // and the server, but only while the protocol object exists and the login is accepted;
    // before that it only repaints.
    void UpdateColor(int colour);
    // The button at the current scale; the colour is adopted (and sent) again.
    void Resize();
    // The button redrawn at the current scale, and nothing sent: the lobby's layout, where
    // the button keeps whatever colour it shows.
    void FollowScale();
    void Process();
    // Six upper-case hexadecimal digits, red first; bits above the 24th are ignored.
    static std::string Dec2Hex(int colour);
    double GetButtonWidth() const;
    // The colour text a chat line goes out in: the shared picker's hexColor, or "000000"
    // while there is no picker or it has no colour yet.
    static std::string LineColour(ChatContext& context);

    void OnButtonClick(kit::MouseEvent& e);
    void OnButtonMouseOver(kit::MouseEvent& e);
    void OnButtonMouseOut(kit::MouseEvent& e);
    void onRollOver(kit::MouseEvent& e);
    void onRollOut(kit::MouseEvent& e);
    void onMouseMove(kit::MouseEvent& e);
    void OnClick(kit::MouseEvent& e);
    void onMouseOver(kit::MouseEvent& e);
    void onMouseOut(kit::MouseEvent& e);

    int color_old = 0;
    int color = 0;          // shown in the button: previewed or adopted
    std::string hexColor;   // `color` in Dec2Hex form; empty until a colour is first applied
    std::shared_ptr<kit::Bitmap> img;
    std::shared_ptr<kit::Sprite> spr;         // the palette
    std::shared_ptr<kit::Sprite> button_spr;  // the swatch button
    kit::Sprite* MyApp = nullptr;             // the owner; kept, never used
    bool bCloseTimer = false;
    int closeDelay = 0;
    int access_level = 2;
    std::shared_ptr<kit::Sprite> levelReq;  // the lobby's "Level N required" notice
    bool bLevelReq = false;
    int buttonSize = 0;
    const double buttonSizeDefault = 40.0;

private:
    bool hasAccess() const;
    void drawButton();
    // The palette above the button and the level notice on it, at the scale in force.
    void placePalette();
    void placeNotice();
    double noticeScale_ = 0;  // the scale the level notice was made at
    void showColor(int colour);
    ChatContext& ctx_;
};
