// Drive
//
//  1. life and frame count
//  2. the run
//  3. script actions
//  4. the table verbs
//  5. the guest login
//  6. pictures and shut-down
//  7. the flat-ball check
//  8. frame times
//  9. the layout check
// 10. the layout sweep
#include "Drive.h"

#include <functional>

#include "StrikeRetry.h"
#include "TimedBackend.h"
#include "kit/WidgetPath.h"

#include "table/TableViewCtrl.h"
#include "table/CGameButtons.h"
#include "app/ApplicationMain.h"
#include "app/Areas.h"
#include "app/Main.h"
#include "app/Program.h"
#include "app/ControllerAccess.h"
#include "view/CBallStatsBoard.h"
#include "view/DrawTable.h"
#include "chat/CSendEdit.h"
#include "base/Settings.h"
#include "comms/Outbox.h"
#include "comms/MySocket.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CShotTimer.h"
#include "table/CTableCtrl.h"
#include "table/SeatQuestion.h"
#include "kit/Application.h"
#include "kit/CommandLine.h"
#include "kit/Event.h"
#include "kit/HeadlessBackend.h"
#include "kit/HttpClient.h"
#include "kit/InputRouter.h"
#include "kit/SdlBackend.h"
#include "kit/NetworkPhase.h"
#include "kit/Stage.h"
#include "kit/TextField.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Trace.h"
#include "aim/CCallShotPocket.h"
#include "lobby/CDailyRunoutsBoard.h"
#include "lobby/CGatewayLayer.h"
#include "lobby/CListProfileDisp.h"
#include "money/CBetAward.h"
#include "money/CShop.h"
#include "ui/FontEngine.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "lobby/gateway/CGateway.h"
#include "lobby/gateway/CGatewayListTab.h"
#include "lobby/gateway/CGatewayObj.h"
#include "lobby/tableList/CTableList.h"
#include "lobby/tableList/CTableListObj.h"
#include "lobby/CRakeItIn.h"
#include "session/CTitlePage.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "sim/PocketCtrl.h"
#include "app/CCommonCtrl.h"
#include "table/CHelpDlg.h"
#include "table/CNoticeDlg.h"
#include "view/BallPictures.h"
#include "ui/CButton.h"
#include "view/DrawTable.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string_view>

#include <poll.h>
#include <unistd.h>

namespace {

// The drive's own lines are what its user asked for: they go out whether or not tracing is on.
void note(const char* method, const std::string& text) { KIT_NOTICE("Drive", method, text); }

// The character a scripted key stroke types, as a US keyboard would report it: the control
// codes of Backspace, Tab, Enter, Esc and Delete, digits and lower-case letters, the space;
// keys that type nothing report 0.
unsigned charCodeOf(unsigned keyCode) {
    switch (keyCode) {
    case 8: case 9: case 13: case 27: case 32: return keyCode;
    case 46: return 127;
    default: break;
    }
    if (keyCode >= 48 && keyCode <= 57) return keyCode;
    if (keyCode >= 65 && keyCode <= 90) return keyCode + ('a' - 'A');
    if (keyCode >= 96 && keyCode <= 105) return '0' + (keyCode - 96);
    return 0;
}

} // namespace

// -- 1. life and frame count ----------------------------------------------------------------------

Drive::Drive(DriveOptions options, DriveScript script)
    : options_(std::move(options)), script_(std::move(script)), guest_(options_.guest ? Guest::Waiting : Guest::Off) {
    if (options_.soakRacks > 0) soak_ = std::make_unique<SoakPlayer>(options_.soakRacks, options_.soakSeed);
}

Drive::~Drive() { shutDown(); }

std::int64_t Drive::lastNamedFrame() const {
    std::int64_t last = std::max<std::int64_t>(script_.lastFrame(), 1);
    for (const auto& p : options_.pngs) last = std::max(last, p.frame);
    return last;
}

std::int64_t Drive::frameLimit() const {
    if (options_.frames) return *options_.frames;
    // A soak ends with its racks, however many frames they take.
    if (soak_) return DriveOptions::maxFrames;
    return std::max(lastNamedFrame(), DriveOptions::defaultVerbFrames);
}

// -- 2. the run -----------------------------------------------------------------------------------

namespace {
// How long one wait for the server may block before the frame runs anyway: the client's own
// timers (the outbox's flush among them) still move, at a fraction of real time.
constexpr int kNetworkWaitMs = 100;
// A table verb that has waited this many frames for its moment gives up: the last resort of
// a run whose moment never comes, never a pace. It counts the client's own frames, so a
// loaded machine makes the wait longer in real time, never shorter in frames; while it waits
// on the others a frame lasts up to the network wait above, so the longest they may take (a
// shot clock's 3,060 frames of theirs, a whole road of verbs) passes well within it. At that
// pace it comes after hours: under a test, the moment the harness hands over comes first.
constexpr std::int64_t kVerbGiveUpFrames = 200000;
// A screen has settled once its widgets' boxes have stayed put this long (a pop-up slides in
// over a few dozen frames); one that never does (a clock's text that keeps changing) is
// checked as it stands after the longer wait.
constexpr std::int64_t kLayoutStillFrames = 30;
constexpr std::int64_t kLayoutMostFrames = 120;


} // namespace

int Drive::run() {
    // The client's own start-up reads the settings again; the trace switch is wanted before,
    // for what reading the command line says.
    Settings::load(Settings::programDirectory());
    kit::setTraceEnabled(Settings::instance().getBool("TRACE"));
    kit::WindowOptions window = ApplicationMain::windowOptions();
    window.width = options_.width;
    window.height = options_.height;
    // The --window-… attributes among the client's arguments override --size, as on the
    // client's own command line.
    kit::CommandLine commandLine = kit::CommandLine::parse(options_.clientArgs, window);

    // The hear verbs listen to every line the client writes, and pass it on unchanged.
    for (const auto& a : script_.actions())
        if (a.kind == DriveAction::Kind::Hear && std::find(awaited_.begin(), awaited_.end(), a.text) == awaited_.end())
            awaited_.push_back(a.text);
    if (!awaited_.empty()) {
        auto previous = std::make_shared<kit::TraceSink>();
        outerSink_ = previous;
        *previous = kit::setTraceSink([this, previous](const kit::TraceLine& l) {
            for (const std::string& t : awaited_)
                if (l.text.find(t) != std::string::npos) ++heard_[t];
            if (*previous) (*previous)(l);
        });
    }

    std::unique_ptr<kit::Backend> backend;
    if (options_.window) {
        backend = std::make_unique<kit::SdlBackend>();
    } else {
        auto headless = std::make_unique<kit::HeadlessBackend>();
        // The frame clock stays manual, but the wall clock starts at the real time: a guest's id
        // comes from it, and drives started one after another must not share one.
        headless->setWallClock(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch()).count());
        // The drive reads none of the sounds or pages the backend records: over a soak of
        // hundreds of racks every ball's click would be kept.
        headless->keepRecentRecords(64);
        backend_ = headless.get();
        backend = std::move(headless);
        if (options_.http) kit::setHttpInterceptor({});
    }
    auto timed = std::make_unique<TimedBackend>(std::move(backend));
    timed_ = timed.get();
    std::string error;
    app_ = ApplicationMain::create(std::move(timed), std::move(commandLine), &error);
    if (!app_) {
        backend_ = nullptr;
        timed_ = nullptr;
        std::cerr << "baize-drive: the " << (options_.window ? "windowed" : "headless") << " client could not start"
                  << (error.empty() ? std::string() : ": " + error) << "\n";
        shutDown();
        return 1;
    }

    if (const char* handed = std::getenv("BAIZE_DRIVE_GIVE_UP_AT")) {
        if (const auto ms = DriveOptions::parseMoment(handed))
            giveUpAt_ = std::chrono::steady_clock::time_point(std::chrono::milliseconds(*ms));
        else
            std::cerr << "baize-drive: BAIZE_DRIVE_GIVE_UP_AT=" << handed << " is no moment; ignored\n";
    }

    const char* sweepDir = std::getenv("BAIZE_DRIVE_LAYOUT_SWEEP");
    if ((options_.layoutSweep || (sweepDir && *sweepDir)) && backend_) {
        sweep_ = std::make_unique<layoutcheck::LayoutSweep>([this](int w, int h) {
            if (backend_) backend_->resizeWindow(w, h);
        });
        const std::string dir = sweepDir && *sweepDir ? sweepDir : options_.layoutDir;
        if (!dir.empty()) sweepFile_ = dir + "/sweep-" + std::to_string(::getpid()) + ".txt";
    }

    const std::int64_t named = lastNamedFrame();
    const std::int64_t limit = frameLimit();
    const auto& actions = script_.actions();
    std::size_t next = 0;
    bool picturesWritten = true;
    enum class GaveUp { No, Frames, HarnessLimit } gaveUp = GaveUp::No;
    std::int64_t ran = 0;
    for (std::int64_t f = 1; f <= limit; ++f) {
        // Without --frames the run lasts to its last named frame and on until every table
        // verb has run.
        if (!options_.frames && f > named && next >= actions.size() && waiting_.empty() && !gesture_ && !placing_ &&
            !soak_ && !layoutHeld_)
            break;
        frame_ = f;
        offerGuestLogin(f);
        std::vector<const DriveAction*> pictures;
        // The sweep's round trip holds the script's timed input too: a point given for the
        // window as the script saw it must not land on the other size.
        for (; !sweepHolds() && next < actions.size() && actions[next].frame <= f; ++next) {
            if (actions[next].kind == DriveAction::Kind::Png) pictures.push_back(&actions[next]);
            else queueAction(actions[next]);
        }
        // A verb that waits on the other players waits for their messages, not for frames: the
        // client's clock (the shot clock with it) stands nearly still meanwhile, however slow
        // the others are.
        if (!options_.window && waitingOnOthers())
            kit::NetworkPhase::instance().waitForData(kNetworkWaitMs, heldOnInput() ? 0 : -1);
        const bool goOn = runTableVerbs();
        const auto stepBegin = std::chrono::steady_clock::now();
        app_->step();
        recordFrameTime(f, stepBegin);
        if (options_.noFlatBalls) checkFlatBalls(f);
        if (sweep_) sweepFrame();
        confirmGuestLogin(f);
        for (const auto& p : options_.pngs)
            if (p.frame == f) picturesWritten = savePicture(f, p.file) && picturesWritten;
        for (const DriveAction* p : pictures) picturesWritten = savePicture(f, p->text) && picturesWritten;
        for (const std::string& file : snaps_) picturesWritten = savePicture(f, file) && picturesWritten;
        snaps_.clear();
        ran = f;
        // A real window's close ends the run as it ends the program.
        if (app_->closeRequested()) {
            note("run", "the window was closed at frame " + std::to_string(f));
            break;
        }
        if (gestureFailed_) break;
        if (!goOn) {
            note("run", "quit after frame " + std::to_string(f));
            next = actions.size();
            break;
        }
        if (!waiting_.empty() && waitingFrom_) {
            if (f - *waitingFrom_ >= kVerbGiveUpFrames) gaveUp = GaveUp::Frames;
            else if (giveUpAt_ && std::chrono::steady_clock::now() >= *giveUpAt_) gaveUp = GaveUp::HarnessLimit;
            if (gaveUp != GaveUp::No) break;
        }
    }
    const std::string how = gaveUp == GaveUp::Frames ? " for " + std::to_string(kVerbGiveUpFrames) + " frames; gave up"
                            : gaveUp == GaveUp::HarnessLimit
                                ? " when the limit its harness gave ran out (after " + std::to_string(ran - waitingFrom_.value_or(ran)) +
                                      " frames of waiting); gave up"
                                : std::string(" at the last frame");
    for (const DriveAction& a : waiting_)
        std::cerr << "baize-drive: script line " << a.line << " (" << verbName(a) << ") was still waiting for "
                  << waitsFor(a) << how << " (frame " << ran << "); not run\n";
    for (; next < actions.size(); ++next)
        std::cerr << "baize-drive: script line " << actions[next].line << " is for frame " << actions[next].frame
                  << ", after the last frame (" << ran << "); not run\n";
    if (guest_ == Guest::Waiting) note("run", "the title page never allowed the guest login");
    note("run", std::to_string(ran) + " frames run");
    const bool frameTimesWritten = reportFrameTimes();
    const bool allRan = waiting_.empty() && !gestureFailed_;
    if (sweep_) sweepTotals();
    const bool sweptWhole = !sweep_ || sweep_->faults() == 0;
    if (flatBallFrames_ > 0)
        std::cerr << "baize-drive: flat ball pictures showed over the 3D balls in " << flatBallFrames_ << " frames\n";
    shutDown();
    return picturesWritten && frameTimesWritten && allRan && flatBallFrames_ == 0 && sweptWhole ? 0 : 1;
}

bool Drive::quitReleased() {
    if (stdinEnded_) return true;
    if (!quitHeldNoted_) {
        quitHeldNoted_ = true;
        note("run", "ready to quit at frame " + std::to_string(frame_) + "; held until standard input ends");
    }
    return inputEnded();
}

bool Drive::inputEnded() {
    if (stdinEnded_) return true;
    pollfd in{0, POLLIN, 0};
    char buffer[256];
    while (::poll(&in, 1, 0) > 0) {
        const ssize_t n = ::read(0, buffer, sizeof buffer);
        if (n <= 0) return stdinEnded_ = true;
    }
    return false;
}

bool Drive::lineOnInput() {
    if (stdinEnded_) return true;
    pollfd in{0, POLLIN, 0};
    char buffer[256];
    bool line = false;
    while (!line && ::poll(&in, 1, 0) > 0) {
        const ssize_t n = ::read(0, buffer, sizeof buffer);
        if (n <= 0) return stdinEnded_ = true;
        line = std::find(buffer, buffer + n, '\n') != buffer + n;
    }
    return line;
}

bool Drive::waitingOnOthers() const {
    if (gesture_ || placing_ || sweepHolds()) return false;
    if (layoutHeld_ || (!waiting_.empty() && (waiting_.front().kind == DriveAction::Kind::Wait ||
                                              waiting_.front().kind == DriveAction::Kind::Layout)))
        return false;
    if (waiting_.empty() || guest_ == Guest::Waiting || guest_ == Guest::Clicked) return false;
    // Work of the client's own goes on at full speed, whatever its next verb waits for: a shot
    // rolling (its own or one relayed), requests still queued.
    const Console* console = Program::gameCtrl ? Program::gameCtrl->console.get() : nullptr;
    if (console && console->bActiveSim) return false;
    if (Program::clientSocket && (!Program::clientSocket->m_sendQueue.empty() || Program::clientSocket->reader().held() > 0))
        return false;
    // So is a quick-match search: the client's own timer asks the server for a game, every few
    // seconds of the client's clock, and the server pairs searchers only when asked.
    const Shell* shell = Program::clientShell.get();
    if (shell && shell->m_users && !shell->m_users->users.empty() && shell->m_users->users[0].searchGameStatus == 1)
        return false;
    // A held quit waits on the harness, and so on standard input as well as on the server.
    if (quitHeldNoted_ && !stdinEnded_) return true;
    if (waiting_.front().kind == DriveAction::Kind::Hold) return !stdinEnded_;
    return !canRun(waiting_.front());
}

// -- 3. script actions ----------------------------------------------------------------------------

void Drive::queueAction(const DriveAction& a) {
    if (a.tableVerb()) {
        waiting_.push_back(a);
        return;
    }
    // A real window takes no scripted input; such a script is refused before the run.
    if (!backend_) return;
    kit::HeadlessBackend& b = *backend_;
    using K = DriveAction::Kind;
    switch (a.kind) {
    case K::Move: b.move(a.x, a.y); break;
    case K::Down: b.move(a.x, a.y); b.press(); break;
    case K::Up: b.move(a.x, a.y); b.release(); break;
    case K::Click: b.clickAt(a.x, a.y); break;
    case K::RightDown: b.move(a.x, a.y); b.press(kit::MouseButton::Right); break;
    case K::RightUp: b.move(a.x, a.y); b.release(kit::MouseButton::Right); break;
    case K::Wheel: b.wheel(a.delta); break;
    case K::Key:
        b.keyDown(a.keyCode, charCodeOf(a.keyCode));
        b.keyUp(a.keyCode, charCodeOf(a.keyCode));
        break;
    case K::Text: b.typeText(a.text); break;
    case K::Resize: b.resizeWindow(a.width, a.height); break;
    case K::Png: break;  // saved after the frame runs
    default: break;      // the table verbs, queued above
    }
}

// -- 4. the table verbs ---------------------------------------------------------------------------

bool Drive::runTableVerbs() {
    const Shell* shell = Program::clientShell.get();
    if (shell && shell->bLoggedIn && Program::tableCtrl && shell->m_users && !shell->m_users->users.empty()) {
        const int t = shell->m_users->users[0].tableIdx;
        sawGame_ = sawGame_ || (t != -1 && Program::tableCtrl->GameStarted(t));
    }
    // A strike is answered once the table's rest state moves on; a new rack resets it to
    // where the strike was sent from, and must not read as the strike still unanswered.
    if (sentStrike_ && Program::tableCtrl && Program::tableCtrl->GetSimEndIdx(sentStrike_->table) != sentStrike_->simEndIdx)
        sentStrike_.reset();
    if (layoutHeld_) {
        if (!lineOnInput()) return true;
        layoutHeld_ = false;
    }
    // A screen being swept stays as it is until its walks are done.
    if (sweepHolds()) return true;
    // A strike or a placing being played holds the verbs after it until it is done.
    if (stepGesture() || stepPlacing() || stepMessaging()) return true;
    if (soak_) queueSoak();
    if (!waiting_.empty() && waiting_.front().kind == DriveAction::Kind::Layout) watchLayout();
    // The how-to-play pop-up is closed even while the next verb waits: what that verb waits
    // for may lie under it.
    if (!waiting_.empty() && closeHowToPlay(waiting_.front())) return true;
    if (!waiting_.empty() && waiting_.front().kind == DriveAction::Kind::Hold) inputEnded();
    // A strike needs no pause for the others to catch up: the server sends them what gave
    // this player the turn before his strike, and a client applies what it holds before it
    // replays a relayed strike.
    while (!waiting_.empty() && canRun(waiting_.front())) {
        DriveAction a = waiting_.front();
        waiting_.pop_front();
        waitingFrom_.reset();
        // The soak player's turn: the shot is chosen now, from the balls as they lie.
        if (soak_ && a.line == 0 && a.kind == DriveAction::Kind::Strike) {
            a = soak_->next();
            a.frame = frame_;
        }
        if (a.kind == DriveAction::Kind::Quit) {
            if (options_.holdQuit && !quitReleased()) {
                waiting_.push_front(a);
                break;
            }
            note("tableAction", at(a) + "quit");
            return false;
        }
        if (a.kind == DriveAction::Kind::Hear) {
            note("tableAction", at(a) + "heard");
            continue;
        }
        if (a.kind == DriveAction::Kind::Hold) {
            note("tableAction", at(a) + "standard input ended; held no longer");
            continue;
        }
        // A pointer verb that needs more frames keeps its place, and the verbs behind it wait.
        const bool pointerKind = isPointerVerb(a.kind);
        if (pointerKind && !pointerVerb(a)) {
            waiting_.push_front(a);
            break;
        }
        // Its last press is queued, not yet taken: the verbs after it are judged once the frame
        // has run it, as a player looks again after his click (an answer that hands the turn
        // away leaves no strike of his to play).
        if (pointerKind) break;
        if (a.kind == DriveAction::Kind::Wait) {
            note("tableAction", at(a) + "waited " + std::to_string(a.frames) + " frames");
            waitStart_.reset();
            continue;
        }
        if (a.kind == DriveAction::Kind::Layout) {
            checkLayout(a);
            if (!options_.layoutHold) continue;
            layoutHeld_ = true;
            break;
        }
        if (a.kind == DriveAction::Kind::Snap) {
            note("tableAction", at(a) + "the next frame goes to " + a.text);
            snaps_.push_back(a.text);
            continue;
        }
        if (a.kind == DriveAction::Kind::Read) {
            if (kit::DisplayObject* shown = readTarget(a)) note("tableAction", at(a) + "read " + a.text + ": " + shownTexts(*shown));
            continue;
        }
        if (a.kind == DriveAction::Kind::Window) {
            note("tableAction", at(a) + "window resized to " + std::to_string(a.width) + "x" + std::to_string(a.height));
            if (backend_) backend_->resizeWindow(a.width, a.height);
            continue;
        }
        tableAction(a);
        if (gesture_) {
            stepGesture();
            break;
        }
        if (placing_) {
            stepPlacing();
            break;
        }
        if (messaging_) {
            stepMessaging();
            break;
        }
    }
    if (!waiting_.empty() && waiting_.front().kind == DriveAction::Kind::Wait && !waitStart_) waitStart_ = frame_;
    if (!waiting_.empty() && !waitingFrom_) waitingFrom_ = frame_;
    return true;
}

namespace {
// The lobby's "Lobby Select" tab shows in the lobby, or a lobby-selection window is open.
bool lobbyOpen() {
    const CCommonCtrl* common = Program::commonCtrl.get();
    const bool tab = common && common->gatewayListTab && common->gatewayListTab->stage() && Program::lobbyCtrl &&
                     Program::lobbyCtrl->shown();
    return common && (tab || common->gatewaylayer);
}
} // namespace

bool Drive::canRun(const DriveAction& a) const {
    if (a.kind == DriveAction::Kind::Hold) return stdinEnded_;
    if (a.kind == DriveAction::Kind::Hear) {
        const auto it = heard_.find(a.text);
        return it != heard_.end() && it->second >= a.times;
    }
    const Shell* shell = Program::clientShell.get();
    if (a.kind == DriveAction::Kind::Lobby) return lobbyOpen();
    // The layout check and the window's size need no login: the title page is a screen too.
    if (a.kind == DriveAction::Kind::Window || a.kind == DriveAction::Kind::Snap) return true;
    if (a.kind == DriveAction::Kind::Wait) return waitStart_ && frame_ - *waitStart_ >= a.frames;
    if (a.kind == DriveAction::Kind::Layout)
        return settling_.line == a.line && (settling_.still >= kLayoutStillFrames || frame_ - settling_.since >= kLayoutMostFrames);
    // Widgets by name and typing need no login: the title page has its own.
    if (a.kind == DriveAction::Kind::Press) return pressTarget(a) != nullptr;
    if (a.kind == DriveAction::Kind::Read) return readTarget(a) != nullptr;
    if (a.kind == DriveAction::Kind::Type) {
        const kit::Stage* stage = app_ ? app_->stage().get() : nullptr;
        return stage && stage->focus() != nullptr;
    }
    if (!shell || !shell->bLoggedIn || !shell->m_users || shell->m_users->users.empty()) return false;
    const User& me = shell->m_users->users[0];
    const bool atTable = me.tableIdx != -1 && Program::gameCtrl && Program::tableCtrl;
    using K = DriveAction::Kind;
    switch (a.kind) {
    // The lobby's table list, laid out and on the stage, with the player in the lobby.
    case K::Join:
        return me.tableIdx == -1 && Program::commonCtrl && Program::commonCtrl->myTableIdx == -1 && Program::lobbyCtrl &&
               Program::lobbyCtrl->shown() && Program::lobbyCtrl->lobbyTableList && Program::lobbyCtrl->lobbyTableList->stage();
    // The lobby's profile panel with its find-match button lit, the player in the lobby.
    case K::FindMatch:
        return me.tableIdx == -1 && Program::lobbyCtrl && Program::lobbyCtrl->lobbyProfileDisp &&
               Program::lobbyCtrl->lobbyProfileDisp->_gameSearch_spr->alpha() >= 1;
    case K::Sit: {
        // The seat's button shows once the player watches the table and the seat is free.
        if (!atTable) return false;
        const TableViewCtrl* view = Program::gameCtrl->tableView.get();
        const DrawTable* dt = view ? view->drawTable.get() : nullptr;
        const auto& button = !dt ? nullptr : a.seat == 0 ? dt->sit1PButton : dt->sit2PButton;
        return button && button->stage() && button->visible();
    }
    case K::Setup: return atTable && setupReady();
    // The game-button panel's start, lit (both seats taken) and reached by the pointer.
    case K::Start: {
        if (!atTable || (me.seatIdx != 0 && me.seatIdx != 1)) return false;
        const TableViewCtrl* view = Program::gameCtrl->tableView.get();
        const CGameButtons* buttons = view ? view->gameButtons.get() : nullptr;
        double x = 0, y = 0;
        return buttons && buttons->gameStart_spr->alpha() >= 1 && widgetpath::pointAt(*buttons->gameStart_spr, x, y);
    }
    case K::Answer: return Program::commonCtrl && Program::commonCtrl->noticeDlg != nullptr;
    case K::Layout:
        return settling_.line == a.line && (settling_.still >= kLayoutStillFrames || frame_ - settling_.since >= kLayoutMostFrames);
    // The shared input line on the stage, in the lobby or at the player's own table.
    case K::Say: {
        const CCommonCtrl* common = Program::commonCtrl.get();
        const bool placed = me.tableIdx == -1 ? Program::lobbyCtrl && Program::lobbyCtrl->shown() && common && common->myTableIdx == -1
                                              : atTable && common && common->myTableIdx == me.tableIdx;
        double x = 0, y = 0;
        return placed && common->sendEdit && widgetpath::pointAt(*common->sendEdit, x, y);
    }
    // The addressee's row in view in the online-player list.
    case K::Im: return ImGesture::ReachableRow(a.uid) != nullptr;
    case K::Place:
    case K::PlaceOn:
    case K::Aim:
    case K::Strike: {
        if (!atTable) return false;
        if ((a.kind == K::Place || a.kind == K::PlaceOn) &&
            !(Program::gameCtrl->console && Program::gameCtrl->console->bBallInHand))
            return false;
        const Console* console = Program::gameCtrl->console.get();
        // The last shot has stopped and its rest state has been judged here: only then does
        // the turn say who plays next.
        // A strike sent is answered by the server's relay and then its rest state: until
        // that arrives the turn still reads as this player's, and the next strike waits.
        if (sentStrike_ && sentStrike_->table == me.tableIdx &&
            sentStrike_->simEndIdx == Program::tableCtrl->GetSimEndIdx(me.tableIdx))
            return false;
        return console && !console->bActiveSim && Program::tableCtrl->GetSimEnd(me.tableIdx) &&
               (Program::tableCtrl->MyTurn() || Program::tableCtrl->MyTurnPractice());
    }
    case K::Quit:
        if (soak_ && soak_->finished())
            return atTable && Program::gameCtrl->console && !Program::gameCtrl->console->bActiveSim;
        return sawGame_ && atTable && !Program::tableCtrl->GameStarted(me.tableIdx) && Program::gameCtrl->console &&
               !Program::gameCtrl->console->bActiveSim;
    default: return true;
    }
}

std::string Drive::at(const DriveAction& a) const {
    return "line " + std::to_string(a.line) + " (frame " + std::to_string(a.frame) + ") ran at frame " +
           std::to_string(frame_) + ": ";
}

const char* Drive::verbName(const DriveAction& a) {
    using K = DriveAction::Kind;
    switch (a.kind) {
    case K::Join: return "join";
    case K::Lobby: return "lobby";
    case K::FindMatch: return "findmatch";
    case K::Sit: return "sit";
    case K::Start: return "start";
    case K::Setup: return "setup";
    case K::Answer: return "answer";
    case K::Strike: return "strike";
    case K::Aim: return "aim";
    case K::Wait: return "wait";
    case K::Quit: return "quit";
    case K::Hear: return "hear";
    case K::Say: return "say";
    case K::Im: return "im";
    case K::Place: return "place";
    case K::PlaceOn: return "placeon";
    case K::Press: return "press";
    case K::Type: return "type";
    case K::Hold: return "hold";
    case K::Layout: return "layout";
    case K::Window: return "window";
    case K::Read: return "read";
    case K::Snap: return "snap";
    default: return "input";
    }
}

const char* Drive::waitsFor(const DriveAction& a) {
    using K = DriveAction::Kind;
    switch (a.kind) {
    case K::Join: return "the lobby's table list, with the player in the lobby";
    case K::Lobby: return "the lobby's \"Lobby Select\" tab and then the page's rows";
    case K::FindMatch: return "the lobby profile panel's lit \"Find Match\" button";
    case K::Sit: return "the seat's sit button at the player's table";
    case K::Setup: return "the table's options button (or the set-up dialog) at the player's table";
    case K::Start: return "a seat at the table with the game buttons' Start lit";
    case K::Answer: return "a notice to answer";
    case K::Strike:
    case K::Aim: return "the player's turn with the balls at rest";
    case K::Place:
    case K::PlaceOn: return "the player's turn with the ball in hand";
    case K::Wait: return "its frames to pass";
    case K::Quit: return "the end of a match at the player's table";
    case K::Hear: return "a line of the client's with the text";
    case K::Say: return "the chat input line in the lobby or at the player's table";
    case K::Press: return "the named object on the stage, shown and reached by the pointer";
    case K::Type: return "a field holding the focus";
    case K::Im: return "the addressee's row in view in the online-player list";
    case K::Hold: return "the end of standard input";
    case K::Layout: return "the screen to settle";
    case K::Read: return "the named object on the stage and shown";
    default: return "its frame";
    }
}

void Drive::typeText(const std::string& text) {
    // A line break is the Enter key, as a person ends a line.
    std::size_t from = 0;
    while (true) {
        const std::size_t end = text.find('\n', from);
        const std::string part = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (!part.empty()) timed_->inject(kit::InputEvent::textInput(part));
        if (end == std::string::npos) return;
        timed_->inject(kit::InputEvent::key(true, 13, 13));
        timed_->inject(kit::InputEvent::key(false, 13, 13));
        from = end + 1;
    }
}

void Drive::tableAction(const DriveAction& a) {
    const std::string at = this->at(a);
    if (a.kind == DriveAction::Kind::Type) {
        if (!timed_) return note("tableAction", at + "no input road; nothing typed");
        note("tableAction", at + "typed \"" + a.text + "\"");
        return typeText(a.text);
    }
    Shell* shell = Program::clientShell.get();
    Outbox* out = shell;
    if (!shell || !out || !shell->bLoggedIn || !shell->m_users || shell->m_users->users.empty())
        return note("tableAction", at + "not logged in; nothing sent");
    const User& me = shell->m_users->users[0];
    using K = DriveAction::Kind;
    switch (a.kind) {
    // Without the drive's own input road (never in a run) the buttons' requests go directly.
    case K::Join:
        note("tableAction", at + "join table " + std::to_string(a.table));
        out->SendServerTableJoin(a.table, -1);
        return;
    case K::Sit:
        if (me.tableIdx == -1) return note("tableAction", at + "at no table; no seat asked for");
        note("tableAction", at + "sit in seat " + std::to_string(a.seat) + " of table " + std::to_string(me.tableIdx));
        RequestSit(*Main::areas->table, a.seat, me.tableIdx);
        return;
    case K::Say: {
        // A press on the chat line, the text typed, and Enter: as `press` and `type` do.
        double x = 0, y = 0;
        if (!timed_ || !widgetpath::pointAt(*Program::commonCtrl->sendEdit, x, y))
            return note("tableAction", at + "the chat line is out of the pointer's reach; nothing said");
        note("tableAction", at + "said " + a.text);
        click(x, y);
        typeText(a.text + "\n");
        return;
    }
    case K::Start: return note("tableAction", at + "no input road; Start not pressed");
    case K::Setup:
    case K::Answer: return note("tableAction", at + "no input road; nothing pressed");
    case K::Aim:
    case K::Strike: return strike(a);
    case K::Place:
    case K::PlaceOn: return place(a);
    case K::Im:
        if (!timed_) return note("tableAction", at + "no input road; no instant message sent");
        note("tableAction", at + "instant message to " + a.uid + ": " + a.text);
        messaging_ = std::make_unique<ImGesture>(a.uid, a.text);
        messagingVerb_ = a;
        return;
    default: return;
    }
}

using widgetpath::pointAt;

bool Drive::isPointerVerb(DriveAction::Kind k) {
    using K = DriveAction::Kind;
    return k == K::Join || k == K::Sit || k == K::Lobby || k == K::FindMatch || k == K::Press || k == K::Start ||
           k == K::Setup || k == K::Answer;
}

bool Drive::pointerVerb(const DriveAction& a) {
    if (!timed_) {
        tableAction(a);
        return true;
    }
    if (a.kind == DriveAction::Kind::Lobby) return lobbyStep(a);
    if (a.kind == DriveAction::Kind::Setup) return setupStep(a);
    if (a.kind == DriveAction::Kind::Answer) return answerStep(a);
    if (a.kind == DriveAction::Kind::Press) {
        double x = 0, y = 0;
        if (!pressTarget(a, &x, &y)) return false;
        note("tableAction", at(a) + "press on " + a.text);
        click(x, y);
        return true;
    }
    if (a.kind == DriveAction::Kind::Start) {
        double x = 0, y = 0;
        const CGameButtons* buttons = Program::gameCtrl->tableView->gameButtons.get();
        if (!buttons || !pointAt(*buttons->gameStart_spr, x, y)) return false;
        note("tableAction", at(a) + "press on gameButtons/gameStart_spr: Start pressed");
        click(x, y);
        return true;
    }
    if (a.kind == DriveAction::Kind::FindMatch) {
        double x = 0, y = 0;
        if (!pointAt(*Program::lobbyCtrl->lobbyProfileDisp->_gameSearch_spr, x, y)) return false;
        note("tableAction", at(a) + "click on \"Find Match\"");
        click(x, y);
        return true;
    }
    return a.kind == DriveAction::Kind::Join ? joinStep(a) : sitStep(a);
}

bool Drive::closeHowToPlay(const DriveAction& a) {
    const CCommonCtrl* common = Program::commonCtrl.get();
    if (!timed_ || !common) return false;
    // Typing needs no pointer, and a pop-up over the screen takes no keys; a press on its cross
    // would take the focus from the field the text is meant for.
    if (a.kind == DriveAction::Kind::Hear || a.kind == DriveAction::Kind::Wait || a.kind == DriveAction::Kind::Quit ||
        a.kind == DriveAction::Kind::Type || a.kind == DriveAction::Kind::Hold || a.kind == DriveAction::Kind::Layout ||
        a.kind == DriveAction::Kind::Window || a.kind == DriveAction::Kind::Read || a.kind == DriveAction::Kind::Snap)
        return false;
    // A press on the cross of a picture the player did not ask for and that lies over what
    // he wants: the pop-up of the login and the help a newcomer gets on joining a table. Each
    // is closed once; a script that presses one itself is left to do so.
    const auto closeBy = [&](kit::DisplayObject& cross, const char* what) {
        double x = 0, y = 0;
        if (!pointAt(cross, x, y)) return false;
        note("tableAction", at(a) + "close the " + what + ": click on its cross");
        click(x, y);
        return true;
    };
    const auto pressesItself = [&](const char* name) {
        return a.kind == DriveAction::Kind::Press && a.text.find(name) != std::string::npos;
    };
    if (common->rakeitinDlg && common->rakeitinDlg != closedHowToPlay_.lock() && !pressesItself("rakeitinDlg") &&
        closeBy(*common->rakeitinDlg->cross, "how-to-play pop-up")) {
        closedHowToPlay_ = common->rakeitinDlg;
        return true;
    }
    if (common->helpDlg && common->helpDlg != closedHelp_.lock() && !pressesItself("helpDlg") &&
        closeBy(*common->helpDlg->cross, "help")) {
        closedHelp_ = common->helpDlg;
        return true;
    }
    return false;
}

kit::DisplayObject* Drive::pressTarget(const DriveAction& a, double* x, double* y) const {
    kit::Stage* stage = app_ ? app_->stage().get() : nullptr;
    if (!stage) return nullptr;
    double px = 0, py = 0;
    kit::DisplayObject* target = widgetpath::reachable(*stage, widgetpath::split(a.text), px, py);
    if (x) *x = px;
    if (y) *y = py;
    return target;
}

kit::DisplayObject* Drive::readTarget(const DriveAction& a) const {
    kit::Stage* stage = app_ ? app_->stage().get() : nullptr;
    if (!stage) return nullptr;
    const std::vector<kit::DisplayObject*> all = widgetpath::findAll(*stage, widgetpath::split(a.text));
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        bool shown = (*it)->stage() != nullptr;
        for (const kit::DisplayObject* o = *it; shown && o; o = o->parent()) shown = o->visible();
        if (shown) return *it;
    }
    return nullptr;
}

std::string Drive::shownTexts(kit::DisplayObject& root) {
    std::string out;
    const std::function<void(kit::DisplayObject&)> walk = [&](kit::DisplayObject& o) {
        if (!o.visible()) return;
        if (const auto* field = dynamic_cast<const kit::TextField*>(&o)) {
            if (!field->text().empty()) out += (out.empty() ? "" : " | ") + field->text();
            return;
        }
        if (auto* container = dynamic_cast<kit::DisplayObjectContainer*>(&o))
            for (int i = 0; i < container->numChildren(); ++i)
                if (kit::DisplayObject* child = container->getChildAt(i).get()) walk(*child);
    };
    walk(root);
    // One line in the log: a field's own line breaks are written as spaces.
    std::replace(out.begin(), out.end(), '\n', ' ');
    std::replace(out.begin(), out.end(), '\r', ' ');
    return out;
}

bool Drive::lobbyStep(const DriveAction& a) {
    CCommonCtrl& common = *Program::commonCtrl;
    double x = 0, y = 0;
    if (!common.gatewaylayer) {
        if (!common.gatewayListTab || !pointAt(*common.gatewayListTab->lobbyselect_spr, x, y)) return false;
        note("tableAction", at(a) + "click on the \"Lobby Select\" tab");
        click(x, y);
        return false;
    }
    const CGateway* list = common.gatewaylayer->gateway.get();
    const std::size_t slot = static_cast<std::size_t>(a.table - 1);
    if (!list || slot >= list->obj.size() || !list->obj[slot]) return false;
    CGatewayObj& row = *list->obj[slot];
    if (!pointAt(row, x, y)) return false;
    note("tableAction", at(a) + "click on lobby row " + std::to_string(a.table) + ": " + row.lobby_desc);
    click(x, y);
    return true;
}

void Drive::pointer(kit::InputEvent::Kind kind, double x, double y) {
    if (kind == kit::InputEvent::Kind::MouseMove) timed_->inject(kit::InputEvent::mouseMove(x, y));
    else timed_->inject(kit::InputEvent::mouseButton(kind == kit::InputEvent::Kind::MouseDown, kit::MouseButton::Left, x, y));
}

bool Drive::joinStep(const DriveAction& a) {
    using Kind = kit::InputEvent::Kind;
    CTableList& list = *Program::lobbyCtrl->lobbyTableList;
    if (drag_ == Drag::Pressed) {
        pointer(Kind::MouseMove, dragX_, dragY_ + dragBy_);
        drag_ = Drag::Moved;
        return false;
    }
    if (drag_ == Drag::Moved) {
        pointer(Kind::MouseUp, dragX_, dragY_ + dragBy_);
        drag_ = Drag::None;
        return false;
    }
    CTableListObj* row = list.Row(a.table);
    if (!row) {
        note("tableAction", at(a) + "table " + std::to_string(a.table) + " has no row in the lobby's list; not joined");
        return true;
    }
    double x = 0, y = 0;
    if (pointAt(*row->watch_spr, x, y)) {
        note("tableAction", at(a) + "watch table " + std::to_string(a.table) + ": press on its row's watch button");
        click(x, y);
        return true;
    }
    // Out of sight: drag the thumb so that the row comes first (or the list reaches its end).
    const double track = list.m_height - list.m_ScrollImg->height();
    const int hidden = list.m_total - list.m_viewNum;
    if (hidden <= 0 || track <= 0 || !pointAt(*list.m_ScrollImg, dragX_, dragY_)) return false;
    const double wanted = std::min(1.0, double(a.table) / hidden) * track;
    dragBy_ = wanted - list.m_ScrollImg->y();
    pointer(Kind::MouseMove, dragX_, dragY_);
    pointer(Kind::MouseDown, dragX_, dragY_);
    drag_ = Drag::Pressed;
    return false;
}

bool Drive::sitStep(const DriveAction& a) {
    const DrawTable& dt = *Program::gameCtrl->tableView->drawTable;
    CButton& button = a.seat == 0 ? *dt.sit1PButton : *dt.sit2PButton;
    double x = 0, y = 0;
    // Something over the button (a dialog closing, a panel fading) waits its frame.
    if (!pointAt(button, x, y)) return false;
    note("tableAction", at(a) + "sit in seat " + std::to_string(a.seat) + ": click on the table's sit button");
    click(x, y);
    return true;
}

void Drive::strike(const DriveAction& a) {
    const std::string at = this->at(a);
    const Console* console = Program::gameCtrl ? Program::gameCtrl->console.get() : nullptr;
    if (!console || !console->ball(0) || !timed_) return note("strike", at + "at no table or no cue ball; no strike played");
    const bool aimOnly = a.kind == DriveAction::Kind::Aim;
    const int t = Program::commonCtrl ? Program::commonCtrl->myTableIdx : -1;
    note("strike", at + (aimOnly ? "aim at table " : "strike at table ") + std::to_string(t) +
                       (console->bBallInHand ? " with the ball in hand" : "") + " played with the pointer: angle " +
                       std::to_string(a.angle) + ", power " + std::to_string(a.power) +
                       (a.pocket >= 0 ? ", pocket " + std::to_string(a.pocket) + " called" : ""));
    // Where the balls lie, so a script's author can aim the next shot and a failing run shows
    // the table it met.
    std::string lie;
    for (int i = 0; i < Console::kMaxBalls; ++i) {
        const Ball* b = console->ball(i);
        if (!b || (b->m_flags & Ball::Flg_BALL_ACTIVE) == 0 || b->m_InsidePocketStatus != 0) continue;
        char place[64];
        std::snprintf(place, sizeof place, " %d:%.1f,%.1f", b->m_colour, b->m_P.x, b->m_P.y);
        lie += place;
    }
    note("strike", at + "balls on the table (number:x,y):" + lie);
    gesture_ = std::make_unique<StrikeGesture>(
        StrikeGesture::Shot{a.angle, a.power, a.spinX, a.spinY, a.raise, a.pocket, aimOnly});
    gestureVerb_ = a;
}

bool Drive::stepGesture() {
    if (!gesture_) return false;
    const StrikeGesture::Status status = gesture_->step([this](kit::InputEvent e) { timed_->inject(std::move(e)); });
    if (status == StrikeGesture::Status::Working) return true;
    const int t = Program::commonCtrl ? Program::commonCtrl->myTableIdx : -1;
    if (status == StrikeGesture::Status::Done && gestureVerb_.kind == DriveAction::Kind::Aim) {
        note("strike", "line " + std::to_string(gestureVerb_.line) + ": shot set at frame " + std::to_string(frame_));
    } else if (status == StrikeGesture::Status::Done) {
        char lifted[64] = "";
        if (gesture_->forcedTip()) std::snprintf(lifted, sizeof lifted, ", the tip lifted to %.8g by the close-up", gesture_->tipY());
        note("strike", "line " + std::to_string(gestureVerb_.line) + ": strike at table " + std::to_string(t) +
                           " sent at frame " + std::to_string(frame_) + lifted);
        sentStrike_ = SentStrike{t, gesture_->simEndIdx()};
    } else if (soak_ && gestureVerb_.line == 0 && soak_->retryAfterMiss()) {
        note("soak", "the random shot did not take (" + gesture_->why() + "); another is chosen");
    } else if (waitForTheTurnAgain(*gesture_, gestureVerb_, waiting_)) {
        note("strike", "line " + std::to_string(gestureVerb_.line) + ": the turn went before the strike left (" +
                           gesture_->why() + "); it waits for the turn again");
        waitingFrom_ = frame_;
    } else {
        std::cerr << "baize-drive: script line " << gestureVerb_.line << " (strike): " << gesture_->why() << "\n";
        note("strike", "line " + std::to_string(gestureVerb_.line) + ": the strike failed: " + gesture_->why());
        gestureFailed_ = true;
    }
    gesture_.reset();
    return false;
}

void Drive::place(const DriveAction& a) {
    const std::string at = this->at(a);
    if (!timed_) return note("place", at + "no input road; no cue ball placed");
    const int t = Program::commonCtrl ? Program::commonCtrl->myTableIdx : -1;
    note("place", at + "ball in hand at table " + std::to_string(t) + " placed with the pointer " +
                      (a.kind == DriveAction::Kind::PlaceOn ? "onto ball " + std::to_string(a.ball)
                                                            : "at " + std::to_string(a.x) + " " + std::to_string(a.y)));
    placing_ = std::make_unique<PlaceGesture>(a.x, a.y, a.kind == DriveAction::Kind::PlaceOn ? a.ball : 0);
    placingVerb_ = a;
}

bool Drive::stepPlacing() {
    if (!placing_) return false;
    const PlaceGesture::Status status = placing_->step([this](kit::InputEvent e) { timed_->inject(std::move(e)); });
    if (status == PlaceGesture::Status::Working) return true;
    const std::string line = "line " + std::to_string(placingVerb_.line) + ": ";
    if (status == PlaceGesture::Status::Done && placing_->placed()) {
        char where[64];
        std::snprintf(where, sizeof where, "%.9g %.9g", placing_->placedX(), placing_->placedY());
        note("place", line + "cue ball placed at " + where + " at frame " + std::to_string(frame_) +
                          (placing_->represses() ? ", picked up at a press again nearer the place" : ""));
    } else if (status == PlaceGesture::Status::Done) {
        note("place", line + "the place was refused at frame " + std::to_string(frame_));
    } else {
        std::cerr << "baize-drive: script line " << placingVerb_.line << " (place): " << placing_->why() << "\n";
        note("place", line + "the placing failed: " + placing_->why());
        gestureFailed_ = true;
    }
    placing_.reset();
    return false;
}

// -- 5. the guest login ---------------------------------------------------------------------------

void Drive::offerGuestLogin(std::int64_t frame) {
    if (guest_ != Guest::Waiting || sweepHolds()) return;
    // The page allows the login once it is shown and Main::start would not refuse.
    const auto& page = Program::titlePage;
    if (!page || !page->stage() || !Program::commonCtrl || !Program::_contentLayer || Main::_started) return;
    auto button = page->guestButton();
    // On a real window nothing can be clicked for the player: the button's own click runs.
    if (backend_ && button && button->stage() && button->visible()) {
        kit::Rectangle r = button->getBounds(button->stage());
        if (!r.isEmpty()) {
            // The real road: a pointer click at the button's centre, hit-tested like any other.
            backend_->clickAt(r.x + r.width / 2, r.y + r.height / 2);
            note("offerGuestLogin", "clicking the guest button at frame " + std::to_string(frame));
            guest_ = Guest::Clicked;
            return;
        }
    }
    // Nothing on screen to click (no picture): run the button's click itself.
    guest_ = Guest::Clicked;
}

void Drive::confirmGuestLogin(std::int64_t frame) {
    if (guest_ != Guest::Clicked) return;
    guest_ = Guest::Done;
    if (!Main::_started) {
        auto page = Program::titlePage;
        auto button = page ? page->guestButton() : nullptr;
        if (button) {
            note("confirmGuestLogin", "the guest button took no press; its press is dispatched directly");
            button->dispatchEvent(kit::MouseEvent(kit::MouseEvent::MOUSE_DOWN, true));
        }
    }
    note("confirmGuestLogin", Main::_started ? "guest login taken at frame " + std::to_string(frame)
                                             : "the guest login did not start the game");
}

// -- 6. pictures and shut-down --------------------------------------------------------------------

bool Drive::savePicture(std::int64_t frame, const std::string& file) {
    if (backend_ && backend_->savePng(file)) {
        note("savePicture", "frame " + std::to_string(frame) + " saved as " + file);
        return true;
    }
    std::cerr << "baize-drive: frame " << frame << " could not be saved as " << file << "\n";
    return false;
}

void Drive::shutDown() {
    // The client's own end, in its order, while the process is still whole.
    backend_ = nullptr;
    timed_ = nullptr;
    Main::ReleaseProgram(std::move(app_));
    if (outerSink_) {
        kit::setTraceSink(*outerSink_);
        outerSink_.reset();
    }
}

// -- 7. the flat-ball check -----------------------------------------------------------------------

void Drive::checkFlatBalls(std::int64_t frame) {
    const TableViewCtrl* view = Program::gameCtrl ? Program::gameCtrl->tableView.get() : nullptr;
    if (!view) return;
    const std::vector<int> seen = BallPictures::VisibleOver3D(*view);
    if (seen.empty()) return;
    // The first few frames name the balls; the count at the end gives the rest.
    if (++flatBallFrames_ > 10) return;
    std::string balls;
    for (int i : seen) balls += " " + std::to_string(i);
    std::cerr << "baize-drive: frame " << frame << ": the flat pictures of balls" << balls
              << " show over the 3D balls\n";
}

// -- 8. frame times -------------------------------------------------------------------------------

void Drive::recordFrameTime(std::int64_t frame, std::chrono::steady_clock::time_point stepBegin) {
    const double stepMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stepBegin).count();
    // Taken every frame, so the next frame's share starts from nothing.
    const double paceMs = timed_->takePaceMs(), presentMs = timed_->takePresentMs();
    const bool presented = timed_->takePresented();
    drew_ = presented;
    if (!options_.window && options_.frameTimesPath.empty()) return;
    const Console* console = Program::gameCtrl ? Program::gameCtrl->console.get() : nullptr;
    const bool atTable = console && Program::commonCtrl && Program::commonCtrl->myTableIdx != -1;
    FrameScene scene = !atTable ? FrameScene::Away : console->bActiveSim ? FrameScene::Rolling : FrameScene::Still;
    // The player's own turn: the table bobs a pointer (or the hand, with the ball in hand) over the
    // cue ball until the player takes it, so a table at rest then still changes.
    if (scene == FrameScene::Still)
        if (const DrawTable* d = controllers::drawTable();
            d && ((d->imgArrow && d->imgArrow->visible()) || (d->imgHandGrab && d->imgHandGrab->visible())))
            scene = FrameScene::StillPointer;
    // Nothing animating: the rest's own work done (each ball's last draw and the boards fading
    // the balls just potted, 60 ticks of 20 ms), the turn arrows where they rest between two
    // bounces, and no gesture of the drive's own moving the cue or the ball.
    constexpr std::int64_t kRestSettledFrames = 80;
    if (scene == FrameScene::Rolling || scene == FrameScene::Away) restSince_ = -1;
    else if (restSince_ < 0) restSince_ = frame;
    if (scene == FrameScene::Still && frame - restSince_ >= kRestSettledFrames && !gesture_ && !placing_)
        if (const DrawTable* d = controllers::drawTable(); d && d->bounce_y == d->bounce_ystart)
            scene = FrameScene::StillQuiet;
    frameTimes_.add({frame, stepMs - paceMs, presentMs, presented, scene});
}

bool Drive::reportFrameTimes() {
    if (!options_.window && options_.frameTimesPath.empty()) return true;
    for (FrameScene scene :
         {FrameScene::StillQuiet, FrameScene::Still, FrameScene::StillPointer, FrameScene::Rolling, FrameScene::Away})
        note("frameTimes", frameTimes_.summaryLine(scene));
    if (options_.frameTimesPath.empty()) return true;
    if (frameTimes_.write(options_.frameTimesPath)) {
        note("frameTimes", "each frame's time written to " + options_.frameTimesPath);
        return true;
    }
    std::cerr << "baize-drive: the frame times could not be written to " << options_.frameTimesPath << "\n";
    return false;
}

bool Drive::stepMessaging() {
    if (!messaging_) return false;
    const ImGesture::Status status =
        messaging_->step([this](kit::InputEvent e) { timed_->inject(std::move(e)); });
    if (status == ImGesture::Status::Working) return true;
    const std::string line = "line " + std::to_string(messagingVerb_.line);
    if (status == ImGesture::Status::Done) {
        note("im", line + ": instant message typed and sent at frame " + std::to_string(frame_));
    } else {
        std::cerr << "baize-drive: script line " << messagingVerb_.line << " (im): " << messaging_->why() << "\n";
        note("im", line + ": the instant message failed: " + messaging_->why());
        gestureFailed_ = true;
    }
    messaging_.reset();
    return false;
}

// -- 9. the layout check --------------------------------------------------------------------------

namespace {

// The lobby's clock is empty until a second after the lobby first shows, and its text changes
// every second after: a walk in that first second does not see it, a later one does.
bool isRunoutsClock(const kit::DisplayObject& o) {
    const CLobbyCtrl* lobby = Program::lobbyCtrl.get();
    return lobby && lobby->dailyRunoutsBoard && &o == lobby->dailyRunoutsBoard->timeText.get();
}

// A label of one of the game's text engines that fades out by itself.
bool fadingLabel(const kit::DisplayObject& o) {
    const auto* engine = dynamic_cast<const FontEngine*>(o.parent());
    if (!engine) return false;
    for (const auto& slot : engine->obj)
        if (slot && slot->str.get() == &o) return slot->bFade;
    return false;
}

// The table's pockets where the table screen shows: the circles its balls drop through.
std::vector<layoutcheck::Pocket> tablePockets() {
    static const char* const names[] = {"top left", "top middle", "top right", "bottom right", "bottom middle", "bottom left"};
    std::vector<layoutcheck::Pocket> out;
    CGameCtrl* game = Program::gameCtrl.get();
    TableViewCtrl* view = game ? game->tableView.get() : nullptr;
    const Console* console = game ? game->console.get() : nullptr;
    const kit::Sprite* table = view ? view->display() : nullptr;
    if (!table || !console || !console->m_PocketCtrl || !table->stage()) return out;
    for (const kit::DisplayObject* o = table; o; o = o->parent())
        if (!o->visible() || o->alpha() <= 0) return out;
    const auto onStage = [table](double x, double y) {
        return table->localToGlobal({x * Program::VPToScreenTableWidth, y * Program::VPToScreenTableHeight});
    };
    const std::vector<Pocket>& pockets = console->m_PocketCtrl->m_pocket;
    for (std::size_t i = 0; i < pockets.size() && i < std::size(names); ++i) {
        const Pocket& p = pockets[i];
        const kit::Point centre = onStage(p.m_pos.x, p.m_pos.y), rim = onStage(p.m_pos.x + p.m_radius, p.m_pos.y);
        out.push_back({names[i], centre, std::hypot(rim.x - centre.x, rim.y - centre.y)});
    }
    return out;
}

// The title picture's lettering while the title page shows: the picture is no widget, so the
// page says where its lettering lies.
std::vector<layoutcheck::Artwork> titleArtwork() {
    const CTitlePage* page = Program::titlePage.get();
    if (!page || !page->stage() || !page->titleImg) return {};
    for (const kit::DisplayObject* o = page; o; o = o->parent())
        if (!o->visible() || o->alpha() <= 0) return {};
    return {{"the title's lettering", page->LogoOnStage()}};
}

} // namespace

layoutcheck::Rules Drive::layoutRules() const {
    layoutcheck::Rules rules;
    // The dialogs and panels a player opens, which lie over the screen and take its pointer
    // where they are drawn. The store is its sliding surface, not the tab that opens it.
    rules.isDialog = [](const kit::DisplayObject& o) {
        static const char* const names[] = {"tableSetupDlg", "noticeDlg", "joinTableDlg", "exitTableDlg",
                                            "proposeBetDlg", "betSetDlg", "rakeitinDlg", "rankingsDlg",
                                            "inviteBonusDlg", "helpDlg", "imObj", "avatarChanger",
                                            "chatShortCutDlg", "disconnectCtrl", "listProfileDisp"};
        for (const char* n : names)
            if (o.name() == n) return true;
        // The store is a tab until its surface slides down.
        if (const auto* shop = dynamic_cast<const CShop*>(&o)) return shop->surface && shop->surface->visible();
        return dynamic_cast<const CGatewayLayer*>(&o) != nullptr;
    };
    // What shows for a while by itself: the table's timed notices ("... has just clicked
    // Start", a win), the flying bet award and the shot clock. A label that stays (the table's
    // status) is placed like any other text, and a round trip must put it back.
    const auto timed = [](const kit::DisplayObject& o) {
        return fadingLabel(o) || dynamic_cast<const CBetAward*>(&o) || dynamic_cast<const CShotTimer*>(&o);
    };
    // What comes and goes by itself: those, the chat's lines and the players who come and go.
    rules.isTransient = [timed](const kit::DisplayObject& o) {
        return timed(o) || o.name() == "messageCtrl" || o.name() == "chatEdit" || o.name() == "playerList" ||
               isRunoutsClock(o);
    };
    // What moves by itself: those, the call-shot markers bobbing towards their pockets, the
    // chat history's thumb following its lines, and a potted-ball board while a ball fades
    // into or out of it (some two dozen frames after the rest state that potted it).
    rules.movesByItself = [timed](const kit::DisplayObject& o) {
        if (const auto* board = dynamic_cast<const CBallStatsBoard*>(&o)) return !board->ShowsTheBallsNow();
        return timed(o) || o.name() == "messageCtrl" || o.name() == "chatEdit" ||
               dynamic_cast<const CCallShotPocket*>(&o) || isRunoutsClock(o);
    };
    rules.pockets = tablePockets;
    rules.artwork = titleArtwork;
    rules.world = [] { return Program::gameCtrl ? Program::gameCtrl->BallsStamp() : 0; };
    return rules;
}

void Drive::watchLayout() {
    const DriveAction& a = waiting_.front();
    kit::Stage* stage = app_ ? app_->stage().get() : nullptr;
    if (!stage) return;
    layoutcheck::Walk now = layoutcheck::walk(*stage, layoutRules());
    const std::size_t signature = layoutcheck::signature(now);
    if (settling_.line != a.line) {
        settling_ = {a.line, signature, 0, frame_, std::move(now), {}};
        return;
    }
    if (signature == settling_.signature) {
        ++settling_.still;
        return;
    }
    settling_.still = 0;
    settling_.signature = signature;
    for (const auto& f : layoutcheck::compare(settling_.last, now)) settling_.changed[f.key] = frame_;
    settling_.last = std::move(now);
}

void Drive::checkLayout(const DriveAction& a) {
    kit::Stage* stage = app_ ? app_->stage().get() : nullptr;
    if (!stage) return note("layout", at(a) + "no stage; nothing checked");
    layoutcheck::Walk walk = layoutcheck::walk(*stage, layoutRules());
    // What still moved while the screen settled moves by itself (a pulsing marker): the
    // round trip cannot be asked to put it back.
    for (auto& w : walk.widgets) {
        const auto it = settling_.changed.find(w.key);
        w.moving = w.moving || (it != settling_.changed.end() && frame_ - it->second < kLayoutStillFrames);
    }
    settling_ = {};
    std::vector<layoutcheck::Finding> findings = layoutcheck::check(walk);
    const auto first = firstWalks_.find(a.text);
    const bool again = first != firstWalks_.end();
    // A line that shows for a while ("... has just clicked Start") came or went between the
    // walks: what keeps clear of it moved for that, not for the resize, so the two walks are
    // of two screens and are not compared. The screen shown now is the one a later walk of the
    // name is compared with.
    const std::string passing = again ? layoutcheck::LayoutSweep::passingChange(first->second, walk) : "";
    if (again && passing.empty()) {
        const auto moved = layoutcheck::compare(first->second, walk);
        findings.insert(findings.end(), moved.begin(), moved.end());
    } else if (again) {
        first->second = walk;
    } else {
        firstWalks_.emplace(a.text, walk);
    }
    layoutcheck::applyAllowList(findings, a.text, walk.pockets);
    const std::string screen = "layout " + a.text + " " + std::to_string(walk.stageWidth) + "x" + std::to_string(walk.stageHeight);
    std::size_t faults = 0;
    std::string lines, dialogs;
    for (const auto& d : walk.dialogs) dialogs += (dialogs.empty() ? ", dialogs open: " : ", ") + d.path;
    for (const auto& f : findings) {
        faults += f.allowedBecause.empty() ? 1 : 0;
        note("layout", screen + ": " + layoutcheck::describe(f));
        lines += layoutcheck::describe(f) + "\n";
    }
    if (!passing.empty()) note("layoutTrip", screen + ": not compared, the screen changed meanwhile (" + passing +
                                                   "); a later walk is compared with this one");
    note("layout", at(a) + screen + (again ? " (against its first walk)" : "") + ": " + std::to_string(faults) +
                       " findings, " + std::to_string(findings.size() - faults) + " allowed, " +
                       std::to_string(walk.widgets.size()) + " widgets" + dialogs);
    // Which pairs that must stay clear this screen showed whole: a road must meet each once.
    const std::vector<layoutcheck::KeepClear> met = layoutcheck::pairsMet(walk);
    for (const layoutcheck::KeepClear& k : walk.keepClear) {
        const bool whole = std::any_of(met.begin(), met.end(),
                                       [&k](const layoutcheck::KeepClear& m) { return m.lower == k.lower && m.upper == k.upper; });
        note("layoutPairs", screen + (whole ? ": met " : ": did not meet ") + layoutcheck::describe(k));
    }
    if (options_.layoutDir.empty()) return;
    const std::string file = options_.layoutDir + "/" + a.text + "-" + std::to_string(walk.stageWidth) + "x" +
                             std::to_string(walk.stageHeight) + (again ? "-again" : "") + ".txt";
    std::ofstream out(file);
    out << lines << "\n" << layoutcheck::describe(walk);
    if (!out) std::cerr << "baize-drive: the layout walk could not be written to " << file << "\n";
}

// -- 10. the layout sweep -------------------------------------------------------------------------

bool Drive::sweepMayStart() const {
    return backend_ && !gesture_ && !placing_ && !messaging_ && drag_ == Drag::None && !layoutHeld_ &&
           guest_ != Guest::Clicked;
}

void Drive::sweepLine(const std::string& line, bool logged) {
    if (logged) note("sweep", line);
    if (sweepFile_.empty()) return;
    std::ofstream out(sweepFile_, std::ios::app);
    out << line << "\n";
    if (!out) {
        std::cerr << "baize-drive: the layout sweep's record could not be written to " << sweepFile_ << "\n";
        sweepFile_.clear();
    }
}

void Drive::sweepFrame() {
    kit::Stage* stage = app_ ? app_->stage().get() : nullptr;
    if (!stage || !sweep_->wantsWalk(drew_)) return;
    sweep_->frame(frame_, layoutcheck::walk(*stage, layoutRules()), sweepMayStart());
    using Kind = layoutcheck::LayoutSweep::Event::Kind;
    for (const auto& e : sweep_->takeEvents()) {
        const std::string size = std::to_string(e.width) + "x" + std::to_string(e.height);
        const std::string at = " at frame " + std::to_string(e.frame);
        const std::string via = " via " + std::to_string(e.awayWidth) + "x" + std::to_string(e.awayHeight);
        const std::size_t faults = static_cast<std::size_t>(std::count_if(
            e.findings.begin(), e.findings.end(), [](const layoutcheck::Finding& f) { return f.allowedBecause.empty(); }));
        const std::string counts = std::to_string(faults) + " findings, " + std::to_string(e.findings.size() - faults) + " allowed";
        const std::string where = (e.kind == Kind::Walked ? "screen " : "trip ") + std::to_string(e.screen) + " " + size;
        if (e.kind == Kind::Walked)
            sweepLine(where + at + ": " + counts + ", " + std::to_string(e.widgets) + " widgets" +
                      (e.dialogs.empty() ? "" : ", dialogs open: " + e.dialogs));
        else if (e.kind == Kind::Compared)
            sweepLine(where + via + at + ": compared, " + counts);
        else
            sweepLine(where + via + at + ": set aside, the screen changed meanwhile (" + e.why + ")");
        // What the allow-list holds goes to the record only: the log would repeat it on
        // every screen of the table.
        for (const auto& f : e.findings) sweepLine("finding " + where + ": " + layoutcheck::describe(f), f.allowedBecause.empty());
    }
}

void Drive::sweepTotals() {
    const std::string totals = "layout sweep: " + std::to_string(sweep_->screensWalked()) + " screens walked, " +
                               std::to_string(sweep_->tripsCompared()) + " round trips compared, " +
                               std::to_string(sweep_->tripsSetAside()) + " set aside, " +
                               std::to_string(sweep_->faults()) + " findings not allowed";
    sweepLine("totals: " + totals);
    if (sweep_->faults() > 0) std::cerr << "baize-drive: " << totals << "\n";
}
