#include "app/Constants.h"

#include "base/Settings.h"

namespace {

// A parameter converts to true when it is given with some text; absent or empty is false.
bool convertsToTrue(const Constants::Parameters& p, const char* name) {
    const auto it = p.find(name);
    return it != p.end() && !it->second.empty();
}

const std::string* text(const Constants::Parameters& p, const char* name) {
    const auto it = p.find(name);
    return it == p.end() ? nullptr : &it->second;
}

} // namespace

Constants::Constants(const Parameters& parameters, bool local) {
    (void)local;
    if (convertsToTrue(parameters, "debugger")) _enableConsole = true;
    if (convertsToTrue(parameters, "forceContent")) FORCE_CONTENT_LOAD = *text(parameters, "forceContent");

    // The administrator word is compared, but nothing may depend on the answer:
    // administrator rights are the server's to grant, never a start-up argument's.
    const std::string* amode = text(parameters, "amode");
    [[maybe_unused]] const bool adminWord = amode && *amode == Settings::instance().getString("AMODE_WORD");

    // The console stays off whatever "debugger" said: it is a developer tool and a start-up
    // argument must not expose it to players.
    _enableConsole = false;
    _postTest = false;

    // An empty code would let a bare "posttest=" switch the test on, so it switches it off.
    const std::string code = Settings::instance().getString("POSTTEST_CODE");
    const std::string* postTest = text(parameters, "posttest");
    _postTest = !code.empty() && postTest && *postTest == code;
}
