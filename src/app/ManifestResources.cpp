#include "app/ManifestResources.h"

#include "kit/Assets.h"

#include <cstdlib>

void ManifestResources::init(const std::optional<Config>& config) {
    preloadLibraries.clear();
    preloadLibraryNames.clear();
    registeredFonts.clear();
    if (config && config->rootPath) {
        rootPath = *config->rootPath;
    } else if (const char* env = std::getenv("BAIZE_ASSET_ROOT"); env && *env) {
        rootPath = env;
    } else {
        rootPath = kit::Assets::programDirectory();
    }
    // The two fonts of the asset folder, script first; the kit registers them from the
    // manifest under these names when the library is read.
    registeredFonts = {"BaccaratUpright Regular", "Garrison ExtraBold Sans BOLD"};
    defaultLibraryPath = rootPath + "manifest/default.json";
    if (kit::Assets::getLibrary("default")) preloadLibraries.push_back("default");
    else preloadLibraryNames.push_back("default");
}
