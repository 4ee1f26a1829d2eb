#include "chat/CMessageCtrl.h"

CMessageCtrl::CMessageCtrl() = default;

void CMessageCtrl::Message(const std::optional<std::string>& text, const std::string& colour, bool lineBreak,
                           bool bold, bool scroll, int fontSize) {
    if (!text) return;
    lines_.push_back(CMessageLine{*text, colour, lineBreak, bold, scroll, fontSize});
}
