#pragma once
// Rules6Ball: 6-ball (game type 2). Six object balls; the legal first contact is always the
// lowest ball on the table, a legal shot that pots the 6 wins the rack whatever is left, and
// any other ball potted on a legal shot keeps the turn. No push shot, no called pocket.
//
// Rules15Ball plays the same game on a full rack and derives from this class; the hooks
// below are where the two differ.
#include "table/RulesCommon.h"

class Rules6Ball : public RulesCommon {
public:
    explicit Rules6Ball(TableContext& ctx);

    bool m_Potted6Ball = false;  // reset by ReRack; no rule sets or reads it
    std::int32_t m_runout = 0;   // 1 while the rack can still count as a run-out

    void ReRack(bool bTurn1P) override;
    void SimEnd(std::int32_t tableIdx) override;
    void SimEndPractice(std::int32_t tableIdx) override;

    bool Potted6Ball() const { return PottedKeyBall(); }
    bool Potted6BallFirst() const { return PottedKeyBallFirst(); }

protected:
    Rules6Ball(TableContext& ctx, std::int32_t rulesType, std::int32_t keyBall);

    // The entry diagnostic's game name ("6-Ball").
    virtual const char* GameName() const { return "6-Ball"; }
    // The run-out test at the end of a game judgement.
    virtual void UpdateRunout(bool endOfTurn);
};
