#pragma once
// FontRegistry: the only fonts text is ever laid out with.
//
// The faces come from the asset folder's manifest (or registerFont), go into a private
// fontconfig configuration that holds nothing else, and are reached through one pango
// context set up for reproducible metrics: 72 dpi (size n is an n-pixel em), no hinting,
// hint metrics off, grayscale anti-aliasing, unrounded glyph positions. So equal text gives
// equal metrics on every machine with the same library versions.
//
// Each registered file becomes a family of its own with a private name, and a format's
// font name is resolved here to exactly one file: the table maps names case-insensitively
// to entries with up to four files (regular, bold, italic, bold italic). Bold and italic
// pick the entry's file for that style; where there is none the regular face is drawn, as
// styles are never synthesised. An unknown name takes the default entry ("*" in the
// manifest) with one trace line per name; a file that cannot be loaded counts as missing
// and falls back the same way.
//
// Called by the asset store at start-up (loadManifest) and by TextField for every layout.
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _FcConfig FcConfig;

namespace kit {

class FontRegistry {
public:
    static FontRegistry& instance();

    // The manifest's "assets" font entries (id, path, name, optional bold) and its
    // "deviceFonts" table (name → file, or → {regular, bold, italic, boldItalic}; "*" is
    // the default entry), in that order. Paths are relative to rootPath. Malformed entries
    // are skipped with a trace line.
    void loadManifest(const std::string& rootPath, const nlohmann::json& manifest);

    // Whether the file holds a face this registry could load (a file of no bytes, or of any
    // bytes that are not a font, holds none). Registers nothing.
    static bool fileHasFace(const std::string& file);

    // Registers (or replaces) a name with a regular and optionally a bold file.
    void registerFont(const std::string& name, const std::string& file, const std::string& boldFile = {});

    struct StyleFiles {
        std::string regular, bold, italic, boldItalic;  // empty: the entry has no such file
    };
    void registerFamily(const std::string& name, const StyleFiles& files);

    // The name an asset font was registered under; empty for an unknown id.
    std::string fontNameOfAsset(const std::string& id) const;

    // One face: the private family name to ask pango for, and the file behind it. Both are
    // empty when no face could be loaded at all.
    struct Face {
        std::string family;
        std::string file;
        bool operator==(const Face&) const = default;
    };
    Face resolve(const std::string& name, bool bold, bool italic);

    // The shared context for layouts; never null. generation() moves on whenever faces or
    // names change, and a layout made before must then be rebuilt.
    PangoContext* context();
    std::uint64_t generation() const { return generation_; }
    bool hasFaces() const { return !faces_.empty(); }

    // Forgets every face and name (between tests).
    void reset();

    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

private:
    FontRegistry() = default;

    enum Style { Regular, Bold, Italic, BoldItalic };
    struct Entry {
        std::array<int, 4> faces{-1, -1, -1, -1};  // indices into faces_, -1 for none
    };
    struct FaceRecord {
        std::string file;
        std::string family;
    };

    int addFace(const std::string& file);
    void setEntry(const std::string& name, const Entry& e);
    int pick(const Entry& e, bool bold, bool italic) const;
    const Entry* defaultEntry() const;
    static std::string key(const std::string& name);

    FcConfig* config_ = nullptr;
    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;
    bool contextStale_ = true;
    std::uint64_t generation_ = 1;

    std::vector<FaceRecord> faces_;
    std::map<std::string, int> faceByFile_;  // -1 remembers a file that failed to load
    std::map<std::string, Entry> entries_;   // by lower-case name
    std::string firstEntry_;                 // the fallback when there is no "*" entry
    std::map<std::string, std::string> assetNames_;
    std::set<std::string> tracedUnknown_;
};

} // namespace kit
