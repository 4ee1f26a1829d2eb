#include "comms/ChatLines.h"

namespace {
ChatLines*& installed() {
    static ChatLines* lines = nullptr;
    return lines;
}
} // namespace

ChatLines& ChatLines::standard() {
    static ChatLines neutral;
    ChatLines* lines = installed();
    return lines ? *lines : neutral;
}

void ChatLines::setStandard(ChatLines* lines) { installed() = lines; }
