#pragma once
// Assets: the asset library "default", described by <root>/manifest/default.json.
//
// init() reads the manifest and registers its fonts (in manifest order) with the font
// registry; pictures and sounds are then read and decoded on first request and cached by
// id, so a cached picture is one shared object that every caller sees.
//
// Ids are the manifest's ids, compared exactly (case matters); several ids may name one
// file. An id the manifest lacks raises AssetError, with a trace line: the avatar picker
// probes ids this way. Everything else that can go wrong with the folder is reported by a
// trace line and never thrown: an unreadable or malformed manifest leaves the library empty,
// a malformed entry is skipped, a missing or corrupt picture becomes a placeholder of the
// entry's w×h (16×16 when not given), a missing or corrupt sound plays silently. A picture
// whose file looks whole (damagedFiles passes it) but will not decode is damaged inside: it is
// named once by a notice, on standard error, where it is first asked for.
//
// Who calls it: start-up (init), every game class that shows a picture or plays a sound,
// TextFormat users through getFont.
#include <memory>
#include <string>
#include <vector>

namespace kit {

class BitmapData;
class Sound;

struct AssetFont {
    std::string id;
    std::string fontName;  // what a TextFormat names to draw with this font
};

struct AssetLibrary {
    std::string name;
    std::vector<std::string> ids;  // manifest order
};

class Assets {
public:
    // rootPath names the asset folder, with or without a trailing "/" (asRoot); empty means
    // programDirectory(). False when no usable manifest was found; the library is then empty.
    static bool init(const std::string& rootPath = "");
    // A folder as a root that the manifest's paths are appended to: "/" added when it does not
    // end in one. Empty stays empty (paths then name files under the working directory).
    static std::string asRoot(std::string folder);

    static std::shared_ptr<BitmapData> getBitmapData(const std::string& id, bool useCache = true);
    static AssetFont getFont(const std::string& id);
    static std::shared_ptr<Sound> getSound(const std::string& id, bool useCache = true);
    // Music and effects are the same kind of Sound here.
    static std::shared_ptr<Sound> getMusic(const std::string& id, bool useCache = true);
    static bool exists(const std::string& id);
    // The files the manifest lists for `type` ("image", "font" or "sound") that are not in the
    // asset folder, each once, in manifest order: what a damaged install lacks.
    static std::vector<std::string> missingFiles(const std::string& type);
    // The files the manifest lists for `type` that are there but will not serve, each once, in
    // manifest order: a picture ("image") whose structure is cut short or not a picture's, a
    // sound ("sound") that is not a whole Ogg Vorbis stream (cut short, or not one at all), a
    // font ("font") with no face in it. Nothing is cached: a start-up check.
    static std::vector<std::string> damagedFiles(const std::string& type);
    // The library of that name once its manifest has been read, else null.
    static std::shared_ptr<const AssetLibrary> getLibrary(const std::string& name);

    static const std::string& rootPath();
    // The directory of the running program, with a trailing "/".
    static std::string programDirectory();

    // Forgets the library and every cached asset (tests).
    static void reset();
};

} // namespace kit
