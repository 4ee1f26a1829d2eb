#pragma once
// HeadlessClient: the whole client (ApplicationMain::create, the real start-up) on a headless
// backend with a manual clock, for the application shell's tests. Every program-wide value
// starts afresh with each client and is cleared again when it goes.
//
// TempAssetRoot: a throw-away asset folder, for start-ups with a broken or missing manifest.
#include "ShellFixture.h"
#include "app/ApplicationMain.h"
#include "app/CMouseWheelTrap.h"
#include "app/Main.h"
#include "app/Program.h"
#include "comms/Shell.h"
#include "session/CSession.h"
#include "session/GuestIdentity.h"
#include "comms/Profile.h"
#include "app/CCommonCtrl.h"
#include "kit/Application.h"
#include "kit/Assets.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/HeadlessBackend.h"
#include "kit/NetworkPhase.h"
#include "kit/Scheduler.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class HeadlessClient {
public:
    explicit HeadlessClient(const std::vector<std::string>& args = {}) {
        resetProgramState();
        auto backend = std::make_unique<kit::HeadlessBackend>();
        backend_ = backend.get();
        app_ = ApplicationMain::create(std::move(backend), ApplicationMain::parseCommandLine(args), &error_);
    }
    ~HeadlessClient() {
        // The application first, then everything that could still point into its display list.
        app_.reset();
        resetProgramState();
    }
    HeadlessClient(const HeadlessClient&) = delete;
    HeadlessClient& operator=(const HeadlessClient&) = delete;

    bool running() const { return app_ != nullptr; }
    const std::string& error() const { return error_; }
    kit::Application& app() { return *app_; }
    kit::HeadlessBackend& backend() { return *backend_; }
    kit::Stage& stage() { return *app_->stage(); }
    void frames(int n = 1) { app_->runFrames(n); }

    // Main::start as the guest button calls it (a guest identity of login type 0 first), then
    // the server's acceptance of the login.
    static void start() {
        if (Program::fbProfileData) GuestIdentity::Fill(*Program::fbProfileData);
        if (Program::commonCtrl && Program::commonCtrl->sessionCtrl) Program::commonCtrl->sessionCtrl->SetMyLoginType(0);
        Main::start();
    }
    static void acceptLogin() {
        if (Program::clientShell) Program::clientShell->bLoggedIn = true;
    }

    // The content layer's children, bottom to top.
    static std::vector<kit::DisplayObject*> contentLayer() {
        std::vector<kit::DisplayObject*> out;
        if (!Program::_contentLayer) return out;
        for (int i = 0; i < Program::_contentLayer->numChildren(); ++i)
            out.push_back(Program::_contentLayer->getChildAt(i).get());
        return out;
    }

private:
    // One definition of a fresh program for every whole-client test.
    static void resetProgramState() { ShellFixture::resetProgramState(); }

    kit::HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<kit::Application> app_;
    std::string error_;
};

// A fresh directory under the system's temporary folder, removed with everything in it.
class TempAssetRoot {
public:
    TempAssetRoot() {
        static std::atomic<int> serial{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("baize-assets-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(dir_);
    }
    ~TempAssetRoot() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // The root as start-up takes it: with a trailing "/".
    std::string root() const { return dir_.string() + "/"; }
    void write(const std::string& relative, const std::string& content) const {
        auto p = dir_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }

private:
    std::filesystem::path dir_;
};
