#pragma once
// The folder the tests write their pictures into, for a person to look at: "screenshots" in
// the build tree the test program was built into (every test program lives in its tests/
// folder), wherever it is started from: a picture never lands in the sources.
#include <filesystem>

inline std::filesystem::path screenshotDir() {
    const std::filesystem::path dir =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}
