#pragma once
// Rules6Ball: 6-ball (game type 2). Six object balls; the legal first contact is always the
// lowest ball on the table, a legal shot that pots the 6 wins the rack whatever is left, and
// any other ball potted on a legal shot keeps the turn. No push shot, no called pocket. The
// judgement is rules/Rotation.cpp.
//
// Rules15Ball plays the same game on a full rack and derives from this class.
#include "table/RulesCommon.h"

class Rules6Ball : public RulesCommon {
public:
    explicit Rules6Ball(TableContext& ctx);

    std::int32_t& m_runout;  // 1 while the rack can still count as a run-out

protected:
    Rules6Ball(TableContext& ctx, std::int32_t rulesType);
};
