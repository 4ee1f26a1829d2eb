#pragma once
// DevServer: the development lobby server's rules, free of sockets. PosixServer (or a test)
// feeds it the bytes of each connection and carries its frames back; all state is in memory
// and lives as long as the object.
//
// What it serves: guest logins and their result; the room's users, arrivals and departures;
// room chat and instant messages; the 50 tables (join, exit, sit, stand, set-up, start, and
// the game's strikes, balls, cue ball, cue, time-up, push, turn and game-over messages);
// cue, cloth and avatar choices with cash kept per connection; rankings of the room; the
// quick-match pairing of two searching players at a free table; the day's run-outs board.
//
// The client is not trusted. Every message is checked as a real server must (sender logged
// in, the uid it names is its own, tables and seats and balls in range, reals finite, the
// sender seated at that table and on turn for the shot messages, the host for the table's
// settings, an administrator's uid logged in with the administrator password for the admin
// commands, cash for purchases and bets, a ball in play within the table for a rest state,
// text as UTF-8 without control characters); whatever fails is ignored with a log line, is not
// relayed, and is never answered in a way that leaks state.
//
// The shot clock. With Options::shotClockMs set, the server times each shot of a game between
// two seats itself, from the rest (or the start, or a time-up, or a player-turn answer) to the
// strike, and sends the time-up a frozen shooter's client never sent: the same message a
// client's time-up is relayed as, once per shot whoever noticed first.
//
// Whose turn it is. The server judges every shot whose rest state it relays with the rules
// library the clients judge it with, on its own copy of the table (DevServerReplay), so it
// knows after each shot what every honest client knows: who plays next, whether he holds ball
// in hand, whether the rack is won and by whom, and which 9-ball question is asked. Time-ups,
// push shots and player-turn answers move its rules as they move the clients'. A turn-bound
// message (strike, cue ball, time up, push, player turn, and the aiming's cue and cancel) from
// the seat its verdict did not give the turn is refused with a log line; a game over is taken
// only from the seat its verdict of the last shot says won the rack, once. A strike or a game
// over out of step with the server's verdict, and a rest report whose rules (the rules' value
// and the seat to play, as the sender's rules held them at the strike) differ from the
// server's, is also logged as a disagreement naming the seat and both views; honest clients
// never cause one. A strike (or the shooter's own time-up, or his aim) that crossed the
// server's own time-up of his shot is not played either, but it is no fault: it is logged as
// a crossing, with no refusal and no disagreement, and the time-up already sent answers it.
// The aiming's cue and cancel of the seat to play are relayed as soon as the rest state his
// turn follows has been relayed, so the other seat sees every shot aimed; a late one of the
// previous shooter whose turn has passed comes from the wrong seat and is refused like any
// other. A cancel while no aim of its sender's is shown hides nothing and is
// not relayed: every client sends one when its player's turn or a rack ends. While a won rack waits for its winner's report, no shot is taken
// and the server's clock stands; after the rest grace (Options::restGraceMs) the server ends
// the rack on its own verdict, so a winner whose client stays silent does not hang the table.
// A player who leaves, stands, drops or concedes in that wait ends it the same way first: the
// rack is its winner's, and only what is left of the match is conceded. One who does so while
// a shot rolls ends the shot first, on the rest state the server's copy reached, relayed to
// the table and judged as an overdue report is: a rack that shot wins is its winner's, the
// leaver's or the stayer's, and only then is what is left of the match conceded. The honest
// winner's client still reports a rack so ended once it has played the shot out: that report
// is logged as such and counts nothing more.
//
// One rest state per shot, and it is the server's. Both seated clients report the positions
// when a shot ends; the striker's report is relayed to everyone at the table, the striker
// included, because every client judges the shot on the relayed positions, but only when it
// equals the rest state the server's copy reached (positions, flags, first contact, turn flag
// and the rules' value the clients take before judging). Any other is logged as a
// disagreement and not relayed: the server relays its copy's own rest state in its place, so
// the verdict, the turn, ball in hand, the rack, the run-out and every payment follow the copy
// alone. Any other report of the same shot is dropped, so no client judges a shot twice.
// Time-up, push-shot and player-turn messages also reach their sender, whose rules apply
// them like everyone else's.
//
// Positions for a newcomer. The table's host may send the positions without a judgement
// (rules flag 0) to one user: only to a watcher who came to the table after its rack began,
// once; never to a seated player, whose client would take the balls, groups and turn.
//
// Ball in hand. A cue-ball placement is relayed only from the seat that holds ball in hand:
// the breaker of a rack, and afterwards the seat the server's rules give it to (after a foul
// or a time-up). Nobody holds it once a strike is made. A practice table's only player is
// not checked for it. Every placement is held to the placement rule every client applies
// (sim/CueBallPlace.h) on the server's copy of the balls; one it breaks is not relayed, and
// the holder may place again.
//
// What the copy refuses. A strike the server's copy of the table refuses (a stale simulation
// index, a ball outside the rack, a value out of range) is refused by every client's replay
// too, so it is not relayed: the table would stick on a shot nobody plays. The striker stays
// on turn and may strike again.
//
// A frozen striker. When the other seat reports the rolling shot's rest and it equals the
// rest state the server's copy reached, the server waits Options::restGraceMs for the
// striker's report and then relays the other seat's in its place.
//
// Logins (DevServerLogin.cpp): a reserved uid (an administrator's, the member's) only for a
// login that proves it; the administrator password's guesses held to a budget; a guest's
// name and record held for him by a uid the server issued, and his live connection taken over
// only by a login that presents the key his last login was given (or, until that connection
// has sent anything, the key that login came with).
//
// Sections of DevServer.cpp: records · connections · encoding · login and room · chat ·
// tables · game · shop and misc · admin. The logins are in DevServerLogin.cpp.
#include "GuestBook.h"
#include "proto/GameMessages.h"
#include "proto/Message.h"
#include "rules/Judgement.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace proto {
class FrameReader;
struct DailyRunouts;
struct LoginDetails;
struct TableDetails;
}
class DevServerReplay;

class DevServer {
public:
    // The guests this run issued a uid to, with their names and records (GuestBook.h), one book
    // for all the lobbies of a server: a guest who goes to another lobby and back keeps his
    // name, uid and record.
    using GuestBook = ::GuestBook;
    struct Options {
        std::int32_t frameAddend = 0;
        std::int32_t messageCode = 0;
        std::int32_t maxFrameBytes = 1 << 20;
        std::vector<std::int32_t> adminIds;
        std::uint32_t seed = 1;
        std::string lobbyName = "Development Lobby";
        // The lobby starts locked: only administrators may log in until an unlock.
        bool locked = false;
        // The login result's cash for a new guest, cents.
        std::int32_t startingCash = 100000;
        // A new guest's level (bets open at 3, the store at 5).
        std::int32_t startingLevel = 1;
        // More logins than this are refused, as a full lobby refuses them.
        int maxUsers = 64;
        // The password that makes a login on the administrator list an administrator; empty:
        // nobody is one. Compared on login and never logged.
        std::string adminPassword;
        // The server's own shot clock: a seated game's shot runs out this long after the balls
        // came to rest (the clients' clock plus a grace), and the server sends the time-up the
        // shooter's client did not. 0: the server keeps no clock.
        std::int64_t shotClockMs = 0;
        // A shooter whose client froze after striking holds up the table: when the other seat
        // reported the rest state the server's copy reached, and the striker's report has not
        // come this long after it, the server takes the other seat's. 0: only the striker's
        // report ends a shot. A won rack waits as long for its winner's report (kWonRackWaitMs
        // when this is 0) before the server ends it on its own verdict.
        std::int64_t restGraceMs = 5000;
        // Every strike relayed with an error factor of 0 (the random draw is still made, so
        // the racks that follow are the same either way).
        bool exactShots = false;
        // The member road (login type 3): with a token set, a type-3 login is answered with
        // login type 3 and waits; the redirect page (MemberRedirect) then hands the waiting
        // connection, and it alone, this token for the member memberUid. From then on a
        // type-1 login of that uid is accepted only when it carries the token as its
        // password: the client's rejoin right after its sign-in does. Empty: type-3 logins
        // are refused. The token is never logged.
        std::string memberToken;
        std::string memberUid = "100001";
        // Milliseconds on a clock that never goes back; the server's clock, never a client's.
        std::function<std::int64_t()> now;
        // Strikes taken from one connection between two NextTurn calls; the rest of its input
        // waits behind the next one. 0: no bound (the input is handled as it comes).
        int strikesPerTurn = 0;
        // Guessing the administrator password (see DevServerLogin.cpp): a connection is
        // closed after adminTries wrong passwords, and all connections together may fail
        // adminFailuresPerSecond times a second before the next password waits for the next
        // second; 0 for either: no such bound.
        int adminTries = 3;
        int adminFailuresPerSecond = 10;
        // Shared by the lobbies of one server; a DevServer given none keeps its own.
        std::shared_ptr<GuestBook> guestBook;
    };
    // A frame to write to connection `conn`.
    using SendFn = std::function<void(int conn, const std::vector<std::uint8_t>& frame)>;
    // The same, shared: a message for many readers is framed once, and every reader's queue
    // holds the one frame (see setShareSender).
    using Frame = std::shared_ptr<const std::vector<std::uint8_t>>;
    using ShareFn = std::function<void(int conn, const Frame& frame)>;
    using LogFn = std::function<void(const std::string& line)>;

    static constexpr int TABLE_COUNT = 50;
    // How long a won rack waits for its winner's report when the rest grace is 0.
    static constexpr std::int64_t kWonRackWaitMs = 5000;
    static constexpr int BALL_COUNT = 16;

    DevServer(Options options, SendFn send, LogFn log);
    // How the server ends a connection itself (kick, ban); without one those commands only
    // take the user out of the room.
    void setCloser(std::function<void(int conn)> close) { close_ = std::move(close); }
    // Frames go out through this instead of the SendFn: one frame for all its readers.
    void setShareSender(ShareFn share) { share_ = std::move(share); }
    // The transport schedules the handling (PosixServer, which shares a turn's work out among
    // all connections): Received then only queues whole messages, HandleNext handles them one
    // at a time, and NextTurn hands nothing. Off (the default), Received handles at once.
    void setScheduled(bool scheduled) { scheduled_ = scheduled; }
    ~DevServer();

    // -- the transport's calls ----------------------------------------------------------------
    // `address`: the peer's, for the log and the administrator logins' back-off.
    void Connected(int conn, const std::string& address = "");
    void Received(int conn, const std::uint8_t* data, std::size_t n);
    // A new turn of the transport's: each connection's strike budget starts again, and the
    // input that waited for it is handled.
    void NextTurn();
    // Input of that connection waits for a later turn; the transport reads no more from it
    // meanwhile.
    bool HasQueued(int conn) const;
    // What handling one message cost: whether it was a strike (run on the server's copy of a
    // table unless refused first; a flood of refused ones is charged alike), and the bytes of
    // output it made (a frame counted once for each reader).
    struct Handled {
        bool done = false;  // a message was waiting and was handled
        bool strike = false;
        std::size_t output = 0;
        // The part of that output for the other connections (a frame once for each of its
        // readers but the sender): what the message made the others take.
        std::size_t forOthers = 0;
    };
    // Handles the next waiting message of that connection (scheduled: see setScheduled).
    Handled HandleNext(int conn);
    // The next waiting message of that connection is a strike.
    bool NextIsStrike(int conn) const;
    // Milliseconds until Tick has something to do (a shot clock runs out, a frozen striker's
    // grace ends); nothing while no timer runs. The transport sleeps until then.
    std::optional<std::int64_t> MsToNextTimer() const;
    // The peer is gone (or the transport gave up on it): its user leaves the room.
    void Disconnected(int conn);
    // What the transport writes to a connection it will not take (past its cap) before it
    // closes it: a refused login with the reason, which the client shows as it shows a full
    // room's refusal.
    std::vector<std::uint8_t> RefusalFrame(const std::string& reason) const;
    static constexpr const char* kServerFull = "The server is full: no more connections are taken";
    // Sends the time-ups whose shot clock ran out, and the rest states a frozen striker left to
    // the other seat; the transport calls it every turn.
    void Tick();

    // -- what the gateway page and tests read ---------------------------------------------------
    int userCount() const;
    // A 9-ball push-out as the server follows it: called (the next strike is the push shot),
    // played and at rest (the incoming player may hand the shot back), or none.
    enum class Push { None, Called, Played };
    struct Table {
        std::array<int, 2> seat{{-1, -1}};  // connection ids
        std::vector<int> watchers;           // connection ids
        int host = -1;
        bool practice = false, callShots = false, inPlay = false, turn1P = true, simEnd = true;
        std::array<bool, 2> started{{false, false}};
        int raceTo = 1, racksP1 = 0, racksP2 = 0, gameType = 0, rackIdx = 0, simEndIdx = 0;
        // The seat whose strike is rolling, -1 while the balls rest.
        int shooter = -1;
        // A seat's aim was relayed, and no strike, cancel, rest state or change of turn since
        // hid it: the others' clients show his cue.
        std::array<bool, 2> aimShown{{false, false}};
        // Shots of this rack whose rest state was relayed; the first is the break.
        int shots = 0;
        Push push = Push::None;
        std::int32_t bet = 0;
        // The proposal waiting for the other seat's answer: who made it from which seat, and
        // the amount; proposer -1 when none waits.
        int betProposer = -1, betProposerSeat = -1;
        std::int32_t betProposed = 0;
        // When the server's shot clock runs out for the seat to play; -1 while it stands.
        std::int64_t clockDeadline = -1;
        // The seat the server's own clock passed the turn from, -1 for none: set by its
        // time-up and kept until the next strike, time-up or player-turn answer relayed or the
        // next rack. That seat's client may have sent its strike (or its own time-up, or its
        // aim) before the server's time-up reached it: such a message crossed it (CrossedClock).
        int clockPassedFrom = -1;
        // Ball in hand as the server's rules give it (see the header): the seat that may place
        // the cue ball now, -1 for none.
        int ballInHand = -1;
        // The server's verdict of the last shot: the seat that won the rack (-1: none), its
        // run-out, and the 9-ball question the player on turn is asked.
        int rackWinner = -1;
        bool rackRunout = false;
        rules::Verdict::Question question = rules::Verdict::kNone;
        // The rest state the other seat reported for the rolling shot, agreed by the server's
        // copy, and when the server takes it if the striker's does not come; -1: none waits.
        std::optional<proto::RestState> otherRest;
        std::int64_t otherRestDue = -1;
        // When the server ends a won rack on its own verdict if the winner's report has not
        // come; -1 while no rack waits.
        std::int64_t rackWonDue = -1;
        // The rack the server last ended on its own verdict, before its winner's report came:
        // the winner's connection and seat, whose honest client still reports it once it has
        // played the shot out; -1 when none is owed (cleared by the next strike).
        int endedRackWinner = -1, endedRackSeat = -1;
        // The rack now on, numbered across the server's tables (see User::newcomerOfRack).
        std::int64_t rackSerial = 0;
        // The bet's stake taken from each seat's cash when the match started, by connection:
        // the winner is paid from these, so spending during the match cannot dodge the bet.
        struct Stake {
            int conn = -1;
            std::int32_t cents = 0;
        };
        std::array<Stake, 2> stakes{};
    };
    const Table& table(int idx) const { return tables_.at(static_cast<std::size_t>(idx)); }
    // The service's redirect page after a member signed in: `state` is "idx$host$port" as the
    // client put it in the sign-in dialog. The connection whose type-3 login of that user index
    // is waiting gets the access token (211). False, with `why`, when none waits for it.
    bool MemberRedirect(const std::string& state, std::string& why);
    // A type-3 login on that connection waits for its sign-in (it has spoken; the sign-in in the
    // browser may take a while).
    bool AwaitsSignIn(int conn) const;
    // An administrator login on that connection waits for a later second's failure budget.
    bool LoginHeld(int conn) const;
    // Of the logins held for the budget, the one that would be compared last (the most
    // failures of its address, then of its connection, the latest among equals), and how many
    // are held: a full server gives that one's slot to a newcomer when no silent one is left.
    std::optional<int> HeldLoginComparedLast() const;
    std::size_t heldLoginCount() const;
    // The uid a connection logged in with, or nothing.
    std::optional<std::string> uidOf(int conn) const;
    // That connection logged in as an administrator (with the administrator password).
    bool IsAdministrator(int conn) const;
    // The bytes a connection's frame reader holds for a frame not yet whole.
    std::size_t heldInput(int conn) const;

    // The next random error factor of a strike, in [0.5, 1.5): a shot never lands exactly
    // where it was aimed, and both clients must apply the same error, so the server picks it.
    float NextErrorFactor();

private:
    struct User;
    struct Conn;

    // -- encoding --
    // A whole message of the server's: id, the message code, the fields of `body`.
    template <class Body>
    MyByteArray Encode(std::int32_t id, const Body& body) const {
        return proto::Encode(id, options_.messageCode, body);
    }
    // Every frame goes out through Deliver, counted in output_; SendToRoom and SendToTable
    // frame their message once for all the readers.
    void SendTo(int conn, const MyByteArray& message);
    Frame FrameOf(int conn, const MyByteArray& message);
    void Deliver(int conn, const Frame& frame);
    void SendToRoom(const MyByteArray& message, int except = -1);
    void SendToTable(int table, const MyByteArray& message, int except = -1);
    // To everyone in the room but those at table t.
    void SendToRoomOutside(int table, const MyByteArray& message);
    // Table t as its details message shows it.
    proto::TableDetails TableDetailsOf(int t, bool setupChanged) const;
    // The name shown for a seat's Start: the seated player's once pressed, else nobody.
    std::string StartName(int t, int seat) const;
    void Log(int conn, const std::string& text) const;
    std::uint32_t NextRandom();

    // -- dispatch --
    // Handles the connection's waiting input in order, as far as its strike budget goes.
    void Drain(int conn);
    void Handle(int conn, MyByteArray& payload);
    void Dispatch(Conn& c, std::int32_t id, MyByteArray& m);

    // -- login and room --
    void OnLogin(Conn& c, MyByteArray& m);
    void RefuseLogin(Conn& c, const std::string& reason);
    // A guest's uid nobody but this server's answer to him can know.
    std::string IssueGuestUid();
    // A guest login's key: the proof, which only its connection ever receives, that a later login
    // of the uid is his while that connection still lives (see DevServerLogin.cpp).
    static std::string NewGuestKey();
    void HoldGuestName(const std::string& name, std::string& uid, bool proven);
    std::string NewGuestName(std::string& uid, bool proven);
    bool NameInRoom(const std::string& name) const;
    // The name a login of `uid` that asked for `asked` is given: a guest's name this run gave
    // is given again only under the uid that holds it, a uid this server issued (or a proven
    // one); `uid` becomes such a one when it is given a guest's name (see DevServerLogin.cpp).
    std::string GuestName(const std::string& asked, std::string& uid, bool proven);
    // A guest's record as the book keeps it between his connections, and back.
    static GuestBook::Figures FiguresOf(const User& u);
    static void TakeFigures(User& u, const GuestBook::Figures& f);
    // The login itself, now or when its turn in the administrator budget came.
    void TakeLogin(Conn& c, const proto::LoginDetails& login);
    bool NamesAdmin(const std::string& uid) const;
    // A type-1 login of uid with that password proves the member (see Options::memberToken).
    bool MemberLoginProven(const Conn& c, const std::string& uid, const std::string& password);
    void OnRankRequest(Conn& c, MyByteArray& m);

    // -- chat --
    void OnRoomChat(Conn& c, MyByteArray& m);
    void OnInstantMessage(Conn& c, MyByteArray& m);

    // -- tables --
    bool TableInRange(Conn& c, int t, const char* what) const;
    bool NamesSelf(Conn& c, const std::string& uid, const char* what) const;
    void OnTableJoin(Conn& c, MyByteArray& m);
    // Puts the user of c at table t in that seat (-1: watching), leaving any other table.
    void SeatAt(Conn& c, int t, int seat);
    void OnTableExit(Conn& c, MyByteArray& m);
    void OnTableSit(Conn& c, MyByteArray& m);
    void OnTableStand(Conn& c, MyByteArray& m);
    void OnTableDetails(Conn& c, MyByteArray& m);
    void OnPressedStart(Conn& c, MyByteArray& m);
    void OnPractice(Conn& c, MyByteArray& m);
    // The lobby's practice button joins this table, which lies past the real ones
    // (DevServerPractice.cpp).
    static constexpr int PRACTICE_REQUEST_TABLE = 99;
    void OnPracticeJoin(Conn& c);
    // The first of the lobby's tables where nobody sits, no game or practice runs and no bet
    // stands; -1 when there is none. Watchers do not take a table.
    int FirstPracticeTable() const;
    // Practice on (or off) at table t for c, its one seated player: a fresh rack he breaks,
    // and the room hears the table's details.
    void SetPractice(Conn& c, int t, bool start);
    void LeaveTable(Conn& c);
    // A seated player who leaves (or drops from) a started match concedes it: the opponent wins
    // the match and the bet. A shot still rolling is ended on the server's copy first, and a
    // rack it won (or won and waiting for its winner's report) is finished for its winner;
    // what is left of the match, if anything, is conceded. True when a game over was sent.
    bool ConcedeOnExit(Conn& c);
    // The display settings (185): stored for the next login when the client could show them.
    void OnDisplaySettings(Conn& c, MyByteArray& m);
    void FreeSeat(int t, int seat);
    void ResetGame(int t);
    void BroadcastTableDetails(int t, bool setupChanged);
    std::string UidOrEmpty(int conn) const;

    // -- game --
    // The sender sits at table t; with `onTurn`, it is also the seat to play (practice: alone).
    bool Seated(Conn& c, int t, bool onTurn, const char* what) const;
    // A turn-bound message: the sender sits at table t, a game (or practice) is on, no won
    // rack waits for its report, the balls rest, and the sender is the seat to play.
    bool OnTurn(Conn& c, int t, const char* what);
    // The shot state of a new rack, with the breaker known.
    void NewRack(int t);
    void OnStrike(Conn& c, MyByteArray& m);
    void OnBalls(Conn& c, MyByteArray& m);
    // Ends the rolling shot at table t on `state`, a seat's report of it, relayed to the table
    // (conn: whose report it was).
    void RelayRest(int conn, int t, const proto::RestState& state);
    // The turn and ball in hand at table t as the server's rules now hold them.
    void FollowRules(int t);
    // The verdict of a relayed rest state: the turn, ball in hand, a won rack and the 9-ball
    // question follow it (conn: whose report was relayed).
    void TakeVerdict(int conn, int t, const std::optional<rules::Verdict>& verdict);
    // A refused strike from a seat the server's rules do not give the turn shows the sender's
    // rules giving it: logged as a disagreement.
    void StrikeDisagrees(Conn& c, int t);
    // A turn-bound message from the seat the server's own clock has just passed the turn from,
    // which its client sent before that time-up reached it: true, with a log line saying so.
    // It is not played (the time-up the client was sent answers it), and it is no fault.
    bool CrossedClock(Conn& c, int t, const char* what) const;
    // Relays the other seat's agreed rest state where the striker's has not come in time.
    void TakeOverdueRests();
    // Ends the won racks whose winner's report has not come in time on the server's verdict.
    void TakeOverdueRackWins();
    // The shot rolling at table t ends now on the rest state the server's copy reached, relayed
    // and judged as an overdue report is (`why`: what would not wait for it), so a rack it
    // wins waits for FinishWonRack. True when a shot was ended; false when none rolled, or the
    // copy could not follow it (the shot is then left unjudged).
    bool EndShotInTheAir(int t, const std::string& why);
    // A won rack at table t waiting for its winner's report ends on the server's verdict now,
    // paid to its winner with its run-out (`why`: what ended the wait). True when one waited;
    // the match may be over with it.
    bool FinishWonRack(int t, const std::string& why);
    std::int64_t WonRackWaitMs() const { return options_.restGraceMs > 0 ? options_.restGraceMs : kWonRackWaitMs; }
    // The host's positions (rules flag 0) for a newcomer at table t, sent on to him alone.
    void RelayNewcomerPositions(Conn& c, int t, const proto::RestState& state);
    void OnCueBall(Conn& c, MyByteArray& m);
    void OnCue(Conn& c, MyByteArray& m);
    void OnTimeUp(Conn& c, MyByteArray& m);
    // Passes the turn at table t on a run-out clock, whoever noticed it.
    void RelayTimeUp(int t);
    void StartShotClock(int t);
    std::int64_t Now() const;
    void OnCancelShot(Conn& c, MyByteArray& m);
    void OnPushShot(Conn& c, MyByteArray& m);
    void OnPlayerTurn(Conn& c, MyByteArray& m);
    void OnGameOver(Conn& c, MyByteArray& m);
    void OnConcede(Conn& c, MyByteArray& m);
    void OnBetAnswer(Conn& c, MyByteArray& m);
    void OnProposeBet(Conn& c, MyByteArray& m);
    // When a match with a bet starts: each seat's stake leaves its cash and is held by the
    // table; a seat that can no longer cover the bet drops it (false, and the room is told).
    bool HoldStakes(int t);
    // The stakes held at table t go back to whoever put them up (a match that never started,
    // or whose winner is gone); the room hears each owner's record.
    void ReturnStakes(int t);
    // The match's stakes go back to their owners, then the bet goes from the loser to the
    // winner; the game over that follows carries the players' cash.
    void SettleBet(int t, User* winner, User* loser);
    // The user's record to the whole room: sent after every change of his cash but the
    // game over's own.
    void SendRecord(const User& u);
    // After a match: true when both seated players still cover the table's bet; otherwise
    // the bet is set to 0 and false.
    bool BetCoveredAfterMatch(int t);
    void FinishRack(int t, int winSeat, bool conceded, bool runout);

    // -- shop and misc --
    void OnChangeItem(Conn& c, MyByteArray& m, std::int32_t id);
    void OnAvatar(Conn& c, MyByteArray& m);
    void OnSearchStatus(Conn& c, MyByteArray& m);
    void SetSearchStatus(Conn& c, std::int32_t status);
    // The day's run-outs board of the room: each login is sent it, and the room on a run-out
    // (with the announcement of the leader).
    proto::DailyRunouts DailyRunoutsBoard(bool announce) const;
    // Quick match: pairs the sender with another searcher in the lobby at a free table, seat 0
    // to the other, seat 1 to the sender; with nobody else searching the sender waits.
    void OnFindGame(Conn& c);

    // -- admin --
    bool IsAdmin(const Conn& c) const;
    // This second's administrator failures have spent the budget.
    bool AdminBudgetSpent();
    // A new second: the last one's failures are logged with their counts, and forgotten.
    void RollAdminSecond();
    // A wrong administrator password: refused, counted, and the connection closed after a few.
    void AdminLoginFailed(Conn& c, const std::string& uid);
    // Every turn: the second rolls, and the logins held for the budget are taken in turn.
    void AdminLoginsTick();
    // A held login's place: its address's failures, then its connection's; fewer goes first.
    std::pair<int, int> HeldRank(int conn) const;
    bool HeldBefore(int a, int b) const;
    void OnAdmin(Conn& c, std::int32_t id, MyByteArray& m);

    Options options_;
    SendFn send_;
    ShareFn share_;
    LogFn log_;
    std::function<void(int)> close_;
    bool scheduled_ = false;
    // Bytes of output made so far (a frame once for each reader), and of that the part for
    // others than the connection whose message is being handled (handling_, -1: none).
    std::size_t output_ = 0, forOthers_ = 0;
    int handling_ = -1;
    std::vector<std::string> banned_;
    std::map<int, std::unique_ptr<Conn>> conns_;
    std::array<Table, TABLE_COUNT> tables_{};
    std::uint64_t random_;
    int nextUserIdx_ = 1;
    bool locked_ = false;
    // The guests' names and uids (Options::guestBook).
    std::shared_ptr<GuestBook> guests_;
    // Member ids the redirect page handed a token for.
    std::set<std::string> members_;
    // The administrator logins of this second: when it is, how many failed from which
    // addresses; and the connections whose password login waits for a later second's budget.
    struct AdminSecond {
        std::int64_t second = -1;
        int failures = 0;
        std::set<std::string> addresses;
    };
    AdminSecond adminSecond_;
    std::deque<int> heldLogins_;
    // Wrong administrator passwords by the address they came from, over the server's life.
    std::map<std::string, int> addressFailures_;
    // A held login is being taken in its turn: the others waiting are behind it.
    bool takingHeld_ = false;
    // The server's own copy of each table in play, run on every strike it relays.
    std::unique_ptr<DevServerReplay> replay_;
    std::int64_t rackSerials_ = 0;
};
