#pragma once
// Rules8Ball: 8-ball (game type 0). The spots (1-7) and the stripes (9-15) are split between
// the players by the first shot after the break that legally pots balls of one group only;
// a player hits his own group first while it has balls left, then plays the 8, whose pot
// ends the rack: a win when played legally, a loss otherwise, and on the break (table still
// open) it goes back on the table. With call shots on, a shot whose potted balls all missed
// the called pocket ends the turn.
//
// Pot codes are group codes: 1 spot, 2 stripe, 3 the 8-ball, 0 anything else (the cue ball).
#include "table/RulesCommon.h"

class Rules8Ball : public RulesCommon {
public:
    static constexpr std::int32_t GROUP_NONE = 0;
    static constexpr std::int32_t GROUP_SPOTS = 1;
    static constexpr std::int32_t GROUP_STRIPES = 2;
    static constexpr std::int32_t GROUP_8BALL = 3;

    explicit Rules8Ball(TableContext& ctx);

    bool m_Potted8Ball = false;  // reset by ReRack; no rule sets it
    std::int32_t m_runout1P = 0;  // 1 while player 1 (seat 0) may still run out the rack
    std::int32_t m_runout2P = 0;
    // -1 open table; 1 player 1 plays the spots; 0 player 1 plays the stripes. The balls
    // message overwrites it with the sender's value before each judgement.
    std::int32_t m_P1Spots = -1;
    bool m_bCallPocketOk = false;  // the judged shot passed the call-pocket test (or had none)

    void ReRack(bool bTurn1P) override;
    void SimEnd(std::int32_t tableIdx) override;
    void SimEndPractice(std::int32_t tableIdx) override;

    std::int32_t NumberOfSpots() const;
    std::int32_t NumberOfStripes() const;
    std::int32_t NumberOfBalls() const override;
    bool PottedSpots() const { return JustPottedCode(GROUP_SPOTS, false); }
    bool PottedStripes() const { return JustPottedCode(GROUP_STRIPES, false); }
    bool Potted8Ball() const { return JustPottedCode(GROUP_8BALL, false); }
    bool PottedSpotsFirst() const { return JustPottedCode(GROUP_SPOTS, true); }
    bool PottedStripesFirst() const { return JustPottedCode(GROUP_STRIPES, true); }
    bool Potted8BallFirst() const { return JustPottedCode(GROUP_8BALL, true); }
    // A ball of either group went down (the 8-ball does not count).
    bool BallPotted() const override { return PottedSpots() || PottedStripes(); }
    // Gives the groups to the shooter when balls of one group only went down.
    void CheckTableOpen();
    bool IsTargetLegal(std::int32_t ballIdx) const override;

    // The shooter's group: GROUP_SPOTS, GROUP_STRIPES, or GROUP_NONE while the table is open.
    std::int32_t ShooterGroup() const;

protected:
    std::int32_t PotCode(std::int32_t colour) const override;

private:
    bool JustPottedCode(std::int32_t code, bool first) const;
    // The call-pocket test of the shot being judged; posts the wrong-pocket line.
    void CallPocketTest();
    std::int32_t& ShooterRunout() { return m_bTurn1P ? m_runout1P : m_runout2P; }
};
