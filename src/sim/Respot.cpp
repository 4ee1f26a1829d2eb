#include "Respot.h"

#include "Console.h"
#include "base/TableSpace.h"

namespace respot {

int CueBall(Console& c) {
    Ball* cue = c.ball(0);
    if (!cue) return 0;
    for (int j = 0; j < kTries; ++j) {
        cue->Init(kCueSpotX, kCueSpotY + j, 0, 0);
        if (!c.ColideWithObjectBall(0)) return j + 1;
    }
    return kTries;
}

bool KeyBall(Console& c, std::int32_t k) {
    Ball* ball = c.ball(k);
    if (!ball) return false;
    // The tries lie on the pixel grid of the start-up table, whatever the table's scale on
    // the screen: the place must not depend on anyone's window.
    const double y = kSpotYPixels * TableSpace::kStartScreenToVPHeight;
    for (int t = 0; t < kTries; ++t) {
        ball->Init((kSpotXPixels - t) * TableSpace::kStartScreenToVP - 3.5 * kSpotRadius, y, 0, k);
        if (!c.ColideWithObjectBall(k)) return true;
    }
    return false;
}

} // namespace respot
