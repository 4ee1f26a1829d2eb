// The manifest and the folder agree: every documented id is listed and decodes at its size,
// every file in the folder is listed, fonts carry their registered names, and every device
// font name resolves to a shipped face of the right style.
#include <algorithm>
#include <map>
#include <set>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <gtest/gtest.h>

#include "AssetFolder.h"
#include "DocumentedAssets.h"

namespace baize::assettest {
namespace {

using nlohmann::json;

// Keys the manifest's assets by id, reading the manifest anew on each call. Of two entries with
// the same id the later one silently replaces the earlier, so a check for duplicates has to walk
// the array itself.
std::map<std::string, json> entriesById() {
    const json manifest = readManifest();
    std::map<std::string, json> byId;
    for (const json& e : manifest.at("assets")) byId[e.at("id").get<std::string>()] = e;
    return byId;
}

// Files the folder holds besides the assets: the review sheet, the manifest and the list of
// every file's digest, and the fonts' licence texts.
bool isCompanionFile(const std::string& path) {
    return path == "contact-sheet.png" || path == "manifest/default.json" || path == "manifest/digests.txt" ||
           (path.rfind("fonts/", 0) == 0 && path.size() > 14 &&
            path.compare(path.size() - 14, 14, "-copyright.txt") == 0);
}

// Opens one font file with a FreeType library of its own and holds both until destruction. Check
// loaded() before italic(), family() or style(), which read through the face pointer.
class FontFace {
public:
    explicit FontFace(const std::filesystem::path& file) {
        FT_Init_FreeType(&library_);
        // Index 0 picks the first face in the file. A failed open leaves null, which loaded()
        // reports and the destructor skips.
        if (FT_New_Face(library_, file.c_str(), 0, &face_) != 0) face_ = nullptr;
    }
    ~FontFace() {
        // The face goes before the library that made it; shutting the library down first would
        // leave the face handle dangling.
        if (face_) FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    // A copy would hold the same two handles and release them a second time.
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool loaded() const { return face_ != nullptr; }
    // OS/2 weight class: 400 regular, 600 semibold, 700 bold, 800 extra bold.
    int weight() const {
        // The table belongs to the face, so it is read here and not freed.
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        // A font without an OS/2 table gives 0, which is none of the weight classes.
        return os2 ? os2->usWeightClass : 0;
    }
    bool italic() const { return face_->style_flags & FT_STYLE_FLAG_ITALIC; }
    // FreeType may leave the name null, and a std::string cannot be built from a null pointer.
    std::string family() const { return face_->family_name ? face_->family_name : ""; }
    std::string style() const { return face_->style_name ? face_->style_name : ""; }
    // Glyph index 0 means the font's character map has no glyph for this character.
    bool hasGlyph(char32_t c) const { return FT_Get_Char_Index(face_, c) != 0; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

TEST(Manifest, IsTheDefaultLibraryWithUniqueWellFormedEntries) {
    const json manifest = readManifest();
    EXPECT_EQ(manifest.at("library"), "default");
    std::set<std::string> ids;
    // Walks the raw array rather than entriesById(), whose map would already have merged repeated
    // ids.
    for (const json& e : manifest.at("assets")) {
        const std::string id = e.at("id");
        const std::string path = e.at("path");
        const std::string type = e.at("type");
        EXPECT_TRUE(ids.insert(id).second) << "listed twice: " << id;
        EXPECT_TRUE(type == "image" || type == "font" || type == "sound") << id << ": " << type;
        // Paths are joined to the asset root with the / operator, where an absolute path would
        // replace the root instead of extending it.
        EXPECT_NE(path.front(), '/') << id;
        // Stricter than refusing parent folders: a name such as a..png fails too.
        EXPECT_EQ(path.find(".."), std::string::npos) << id;
        EXPECT_EQ(path.find('\\'), std::string::npos) << id;
    }
}

TEST(Manifest, DocumentedTableMatchesTheGamesCount) {
    // The game asks for 218 picture files; a slip in the table below would hide a missing id.
    std::set<std::string> files;
    for (const DocumentedPicture& p : documentedPictures()) files.insert(p.path);
    // Distinct paths and rows are counted separately. One row pasted twice in place of another
    // would still make 218 rows, but only 217 paths.
    EXPECT_EQ(files.size(), 218u);
    EXPECT_EQ(documentedPictures().size(), 218u);
}

TEST(Manifest, ListsEveryDocumentedPictureAtItsSize) {
    const auto byId = entriesById();
    for (const DocumentedPicture& p : documentedPictures()) {
        SCOPED_TRACE(p.id);
        const auto it = byId.find(p.id);
        // Must be an ASSERT, because the iterator is dereferenced next. It also ends the whole
        // test at the first missing id.
        ASSERT_NE(it, byId.end()) << "missing id";
        const json& e = it->second;
        EXPECT_EQ(e.at("type"), "image");
        EXPECT_EQ(e.at("path"), p.path);
        // An entry without an alias key counts as a picture of its own.
        EXPECT_FALSE(e.value("alias", false));
        const std::optional<Image> image = loadImage(assetRoot() / p.path);
        ASSERT_TRUE(image) << "does not decode";
        EXPECT_EQ(image->width, p.width);
        EXPECT_EQ(image->height, p.height);
        // Listed sizes are optional, but an entry with w must also have h, since at() throws on a
        // missing key.
        if (e.contains("w")) {
            EXPECT_EQ(e.at("w"), image->width);
            EXPECT_EQ(e.at("h"), image->height);
        }
    }
}

// An alias is an entry of its own, flagged as such, that repeats its target's path, so no second
// file is needed.
TEST(Manifest, AliasesServeTheirTargetsFile) {
    const auto byId = entriesById();
    for (const DocumentedAlias& a : documentedAliases()) {
        SCOPED_TRACE(a.id);
        ASSERT_TRUE(byId.count(a.id)) << "missing alias";
        ASSERT_TRUE(byId.count(a.targetId));
        const json& alias = byId.at(a.id);
        EXPECT_TRUE(alias.value("alias", false));
        EXPECT_EQ(alias.at("type"), "image");
        EXPECT_EQ(alias.at("path"), byId.at(a.targetId).at("path"));
    }
}

TEST(Manifest, ListsEveryDocumentedSoundAndFont) {
    const auto byId = entriesById();
    for (const std::string& id : documentedSounds()) {
        ASSERT_TRUE(byId.count(id)) << id;
        EXPECT_EQ(byId.at(id).at("type"), "sound") << id;
        // Unlike pictures, sounds have no separate path in the table: the id is the path.
        EXPECT_EQ(byId.at(id).at("path"), id) << id;
    }
    for (const DocumentedFont& f : documentedFonts()) {
        SCOPED_TRACE(f.id);
        ASSERT_TRUE(byId.count(f.id));
        const json& e = byId.at(f.id);
        EXPECT_EQ(e.at("type"), "font");
        EXPECT_EQ(e.at("path"), f.id);
        EXPECT_EQ(e.at("name"), f.name);
    }
    // The script font's bold face ships beside it and is listed too.
    const json& script = byId.at("fonts/BaccaratUpright Regular.ttf");
    ASSERT_TRUE(script.contains("bold"));
    // The value of bold is an asset id, so it is looked up again to reach the file's path.
    const std::string bold = script.at("bold");
    ASSERT_TRUE(byId.count(bold)) << bold;
    EXPECT_GE(FontFace(assetRoot() / byId.at(bold).at("path").get<std::string>()).weight(), 700);
}

TEST(Manifest, ListsNothingTheGameDoesNotAskForExceptDeviceFonts) {
    std::set<std::string> known;
    for (const auto& p : documentedPictures()) known.insert(p.id);
    for (const auto& a : documentedAliases()) known.insert(a.id);
    for (const auto& s : documentedSounds()) known.insert(s);
    for (const auto& f : documentedFonts()) known.insert(f.id);
    for (const auto& [id, e] : entriesById()) {
        // Extra fonts are excused only when both the type and the id's prefix fit; an undocumented
        // picture under fonts/ still fails.
        const bool extraFont = e.at("type") == "font" && id.rfind("fonts/", 0) == 0;
        EXPECT_TRUE(known.count(id) || extraFont) << "unexpected id " << id;
    }
}

TEST(Manifest, EveryEntryDecodes) {
    for (const auto& [id, e] : entriesById()) {
        SCOPED_TRACE(id);
        const std::filesystem::path file = assetRoot() / e.at("path").get<std::string>();
        ASSERT_TRUE(std::filesystem::is_regular_file(file));
        const std::string type = e.at("type");
        if (type == "image") {
            EXPECT_TRUE(loadImage(file));
        } else if (type == "sound") {
            const std::optional<Sound> sound = decodeOgg(file);
            ASSERT_TRUE(sound);
            // A sound that decodes but holds no samples is a failure as well.
            EXPECT_FALSE(sound->samples.empty());
        } else {
            // Every type other than image and sound lands here; the test of well-formed entries
            // limits the types to three.
            const FontFace face(file);
            ASSERT_TRUE(face.loaded());
            EXPECT_TRUE(face.hasGlyph(U'A') && face.hasGlyph(U'7'));
        }
    }
}

TEST(Manifest, EveryFileInTheFolderIsListed) {
    std::set<std::string> listed;
    // Collected by path, not id, because the two can differ and aliases share a path.
    for (const auto& [id, e] : entriesById()) listed.insert(e.at("path").get<std::string>());
    for (const std::string& file : filesUnder(assetRoot())) {
        if (isCompanionFile(file)) continue;
        EXPECT_TRUE(listed.count(file)) << "not in the manifest: " << file;
    }
}

TEST(Manifest, FontLicencesTravelWithTheFonts) {
    for (const char* package : {"fonts-open-sans", "fonts-dancingscript", "fonts-liberation2"}) {
        const auto file = assetRoot() / "fonts" / (std::string(package) + "-copyright.txt");
        if (!std::filesystem::exists("/usr/share/doc/" + std::string(package) + "/copyright")) {
            continue;  // the package shipped none on this machine
        }
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    }
}

// One lookup in the device font table and the face it must lead to. The name is used as a literal
// key, "*" included.
struct DeviceFontCase {
    std::string name;
    std::string style;   // "regular", "bold", "italic", "boldItalic"
    std::string family;  // the face's family starts with this
    int weight;          // OS/2 weight class
    bool italic;
};

TEST(Manifest, DeviceFontNamesResolveToShippedFacesOfTheRightStyle) {
    // Copied out, so the table does not depend on the lifetime of the manifest returned here.
    const json table = readManifest().at("deviceFonts");
    const auto byId = entriesById();
    std::set<std::string> listedPaths;
    for (const auto& [id, e] : byId) listedPaths.insert(e.at("path").get<std::string>());

    const DeviceFontCase cases[] = {
        {"Arial", "regular", "Liberation Sans", 400, false},
        {"Arial", "bold", "Liberation Sans", 700, false},
        {"Arial", "italic", "Liberation Sans", 400, true},
        {"Arial", "boldItalic", "Liberation Sans", 700, true},
        // "Arial Bold" is a name of its own: bold even when the format asks for regular.
        {"Arial Bold", "regular", "Liberation Sans", 700, false},
        {"Arial Bold", "italic", "Liberation Sans", 700, true},
        {"Arial Black", "regular", "Open Sans", 800, false},
        {"Segoe UI", "regular", "Open Sans", 400, false},
        {"Segoe UI", "bold", "Open Sans", 700, false},
        {"Segoe UI SemiBold", "regular", "Open Sans", 600, false},
        {"*", "regular", "Liberation Sans", 400, false},
        {"*", "bold", "Liberation Sans", 700, false},
    };
    for (const DeviceFontCase& c : cases) {
        SCOPED_TRACE(c.name + " / " + c.style);
        ASSERT_TRUE(table.contains(c.name));
        const json& entry = table.at(c.name);
        // An entry is a file (every style) or a table of styles.
        std::string path;
        if (entry.is_string()) {
            path = entry.get<std::string>();
        } else {
            // A table must name the requested style itself; this test accepts no fallback to
            // regular.
            ASSERT_TRUE(entry.contains(c.style));
            path = entry.at(c.style).get<std::string>();
        }
        // Searching backwards from position 0 can match only at the start, so the result is 0 for
        // a path under fonts/system/ and npos otherwise.
        EXPECT_EQ(path.rfind("fonts/system/", 0), 0u) << path;
        EXPECT_TRUE(listedPaths.count(path)) << "not in the manifest: " << path;
        const FontFace face(assetRoot() / path);
        ASSERT_TRUE(face.loaded()) << path;
        // Only the start is compared, so a family named "Open Sans ExtraBold" would satisfy "Open
        // Sans".
        EXPECT_EQ(face.family().rfind(c.family, 0), 0u) << face.family();
        // Weights must match exactly: a 700 face does not pass for the 600 that Segoe UI SemiBold
        // needs.
        EXPECT_EQ(face.weight(), c.weight) << face.style();
        EXPECT_EQ(face.italic(), c.italic) << face.style();
    }
}

// The file names do not tell which typeface is inside, so the family is read from the font itself.
TEST(Manifest, TheTwoGameFontsHaveTheFacesTheirRolesNeed) {
    const FontFace garrison(assetRoot() / "fonts/GarrisonBD.ttf");
    ASSERT_TRUE(garrison.loaded());
    EXPECT_GE(garrison.weight(), 700);
    EXPECT_NE(garrison.family().find("Condensed"), std::string::npos) << garrison.family();
    const FontFace script(assetRoot() / "fonts/BaccaratUpright Regular.ttf");
    ASSERT_TRUE(script.loaded());
    // Keeps a semibold or bold face from standing in for the regular one.
    EXPECT_LT(script.weight(), 600);
    EXPECT_EQ(script.family(), "Dancing Script");
}

}  // namespace
}  // namespace baize::assettest
