#pragma once
// CTable: the client's record of one lobby table: the two seats and the host, the start
// handshake, whose turn it is, the simulation index that ties each strike to the rest state
// it was made on, the practice flag, the match settings and the racks won.
//
// The registry (CTableCtrl) makes the 50 records once and performs nearly every change through
// its own operations; the rules, the table screen, the table view, the play controller and the
// protocol read the fields directly and write a few (turn, racks, settings, simulation index).
// A plain record: no display object, no events.
//
// A user id is text that may be absent: an empty seat and a table without host hold no id,
// which is not the same as the empty text. Ids compare as text; absent equals only absent.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

class CTable {
public:
    using Uid = std::optional<std::string>;

    explicit CTable(std::int32_t gameTypeDefault = 0);

    Uid seat1P_uid;  // seat index 0, player 1
    Uid seat2P_uid;  // seat index 1, player 2
    Uid host_uid;
    std::array<bool, 2> bPressedStart{false, false};  // by seat index
    bool bTurn1P = true;       // seat 0 is to shoot
    bool bTurn1PStart = true;  // seat 0 breaks the current rack; the turn returns here on a reset
    bool bSimEnd = true;       // no relayed shot is running at the table
    bool bGameStarted = false;
    // This client's rules judged the last rest state a won rack. The rack is over: nobody
    // shoots again until the server's game over ends it (and maybe racks the next), so no
    // strike leaves that the server would judge against another rack.
    bool bRackWon = false;
    // This client answered Yes to "Put Opponent In Play?": the shot goes back to the player
    // who pushed, but the turn is the server's to hand over. Until its turn message (or
    // another word of the server's on the turn) arrives, the same hold as a won rack's keeps
    // this client from offering the shot the answer gave away.
    bool bTurnAnswered = false;
    std::int32_t SimEndIdx = 0;
    std::int32_t practice = 0;  // 1 while someone practises alone
    Uid P1StartName;            // display names when the game started, for the rules' lines
    Uid P2StartName;
    std::int32_t bet = 10;  // cents
    bool bCallShots = false;
    std::int32_t raceTo = 1;
    std::int32_t racksP1 = 0;
    std::int32_t racksP2 = 0;
    std::int32_t gameType = 0;  // 0 8-ball, 1 9-ball, 2 6-ball, 3 15-ball
    std::int32_t gameTypeDefault = 0;

    // -- resets --------------------------------------------------------------------------
    // End of a rack: the breaker's turn, rest state 0, no rack won.
    void ResetGame();
    // End of a match: start handshake, names and racks go; seats and settings stay.
    void ResetMatch();
    // The last player left: match state and settings go; host, bet and practice stay.
    void Clear();
    // After a (re)connection. Turn, bSimEnd and bGameStarted are left as they are; a won rack
    // and an answered turn are forgotten.
    void ResetAll();

    // -- seats and host --------------------------------------------------------------------
    void UpdateHost(const Uid& uid);
    // Seat 0 for seat index 0, seat 1 for any other index. A taken seat keeps its player (false).
    bool UpdateSit(const Uid& uid, int seat);
    // Empties the seat that holds the id (seat 0 first); a stranger's stand changes nothing,
    // so a stale or forged message never unseats the other player. Always true.
    bool UpdateStand(const Uid& uid, int seat);
    bool Exit(const Uid& uid);
    // An absent id hosts a table without host.
    bool IsHost(const Uid& uid) const;
};
