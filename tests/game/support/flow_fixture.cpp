/*
 * Drives a logged-in client with hand-built server messages and reads back what the client sends.
 * Small byte builders are joined into message bodies; receive() puts the message id and session
 * code in front and hands the result straight to the client's shell. The answers land in a memory
 * link, from which sent() cuts payloads starting at a remembered position, so each payload is
 * handed out once. The helpers reach the client through the Main globals, so SetUp must have
 * succeeded first. Game helpers build on one another: join the table, set the game type, then
 * press start for both seats.
 */
#include "support/flow_fixture.h"

#include "comms/support/MemoryLink.h"

#include "app/Main.h"
#include "base/Settings.h"
#include "chat/CMessageCtrl.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "game/CGameCtrl.h"
#include "game/CRulesCtrl.h"
#include "game/CTableCtrl.h"
#include "session/Profile.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "sim/HeadlessHost.h"
#include "ui/CCommonCtrl.h"
#include "view/display3D/CRender3D.h"

#include <cstring>

namespace flowtest {

// The most significant byte goes first: 258 becomes 00 00 01 02. Shifting the unsigned copy keeps
// negative values well defined, so -1 becomes FF FF FF FF.
Bytes i32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u >> 24), static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u)};
}

// memcpy takes the bit pattern without breaking the aliasing rules, and i32 then orders the bytes:
// 1.0f goes out as 3F 80 00 00.
Bytes f32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return i32(static_cast<std::int32_t>(bits));
}

Bytes str(const std::string& text) {
    Bytes out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Nothing in the bytes names a field, so position alone tells them apart. Leaving one out or
// swapping two shifts or changes what a reader gets for the rest.
Bytes Details::fields() const {
    return concat({i32(table), i32(rackIdx), i32(practice), i32(callShots), i32(raceTo), i32(racksP1), i32(racksP2),
                   i32(gameType), i32(turn1P), i32(start1), i32(start2), str(seat1), str(seat2), str(host), str(name1),
                   str(name2), i32(simEnd), i32(setupChanged), i32(bet)});
}

// The length varies: a uid of "null" sends that one string and nothing else, while a real player
// sends two strings and ten integers. In GameOver the second block starts wherever the first one
// ends.
static Bytes block(const PlayerResult& p) {
    if (p.uid == "null") return str("null");
    return concat({str(p.uid), str(p.name), i32(p.rating), i32(p.vcash), i32(p.runouts), i32(p.streak), i32(p.wins),
                   i32(p.losses), i32(p.highestStreak), i32(p.level), i32(p.level_progress), i32(p.dailyRunouts)});
}

Bytes GameOver::fields() const {
    return concat({i32(table), i32(winSeat), i32(conceded), i32(runout), i32(racksP1), i32(racksP2), i32(raceTo),
                   i32(rackIdx), i32(turn1P), block(p1), block(p2)});
}

namespace {
// Only name, index and uid differ between the users; the statistics are the same for each, so a
// test cannot tell users apart by them.
void addUser(Users& users, const std::string& name, int idx, const std::string& uid) {
    users.AddUser(name, idx, uid, -1, -1, 1200, 5000, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x10001, 1200, 0, 0, 0, 1, 1);
}

// The reverse of i32. Each high byte is widened to unsigned before its shift, because a byte of
// 0x80 or more shifted by 24 as an int would run into the sign bit. There is no bounds check: the
// caller must have four bytes from `at` on.
std::int32_t readInt(const Bytes& b, std::size_t at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
                                     static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3]);
}
} // namespace

void FlowFixture::SetUp() {
    ShellFixture::SetUp();
    startClient(950, 700);
    ASSERT_TRUE(loginAsGuest());
    ASSERT_TRUE(Main::clientShell && Main::tableCtrl && Main::gameCtrl && Main::commonCtrl);

    // The connection the client sends on: accepted at once, read back by sent().
    link_ = std::make_shared<MemoryLink>();
    readUpTo_ = 0;
    Main::clientSocket = MySocket::create(link_, "127.0.0.1", 1722);
    link_->accept();

    Shell& shell = *Main::clientShell;
    shell.bLoggedIn = true;
    Users& users = *shell.m_users;
    // The list is rebuilt from nothing so that "Me" is added first; me() relies on finding that
    // user at index 0.
    users.RemoveAllUsers();
    addUser(users, "Me", 1, Main::fbProfileData->fbUID);
    addUser(users, "Bob", 2, BOB);
    addUser(users, "Cat", 3, CAT);
    step();
    // Throws away whatever the set-up made the client send, so a test's first sent() holds only
    // what the test caused.
    sent();
}

void FlowFixture::TearDown() {
    Main::clientSocket.reset();
    link_.reset();
    ShellFixture::TearDown();
}

std::int32_t FlowFixture::code() { return Main::clientShell->mSG_CODE; }

void FlowFixture::receive(std::int32_t id, const Bytes& fields) { receive(id, fields, code()); }

// The payload goes to the shell directly and not through link_, so it carries no length header and
// no frame runs here. Effects that wait for a frame need a step() afterwards. Passing a code other
// than code() lets a test send a message with a foreign session code.
void FlowFixture::receive(std::int32_t id, const Bytes& fields, std::int32_t code) {
    MyByteArray payload(concat({i32(id), i32(code), fields}));
    Main::clientShell->Receive(payload);
}

Bytes FlowFixture::joinFields(const std::string& uid, std::int32_t table, std::int32_t seat, const std::string& host,
                              std::int32_t start1, std::int32_t start2) {
    return concat({str(uid), i32(table), i32(seat), str(host), i32(start1), i32(start2)});
}

Bytes FlowFixture::pressFields(std::int32_t table, std::int32_t seat, std::int32_t turn1P, std::int32_t state,
                               std::int32_t rackIdx) {
    return concat({i32(table), i32(seat), i32(turn1P), i32(state), i32(rackIdx)});
}

Bytes FlowFixture::cueBallFields(std::int32_t table, float x, float y) {
    return concat({i32(table), str("all"), f32(x), f32(y)});
}

// Ball states are read from the client's own console, so the report describes the table exactly as
// the client has it at this moment, with positions narrowed to float.
Bytes FlowFixture::ballsFields(std::int32_t table, std::int32_t rulesFlag, std::int32_t turn1P,
                               std::int32_t simEndIdx, std::int32_t domino) const {
    const Console& c = console();
    const CRulesCtrl& rules = *Main::tableCtrl->rulesCtrl;
    // The last header field depends on the rules: type 0 sends the first player's spots, other
    // types the next ball. Seven four-byte values then follow per ball, so 16 balls add 448 bytes.
    Bytes out = concat({i32(simEndIdx), i32(0), i32(table), i32(1), i32(rulesFlag), str("all"), i32(c.ball_count),
                        i32(turn1P), i32(domino), i32(rules.RulesType() == 0 ? rules.GetP1Spots() : rules.GetNextBall())});
    for (std::int32_t i = 0; i < c.ball_count; ++i) {
        const Ball& b = *c.balls[static_cast<std::size_t>(i)];
        out = concat({out, i32(i), i32(b.m_colour), i32(b.m_flags), i32(b.m_hitCushion), i32(b.m_InsidePocketIdx),
                      f32(static_cast<float>(b.m_P.x)), f32(static_cast<float>(b.m_P.y))});
    }
    return out;
}

std::vector<Bytes> FlowFixture::sent() {
    step(6);  // the send queue leaves one frame per 30 ms tick
    std::vector<Bytes> out;
    const Bytes& w = link_->written;
    std::size_t at = readUpTo_;
    // The length in front counts the eight-byte header too: a frame of length 20 yields the 12
    // bytes from at + 8 up to at + 20.
    while (w.size() - at >= 8) {
        const auto length = static_cast<std::size_t>(readInt(w, at));
        // A length below eight is no valid frame, and zero would keep the loop in place for ever.
        // A frame that has not fully arrived stays unread, and the next call starts at it again.
        if (length < 8 || length > w.size() - at) break;
        out.emplace_back(w.begin() + static_cast<std::ptrdiff_t>(at + 8), w.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    }
    readUpTo_ = at;
    return out;
}

// Uses up the messages as sent() does: a sent() right after this call no longer returns them.
std::vector<std::int32_t> FlowFixture::sentIds() {
    std::vector<std::int32_t> ids;
    for (const Bytes& p : sent()) ids.push_back(readInt(p, 0));
    return ids;
}

std::vector<std::string> FlowFixture::chat() const {
    std::vector<std::string> out;
    for (const auto& l : Main::commonCtrl->messageCtrl->lines()) out.push_back(l.text + "|" + l.colour);
    return out;
}

// The whole entry must match, so the line to look for needs its "|colour" ending.
bool FlowFixture::chatHas(const std::string& line) const {
    for (const auto& l : chat())
        if (l == line) return true;
    return false;
}

void FlowFixture::makeTableReady() {
    // The 3D view reports its context within a few frames of reaching the stage; a backend
    // without one would hold the own join for ever, as the real client does.
    for (int i = 0; i < 30 && !game().GameReady(); ++i) step();
    ASSERT_TRUE(game().GameReady()) << "the table screen never became ready";
}

// Bob's join comes first when he has a seat, and he is then named as host in both messages;
// without him the own player is the host.
void FlowFixture::joinAsSeat(std::int32_t seat, std::optional<std::int32_t> bobSeat) {
    if (bobSeat) receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(BOB, TABLE, *bobSeat, BOB));
    receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(myUid(), TABLE, seat, bobSeat ? BOB : myUid()));
    // A failed ASSERT in there returns only from makeTableReady, so the lines below still run and
    // may report further failures.
    makeTableReady();
    // The own join can sit in the buffer until the table is ready, so up to ten more frames are
    // given for it to be taken out and finished.
    for (int i = 0; i < 10 && (!game().joinTableReceiveBuf.empty() || game().bJoiningTable); ++i) step();
    ASSERT_EQ(game().myTableIdx, TABLE);
    ASSERT_TRUE(game().joinTableReceiveBuf.empty());
}

// The details message carries both seats, so the present occupants are copied into it and a free
// seat is written as "empty". The host is sent as Bob whoever hosted before, and the remaining
// fields keep the defaults of Details.
void FlowFixture::setGameType(std::int32_t gameType) {
    Details d;
    d.gameType = gameType;
    d.seat1 = table().seat1P_uid.value_or("empty");
    d.seat2 = table().seat2P_uid.value_or("empty");
    d.host = BOB;
    receive(proto::mSG_TABLE_DETAILS_RECEIVE, d.fields());
    frames(2);
}

// Both presses carry the same breaker and rack; turn1P is 1 when seat 0 breaks and 0 when seat 1
// does.
void FlowFixture::startGame(std::int32_t rackIdx, bool seat0Breaks) {
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(TABLE, 0, seat0Breaks ? 1 : 0, 1, rackIdx));
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(TABLE, 1, seat0Breaks ? 1 : 0, 1, rackIdx));
    step();
    ASSERT_TRUE(Main::tableCtrl->GameStarted(TABLE));
}

void FlowFixture::nineBallGame() {
    joinAsSeat(0, 1);
    setGameType(1);
    startGame(5);
}

// Racks a console of its own, so a test can learn the expected rack without touching the client's
// table. The host is declared before the console that points to it, and so outlives it.
std::array<std::int32_t, 15> FlowFixture::rackOf(std::int32_t rackIdx, std::int32_t gameType) {
    HeadlessHost host;
    host.gameType = gameType;
    Console c(&host);
    c.Init();
    c.Setup();
    c.ReRack(true, rackIdx, gameType);
    return c.rack;
}

CGameCtrl& FlowFixture::game() const { return *Main::gameCtrl; }
Console& FlowFixture::console() const { return *Main::gameCtrl->console; }
CTable& FlowFixture::table(std::int32_t idx) const { return *Main::tableCtrl->GetTable(idx); }
User& FlowFixture::me() const { return Main::clientShell->m_users->users[0]; }
const std::string& FlowFixture::myUid() const { return Main::fbProfileData->fbUID; }

} // namespace flowtest
