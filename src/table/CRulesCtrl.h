#pragma once
// CRulesCtrl: the rules controller, owned by the table registry (CTableCtrl::rulesCtrl) for
// the whole run. It holds the rules object of the game played at the player's table and is
// the only way the rest of the client reaches the rules: the table-screen controller hands
// it each relayed rest state to judge (SimEnd), the protocol the time-up, push-shot and
// player-turn messages, and the table view, the aiming and the play controller ask it about
// the break, the turn and legal first contacts.
//
// "At a table" means the shared controller's myTableIdx is not -1. Away from a table the questions
// answer their neutral values (IsBreak and IsTurn1P true, IsTargetLegal false) and the
// message operations do nothing.
#include <cstdint>
#include <memory>

struct TableContext;
class RulesCommon;
class Rules8Ball;
class Rules9Ball;
class Rules6Ball;
class Rules15Ball;

class CRulesCtrl {
public:
    static constexpr std::int32_t GAME_8BALL = 0;
    static constexpr std::int32_t GAME_9BALL = 1;
    static constexpr std::int32_t GAME_6BALL = 2;
    static constexpr std::int32_t GAME_15BALL = 3;

    explicit CRulesCtrl(TableContext& ctx);
    ~CRulesCtrl();
    CRulesCtrl(const CRulesCtrl&) = delete;
    CRulesCtrl& operator=(const CRulesCtrl&) = delete;

    // The current rules object; none until the first SetGameType.
    std::unique_ptr<RulesCommon> rules;
    std::int32_t m_gameType = 0;

    // 0..3: a fresh rules object of that game (the old one's state is dropped, so a rack
    // needs ReRack before its first judgement). Any other value changes nothing.
    void SetGameType(std::int32_t type);

    // Judges the shot that has come to rest at table tableIdx, then readies the aiming of
    // whoever shoots next on this client and asks the 3D view to draw the new rest state.
    void SimEnd(std::int32_t tableIdx, bool practice);
    void SimEndShotTimeExpired();
    bool IsBreak() const;
    // A relayed cue-ball placement is one this client expects: the player to shoot holds ball
    // in hand as the rules here judged it. True away from a table or without rules.
    bool PlacementExpected() const;
    bool IsTurn1P() const;
    // May the cue ball hit ball ballIdx first? An 8-ball practice table allows every ball.
    bool IsTargetLegal(std::int32_t ballIdx) const;
    void UpdateTurn(bool bTurn1P);
    // Posts "Push Shot called" at any table; only 9-ball records the push.
    void UpdatePushShot(bool flag);
    void UpdateControls();

    // -- for the play controller's rack and the balls message ---------------------------------
    // The rules object's game code, -1 without one.
    std::int32_t RulesType() const;
    // A new rack of the current game; nothing without a rules object.
    void ReRack(bool bTurn1P);
    // 8-ball's groups (-1 open, 1 seat 0 on the spots, 0 seat 0 on the stripes); -1 in other
    // games. Setting it outside 8-ball does nothing.
    std::int32_t GetP1Spots() const;
    void SetP1Spots(std::int32_t p1Spots);
    // The lowest-ball games' next ball; 0 in 8-ball. Setting it in 8-ball does nothing.
    std::int32_t GetNextBall() const;
    void SetNextBall(std::int32_t nextBall);
    // A positions message without judgement (rules flag 0) has arrived: every ball shown
    // potted counts as potted by an earlier shot, so a client that joined mid-rack judges
    // the next shot as the others do.
    void MarkPottedBallsRecorded();

    // The rules object as its own class, or null when it is another game's.
    Rules8Ball* rules8Ball() const;
    Rules9Ball* rules9Ball() const;
    Rules6Ball* rules6Ball() const;
    Rules15Ball* rules15Ball() const;

private:
    TableContext& ctx_;
};
