#pragma once
// Application: the window, the stage and the frame loop.
//
// Owns the backend, the Stage (sized to the window's client area; the root, a MovieClip, is
// stage child 0), the Renderer, the frame surface and the InputRouter. The program's main
// makes one and runs it:
//
//     kit::Application app(std::make_unique<kit::SdlBackend>(), kit::CommandLine::parse(argc, argv, window));
//     if (!app.init()) { kit::showErrorBox(title, app.error()); return 1; }
//     app.start([](kit::Stage& stage) { /* build the game on the stage */ });
//     return app.run();
//
// Tests and scripted drives use a HeadlessBackend and call step() or runFrames() instead of
// run(). While initialised, the application routes "an object left the stage" (focus, drag)
// through the Scheduler's hook.
//
// One frame, step(), in this order, on both backends:
//  1. Sample the clock into Scheduler::now(). This is T, the time timers compare against.
//  2. Input phase:
//     a. a display state the game set since the last frame is switched through the backend;
//     b. window and input events in arrival order: each mouse event is hit-tested and
//        dispatched with the drag moved first, keys and text go to the focus (InputRouter);
//        a new window size is taken on arrival but announced only in (c);
//     c. "resize" on the stage if the size or the display state changed, then "fullScreen"
//        if the display state changed;
//     d. the hover re-check, so objects that appeared or vanished under a still pointer get
//        their over/out events.
//  3. Network phase (NetworkPhase::poll): sockets in creation order, then the HTTP transfers
//     of URLLoader and Loader, then the extra pollers in registration order (3D context
//     outcomes).
//  4. Timers: each due timer fires once, in order of due time (ties in start order).
//  5. The "enterFrame" broadcast: the game's frame work.
//  6. The references held by releaseLater are released.
//  7. Render the stage into the frame surface, present it, pace to the next 1/60 s (headless:
//     keep the frame for read-back and move the manual clock to the next frame).
// Synchronous events (addedToStage, removedFromStage, focus changes, a game's own
// dispatchEvent) fire wherever their cause happens, inside any of these phases.
//
// Start, start(callback):
//  1. the asset manifest and its fonts (Assets::init at assetRoot());
//  2. the callback with the stage;
//  3. "resize" on the stage, then "fullScreen" if the window is full screen.
// run() steps until the window closes or a signal given to closeOnSignals arrives (the frame
// that saw it completes), dispatches "exit" on the stage and returns 0. The program's objects
// are then released by its own code (the Application last but for the kit's registries).
#include "Backend.h"
#include "CommandLine.h"
#include "InputRouter.h"
#include "NetworkPhase.h"
#include "Renderer.h"
#include "Sprite.h"
#include "Stage.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kit {

class Application {
public:
    explicit Application(std::unique_ptr<Backend> backend, CommandLine commandLine = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the window and builds the stage. False when the backend cannot start; the reason
    // is written to standard error and kept in error().
    bool init();
    const std::string& error() const { return error_; }

    void start(const std::function<void(Stage&)>& onStart);
    void step();
    void runFrames(int n);
    int run();
    // Ends run() after the current frame, as closing the window does.
    void requestClose() { closeRequested_ = true; }
    // From now on each of `signals` (SIGINT, SIGTERM) ends run() as closing the window does:
    // the handler only sets a flag, which the loop reads after each frame.
    static void closeOnSignals(std::initializer_list<int> signals);
    bool closeRequested() const { return closeRequested_; }

    const std::shared_ptr<Stage>& stage() const { return stage_; }
    const std::shared_ptr<MovieClip>& root() const { return root_; }
    Backend& backend() { return *backend_; }
    Renderer& renderer() { return renderer_; }
    InputRouter* input() { return router_.get(); }
    // The program's meta values (its build, maker, file and package names, version), kept in
    // the order they were first set; setting a key again replaces its value in place.
    void setMeta(const std::string& key, const std::string& value);
    const std::vector<std::pair<std::string, std::string>>& meta() const { return meta_; }
    // The root's start-up parameters (from the command line).
    const std::map<std::string, std::string>& parameters() const { return commandLine_.parameters; }
    const WindowOptions& windowOptions() const { return commandLine_.window; }
    // The "rootPath" parameter when given, else BAIZE_ASSET_ROOT, else the program's directory
    // with a trailing "/". Assets::init joins the first two with a "/" when they lack one.
    std::string assetRoot() const;
    // A root chosen by the program; it wins over the rules above.
    void setAssetRoot(std::string root) { assetRoot_ = std::move(root); }
    LocalTime localTime() { return backend_->localTime(); }
    std::int64_t frameCount() const { return frames_; }
    // The surface the last frame was composed into (the window's own pixels, or ours); valid
    // until the next frame.
    cairo_surface_t* frameSurface() const { return frame_; }

    // The application that is running (the latest one initialised), or null.
    static Application* current();
    static const char* platform() { return "LINUX"; }
    static const char* versionText() { return "kit 1.0 LINUX"; }

    // Extra pollers of the network phase, run after the sockets and HTTP transfers.
    static NetworkPhase::PollerId addNetworkPoller(std::function<void()> poll) {
        return NetworkPhase::instance().addPoller(std::move(poll));
    }
    static void removeNetworkPoller(NetworkPhase::PollerId id) { NetworkPhase::instance().removePoller(id); }

private:
    void inputPhase();
    void networkPhase();
    void takeSize(int width, int height, bool& changed);
    void renderPhase();

    std::unique_ptr<Backend> backend_;
    std::string assetRoot_;
    CommandLine commandLine_;
    std::vector<std::pair<std::string, std::string>> meta_;
    std::string error_;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<MovieClip> root_;
    std::unique_ptr<InputRouter> router_;
    Renderer renderer_;
    cairo_surface_t* surface_ = nullptr;  // ours, when the backend offers no frame target
    cairo_surface_t* frame_ = nullptr;
    std::vector<InputEvent> events_;
    std::int64_t frames_ = 0;
    bool opened_ = false;
    bool stepping_ = false;
    bool closeRequested_ = false;
};

} // namespace kit
