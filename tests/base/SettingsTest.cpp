// Settings: the built-in defaults, the order of the layers (default < settings.json <
// environment < test override), how each kind of value is read, and every bad input reported
// and survived.
#include "base/Settings.h"

#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

using Env = std::map<std::string, std::string>;

Settings::EnvironmentLookup lookupIn(const Env& env) {
    // The map is captured by value, so the lookup stays valid after a temporary map passed to load
    // is gone. An absent name gives nullopt, which differs from a variable set to empty text: the
    // latter is a valid value for some settings.
    return [env](const std::string& name) -> std::optional<std::string> {
        const auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    };
}

// A scratch program directory per test, with settings reset before and after.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::resetForTest();
        // mkdtemp writes the generated name over the six X's, so this must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/baize-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        Settings::resetForTest();
        // With an error code, a failed removal is ignored instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void writeFile(const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before a following load reads it.
        std::ofstream(fs::path(dir) / "settings.json", std::ios::binary) << text;
    }
    // Handing in a lookup over the test's own map keeps variables set on the machine running the
    // tests from changing the results.
    void load(const Env& env = {}) { Settings::load(dir, lookupIn(env)); }
    const Settings& s() { return Settings::instance(); }

    std::string dir;
};

} // namespace

TEST_F(SettingsTest, DefaultsAreTheDocumentedValues) {
    load();  // no file, no environment
    EXPECT_FALSE(s().getBool("LOCAL"));
    EXPECT_EQ(s().getInt("LOCAL_PORT"), 1722);
    EXPECT_EQ(s().getString("WEB_BASE"), "");
    EXPECT_EQ(s().getInt("FRAME_ADDEND"), 0);
    EXPECT_EQ(s().getInt("MESSAGE_CODE"), 0);
    EXPECT_TRUE(s().getIntList("ADMIN_IDS").empty());
    EXPECT_EQ(s().getString("GUEST_PASSWORD"), "");
    EXPECT_EQ(s().getString("POSTTEST_CODE"), "338");
    EXPECT_EQ(s().getString("AMODE_WORD"), "admin");
    EXPECT_EQ(s().getInt("LOAD_TIMEOUT_MS"), 30000);
    // Goes through the whole table, so a setting not listed above is covered as well.
    for (const auto& name : Settings::names()) EXPECT_EQ(s().sourceOf(name), Settings::Source::Default) << name;
}

TEST_F(SettingsTest, LaterLayersWin) {
    struct Case {
        const char* what;
        const char* file;          // settings.json, or null for none
        const char* env;           // BAIZE_LOCAL_PORT, or null for unset
        const char* override_;     // overrideForTest value, or null
        int expected;
        Settings::Source source;
    };
    const Case cases[] = {
        {"default only", nullptr, nullptr, nullptr, 1722, Settings::Source::Default},
        {"file over default", R"({"LOCAL_PORT": 4000})", nullptr, nullptr, 4000, Settings::Source::File},
        {"environment over default", nullptr, "5000", nullptr, 5000, Settings::Source::Environment},
        {"environment over file", R"({"LOCAL_PORT": 4000})", "5000", nullptr, 5000, Settings::Source::Environment},
        {"test override over all", R"({"LOCAL_PORT": 4000})", "5000", "6000", 6000, Settings::Source::Test},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings::resetForTest();
        std::error_code ec;
        // A file left by the previous round would change what a case proves: "environment over
        // default" follows a round that wrote 4000, and would then be testing the environment over
        // the file.
        fs::remove(fs::path(dir) / "settings.json", ec);
        if (c.file) writeFile(c.file);
        Env env;
        if (c.env) env["BAIZE_LOCAL_PORT"] = c.env;
        // The override is made before the load, so the last case also shows that loading does not
        // displace it.
        if (c.override_) {
            ASSERT_TRUE(Settings::overrideForTest("LOCAL_PORT", c.override_));
        }
        load(env);
        EXPECT_EQ(s().getInt("LOCAL_PORT"), c.expected);
        EXPECT_EQ(s().sourceOf("LOCAL_PORT"), c.source);
    }
}

TEST_F(SettingsTest, FileValuesOfEveryKind) {
    writeFile(R"({
        // comments are allowed in a hand-written file
        "LOCAL": true,
        "WEB_BASE": "http://127.0.0.1:8080/",
        "FRAME_ADDEND": "4660",
        "ADMIN_IDS": [7, -3, 2147483647],
        "GUEST_PASSWORD": "123456"
    })");
    load();
    EXPECT_TRUE(s().getBool("LOCAL"));
    EXPECT_EQ(s().getString("WEB_BASE"), "http://127.0.0.1:8080/");
    EXPECT_EQ(s().getInt("FRAME_ADDEND"), 4660);  // a string in the environment's form
    EXPECT_EQ(s().getIntList("ADMIN_IDS"), (std::vector<std::int32_t>{7, -3, 2147483647}));
    EXPECT_EQ(s().getString("GUEST_PASSWORD"), "123456");
    // A setting the file does not mention keeps its default even though the file itself was read.
    EXPECT_EQ(s().sourceOf("MESSAGE_CODE"), Settings::Source::Default);
}

TEST_F(SettingsTest, EnvironmentTextOfEveryKind) {
    struct Case { const char* name; const char* text; bool accepted; };
    // The rows mark the edges of each kind. A port of 0 or 65536 is refused, FRAME_ADDEND takes
    // 65535 but not -1, and MESSAGE_CODE reaches down to the 32-bit minimum. Blanks around a value
    // and the case of a boolean word don't matter. Empty text is a valid list and a valid string,
    // but neither a boolean nor an integer.
    const Case cases[] = {
        {"LOCAL", "1", true}, {"LOCAL", "TRUE", true}, {"LOCAL", " on ", true},
        {"LOCAL", "no", true}, {"LOCAL", "maybe", false}, {"LOCAL", "", false},
        {"LOCAL_PORT", " 8080 ", true}, {"LOCAL_PORT", "+8080", true}, {"LOCAL_PORT", "80x", false},
        {"LOCAL_PORT", "0", false}, {"LOCAL_PORT", "65536", false}, {"LOCAL_PORT", "1e3", false},
        {"LOCAL_PORT", "+-5", false}, {"LOCAL_PORT", "", false},
        {"FRAME_ADDEND", "65535", true}, {"FRAME_ADDEND", "-1", false},
        {"MESSAGE_CODE", "-2147483648", true}, {"MESSAGE_CODE", "2147483648", false},
        {"ADMIN_IDS", "", true}, {"ADMIN_IDS", "5", true}, {"ADMIN_IDS", "[1, 2, 3]", true},
        {"ADMIN_IDS", "1,,2", false}, {"ADMIN_IDS", "1,x", false}, {"ADMIN_IDS", "99999999999", false},
        {"WEB_BASE", "", true}, {"WEB_BASE", "anything at all", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << "=\"" << c.text << "\"");
        Settings::resetForTest();
        // A new capture for each case, so that a trace from an earlier one can't satisfy or spoil
        // the check below.
        TraceCapture trace;
        load({{std::string("BAIZE_") + c.name, c.text}});
        // The source is compared because the value can't tell acceptance from refusal: "no" makes
        // LOCAL false, which is also its default.
        EXPECT_EQ(s().sourceOf(c.name),
                  c.accepted ? Settings::Source::Environment : Settings::Source::Default);
        // Checks both directions: a refused value must be traced under its variable's name, and an
        // accepted one must not be.
        EXPECT_EQ(trace.contains(std::string("BAIZE_") + c.name), !c.accepted);
    }
    Settings::resetForTest();
    // The loop above looked only at sources; this load checks the parsed values, with a plus sign,
    // and with brackets and blanks in a list.
    load({{"BAIZE_LOCAL", "yes"}, {"BAIZE_LOCAL_PORT", "+8080"}, {"BAIZE_ADMIN_IDS", " [4 , 5] "}});
    EXPECT_TRUE(s().getBool("LOCAL"));
    EXPECT_EQ(s().getInt("LOCAL_PORT"), 8080);
    EXPECT_EQ(s().getIntList("ADMIN_IDS"), (std::vector<std::int32_t>{4, 5}));
}

TEST_F(SettingsTest, MalformedFilesAreTracedAndLeaveTheDefaults) {
    const char* files[] = {
        "{ \"LOCAL_PORT\": 4000",       // cut short
        "[1, 2, 3]",                    // not an object
        "",                             // empty
        "\x01\x02 binary junk \xff",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        Settings::resetForTest();
        writeFile(text);
        TraceCapture trace;
        // The variable is set to show that a broken file costs only its own layer.
        load({{"BAIZE_MESSAGE_CODE", "77"}});
        EXPECT_TRUE(trace.contains("settings.json is not a JSON object"));
        // The first text breaks off after a complete LOCAL_PORT entry, so the default here shows
        // that nothing is salvaged from a file that fails to parse.
        EXPECT_EQ(s().getInt("LOCAL_PORT"), 1722);
        EXPECT_EQ(s().getInt("MESSAGE_CODE"), 77);  // the environment still applies
    }
}

TEST_F(SettingsTest, BadEntriesAreSkippedOneByOne) {
    // Each of the first six entries fails in its own way: text that is no number, a fraction, a
    // value over the range, a list with one wrong item, a number where text is expected, and a
    // number other than a boolean. MESSAGE_CODE is valid and must still be taken.
    writeFile(R"({
        "LOCAL_PORT": "eighty",
        "LOAD_TIMEOUT_MS": 1.5,
        "FRAME_ADDEND": 70000,
        "ADMIN_IDS": [1, "two"],
        "GUEST_PASSWORD": 123456,
        "LOCAL": 2,
        "NO_SUCH_SETTING": 1,
        "MESSAGE_CODE": 99
    })");
    TraceCapture trace;
    load();
    for (const char* name : {"LOCAL_PORT", "LOAD_TIMEOUT_MS", "FRAME_ADDEND", "ADMIN_IDS", "GUEST_PASSWORD", "LOCAL"}) {
        // For ADMIN_IDS this means one bad item rejects the whole list; the valid 1 is not kept.
        EXPECT_EQ(s().sourceOf(name), Settings::Source::Default) << name;
        EXPECT_TRUE(trace.contains(std::string(name) + " needs a valid")) << name;
    }
    EXPECT_TRUE(trace.contains("unknown setting \"NO_SUCH_SETTING\""));
    EXPECT_EQ(s().getInt("MESSAGE_CODE"), 99);
}

TEST_F(SettingsTest, AMalformedEnvironmentValueKeepsTheFileValue) {
    writeFile(R"({"LOCAL_PORT": 4000})");
    TraceCapture trace;
    load({{"BAIZE_LOCAL_PORT", "not a port"}});
    // Falls back to the next layer down, the file's 4000, and not all the way to the default 1722.
    EXPECT_EQ(s().getInt("LOCAL_PORT"), 4000);
    EXPECT_EQ(s().sourceOf("LOCAL_PORT"), Settings::Source::File);
    EXPECT_TRUE(trace.contains("BAIZE_LOCAL_PORT needs a valid integer value"));
}

TEST_F(SettingsTest, AFileThatIsNotAFileIsTracedAndSkipped) {
    // A directory of that name exists but can't be read as a file, so unlike a missing file it
    // must leave a trace.
    fs::create_directory(fs::path(dir) / "settings.json");
    TraceCapture trace;
    load();
    EXPECT_TRUE(trace.contains("not a readable settings file"));
    EXPECT_EQ(s().getInt("LOCAL_PORT"), 1722);
}

TEST_F(SettingsTest, MissingFileIsQuiet) {
    TraceCapture trace;
    load();
    // Running without a settings file is an ordinary case, so not even a notice is expected.
    EXPECT_TRUE(trace.lines.empty());
}

TEST_F(SettingsTest, LoadReadsTheProcessEnvironment) {
    ASSERT_EQ(setenv("BAIZE_WEB_BASE", "http://example.invalid/", 1), 0);
    // Without a lookup argument, load consults the real process environment.
    Settings::load(dir);
    // Removed before the checks, which keeps it from later tests and also shows that the value was
    // stored by the load and is not looked up again on reading.
    unsetenv("BAIZE_WEB_BASE");
    EXPECT_EQ(s().getString("WEB_BASE"), "http://example.invalid/");
    EXPECT_EQ(s().sourceOf("WEB_BASE"), Settings::Source::Environment);
}

TEST_F(SettingsTest, OverridesAreCheckedSurviveALoadAndGoOnReset) {
    TraceCapture trace;
    EXPECT_FALSE(Settings::overrideForTest("LOCAL_PORT", "zero"));
    EXPECT_FALSE(Settings::overrideForTest("NOT_A_SETTING", "1"));
    // One line for each refused override: the first for its value, the second for its name.
    EXPECT_EQ(trace.lines.size(), 2u);
    // No load has run in this test yet, so the defaults must be readable without one.
    EXPECT_EQ(s().getInt("LOCAL_PORT"), 1722);

    ASSERT_TRUE(Settings::overrideForTest("ADMIN_IDS", "10, 20"));
    // The override of 10 and 20 must outlast this load, although the environment offers a valid
    // 30.
    load({{"BAIZE_ADMIN_IDS", "30"}});
    EXPECT_EQ(s().getIntList("ADMIN_IDS"), (std::vector<std::int32_t>{10, 20}));
    Settings::resetForTest();
    EXPECT_TRUE(s().getIntList("ADMIN_IDS").empty());
    EXPECT_EQ(s().sourceOf("ADMIN_IDS"), Settings::Source::Default);
}

TEST_F(SettingsTest, WrongReadsAreTracedAndAnswerEmptyValues) {
    TraceCapture trace;
    EXPECT_EQ(s().getInt("WEB_BASE"), 0);
    EXPECT_TRUE(trace.contains("WEB_BASE is a text setting, not integer"));
    EXPECT_EQ(s().getString("LOCAL_PORT"), "");
    EXPECT_FALSE(s().getBool("NO_SUCH_SETTING"));
    EXPECT_TRUE(trace.contains("unknown setting \"NO_SUCH_SETTING\""));
    EXPECT_TRUE(s().getIntList("LOCAL").empty());
    // One trace for each of the four reads above: three of the wrong kind and one of an unknown
    // name.
    EXPECT_EQ(trace.lines.size(), 4u);
    // The one widening allowed: an integer setting read as a real.
    EXPECT_EQ(s().getDouble("LOAD_TIMEOUT_MS"), 30000.0);
    EXPECT_EQ(s().getDouble("WEB_BASE"), 0.0);
    // Only the read of WEB_BASE added a line; reading the integer timeout as a real was silent.
    EXPECT_EQ(trace.lines.size(), 5u);
}

TEST_F(SettingsTest, ProgramDirectoryIsWhereTheExecutableLies) {
    const std::string d = Settings::programDirectory();
    ASSERT_FALSE(d.empty());
    EXPECT_TRUE(fs::path(d).is_absolute());
    EXPECT_TRUE(fs::is_directory(d));
}

TEST_F(SettingsTest, TheTableNamesEveryKnownSetting) {
    EXPECT_EQ(Settings::kindOf("LOCAL"), Settings::Kind::Bool);
    EXPECT_EQ(Settings::kindOf("ADMIN_IDS"), Settings::Kind::IntList);
    EXPECT_EQ(Settings::kindOf("local_port"), std::nullopt);  // names are exact
    for (const auto& name : Settings::names()) {
        EXPECT_TRUE(Settings::kindOf(name).has_value()) << name;
        // The environment variable is the name with "BAIZE_" in front, so names keep to capitals,
        // digits and underscores, which are portable there.
        for (char c : name) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') << name;
    }
}
