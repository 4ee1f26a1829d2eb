#pragma once
// CommandLine: the start-up parameters and window attributes given on the command line.
//
// An argument with "=" after its first character is a parameter, named by the text before
// that "=" and valued by the rest, with one enclosing pair of quotes stripped; a later
// duplicate wins. "--window-<attribute>=<value>" sets a window attribute (width, height,
// fullscreen, resizable, vsync, title). Everything else is ignored. The parameters become the
// root's start-up parameters (Application::parameters()).
#include "Backend.h"

#include <map>
#include <string>
#include <vector>

namespace kit {

struct CommandLine {
    std::map<std::string, std::string> parameters;
    WindowOptions window;

    // args excludes the program name. `window` holds the defaults the arguments override.
    static CommandLine parse(const std::vector<std::string>& args, WindowOptions window = {});
    // argv[0] is the program and is skipped.
    static CommandLine parse(int argc, const char* const* argv, WindowOptions window = {});
};

} // namespace kit
