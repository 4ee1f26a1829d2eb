#pragma once
// Main: the root object. The one Main instance is the document root: it runs the start-up
// sequence when it reaches the stage (init → checkReady → Init), drives the frame loop
// (Process), takes the stage's mouse and resize events (AddEventListeners) and switches
// between the title, the lobby and the table screen. Main::start brings up the lobby once the
// player has chosen how to log in. It is also the one place where the areas are made (Init)
// and ended (ReleaseProgram), in that order; the state they share is app's Program.
#include "kit/Event.h"
#include "kit/Sprite.h"

#include <memory>
#include <optional>
#include <string>

class Areas;
namespace kit {
class Application;
}

class Main : public kit::Sprite {
public:
    // What app hands each area (their contexts); made before the areas, ended after them.
    static std::unique_ptr<Areas> areas;

    // Where the start-up has got to: on the stage, and the lobby brought up.
    static inline bool _addedToStage = false;
    static inline bool _started = false;

    // -- instance state ------------------------------------------------------------------------
    bool blocal = false;
    bool _bMouseDown = false;
    // "apiSessionSecret", else "fb_sig_ss"; read by nothing, never written to any output.
    std::optional<std::string> sessionSecret() const;

    Main();
    ~Main() override;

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
    void OnDialogKeptPress(kit::Event& e);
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
