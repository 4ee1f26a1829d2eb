#pragma once
// FlowFixture: a whole client logged in as a guest (ShellFixture), with the test as its game
// server. Server messages go straight into the protocol object (Shell::Receive), already
// past the transport; what the client sends is read back from an in-memory connection.
// The table screen is made ready the way the 3D view makes it ready, so the buffered table
// messages flow as they do in play.
//
// The local player is "Me" (his guest uid); two other users are in the room: "2002" Bob and
// "3003" Cat.
#include "support/ShellFixture.h"
#include "support/TraceCapture.h"

#include "proto/FrameCodec.h"
#include "proto/Message.h"
#include "proto/GameMessages.h"
#include "proto/RoomMessages.h"
#include "proto/TableMessages.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CGameCtrl;
class CTable;
class Console;
class TableViewCtrl;
class MemoryLink;
struct TableContext;
struct User;

namespace flowtest {

using Bytes = std::vector<std::uint8_t>;

Bytes i32(std::int32_t v);
Bytes f32(float v);
Bytes str(const std::string& text);
Bytes concat(std::initializer_list<Bytes> parts);

// The first n bytes of a message's fields: the message cut short.
inline Bytes cut(const Bytes& fields, std::size_t n) { return Bytes(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(n)); }

// A message's fields as its protocol type writes them.
template <class Body>
Bytes fieldsOf(const Body& body) {
    MyByteArray m;
    body.Write(m);
    return m.bytes();
}

// A user's record as the server sends it after a change of his cash: the record the client
// holds of him, with that cash.
proto::UserRecord recordWithCash(const User& u, std::int32_t vcash);

// The fields of a table-details message (166), server defaults for a quiet 8-ball table.
struct Details {
    std::int32_t table = 4, rackIdx = 0, practice = 0, callShots = 0, raceTo = 1, racksP1 = 0, racksP2 = 0,
                 gameType = 0, turn1P = 1, start1 = 0, start2 = 0;
    std::string seat1 = "empty", seat2 = "empty", host = "empty", name1 = "empty", name2 = "empty";
    std::int32_t simEnd = 0, setupChanged = 0, bet = 10;
    Bytes fields() const;
};

// One player's block of a game-over message; uid "null" writes no block.
struct PlayerResult {
    std::string uid = "null", name;
    std::int32_t rating = 1200, vcash = 0, runouts = 0, streak = 0, wins = 0, losses = 0, highestStreak = 0,
                 level = 1, level_progress = 0, dailyRunouts = 0;
};

struct GameOver {
    std::int32_t table = 4, winSeat = 0, conceded = 0, runout = 0, racksP1 = 1, racksP2 = 0, raceTo = 1,
                 rackIdx = 7, turn1P = 1;
    PlayerResult p1, p2;
    Bytes fields() const;
};

class FlowFixture : public ShellFixture {
protected:
    static constexpr std::int32_t TABLE = 4;
    static inline const std::string BOB = "2002";
    static inline const std::string CAT = "3003";

    void SetUp() override;
    void TearDown() override;
    // The stage the client starts on; a derived fixture may set another before SetUp.
    int stageWidth = 950, stageHeight = 700;
    // The help a player without wins gets on joining a table lies over the table's top; a
    // fixture whose tests work the table by the pointer sets this, and joinAsSeat closes the
    // help by its cross as that player would.
    bool closeHelpOnJoin = false;
    // The client afresh on a window of w x h, logged in, in the lobby, closing the help on
    // each join.
    void reopenAt(int w, int h);

    // -- the server's side ---------------------------------------------------------------------
    // The protocol's fixed message code, as the client's protocol object holds it.
    static std::int32_t code();
    void receive(std::int32_t id, const Bytes& fields);
    void receive(std::int32_t id, const Bytes& fields, std::int32_t code);
    static Bytes joinFields(const std::string& uid, std::int32_t table, std::int32_t seat, const std::string& host,
                            std::int32_t start1 = 0, std::int32_t start2 = 0);
    static Bytes pressFields(std::int32_t table, std::int32_t seat, std::int32_t turn1P, std::int32_t state,
                             std::int32_t rackIdx);
    static Bytes cueBallFields(std::int32_t table, float x, float y);
    // A relayed strike of the cue ball from where it lies (qx, qy) towards (px, py), with no
    // spin and no aiming error, and an error factor of 1.
    static Bytes strikeFields(std::int32_t table, std::int32_t simEndIdx, float px, float py, float qx, float qy,
                              float power);
    // Bob's strike as the server relays it and as it is received: the cue ball sent along the
    // angle (degrees) at the power, with no aiming error. Fails the test where it is not replayed.
    void relayStrike(std::int32_t simEndIdx, float degrees, float power);

    // A balls message of the table from the play controller's own balls as they are now.
    Bytes ballsFields(std::int32_t table, std::int32_t rulesFlag, std::int32_t turn1P, std::int32_t simEndIdx = 1,
                      std::int32_t domino = -1) const;

    // The server ends the connection, as a server that goes away does.
    void serverClosesConnection();
    // The way back from a lost connection: the player clicks the cover, the connection it asks
    // for is taken and the server answers the login as it answers a guest who comes back (his
    // uid and name); frames after each step apply it. Fails the test where the cover is missing
    // or the click asked for no connection.
    void wayBack();

    // The payloads the client sent since the last call (the send queue drained first).
    std::vector<Bytes> sent();
    // The ids of those payloads.
    std::vector<std::int32_t> sentIds();
    // Those of one id, read as its message type (the others dropped).
    template <class Body>
    std::vector<Body> sentOf(std::int32_t id) {
        std::vector<Body> out;
        for (const Bytes& p : sent()) {
            MyByteArray m(p);
            if (proto::Header::Read(m).id == id) out.push_back(Body::Read(m));
        }
        return out;
    }
    // The chat lines as "text|colour", every line since the start.
    std::vector<std::string> chat() const;
    bool chatHas(const std::string& line) const;
    // The match's standing lines ("Me -> Rating: ..."), from chat line `from` on.
    std::vector<std::string> standingLines(std::size_t from = 0) const;
    // A game over at this table between me (seat 0, "Me") and Bob (seat 1, "Bob"): `winSeat`
    // wins at racksP1 : racksP2 in a race to `raceTo`, and breaks rack 9 next.
    GameOver overWithBob(std::int32_t winSeat, std::int32_t racksP1, std::int32_t racksP2, std::int32_t raceTo) const;

    // -- scenarios -----------------------------------------------------------------------------
    // The client started afresh, its window then resized to width x height as a player would
    // (nothing when that is the start size): a test that takes pictures at several sizes.
    void restartAt(int width, int height);
    // The server's details of the table: the local player alone in seat 0 and its host, the
    // balls at rest, in practice or not; two frames apply them.
    void practiceDetails(std::int32_t practice = 1);
    // The local player joins the table (seat -1 watches) and the join is applied, with both
    // opponents where given: Bob in seat 0 or 1 as asked.
    void joinAsSeat(std::int32_t seat, std::optional<std::int32_t> bobSeat = std::nullopt);
    // The host (Bob) sets the table's game; the details keep the seats as they stand.
    void setGameType(std::int32_t gameType);
    // Both seated players press Start: the game begins with that rack index.
    void startGame(std::int32_t rackIdx = 5, bool seat0Breaks = true);
    // A game of 9-ball under way at the table, the local player in seat 0 against Bob, the
    // host who set it up.
    void nineBallGame();
    // Seated in seat 0 against Bob, the local player starts and wins at once: the server's game
    // over of a race to 1 won by seat 0, the local player at level 5 with 150 points of it;
    // thirty frames apply it (the match's end opens the how-to-play pop-up).
    void winMatch();
    void frames(int n = 1) { step(n); }

    // The rack a play controller of its own builds from that rack index: what every client
    // of the table must have built.
    static std::array<std::int32_t, 15> rackOf(std::int32_t rackIdx, std::int32_t gameType);

    // The program's table-screen context: the local player, the shell, the table screen and
    // the registry the client made, set and read through it.
    static TableContext& ctx();
    CGameCtrl& game() const;
    Console& console() const;
    TableViewCtrl& tableView() const;
    CTable& table(std::int32_t idx = TABLE) const;
    User& me() const;
    const std::string& myUid() const;

    TraceCapture trace;

private:
    void makeTableReady();
    std::shared_ptr<MemoryLink> link_;
    // What the client wrote, cut back into payloads as a server would.
    std::unique_ptr<proto::FrameReader> sentFrames_;
    std::size_t readUpTo_ = 0;
};

} // namespace flowtest
