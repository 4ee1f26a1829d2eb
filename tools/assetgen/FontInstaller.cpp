/*
 * Turns one fixed table of font roles into what the asset folder needs for its fonts: the copied
 * files, their manifest entries, the device-font table and the text painter's source list. Source
 * paths come from the caller, keyed by role, while destinations and names come from the table, so
 * manifestEntries and deviceFonts work without any sources. validate belongs before install and
 * faceFiles, which look sources up with at() and throw std::out_of_range when a role has none.
 */
#include "FontInstaller.h"

#include <optional>
#include <stdexcept>

namespace baize::assetgen {

namespace {

// role joins a row to the caller's sources and to the literals used in manifestEntries and
// deviceFonts, so renaming one means changing those too. The order of the rows is the order of the
// manifest entries.
struct FontRole {
    const char* role;          // --font ROLE=PATH
    const char* package;       // Debian package that ships the usual source file
    const char* usualFile;     // its file name there, for the error message
    const char* destination;   // asset path
    const char* name;          // registered or descriptive font name
    std::optional<Face> face;  // face of the baked text, if the pictures use it
};

// The two game fonts keep the ids and registered names the game code asks for; the file
// behind "BaccaratUpright Regular.ttf" is OpenType-CFF, which FreeType reads by content.
const FontRole kRoles[] = {
    {"garrison", "fonts-open-sans", "OpenSans-CondBold.ttf", "fonts/GarrisonBD.ttf",
     "Garrison ExtraBold Sans BOLD", Face::Condensed},
    {"script", "fonts-dancingscript", "DancingScript-Regular.otf",
     "fonts/BaccaratUpright Regular.ttf", "BaccaratUpright Regular", Face::Script},
    {"script-bold", "fonts-dancingscript", "DancingScript-Bold.otf",
     "fonts/BaccaratUpright Bold.otf", "BaccaratUpright Bold", Face::ScriptBold},
    {"liberation-regular", "fonts-liberation2", "LiberationSans-Regular.ttf",
     "fonts/system/LiberationSans-Regular.ttf", "Liberation Sans", Face::Sans},
    {"liberation-bold", "fonts-liberation2", "LiberationSans-Bold.ttf",
     "fonts/system/LiberationSans-Bold.ttf", "Liberation Sans Bold", Face::SansBold},
    {"liberation-italic", "fonts-liberation2", "LiberationSans-Italic.ttf",
     "fonts/system/LiberationSans-Italic.ttf", "Liberation Sans Italic", std::nullopt},
    {"liberation-bold-italic", "fonts-liberation2", "LiberationSans-BoldItalic.ttf",
     "fonts/system/LiberationSans-BoldItalic.ttf", "Liberation Sans Bold Italic", std::nullopt},
    {"opensans-regular", "fonts-open-sans", "OpenSans-Regular.ttf",
     "fonts/system/OpenSans-Regular.ttf", "Open Sans", std::nullopt},
    {"opensans-bold", "fonts-open-sans", "OpenSans-Bold.ttf", "fonts/system/OpenSans-Bold.ttf",
     "Open Sans Bold", std::nullopt},
    {"opensans-semibold", "fonts-open-sans", "OpenSans-Semibold.ttf",
     "fonts/system/OpenSans-Semibold.ttf", "Open Sans Semibold", std::nullopt},
    {"opensans-extrabold", "fonts-open-sans", "OpenSans-ExtraBold.ttf",
     "fonts/system/OpenSans-ExtraBold.ttf", "Open Sans ExtraBold", std::nullopt},
};

const FontRole& roleNamed(const std::string& role) {
    for (const FontRole& r : kRoles) {
        if (role == r.role) return r;
    }
    // The callers pass literals from this file, so a miss is a slip in the code and not bad user
    // input, hence logic_error.
    throw std::logic_error("no font role " + role);
}

std::string destinationOf(const char* role) {
    return roleNamed(role).destination;
}

// regular is required; a null for one of the others leaves its key out of the object altogether,
// rather than writing an empty value.
nlohmann::ordered_json styles(const char* regular, const char* bold, const char* italic,
                              const char* boldItalic) {
    nlohmann::ordered_json entry;
    entry["regular"] = destinationOf(regular);
    if (bold) entry["bold"] = destinationOf(bold);
    if (italic) entry["italic"] = destinationOf(italic);
    if (boldItalic) entry["boldItalic"] = destinationOf(boldItalic);
    return entry;
}

}  // namespace

// Only stores the maps; no path is looked at until validate or install runs.
FontInstaller::FontInstaller(std::map<std::string, std::filesystem::path> sources,
                             std::map<std::string, std::filesystem::path> licences)
    : sources_(std::move(sources)), licences_(std::move(licences)) {}

// Gathers the problems into one message instead of stopping at the first, so a user can install
// what is lacking in one go.
void FontInstaller::validate() const {
    std::string problems;
    for (const FontRole& r : kRoles) {
        const auto it = sources_.find(r.role);
        if (it == sources_.end()) {
            problems += std::string("  no --font ") + r.role + "=PATH given (usually " +
                        r.usualFile + " from the Debian package " + r.package + ")\n";
        } else if (!std::filesystem::is_regular_file(it->second)) {
            problems += std::string("  font file for ") + r.role +
                        " not found: " + it->second.string() + " (install the Debian package " +
                        r.package + ")\n";
        }
    }
    // Catches misspelt roles. With "garison" given for "garrison" the message has two lines: one
    // for the role that got no file and one for the unknown name.
    for (const auto& [role, path] : sources_) {
        bool known = false;
        for (const FontRole& r : kRoles) known = known || role == r.role;
        if (!known) problems += "  unknown font role " + role + "\n";
    }
    for (const auto& [package, path] : licences_) {
        if (!std::filesystem::is_regular_file(path)) {
            problems += "  licence file of " + package + " not found: " + path.string() + "\n";
        }
    }
    if (!problems.empty()) throw std::runtime_error("missing fonts:\n" + problems);
}

void FontInstaller::install(const std::filesystem::path& outDir) const {
    for (const FontRole& r : kRoles) {
        const std::filesystem::path target = outDir / r.destination;
        // copy_file does not create directories, and the destinations lie in both fonts/ and
        // fonts/system/.
        std::filesystem::create_directories(target.parent_path());
        // The copy takes the table's name whatever the source was called, so another font file can
        // fill a role without a change to the manifest. Overwriting lets install run again over an
        // existing folder.
        std::filesystem::copy_file(sources_.at(r.role), target,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    for (const auto& [package, path] : licences_) {
        std::filesystem::create_directories(outDir / "fonts");
        std::filesystem::copy_file(path, outDir / "fonts" / (package + "-copyright.txt"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

std::vector<nlohmann::ordered_json> FontInstaller::manifestEntries() const {
    std::vector<nlohmann::ordered_json> entries;
    for (const FontRole& r : kRoles) {
        nlohmann::ordered_json e;
        e["id"] = r.destination;
        e["path"] = r.destination;
        e["type"] = "font";
        e["name"] = r.name;
        // The regular script entry also points to its bold file, which still gets an entry of its
        // own from its row.
        if (std::string(r.role) == "script") e["bold"] = destinationOf("script-bold");
        entries.push_back(std::move(e));
    }
    return entries;
}

nlohmann::ordered_json FontInstaller::deviceFonts() const {
    // Family-plus-weight strings such as "Arial Bold" are names in their own right in the
    // game's text formats, so each gets its own row instead of a family lookup.
    nlohmann::ordered_json table;
    table["Arial"] = styles("liberation-regular", "liberation-bold", "liberation-italic",
                            "liberation-bold-italic");
    // The name already means bold, so its regular style is the bold file and its italic style the
    // bold italic one.
    table["Arial Bold"] = styles("liberation-bold", "liberation-bold", "liberation-bold-italic",
                                 "liberation-bold-italic");
    // A name with a single face maps to a plain path string, while the others map to an object of
    // styles; a reader of the table has to handle both shapes.
    table["Arial Black"] = destinationOf("opensans-extrabold");
    table["Segoe UI"] = styles("opensans-regular", "opensans-bold", nullptr, nullptr);
    table["Segoe UI SemiBold"] = destinationOf("opensans-semibold");
    table["*"] = styles("liberation-regular", "liberation-bold", "liberation-italic",
                        "liberation-bold-italic");
    return table;
}

// Gives the source paths, not the installed copies, so the result does not depend on install
// having run. Rows without a face are shipped but left out here.
std::vector<FaceFile> FontInstaller::faceFiles() const {
    std::vector<FaceFile> files;
    for (const FontRole& r : kRoles) {
        if (r.face) files.push_back({*r.face, sources_.at(r.role)});
    }
    return files;
}

}  // namespace baize::assetgen
