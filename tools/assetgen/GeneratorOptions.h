// The generator's command line. Paths to fonts and licences come from the build system,
// which finds them at configure time; nothing that depends on the machine is compiled in.
//
//   baize-assetgen --out DIR [--args-file FILE] [--font ROLE=PATH]... [--licence PKG=PATH]...
//                  [--jobs N] [--no-contact-sheet] [--unless-whole]
//
// --unless-whole checks the folder against the digest list its last run wrote (FolderDigests.h)
// and makes it again only when a file differs; the build runs it on every build.
//
// An args file holds further arguments, one per line, so paths may contain spaces. Later
// arguments override earlier ones.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace baize::assetgen {

struct GeneratorOptions {
    std::filesystem::path outDir;
    std::map<std::string, std::filesystem::path> fonts;     // role -> file
    std::map<std::string, std::filesystem::path> licences;  // package -> copyright file
    int jobs = 0;                                           // 0: one per core
    bool contactSheet = true;
    bool unlessWhole = false;
};

// Throws std::invalid_argument with a usage hint on a bad command line.
GeneratorOptions parseGeneratorOptions(const std::vector<std::string>& args);

}  // namespace baize::assetgen
