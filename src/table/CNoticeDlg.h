#pragma once
// CNoticeDlg: the shared controller's notice dialog (CCommonCtrl::noticeDlg), one at a time:
// a dark panel with the caller's text and either "Close" (type 0) or "Yes" and "No". The
// type says what Yes does:
//   type 1 "Play Push Shot?": sends the push-shot message for the player's table;
//   type 2 "Put Opponent In Play?": posts the two turn-choice lines and hands the shot back
//     (player-turn message with the table's turn negated);
//   any other type: closes only.
// No and Close only close it. Every button first closes the box through the shared
// controller, then acts. A question the table screen withdrew (its rack over) answers
// nothing, and a Yes given after the player left the table or off his turn sends nothing.
// Display names: "noticeDlg", its buttons "btnYes" and "btnNo" (Close is the No button).
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <memory>
#include <string>

class CButton;
struct TableContext;

class CNoticeDlg : public kit::Sprite {
    TableContext& ctx_;  // first: the members below are made with it

public:
    static constexpr int TYPE_NOTICE = 0;
    static constexpr int TYPE_PUSH_SHOT = 1;
    static constexpr int TYPE_PLAYER_TURN = 2;
    static inline const std::string COLOUR_TURN_CHOICE = "990044";

    CNoticeDlg(TableContext& ctx, std::string text, int type, double x = -1, double y = -1);

    const std::string& text() const { return text_; }
    int type() const { return _type; }
    double posX() const { return x_; }
    double posY() const { return y_; }

    std::shared_ptr<CButton> _yes_btn;  // null for type 0
    std::shared_ptr<CButton> _no_btn;   // "No", or "Close" for type 0
    std::shared_ptr<kit::TextField> _labelA;
    std::shared_ptr<kit::Sprite> background_spr;
    double _width = 0, _height = 0;

    // The buttons' "click" listeners.
    void OnOptionYes(kit::MouseEvent& e);
    void OnOptionNo(kit::MouseEvent& e);
    // What the buttons do, for the game's own callers.
    void OnOptionYes();
    void OnOptionNo();

private:
    // Closes the box when it is still the open notice; false for one already closed.
    bool closeIfOpen();

    std::string text_;
    int _type;
    double x_, y_;
};
