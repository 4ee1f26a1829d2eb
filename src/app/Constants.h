#pragma once
// Constants: what the start-up parameters decide, read once by Main.init.
//
// Of all the parameters only "posttest" changes behaviour: carrying the test code (a setting,
// POSTTEST_CODE) it makes the next login offer the new-user share panel. The others are read
// and decide nothing; in particular the console flag always ends up false.
#include <map>
#include <string>

class Constants {
public:
    // The start-up parameters by name; an absent name is a parameter not given.
    using Parameters = std::map<std::string, std::string>;

    // `local` is accepted for the caller's symmetry with CConfig and not used.
    Constants(const Parameters& parameters, bool local);

    static bool enableConsole() { return _enableConsole; }
    // The same switch, for an area that keeps it in its context and reads it when it posts.
    static const bool& enableConsoleSwitch() { return _enableConsole; }
    static bool admin() { return _enableConsole; }

    // True after construction exactly when "posttest" equals the test code. Main.init copies
    // it into Main._bPostTest.
    static inline bool _postTest = false;
    // The text of "forceContent" when that converts to true; nothing reads it.
    static inline std::string FORCE_CONTENT_LOAD;

private:
    static inline bool _enableConsole = false;
};
