#pragma once
// The rules' cases: shots by player 1 (seat 0, "Ann") and what every client at the table
// concludes from them, for the four games. The whole client's rules tests (tests/table) play
// them through the table screen, the rules library's tests (tests/rules) through the
// judgement alone, so both hold the same verdicts.
//
// A chat line is written as the client shows it, "text|colour".
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace rulecases {

using ChatLine = std::string;

inline const ChatLine kScratch = "Foul - Scratch|994400";
inline const ChatLine kNoCushion = "Foul - Cue Ball must hit cushion after object ball|994400";
inline const ChatLine kAnnFouls = "Ann has fouled! - Ball In Hand|994400";
inline const ChatLine kWrongPocket = "End of Turn! - Wrong Pocket|994400";
// Where a re-spotted key ball goes down when its spot is free (table units; y 720).
inline const double kKeySpotX = 2400.0 * 225 / 700 - 98;

// A won rack as the winner's client reports it; the cases play at table 3.
struct GameOver {
    std::int32_t table, winnerSeat, conceded, runout;
    bool operator==(const GameOver&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const GameOver& g) {
    return os << "{table " << g.table << ", winner " << g.winnerSeat << ", conceded " << g.conceded << ", runout "
              << g.runout << "}";
}

// Where ball i rests when a case's rack starts: a loose grid clear of both re-spot lines.
inline double HomeX(int i) { return 300 + 160 * (i % 8); }
inline double HomeY(int i) { return i < 8 ? 250 : 950; }

inline std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

// -- 8-ball: groups, the 8, call pockets ------------------------------------------------------------
namespace eight {

constexpr int kOpen = -1, kP1Spots = 1, kP1Stripes = 0;

// One shot by player 1 (seat 0, "Ann").
struct Shot {
    const char* name;
    bool isBreak;
    int groups;                  // the balls message's m_P1Spots
    std::vector<int> earlier;    // balls potted by earlier shots of the rack
    int contact;                 // first ball touched, -1 none
    std::vector<int> pots;       // balls down on this shot, the first one first
    bool cushion;                // a ball touched a cushion after the contact
    std::optional<int> called;   // call shots on with this pocket; every pot goes to pocket 4
    // What every client concludes:
    std::vector<ChatLine> chat;
    // On the clients that did not report the rack: a won rack still flips the turn there
    // until the server's game over arrives.
    bool annKeepsTurn;
    int groupsAfter;
    std::optional<GameOver> report;  // sent by the winner's client alone
};

inline const Shot kShots[] = {
    {"a spot on the break keeps the turn but leaves the table open", true, kOpen, {}, 1, {1}, true, {},
     {}, true, kOpen, {}},
    {"the first legal pot of one group gives it to the shooter", false, kOpen, {}, 3, {3}, true, {},
     {}, true, kP1Spots, {}},
    {"a stripe alone gives the stripes", false, kOpen, {}, 10, {10}, true, {}, {}, true, kP1Stripes, {}},
    {"a spot and a stripe keep the table open and the turn", false, kOpen, {}, 3, {3, 11}, true, {},
     {}, true, kOpen, {}},
    {"the 8 on the break comes back and the breaker shoots again", true, kOpen, {}, 1, {8}, true, {},
     {}, true, kOpen, {}},
    {"a scratch with the 8 on the break: back again, with ball in hand", true, kOpen, {}, 1, {8, 0}, true, {},
     {kScratch, kAnnFouls}, true, kOpen, {}},
    {"the 8 after hitting an own ball loses the rack", false, kP1Spots, {}, 2, {8}, true, {},
     {}, false, kP1Spots, GameOver{3, 1, 0, 0}},
    {"the 8 with own balls still going down loses the rack", false, kP1Spots, range(1, 6), 8, {7, 8}, true, {},
     {kAnnFouls}, false, kP1Spots, GameOver{3, 1, 0, 0}},
    {"the 8 played legally after the group wins the rack", false, kP1Spots, range(1, 7), 8, {8}, true, {},
     {}, false, kP1Spots, GameOver{3, 0, 0, 1}},
    {"the 8 into a pocket other than the called one loses the rack", false, kP1Spots, range(1, 7), 8, {8}, true, 2,
     {kWrongPocket, kAnnFouls}, false, kP1Spots, GameOver{3, 1, 0, 0}},
    {"the 8 first while own balls are up is a foul", false, kP1Spots, {}, 8, {}, true, {},
     {kAnnFouls}, false, kP1Spots, {}},
    {"the 8 first on an open table is a foul", false, kOpen, {}, 8, {}, true, {}, {kAnnFouls}, false, kOpen, {}},
    {"an opponent's ball first is a foul", false, kP1Spots, {}, 9, {}, true, {}, {kAnnFouls}, false, kP1Spots, {}},
    {"no contact on the stripes: the cushion foul and the foul", false, kP1Stripes, {}, -1, {}, false, {},
     {kNoCushion, kAnnFouls}, false, kP1Stripes, {}},
    {"nothing down and no cushion after a legal contact", false, kOpen, {}, 5, {}, false, {},
     {kNoCushion, kAnnFouls}, false, kOpen, {}},
    {"an own ball into a pocket other than the called one ends the turn without a foul", false, kP1Spots, {}, 2,
     {2}, true, 3, {kWrongPocket}, false, kP1Spots, {}},
    {"on the 8, an opponent's ball first and nothing down passes the turn without a foul", false, kP1Spots,
     range(1, 7), 10, {}, true, {}, {}, false, kP1Spots, {}},
    {"a scratch passes the turn with ball in hand", false, kP1Spots, {}, 2, {0}, true, {},
     {kScratch, kAnnFouls}, false, kP1Spots, {}},
    {"on the 8, the 8 down with a scratch loses the rack", false, kP1Spots, range(1, 7), 8, {8, 0}, true, {},
     {kScratch, kAnnFouls}, false, kP1Spots, GameOver{3, 1, 0, 0}},
    {"on the 8, a scratch before the 8 drops loses the rack too", false, kP1Stripes, range(9, 15), 8, {0, 8}, true,
     {}, {kScratch, kAnnFouls}, false, kP1Stripes, GameOver{3, 1, 0, 0}},
};

}  // namespace eight

// -- 9-ball: the lowest ball first, the 9, the push shot --------------------------------------------
namespace nine {

// One shot by player 1 (seat 0, "Ann").
struct Shot {
    const char* name;
    bool isBreak;
    bool push;                   // the push-shot message came before it
    int next;                    // the balls message's m_NextBall
    int contact;
    std::vector<int> pots;       // the first one dropped first
    bool cushion;
    // What every client concludes:
    std::vector<ChatLine> chat;
    bool annKeepsTurn;           // on the clients that did not report
    bool nineBack;               // the 9 is on the table at its spot afterwards
    std::optional<GameOver> report;
    const char* question;        // asked on the new shooter's client only ("" none)
};

inline const Shot kShots[] = {
    {"a legal 9 on the break wins; balls are left, so no run-out", true, false, 1, 1, {9}, true, {}, true, false,
     GameOver{3, 0, 0, 0}, ""},
    {"the whole rack on the break is a run-out", true, false, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}, true, {}, true, false,
     GameOver{3, 0, 0, 1}, ""},
    {"a dry break passes the turn and offers the push", true, false, 1, 1, {}, true, {}, false, false, {},
     "Play Push Shot?"},
    {"a 9 after a higher ball first is a foul and comes back", false, false, 1, 3, {9}, true, {kAnnFouls}, false, true,
     {}, ""},
    {"a 9 with the cue ball is a foul and comes back", false, false, 1, 1, {9, 0}, true, {kScratch, kAnnFouls}, false,
     true, {}, ""},
    {"the lowest ball potted keeps the turn", false, false, 1, 1, {1}, true, {}, true, false, {}, ""},
    {"nothing down and no cushion is a foul", false, false, 1, 1, {}, false, {kNoCushion, kAnnFouls}, false, false, {},
     ""},
    {"no contact at all is a foul", false, false, 2, -1, {}, true, {kAnnFouls}, false, false, {}, ""},
    {"a push shot: a scratch is no foul and the turn passes", false, true, 1, 4, {0}, false, {}, false, false, {},
     "Put Opponent In Play?"},
    {"a push shot passes the turn even when balls went down", false, true, 1, 1, {1, 2}, true, {}, false, false, {},
     "Put Opponent In Play?"},
    // The push still flips the turn where the rack was not reported, but nobody is asked
    // about a rack that is over.
    {"a 9 on a push with the right ball first still wins", false, true, 1, 1, {9}, true, {}, false, false,
     GameOver{3, 0, 0, 0}, ""},
};

}  // namespace nine

// -- 6-ball and 15-ball ------------------------------------------------------------------------------
namespace rotation {

constexpr int SIX = 2, FIFTEEN = 3;

struct Shot {
    const char* name;
    int game;
    bool isBreak;
    int next;
    int contact;
    std::vector<int> pots;  // the first one dropped first
    bool cushion;           // the cue ball touched a cushion
    std::vector<ChatLine> chat;
    // On the clients that did not report; a won rack stays with its winner there.
    bool annKeepsTurn;
    bool keyBack;           // the key ball is back at its spot
    std::optional<GameOver> report;
};

inline const Shot kShots[] = {
    {"6: the 6 on the break with balls left wins without a run-out", SIX, true, 1, 1, {6}, true, {}, true, false,
     GameOver{3, 0, 0, 0}},
    {"6: the whole rack on the break is a run-out", SIX, true, 1, 1, range(1, 6), true, {}, true, false,
     GameOver{3, 0, 0, 1}},
    {"6: a combination on the 6 after the lowest ball wins", SIX, false, 2, 2, {6}, true, {}, true, false,
     GameOver{3, 0, 0, 0}},
    {"6: a higher ball first is a foul with only the foul line; the 6 comes back", SIX, false, 2, 3, {6}, true,
     {kAnnFouls}, false, true, {}},
    {"6: touching nothing is a foul even off a cushion", SIX, false, 1, -1, {}, true, {kAnnFouls}, false, false, {}},
    {"6: a legal pot keeps the turn", SIX, false, 2, 2, {2}, true, {}, true, false, {}},
    {"6: a legal miss passes the turn", SIX, false, 2, 2, {}, true, {}, false, false, {}},
    {"6: a scratch with the 6 after a legal contact: foul, the 6 comes back", SIX, false, 1, 1, {6, 0}, true,
     {kScratch, kAnnFouls}, false, true, {}},
    {"15: a scratch with the 15 brings the 15 back", FIFTEEN, false, 1, 1, {15, 0}, true, {kScratch, kAnnFouls},
     false, true, {}},
    {"15: a combination on the 15 with balls left wins without a run-out", FIFTEEN, false, 1, 1, {15}, true, {},
     true, false, GameOver{3, 0, 0, 0}},
};

}  // namespace rotation

// -- a scratched cue ball's place (9-ball) -----------------------------------------------------------
namespace cueball {

struct Case {
    const char* name;
    std::vector<double> blockersY;  // balls 2, 3, ... at x 1961
    double expectedY;               // where the cue ball goes down, at x 1961
};
inline const Case kCases[] = {
    {"free spot", {}, 617},
    {"one ball on the spot: the first place 62 units clear", {617}, 679},
    {"the whole line covered: the last place tried", {640, 740}, 766},
};

}  // namespace cueball

// -- the aiming's question: may the cue ball touch this ball first? ----------------------------------
namespace targets {

struct Case {
    const char* name;
    int game;
    bool practice;
    int ball;
    bool legal;
};
inline const Case kCases[] = {
    {"8-ball open table: a stripe", 0, false, 12, true},
    {"8-ball open table: not the 8", 0, false, 8, false},
    {"8-ball practice: even the 8", 0, true, 8, true},
    {"9-ball: the lowest ball", 1, false, 1, true},
    {"9-ball: not a higher one", 1, false, 2, false},
    {"9-ball practice: still the lowest only", 1, true, 2, false},
    {"no ball met", 1, false, -1, false},
    {"no such ball", 3, false, 99, false},
};

}  // namespace targets

// -- the shot clock runs out (6-ball) -----------------------------------------------------------------
namespace shotclock {

struct Case {
    const char* name;
    bool practice;
    bool names;        // the seats have start names ("Ann", "Bob")
    bool turn1P;
    int localSeat;     // the client that sees it
    ChatLine line;
    bool turnAfter;
    bool ballInHand;   // on the client of localSeat
};
inline const Case kCases[] = {
    {"player 1 runs out of time; the opponent's client gets ball in hand", false, true, true, 1,
     "Ann has ran out of Time - Foul!|994400", false, true},
    {"the shooter's own client gets nothing", false, true, true, 0, "Ann has ran out of Time - Foul!|994400", false,
     false},
    {"an absent name", false, false, false, 0, "Player 2 has ran out of Time - Foul!|994400", true, true},
    {"practice keeps the turn", true, true, true, 0, "Ann has ran out of Time - Foul!|994400", true, false},
};

}  // namespace shotclock

}  // namespace rulecases
