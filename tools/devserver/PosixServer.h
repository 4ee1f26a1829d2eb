#pragma once
// PosixServer: the development server's sockets. Listening sockets on 127.0.0.1 only (one game
// port per lobby and the gateway page's HTTP port), every socket non-blocking, one poll() loop
// on one thread. Each lobby is a DevServer of its own with its own room and tables; a game
// connection feeds the lobby whose port it came in on. HTTP connections get one response
// (the gateway page lists every lobby) and are closed.
//
// No peer can take the server from the others, and nobody's flood makes the others wait:
// - a turn reads at most Limits::readPerTurn bytes from a connection, and only from one whose
//   earlier input is all handled; what it reads is queued, whole messages, and handled after
//   every connection was read;
// - the handling is shared out fairly among the connections with input waiting, and the whole
//   turn's is bounded (Limits::workPerTurn). Each message costs Limits::messageWork, plus the
//   bytes of output it made (a frame once for each reader), plus Limits::strikeWork for a
//   strike, which runs the server's copy of a table to rest. The connection whose work done,
//   with its next message's, is least goes next (one whose input was all handled starts
//   level with the least served of those still waiting, so idling banks nothing), so a chat
//   line waits behind nobody's flood, and the floods share what is left of the turn. A strike
//   the turn has no room left for waits for the next one (unless it is the turn's first
//   work), as do a connection's strikes past Limits::strikesPerTurn;
// - the turn's share bounds how much of a turn a connection's messages take, not how fast
//   they come: what each of them makes the others take (a table's join or exit reaches
//   everyone in the lobby) is charged to it by the time, at most Limits::othersPerSecond
//   for each reader on average, and past a burst its input waits, unread, until the time
//   since paid for it. Those who owe share Limits::roomShares of that rate evenly, so many
//   peers together make no more than one room's worth. An administrator is not charged: his
//   kicks and broadcasts never wait on what the others owe. So however fast peers send, every reader's
//   queue holds little of theirs, and another's chat line is not held behind it; nothing is
//   dropped or changed, so every reader still hears all and ends with the room as it is;
// - output is made once and queued by reference: a frame for a room is one buffer, held by
//   each reader's queue until that reader's socket took it (gathered into one sendmsg), and
//   freed when the last one did or went. A turn writes at most Limits::writePerTurn bytes to
//   game connections all together, the smallest backlog first, each at most an equal share of
//   what is left;
// - a connection whose unsent output passes Limits::maxPendingOutput does not read what it is
//   sent and is dropped, as is an HTTP request head that passes its cap;
// - when the game connections are at Limits::maxConnections, a newcomer takes the slot of the
//   oldest silent one: not logged in, and with no login of its own waiting on the server
//   (told why, as a refused login: the server is full), so one process opening connections as
//   fast as it can never keeps a player out: a player's login comes before that many
//   newcomers came after him (a turn reads what came before it accepts newcomers, and one
//   accepted in a turn is not silent until the next has read it). A login held for the
//   administrator budget was sent whole: its
//   slot goes only when no silent one is left, and then the one that would be compared last
//   goes first, so guessers filling the slots keep no administrator out; a login waiting for a
//   member's sign-in goes after those. Only with every slot logged in is the newcomer closed
//   as soon as it is accepted. A game connection that has not logged in
//   after Limits::loginTimeoutMs is closed, unless its login waits on the server (an
//   administrator's held for the failure budget, a member's sign-in);
// - a turn accepts at most Limits::acceptsPerTurn connections on each port, so a flood of
//   newcomers cannot take a slot from one accepted in the same turn before its login is read;
//   when the slots are full of ones accepted in this turn, the rest wait in the queue for the
//   next turn rather than be refused;
// - HTTP connections count against a cap of their own (Limits::maxHttpConnections), so silent
//   ones never keep a player out; one that neither sends nor takes a byte for
//   Limits::httpTimeoutMs is closed (a request read waits on the server, not the peer: while
//   it waits for its answer, and while the answer goes out a slice a turn, the time runs only
//   while its socket takes nothing), and so is one whose request head is not whole
//   Limits::httpHeadTimeoutMs after its first byte, however it trickles in;
// - the HTTP slots are shared out by address: when they are all taken, a newcomer takes a
//   slot of the address that holds the most (its own address's when that one does): the
//   oldest request whose head is still unfinished; failing that, of the requests waiting for
//   a new picture, the one that would be answered last. So slow heads and picture askers,
//   from one address or many, never keep an honest request for the gateway page out, and the
//   pictures still come in their order. A request being answered keeps its slot, as does the
//   one whose picture is made next, and a silent one for its first Limits::httpSilentGraceMs
//   from newcomers as silent as it is. A newcomer whose request came already (its bytes wait
//   on its socket when it is accepted) takes the slot of one that was read and found silent,
//   grace or not, as it would an unfinished head's (after those of the same address): the
//   grace is for a request on its way, and this one is here.
//   When no slot may be given up but a silent one in its grace holds one, newcomers wait
//   until it is read or its grace ends, rather than be refused: else the picture askers
//   refused would be back at once, ahead of an honest request refused with them. They wait
//   accepted, unread, in the server's own line of Limits::httpLine, not in the port's queue:
//   there, behind a flood of silent connections, a request would wait for the whole flood to
//   be worked through, a slot's grace at a time, with nobody to tell it from them. Those in
//   the line are watched for their first byte; the line is served those whose request came
//   first, then by the address holding the fewest slots, then in their order. A full line
//   turns away, for a newcomer, one that was watched and found silent (looked at again just
//   before, since its request may have come since the poll): the oldest such of the address
//   holding the most (slots and line together). One of an address holding no more places
//   than the newcomer's keeps its place for its first Limits::httpSilentGraceMs in the line,
//   however many came after it: from a thousand addresses of a connection each, being the
//   oldest is no reason to go while a request on its way has time to come; past its grace,
//   the one silent longest goes first. A line from which nobody may be turned away (full of
//   requests, of ones not watched yet, or of ones in their grace) leaves newcomers in the
//   port's queue, in their order, until a place may be given up or those in the line take the
//   slots given up to them. With none in its grace, a newcomer is refused;
// - a new picture is made only while fewer than half the HTTP slots hold answers still going
//   out, so the slots held by answers, which are not given up, never leave a newcomer none;
//   a request waits for its new picture at most Limits::pictureWaitMs, then is answered that
//   the server is busy (503);
// - at most Limits::httpAnswersPerTurn HTTP answers are made in a turn (the oldest request
//   first); an answer that makes a new picture (milliseconds of work for a large one, which no
//   turn can share out) is charged by the processor time it took, and the next such answer
//   waits, while the others pass it, until the server's time since paid for it at
//   Limits::pictureTimeShare, so a flood of new pictures takes at most that share of the
//   server's time and stalls no turn for more than one picture's making. An HTTP answer goes out at most Limits::httpWritePerTurn bytes a turn, as its
//   socket takes them (all HTTP answers together at most Limits::httpWriteAllPerTurn, shared
//   out as the game connections' bytes are, so a small page passes a picture);
// - a game connection whose peer vanished (its machine or link gone, so no close ever comes)
//   is ended as a drop once nothing was heard from it (data or acknowledgement, as the kernel
//   says) for Limits::peerTimeoutSeconds, whatever it was sent meanwhile: with nothing of its
//   own in flight, its socket's keep-alive probes go unanswered that long; with something in
//   flight, the server looks itself, at the last thing heard and the time-out (the socket's
//   own send time-out counts from the send, and so would run up to twice as long). A peer
//   that answers but reads nothing that long while what it is sent waits behind its full
//   window is ended too, as reading too slowly;
// - the caps are taken down at start to what the descriptor limit holds, leaving the HTTP
//   line places of its own (FitCapsToDescriptors), so a full server can always accept a
//   newcomer and free a slot for him (a limit that leaves no slot at all stops the server at start); should accept still fail for want of descriptors or memory, the listening
//   sockets are left out of poll for Limits::acceptPauseMs instead of waking it at once,
//   again and again.
//
// Asleep when nothing happens: poll waits for a socket or the next timer (a login's or an
// HTTP request's time-out, the accept pause, each lobby's shot clocks and frozen strikers'
// grace, the first look at a quiet peer to fall due), with no time-out of its own; with nobody
// connected it waits for a connection. The looks at quiet peers are kept in the order they
// fall due, and the turn one wakes takes with it those due within half the silence to come,
// so the looks planned by a burst of answers (a crowd's logins) cost a turn or two, not one
// each.
//
// poll, not epoll: with the most connections the server takes (256 game and 32 HTTP ones),
// building the descriptor list and one poll took 37-58 microseconds a turn on the machine
// these were set on (epoll_wait: under 1, but every change of what a socket waits for is a
// call of its own), against 1-4 ms of work in a turn under load; and an idle server takes no
// turns at all.
#include "DevServer.h"
#include "GatewayPage.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <signal.h>
#include <string>
#include <utility>
#include <vector>

struct PosixServerLimits {
    std::size_t readPerTurn = 64u << 10;
    std::size_t maxPendingOutput = 8u << 20;
    int maxConnections = 256;  // game connections
    // A game connection whose peer answers nothing for this long, in seconds, is ended as a
    // drop: neither the keep-alive probes sent after half of it in silence, nor what it is
    // sent, were acknowledged, so its machine or its link is gone (KeepAliveOf gives the
    // socket's timers). A peer that acknowledges but reads nothing that long while what it is
    // sent waits behind its full window is ended too, as too slow a reader: the kernel counts
    // that wait as unacknowledged. At least 1.
    int peerTimeoutSeconds = 30;
    // New connections taken on one port in a turn; the rest wait in the port's queue.
    int acceptsPerTurn = 32;
    std::int64_t loginTimeoutMs = 30000;
    std::int64_t acceptPauseMs = 250;
    int maxHttpConnections = 32;
    std::int64_t httpTimeoutMs = 10000;
    // A request head is whole this long after its first byte, or its connection goes.
    std::int64_t httpHeadTimeoutMs = 5000;
    // A silent HTTP connection keeps its slot from a newcomer this long.
    std::int64_t httpSilentGraceMs = 1000;
    // HTTP newcomers that wait, accepted and unread, for a slot to be given up (see the header),
    // at most; the descriptor limit may leave fewer (FitCapsToDescriptors), and with none they
    // wait in the port's queue.
    int httpLine = 64;
    // A request waits this long for its new picture, then is told the server is busy.
    std::int64_t pictureWaitMs = 10000;
    // A strike runs the server's copy of the table to rest: a millisecond or two each.
    int strikesPerTurn = 1;
    // The work of one turn, all connections together, in bytes of output made, and what a
    // message and a strike cost besides their output. On the machine these were set on, a
    // megabyte of chat made and written to loopback took about 1 ms and a strike (a full
    // rack's break run to rest) about 1.8 ms: a turn holds a megabyte of output, or two
    // strikes, or one and half a megabyte, 1 to 4 ms of work, and a chat line waits a turn
    // or two at most.
    std::size_t workPerTurn = 1u << 20;
    std::size_t messageWork = 1024;
    std::size_t strikeWork = 512u << 10;
    // Bytes written to game connections in one turn, all together.
    std::size_t writePerTurn = 2u << 20;
    // What one connection's messages make each of the others take: the bytes of the frames
    // they sent to the others (once for each reader), over the other users of its lobby. At
    // most othersPerSecond of it on average, and othersBurstSeconds of that rate ahead at
    // once (32 KB at the default); past that its input waits, unread, until the time since
    // paid for it. A guest's table joins and exits (some 35 bytes each, to everyone) pass at
    // about 230 a second, long chat lines to the lobby at 15; a game's messages reach its
    // table alone and cost the table's share of the room. An administrator's messages (his
    // kicks, broadcasts and chat) are not charged. 0: no such bound.
    std::size_t othersPerSecond = 8u << 10;
    double othersBurstSeconds = 4;
    // What all the connections of a lobby together may make each reader take, a second, in
    // connections' worth of othersPerSecond (32 KB at the default): when more owe the others
    // than this leaves each othersPerSecond, it is shared evenly among those who owe (and the
    // burst, being the same time, shrinks with it), so forty floods together pass no more than
    // one room's worth. An honest user owes nothing most of the time and keeps his burst.
    // Both follow othersPerSecond, so a higher one is never stricter. 0: no such bound.
    int roomShares = 4;
    // The largest picture takes milliseconds to make.
    int httpAnswersPerTurn = 2;
    // The share of the server's time new pictures may take: a new picture is charged by the
    // processor time it took (a 724 x 724 one took about 13 ms on the machine these were set
    // on), and the next new one waits until the time since paid for it at this share. 0: no
    // such bound.
    double pictureTimeShare = 0.25;
    // Bytes of HTTP answers written in a turn: to one connection, and to all of them.
    std::size_t httpWritePerTurn = 64u << 10;
    std::size_t httpWriteAllPerTurn = 256u << 10;
};

class PosixServer {
public:
    using Limits = PosixServerLimits;

    // A lobby beside the main one: its own room on its own port, listed on the gateway page.
    struct Lobby {
        std::string name, description;
        bool locked = false;  // only administrators may log in
        int maxUsers = 64;    // logins past this many are refused as from a full lobby
    };

    PosixServer(DevServer::Options options, DevServer::LogFn log, Limits limits = {});
    ~PosixServer();
    PosixServer(const PosixServer&) = delete;
    PosixServer& operator=(const PosixServer&) = delete;

    // Port 0 takes a free port. A negative httpPort follows the game port: the port after
    // the one bound, or a free one when that is taken. False, with `error` set, when a port
    // cannot be bound.
    bool Listen(int gamePort, int httpPort, std::string& error);
    // Another lobby on a free port of its own; after Listen. False, with `error`, when no port
    // can be bound.
    bool AddLobby(const Lobby& lobby, std::string& error);
    int gamePort() const { return gamePort_; }
    // Every lobby's port, the main one first.
    std::vector<int> lobbyPorts() const;
    int httpPort() const { return httpPort_; }
    // Takes the connection caps down so that they fit the process's descriptor limit
    // (RLIMIT_NOFILE) beside the descriptors open now (the listening sockets, the standard
    // streams, whatever else it holds) and the one a newcomer is accepted on before a full
    // server frees a slot: a login then always comes to a slot given up in order, never to a
    // server that cannot accept. After Listen and AddLobby. The line that says so, or nothing
    // when the caps fit as they are.
    struct FittedCaps {
        std::string line;
        // The limit leaves no slot at all for game connections, or for HTTP ones, where the
        // caps asked for some: the server could serve nobody of that kind, and the line says
        // so instead (with the limit that would do).
        bool noSlot = false;
    };
    // The HTTP line keeps HttpLineNeeded places (the caps come down further for them), and
    // what the limit leaves besides the caps goes to it too, up to Limits::httpLine; the line
    // says so whenever it is shorter than asked.
    std::optional<FittedCaps> FitCapsToDescriptors();
    // The places the HTTP line keeps beside `http` slots, of the `httpLine` asked for: half as
    // many as the slots, so that a flood of one address's silent connections never keeps
    // another address out by filling the port's queue (with one slot, none: the limit that
    // serves anybody at all stays as low as it was).
    static int HttpLineNeeded(int httpLine, int http);
    // The caps, game and HTTP, that `room` descriptors hold: as given when they fit, else that
    // room shared between them as they were (each keeps one while there is room for it, the
    // game connections first).
    static std::pair<int, int> CapsWithin(int game, int http, long room);
    // The timers a game connection's socket is given for a peer time-out of `seconds` (taken as
    // at least 1): keep-alive probes after `idle` seconds of silence, then every `interval`, at
    // most `count` of them, and what is sent may go unacknowledged (or unread behind a closed
    // window) for `unackedMs`, which also ends the probing once that long passed without a
    // word from the peer. The kernel looks again each interval, so the connection ends at the
    // first look past the time-out: at the time-out itself, or a second after it.
    // While something is in flight the kernel sends no probes and counts from the send, so
    // the server looks itself: `silentMs` with nothing heard ends the peer. That is the
    // time-out, or half a second more where the first probe goes out at the time-out itself
    // (a second), so that an honest peer's answer to it is in before the look.
    struct KeepAlive {
        int idle = 0, interval = 0, count = 0;
        unsigned unackedMs = 0;
        unsigned silentMs = 0;
    };
    static KeepAlive KeepAliveOf(int seconds);
    const Limits& limits() const { return limits_; }

    // One round of poll(), waiting at most timeoutMs (a negative one: as long as no timer
    // runs out), and at once when work waits from the last turn.
    void RunOnce(int timeoutMs);
    // Until `stop` becomes non-zero (a signal handler sets it). SIGINT and SIGTERM are held
    // back but while poll waits, so a stop is never missed by a wait without a time-out.
    void Run(const volatile std::sig_atomic_t& stop);

    DevServer& server() { return *lobbies_.front().server; }
    DevServer& server(std::size_t lobby) { return *lobbies_.at(lobby).server; }
    // Open connections, game and HTTP.
    std::size_t connectionCount() const { return sockets_.size(); }
    // What waits to be written: to one connection (by id, in the order they were accepted),
    // and to all of them, each buffer counted once however many queues hold it.
    std::size_t unsentTo(int id) const;
    std::size_t heldOutput() const;
    // The work done in the last turn, in Limits::workPerTurn's units, and the strikes.
    std::size_t lastTurnWork() const { return lastTurnWork_; }
    int lastTurnStrikes() const { return lastTurnStrikes_; }
    // Looks at quiet peers planned and not yet taken (one at most for each game connection).
    std::size_t plannedLooks() const { return looks_.size(); }
    // Run after each poll returns, before anything it found is handled: what a test's peer
    // does from there is what a peer did in the moment between the poll and the server's
    // handling (a request that comes just after the poll found its connection silent).
    void setAfterPoll(std::function<void()> hook) { afterPoll_ = std::move(hook); }
    // HTTP newcomers waiting in the server's line for a slot.
    std::size_t httpLineLength() const { return httpLine_.size(); }
    // How long poll may wait now: -1 for as long as it likes (no timer runs), 0 when work
    // waits from the last turn.
    int WaitMs() const;

private:
    // A piece of output: a frame (or an HTTP answer), perhaps shared with other queues, and
    // how much of it this queue has written.
    struct Chunk {
        DevServer::Frame bytes;
        std::size_t at = 0;
    };
    using Clock = std::chrono::steady_clock;
    struct Socket {
        int fd = -1;
        bool http = false;
        bool closing = false;  // close once the output is written
        bool answerDue = false; // HTTP: the request head is whole and waits for its answer
        // The peer closed its side: what it sent before is still handled, then it goes.
        bool peerClosed = false;
        std::size_t lobby = 0; // the lobby of a game connection
        std::uint64_t acceptedTurn = 0;  // the turn it was accepted in
        std::string address;   // the peer's
        // lastActive: the last byte read or written; while an HTTP request waits for its
        // answer (answerDue, nothing read or written), when its head became whole.
        Clock::time_point opened, lastActive;
        std::optional<Clock::time_point> firstByte;  // HTTP: the request's first byte came
        std::vector<std::uint8_t> in;  // HTTP: the request head so far
        std::deque<Chunk> out;
        std::size_t unsent = 0;
        // The last write found its socket full: what waits for it, waits on the peer.
        bool peerFull = false;
        // A game connection with something in flight to its peer: when the server looks at
        // how long nothing was heard from the peer (EndVanishedPeers).
        std::optional<Clock::time_point> peerLookAt;
        // When the peer was last heard from, as that look was planned: the look falls due the
        // silence's time after it.
        Clock::time_point heardAtLook{};
        // Work done for this connection, against which the turn's is shared out.
        std::uint64_t work = 0;
        // What its messages made the others take is paid for by the time until then (see
        // Limits::othersPerSecond).
        Clock::time_point othersPaidUntil{};
        int strikesThisTurn = 0;
    };

    struct Served {
        Lobby lobby;
        std::unique_ptr<DevServer> server;
        int fd = -1, port = 0;
    };
    std::unique_ptr<DevServer> MakeServer(DevServer::Options options);
    // The gateway page's rows, one per lobby.
    std::vector<GatewayPage::Lobby> PageLobbies() const;
    DevServer& ServerOf(const Socket& s) { return *lobbies_.at(s.lobby).server; }

    // One turn, poll waiting as RunOnce says and with `mask` as the signal mask meanwhile.
    void Turn(int timeoutMs, const sigset_t* mask);
    void Accept(int listenFd, bool http, std::size_t lobby = 0);
    // A connection accepted from `address` takes its slot.
    void Open(int fd, bool http, std::size_t lobby, const std::string& address);
    // An HTTP newcomer waiting for a slot, accepted in `turn`; `spoke`: its first bytes came.
    struct Waiting {
        int fd = -1;
        std::string address;
        std::uint64_t turn = 0;
        bool spoke = false;
        Clock::time_point accepted{};
    };
    // An HTTP newcomer: a slot if one is free or may be given up to it; else the line while
    // newcomers wait (HttpAcceptWaits); else refused.
    void AdmitHttp(const Waiting& w);
    // The HTTP line, in its order of service: each takes a slot if it may, waits on while
    // newcomers wait, and is refused otherwise.
    void ServeHttpLine();
    // A newcomer joins the HTTP line; a full one turns away first a silent one of the address
    // holding the most (see the header).
    void JoinHttpLine(const Waiting& w);
    // The HTTP line is full, and nobody in it may be turned away for a newcomer from an address
    // holding nothing (each in it spoke, is not watched yet, or is in its grace and of an
    // address holding one place): newcomers wait in the port's queue. Watched: the silent ones
    // accepted before turn `watchedBefore` (the coming poll watches those of this turn too).
    bool HttpLineTakesNobody(Clock::time_point now, std::optional<std::uint64_t> watchedBefore = {}) const;
    // The place in the HTTP line that a newcomer from `address` takes (see the header);
    // nothing when nobody in it may give way.
    std::optional<std::size_t> HttpLinePlaceToGive(const std::string& address, Clock::time_point now,
                                                   std::optional<std::uint64_t> watchedBefore = {}) const;
    // A silent one in the line has waited out its grace (Limits::httpSilentGraceMs).
    bool HttpLinePastGrace(const Waiting& w, Clock::time_point now) const;
    // When the first silent one in the line still in its grace comes out of it.
    std::optional<Clock::time_point> HttpLineGraceEnds(Clock::time_point now) const;
    // The HTTP slots and line places each address holds.
    std::map<std::string, int> HttpPlacesByAddress() const;
    // The slots and the line places `address` holds.
    int HttpHeldBy(const std::string& address) const;
    // Closes a connection Accept will not take (past its cap); a game connection is told why
    // first, as a refused login: the server is full.
    void Refuse(int fd, bool http, std::size_t lobby);
    // The HTTP slots are all taken: the slot a newcomer from `address` may take, given up
    // with a log line; false when none may be.
    bool MakeRoomForHttp(const std::string& address, bool spoke = false);
    // The connection MakeRoomForHttp would take the slot of for a newcomer from `address`
    // (one that holds none: ""), and what it was doing; nothing when none may give it up. When
    // the newcomer's request came (`spoke`), a silent one in its grace may go too, once a turn
    // has read it and found nothing.
    std::optional<std::pair<int, std::string>> HttpSlotToGive(const std::string& address, bool spoke = false) const;
    // The request whose new picture AnswerHttp makes next, if any waits.
    std::optional<int> NextPicture() const;
    // The game slots are all taken: the oldest silent connection gives its slot up (failing
    // that, a held login: see the header), with a log line; false when every one is logged in.
    bool MakeRoomForGame();
    // The connection MakeRoomForGame would take the slot of, and why; nothing when none may
    // give it up.
    std::optional<std::pair<int, std::string>> GameSlotToGive() const;
    // A game connection accepted in this turn is open: no turn has read it yet.
    bool AcceptedThisTurn() const;
    // When the first silent HTTP connection still in its grace (Limits::httpSilentGraceMs)
    // comes out of it; nothing when none is.
    std::optional<Clock::time_point> HttpGraceEnds(Clock::time_point now) const;
    // The HTTP slots are all taken and none may be given up, but a silent newcomer in its
    // grace holds one: newcomers wait in the port's queue until it is read or its grace ends.
    bool HttpAcceptWaits(Clock::time_point now) const;
    // The refusal of a full server, written to a game connection about to be closed.
    void TellFull(int fd, std::size_t lobby);
    void ReadFrom(int id);
    // Handles the input waiting on the game connections, as far as the turn's work goes.
    void Serve();
    void Queue(Socket& s, DevServer::Frame bytes);
    // Writes at most `budget` bytes of what waits for that connection; what was written. The
    // connection may be gone afterwards (a failed write).
    std::size_t WriteTo(int id, std::size_t budget);
    void WriteAll();
    void Drop(int id, const std::string& why);
    // Why a read or write (`call`) on that socket failed with `error`, for the drop's log line.
    std::string SocketError(const Socket& s, const char* call, int error) const;
    // The drop's line for a peer that nothing was heard from for the time-out.
    std::string VanishedLine() const;
    // Something was written to that game connection: unless a look is due already, the server
    // looks when the time-out since the last thing heard from its peer runs out.
    void LookAtPeerLater(int id, Socket& s, Clock::time_point now);
    // Plans that connection's look at `when`, or none.
    void PlanLook(int id, Socket& s, std::optional<Clock::time_point> when);
    // Ends the game connections whose peers nothing was heard from for the time-out, of those
    // whose look is due; the others are looked at again when theirs would run out, while
    // something is in flight to them.
    void EndVanishedPeers();
    void DropSilentLogins();
    void DropIdleHttp();
    // The oldest HTTP requests waiting, as many as a turn answers.
    void AnswerHttp();
    // That connection's request would make a new picture, and the last ones are not paid for,
    // or half the HTTP slots hold answers still going out (MostAnswersInFlight).
    bool PictureWaits(const Socket& s, Clock::time_point now) const;
    // HTTP answers made and not yet written whole, and how many may be before a new picture
    // waits: pictures made faster than their askers take them would hold every slot, none of
    // them to be given up, while the askers are still reading.
    int AnswersInFlight() const;
    int MostAnswersInFlight() const;
    // That connection's whole request asks for a new picture.
    static bool AsksNewPicture(const Socket& s);
    // Connections open now, HTTP or game.
    int OpenCount(bool http) const;
    // A game connection that has not logged in, and whose login waits on nobody but its peer.
    bool LoginTimeRuns(int id, const Socket& s) const;
    // A game connection whose input waits for a later turn is not read meanwhile.
    bool Reads(int id, const Socket& s) const;
    // What that connection made the others take is not paid for yet: its input waits until
    // OthersPaidAt.
    bool OwesOthers(const Socket& s, Clock::time_point now) const { return now < OthersPaidAt(s); }
    Clock::time_point OthersPaidAt(const Socket& s) const;

    DevServer::LogFn log_;
    Limits limits_;
    DevServer::Options options_;  // the main lobby's; the others derive theirs from it
    std::vector<Served> lobbies_;  // the main lobby first
    int gameFd_ = -1, httpFd_ = -1;
    int gamePort_ = 0, httpPort_ = 0;
    std::map<int, Socket> sockets_;  // by connection id
    // HTTP newcomers accepted and waiting for a slot, in their order.
    std::deque<Waiting> httpLine_;
    // Those the full line turned away in this turn, by address: logged once a turn.
    std::map<std::string, int> turnedAway_;
    int nextId_ = 1;
    // The looks at quiet peers planned (Socket::peerLookAt), in the order they fall due: a turn
    // takes only those due, so however many connections wait for theirs, one look costs its
    // own connection alone.
    std::set<std::pair<Clock::time_point, int>> looks_;
    // Turns taken so far.
    std::uint64_t turn_ = 0;
    std::function<void()> afterPoll_;
    // Accepting waits until then after a failure for want of resources.
    Clock::time_point acceptPausedUntil_{};
    bool acceptPaused_ = false;
    // The least work done of the connections served lately: one whose input was all handled
    // starts again from here, so idling banks no claim on a later turn.
    std::uint64_t workClock_ = 0;
    std::size_t lastTurnWork_ = 0;
    int lastTurnStrikes_ = 0;
    // The new pictures made so far are paid for by the server's time until then.
    Clock::time_point picturesPaidUntil_{};
};
