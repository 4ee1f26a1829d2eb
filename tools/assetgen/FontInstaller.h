// The font files the asset folder ships: the two fonts the game registers by name, the faces
// that stand in for device fonts (under fonts/system/), their licence texts, the manifest
// entries and the device-font table. Source files come from the command line by role.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TextPainter.h"

namespace baize::assetgen {

class FontInstaller {
public:
    FontInstaller(std::map<std::string, std::filesystem::path> sources,
                  std::map<std::string, std::filesystem::path> licences);

    // Throws std::runtime_error naming the role, the file and the Debian package that ships
    // it for every font that was not given or does not exist.
    void validate() const;

    // Copies fonts and licences under outDir.
    void install(const std::filesystem::path& outDir) const;

    // Manifest "assets" entries for the shipped font files, in a fixed order.
    std::vector<nlohmann::ordered_json> manifestEntries() const;

    // The "deviceFonts" table: device font names of the game's text to shipped files.
    nlohmann::ordered_json deviceFonts() const;

    // Source files for the text painter's faces.
    std::vector<FaceFile> faceFiles() const;

private:
    std::map<std::string, std::filesystem::path> sources_;
    std::map<std::string, std::filesystem::path> licences_;
};

}  // namespace baize::assetgen
