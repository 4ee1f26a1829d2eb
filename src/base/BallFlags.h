#pragma once
// BallFlags: the bits of a ball's state word (Ball::m_flags), as every client and the rest
// state message carry them. The simulation sets them; the rules, the boards and the table
// layer read them. Their values cross the wire, so they are written here once.
#include <cstdint>

struct BallFlags {
    static constexpr std::int32_t Flg_BALL_ACTIVE = 1;        // on the table, simulated
    static constexpr std::int32_t Flg_BALL_HITBALL = 2;       // touched a ball since its last step
    static constexpr std::int32_t Flg_BALL_HITCUSHION = 4;    // cushion contact in this step
    static constexpr std::int32_t Flg_BALL_DOMINOHITLAST = 8; // defined, never set
    static constexpr std::int32_t Flg_BALL_MOTIONLESS = 16;
    static constexpr std::int32_t Flg_BALL_PUREROLL = 32;     // rolls without slipping
    static constexpr std::int32_t Flg_BALL_POTTED = 64;
    static constexpr std::int32_t Flg_BALL_NOSTRIKE = 128;    // defined, never set
    static constexpr std::int32_t Flg_BALL_POTTED_FIRST = 256;
};
