/*
 * Starts a guest client in its lobby and answers it as the game server would. Server messages skip
 * the socket: they are encoded with the shell's message code and handed to its Receive. The
 * client's own bytes collect in link_->written, where sentFrames_ cuts them into frames.
 * startLobby makes that link and reader, so it has to run before the helpers that send, read or
 * point. The pointer helpers aim at a target's centre on the stage, then run a frame so that the
 * client has reacted before the test looks.
 */
#include "lobby_fixture.h"

#include "comms/support/MemoryLink.h"
#include "support/ScreenshotDir.h"

#include "app/AppCommsHost.h"
#include "app/Areas.h"
#include "app/Main.h"
#include "app/Program.h"
#include "comms/ConnectionEvents.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "kit/InputRouter.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/playerList/CListTab.h"
#include "lobby/playerList/CPlayerList.h"
#include "lobby/playerList/CPlayerListObj.h"
#include "lobby/tableList/CTableList.h"
#include "lobby/tableList/CTableListObj.h"
#include "lobby/CRakeItIn.h"
#include "comms/Profile.h"
#include "app/CCommonCtrl.h"

// A failed ASSERT leaves only this function; the calling test runs on unless it checks for the
// failure itself.
void LobbyFixture::startLobby(int width, int height) {
    startClient(width, height);
    ASSERT_TRUE(loginAsGuest());
    ASSERT_TRUE(Program::clientShell && Program::lobbyCtrl && Program::commonCtrl);
    link_ = std::make_shared<MemoryLink>();
    Program::clientSocket = MySocket::create(link_, "127.0.0.1", 1722);
    // Built after the socket it names. The socket is given a bare pointer to this object, so it
    // must stay in place for as long as the socket uses it.
    socketContext_.emplace(CommsContext{Program::local, Program::fbProfileData, Program::CLIENT_VERSION,
                                        Program::clientSocket, Program::bLocal, ConnectionEvents::none(),
                                        Main::areas->comms->lines});
    Program::clientSocket->setContext(&*socketContext_);
    // The addend and the size limit come from the socket itself, so the reader decodes with the
    // very figures the client's frames are made with.
    sentFrames_ =
        std::make_unique<proto::FrameReader>(Program::clientSocket->frameAddend(), Program::clientSocket->maxFrameBytes());
    link_->accept();
    // The server accepts the guest: the local player is slot 0 of the users and row 0 of the list.
    receive(proto::mSG_LOGIN_RESULT,
            proto::LoginResult{7, "", "Me", myUid(), 0x336699, 1250, 2500, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0x10001, 1250,
                               0, 0, 0, 5, -1, 7, 0, 0, lobbyName});
    ASSERT_TRUE(Program::clientShell->bLoggedIn);
    // The client's own gateway request found no page here, and its lobby-selection window
    // would lie over the lists; the test is the lobby's server already.
    Program::commonCtrl->DestroyGatewayLayer();
    step(3);
    if (!keepHowToPlay && Program::commonCtrl->rakeitinDlg) {
        closeByCross(*Program::commonCtrl->rakeitinDlg->cross);
        ASSERT_FALSE(Program::commonCtrl->rakeitinDlg) << "the how-to-play pop-up's cross took no click";
    }
    // The result is dropped on purpose: it drains what the login sent, so a test's first sent()
    // holds only what the test caused.
    sent();
}

// Program lets go of the socket before the context it points to is destroyed; the base class takes
// the client down last.
void LobbyFixture::TearDown() {
    Program::clientSocket.reset();
    socketContext_.reset();
    link_.reset();
    ShellFixture::TearDown();
}

std::int32_t LobbyFixture::code() const { return Program::clientShell->mSG_CODE; }

void LobbyFixture::deliver(MyByteArray& payload) {
    // Receive reads from the current position, and encoding may have left it at the end.
    payload.setPosition(0);
    Program::clientShell->Receive(payload);
}

std::string LobbyFixture::myUid() const { return Program::fbProfileData->fbUID; }

proto::UserRecord LobbyFixture::user(const std::string& uid, const std::string& name, int rating, int vcash, int level,
                                     int table, int avatar) {
    proto::UserRecord r;
    // Shared by every test in the process and never reset, so a test cannot count on a particular
    // idx. Starting at 100 keeps clear of slot 0, the local player's.
    static int nextIdx = 100;
    r.idx = nextIdx++;
    r.uid = uid;
    r.name = name;
    r.sex = "male";
    r.tableIdx = table;
    // Even a user with a table gets no seat here; who sits where is told by table().
    r.seatIdx = -1;
    r.rating = rating;
    r.vcash = vcash;
    r.level = level;
    r.avatarData = avatar;
    return r;
}

void LobbyFixture::roomOf(int count) {
    // u1 to u10 sit at the first seven tables, as the lobby screen's tables in every state seat
    // them; every fifth of the rest watches one of tables 10 to 39.
    static const int seated[] = {0, 0, 1, 2, 3, 3, 4, 5, 5, 6};
    proto::UserDetailsGroup group;
    for (int i = 1; i <= count; ++i) {
        // For example u3 sits at table 1, u12 is at none (-1), u15 watches 10 + 3 = 13, and u150
        // wraps round to 10 + 30 % 30 = 10.
        const int table = i <= 10 ? seated[i - 1] : i % 5 == 0 ? 10 + (i / 5) % 30 : -1;
        group.records.push_back(user("u" + std::to_string(i), "Player" + std::to_string(i), 900 + (i * 37) % 1400,
                                     (i * 1234) % 500000, 1 + i % 30, table, (i * 3) % 38));
    }
    receive(proto::mSG_USER_DETAILS_GRP, group);
}

void LobbyFixture::table(int t, int gameType, bool callShots, int raceTo, int bet, const std::string& seat1,
                         const std::string& seat2, int practice) {
    proto::TableDetails d;
    d.table = t;
    d.practice = practice;
    d.callShots = callShots ? 1 : 0;
    d.raceTo = raceTo;
    d.gameType = gameType;
    d.seat1 = seat1.empty() ? proto::kNobody : seat1;
    d.seat2 = seat2.empty() ? proto::kNobody : seat2;
    // The host is whoever sits in the first seat, else the second: seats "" and "u4" make u4 the
    // host, and an empty table has kNobody.
    d.host = seat1.empty() ? (seat2.empty() ? proto::kNobody : seat2) : seat1;
    d.name1 = d.name2 = proto::kNobody;
    d.simEnd = 1;
    d.bet = bet;
    receive(proto::mSG_TABLE_DETAILS_RECEIVE, d);
}

std::vector<MyByteArray> LobbyFixture::sent() {
    step(6);  // the send queue leaves one frame per 30 ms tick
    const auto& w = link_->written;
    std::vector<MyByteArray> out;
    for (auto& p : sentFrames_->Feed(w.data() + readUpTo_, w.size() - readUpTo_)) {
        MyByteArray m(std::move(p));
        // Callers read the header and fields straight from these arrays, so the byte order is set
        // before they get them.
        m.setEndian(kit::Endian::Big);
        out.push_back(std::move(m));
    }
    readUpTo_ = w.size();
    return out;
}

// Drains sent() as well: messages of other kinds in the same batch are dropped, and a later sent()
// won't return them.
std::vector<std::pair<int, int>> LobbyFixture::sentJoins() {
    std::vector<std::pair<int, int>> joins;
    for (MyByteArray& m : sent()) {
        m.setPosition(0);
        // Reading the header moves the position on to the body, which TableSeat::Read then takes
        // from there.
        if (proto::Header::Read(m).id != proto::mSG_TABLE_JOIN_SEND) continue;
        const proto::TableSeat j = proto::TableSeat::Read(m);
        joins.emplace_back(j.table, j.seat);
    }
    return joins;
}

namespace {
// The box is taken in stage coordinates at the moment of the call, so nested, scaled or just moved
// targets are hit where they now stand.
kit::Point centreOf(kit::DisplayObject& target, kit::Stage& stage) {
    const kit::Rectangle r = target.getBounds(&stage);
    return {r.x + r.width / 2, r.y + r.height / 2};
}
} // namespace

void LobbyFixture::pressOn(kit::DisplayObject& target) {
    const kit::Point p = centreOf(target, stage());
    backend().move(p.x, p.y);
    backend().press();
    backend().release();
    step();
}

void LobbyFixture::clickOn(kit::DisplayObject& target) {
    const kit::Point p = centreOf(target, stage());
    backend().clickAt(p.x, p.y);
    step();
}

void LobbyFixture::hoverOn(kit::DisplayObject& target) {
    const kit::Point p = centreOf(target, stage());
    backend().move(p.x, p.y);
    step();
}

// These accessors dereference without a check, so they are valid only once the lobby is up.
CTableList& LobbyFixture::tables() const { return *Program::lobbyCtrl->lobbyTableList; }
CTableListObj& LobbyFixture::row(int t) const { return *tables().Row(t); }
CPlayerList& LobbyFixture::players() const { return *Program::commonCtrl->playerList; }
CListTab& LobbyFixture::tabs() const { return *dynamic_cast<CListTab*>(Program::commonCtrl->playerListTab.get()); }

CPlayerListObj& LobbyFixture::playerRow(const std::string& uid) const {
    CPlayerListObj* r = players().Row(players().GetIdxFromUID(uid));
    // ASSERT cannot be used in a function that returns a value; gtest reports the exception as the
    // test's failure instead.
    if (!r) throw std::runtime_error("no row for " + uid);
    return *r;
}

void LobbyFixture::doubleClickPlayer(const std::string& uid) {
    CPlayerListObj& row = playerRow(uid);
    // Worked out once, before the first click, so both land on the same spot, and no frame runs
    // between them.
    const kit::Point p = row.localToGlobal(kit::Point{row.width() / 2, row.height() / 2});
    backend().clickAt(p.x, p.y);
    backend().clickAt(p.x, p.y);
    step(2);
}

void LobbyFixture::picture(const std::string& name) {
    // Runs a frame first, so that changes made just before the call are in the picture.
    step();
    const std::string path = (screenshotDir() / (name + ".png")).string();
    EXPECT_TRUE(backend().savePng(path)) << path;
}
