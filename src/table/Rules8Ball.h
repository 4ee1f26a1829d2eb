#pragma once
// Rules8Ball: 8-ball (game type 0). The spots (1-7) and the stripes (9-15) are split between
// the players by the first shot after the break that legally pots balls of one group only;
// a player hits his own group first while it has balls left, then plays the 8, whose pot
// ends the rack. With call shots on (the table layer's call-pocket control), a shot whose
// potted balls all missed the called pocket ends the turn. The judgement is rules/EightBall.cpp.
//
// Pot codes are group codes: 1 spot, 2 stripe, 3 the 8-ball, 0 anything else (the cue ball).
#include "table/RulesCommon.h"

class Rules8Ball : public RulesCommon {
public:
    static constexpr std::int32_t GROUP_NONE = rules::kGroupNone;
    static constexpr std::int32_t GROUP_SPOTS = rules::kGroupSpots;
    static constexpr std::int32_t GROUP_STRIPES = rules::kGroupStripes;
    static constexpr std::int32_t GROUP_8BALL = rules::kGroupEight;

    explicit Rules8Ball(TableContext& ctx);

    std::int32_t& m_runout1P;  // 1 while player 1 (seat 0) may still run out the rack
    std::int32_t& m_runout2P;
    // -1 open table; 1 player 1 plays the spots; 0 player 1 plays the stripes. The balls
    // message overwrites it with the sender's value before each judgement.
    std::int32_t& m_P1Spots;
};
