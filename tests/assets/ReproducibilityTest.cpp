// Running the generator: it is deterministic (two runs with different thread counts give
// byte-identical folders), fails with a clear message and no manifest when a font is
// missing, clears what an earlier run left, and never clears a folder that is not its own.
// The build's check of the folder (--unless-whole) leaves a whole folder untouched and makes a
// damaged one again.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

// A copy of the build's asset folder, with its digest list.
void copyAssetFolder(const fs::path& to) {
    fs::copy(assetRoot(), to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

TEST(GeneratorCheck, LeavesAWholeFolderAsItIs) {
    TempDir out;
    copyAssetFolder(out.path());
    std::vector<std::pair<std::string, fs::file_time_type>> written;
    for (const std::string& file : filesUnder(out.path()))
        written.emplace_back(file, fs::last_write_time(out.path() / file));
    ASSERT_GT(written.size(), 200u);
    const RunResult run = runGenerator(out.path(), {"--unless-whole"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    for (const auto& [file, time] : written)
        EXPECT_EQ(fs::last_write_time(out.path() / file), time) << file << " was written again";
}

// Damage as an install meets it: a picture with 64 bytes of its data overwritten (its size
// and structure whole), a sound or a font cut short, the manifest cut in half, the digest
// list itself cut short. Each time the folder is made again, byte for byte the build's own.
TEST(GeneratorCheck, MakesADamagedFolderAgain) {
    const fs::path whole = assetRoot();
    ASSERT_TRUE(fs::is_regular_file(whole / "manifest" / "digests.txt")) << whole;
    struct Damage {
        const char* file;
        std::function<void(const fs::path&)> spoil;
    };
    const auto overwriteMiddle = [](const fs::path& file) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
        f.write(std::string(64, '\x5a').data(), 64);
    };
    const auto cutInHalf = [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); };
    const Damage damages[] = {
        {"img/menu/title.jpg", overwriteMiddle},
        {"sfx/click.ogg", cutInHalf},
        {"fonts/GarrisonBD.ttf", [](const fs::path& file) { fs::resize_file(file, 0); }},
        {"manifest/default.json", cutInHalf},
        {"manifest/digests.txt", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 40); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.file);
        TempDir out;
        copyAssetFolder(out.path());
        const std::vector<std::uint8_t> original = readBytes(out.path() / d.file);
        ASSERT_FALSE(original.empty());
        d.spoil(out.path() / d.file);
        ASSERT_NE(readBytes(out.path() / d.file), original);

        const RunResult run = runGenerator(out.path(), {"--unless-whole"});
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(readBytes(out.path() / d.file), original);
        // The folder made again is whole by its own list.
        EXPECT_EQ(runGenerator(out.path(), {"--unless-whole"}).exitCode, 0);
        EXPECT_EQ(readBytes(out.path() / "manifest" / "digests.txt"), readBytes(whole / "manifest" / "digests.txt"));
    }
}

}  // namespace
}  // namespace baize::assettest
