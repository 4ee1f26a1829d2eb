#pragma once
// Main: the root object and the program-wide state.
//
// Every value the whole program shares is a static of Main: the table geometry and the ratios
// between table units and screen pixels, the screen sizes and scale factors, the display
// options and control type, program-wide flags and constants, and the controllers that live
// for the whole run. Other classes read and write them directly (Main::gameScale,
// Main::commonCtrl->screenDisplay, ...), on the application floor only: the simulation below
// it reads what it needs of them through the SimConfig it is given (simConfig). The
// controllers are only declared here, so every folder can include this header without
// pulling in the others.
//
// The one Main instance is the document root: it runs the start-up sequence when it reaches the
// stage (init → checkReady → Init), drives the frame loop (Process) and takes the stage's mouse
// and resize events (AddEventListeners). Main::start brings up the lobby once the player has
// chosen how to log in.
//
// Sections: geometry · screen and scale · display options · chat target · flags ·
// references · constants · operations · the program's end.
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "sim/SimConfig.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class Areas;
class CCommonCtrl;
class CConfig;
class CGameCtrl;
class CLobbyCtrl;
class CPostPopUp;
class CTableCtrl;
class CTitlePage;
class CUtils;
class FBSession;
class MySocket;
class Profile;
class Outbox;
class Shell;
namespace kit {
class Application;
}

class Main : public kit::Sprite {
public:
    // -- table geometry (table units and pixels of the table view) ---------------------------
    // The table space and the switches the simulation reads live in one SimConfig, which the
    // table screen's play controller is given to read (ShareConfig); the statics below name
    // its fields, so whoever writes one changes what the simulation reads at once. The ratios
    // are TableSpace's for the scale in force (InitScreenSize).
    static inline SimConfig simConfig;
    // The one geometry (the table's units and the window's scales), shared with the play
    // controller in simConfig; the statics below name its fields.
    static inline Geometry& geometry = simConfig.space;
    static inline double& VPTableWidth = geometry.VPTableWidth;
    static inline double& VPTableHeight = geometry.VPTableHeight;
    static inline double& TABLE_CLOTH_WIDTH = geometry.TABLE_CLOTH_WIDTH;
    static inline double& TABLE_CLOTH_HEIGHT = geometry.TABLE_CLOTH_HEIGHT;
    static inline double& TABLE_XOS = geometry.TABLE_XOS;
    static inline double& TABLE_YOS = geometry.TABLE_YOS;
    static inline double& VPToScreenTableWidth = geometry.VPToScreenTableWidth;
    static inline double& VPToScreenTableHeight = geometry.VPToScreenTableHeight;
    static inline double& ScreenToVPTableWidth = geometry.ScreenToVPTableWidth;
    static inline double& ScreenToVPTableHeight = geometry.ScreenToVPTableHeight;

    // -- screen sizes and scale factors --------------------------------------------------------
    static inline double& stageWidth = geometry.stageWidth;
    static inline double& stageHeight = geometry.stageHeight;
    static inline double& _screenWidth = geometry._screenWidth;
    static inline double& _screenHeight = geometry._screenHeight;
    static inline double& _tableWidth = geometry._tableWidth;
    static inline double& _tableHeight = geometry._tableHeight;
    static inline double& _scaleFactor = geometry._scaleFactor;
    static inline const int baseGameWidth = Geometry::baseGameWidth;
    static inline const int baseGameHeight = Geometry::baseGameHeight;
    static inline double& gameScaleX = geometry.gameScaleX;
    static inline double& gameScaleY = geometry.gameScaleY;
    static inline double& gameScale = geometry.gameScale;
    static inline bool& _bFullScreenMode = geometry._bFullScreenMode;

    // -- display options and control type ------------------------------------------------------
    static inline DisplayOptions display;
    static inline int& g_antiAlias = display.g_antiAlias;
    static inline int& g_graphicsDetail = display.g_graphicsDetail;
    static inline bool& g_graphicsTextures = simConfig.graphicsTextures;
    static inline int& g_shadowType = display.g_shadowType;
    static inline const int CONTROL_TYPE_MOBILE = DisplayOptions::CONTROL_TYPE_MOBILE;
    static inline const int CONTROL_TYPE_PC = DisplayOptions::CONTROL_TYPE_PC;
    static inline int& g_bContrlType = display.g_bContrlType;
    static inline bool& g_bCueBallGrab = display.g_bCueBallGrab;
    static inline bool& b3D = simConfig.view3D;

    // -- chat input target ---------------------------------------------------------------------
    static inline std::string msgType = "Lobby";
    static inline int msgImIdx = -1;

    // -- program-wide flags --------------------------------------------------------------------
    static inline bool _addedToStage = false;
    static inline bool _started = false;
    static inline bool bLocal = false;
    static inline bool _bPostTest = false;
    static inline bool EXTERNAL_INTERFACE = true;
    static inline std::string PLATFORM = "FLASH";
    static inline bool _bAutoSize = false;
    static inline bool _bOverlayChatMode = false;
    static inline bool _bSoftKeyBoardActive = false;
    static inline double _softKeyBoardHeight = 0;

    // -- program-wide references ---------------------------------------------------------------
    static inline std::shared_ptr<kit::Sprite> _contentLayer;
    static inline std::shared_ptr<kit::Sprite> _debugLayer;
    // The root's start-up parameters (its loader information).
    static inline std::map<std::string, std::string> _loaderInfo;
    static inline std::string flashServerBase;
    static inline std::shared_ptr<CConfig> _config;
    static inline std::shared_ptr<CUtils> utils;
    static inline std::shared_ptr<Profile> fbProfileData;
    static inline std::shared_ptr<CTitlePage> titlePage;
    static inline std::shared_ptr<CCommonCtrl> commonCtrl;
    static inline std::shared_ptr<CGameCtrl> gameCtrl;
    static inline std::shared_ptr<CLobbyCtrl> lobbyCtrl;
    static inline std::shared_ptr<CTableCtrl> tableCtrl;
    static inline std::shared_ptr<Shell> clientShell;
    // What app hands each area (their contexts); made before the areas, ended after them.
    static std::unique_ptr<Areas> areas;
    // Where the controllers send: a test's own outbox when it put one here, else the protocol
    // object; null before start-up.
    static inline std::shared_ptr<Outbox> clientOutbox;
    static Outbox* outbox();
    static inline std::shared_ptr<FBSession> _fbSession;
    static inline std::shared_ptr<MySocket> clientSocket;
    static inline std::shared_ptr<CPostPopUp> postPopup;

    // -- constants -----------------------------------------------------------------------------
    static inline const std::string SOUND_EXTENSION = ".ogg";
    static inline const std::string CLIENT_VERSION = "1.6.02";
    static inline const std::string GAME_TITLE = "Baizeline";
    static inline const std::string PACKAGE_ID = "com.kovrak.baizelinegamerelease";

    // -- instance state ------------------------------------------------------------------------
    bool blocal = false;
    bool _bMouseDown = false;
    // "apiSessionSecret", else "fb_sig_ss"; read by nothing, never written to any output.
    std::optional<std::string> sessionSecret() const;

    Main();
    ~Main() override;

    // -- program-wide state operations -----------------------------------------------------------
    static void UpdateScale();
    static void InitScreenSize(double screenWidth, double screenHeight, double tableWidth, double tableHeight,
                               bool fullScreen, double scaleFactor, double scaleX, double scaleY);

    // -- start-up --------------------------------------------------------------------------------
    void init(kit::Event& e);
    void checkReady();
    static void Init();
    void createDebugger();
    static void start();
    static void initializeFB();

    // -- frame loop, input routing and screen switching ----------------------------------------------
    void Process(kit::Event& e);
    void AddEventListeners();
    void OnMouseMove(kit::MouseEvent& e);
    void OnMouseDown(kit::MouseEvent& e);
    void OnMouseUp(kit::MouseEvent& e);
    void OnMouseWheel(kit::MouseEvent& e);
    void OnRightMouseDown(kit::MouseEvent& e);
    void OnRightMouseUp(kit::MouseEvent& e);
    void OnMouseOver(kit::MouseEvent& e);
    void OnMouseOut(kit::MouseEvent& e);
    void OnResize(kit::Event& e);
    void Resize();
    static void CreateTitle();
    static void DeInitTitle();
    static void SetStarted();
    static void CreateGameShell();
    static void RemoveLobbyCtrl();
    static void JoinLobby();
    static void PostPopUpNew(const std::string& title, const std::string& description, int pictureType = 0);
    static void DestroyPostPopUp();
    static bool GetStarted() { return _started; }
    static void UpdateLobbyPortJS(int port);
    // Browser-page bridge entry points; a desktop build has no page, so they are inert or nearly so.
    void MouseWheel(int delta);
    void UpdateFacebookAccessToken(const std::string& token, bool flag);
    std::string exportScreenshot() { return ""; }

    // The one root instance (null before start-up and after it is gone).
    static Main* instance();
    // Back to the start values of every static (tests run several start-ups in one process).
    static void ResetStatics();

    // -- the program's end -------------------------------------------------------------------------
    // Back to no program, each object released before what it refers to: the application
    // floor's program-wide references (they point into the display list), the references held
    // to the end of a frame, then `app` with its stage, the whole display list and the window,
    // then the kit's registries that display objects and timers call while they die (the
    // scheduler, the network phase with its sockets and pollers, the asset library). The
    // tests call it between start-ups, without an application of their own.
    static void ReleaseProgram(std::unique_ptr<kit::Application> app = nullptr);
    // The program's end, the one place it happens: ReleaseProgram, then the sound device
    // closes. Called before main returns, so nothing of the program is left for exit() to
    // destroy after the kit's own statics are gone.
    static void ShutDown(std::unique_ptr<kit::Application> app);
};
