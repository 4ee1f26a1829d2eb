// baize-drive: the real client on the headless backend (or, with --window, on a real window),
// run for a number of frames with timed input, saving frames as PNG (see Drive, DriveOptions
// and DriveScript).
//
// Exit codes: 0 the run reached its last frame; 1 the client could not start or a picture
// could not be written; 2 a bad option or a bad script line (nothing was run).
#include "Drive.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

    DriveOptions options;
    if (!options.parse(args)) {
        std::cerr << "baize-drive: " << options.error() << "\n" << DriveOptions::usage() << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << DriveOptions::usage() << "\n";
        return 0;
    }
    DriveScript script;
    if (!options.scriptPath.empty() && !script.load(options.scriptPath)) {
        const auto& e = script.error();
        std::cerr << "baize-drive: " << options.scriptPath;
        if (e.line > 0) std::cerr << ":" << e.line;
        std::cerr << ": " << e.message << "\n";
        return 2;
    }
    if (options.window) {
        if (const DriveAction* a = script.firstHeadlessAction()) {
            std::cerr << "baize-drive: " << options.scriptPath << ":" << a->line
                      << ": pointer, key, text, resize and png lines need the headless backend; with --window a"
                         " script holds table verbs only\n";
            return 2;
        }
    }
    return Drive(std::move(options), std::move(script)).run();
}
