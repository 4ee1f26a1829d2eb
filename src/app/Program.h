#pragma once
// Program: the state the whole client shares for a run, held by app.
//
// The table geometry and the ratios between table units and screen pixels, the screen sizes
// and scale factors, the display options and control type, the chat input's target,
// program-wide flags and constants, and the controllers that live for the whole run. Only app
// reads and writes them by name; every other area is handed what it uses of them through its
// context (app/Areas.h), and the simulation reads its share through the SimConfig it is given
// (simConfig). The controllers are only declared here, so the header pulls in no area.
//
// Main (the root object) keeps the start-up, the frame loop and the one place the areas are
// made and ended; Reset puts every value here back to its start (the tests run several
// start-ups in one process).
//
// Sections: geometry · screen and scale · display options · chat target · flags ·
// references · constants · state operations.
#include "base/DisplayOptions.h"
#include "base/Geometry.h"
#include "base/LocalPlayer.h"
#include "view/TablePlay.h"
#include "kit/Sprite.h"
#include "sim/SimConfig.h"

#include <map>
#include <memory>
#include <string>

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
class Shell;
struct SharedView;
class TableDialogs;

class Program {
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

    // -- the local player ----------------------------------------------------------------------
    // Where the player is; the shared controller's myTableIdx names its table.
    static inline LocalPlayer local;
    // The player holds the cue ball for placing; the shared controller's cueBallGrab names it.
    static inline bool cueBallHeld = false;
    // -- the table screen's play state, as its view and aiming widgets read it -----------------
    static inline TablePlay tablePlay;

    // -- chat input target ---------------------------------------------------------------------
    static inline std::string msgType = "Lobby";
    static inline int msgImIdx = -1;

    // -- program-wide flags --------------------------------------------------------------------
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
    // The table screen's dialogs on the shared controller's layer, and what the table screen
    // reads of the controller; made with it.
    static inline std::shared_ptr<TableDialogs> tableDialogs;
    static inline std::shared_ptr<SharedView> sharedView;
    static inline std::shared_ptr<CGameCtrl> gameCtrl;
    static inline std::shared_ptr<CLobbyCtrl> lobbyCtrl;
    static inline std::shared_ptr<CTableCtrl> tableCtrl;
    // The protocol object of the run (the areas' own, Areas::shell), from start-up on.
    static inline std::shared_ptr<Shell> clientShell;
    static inline std::shared_ptr<FBSession> _fbSession;
    static inline std::shared_ptr<MySocket> clientSocket;
    static inline std::shared_ptr<CPostPopUp> postPopup;

    // -- constants -----------------------------------------------------------------------------
    static inline const std::string SOUND_EXTENSION = ".ogg";
    static inline const std::string CLIENT_VERSION = "1.6.02";
    static inline const std::string GAME_TITLE = "Baizeline";
    static inline const std::string PACKAGE_ID = "com.kovrak.baizelinegamerelease";

    // -- state operations ----------------------------------------------------------------------
    static void UpdateScale();
    static void InitScreenSize(double screenWidth, double screenHeight, double tableWidth, double tableHeight,
                               bool fullScreen, double scaleFactor, double scaleX, double scaleY);
    // Every value above back to its start, every reference released.
    static void Reset();
};
