#pragma once
// CMessageCtrl: the chat history of the shared controller (CCommonCtrl::messageCtrl).
//
// Message posts one coloured line; the lines are kept in order so that the history can be
// redrawn after a size change (and read back by tests).
#include "kit/Sprite.h"

#include <optional>
#include <string>
#include <vector>

// One posted line as it was asked for.
struct CMessageLine {
    std::string text;
    std::string colour;  // six hexadecimal digits
    bool lineBreak = true;
    bool bold = false;
    bool scroll = true;
    int fontSize = 14;  // before the user-interface scale
};

class CMessageCtrl : public kit::Sprite {
public:
    CMessageCtrl();

    // A null text posts nothing.
    void Message(const std::optional<std::string>& text, const std::string& colour, bool lineBreak = true,
                 bool bold = false, bool scroll = true, int fontSize = 14);
    void Refresh() {}

    const std::vector<CMessageLine>& lines() const { return lines_; }

private:
    std::vector<CMessageLine> lines_;
};
