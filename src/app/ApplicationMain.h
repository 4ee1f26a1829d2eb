#pragma once
// ApplicationMain: the program's entry. Builds the application and its window on a backend, runs
// the start-up (ManifestResources, the root object on the stage) and the frame loop.
#include "kit/Application.h"
#include "kit/Backend.h"
#include "kit/CommandLine.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ApplicationMain {
public:
    // The application's meta values, in the order create sets them on the application.
    static const std::vector<std::pair<std::string, std::string>>& meta();
    // The window attributes of the client: 950×700, resizable, vsync, its title.
    static kit::WindowOptions windowOptions();

    // The start-up parameters and window attributes of the command line (args without the
    // program's name). An argument that is neither name=value nor a window attribute is
    // ignored with a trace line naming its position (never its text, which may hold a secret).
    static kit::CommandLine parseCommandLine(const std::vector<std::string>& args);

    // What the client's command line takes, for --help.
    static std::string usage();
    // Whether the client takes `arg`: name=value with a name, or a window attribute.
    static bool isArgument(const std::string& arg);

    // The desktop client: a real window; returns the exit code (0 after the window closed or
    // SIGINT or SIGTERM asked it to, or after --help or -h printed the usage; 1 when the window
    // cannot open, or when the asset folder lacks what the game cannot start without, named on
    // standard error). An argument it does not take is ignored, named by position in one line
    // on standard error.
    static int main(int argc, char** argv);
    // Builds the application on a backend and opens its window. Null, with the reason in
    // `error`, when the backend cannot start. A "rootPath" parameter names the asset folder,
    // used unchanged.
    static std::unique_ptr<kit::Application> create(std::unique_ptr<kit::Backend> backend,
                                                    kit::CommandLine commandLine, std::string* error);
    // Once the assets are read: the root object on the stage's first child.
    static void start(kit::Stage& stage);
};
