// Running the generator: it is deterministic (two runs with different thread counts give
// byte-identical folders), fails with a clear message and no manifest when a font is
// missing, clears what an earlier run left, and never clears a folder that is not its own.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AssetFolder.h"

namespace baize::assettest {
namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string errors;
};

// Runs the generator with the build's own arguments plus `extra`, capturing stderr.
RunResult runGenerator(const fs::path& out, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {BAIZE_ASSETGEN_EXE, "--out", out.string(), "--args-file",
                                     BAIZE_ASSETGEN_ARGS_FILE};
    args.insert(args.end(), extra.begin(), extra.end());
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        close(pipeFds[0]);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    RunResult result;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        result.errors.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "baize-assets-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(Generator, TwoRunsGiveByteIdenticalFolders) {
    TempDir first, second;
    ASSERT_EQ(runGenerator(first.path(), {"--jobs", "3"}).exitCode, 0);
    ASSERT_EQ(runGenerator(second.path(), {"--jobs", "8"}).exitCode, 0);
    std::vector<std::string> files = filesUnder(first.path());
    std::vector<std::string> others = filesUnder(second.path());
    std::sort(files.begin(), files.end());
    std::sort(others.begin(), others.end());
    ASSERT_EQ(files, others);
    ASSERT_GT(files.size(), 200u);
    for (const std::string& file : files) {
        EXPECT_EQ(readBytes(first.path() / file), readBytes(second.path() / file)) << file;
    }
}

TEST(Generator, AMissingFontFailsNamingItsPackageAndLeavesNoManifest) {
    TempDir out;
    const RunResult run = runGenerator(
        out.path(),
        {"--font", "garrison=/nonexistent/OpenSans-CondBold.ttf", "--no-contact-sheet"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find("fonts-open-sans"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("/nonexistent/OpenSans-CondBold.ttf"), std::string::npos)
        << run.errors;
    EXPECT_FALSE(fs::exists(out.path() / "manifest" / "default.json"));
}

TEST(Generator, ARerunRemovesFilesItNoLongerMakes) {
    TempDir out;
    fs::create_directories(out.path() / "img");
    { std::ofstream(out.path() / "img" / "stale.png") << "left by an older table"; }
    ASSERT_EQ(runGenerator(out.path(), {"--no-contact-sheet"}).exitCode, 0);
    EXPECT_FALSE(fs::exists(out.path() / "img" / "stale.png"));
    EXPECT_TRUE(fs::exists(out.path() / "manifest" / "default.json"));
}

TEST(Generator, RefusesAnOutputFolderHoldingSomethingElse) {
    TempDir out;
    { std::ofstream(out.path() / "notes.txt") << "not an asset"; }
    const RunResult run = runGenerator(out.path(), {"--no-contact-sheet"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find("notes.txt"), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::exists(out.path() / "notes.txt"));
    EXPECT_FALSE(fs::exists(out.path() / "img"));
}

}  // namespace
}  // namespace baize::assettest
