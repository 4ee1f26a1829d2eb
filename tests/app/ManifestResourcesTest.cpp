// ManifestResources: the asset root, the library path, what start-up must load, and the two
// asset fonts registered at once.
#include "HeadlessClient.h"
#include "TraceCapture.h"

#include "app/ManifestResources.h"
#include "kit/Assets.h"
#include "kit/FontRegistry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

// Runs a test with BAIZE_ASSET_ROOT set or unset, and the working directory elsewhere when
// asked; both are put back.
class ScopedSurroundings {
public:
    // A null assetRoot unsets the variable, while an empty string would set it to an empty value.
    // An empty workingDir leaves the working directory where it is.
    ScopedSurroundings(const std::optional<std::string>& assetRoot, const std::string& workingDir = "") {
        // The old value is copied into a string before anything is changed, because the pointer
        // from getenv may no longer hold once setenv or unsetenv has run.
        if (const char* old = std::getenv("BAIZE_ASSET_ROOT")) oldRoot_ = old;
        // The final 1 lets setenv overwrite a value already there; with 0 an inherited root would
        // stay in force and the test would run against it.
        if (assetRoot) ::setenv("BAIZE_ASSET_ROOT", assetRoot->c_str(), 1);
        else ::unsetenv("BAIZE_ASSET_ROOT");
        // The directory has to be read before the move on the next line, or the destructor would
        // put back the test's own directory.
        oldDir_ = std::filesystem::current_path();
        if (!workingDir.empty()) std::filesystem::current_path(workingDir);
    }
    // Undoes both changes at the end of the scope, also when a failed ASSERT or a skip returns
    // early. Tests that read BAIZE_ASSET_ROOT for the generated folder depend on finding it as it
    // was.
    ~ScopedSurroundings() {
        if (oldRoot_) ::setenv("BAIZE_ASSET_ROOT", oldRoot_->c_str(), 1);
        else ::unsetenv("BAIZE_ASSET_ROOT");
        std::filesystem::current_path(oldDir_);
    }

private:
    // No value here means the variable was not set at all, which the destructor restores by
    // unsetting it; that differs from a variable set to an empty string.
    std::optional<std::string> oldRoot_;
    std::filesystem::path oldDir_;
};

// The directory of this test program, as the shell sees it from where it was started.
std::string testProgramDirectory() {
    // The arguments GoogleTest was started with; element 0 is the program's path as it was typed,
    // which may be relative.
    const auto& argv = ::testing::internal::GetArgvs();
    // A relative path is resolved against the current working directory, so this must be called
    // before a test moves elsewhere. Started as ./tests from /work/build, it becomes
    // /work/build/./tests, its parent normalises to /work/build/, and the added "/" gives
    // /work/build//. The result can therefore end in two separators and is fit for comparing as a
    // place, not as text.
    return std::filesystem::absolute(std::filesystem::path(argv.at(0))).parent_path().lexically_normal().string() + "/";
}

// The registered assets outlive a single test, and a library left registered changes which preload
// list init fills. Resetting on both sides keeps the tests independent of their order and leaves
// nothing for other suites.
class ManifestResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { kit::Assets::reset(); }
    void TearDown() override { kit::Assets::reset(); }
};

// One root as given, with the rootPath and defaultLibraryPath that init must derive from it.
struct RootCase {
    std::optional<std::string> given;
    std::string root;
    std::string libraryPath;
};
// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so a
// failure shows the quoted root; the quotes keep an empty root visible.
void PrintTo(const RootCase& c, std::ostream* os) { *os << (c.given ? "\"" + *c.given + "\"" : "none"); }

class ManifestResourcesRoot : public ManifestResourcesTest, public ::testing::WithParamInterface<RootCase> {};

TEST_P(ManifestResourcesRoot, AGivenRootIsJoinedWithOneSeparator) {
    // The root is passed in the configuration, so the result does not depend on BAIZE_ASSET_ROOT
    // and no surroundings need changing. The two statics read below are what init leaves behind.
    ManifestResources::init(ManifestResources::Config{GetParam().given});
    EXPECT_EQ(ManifestResources::rootPath, GetParam().root);
    EXPECT_EQ(ManifestResources::defaultLibraryPath, GetParam().libraryPath);
}

// A root ending in "/" is kept and one without gains it, so both spellings of /opt/baize/assets
// end alike. The empty root must stay empty: adding "/" there would turn the relative
// manifest/default.json into a path from the top of the file system.
INSTANTIATE_TEST_SUITE_P(
    Roots, ManifestResourcesRoot,
    ::testing::Values(RootCase{"/opt/baize/assets/", "/opt/baize/assets/", "/opt/baize/assets/manifest/default.json"},
                      RootCase{"/opt/baize/assets", "/opt/baize/assets/", "/opt/baize/assets/manifest/default.json"},
                      RootCase{"", "", "manifest/default.json"},
                      RootCase{"relative/", "relative/", "relative/manifest/default.json"},
                      RootCase{"relative", "relative/", "relative/manifest/default.json"}));

// The generated folder named by hand, by the rootPath parameter or BAIZE_ASSET_ROOT, with its
// trailing "/" or without (as a shell completes a folder's name): the start-up's check finds
// the whole install either way, and the fonts are registered from it.
TEST_F(ManifestResourcesTest, TheInstallIsWholeWhetherOrNotItsFolderEndsInASlash) {
    // Read before any ScopedSurroundings exists, since the loop below replaces or unsets this very
    // variable.
    const char* generated = std::getenv("BAIZE_ASSET_ROOT");
    if (!generated) GTEST_SKIP() << "needs the generated asset folder";
    std::string withSlash = generated;
    if (withSlash.back() != '/') withSlash += '/';
    // Cuts exactly the one separator ensured above, so /a/assets/ gives /a/assets, and the two
    // spellings differ in nothing else.
    const std::string bare = withSlash.substr(0, withSlash.size() - 1);
    struct Case {
        const char* how;
        bool parameter;  // else the environment
        std::string folder;
    };
    const Case cases[] = {{"rootPath=, with /", true, withSlash},
                          {"rootPath=, without", true, bare},
                          {"BAIZE_ASSET_ROOT, with /", false, withSlash},
                          {"BAIZE_ASSET_ROOT, without", false, bare}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A case that passes the folder as a parameter runs with the variable unset, so the
        // environment cannot supply the root in its place. The other cases set the variable and
        // leave the configuration empty.
        ScopedSurroundings s(c.parameter ? std::optional<std::string>() : c.folder);
        const std::optional<ManifestResources::Config> config =
            c.parameter ? std::optional(ManifestResources::Config{c.folder}) : std::nullopt;
        // The root is worked out and checked before init, from the same configuration that init
        // gets later, so both must arrive at the same folder.
        const std::string root = ManifestResources::RootFor(config);
        const ManifestResources::InstallCheck check = ManifestResources::CheckInstall(root);
        EXPECT_FALSE(check.Fatal());
        const std::vector<std::string> report = ManifestResources::InstallReport(root, check);
        // An empty report asks for more than a check that is not fatal: nothing at all is to be
        // said about the install. The message calls front() when the expectation has failed, and
        // then the report has at least one line.
        EXPECT_TRUE(report.empty()) << report.front();
        // The capture must be in place before init, which is when a missing font file is traced.
        TraceCapture traces;
        ManifestResources::init(config);
        EXPECT_TRUE(std::filesystem::is_regular_file(ManifestResources::defaultLibraryPath))
            << ManifestResources::defaultLibraryPath;
        EXPECT_FALSE(traces.contains("missing font file"));
    }
}

TEST_F(ManifestResourcesTest, WithoutARootTheProgramsDirectoryServesFromAnyWorkingDirectory) {
    // Taken before the working directory moves to the temporary folder; afterwards a relative
    // program path would resolve to the wrong place.
    const std::string expected = testProgramDirectory();
    ScopedSurroundings s(std::nullopt, std::filesystem::temp_directory_path().string());
    // No configuration and a configuration without a root must lead to the same fallback, so both
    // go through the same checks.
    for (const auto& config : {std::optional<ManifestResources::Config>{},
                               std::optional<ManifestResources::Config>{ManifestResources::Config{}}}) {
        ManifestResources::init(config);
        // Compares the directories themselves rather than their spelling, since the expected path
        // may carry a doubled separator or reach the folder by another route.
        EXPECT_EQ(std::filesystem::equivalent(ManifestResources::rootPath, expected), true);
        EXPECT_EQ(ManifestResources::rootPath.back(), '/');
        EXPECT_EQ(ManifestResources::defaultLibraryPath, ManifestResources::rootPath + "manifest/default.json");
    }
}

TEST_F(ManifestResourcesTest, TheEnvironmentRootComesBeforeTheProgramsDirectory) {
    // The folder need not exist: the test compares the path init settles on and loads nothing from
    // it.
    ScopedSurroundings s(std::string("/srv/assets/"));
    ManifestResources::init();
    EXPECT_EQ(ManifestResources::rootPath, "/srv/assets/");
    // The variable is still set here, so this shows that a configured root wins over the
    // environment, which in turn won over the program's directory.
    ManifestResources::init(ManifestResources::Config{"/given/"});
    EXPECT_EQ(ManifestResources::rootPath, "/given/");
}

TEST_F(ManifestResourcesTest, TheDefaultLibraryIsLoadedByNameUnlessAlreadyRegistered) {
    // Nothing is registered yet, so the default library goes into the list of names; the list of
    // library objects stays empty.
    ManifestResources::init();
    EXPECT_TRUE(ManifestResources::preloadLibraries.empty());
    EXPECT_EQ(ManifestResources::preloadLibraryNames, std::vector<std::string>{"default"});

    const char* root = std::getenv("BAIZE_ASSET_ROOT");
    // The checks above need no generated files and have already run. From here a real manifest
    // must be registered, so an unset variable or a failed load skips the rest.
    if (!root || !kit::Assets::init(root)) GTEST_SKIP() << "needs the generated asset folder";
    // With the library now registered, init moves it from the list of names to the list of
    // objects. It must appear in one list and not in both.
    ManifestResources::init();
    ASSERT_EQ(ManifestResources::preloadLibraries.size(), 1u);
    EXPECT_EQ(ManifestResources::preloadLibraries[0]->name, "default");
    EXPECT_TRUE(ManifestResources::preloadLibraryNames.empty());

    // Each init starts its lists afresh.
    kit::Assets::reset();
    // This is the third init in the test. A list that was not cleared would still hold the object
    // from the second one.
    ManifestResources::init();
    EXPECT_TRUE(ManifestResources::preloadLibraries.empty());
    EXPECT_EQ(ManifestResources::preloadLibraryNames.size(), 1u);
}

TEST_F(ManifestResourcesTest, RegistersTheScriptFontBeforeTheTitleFont) {
    const char* root = std::getenv("BAIZE_ASSET_ROOT");
    if (!root) GTEST_SKIP() << "needs the generated asset folder";
    TraceCapture traces;
    ManifestResources::init(ManifestResources::Config{std::string(root)});
    // Comparing whole vectors checks the order as well as the names, so swapping the two
    // registrations fails here.
    EXPECT_EQ(ManifestResources::registeredFonts,
              (std::vector<std::string>{"BaccaratUpright Regular", "Garrison ExtraBold Sans BOLD"}));
    auto& fonts = kit::FontRegistry::instance();
    // The expected path is plain concatenation, so this comparison relies on BAIZE_ASSET_ROOT
    // ending in "/".
    EXPECT_EQ(fonts.resolve("BaccaratUpright Regular", false, false).file,
              std::string(root) + "fonts/BaccaratUpright Regular.ttf");
    // The name is asked for in lower case although it was registered with capitals: looking up a
    // font ignores letter case.
    EXPECT_EQ(fonts.resolve("garrison extrabold sans bold", false, false).file, std::string(root) + "fonts/GarrisonBD.ttf");
    EXPECT_FALSE(traces.contains("missing font file"));
}

TEST_F(ManifestResourcesTest, AMissingFontFileIsTracedAtRegistration) {
    TempAssetRoot empty;
    TraceCapture traces;
    ManifestResources::init(ManifestResources::Config{empty.root()});
    EXPECT_TRUE(traces.contains("missing font file " + empty.root() + "fonts/BaccaratUpright Regular.ttf"));
    EXPECT_TRUE(traces.contains("missing font file " + empty.root() + "fonts/GarrisonBD.ttf"));
    // A missing file is reported but does not stop registration: both names are still listed.
    EXPECT_EQ(ManifestResources::registeredFonts.size(), 2u);
}

// The start-up's word on the manifest: not there, it is missing; there but not a manifest (cut
// in half, empty, not JSON), it will not load. Either way the game cannot start, and the line
// names the remedy.
TEST_F(ManifestResourcesTest, AManifestCutShortIsDamagedNotMissing) {
    const char* whole = std::getenv("BAIZE_ASSET_ROOT");
    if (!whole) GTEST_SKIP() << "needs the generated asset folder";
    std::ifstream in(std::string(whole) + "manifest/default.json", std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string manifest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as empty and stops the test here, before an empty
    // "half" could pass as a real cut.
    ASSERT_GT(manifest.size(), 1000u);
    struct Case {
        const char* name;
        // No value means the file is not written at all; an empty string means a file of no bytes.
        // The first is reported as missing, the second as damaged.
        std::optional<std::string> text;
        const char* said;
    };
    const char* missing = "1 file the game cannot start without is missing from the asset folder ";
    const char* damaged = "1 file the game cannot start without will not load from the asset folder ";
    const Case cases[] = {
        {"gone", std::nullopt, missing},
        {"cut in half", manifest.substr(0, manifest.size() / 2), damaged},
        {"empty", std::string(), damaged},
        {"not JSON", std::string("not a manifest"), damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the "gone" case cannot find a manifest written by
        // another.
        TempAssetRoot root;
        // The fonts whole, so that only the manifest is in question.
        std::filesystem::copy(std::string(whole) + "fonts", root.root() + "fonts", std::filesystem::copy_options::recursive);
        if (c.text) root.write("manifest/default.json", *c.text);
        const ManifestResources::InstallCheck check = ManifestResources::CheckInstall(root.root());
        EXPECT_TRUE(check.Fatal());
        const std::vector<std::string> lines = ManifestResources::InstallReport(root.root(), check);
        // Stops the test unless there is exactly one line, since lines[0] is read next. A second
        // line would mean that something besides the manifest was found wanting.
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
        // Searching backwards from position 0 can match at the very start or not at all, so this
        // tests that the line begins with the phrase and the folder.
        EXPECT_EQ(lines[0].rfind(c.said + root.root(), 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("manifest/default.json"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("; the install is damaged: build the assets again (./test or ./run does)"),
                  std::string::npos)
            << lines[0];
    }
}

} // namespace
