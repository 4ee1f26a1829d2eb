#pragma once
// RulesCommon: what the four games' rules classes share. The rules controller (CRulesCtrl)
// holds exactly one of them and reaches it only through this interface.
//
// Every client at a table (both players and every watcher) judges each shot on the same
// inputs, the balls message relayed by the server, so the judgement may read nothing that
// differs between clients except to decide who acts on it: only the shooter's client gets
// ball in hand and questions, and only the winner's client reports a won rack.
//
// Balls are addressed by index in the play controller's list (the table screen's console):
// index 0 is the cue ball, index n object ball n. A game covers balls 0..LastBall(); its key
// ball (the 8, 9, 6 or 15) decides the rack.
//
// Sections of RulesCommon.cpp: the surroundings (table record, turn, widgets, chat);
// potted-ball bookkeeping; the shared steps of a judgement; re-spots; reporting a won rack;
// the shot-clock foul.
#include "base/BallFlags.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Ball;
class CTable;

struct TableContext;

class RulesCommon : public BallFlags {
protected:
    TableContext& ctx_;  // first: made before the state below

public:
    // Where the re-spots put a ball: sim/Respot.h, shared with the server's copy of a table.

    // The colours of the chat lines.
    static inline const std::string COLOUR_FOUL = "994400";
    static inline const std::string COLOUR_PUSH = "442200";

    virtual ~RulesCommon();
    RulesCommon(const RulesCommon&) = delete;
    RulesCommon& operator=(const RulesCommon&) = delete;

    // -- state -------------------------------------------------------------------------------
    // Per ball of the rack range: -1 until an earlier shot of the rack recorded the ball as
    // potted, then its pot code. The cue ball and the key ball are never recorded.
    std::vector<std::int32_t> m_PottedBalls;
    // During a judgement: the pot code of each ball that went down on this shot, -1 for the
    // rest; all -1 between judgements.
    std::vector<std::int32_t> m_JustPottedBalls;
    std::int32_t m_FirstBallPotted = 0;  // first ball to drop on this shot, among the unrecorded; -1 none
    bool m_bBreak = false;               // the next shot judged is the rack's break
    bool m_bTurn1P = false;              // seat 0 is to shoot
    bool m_bFouled = false;              // the shot being judged is a foul
    // The player now to shoot holds ball in hand: the last judged shot was a foul, or his
    // opponent's clock ran out. Every client keeps it, so each can tell a placement it should
    // see from one it should not (see PlacementExpected).
    bool m_bInHand = false;
    // The lowest object ball still to be potted (the lowest-ball games); the balls message
    // carries the sender's value, which overwrites it before each judgement. 8-ball leaves
    // it at 0.
    std::int32_t m_NextBall = 0;
    const std::int32_t m_rulesType;      // 0 8-ball, 1 9-ball, 2 6-ball, 3 15-ball

    std::int32_t KeyBall() const { return keyBall_; }
    // May the player to shoot place the cue ball now: at the break, or holding ball in hand.
    bool PlacementExpected() const { return m_bBreak || m_bInHand; }
    std::int32_t LastBall() const { return lastBall_; }

    // -- the rules interface -----------------------------------------------------------------
    virtual void ReRack(bool bTurn1P) = 0;
    // Judges a shot at rest in a game / on a practice table. tableIdx must be 0..49.
    virtual void SimEnd(std::int32_t tableIdx) = 0;
    virtual void SimEndPractice(std::int32_t tableIdx) = 0;
    // The shooter's clock ran out at the player's own table.
    virtual void SimEndShotTimeExpired();
    virtual void UpdateTurn(bool bTurn1P) { m_bTurn1P = bTurn1P; }
    // Moves the balls that went down on the judged shot into m_PottedBalls.
    void UpdatePottedBalls();
    virtual bool BallPotted() const;
    // Some ball of the rack range, the cue ball included, touched a cushion after the first
    // ball contact.
    bool HitCushion() const;
    // The object balls still on the table.
    virtual std::int32_t NumberOfBalls() const;
    virtual bool IsTargetLegal(std::int32_t ballIdx) const;

    // A client that joins mid-rack builds fresh rules: every ball it sees already potted is
    // recorded as the clients that watched the shots recorded it, so the next judgement does
    // not take earlier pots for pots of that shot.
    void MarkPottedBallsRecorded();

    // -- the lowest-ball games ---------------------------------------------------------------
    // The lowest n from 1 to the key ball not yet recorded; 1 when there is none.
    std::int32_t NextBallToPot() const;
    // The key ball went down on this shot (and was the first to drop).
    bool PottedKeyBall() const;
    bool PottedKeyBallFirst() const;

protected:
    RulesCommon(TableContext& ctx, std::int32_t rulesType, std::int32_t keyBall, std::int32_t lastBall);

    // Diagnostics the rules have always written and the program has always dropped.
    static void print(const std::string&) {}

    // The value a potted ball leaves in the arrays: its number, or 8-ball's group code.
    virtual std::int32_t PotCode(std::int32_t colour) const { return colour; }
    // 8-, 6- and 15-ball show the new shooter's cue whenever the turn changes; 9-ball does not.
    virtual bool ShowsPlayersCue() const { return true; }

    // -- the shared steps of a judgement (see RulesCommon.cpp) ------------------------------
    // Steps 1 to 3: turn in, fresh state, scan of the balls not yet recorded. Returns the
    // shot's first contact (the play controller's m_dominoHit1st).
    std::int32_t BeginJudgement(std::int32_t tableIdx);
    // Entry i of m_JustPottedBalls went down (entry exists and is not -1).
    bool JustPotted(std::int32_t i) const;
    bool CueBallPotted() const { return JustPotted(0); }
    void PostFoulScratch();
    void PostNoCushion();
    // The shooter's "... has fouled! - Ball In Hand" line.
    void PostFoulLine(std::int32_t tableIdx) const;
    // Step 9: the turn passes when endOfTurn; the table record takes m_bTurn1P either way.
    void TurnOut(std::int32_t tableIdx, bool endOfTurn);
    // Step 10 up to the shot clock: potted records, break over, ball in hand for the new
    // shooter after a foul (practice: on the practice turn), shot clock reset and started.
    void CloseJudgement(bool practice);
    // No object ball left on a practice table: the server ends the practice.
    void SendPracticeOverWhenCleared(std::int32_t tableIdx) const;

    // -- re-spots ----------------------------------------------------------------------------
    // The cue ball back at (1961, 617), pushed down in y one unit a try until it overlaps
    // no ball; after 150 tries it stays at the last place. `trace` writes "respot cueball"
    // for each placement.
    void RespotCueBall(bool trace = false) const;
    // The key ball back at its spot, tried toward x = 0 one start-up pixel (24/7 units) at a
    // time; true when a free place was found. The arrays are not touched.
    bool RespotKeyBallAt(std::int32_t k) const;
    // The lowest-ball games: on success the key ball counts as not potted on this shot.
    bool RespotKeyBall();

    // -- a won rack --------------------------------------------------------------------------
    // Only the winner's client sends the game-over message; true when this client did.
    bool ReportWonGame(std::int32_t tableIdx, std::int32_t winnerSeat, std::int32_t runout) const;

    // -- the surroundings --------------------------------------------------------------------
    Ball* BallAt(std::int32_t i) const;
    CTable* Table(std::int32_t tableIdx) const;
    std::int32_t MyTableIdx() const;
    bool AtATable() const { return MyTableIdx() != -1; }
    bool MyTurn() const;
    bool MyTurnPractice() const;
    void Message(const std::string& text, const std::string& colour) const;
    void ShowPlayersCue() const;
    void ResetClick() const;
    void GiveBallInHand() const;
    void BallInHandOff() const;
    void RestartShotClock() const;
    // Whether the player's table is a practice table (its practice flag is 1).
    bool PracticeTable() const;

private:
    const std::int32_t keyBall_;
    const std::int32_t lastBall_;
};
