#pragma once
// RulesCommon: what the four games' rules classes share. The rules controller (CRulesCtrl)
// holds exactly one of them and reaches it only through this interface.
//
// The rules themselves are a judgement (rules/Judgement.h): this class holds the rack's
// state, hands each shot at rest to rules::Judge with the table screen's console, and shows
// the verdict on this client: the chat lines worded with the seats' start names, the turn in
// the table record and the new shooter's cue, ball in hand, the shot clock, 9-ball's
// questions, the game-over message and the practice-over message.
//
// Every client at a table (both players and every watcher) judges each shot on the same
// inputs, the balls message relayed by the server, so the verdict is the same everywhere;
// only the shooter's client gets ball in hand and questions, and only the winner's client
// reports a won rack. The winner's client keeps the turn (it reports instead); the others
// show the verdict's turn until the game-over message arrives. Either way the rack is over:
// the table record's bRackWon keeps every client from offering a shot until then.
//
// Balls are addressed by index in the play controller's list (the table screen's console):
// index 0 is the cue ball, index n object ball n. A game covers balls 0..LastBall(); its key
// ball (the 8, 9, 6 or 15) decides the rack.
#include "base/BallFlags.h"
#include "rules/Judgement.h"

#include <cstdint>
#include <string>
#include <vector>

class CTable;
class Console;

struct TableContext;

class RulesCommon : public BallFlags {
protected:
    TableContext& ctx_;  // first: made before the state below
    // The rack's state; the public members below refer into it.
    rules::RackState state_;

public:
    // The colours of the chat lines.
    static inline const std::string COLOUR_FOUL = "994400";
    static inline const std::string COLOUR_PUSH = "442200";

    virtual ~RulesCommon();
    RulesCommon(const RulesCommon&) = delete;
    RulesCommon& operator=(const RulesCommon&) = delete;

    // -- state -------------------------------------------------------------------------------
    // Per ball of the rack range: -1 until an earlier shot of the rack recorded the ball as
    // potted, then its pot code. The cue ball and the key ball are never recorded.
    std::vector<std::int32_t>& m_PottedBalls;
    bool& m_bBreak;   // the next shot judged is the rack's break
    bool& m_bTurn1P;  // seat 0 is to shoot
    bool m_bFouled = false;  // the last shot judged was a foul
    // The player now to shoot holds ball in hand: the last judged shot was a foul, or his
    // opponent's clock ran out. Every client keeps it, so each can tell a placement it should
    // see from one it should not (see PlacementExpected).
    bool& m_bInHand;
    // The lowest object ball still to be potted (the lowest-ball games); the balls message
    // carries the sender's value, which overwrites it before each judgement. 8-ball leaves
    // it at 0.
    std::int32_t& m_NextBall;
    const std::int32_t m_rulesType;  // 0 8-ball, 1 9-ball, 2 6-ball, 3 15-ball

    const rules::RackState& State() const { return state_; }
    std::int32_t KeyBall() const { return rules::KeyBall(m_rulesType); }
    std::int32_t LastBall() const { return rules::LastBall(m_rulesType); }
    // May the player to shoot place the cue ball now: at the break, or holding ball in hand.
    bool PlacementExpected() const { return m_bBreak || m_bInHand; }

    // -- the rules interface -----------------------------------------------------------------
    // A new rack, seat 0 to break when bTurn1P.
    void ReRack(bool bTurn1P);
    // Judges a shot at rest in a game / on a practice table. tableIdx must be 0..49.
    void SimEnd(std::int32_t tableIdx) { JudgeShot(tableIdx, false); }
    void SimEndPractice(std::int32_t tableIdx) { JudgeShot(tableIdx, true); }
    // The shooter's clock ran out at the player's own table.
    void SimEndShotTimeExpired();
    virtual void UpdateTurn(bool bTurn1P) { m_bTurn1P = bTurn1P; }
    // May the cue ball hit ball ballIdx first? At an 8-ball practice table every ball.
    bool IsTargetLegal(std::int32_t ballIdx, bool practice = false) const;

    // A client that joins mid-rack builds fresh rules: every ball it sees already potted is
    // recorded as the clients that watched the shots recorded it, so the next judgement does
    // not take earlier pots for pots of that shot.
    void MarkPottedBallsRecorded();

protected:
    explicit RulesCommon(TableContext& ctx, std::int32_t rulesType);

    // 8-, 6- and 15-ball show the new shooter's cue whenever the turn changes; 9-ball does not.
    virtual bool ShowsPlayersCue() const { return true; }

    // -- the surroundings --------------------------------------------------------------------
    Console* TableConsole() const;
    CTable* Table(std::int32_t tableIdx) const;
    std::int32_t MyTableIdx() const;
    bool AtATable() const { return MyTableIdx() != -1; }
    bool MyTurn() const;
    bool MyTurnPractice() const;
    void RestartShotClock() const;

private:
    void JudgeShot(std::int32_t tableIdx, bool practice);
    // The verdict's lines in the chat, each seat named by its start name at the table.
    void PostLines(const std::vector<rules::Line>& lines, const CTable* table) const;
    // Only the winner's client sends the game-over message; true when this client did.
    bool ReportWonGame(std::int32_t tableIdx, std::int32_t winnerSeat, bool runout) const;
    void ShowPlayersCue() const;
    void ResetClick() const;
    void GiveBallInHand() const;
    void BallInHandOff() const;
};
