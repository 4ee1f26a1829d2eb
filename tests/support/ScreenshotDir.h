#pragma once
// The folder the tests write their pictures into, for a person to look at: "screenshots" in
// the build tree (beside the asset folder the tests run with), or in the working directory
// when no asset folder is named.
#include <cstdlib>
#include <filesystem>

inline std::filesystem::path screenshotDir() {
    const char* assets = std::getenv("BAIZE_ASSET_ROOT");
    std::filesystem::path dir = assets && *assets ? std::filesystem::path(assets).parent_path().parent_path()
                                                  : std::filesystem::current_path();
    dir /= "screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}
