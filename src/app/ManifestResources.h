#pragma once
// ManifestResources: where the asset folder is and what the start-up must load before the game.
// init runs once, before the window opens.
#include <optional>
#include <string>
#include <vector>

class ManifestResources {
public:
    struct Config {
        std::optional<std::string> rootPath;
    };
    static inline std::vector<std::string> preloadLibraries;
    static inline std::vector<std::string> preloadLibraryNames;
    static inline std::string rootPath;
    static inline std::string defaultLibraryPath;
    // The registered font names, in registration order.
    static inline std::vector<std::string> registeredFonts;

    // The root is config.rootPath unchanged when given, else the BAIZE_ASSET_ROOT setting when
    // set, else the program's directory with a trailing "/".
    static void init(const std::optional<Config>& config = std::nullopt);
};
