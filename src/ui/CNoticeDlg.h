#pragma once
// CNoticeDlg: the shared controller's notice dialog (CCommonCtrl::noticeDlg), one at a time.
// It shows a text with Yes and No; its type says what Yes does:
//   type 1 "Play Push Shot?": Yes sends the push-shot message for the player's table;
//   type 2 "Put Opponent In Play?": Yes hands the shot back to the opponent (player-turn
//   message with the table's turn negated) and posts the two turn-choice lines;
//   any other type is a plain notice whose Yes only closes it.
// No closes it and sends nothing. The picture and buttons come with the dialog code.
#include "kit/Sprite.h"

#include <string>

class CNoticeDlg : public kit::Sprite {
public:
    static constexpr int TYPE_NOTICE = 0;
    static constexpr int TYPE_PUSH_SHOT = 1;
    static constexpr int TYPE_PLAYER_TURN = 2;
    static inline const std::string COLOUR_TURN_CHOICE = "990044";

    CNoticeDlg(std::string text, int type, double x = -1, double y = -1);

    const std::string& text() const { return text_; }
    int type() const { return type_; }
    double posX() const { return x_; }
    double posY() const { return y_; }

    // Closes the dialog (through the shared controller), then acts on its type.
    void OnOptionYes();
    void OnOptionNo();

private:
    std::string text_;
    int type_;
    double x_, y_;
};
