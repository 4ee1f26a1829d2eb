// Main: program-wide state, the start-up sequence and the frame loop.
//
//  1. program-wide state: UpdateScale, InitScreenSize, ResetStatics, ReleaseProgram, ShutDown
//  2. start-up: the constructor, init, checkReady, Init, createDebugger, start, initializeFB
//  3. frame loop: Process
//  4. the stage's input: AddEventListeners and the handlers
//  5. screen switching and the share panel
//  6. the browser-page bridge (inert on the desktop)
#include "app/Main.h"
#include "app/Program.h"

#include "app/AppCommsHost.h"
#include "app/Areas.h"
#include "app/CConfig.h"
#include "app/CMouseWheelTrap.h"
#include "table/CScreenDisplay.h"
#include "base/CUtils.h"
#include "app/Constants.h"
#include "app/ProgramHooks.h"
#include "app/DebugConsole.h"
#include "app/Debugger.h"
#include "app/MessageHandlers.h"
#include "base/NumberText.h"
#include "chat/CChatLog.h"
#include "base/Settings.h"
#include "comms/CConnectCtrl.h"
#include "comms/Shell.h"
#include "table/CGameCtrl.h"
#include "table/CTableCtrl.h"
#include "table/TableContext.h"
#include "kit/Application.h"
#include "kit/Assets.h"
#include "kit/AudioDevice.h"
#include "kit/ExternalInterface.h"
#include "kit/NetworkPhase.h"
#include "kit/Scheduler.h"
#include "kit/Security.h"
#include "kit/Stage.h"
#include "kit/Trace.h"
#include "lobby/CGatewayLayer.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/LobbyWidgets.h"
#include "session/CFacebook.h"
#include "session/CPostPopUp.h"
#include "session/CSession.h"
#include "session/SessionContext.h"
#include "session/CTitlePage.h"
#include "session/FBSession.h"
#include "ui/DialogBox.h"
#include "comms/CProfile.h"
#include "comms/Profile.h"
#include "sim/Console.h"
#include "app/CCommonCtrl.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace {
Main* g_root = nullptr;
void trace(const char* method, const std::string& text) { KIT_TRACE("Main", method, text); }

// The start-up parameters the program reads (the asset root is read before Main exists).
constexpr std::array<std::string_view, 8> knownParameters = {
    "posttest", "flashServerBase", "debugger", "forceContent", "amode", "apiSessionSecret", "fb_sig_ss", "rootPath"};

// Names only: a parameter's value may be a secret (a session secret, a token).
void traceUnknownParameters(const std::map<std::string, std::string>& parameters) {
    for (const auto& [name, value] : parameters) {
        (void)value;
        bool known = false;
        for (auto k : knownParameters) known = known || name == k;
        if (!known) trace("init", "unknown start-up parameter ignored: " + name);
    }
}
} // namespace

std::unique_ptr<Areas> Main::areas;

namespace {
// The areas, made here the first time start-up needs them: the title page shows before
// Init, and a test may build an area's object before Main has started.
Areas& programAreas() {
    if (!Main::areas) Main::areas = std::make_unique<Areas>();
    return *Main::areas;
}
} // namespace

void Main::ResetStatics() {
    // A clock set for one run does not carry into the next: the kept areas keep their log.
    if (areas) areas->chatLog().SetLocalTimeSource({});
    Program::Reset();
    // The program has let go of its shared controller: the connection no longer reaches one,
    // even while the display list still holds it.
    if (areas) areas->comms->sharedCtrl = nullptr;
    _addedToStage = _started = false;
    Debugger::console.reset();
    // The contexts stay (objects still on a display list may refer to them); a test that builds
    // an area alone after this finds them.
    programAreas();
}

void Main::ReleaseProgram(std::unique_ptr<kit::Application> app) {
    ResetStatics();
    CMouseWheelTrap::ResetStatics();
    kit::Scheduler& scheduler = kit::Scheduler::instance();
    scheduler.releaseDeferred();
    app.reset();
    // What the display list's destructors put off to the end of a frame that will not come.
    scheduler.releaseDeferred();
    // The areas' contexts last: the areas' objects, all gone now, held references into them.
    areas.reset();
    scheduler.reset();
    kit::NetworkPhase::instance().reset();
    kit::Assets::reset();
}

void Main::ShutDown(std::unique_ptr<kit::Application> app) {
    trace("ShutDown", "the program's objects are released");
    ReleaseProgram(std::move(app));
    kit::AudioDevice::close();
}

std::optional<std::string> Main::sessionSecret() const {
    if (auto it = Program::_loaderInfo.find("apiSessionSecret"); it != Program::_loaderInfo.end()) return it->second;
    if (auto it = Program::_loaderInfo.find("fb_sig_ss"); it != Program::_loaderInfo.end()) return it->second;
    return std::nullopt;
}

Main* Main::instance() { return g_root; }

// -- 2. start-up --------------------------------------------------------------------------------

Main::Main() {
    g_root = this;
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &Main::init);
}

Main::~Main() {
    if (g_root == this) g_root = nullptr;
}

void Main::init(kit::Event&) {
    // No soft keyboard is asked for: the desktop has none (the kit's keyboard rectangle is always empty).
    Program::UpdateScale();
    // Cross-domain policies bind only a sandboxed player; the kit accepts and ignores them.
    // The game server's policy file is the one that names a host of ours; the social
    // network's picture hosts are left out.
    kit::Security::allowDomain("*");
    kit::Security::allowInsecureDomain("*");
    kit::Security::loadPolicyFile(Settings::instance().getString("WEB_BASE") + "crossdomain.xml");
    if (kit::ExternalInterface::available) {
        kit::ExternalInterface::addCallback("MouseWheelFromJS", [this](int delta) { MouseWheel(delta); });
        kit::ExternalInterface::addCallback("UpdateFacebookAccessToken",
                                            [this](const std::string& t, bool f) { UpdateFacebookAccessToken(t, f); });
    }
    Program::utils = std::make_shared<CUtils>();
    trace("init", std::string("versionNumber: ") + kit::Application::versionText());
    trace("init", std::string("Platform: ") + kit::Application::platform());
    trace("init", "Major version: 1");
    trace("init", "Minor version: 0.1");
    trace("init", "Build number: 1.01");
    if (kit::Application* app = kit::Application::current()) Program::_loaderInfo = app->parameters();
    traceUnknownParameters(Program::_loaderInfo);
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &Main::init);
    Program::b3D = false;
    Program::bLocal = blocal;
    if (!blocal && Program::EXTERNAL_INTERFACE) kit::ExternalInterface::call("HideLoadImage");
    Constants constants(Program::_loaderInfo, blocal);
    Program::_bPostTest = Constants::_postTest;
    kit::Stage* s = stage();
    if (s) {
        s->scaleMode = "noScale";
        s->align = "topLeft";
    }
    Program::_contentLayer = kit::Sprite::create();
    addChild(Program::_contentLayer);
    Program::_debugLayer = kit::Sprite::create();
    addChild(Program::_debugLayer);
    createDebugger();
    auto fsb = Program::_loaderInfo.find("flashServerBase");
    Program::flashServerBase = fsb != Program::_loaderInfo.end() ? fsb->second : "";
    Program::_config = std::make_shared<CConfig>(Program::flashServerBase + "config.xml");
    Program::_config->setLocal(blocal);
    if (s) s->quality = "medium";
    if (!blocal && Program::EXTERNAL_INTERFACE)
        kit::ExternalInterface::addCallback("exportScreenshot", [this] { return exportScreenshot(); });
    _addedToStage = true;
    if (s) s->setColor(0x000000);
    checkReady();
    // Member form: the stage holds the root weakly, so a root that is gone is never called.
    if (s) s->addEventListener(kit::Event::ENTER_FRAME, this, &Main::Process);
    AddEventListeners();
}

void Main::createDebugger() {
    trace("createDebugger", std::string("Constants.enableConsole: ") + (Constants::enableConsole() ? "true" : "false"));
    auto console = std::make_shared<DebugConsole>(Constants::enableConsole(), true, Debugger::FLAGS_TRACE);
    Program::_debugLayer->addChild(console);
    Debugger::console = console;
    Debugger::print("Debugger...");
}

void Main::checkReady() {
    Program::fbProfileData = std::make_shared<Profile>();
    trace("checkReady", "1");
    CreateTitle();
    trace("checkReady", "2");
    Init();
    trace("checkReady", "3");
    trace("checkReady", "4");
}

void Main::Init() {
    if (!_addedToStage || !Program::_config || !Program::_config->ready() || _started) return;
    trace("Init", "Init - 1");
    // A test that built the shared controller alone made them already: its objects hold them.
    auto& common = Program::commonCtrl = std::make_shared<CCommonCtrl>(programAreas());
    // It answers what the connection means for its own widgets.
    areas->comms->sharedCtrl = common.get();
    trace("Init", "Init - 2");
    Program::gameCtrl = std::make_shared<CGameCtrl>(*areas->table);
    trace("Init", "Init - 3");
    Program::lobbyCtrl = std::make_shared<CLobbyCtrl>(areas->lobby);
    trace("Init", "Init - 4");
    Program::tableCtrl = std::make_shared<CTableCtrl>(*areas->table);
    // The protocol object the areas' contexts already send through.
    Program::clientShell = areas->shell;
    RegisterMessageHandlers(*Program::clientShell, *areas->hooks, *areas);
    // The connection control makes the transport and hands it the protocol object.
    if (common->mConnectCtrl) common->mConnectCtrl->setShell(Program::clientShell);
}

void Main::start() {
    const auto& common = Program::commonCtrl;
    if (_started || !Program::_contentLayer || !common) {
        trace("start", "start refused: start-up has not finished or has already started");
        return;
    }
    if (kit::ExternalInterface::available) kit::ExternalInterface::call("ShowFacebookLoginBtn(false)");
    if (Program::titlePage) Program::titlePage->UpdateDebugInfo("==============Starting==============", true);
    DeInitTitle();
    Program::_contentLayer->addChild(Program::lobbyCtrl);
    Program::_contentLayer->addChild(common);
    initializeFB();
    // The lobby's record of the shown player starts as the local player's own.
    if (CProfile* shown = areas->lobbyWidgets->profileData.get()) shown->friendUID = Program::fbProfileData ? Program::fbProfileData->fbUID : "";
    SetStarted();
}

void Main::initializeFB() { Program::_fbSession = std::make_shared<FBSession>(programAreas().session(), Program::_loaderInfo, Program::_config && Program::_config->local()); }

// -- 3. frame loop --------------------------------------------------------------------------------

void Main::Process(kit::Event&) {
    if (Program::titlePage) Program::titlePage->Process();
    if (!_started) return;
    if (Program::clientShell && Program::clientShell->bLoggedIn) {
        if (const auto& common = Program::commonCtrl) common->Process();
        if (Program::gameCtrl) Program::gameCtrl->Process();
        if (Program::local.InLobby() && Program::lobbyCtrl) Program::lobbyCtrl->Process();
        if (Program::postPopup && Program::postPopup->bDone) {
            if (Program::_contentLayer && Program::_contentLayer->contains(Program::postPopup)) Program::_contentLayer->removeChild(Program::postPopup);
            Program::postPopup.reset();
        }
    }
    // The lobby-selection window steps whether or not the login has been accepted.
    if (CGatewayLayer* gateway = areas ? areas->lobbyWidgets->gatewaylayer.get() : nullptr) gateway->Process();
}

// -- 4. the stage's input -------------------------------------------------------------------------

void Main::AddEventListeners() {
    kit::Stage* s = stage();
    if (!s) return;
    s->addEventListener(kit::MouseEvent::MOUSE_MOVE, this, &Main::OnMouseMove);
    s->addEventListener(kit::MouseEvent::MOUSE_DOWN, this, &Main::OnMouseDown);
    s->addEventListener(kit::MouseEvent::MOUSE_UP, this, &Main::OnMouseUp);
    s->addEventListener(kit::MouseEvent::MOUSE_WHEEL, this, &Main::OnMouseWheel);
    s->addEventListener(kit::MouseEvent::RIGHT_MOUSE_DOWN, this, &Main::OnRightMouseDown);
    s->addEventListener(dialogbox::kKeptPress, this, &Main::OnDialogKeptPress);
    s->addEventListener(kit::MouseEvent::RIGHT_MOUSE_UP, this, &Main::OnRightMouseUp);
    s->addEventListener(kit::MouseEvent::MOUSE_OVER, this, &Main::OnMouseOver);
    s->addEventListener(kit::MouseEvent::MOUSE_OUT, this, &Main::OnMouseOut);
    s->addEventListener(kit::Event::RESIZE, this, &Main::OnResize);
}

void Main::OnMouseMove(kit::MouseEvent& e) {
    if (!_started) return;
    const auto& common = Program::commonCtrl;
    if (common && (Program::g_bContrlType != Program::CONTROL_TYPE_MOBILE || _bMouseDown)) common->MouseMove(e);
}

void Main::OnMouseDown(kit::MouseEvent&) {
    if (!_started) return;
    _bMouseDown = true;
    if (const auto& common = Program::commonCtrl) common->MouseDown();
}

void Main::OnMouseUp(kit::MouseEvent&) {
    if (!_started) return;
    _bMouseDown = false;
    if (const auto& common = Program::commonCtrl) common->MouseUp();
}

void Main::OnMouseWheel(kit::MouseEvent& e) {
    trace("OnMouseWheel", "MouseWheel delta: " + std::to_string(e.delta));
    if (!_started) return;
    if (const auto& common = Program::commonCtrl) common->MouseWheel(e.delta);
}

void Main::OnDialogKeptPress(kit::Event&) {
    if (!_started) return;
    if (const auto& common = Program::commonCtrl) common->DialogPressed();
}

void Main::OnRightMouseDown(kit::MouseEvent&) {
    if (!_started) return;
    if (const auto& common = Program::commonCtrl) common->MouseRightDown();
}

void Main::OnRightMouseUp(kit::MouseEvent&) {
    if (!_started) return;
    if (const auto& common = Program::commonCtrl) common->MouseRightUp();
}

void Main::OnMouseOver(kit::MouseEvent&) {
    if (kit::ExternalInterface::available) kit::ExternalInterface::call("DisableMouseWheel");
}

void Main::OnMouseOut(kit::MouseEvent&) {
    if (kit::ExternalInterface::available) kit::ExternalInterface::call("EnableMouseWheel");
}

void Main::OnResize(kit::Event&) {
    if (!_started) return;
    Resize();
}

void Main::Resize() {
    trace("Resize", "************************************ RESIZE *************************");
    const auto& common = Program::commonCtrl;
    const auto overStatus = common ? common->OverConnectStatus() : std::vector<std::shared_ptr<kit::DisplayObject>>{};
    if (CScreenDisplay* sd = areas ? areas->table->screenDisplay() : nullptr) sd->Resize();
    if (common) {
        common->ConnectStatusLaidOut(overStatus);
        common->DisconnectCtrlLaidOut();
    }
    setX(0);
    setY(0);
}

// -- 5. screen switching and the share panel ------------------------------------------------------

void Main::CreateTitle() { CTitlePage::Show(programAreas().session()); }

void Main::DeInitTitle() { CTitlePage::Hide(programAreas().session()); }

void Main::SetStarted() {
    _started = true;
    if (CScreenDisplay* sd = areas ? areas->table->screenDisplay() : nullptr) sd->Resize();
}

void Main::CreateGameShell() {
    const auto& common = Program::commonCtrl;
    if (!Program::_contentLayer || !Program::lobbyCtrl || !Program::gameCtrl || !common) return;
    Program::lobbyCtrl->setMouseEnabled(false);
    if (Program::_contentLayer->contains(common) && common->parent() == Program::_contentLayer.get())
        Program::_contentLayer->removeChild(common);
    Program::gameCtrl->setVisible(false);
    Program::_contentLayer->addChild(Program::gameCtrl);
    Program::_contentLayer->addChild(common);
}

void Main::RemoveLobbyCtrl() {
    if (Program::gameCtrl) Program::gameCtrl->setVisible(true);
    if (Program::lobbyCtrl) Program::lobbyCtrl->setVisible(false);
}

void Main::JoinLobby() {
    if (Program::lobbyCtrl) Program::lobbyCtrl->setVisible(true);
    if (Program::gameCtrl) Program::gameCtrl->setVisible(false);
    if (Program::lobbyCtrl) Program::lobbyCtrl->setMouseEnabled(true);
}

void Main::PostPopUpNew(const std::string& title, const std::string& description, int pictureType) {
    CPostPopUp::Show(programAreas().session(), title, description, pictureType);
}

void Main::DestroyPostPopUp() {
    if (!Program::postPopup) return;
    if (Program::_contentLayer && Program::postPopup->parent() == Program::_contentLayer.get()) Program::_contentLayer->removeChild(Program::postPopup);
    Program::postPopup.reset();
}

// -- 6. the browser-page bridge -------------------------------------------------------------------

void Main::UpdateLobbyPortJS(int port) {
    if (Program::bLocal || !Program::EXTERNAL_INTERFACE) return;
    if (kit::ExternalInterface::available) kit::ExternalInterface::call("UpdateLobby", port);
}

void Main::MouseWheel(int delta) {
    if (const auto& common = Program::commonCtrl) common->MouseWheel(delta);
}

void Main::UpdateFacebookAccessToken(const std::string& token, bool flag) {
    // The token is a secret: the trace line names the call, never the token.
    trace("UpdateFacebookAccessToken", "UpdateFacebookAccessToken: <hidden>");
    CSession* session = areas ? areas->session().shared.session : nullptr;
    if (session && session->facebookSession) session->facebookSession->UpdateFacebookAccessToken(token, flag);
}
