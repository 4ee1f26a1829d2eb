/*
 * Supplies callers with one shared, do-nothing line receiver, built on first use.
 */
#include "comms/ChatLines.h"

ChatLines& ChatLines::none() {
    static ChatLines neutral;
    return neutral;
}
