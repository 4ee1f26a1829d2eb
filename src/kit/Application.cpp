// Application
//
//  1. life: init, start, run
//  2. one frame: step and its phases
//  3. asset root
#include "Application.h"

#include "Assets.h"
#include "Scheduler.h"
#include "Trace.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kit {

namespace {
Application* currentApp = nullptr;
// Set by the signal handler, read by run(): all a handler may safely do.
volatile std::sig_atomic_t closeSignal = 0;
extern "C" void onCloseSignal(int signal) { closeSignal = signal; }
} // namespace

Application* Application::current() { return currentApp; }

// -- 1. life: init, start, run ------------------------------------------------------------------

namespace {
// The allocator's thresholds, fixed once for the process. glibc's defaults move: once a block
// it had mapped on its own is freed, blocks up to that size come from the heap from then on
// (the threshold climbs to 32 MiB), and a heap holds its high-water mark. Whether a frame- or
// window-sized bitmap was freed early or late in a run then decided whether the later ones lived
// in their own mappings (given back when freed) or in the heap (kept), and a run's peak and its
// memory after hours of play followed that order of events. Fixed, every bitmap from a quarter
// of a mebibyte up has its own mapping and goes back to the system when let go, and the top of
// the heap is handed back once a mebibyte of it is free.
void fixAllocatorThresholds() {
#ifdef __GLIBC__
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
        mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
        return true;
    }();
    (void)once;
#endif
}
} // namespace

Application::Application(std::unique_ptr<Backend> backend, CommandLine commandLine)
    : backend_(std::move(backend)), commandLine_(std::move(commandLine)) {
    fixAllocatorThresholds();
}

Application::~Application() {
    if (currentApp == this) {
        // The hook calls into this application's router; a later application set its own.
        Scheduler::instance().setLeftStageHook(nullptr);
        currentApp = nullptr;
    }
    if (surface_) cairo_surface_destroy(surface_);
}

void Application::setMeta(const std::string& key, const std::string& value) {
    for (auto& [k, v] : meta_)
        if (k == key) {
            v = value;
            return;
        }
    meta_.emplace_back(key, value);
}

bool Application::init() {
    if (opened_) return true;
    if (!backend_) {
        error_ = "no backend";
    } else if (!backend_->open(commandLine_.window)) {
        error_ = backend_->lastError().empty() ? "the window could not be opened" : backend_->lastError();
    }
    if (!error_.empty()) {
        std::fprintf(stderr, "kit: %s\n", error_.c_str());
        KIT_TRACE("Application", "init", error_);
        return false;
    }
    opened_ = true;
    currentApp = this;

    int w = 0, h = 0;
    backend_->windowSize(w, h);
    stage_ = Stage::create(w, h);
    if (commandLine_.window.fullscreen) stage_->applyDisplayState(Stage::FULL_SCREEN_INTERACTIVE);
    root_ = MovieClip::create();
    stage_->addChild(root_);
    router_ = std::make_unique<InputRouter>(*stage_);
    router_->setCursorListener([this](InteractiveObject::Cursor c) { backend_->setCursor(c); });
    Scheduler::instance().setLeftStageHook([this](DisplayObject* d) {
        if (router_) router_->objectLeftStage(d);
    });
    Scheduler::instance().setNow(backend_->clockMs());
    return true;
}

void Application::start(const std::function<void(Stage&)>& onStart) {
    if (!opened_) {
        KIT_TRACE("Application", "start", "start before a successful init; ignored");
        return;
    }
    // A missing or broken asset folder is traced by Assets and leaves the library empty; the
    // game still starts and shows placeholders.
    try {
        Assets::init(assetRoot());
    } catch (const std::exception& ex) {
        KIT_TRACE("Application", "start", std::string("asset start-up failed: ") + ex.what());
    }
    if (onStart) {
        try {
            onStart(*stage_);
        } catch (const std::exception& ex) {
            KIT_TRACE("Application", "start", std::string("start threw: ") + ex.what());
        } catch (...) {
            KIT_TRACE("Application", "start", "start threw");
        }
    }
    stage_->dispatchEvent(Event(Event::RESIZE));
    if (stage_->displayState() != Stage::NORMAL) stage_->dispatchEvent(Event(Event::FULLSCREEN));
}

void Application::runFrames(int n) {
    for (int i = 0; i < n; ++i) step();
}

void Application::closeOnSignals(std::initializer_list<int> signals) {
    for (int signal : signals) std::signal(signal, onCloseSignal);
}

int Application::run() {
    if (!opened_) return 1;
    while (!closeRequested_) {
        step();
        if (const int signal = closeSignal) {
            closeSignal = 0;  // taken: a later run() waits for a signal of its own
            KIT_TRACE("Application", "run", "signal " + std::to_string(signal) + " closes the window");
            closeRequested_ = true;
        }
    }
    stage_->dispatchEvent(Event(Event::EXIT));
    return 0;
}

// -- 2. one frame ---------------------------------------------------------------------------------

void Application::step() {
    if (!opened_) {
        KIT_TRACE("Application", "step", "no window; init first");
        return;
    }
    if (stepping_) {
        KIT_TRACE("Application", "step", "a frame cannot run inside another; ignored");
        return;
    }
    stepping_ = true;
    Scheduler& s = Scheduler::instance();
    s.setNow(backend_->clockMs());
    inputPhase();
    networkPhase();
    s.fireDueTimers();
    s.broadcastEnterFrame();
    s.releaseDeferred();
    renderPhase();
    ++frames_;
    stepping_ = false;
}

void Application::takeSize(int width, int height, bool& changed) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == stage_->stageWidth() && height == stage_->stageHeight()) return;
    stage_->setSize(width, height);
    changed = true;
}

void Application::inputPhase() {
    bool sizeChanged = false, stateChanged = false;

    // A switch the game asked for last frame; its size arrives with it.
    int wanted = stage_->requestedDisplayState();
    if (wanted != stage_->displayState()) {
        int w = 0, h = 0;
        if (backend_->setDisplayState(wanted, w, h)) {
            stage_->applyDisplayState(wanted);
            takeSize(w, h, sizeChanged);
            stateChanged = true;
        } else {
            KIT_TRACE("Application", "step", "display state switch refused; the window stays as it is");
            stage_->applyDisplayState(stage_->displayState());
        }
    }

    events_.clear();
    backend_->poll(events_);
    for (const auto& e : events_) {
        switch (e.kind) {
        case InputEvent::Kind::WindowResize:
            takeSize(e.width, e.height, sizeChanged);
            break;
        case InputEvent::Kind::DisplayStateChange:
            if (e.displayState >= Stage::FULL_SCREEN && e.displayState <= Stage::NORMAL &&
                e.displayState != stage_->displayState()) {
                stage_->applyDisplayState(e.displayState);
                stateChanged = true;
            }
            takeSize(e.width, e.height, sizeChanged);
            break;
        case InputEvent::Kind::Close:
            closeRequested_ = true;
            break;
        default:
            router_->handle(e);
            break;
        }
    }
    events_.clear();

    if (sizeChanged || stateChanged) stage_->dispatchEvent(Event(Event::RESIZE));
    if (stateChanged) stage_->dispatchEvent(Event(Event::FULLSCREEN));
    router_->recheckHover();
}

void Application::networkPhase() {
    // A handler that throws must not take the window down; the rest of this phase waits for
    // the next frame.
    try {
        NetworkPhase::instance().poll();
    } catch (const std::exception& ex) {
        KIT_TRACE("Application", "step", std::string("network phase threw: ") + ex.what());
    } catch (...) {
        KIT_TRACE("Application", "step", "network phase threw");
    }
}

void Application::renderPhase() {
    // A minimised window may report 0×0; the surface keeps at least one pixel.
    int w = std::max(stage_->stageWidth(), 1), h = std::max(stage_->stageHeight(), 1);
    // Drawn straight into the window's pixels where the backend offers them: a copy of the
    // window of our own would be megabytes more, and a copy more each frame.
    frame_ = backend_->frameTarget(w, h);
    if (frame_) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = nullptr;
    } else {
        if (!surface_ || cairo_image_surface_get_width(surface_) != w || cairo_image_surface_get_height(surface_) != h) {
            if (surface_) cairo_surface_destroy(surface_);
            surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        }
        frame_ = surface_;
    }
    if (cairo_surface_status(frame_) != CAIRO_STATUS_SUCCESS) {
        KIT_TRACE("Application", "step", "no frame surface; frame skipped");
    } else {
        renderer_.render(*stage_, frame_);
        backend_->present(frame_, renderer_.lastDamage());
        // The moment a person starting the program first sees it: tools/measure-startup
        // stops its clock on this line.
        if (frames_ == 0) KIT_TRACE("Application", "step", "first frame presented");
    }
    backend_->pace();
}

// -- 3. asset root --------------------------------------------------------------------------------

std::string Application::assetRoot() const {
    if (!assetRoot_.empty()) return assetRoot_;
    if (auto it = commandLine_.parameters.find("rootPath"); it != commandLine_.parameters.end()) return it->second;
    if (const char* env = std::getenv("BAIZE_ASSET_ROOT"); env && *env) return env;
    return Assets::programDirectory();
}

} // namespace kit
