#include "app/ApplicationMain.h"

#include "app/DocumentClass.h"
#include "app/Main.h"
#include "app/ManifestResources.h"
#include "base/Settings.h"
#include "kit/HttpClient.h"
#include "kit/Sprite.h"
#include "kit/SdlBackend.h"
#include "kit/Stage.h"
#include "kit/Trace.h"

#include <csignal>
#include <iostream>
#include <optional>

const std::vector<std::pair<std::string, std::string>>& ApplicationMain::meta() {
    static const std::vector<std::pair<std::string, std::string>> values = {
        {"build", "12607"},
        {"company", "kovrak"},
        {"file", "baizelinegame"},
        {"name", "baizeline game"},
        {"packageName", "com.kovrak.baizelinegamerelease"},
        {"version", "1.6.024"},
    };
    return values;
}

kit::WindowOptions ApplicationMain::windowOptions() {
    kit::WindowOptions w;
    w.width = 950;
    w.height = 700;
    w.resizable = true;
    w.vsync = true;
    w.fullscreen = false;
    w.title = "baizeline game";
    return w;
}

std::unique_ptr<kit::Application> ApplicationMain::create(std::unique_ptr<kit::Backend> backend,
                                                          kit::CommandLine commandLine, std::string* error) {
    Settings::load(Settings::programDirectory());
    kit::setTraceEnabled(Settings::instance().getBool("TRACE"));
    kit::setRequestTimeoutMs(Settings::instance().getInt("LOAD_TIMEOUT_MS"));
    std::optional<ManifestResources::Config> assets;
    if (auto it = commandLine.parameters.find("rootPath"); it != commandLine.parameters.end())
        assets = ManifestResources::Config{it->second};
    ManifestResources::init(assets);
    auto app = std::make_unique<kit::Application>(std::move(backend), std::move(commandLine));
    for (const auto& [key, value] : meta()) app->setMeta(key, value);
    app->setAssetRoot(ManifestResources::rootPath);
    if (!app->init()) {
        if (error) *error = app->error();
        return nullptr;
    }
    app->start([](kit::Stage& stage) { ApplicationMain::start(stage); });
    return app;
}

void ApplicationMain::start(kit::Stage& stage) {
    std::shared_ptr<kit::DisplayObjectContainer> container;
    if (stage.numChildren() > 0)
        container = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(stage.getChildAt(0));
    if (!container) {
        auto clip = kit::MovieClip::create();
        stage.addChildAt(clip, 0);
        container = clip;
    }
    DocumentClass::create(*container);
}

kit::CommandLine ApplicationMain::parseCommandLine(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.starts_with("--window-")) continue;
        if (a.size() < 2 || a.find('=', 1) == std::string::npos)
            KIT_TRACE("ApplicationMain", "parseCommandLine",
                      "argument " + std::to_string(i + 1) + " is not name=value; ignored");
    }
    return kit::CommandLine::parse(args, windowOptions());
}

std::string ApplicationMain::usage() {
    return "usage: baize [name=value]... [--window-ATTRIBUTE=value]...\n"
           "  name=value                  a start-up parameter (rootPath=DIR names the asset folder)\n"
           "  --window-ATTRIBUTE=value    a window attribute (width, height, title, ...)\n"
           "  --help, -h                  this text\n"
           "Any other argument is ignored.\n"
           "Settings come from settings.json beside the program and BAIZE_<NAME> variables;\n"
           "BAIZE_TRACE=1 writes the trace lines to standard error.";
}

bool ApplicationMain::isArgument(const std::string& arg) {
    return arg.starts_with("--window-") || (arg.size() >= 2 && arg.find('=', 1) != std::string::npos);
}

int ApplicationMain::main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        if (argv[i]) args.emplace_back(argv[i]);
    std::string ignored;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::cout << usage() << std::endl;
            return 0;
        }
        // By position, never by text: a mistyped parameter may hold a secret.
        if (!isArgument(args[i])) ignored += (ignored.empty() ? "" : ", ") + std::to_string(i + 1);
    }
    // Any other argument is ignored and the client starts; one line says which.
    if (!ignored.empty())
        std::cerr << "baize: ignored argument" << (ignored.find(',') == std::string::npos ? " " : "s ") << ignored
                  << " (neither name=value nor --window-ATTRIBUTE=value)" << std::endl;
    // Ctrl-C in the terminal and a polite kill end the client as closing its window does: the
    // frame that sees the request completes and the stage hears its exit. Set before the
    // window opens, so the video layer keeps its hands off them.
    kit::Application::closeOnSignals({SIGINT, SIGTERM});
    kit::CommandLine commandLine = parseCommandLine(args);
    // A damaged install says so before the window opens: what the game cannot start without
    // (the manifest, a font missing or one that will not load) ends the start with exit code
    // 1; missing pictures and sounds, and those that do not decode, are named once, and the
    // game runs on with placeholders.
    {
        std::optional<ManifestResources::Config> assets;
        if (auto it = commandLine.parameters.find("rootPath"); it != commandLine.parameters.end())
            assets = ManifestResources::Config{it->second};
        const std::string root = ManifestResources::RootFor(assets);
        const ManifestResources::InstallCheck check = ManifestResources::CheckInstall(root);
        for (const std::string& line : ManifestResources::InstallReport(root, check)) std::cerr << "baize: " << line << "\n";
        std::cerr.flush();
        if (check.Fatal()) return 1;
    }
    std::string error;
    auto app = create(std::make_unique<kit::SdlBackend>(), std::move(commandLine), &error);
    // Both ways out go through the one end of the program, so nothing of it is left for
    // exit() to destroy.
    if (!app) {
        kit::showErrorBox("Error", error.empty() ? "The window could not be opened." : error);
        Main::ShutDown(nullptr);
        return 1;
    }
    const int code = app->run();
    Main::ShutDown(std::move(app));
    return code;
}
