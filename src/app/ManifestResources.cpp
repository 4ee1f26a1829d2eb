#include "app/ManifestResources.h"

#include "kit/Assets.h"
#include "kit/FontRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

const std::vector<ManifestResources::FontAsset>& ManifestResources::fontAssets() {
    static const std::vector<FontAsset> fonts = {
        {"fonts/BaccaratUpright Regular.ttf", "BaccaratUpright Regular"},
        {"fonts/GarrisonBD.ttf", "Garrison ExtraBold Sans BOLD"},
    };
    return fonts;
}

std::string ManifestResources::RootFor(const std::optional<Config>& config) {
    if (config && config->rootPath) return *config->rootPath;
    if (const char* env = std::getenv("BAIZE_ASSET_ROOT"); env && *env) return env;
    return kit::Assets::programDirectory();
}

void ManifestResources::init(const std::optional<Config>& config) {
    preloadLibraries.clear();
    preloadLibraryNames.clear();
    registeredFonts.clear();
    rootPath = RootFor(config);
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

ManifestResources::InstallCheck ManifestResources::CheckInstall(const std::string& root) {
    InstallCheck check;
    const auto isFile = [](const std::string& path) {
        std::error_code ec;
        return std::filesystem::is_regular_file(path, ec);
    };
    // The manifest names every picture, font and sound: without it the lobby stays empty and
    // no button shows. Read as the game reads it, then forgotten until the game's own start.
    const bool manifest = kit::Assets::init(root);
    if (!manifest) check.fatal.push_back("manifest/default.json");
    for (const FontAsset& f : fontAssets())
        if (!isFile(root + f.path)) check.fatal.emplace_back(f.path);
    if (manifest) {
        for (const std::string& path : kit::Assets::missingFiles("font"))
            if (std::find(check.fatal.begin(), check.fatal.end(), path) == check.fatal.end()) check.fatal.push_back(path);
        check.pictures = kit::Assets::missingFiles("image");
        check.sounds = kit::Assets::missingFiles("sound");
    }
    kit::Assets::reset();
    return check;
}

namespace {

// "N KIND missing from ROOT (WHAT): a, b, c and M more"
std::string missingLine(const std::string& root, const std::vector<std::string>& paths, const char* one,
                        const char* many, const char* what) {
    constexpr std::size_t kNamed = 12;
    std::string line = std::to_string(paths.size()) + " " + (paths.size() == 1 ? one : many) + " missing from the asset folder " +
                       root + " (" + what + "): ";
    for (std::size_t i = 0; i < paths.size() && i < kNamed; ++i) line += (i ? ", " : "") + paths[i];
    if (paths.size() > kNamed) line += " and " + std::to_string(paths.size() - kNamed) + " more";
    return line;
}

} // namespace

std::vector<std::string> ManifestResources::InstallReport(const std::string& root, const InstallCheck& check) {
    std::vector<std::string> lines;
    if (!check.fatal.empty())
        lines.push_back(missingLine(root, check.fatal, "file the game cannot start without is",
                                    "files the game cannot start without are",
                                    "the manifest lists every picture, font and sound; the fonts draw every text") +
                        "; the install is damaged: build the assets again (./test or ./run does)");
    if (!check.pictures.empty())
        lines.push_back(missingLine(root, check.pictures, "picture is", "pictures are", "each shows as an empty box"));
    if (!check.sounds.empty())
        lines.push_back(missingLine(root, check.sounds, "sound is", "sounds are", "each stays silent"));
    return lines;
}
