/*
 * Runs a whole client while the test plays its server. What the server says is built as fields,
 * given a header by receive() and handed to the shell; what the client says goes through a socket
 * over link_, and sent() cuts it back into payloads, with readUpTo_ marking how far it has read.
 * SetUp has to succeed before anything else, since the accessors follow pointers it has checked.
 * The scenarios build on each other: a join fills the seats, the details set the game, and only
 * then do the two presses start it. Many effects show only after some frames, so the scenarios
 * step the client themselves.
 */
#include "table/TableViewCtrl.h"
#include "support/flow_fixture.h"

#include "comms/support/MemoryLink.h"
#include "support/TableContextFixture.h"

#include "app/AppCommsHost.h"
#include "app/Areas.h"
#include "app/Main.h"
#include "app/Program.h"
#include "base/Settings.h"
#include "chat/CMessageCtrl.h"
#include "comms/CConnectCtrl.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CTableCtrl.h"
#include "proto/GameMessages.h"
#include "proto/TableMessages.h"
#include "comms/Profile.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "sim/HeadlessHost.h"
#include "app/CCommonCtrl.h"
#include "table/CHelpDlg.h"
#include "view/display3D/CRender3D.h"

#include <cmath>
#include <cstring>

namespace flowtest {

// Copies what the client holds and replaces only the cash, so a test sees no other change. The sex
// is a fixed word, whatever the user is.
proto::UserRecord recordWithCash(const User& u, std::int32_t vcash) {
    proto::UserRecord r;
    r.idx = u.idx;
    r.name = u.name;
    r.uid = u.uid;
    r.sex = "male";
    r.tableIdx = u.tableIdx;
    r.seatIdx = u.seatIdx;
    r.rating = u.rating;
    r.vcash = vcash;
    r.level = u.level;
    r.inventory = u.inventory;
    r.avatarData = u.avatarData;
    return r;
}

// Highest byte first: 4 becomes 00 00 00 04 and -1 becomes FF FF FF FF. The shifts work on the
// unsigned value, so the sign plays no part.
Bytes i32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u >> 24), static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u)};
}

// Sends the bit pattern, not the rounded number: 1.0f goes out as 3F 80 00 00. A plain cast to an
// integer would send 00 00 00 01.
Bytes f32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return i32(static_cast<std::int32_t>(bits));
}

// The text ends with a zero byte, so an empty string still takes one byte.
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

namespace {

// The values fill the protocol struct by position, and neighbouring numbers share a type: a
// swapped pair would compile and reach the client as wrong standings.
std::optional<proto::GameOver::Player> block(const PlayerResult& p) {
    if (p.uid == "null") return std::nullopt;
    return proto::GameOver::Player{p.uid,  p.name,   p.rating,        p.vcash, p.runouts,        p.streak,
                                   p.wins, p.losses, p.highestStreak, p.level, p.level_progress, p.dailyRunouts};
}

} // namespace

// Filled by position like block(); a new field has to go in at the place where proto::TableDetails
// has it.
Bytes Details::fields() const {
    return fieldsOf(proto::TableDetails{table, rackIdx, practice, callShots, raceTo, racksP1, racksP2, gameType, turn1P,
                                        start1, start2, seat1, seat2, host, name1, name2, simEnd, setupChanged, bet});
}

// Players left at their defaults have the uid "null", so such a game over carries neither block.
Bytes GameOver::fields() const {
    return fieldsOf(proto::GameOver{table, winSeat, conceded, runout, racksP1, racksP2, raceTo, rackIdx, turn1P,
                                    block(p1), block(p2)});
}

namespace {
// The 1200, 5000 and 0x10001 match the rating, cash and inventory in wayBack's login answer;
// change them in both places.
void addUser(Users& users, const std::string& name, int idx, const std::string& uid) {
    users.AddUser(name, idx, uid, -1, -1, 1200, 5000, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x10001, 1200, 0, 0, 0, 1, 1);
}
} // namespace

// Also called by restartAt and reopenAt on the same fixture object, so each member must be set
// afresh here and not rely on its initial value. The stage size is read at startClient, which is
// why a derived fixture has to set it earlier.
void FlowFixture::SetUp() {
    ShellFixture::SetUp();
    startClient(stageWidth, stageHeight);
    ASSERT_TRUE(loginAsGuest());
    ASSERT_TRUE(ctx().shell && ctx().tables && ctx().game && Program::commonCtrl);

    // The connection the client sends on: accepted at once, read back by sent().
    link_ = std::make_shared<MemoryLink>();
    // Goes with the new link, whose record starts empty. An offset kept from an earlier client
    // would point past its end in sent().
    readUpTo_ = 0;
    Program::clientSocket = MySocket::create(link_, "127.0.0.1", 1722);
    Program::clientSocket->setContext(&Main::areas->comms->context);
    // Takes the framing values from the socket itself, so it has to follow the socket's creation.
    // A new reader also forgets any bytes of an earlier connection.
    sentFrames_ = std::make_unique<proto::FrameReader>(Program::clientSocket->frameAddend(), Program::clientSocket->maxFrameBytes());
    link_->accept();

    Shell& shell = *ctx().shell;
    shell.bLoggedIn = true;
    Users& users = *shell.m_users;
    // The list is rebuilt so that its contents are known. "Me" goes in first because me() reads
    // users[0].
    users.RemoveAllUsers();
    addUser(users, "Me", 1, myUid());
    addUser(users, "Bob", 2, BOB);
    addUser(users, "Cat", 3, CAT);
    step();
    // Throws away what the client wrote while starting, so a test's first sent() returns only its
    // own messages.
    sent();
}

// The client starts at stageWidth x stageHeight and is resized afterwards, so the resize path is
// exercised; reopenAt instead starts it at the new size.
void FlowFixture::restartAt(int width, int height) {
    TearDown();
    SetUp();
    if (width == stageWidth && height == stageHeight) return;
    backend().resizeWindow(width, height);
    step();
}

void FlowFixture::practiceDetails(std::int32_t practice) {
    Details d;
    d.seat1 = myUid();
    d.host = myUid();
    d.practice = practice;
    d.simEnd = 1;
    receive(proto::mSG_TABLE_DETAILS_RECEIVE, d.fields());
    frames(2);
}

// The factory is static and outlives the fixture. Left set, it would keep this test's link alive
// and hand it to the next test's client.
void FlowFixture::TearDown() {
    CConnectCtrl::socketFactory = {};
    Program::clientSocket.reset();
    link_.reset();
    ShellFixture::TearDown();
}

std::int32_t FlowFixture::code() { return ctx().shell->mSG_CODE; }

void FlowFixture::serverClosesConnection() { link_->peerClose(); }

void FlowFixture::wayBack() {
    ASSERT_TRUE(Program::commonCtrl->mDisconnectCtrl) << "no lost-connection cover to click";
    // Where the connection control makes its socket afresh, it makes it over the same link.
    const std::shared_ptr<MemoryLink> link = link_;
    // Captures its own copy of the link and not the fixture, so the static factory stays valid
    // whatever happens to link_.
    CConnectCtrl::socketFactory = [link](const std::string& host, int port) { return MySocket::create(link, host, port); };
    // Counted before the click, so that exactly one new connection is demanded: none fails, and so
    // do two.
    const int asked = link_->connects;
    pressAt({stage().stageWidth() / 2.0, stage().stageHeight() / 2.0});
    release();
    ASSERT_EQ(link_->connects, asked + 1) << "the cover's click asked for no connection";
    // The connection can be accepted only after the click has asked for it; the two frames then
    // let the client take it up before the login's answer arrives.
    link_->accept();
    frames(2);
    proto::LoginResult answer;
    answer.idx = 1;
    answer.name = "Me";
    answer.uid = myUid();
    answer.rating = 1200;
    answer.vcash = 5000;
    answer.level = 1;
    answer.inventory = 0x10001;
    answer.lobbyName = "Lobby";
    receive(proto::mSG_LOGIN_RESULT, fieldsOf(answer));
    frames(3);
    ASSERT_TRUE(ctx().shell->bLoggedIn) << "the login's answer was not taken";
}

void FlowFixture::receive(std::int32_t id, const Bytes& fields) { receive(id, fields, code()); }

// The overload with a code of its own lets a test send a message whose code differs from the
// client's.
void FlowFixture::receive(std::int32_t id, const Bytes& fields, std::int32_t code) {
    MyByteArray payload = proto::NewMessage(id, code);
    payload.append(fields.data(), fields.size());
    // Writing is done, so the position returns to the start and the shell reads the header first.
    payload.setPosition(0);
    ctx().shell->Receive(payload);
}

Bytes FlowFixture::joinFields(const std::string& uid, std::int32_t table, std::int32_t seat, const std::string& host,
                              std::int32_t start1, std::int32_t start2) {
    return fieldsOf(proto::TableJoin{uid, table, seat, host, start1, start2});
}

Bytes FlowFixture::pressFields(std::int32_t table, std::int32_t seat, std::int32_t turn1P, std::int32_t state,
                               std::int32_t rackIdx) {
    return fieldsOf(proto::PressedStart{table, seat, turn1P, state, rackIdx});
}

Bytes FlowFixture::cueBallFields(std::int32_t table, float x, float y) {
    return fieldsOf(proto::CueBallPlace{table, "all", x, y});
}

Bytes FlowFixture::strikeFields(std::int32_t table, std::int32_t simEndIdx, float px, float py, float qx, float qy,
                                float power) {
    const RelayedStrike s{table, 0, simEndIdx, {px, py, 0}, {qx, qy, 0}, {0, 0, 0}, 0, power, 1, -1};
    return fieldsOf(s);
}

// The strike starts where this client's cue ball lies. The target's distance grows with the power,
// 40 units a point: power 50 at 0 degrees aims 2000 units to the right of the ball. No frame is
// stepped before the check, so the strike must be taken up within receive().
void FlowFixture::relayStrike(std::int32_t simEndIdx, float degrees, float power) {
    const Ball& cue = *console().balls[0];
    const float qx = static_cast<float>(cue.m_P.x), qy = static_cast<float>(cue.m_P.y);
    const float rad = degrees * 3.14159265f / 180.0f, far = power / 100.0f * 4000.0f;
    receive(proto::mSG_GAME_STRIKE_RECEIVE,
            strikeFields(TABLE, simEndIdx, qx + std::cos(rad) * far, qy + std::sin(rad) * far, qx, qy, power));
    ASSERT_EQ(console().SimStage, 1) << "the strike was not replayed";
}

Bytes FlowFixture::ballsFields(std::int32_t table, std::int32_t rulesFlag, std::int32_t turn1P,
                               std::int32_t simEndIdx, std::int32_t domino) const {
    const Console& c = console();
    const CRulesCtrl& rules = *ctx().tables->rulesCtrl;
    // One field serves two purposes: rules of type 0 fill it with the spots value of player one,
    // the others with the next ball.
    const std::int32_t rulesValue = rules.RulesType() == 0 ? rules.GetP1Spots() : rules.GetNextBall();
    proto::RestState rest{simEndIdx, 0, table, 1, rulesFlag, "all", turn1P, domino, rulesValue, {}};
    // Every ball goes out with its index, potted ones too, since their state travels in the flags
    // and the pocket index.
    for (std::int32_t i = 0; i < c.ball_count; ++i) {
        const Ball& b = *c.balls[static_cast<std::size_t>(i)];
        rest.balls.push_back({i, b.m_colour, b.m_flags, b.m_hitCushion, b.m_InsidePocketIdx, b.m_P.x, b.m_P.y});
    }
    return fieldsOf(rest);
}

// Hands the reader only the bytes added since the last call: with 40 written and 25 read before,
// it gets the last 15. Two effects to remember: the client runs on for six steps, and the payloads
// returned here won't come again, also not through sentIds() or sentOf().
std::vector<Bytes> FlowFixture::sent() {
    step(6);  // the send queue leaves one frame per 30 ms tick
    const Bytes& w = link_->written;
    const std::vector<Bytes> out = sentFrames_->Feed(w.data() + readUpTo_, w.size() - readUpTo_);
    readUpTo_ = w.size();
    return out;
}

// Uses up the payloads. A test that needs ids and contents must call sent() once and read both
// from its result.
std::vector<std::int32_t> FlowFixture::sentIds() {
    std::vector<std::int32_t> ids;
    for (const Bytes& p : sent()) {
        MyByteArray m(p);
        ids.push_back(proto::Header::Read(m).id);
    }
    return ids;
}

std::vector<std::string> FlowFixture::chat() const {
    std::vector<std::string> out;
    for (const auto& l : Program::commonCtrl->messageCtrl->lines()) out.push_back(l.text + "|" + l.colour);
    return out;
}

// Compares the whole line with its "|colour" ending; part of a line doesn't match.
bool FlowFixture::chatHas(const std::string& line) const {
    for (const auto& l : chat())
        if (l == line) return true;
    return false;
}

// `from` counts all chat lines, not just standings: take chat().size() before the event and pass
// it here. A value past the end gives an empty list.
std::vector<std::string> FlowFixture::standingLines(std::size_t from) const {
    const std::vector<std::string> lines = chat();
    std::vector<std::string> out;
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(" -> Rating: ") != std::string::npos) out.push_back(lines[i]);
    return out;
}

GameOver FlowFixture::overWithBob(std::int32_t winSeat, std::int32_t racksP1, std::int32_t racksP2,
                                  std::int32_t raceTo) const {
    GameOver g;
    g.table = TABLE;
    g.winSeat = winSeat;
    g.racksP1 = racksP1;
    g.racksP2 = racksP2;
    g.raceTo = raceTo;
    g.rackIdx = 9;
    g.turn1P = winSeat == 0 ? 1 : 0;
    // Only uid and name are given, so the rest falls back to the defaults: rating 1200, cash 0,
    // level 1. A test that wants others sets them on the result.
    g.p1 = {myUid(), "Me"};
    g.p2 = {BOB, "Bob"};
    return g;
}

void FlowFixture::makeTableReady() {
    // The 3D view reports its context within a few frames of reaching the stage; a backend
    // without one would hold the own join for ever, as the real client does.
    for (int i = 0; i < 30 && !game().GameReady(); ++i) step();
    ASSERT_TRUE(game().GameReady()) << "the table screen never became ready";
}

// Bob joins first, and as host, so the local player comes to a table already held; alone, he is
// the host himself. His own join waits in the buffer until the table is ready, hence the steps
// until the buffer is empty and the joining flag has dropped.
void FlowFixture::joinAsSeat(std::int32_t seat, std::optional<std::int32_t> bobSeat) {
    if (bobSeat) receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(BOB, TABLE, *bobSeat, BOB));
    receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(myUid(), TABLE, seat, bobSeat ? BOB : myUid()));
    makeTableReady();
    for (int i = 0; i < 10 && (!game().joinTableReceiveBuf.empty() || game().bJoiningTable); ++i) step();
    ASSERT_EQ(game().myTableIdx, TABLE);
    ASSERT_TRUE(game().joinTableReceiveBuf.empty());
    if (closeHelpOnJoin && Program::commonCtrl->helpDlg) {
        closeByCross(*Program::commonCtrl->helpDlg->cross);
        ASSERT_FALSE(Program::commonCtrl->helpDlg) << "the help's cross took no click";
    }
}

// The message names both seats anew, so their holders are read from the table and a free seat is
// sent as "empty". The other fields go out at their defaults, start1 and start2 as 0, so call this
// before startGame, as nineBallGame does.
void FlowFixture::setGameType(std::int32_t gameType) {
    Details d;
    d.gameType = gameType;
    d.seat1 = table().seat1P_uid.value_or("empty");
    d.seat2 = table().seat2P_uid.value_or("empty");
    d.host = BOB;
    receive(proto::mSG_TABLE_DETAILS_RECEIVE, d.fields());
    frames(2);
}

// Both presses carry the same breaker and rack index. The seats must be filled beforehand.
void FlowFixture::startGame(std::int32_t rackIdx, bool seat0Breaks) {
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(TABLE, 0, seat0Breaks ? 1 : 0, 1, rackIdx));
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(TABLE, 1, seat0Breaks ? 1 : 0, 1, rackIdx));
    step();
    ASSERT_TRUE(ctx().tables->GameStarted(TABLE));
}

void FlowFixture::nineBallGame() {
    joinAsSeat(0, 1);
    setGameType(1);
    startGame(5);
}

// The size is stored between the two calls because SetUp reads it. It stays stored, as does the
// closing of the help, so a later restartAt starts from this size.
void FlowFixture::reopenAt(int w, int h) {
    TearDown();
    stageWidth = w;
    stageHeight = h;
    closeHelpOnJoin = true;
    SetUp();
}

// Seats nobody: joinAsSeat(0, 1) has to come first.
void FlowFixture::winMatch() {
    startGame(5, true);
    GameOver over;
    over.winSeat = 0;
    over.p1 = {myUid(), "Me"};
    // Level and progress are set after this line, since the assignment resets every field it
    // doesn't name.
    over.p1.level = 5;
    over.p1.level_progress = 150;
    over.p2 = {BOB, "Bob"};
    receive(proto::mSG_GAMEOVER_RECEIVE, over.fields());
    frames(30);
}

// Needs no client, only a console with a host of its own. The host is declared first so that it
// outlives the console that points to it, and the rack is returned as a copy.
std::array<std::int32_t, 15> FlowFixture::rackOf(std::int32_t rackIdx, std::int32_t gameType) {
    HeadlessHost host;
    host.gameType = gameType;
    Console c(&host);
    c.Init();
    c.Setup();
    c.ReRack(true, rackIdx, gameType);
    return c.rack;
}

// The accessors below follow their pointers unchecked, relying on SetUp. Their references end with
// the client, so fetch them again after restartAt or reopenAt.
TableContext& FlowFixture::ctx() { return programTableContext(); }
CGameCtrl& FlowFixture::game() const { return *ctx().game; }
Console& FlowFixture::console() const { return *ctx().game->console; }
TableViewCtrl& FlowFixture::tableView() const { return *ctx().game->tableView; }
CTable& FlowFixture::table(std::int32_t idx) const { return *ctx().tables->GetTable(idx); }
User& FlowFixture::me() const { return ctx().users()->users[0]; }
const std::string& FlowFixture::myUid() const { return ctx().myUid(); }

} // namespace flowtest
