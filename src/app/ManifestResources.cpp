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
    // A folder named by hand ends in "/" or not, as the shell completed it; the file names
    // below are appended to it.
    if (config && config->rootPath) return kit::Assets::asRoot(*config->rootPath);
    if (const char* env = std::getenv("BAIZE_ASSET_ROOT"); env && *env) return kit::Assets::asRoot(env);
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
    defaultLibraryPath = rootPath + "manifest/default.json";
    if (auto library = kit::Assets::getLibrary("default")) preloadLibraries.push_back(library);
    else preloadLibraryNames.push_back("default");
}

ManifestResources::InstallCheck ManifestResources::CheckInstall(const std::string& folder) {
    const std::string root = kit::Assets::asRoot(folder);
    InstallCheck check;
    const auto isFile = [](const std::string& path) {
        std::error_code ec;
        return std::filesystem::is_regular_file(path, ec);
    };
    // The manifest names every picture, font and sound: without it the lobby stays empty and
    // no button shows. Read as the game reads it, then forgotten until the game's own start.
    const bool manifest = kit::Assets::init(root);
    // One there but cut short is damaged, not missing: the remedy is the same, the cause not.
    if (!manifest && isFile(root + "manifest/default.json")) check.brokenManifest.push_back("manifest/default.json");
    else if (!manifest) check.fatal.push_back("manifest/default.json");
    const auto add = [](std::vector<std::string>& to, const std::string& path) {
        if (std::find(to.begin(), to.end(), path) == to.end()) to.push_back(path);
    };
    for (const FontAsset& f : fontAssets()) {
        if (!isFile(root + f.path)) check.fatal.emplace_back(f.path);
        else if (!kit::FontRegistry::fileHasFace(root + f.path)) check.brokenFonts.emplace_back(f.path);
    }
    if (manifest) {
        for (const std::string& path : kit::Assets::missingFiles("font")) add(check.fatal, path);
        for (const std::string& path : kit::Assets::damagedFiles("font")) add(check.brokenFonts, path);
        check.pictures = kit::Assets::missingFiles("image");
        check.sounds = kit::Assets::missingFiles("sound");
        check.brokenPictures = kit::Assets::damagedFiles("image");
        check.brokenSounds = kit::Assets::damagedFiles("sound");
    }
    kit::Assets::reset();
    return check;
}

namespace {

// "N KIND BEFORE ROOT AFTER (WHAT): a, b, c and M more"
struct PathsKind {
    const char *one, *many, *before, *after;
};
std::string pathsLine(const std::string& root, const std::vector<std::string>& paths, const PathsKind& kind,
                      const char* what) {
    constexpr std::size_t kNamed = 12;
    std::string line = std::to_string(paths.size()) + " " + (paths.size() == 1 ? kind.one : kind.many) + " " +
                       kind.before + " " + root + kind.after + " (" + what + "): ";
    for (std::size_t i = 0; i < paths.size() && i < kNamed; ++i) line += (i ? ", " : "") + paths[i];
    if (paths.size() > kNamed) line += " and " + std::to_string(paths.size() - kNamed) + " more";
    return line;
}

constexpr const char* kRebuild = "; the install is damaged: build the assets again (./test or ./run does)";

} // namespace

std::vector<std::string> ManifestResources::InstallReport(const std::string& root, const InstallCheck& check) {
    std::vector<std::string> lines;
    const char* missing = "missing from the asset folder";
    if (!check.fatal.empty())
        lines.push_back(pathsLine(root, check.fatal,
                                  {"file the game cannot start without is", "files the game cannot start without are",
                                   missing, ""},
                                  "the manifest lists every picture, font and sound; the fonts draw every text") +
                        kRebuild);
    if (!check.brokenManifest.empty())
        lines.push_back(pathsLine(root, check.brokenManifest,
                                  {"file the game cannot start without", "files the game cannot start without",
                                   "will not load from the asset folder", ""},
                                  "not a whole manifest; the manifest lists every picture, font and sound") +
                        kRebuild);
    if (!check.brokenFonts.empty())
        lines.push_back(pathsLine(root, check.brokenFonts,
                                  {"font the game cannot start without", "fonts the game cannot start without",
                                   "will not load from the asset folder", ""},
                                  "no font face in the file: every text would be drawn as empty boxes") +
                        kRebuild);
    if (!check.pictures.empty())
        lines.push_back(pathsLine(root, check.pictures, {"picture is", "pictures are", missing, ""},
                                  "a checkerboard shows in the place of each"));
    if (!check.brokenPictures.empty())
        lines.push_back(pathsLine(root, check.brokenPictures,
                                  {"picture", "pictures", "in the asset folder", " cannot be decoded"},
                                  "a checkerboard shows in the place of each"));
    if (!check.sounds.empty())
        lines.push_back(pathsLine(root, check.sounds, {"sound is", "sounds are", missing, ""}, "each stays silent"));
    if (!check.brokenSounds.empty())
        lines.push_back(pathsLine(root, check.brokenSounds,
                                  {"sound", "sounds", "in the asset folder", " cannot be decoded"}, "each stays silent"));
    return lines;
}
