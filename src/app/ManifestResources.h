#pragma once
// ManifestResources: where the asset folder is, the two fonts of the game, and what start-up
// must load before the game. init runs once, before the window opens.
//
// Reading the manifest, decoding and caching are the kit's (kit::Assets, loaded by the
// application at start); this class only fixes the root and the library path, registers the
// two asset fonts at once, and lists the library to load.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {
struct AssetLibrary;
}

class ManifestResources {
public:
    struct Config {
        std::optional<std::string> rootPath;
    };
    // One asset font of the folder: its file under the root and the name formats use.
    struct FontAsset {
        const char* path;
        const char* fontName;
    };
    // In registration order.
    static const std::vector<FontAsset>& fontAssets();

    // Libraries already registered when init ran, and names of those still to be loaded.
    static inline std::vector<std::shared_ptr<const kit::AssetLibrary>> preloadLibraries;
    static inline std::vector<std::string> preloadLibraryNames;
    static inline std::string rootPath;
    static inline std::string defaultLibraryPath;
    // The registered font names, in registration order.
    static inline std::vector<std::string> registeredFonts;

    // The root is config.rootPath when given, else the BAIZE_ASSET_ROOT environment variable
    // when set (tests and the development run), either with a "/" added when it lacks one,
    // else the program's directory with a trailing "/" (wherever the program was started from).
    static void init(const std::optional<Config>& config = std::nullopt);
    // The root init chooses for that config.
    static std::string RootFor(const std::optional<Config>& config);

    // What a damaged install lacks, looked for before the window opens. `fatal`: what the game
    // cannot start without (the manifest, the fonts its text is drawn with), as paths under
    // the root; `pictures` and `sounds`: the files the manifest lists that are not there (a
    // picture then shows as a placeholder box, a sound stays silent). `brokenManifest`: the
    // manifest when it is there but is not one (cut short, not JSON), as fatal as a missing one;
    // `brokenFonts`: font files that are there but hold no face (text would be drawn as empty
    // boxes), as fatal as missing ones; `brokenPictures` and `brokenSounds`: files that are there
    // but do not decode.
    struct InstallCheck {
        std::vector<std::string> fatal, pictures, sounds;
        std::vector<std::string> brokenManifest, brokenFonts, brokenPictures, brokenSounds;
        // The game cannot start.
        bool Fatal() const { return !fatal.empty() || !brokenManifest.empty() || !brokenFonts.empty(); }
    };
    static InstallCheck CheckInstall(const std::string& root);
    // The lines for standard error, none for a whole install: each kind of loss or damage once,
    // with its count and the first names.
    static std::vector<std::string> InstallReport(const std::string& root, const InstallCheck& check);
};
