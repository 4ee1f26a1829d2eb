#pragma once
// Settings: values the program takes from its surroundings instead of its code (server
// addresses and ports, protocol constants shared with the server, administrator ids, fixed
// codes and passwords, time limits).
//
// Each setting has a built-in default. Start-up calls load() once; it reads the optional
// settings.json in the program's directory, then the environment variables BAIZE_<NAME>,
// each layer overriding the one before. Tests replace single values with overrideForTest,
// which beats every layer, and go back to the bare defaults with resetForTest. Nothing is
// ever written back.
//
// Bad input never stops the program: an unreadable or malformed file, an unknown name or a
// value of the wrong form is reported with a trace line and ignored, so the setting keeps
// what the layers below gave it (at the bottom, its default).
//
// The list of settings, with their kinds, defaults and ranges, is the table at the top of
// Settings.cpp; a new setting is one new row there.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Settings {
public:
    enum class Kind { Text, Int, Bool, Real, IntList };
    enum class Source { Default, File, Environment, Test };
    // Returns the value of an environment variable, or nothing when it is not set.
    using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& variable)>;

    static Settings& instance();

    // Rebuilds every value from its default, `programDir`/settings.json and the process
    // environment. Test overrides survive a load.
    static void load(const std::string& programDir);
    // The same with another source of environment variables.
    static void load(const std::string& programDir, const EnvironmentLookup& environment);
    // The directory of the running executable, or "" (with a trace line) if it cannot be
    // found.
    static std::string programDirectory();

    // `value` is written as in an environment variable. Returns false, with a trace line, for
    // an unknown name or a malformed value, which then leaves the setting as it was.
    static bool overrideForTest(std::string_view name, std::string_view value);
    // Drops the test overrides and everything loaded: every setting reads its default again.
    static void resetForTest();

    // Typed reads. Asking for an unknown name, or with the getter of another kind, is a
    // programming error: it is traced and answers the empty value of the getter's type.
    // The one widening allowed is getDouble of an integer setting.
    std::string getString(std::string_view name) const;
    std::int32_t getInt(std::string_view name) const;
    bool getBool(std::string_view name) const;
    double getDouble(std::string_view name) const;
    std::vector<std::int32_t> getIntList(std::string_view name) const;

    // Where the value in force came from.
    Source sourceOf(std::string_view name) const;
    // Every known name, in table order.
    static std::vector<std::string> names();
    // The kind of a known name.
    static std::optional<Kind> kindOf(std::string_view name);

    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

private:
    Settings();
    struct State;
    std::unique_ptr<State> state_;
};
