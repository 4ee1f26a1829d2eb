// The screen display's geometry: the table layout at several window sizes and in full screen,
// where the table widgets land, the filler, a resize in the lobby, the full-screen icon and
// switch, and a resize of the whole headless client relaying the table screen out.
#include "TableContextFixture.h"
#include "ProgramAreas.h"
#include "app/AppCommsHost.h"
#include "app/Program.h"
#include "money/CBetCtrl.h"
#include "CScreenDisplayTestSupport.h"
#include "ShellFixture.h"
#include "TraceCapture.h"

#include "app/Areas.h"
#include "table/TableViewCtrl.h"
#include "lobby/LobbyContext.h"
#include "aim/CCallShots.h"
#include "base/Settings.h"
#include "chat/CChatEdit.h"
#include "chat/CIMCtrl.h"
#include "chat/CSendEdit.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "comms/SocketLink.h"
#include "lobby/CLevel.h"
#include "proto/FrameCodec.h"
#include "proto/Message.h"
#include "lobby/playerList/CPlayerList.h"
#include "session/CPostPopUp.h"
#include "chat/CColorPicker.h"
#include "view/DrawTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Drawn bounds come from the renderer's path extents, which keep 1/256 of a pixel.
constexpr double kBoundsPrecision = 1.0 / 256;

std::shared_ptr<kit::Sprite> box(double x, double y, double w, double h) {
    auto s = kit::Sprite::create();
    s->graphics().beginFill(0x808080);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

// A connection that is there at once and keeps every byte the client writes, so a test can
// see which messages left.
class RecordingLink : public SocketLink, public kit::EventDispatcher {
public:
    kit::EventDispatcher& events() override { return *this; }
    void connect(const std::string&, int) override {}
    void close() override { open_ = false; }
    bool connected() const override { return open_; }
    std::size_t bytesAvailable() const override { return 0; }
    void readBytes(kit::ByteArray&, std::size_t, std::size_t) override {}
    void writeBytes(const kit::ByteArray& source, std::size_t offset, std::size_t len) override {
        const auto& b = source.bytes();
        const std::size_t end = len == 0 ? b.size() : std::min(b.size(), offset + len);
        written_.insert(written_.end(), b.begin() + static_cast<std::ptrdiff_t>(offset),
                        b.begin() + static_cast<std::ptrdiff_t>(end));
    }
    void flush() override {}

    void accept() {
        open_ = true;
        kit::Event e(kit::Event::CONNECT);
        dispatchEvent(e);
    }
    // The message id of every frame written: each frame is its length, a checksum, then the
    // message's id and code.
    std::vector<std::int32_t> messageIds() const {
        std::vector<std::int32_t> ids;
        proto::FrameReader frames(Settings::instance().getInt("FRAME_ADDEND"), Settings::instance().getInt("MAX_FRAME_BYTES"));
        for (const auto& payload : frames.Feed(written_.data(), written_.size())) {
            MyByteArray m(payload);
            ids.push_back(proto::Header::Read(m).id);
        }
        return ids;
    }

private:
    bool open_ = false;
    std::vector<std::uint8_t> written_;
};

// A protocol object on a connection that records what is sent.
std::shared_ptr<RecordingLink> connectRecordingServer() {
    if (!Program::clientShell) Program::clientShell = std::make_shared<Shell>();
    Program::clientShell->setContext(&programAreas().comms->context);
    auto link = std::make_shared<RecordingLink>();
    Program::clientSocket = MySocket::create(link, "127.0.0.1", 1);
    link->accept();
    return link;
}

int exitMessagesSent(const RecordingLink& link) {
    int n = 0;
    for (std::int32_t id : link.messageIds()) n += id == proto::mSG_TABLE_EXIT_SEND;
    return n;
}

// -- the layout at several window sizes ------------------------------------------------------------

struct LayoutCase {
    const char* name;
    int width, height;
    bool fullScreen;
    double viewWidth, viewHeight, scale, sx, sy, gameCtrlX;
    double fillerWidth;  // 0: no filler; else the strip from the table view's right edge to the screen's
};

const LayoutCase kLayouts[] = {
    // The view takes the whole width: 950·0.545 = 517.75 stays under 700·0.78 = 546.
    {"950x700 window", 950, 700, false, 950, 517.75, 1.25, 0.927734375, 0.9114583333333334, 0, 0},
    // 1920·0.545 = 1046.4 exceeds 1080·0.78 = 842.4: the height limits the view.
    {"1920x1080 window", 1920, 1080, false, 1545.6880733944952, 842.4, 2.0338000965717042, 1.875, 1.40625,
     187.1559633027524, 187.1559633027524},
    // Full screen: the same view, the interface at 70 % of the stage-to-base ratios.
    {"full screen", 1920, 1080, true, 1545.6880733944952, 842.4, 2.0338000965717042, 1.875 * 0.7, 1.40625 * 0.7,
     187.1559633027524, 187.1559633027524},
    {"1024x768 window", 1024, 768, false, 1024, 1024 * 0.545, 1024 / 760.0, 1, 1, 0, 0},
    // A tall window: the width rules and the view ends well above the bottom.
    {"600x900 window", 600, 900, false, 600, 327, 600 / 760.0, 600 / 1024.0, 900 / 768.0, 0, 0},
};

TEST_F(ScreenDisplayTest, TableLayoutAtEachWindowSize) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        open(c.width, c.height, c.fullScreen);
        sitAtTable();
        TableViewCtrl& view = *Program::gameCtrl->tableView;
        Program::commonCtrl->setX(5);  // left alone in full screen, back to 0 in a window

        sd->UpdateScreenSizes(true);

        EXPECT_EQ(sd->_screenWidth, c.width);
        EXPECT_EQ(sd->_screenHeight, c.height);
        EXPECT_DOUBLE_EQ(sd->_tableViewWidth, c.viewWidth);
        EXPECT_DOUBLE_EQ(sd->_tableViewHeight, c.viewHeight);
        EXPECT_EQ(sd->_bFullScreenMode, c.fullScreen);
        // What Program::InitScreenSize received.
        EXPECT_DOUBLE_EQ(Program::_tableWidth, c.viewWidth);
        EXPECT_DOUBLE_EQ(Program::_tableHeight, c.viewHeight);
        EXPECT_DOUBLE_EQ(Program::_scaleFactor, c.scale);
        EXPECT_DOUBLE_EQ(Program::gameScaleX, c.sx);
        EXPECT_DOUBLE_EQ(Program::gameScaleY, c.sy);
        EXPECT_EQ(Program::gameScale, Program::gameScaleX);
        EXPECT_EQ(Program::_bFullScreenMode, c.fullScreen);
        EXPECT_EQ(Program::_screenWidth, c.width);
        EXPECT_DOUBLE_EQ(Program::VPToScreenTableWidth, c.scale * 700 / 2400);
        EXPECT_DOUBLE_EQ(Program::TABLE_CLOTH_WIDTH, c.scale * 700);

        EXPECT_DOUBLE_EQ(Program::gameCtrl->x(), c.gameCtrlX);
        EXPECT_EQ(Program::gameCtrl->y(), 0);
        EXPECT_EQ(Program::commonCtrl->x(), c.fullScreen ? 5 : 0);
        EXPECT_EQ(stage().color(), 0x333333u);

        if (c.fillerWidth == 0) {
            EXPECT_EQ(sd->borderSpr, nullptr);
        } else {
            ASSERT_NE(sd->borderSpr, nullptr);
            EXPECT_NEAR(sd->borderSpr->width(), c.fillerWidth, kBoundsPrecision);
            EXPECT_DOUBLE_EQ(sd->borderSpr->height(), c.height);
            // On the stage, whatever offset the shared controller keeps in full screen.
            EXPECT_DOUBLE_EQ(sd->borderSpr->localToGlobal({0, 0}).x, c.gameCtrlX + c.viewWidth);
        }

        // The close-up fills the strip below the table view.
        const double strip = c.height - c.viewHeight - 2;
        EXPECT_EQ(view.drawMiniCam->x(), 0);
        EXPECT_DOUBLE_EQ(view.drawMiniCam->y(), c.viewHeight);
        EXPECT_DOUBLE_EQ(view.drawMiniCam->_width, strip);
        EXPECT_DOUBLE_EQ(view.drawMiniCam->_height, strip);

        // Placed with the scale that InitScreenSize has just set, not the stage's own, in
        // the table view's corner on the stage (the view is centred on a wide window).
        const kit::Point icon = sd->localToGlobal({sd->_fullScreenSpr->x(), sd->_fullScreenSpr->y()});
        EXPECT_DOUBLE_EQ(icon.x, c.gameCtrlX + 10 * c.sx);
        EXPECT_DOUBLE_EQ(icon.y, 0);
        EXPECT_DOUBLE_EQ(sd->zoneSpr->width(), 2 * 24 * c.sx);
    }
}

TEST_F(ScreenDisplayTest, TheWindowExampleGivesACloseUpStripOf180_25) {
    sitAtTable();
    TableViewCtrl& view = *Program::gameCtrl->tableView;
    sd->Resize();
    EXPECT_EQ(sd->_tableViewWidth, 950);
    EXPECT_EQ(sd->_tableViewHeight, 517.75);
    EXPECT_EQ(Program::_scaleFactor, 1.25);
    EXPECT_EQ(Program::gameScaleX, 0.927734375);
    EXPECT_EQ(Program::gameScaleY, 0.9114583333333334);
    EXPECT_EQ(view.drawMiniCam->_height, 180.25);
}

TEST_F(ScreenDisplayTest, TheLargeWindowExampleHoldsToTheLastDigit) {
    open(1920, 1080);
    sitAtTable();
    sd->UpdateScreenSizes(true);
    EXPECT_EQ(sd->_tableViewWidth, 1545.6880733944952);
    EXPECT_EQ(sd->_tableViewHeight, 842.4);
    EXPECT_EQ(Program::_scaleFactor, 2.0338000965717042);
    EXPECT_EQ(Program::gameCtrl->x(), 187.1559633027524);
    ASSERT_NE(sd->borderSpr, nullptr);
    EXPECT_EQ(sd->borderSpr->x(), 187.1559633027524 + 1545.6880733944952);
    EXPECT_NEAR(sd->borderSpr->width(), 187.1559633027524, kBoundsPrecision);
}

// -- where the table widgets land ------------------------------------------------------------------

TEST_F(ScreenDisplayTest, TableWidgetsArePlacedFromTheNewLayout) {
    open(1920, 1080);
    sitAtTable();
    TableViewCtrl& view = *Program::gameCtrl->tableView;
    CCommonCtrl& common = *Program::commonCtrl;
    CGameCtrl& game = *Program::gameCtrl;

    common.playerListTab = box(0, 0, 100, 30);
    common.playerListTable = box(0, 0, 50, 50);
    common.addChild(common.playerListTable);
    common.chatEdit = std::make_shared<CChatEdit>(programAreas().chat());
    common.chatEdit->setX(7);
    common.sendEdit = std::make_shared<CSendEdit>(programAreas().chat());
    common.sendEdit->setX(3);
    common.sendEdit->setY(490);
    common.sendEdit->setWidth(469);
    common.sendEdit->setHeight(50);
    common.imCtrl = std::make_shared<CIMCtrl>(programAreas().chat());
    common.colorPicker = std::make_shared<CColorPicker>(programAreas().chat());
    common.colorPicker->setVisible(false);
    game.betDlg = std::make_shared<CBetCtrl>(*Main::areas->money);
    game.myLevel = std::make_shared<CLevel>(programAreas().lobby);
    game.myLevel->background = box(0, 0, 200, 40);
    game.standButton = std::make_shared<CButton>("Stand");
    Program::tablePlay.standButton = game.standButton;
    view.drawTable = std::make_shared<DrawTable>(view.ctx);
    view.drawTable->callShotsCtrl = std::make_shared<CCallShots>(view.aimContext);
    Program::_bOverlayChatMode = true;

    sd->Resize();

    const double sx = 1.875, sy = 1.40625, viewW = 1545.6880733944952, viewH = 842.4;
    EXPECT_DOUBLE_EQ(game.betDlg->x(), 90 * sx);
    EXPECT_EQ(game.betDlg->y(), 0);

    // The player list in the table view's right-hand corner; the table screen's small form
    // (CGameCtrl::PlayerListDownSize, run after the layout) gives it the room under the view.
    CPlayerList& list = *common.playerList;
    const double below = Program::_screenHeight - Program::_tableHeight;
    EXPECT_EQ(list.m_mode, static_cast<int>(below / (sy * 60)));
    EXPECT_DOUBLE_EQ(list.m_width, 250 * sx);
    EXPECT_DOUBLE_EQ(list.m_height, below);
    EXPECT_DOUBLE_EQ(list.x(), game.x() + viewW - 250 * sx);
    EXPECT_DOUBLE_EQ(list.y(), Program::_tableHeight);
    EXPECT_DOUBLE_EQ(common.playerListTab->x(), list.x());
    EXPECT_DOUBLE_EQ(common.playerListTab->y(), list.y() - 30);

    EXPECT_EQ(common.playerListTable, nullptr);
    EXPECT_FALSE(Program::_bOverlayChatMode);

    // The chat input line under the table view, right of the close-up and left of the player
    // list, leaving the colour picker's button its room; the instant-message bar right under
    // it, the colour picker beside it.
    const double closeUp = Program::_screenHeight - viewH - 2;
    EXPECT_DOUBLE_EQ(common.sendEdit->x(), game.x() + closeUp);
    EXPECT_DOUBLE_EQ(common.sendEdit->y(), Program::_screenHeight - 80 * sy);
    EXPECT_DOUBLE_EQ(common.sendEdit->width(),
                     viewW - 250 * sx - (Program::_screenHeight - viewH) - common.colorPicker->GetButtonWidth());
    EXPECT_EQ(common.imCtrl->x(), common.chatEdit->x());
    // The input line as high as the colour picker's button, so the bar under it stays in the
    // window.
    EXPECT_EQ(common.sendEdit->height(), common.colorPicker->button_spr->height());
    EXPECT_EQ(common.imCtrl->y(), common.sendEdit->y() + common.sendEdit->height());
    EXPECT_EQ(common.colorPicker->x(), common.sendEdit->x() + common.sendEdit->width());
    EXPECT_EQ(common.colorPicker->y(), common.sendEdit->y());
    EXPECT_TRUE(common.colorPicker->visible());

    // The level badge centred below the table view, the stand button on seat 0's sit button.
    EXPECT_DOUBLE_EQ(game.myLevel->x(), (viewW - 200) * 0.5);
    EXPECT_DOUBLE_EQ(game.myLevel->y(), viewH - 40 - sy);
    // The table layer lays its sit button out itself (DrawTable::Resize).
    EXPECT_EQ(game.standButton->x(), view.drawTable->sit1PButton->x());
    EXPECT_EQ(game.standButton->y(), view.drawTable->sit1PButton->y());
    EXPECT_GT(view.drawTable->sit1PButton->y(), 0);
}

TEST_F(ScreenDisplayTest, LayoutWithoutTheTableWidgetsStillSetsTheScale) {
    // At a table before the play controller exists: only what exists is laid out.
    Program::commonCtrl->myTableIdx = 0;
    resizeWindow(1920, 1080);
    sd->Resize();
    EXPECT_EQ(Program::_scaleFactor, 2.0338000965717042);
    EXPECT_EQ(Program::gameCtrl->x(), 187.1559633027524);
}

// -- the filler ------------------------------------------------------------------------------------

TEST_F(ScreenDisplayTest, FillerFollowsEveryLayoutAndGoesWhenTheTableScreenIsLeft) {
    open(1920, 1080);
    sitAtTable();
    sd->UpdateScreenSizes(true);
    ASSERT_NE(sd->borderSpr, nullptr);
    const auto filler = sd->borderSpr;
    EXPECT_EQ(filler->parent(), sd.get());

    // Drawn black right of the table view; the rest of the stage shows its table-screen grey.
    app->step();
    EXPECT_EQ(hb->framePixel(1900, 600), 0xFF000000u);
    EXPECT_EQ(hb->framePixel(100, 600), 0xFF333333u);

    // A wider window lays the table out again, and the filler with it: still from the table
    // view's right edge (the view centred, 1545.688… wide) to the screen's.
    resizeWindow(2000, 1080);
    sd->UpdateScreenSizes(true);
    EXPECT_EQ(sd->borderSpr, filler);
    const double right = (2000 - 1545.6880733944952) * 0.5 + 1545.6880733944952;
    EXPECT_NEAR(filler->x(), right, 1e-9);
    EXPECT_NEAR(filler->width(), 2000 - right, kBoundsPrecision);

    sd->UpdateScreenSizes(false);
    EXPECT_EQ(sd->borderSpr, nullptr);
    EXPECT_EQ(filler->parent(), nullptr);
    EXPECT_EQ(stage().color(), 0xFFFFFFu);
}

// -- a resize in the lobby -------------------------------------------------------------------------

TEST_F(ScreenDisplayTest, ResizeInTheLobbyRefreshesTheLobbyInsteadOfTheTable) {
    sitAtTable();
    TableViewCtrl& view = *Program::gameCtrl->tableView;
    Program::commonCtrl->myTableIdx = -1;
    Program::gameCtrl->setX(123);
    // JoinLobby closes a share panel, which shows that the lobby was laid out again.
    Program::postPopup = std::make_shared<CPostPopUp>(programAreas().session(), "title", "text", "", "");
    const auto colour = stage().color();

    resizeWindow(1920, 1080);
    sd->Resize();

    EXPECT_EQ(Program::postPopup, nullptr);
    EXPECT_EQ(sd->_screenWidth, 1920);
    EXPECT_EQ(Program::gameScaleX, 1.875);  // the stage scale, through Program::UpdateScale
    // No table widget moved and InitScreenSize did not run.
    EXPECT_EQ(Program::gameCtrl->x(), 123);
    EXPECT_EQ(view.drawMiniCam->_height, view.drawMiniCam->_widthDefault) << "not laid out";
    EXPECT_EQ(Program::_tableWidth, 760);
    EXPECT_EQ(Program::_scaleFactor, 1);
    EXPECT_EQ(sd->_tableViewWidth, 960);
    EXPECT_EQ(stage().color(), colour);
}

// -- the full-screen icon and switch ---------------------------------------------------------------

TEST_F(ScreenDisplayTest, FullScreenIconInstallsOnceAndSwapsItsPictureUnderThePointer) {
    sd->ShowFullScreenIcon(true);
    sd->ShowFullScreenIcon(true);
    EXPECT_TRUE(sd->bFullScreenIcon);
    EXPECT_EQ(sd->_fullScreenSpr->parent(), sd.get());
    EXPECT_TRUE(sd->_fullScreenSpr->buttonMode());
    int children = 0;
    for (const auto& c : sd->children()) children += c == sd->_fullScreenSpr;
    EXPECT_EQ(children, 1);

    kit::MouseEvent over(kit::MouseEvent::MOUSE_OVER, true);
    sd->_fullScreenSpr->dispatchEvent(over);
    ASSERT_EQ(sd->_fullScreenSpr->numChildren(), 1);
    EXPECT_EQ(sd->_fullScreenSpr->getChildAt(0), sd->_fullScreenMouseOverBmp);
    kit::MouseEvent out(kit::MouseEvent::MOUSE_OUT, true);
    sd->_fullScreenSpr->dispatchEvent(out);
    ASSERT_EQ(sd->_fullScreenSpr->numChildren(), 1);
    EXPECT_EQ(sd->_fullScreenSpr->getChildAt(0), sd->_fullScreenBmp);

    // One removal takes the icon and all three listeners away.
    sd->ShowFullScreenIcon(false);
    EXPECT_FALSE(sd->bFullScreenIcon);
    EXPECT_EQ(sd->_fullScreenSpr->parent(), nullptr);
    for (const char* type : {kit::MouseEvent::MOUSE_OVER, kit::MouseEvent::MOUSE_OUT, kit::MouseEvent::CLICK})
        EXPECT_FALSE(sd->_fullScreenSpr->hasEventListener(type)) << type;
}

TEST_F(ScreenDisplayTest, FullScreenIconOnlyUnderThisSystemsPlatformWord) {
    Program::PLATFORM = "ANDROID";
    sd->ShowFullScreenIcon(true);
    EXPECT_FALSE(sd->bFullScreenIcon);
    EXPECT_EQ(sd->_fullScreenSpr->parent(), nullptr);
}

TEST_F(ScreenDisplayTest, IconClickTogglesBetweenWindowAndFullScreen) {
    sd->ShowFullScreenIcon(true);
    kit::MouseEvent click(kit::MouseEvent::CLICK, true);
    sd->_fullScreenSpr->dispatchEvent(click);
    EXPECT_EQ(stage().requestedDisplayState(), kit::Stage::FULL_SCREEN_INTERACTIVE);
    app->step();
    EXPECT_EQ(stage().displayState(), kit::Stage::FULL_SCREEN_INTERACTIVE);
    EXPECT_EQ(stage().stageWidth(), 1920);

    click.resetDispatchState();
    sd->_fullScreenSpr->dispatchEvent(click);
    app->step();
    EXPECT_EQ(stage().displayState(), kit::Stage::NORMAL);
    EXPECT_EQ(stage().stageWidth(), 950);
}

struct FullScreenCase {
    const char* name;
    bool startFullScreen;
    bool on;
    std::optional<bool> exitAfter;
    int requested;       // the display state asked of the stage afterwards
    bool exitRequested;  // _bExitTableOnSizeChange afterwards
};

const FullScreenCase kFullScreenCases[] = {
    {"on in a window", false, true, std::nullopt, kit::Stage::FULL_SCREEN_INTERACTIVE, false},
    {"on while already in full screen", true, true, std::nullopt, kit::Stage::FULL_SCREEN_INTERACTIVE, false},
    {"off in full screen, then exit", true, false, true, kit::Stage::NORMAL, true},
    {"off and exit in a window: only the request", false, false, true, kit::Stage::NORMAL, true},
    {"off in a window", false, false, false, kit::Stage::NORMAL, false},
};

TEST_F(ScreenDisplayTest, SetFullScreenCases) {
    for (const FullScreenCase& c : kFullScreenCases) {
        SCOPED_TRACE(c.name);
        open(950, 700, c.startFullScreen);
        CScreenDisplay::_bExitTableOnSizeChange = !c.exitRequested;  // always overwritten
        const int before = stage().stageWidth();
        if (c.exitAfter)
            sd->SetFullScreen(c.on, *c.exitAfter);
        else
            sd->SetFullScreen(c.on);
        EXPECT_EQ(stage().requestedDisplayState(), c.requested);
        EXPECT_EQ(CScreenDisplay::_bExitTableOnSizeChange, c.exitRequested);
        // Nothing changes inside the call: the new size arrives in the next input phase.
        EXPECT_EQ(stage().stageWidth(), before);
    }
}

TEST_F(ScreenDisplayTest, ExitRequestIsServedOnceByTheNextResize) {
    sitAtTable();
    auto server = connectRecordingServer();
    sd->SetFullScreen(false, true);
    EXPECT_EQ(exitMessagesSent(*server), 0);

    sd->Resize();
    EXPECT_FALSE(CScreenDisplay::_bExitTableOnSizeChange);
    EXPECT_EQ(exitMessagesSent(*server), 1);

    sd->Resize();
    EXPECT_EQ(exitMessagesSent(*server), 1);
}

// -- construction without pictures -----------------------------------------------------------------

TEST_F(ScreenDisplayTest, MissingIconPicturesLeaveAnEmptyIconAndATraceLine) {
    kit::Assets::reset();  // no manifest: every id is unknown
    TraceCapture traces;
    auto display = std::make_shared<CScreenDisplay>(programTableContext());
    EXPECT_TRUE(traces.contains("img/fullscreen.png"));
    ASSERT_NE(display->_fullScreenBmp, nullptr);
    EXPECT_EQ(display->_fullScreenBmp->bitmapData(), nullptr);
    EXPECT_EQ(display->_fullScreenSpr->getChildAt(0), display->_fullScreenBmp);
    // The aiming marker is there all the same: hidden, deaf to the mouse, radius 24.
    EXPECT_FALSE(display->zoneSpr->visible());
    EXPECT_FALSE(display->zoneSpr->mouseEnabled());
    EXPECT_EQ(display->zoneSpr->width(), 48);
}

// -- the whole client ------------------------------------------------------------------------------

// The real start-up on a headless window, the guest login taken: the stage's "resize" goes
// through Main to the screen display, as in the running program.
class ScreenDisplayClientTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        startClient(950, 700);
        ASSERT_TRUE(loginAsGuest());
    }
    void TearDown() override {
        ShellFixture::TearDown();
        CScreenDisplay::_bExitTableOnSizeChange = false;
    }
};

TEST_F(ScreenDisplayClientTest, AWindowResizeAtATableRelaysTheTableScreenOut) {
    // In the lobby a resize lays out no table.
    backend().resizeWindow(1280, 800);
    step();
    EXPECT_EQ(Program::_tableWidth, 760);
    EXPECT_EQ(Program::gameScaleX, 1.25);

    Program::commonCtrl->myTableIdx = 7;
    backend().resizeWindow(1920, 1080);
    step();

    const CScreenDisplay& sd = *Program::commonCtrl->screenDisplay;
    EXPECT_EQ(sd._tableViewWidth, 1545.6880733944952);
    EXPECT_EQ(sd._tableViewHeight, 842.4);
    EXPECT_EQ(Program::_tableWidth, 1545.6880733944952);
    EXPECT_EQ(Program::_tableHeight, 842.4);
    EXPECT_EQ(Program::_scaleFactor, 2.0338000965717042);
    EXPECT_EQ(Program::gameScaleX, 1.875);
    EXPECT_EQ(Program::gameScaleY, 1.40625);
    EXPECT_EQ(Program::gameScale, 1.875);
    EXPECT_EQ(Program::gameCtrl->x(), 187.1559633027524);
    EXPECT_EQ(stage().color(), 0x333333u);
}

TEST_F(ScreenDisplayClientTest, LeavingFullScreenToExitSendsTheExitOnTheResize) {
    Program::commonCtrl->myTableIdx = 7;
    backend().changeDisplayState(kit::Stage::FULL_SCREEN_INTERACTIVE);
    step();
    ASSERT_TRUE(Program::_bFullScreenMode);

    auto server = connectRecordingServer();
    Program::commonCtrl->screenDisplay->SetFullScreen(false, true);
    EXPECT_EQ(exitMessagesSent(*server), 0);
    step();
    EXPECT_EQ(stage().displayState(), kit::Stage::NORMAL);
    EXPECT_EQ(exitMessagesSent(*server), 1);
    EXPECT_FALSE(CScreenDisplay::_bExitTableOnSizeChange);
    EXPECT_FALSE(Program::_bFullScreenMode);
    EXPECT_EQ(Program::gameScaleX, 950 / 1024.0);
}

} // namespace
