/*
 * Checks the game rules without a running client: a shot is described by writing flags onto the
 * balls and the console, then judged, and its effects are read back as chat lines, decoded
 * messages and notice text. SetUp fills the program-wide context, and the accessors at the end
 * read through it, so they work only after it has run. startRack comes before a shot is laid out,
 * because it sets up the table's record and moves past older chat and messages. Reading the sent
 * messages uses them up, while the chat can be read again until clearChat.
 */
#include "support/TableContextFixture.h"
#include "ProgramAreas.h"
#include "TestTable.h"
#include "table/TableViewCtrl.h"
#include "support/rules_fixture.h"

#include "aim/Cue.h"
#include "aim/MouseCtrl.h"
#include "app/AppCommsHost.h"
#include "app/Main.h"
#include "app/Program.h"
#include "base/Settings.h"
#include "chat/CMessageCtrl.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "comms/support/MemoryLink.h"
#include "table/CGameCtrl.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "table/RulesCommon.h"
#include "kit/Scheduler.h"
#include "proto/Message.h"
#include "comms/Profile.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "support/ShellFixture.h"
#include "app/CCommonCtrl.h"
#include "table/CNoticeDlg.h"

namespace rulestest {

// Lets a failed comparison show the message: id 5 with the fields 1 and 2 prints as {5: 1 2}.
std::ostream& operator<<(std::ostream& os, const Sent& s) {
    os << "{" << s.id << ":";
    for (auto v : s.ints) os << " " << v;
    return os << "}";
}

double RulesFixture::HomeX(int i) { return rulecases::HomeX(i); }
double RulesFixture::HomeY(int i) { return rulecases::HomeY(i); }

void RulesFixture::SetUp() {
    ShellFixture::resetProgramState();
    auto profile = std::make_shared<Profile>();
    profile->fbName = "Ann";
    profile->fbUID = "1001";
    ctx().me = profile;
    Program::commonCtrl = std::make_shared<CCommonCtrl>(programAreas());
    programAreas().comms->sharedCtrl = Program::commonCtrl.get();
    ctx().tables = std::make_shared<CTableCtrl>(ctx());
    ctx().shell = std::make_shared<Shell>();
    ctx().shell->setContext(&programAreas().comms->context);
    link = std::make_shared<MemoryLink>();
    socket = MySocket::create(link, "127.0.0.1", 1722);
    Program::clientSocket = socket;
    link->accept();
    // Whatever the client wrote while the connection opened is dropped, so the first call of sent
    // starts with later messages.
    link->written.clear();

    ctx().game = std::make_shared<CGameCtrl>(ctx());
    // The rules only need the balls, the cue and the aiming input: a headless play controller.
    TestTable headless;
    headless.console->Setup();
    headless.view->cue = std::make_shared<Cue>(headless.view->aimContext);
    headless.view->mouseCtrl = std::make_shared<MouseCtrl>(headless.view->aimContext);
    headless.install();
}

void RulesFixture::TearDown() {
    Main::ResetStatics();
    socket.reset();
    link.reset();
    ShellFixture::resetProgramState();
    // Comes last, so that anything the resets above have deferred is let go within this test and
    // not in the next one.
    kit::Scheduler::instance().releaseDeferred();
}

void RulesFixture::startRack(int gameType, int localSeat, bool turn1P, bool practice, bool names) {
    practice_ = practice;
    Program::commonCtrl->myTableIdx = kTable;
    Users& users = *ctx().users();
    User& me = users.users[0];
    me.idx = 0;
    me.uid = "1001";
    me.name = "Ann";
    me.tableIdx = kTable;
    me.seatIdx = localSeat;
    CTable& t = table();
    t.seat1P_uid = localSeat == 0 ? "1001" : "2001";
    // A watcher (-1) matches neither seat, which gives 2001 and 2002 as the players. At a practice
    // table the second seat stays empty whatever localSeat is.
    t.seat2P_uid = practice ? std::nullopt : std::optional<std::string>(localSeat == 1 ? "1001" : "2002");
    console().bBallInHand = false;
    tableView().drawTable.reset();
    Program::commonCtrl->DestroyNoticeDlg();
    // Every client at the table knows the seats by the same names.
    t.P1StartName = names ? std::optional<std::string>("Ann") : std::nullopt;
    t.P2StartName = names ? std::optional<std::string>("Bob") : std::nullopt;
    t.bTurn1P = turn1P;
    t.practice = practice ? 1 : 0;
    t.bPressedStart = {!practice, !practice};
    t.bGameStarted = !practice;
    t.gameType = gameType;

    Console& con = console();
    // The highest ball number of the game, 15 for any type but the two named. With 6, balls 0 to 6
    // start live and 7 to 15 start as potted, so ball_count can stay 16.
    const int last = gameType == CRulesCtrl::GAME_9BALL ? 9 : gameType == CRulesCtrl::GAME_6BALL ? 6 : 15;
    con.ball_count = 16;
    for (int i = 0; i < 16; ++i) {
        if (i <= last)
            ball(i).Init(HomeX(i), HomeY(i), 0, i);
        else
            ball(i).Init(HomeX(i), HomeY(i), 0, i, Ball::Flg_BALL_POTTED);
    }
    rulesCtrl().SetGameType(gameType);
    rulesCtrl().ReRack(turn1P);
    newShot();
    // Moves past any chat and messages that racking produced, so a test sees only what its own
    // shot causes. The result of sent is dropped because the call is made for its clearing.
    clearChat();
    sent();
}

void RulesFixture::newShot() {
    for (int i = 0; i < 16; ++i) {
        Ball& b = ball(i);
        // Only this one bit is masked out, so a ball potted by an earlier shot stays down.
        b.m_flags &= ~Ball::Flg_BALL_POTTED_FIRST;
        b.m_hitCushion = 0;
    }
    console().m_dominoHit1st = -1;
}

void RulesFixture::pot(int i, int pocket, bool first) {
    Ball& b = ball(i);
    // The flags are assigned and not added, so the ball also loses the active bit that onTable
    // tests.
    b.m_flags = Ball::Flg_BALL_POTTED | (first ? Ball::Flg_BALL_POTTED_FIRST : 0);
    b.m_InsidePocketIdx = pocket;
}

void RulesFixture::cushion(int i) { ++ball(i).m_hitCushion; }
void RulesFixture::contact(int ballNumber) { console().m_dominoHit1st = ballNumber; }
void RulesFixture::nextBall(int n) { rulesCtrl().SetNextBall(n); }
void RulesFixture::p1Spots(int v) { rulesCtrl().SetP1Spots(v); }

void RulesFixture::judge() {
    rulesCtrl().SimEnd(kTable, table().practice != 0);
    // Runs after the verdict, which needs the marks, and keeps them out of the next shot on the
    // same rack.
    newShot();
}

std::vector<ChatLine> RulesFixture::chat() const {
    std::vector<ChatLine> out;
    const auto& lines = Program::commonCtrl->messageCtrl->lines();
    for (std::size_t i = chatStart_; i < lines.size(); ++i) out.push_back(lines[i].text + "|" + lines[i].colour);
    return out;
}

// Only the start index moves; the shared history itself keeps its lines.
void RulesFixture::clearChat() { chatStart_ = Program::commonCtrl->messageCtrl->lines().size(); }

std::vector<Sent> RulesFixture::sent() {
    std::vector<Sent> out;
    const auto& w = link->written;
    proto::FrameReader frames(socket->frameAddend(), socket->maxFrameBytes());
    for (const auto& payload : frames.Feed(w.data(), w.size(), [](const std::string& why, std::size_t) {
             ADD_FAILURE() << "a bad frame from the client: " << why;
         })) {
        MyByteArray m(payload);
        // Reading the header moves m on to the first field, so the loop below collects the fields
        // alone.
        Sent s{proto::Header::Read(m).id, {}};
        // Only the messages the rules send matter here; they carry int32 fields alone.
        while (m.bytesAvailable() >= 4) s.ints.push_back(m.readInt());
        out.push_back(std::move(s));
    }
    if (frames.held() > 0) ADD_FAILURE() << "a frame cut short at the end of what the client wrote";
    link->written.clear();
    return out;
}

// Empties the whole log through sent, so messages of other kinds are lost too. A test that needs
// both must call sent and pick them out itself.
std::vector<GameOver> RulesFixture::gameOvers() {
    std::vector<GameOver> out;
    for (const Sent& s : sent())
        if (s.id == proto::mSG_GAMEOVER_SEND && s.ints.size() == 4) out.push_back({s.ints[0], s.ints[1], s.ints[2], s.ints[3]});
    return out;
}

std::string RulesFixture::notice() const {
    return Program::commonCtrl->noticeDlg ? Program::commonCtrl->noticeDlg->text() : "";
}

TableContext& RulesFixture::ctx() { return programTableContext(); }
// These are const and still return objects that can be changed, since the objects belong to the
// program's context and not to the fixture.
CRulesCtrl& RulesFixture::rulesCtrl() const { return *ctx().tables->rulesCtrl; }
RulesCommon& RulesFixture::rules() const { return *rulesCtrl().rules; }
CTable& RulesFixture::table() const { return *ctx().tables->GetTable(kTable); }
Console& RulesFixture::console() const { return *ctx().game->console; }
TableViewCtrl& RulesFixture::tableView() const { return *ctx().game->tableView; }
Ball& RulesFixture::ball(int i) const { return *console().ball(i); }
bool RulesFixture::ballInHand() const { return console().bBallInHand; }
bool RulesFixture::onTable(int i) const { return (ball(i).m_flags & Ball::Flg_BALL_ACTIVE) != 0; }

}  // namespace rulestest
