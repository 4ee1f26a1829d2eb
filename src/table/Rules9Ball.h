#pragma once
// Rules9Ball: 9-ball (game type 1). Balls 1 to 9; the cue ball must touch the lowest ball on
// the table first, and a legal shot that pots the 9 wins the rack, on the break too. After
// the break the player on turn may call a push shot, judged without the usual fouls, after
// which the opponent chooses who plays on. The push-shot choice travels over the server
// (push-shot and player-turn messages), so every client at the table keeps the same state.
// The judgement is rules/NineBall.cpp.
#include "table/RulesCommon.h"

class Rules9Ball : public RulesCommon {
public:
    explicit Rules9Ball(TableContext& ctx);

    std::int32_t& m_runout;  // 1 while the rack can still count as a run-out
    bool& m_pushShot;        // the next shot judged is a push shot

    // Also writes the table record's turn and restarts the shot clock when at a table: the
    // player-turn message hands the shot back after a push.
    void UpdateTurn(bool bTurn1P) override;
    void UpdatePushShot(bool flag) { m_pushShot = flag; }

protected:
    bool ShowsPlayersCue() const override { return false; }
};
