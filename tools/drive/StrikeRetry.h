#pragma once
// The drive's answer to a strike verb whose gesture failed. Where the turn went while the shot
// was being set (the server's word on it came in: a time-up, the other player's turn) and took
// the shot with it, the player waits for his turn again, as he would: the verb goes back to the
// front of the table verbs and waits there. Any other failure is the strike's own, the turn gone
// or not, and the run ends on it. Here, not in the drive's frame loop, so a test plays it on a
// whole client without a server.
#include "DriveScript.h"
#include "StrikeGesture.h"

#include <deque>

// True when `verb` went back to the front of `waiting`; false leaves `waiting` as it was.
inline bool waitForTheTurnAgain(const StrikeGesture& failed, const DriveAction& verb, std::deque<DriveAction>& waiting) {
    if (!failed.turnWent()) return false;
    waiting.push_front(verb);
    return true;
}
