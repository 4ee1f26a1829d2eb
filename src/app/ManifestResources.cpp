#include "app/ManifestResources.h"

#include "kit/Assets.h"
#include "kit/FontRegistry.h"

#include <cstdlib>

const std::vector<ManifestResources::FontAsset>& ManifestResources::fontAssets() {
    static const std::vector<FontAsset> fonts = {
        {"fonts/BaccaratUpright Regular.ttf", "BaccaratUpright Regular"},
        {"fonts/GarrisonBD.ttf", "Garrison ExtraBold Sans BOLD"},
    };
    return fonts;
}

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
    // Registered now, so text can name them from the first frame; a missing file is traced by
    // the registry and its name then draws with the default face. The manifest, read later,
    // registers them again with their bold files.
    for (const auto& f : fontAssets()) {
        kit::FontRegistry::instance().registerFont(f.fontName, rootPath + f.path);
        registeredFonts.emplace_back(f.fontName);
    }
    // Joined directly: a root without a trailing "/" is the caller's choice.
    defaultLibraryPath = rootPath + "manifest/default.json";
    if (auto library = kit::Assets::getLibrary("default")) preloadLibraries.push_back(library);
    else preloadLibraryNames.push_back("default");
}
