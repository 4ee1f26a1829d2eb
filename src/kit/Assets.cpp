// Assets: manifest reading, id lookup, file reading, and the caches.
//
//  1. state and helpers (file reading, path checks)
//  2. init: the manifest
//  3. lookups: pictures, fonts, sounds
//  4. paths and reset
#include "Assets.h"

#include "BitmapData.h"
#include "Errors.h"
#include "FontRegistry.h"
#include "ImageCodec.h"
#include "Sound.h"
#include "Trace.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace kit {

namespace {

// -- 1. state and helpers -------------------------------------------------------------------------

// Generous for the largest picture the decoder accepts; a bigger file is treated as corrupt
// rather than read into memory.
constexpr std::uintmax_t MAX_ASSET_FILE_BYTES = 64u << 20;
// 16u << 20 is 16 MiB. init passes it as readFile's cap, so a larger manifest is refused before it
// is read and the library stays empty.
constexpr std::uintmax_t MAX_MANIFEST_BYTES = 16u << 20;
constexpr int PLACEHOLDER_SIDE = 16;

// One manifest entry as addEntry accepted it. A w or h of 0 means the manifest gave no usable
// value, and getBitmapData then falls back to PLACEHOLDER_SIDE for that side alone.
struct Entry {
    std::string path;
    std::string type;  // "image", "font" or "sound"
    int w = 0, h = 0;  // placeholder size when the picture cannot be had
    // Used by getFont only when the font registry has no name for the id.
    std::string fontName;
};

// Everything the lookups share. After init, library->ids lists the keys of entries in manifest
// order, an order the hash map itself does not keep. root is empty or ends in "/", so a manifest
// path can be appended to it directly.
struct State {
    std::string root;
    std::unordered_map<std::string, Entry> entries;
    // Null until a manifest has been parsed as a JSON object; missingFiles and damagedFiles return
    // empty lists until then.
    std::shared_ptr<const AssetLibrary> library;
    std::unordered_map<std::string, std::shared_ptr<BitmapData>> images;
    std::unordered_map<std::string, std::shared_ptr<Sound>> sounds;
    // Files already named as damaged inside, so that each is named once.
    std::unordered_set<std::string> namedDamaged;
};

// Never destroyed: cached Sounds must not be torn down after the audio device at exit.
State& state() {
    static State* s = new State;
    return *s;
}

// Reads a whole file into memory, or returns nullopt with the reason in *why, which must not be
// null. The size is checked against cap before the buffer is allocated. An empty file is a success
// with zero bytes, so callers must tell it apart from nullopt.
std::optional<std::vector<unsigned char>> readFile(const std::string& path, std::uintmax_t cap,
                                                   std::string* why) {
    std::error_code ec;
    // The error_code overload does not throw; a directory, a missing file and a failed status
    // query all end up here as "no file".
    if (!std::filesystem::is_regular_file(path, ec)) {
        *why = "no file " + path;
        return std::nullopt;
    }
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    // ec has to be looked at first: on failure file_size returns the largest uintmax_t, which
    // would otherwise be reported as a file that is too large.
    if (ec || size > cap) {
        *why = ec ? "cannot size " + path : path + " is too large";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    // A read that comes up short, as when the file shrank after it was measured, sets the stream's
    // fail state and is refused rather than returned half filled.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        *why = "cannot read " + path;
        return std::nullopt;
    }
    return bytes;
}

// Manifest paths stay inside the asset folder.
bool isInsidePath(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.find('\0') != std::string::npos) return false;
    // Whole path components are compared, so "a..b/c.png" passes while "a/../b.png" is refused,
    // even though it would end up inside the folder.
    for (const auto& part : std::filesystem::path(p))
        if (part == "..") return false;
    return true;
}

std::optional<std::vector<unsigned char>> readAsset(const std::string& id, const Entry& e,
                                                    const char* method) {
    if (!isInsidePath(e.path)) {
        KIT_TRACE("Assets", method, "\"" + id + "\": path \"" + e.path + "\" leaves the asset folder");
        return std::nullopt;
    }
    std::string why;
    auto bytes = readFile(state().root + e.path, MAX_ASSET_FILE_BYTES, &why);
    if (!bytes) KIT_TRACE("Assets", method, "\"" + id + "\": " + why);
    return bytes;
}

// Finds the entry for an id and insists on its type; an unknown id or another type is traced and
// thrown as AssetError. The reference points into the entries map, so it must not be kept past
// reset or another init.
const Entry& lookup(const std::string& id, const std::string& type, const char* method) {
    const State& st = state();
    auto it = st.entries.find(id);
    if (it == st.entries.end()) {
        std::string msg = "there is no asset with id \"" + id + "\"";
        KIT_TRACE("Assets", method, msg);
        throw AssetError(msg);
    }
    if (it->second.type != type) {
        auto article = [](const std::string& t) { return (t == "image" ? "an " : "a ") + t; };
        std::string msg = "asset \"" + id + "\" is " + article(it->second.type) + ", not " + article(type);
        KIT_TRACE("Assets", method, msg);
        throw AssetError(msg);
    }
    return it->second;
}

// Returns 0 for a field that is absent, not an integer, or outside 1 to MAX_DECODED_SIDE. So 640
// is kept if the limit allows it, while 640.0, "640" and -5 all give 0.
int sizeField(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) return 0;
    auto v = it->get<long long>();
    return v >= 1 && v <= MAX_DECODED_SIDE ? static_cast<int>(v) : 0;
}

// A missing field and one that is not a string both read as "", which lets addEntry test a single
// case.
std::string stringField(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// One manifest entry; a reason when it has to be skipped.
std::optional<std::string> addEntry(State& st, const nlohmann::json& j, std::vector<std::string>& ids) {
    if (!j.is_object()) return "not an object";
    std::string id = stringField(j, "id"), path = stringField(j, "path"), type = stringField(j, "type");
    if (id.empty()) return "no id";
    if (path.empty()) return "\"" + id + "\" has no path";
    // Stored as "sound", so getMusic can share getSound's lookup and damagedFiles("sound") covers
    // music too.
    if (type == "music") type = "sound";
    if (type != "image" && type != "font" && type != "sound")
        return "\"" + id + "\" has unknown type \"" + type + "\"";
    // This must come before the push to ids below: emplace would keep the first entry anyway, but
    // the id would be listed a second time.
    if (st.entries.count(id)) return "\"" + id + "\" is listed twice; the first entry holds";
    Entry e;
    e.path = std::move(path);
    e.type = std::move(type);
    e.w = sizeField(j, "w");
    e.h = sizeField(j, "h");
    e.fontName = stringField(j, "name");
    // The map takes a copy of id here, because the next line moves the string away.
    st.entries.emplace(id, std::move(e));
    ids.push_back(std::move(id));
    return std::nullopt;
}

// An exception from the font registry ends as a trace line, so init still succeeds and pictures
// and sounds stay available.
void registerFonts(const std::string& root, const nlohmann::json& manifest) {
    try {
        FontRegistry::instance().loadManifest(root, manifest);
    } catch (const std::exception& e) {
        KIT_TRACE("Assets", "init", std::string("fonts not registered: ") + e.what());
    }
}

} // namespace

// -- 2. init --------------------------------------------------------------------------------------

bool Assets::init(const std::string& rootPath) {
    // Runs before anything can fail, so an init that returns false leaves an empty library, not
    // the previous one.
    reset();
    State& st = state();
    st.root = rootPath.empty() ? programDirectory() : asRoot(rootPath);

    const std::string manifestPath = st.root + "manifest/default.json";
    std::string why;
    auto bytes = readFile(manifestPath, MAX_MANIFEST_BYTES, &why);
    if (!bytes) {
        KIT_TRACE("Assets", "init", why + "; the asset library is empty");
        return false;
    }
    // The last argument turns exceptions off: bad JSON yields a discarded value, tested on the
    // next line, instead of a throw.
    nlohmann::json manifest = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object()) {
        KIT_TRACE("Assets", "init", manifestPath + " is not a JSON object; the asset library is empty");
        return false;
    }

    auto lib = std::make_shared<AssetLibrary>();
    lib->name = stringField(manifest, "library");
    if (lib->name.empty()) lib->name = "default";

    // A manifest object without this list still counts as read: the library is published with no
    // ids, fonts are registered and init returns true.
    auto assets = manifest.find("assets");
    if (assets == manifest.end() || !assets->is_array()) {
        KIT_TRACE("Assets", "init", manifestPath + " has no \"assets\" list; the asset library is empty");
    } else {
        std::size_t index = 0;
        for (const auto& j : *assets) {
            if (auto reason = addEntry(st, j, lib->ids))
                KIT_TRACE("Assets", "init", "manifest entry " + std::to_string(index) + " skipped: " + *reason);
            // Skipped entries are counted as well, so the traced number is the zero-based position
            // in the manifest's list.
            ++index;
        }
    }
    st.library = std::move(lib);
    registerFonts(st.root, manifest);
    return true;
}

// -- 3. lookups -----------------------------------------------------------------------------------

std::shared_ptr<BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
    const Entry& e = lookup(id, "image", "getBitmapData");
    State& st = state();
    if (useCache) {
        auto it = st.images.find(id);
        if (it != st.images.end()) return it->second;
    }
    std::shared_ptr<BitmapData> bd;
    if (auto bytes = readAsset(id, e, "getBitmapData")) {
        std::string error;
        bd = decodeImage(*bytes, &error);
        // A file whose structure is whole passed the start-up's check, which does not decode:
        // damaged inside, it is named here, where it is first shown, once for all its ids.
        // One cut short or of another kind the start-up has named already.
        if (!bd && imageFileLooksWhole(st.root + e.path) && st.namedDamaged.insert(e.path).second)
            KIT_NOTICE("Assets", "getBitmapData",
                       "the picture " + e.path + " in the asset folder " + st.root +
                           " cannot be decoded (a checkerboard shows in its place): " + error);
        else if (!bd)
            KIT_TRACE("Assets", "getBitmapData", "\"" + id + "\": " + error);
    }
    // Reached both when the file could not be read and when it would not decode.
    if (!bd) {
        // Each side falls back separately: an entry with w 40 and no h gives a 40x16 placeholder.
        const int w = e.w > 0 ? e.w : PLACEHOLDER_SIDE, h = e.h > 0 ? e.h : PLACEHOLDER_SIDE;
        KIT_TRACE("Assets", "getBitmapData",
                  "\"" + id + "\" shown as a " + std::to_string(w) + "x" + std::to_string(h) + " placeholder");
        bd = placeholderImage(w, h);
    }
    // A placeholder is cached like a real picture, so a bad file is not read again for this id
    // until reset. With useCache false the cache is neither consulted nor changed.
    if (useCache) st.images[id] = bd;
    return bd;
}

AssetFont Assets::getFont(const std::string& id) {
    const Entry& e = lookup(id, "font", "getFont");
    // The name held by the registry comes first; the manifest's own "name" serves only when that
    // is empty.
    AssetFont f{id, FontRegistry::instance().fontNameOfAsset(id)};
    if (f.fontName.empty()) f.fontName = e.fontName;
    return f;
}

std::shared_ptr<Sound> Assets::getSound(const std::string& id, bool useCache) {
    const Entry& e = lookup(id, "sound", "getSound");
    State& st = state();
    if (useCache) {
        auto it = st.sounds.find(id);
        if (it != st.sounds.end()) return it->second;
    }
    auto bytes = readAsset(id, e, "getSound");
    // When the file could not be read, the Sound is made from an empty buffer, so callers get an
    // object to play either way, and it is cached like any other.
    auto sound = Sound::fromBytes(id, bytes ? std::move(*bytes) : std::vector<unsigned char>{});
    if (useCache) st.sounds[id] = sound;
    return sound;
}

std::shared_ptr<Sound> Assets::getMusic(const std::string& id, bool useCache) {
    return getSound(id, useCache);
}

// Answers for an id of any type, without a trace or a throw. A true result does not mean
// getBitmapData will accept the id: lookup still throws if it names a sound or a font.
bool Assets::exists(const std::string& id) { return state().entries.count(id) != 0; }

std::vector<std::string> Assets::missingFiles(const std::string& type) {
    const State& st = state();
    std::vector<std::string> missing;
    if (!st.library) return missing;
    for (const std::string& id : st.library->ids) {
        const auto it = st.entries.find(id);
        if (it == st.entries.end() || it->second.type != type) continue;
        const std::string& path = it->second.path;
        std::error_code ec;
        // A path that leaves the folder is reported as missing too, even if a file exists there.
        if (isInsidePath(path) && std::filesystem::is_regular_file(st.root + path, ec)) continue;
        // Several ids may share one file; searching the list keeps each path once, at its first
        // place in manifest order.
        if (std::find(missing.begin(), missing.end(), path) == missing.end()) missing.push_back(path);
    }
    return missing;
}

std::vector<std::string> Assets::damagedFiles(const std::string& type) {
    const State& st = state();
    std::vector<std::string> damaged;
    if (!st.library) return damaged;
    for (const std::string& id : st.library->ids) {
        const auto it = st.entries.find(id);
        if (it == st.entries.end() || it->second.type != type) continue;
        const std::string& path = it->second.path;
        if (std::find(damaged.begin(), damaged.end(), path) != damaged.end()) continue;
        std::error_code ec;
        // A file that is not there is missingFiles' to name.
        if (!isInsidePath(path) || !std::filesystem::is_regular_file(st.root + path, ec)) continue;
        // Stays false unless a check below passes, so a sound that is unreadable or above the size
        // cap is listed as damaged.
        bool whole = false;
        if (type == "font") {
            whole = FontRegistry::fileHasFace(st.root + path);
        } else if (type == "image") {
            // Decoding every picture would cost the start-up a third of a second; their structure
            // tells a cut or empty file at once.
            whole = imageFileLooksWhole(st.root + path);
        } else if (type == "sound") {
            std::string why;
            if (auto bytes = readFile(st.root + path, MAX_ASSET_FILE_BYTES, &why)) whole = Sound::wholeOggVorbis(*bytes);
        }
        if (!whole) damaged.push_back(path);
    }
    return damaged;
}

std::shared_ptr<const AssetLibrary> Assets::getLibrary(const std::string& name) {
    const auto& lib = state().library;
    return lib && lib->name == name ? lib : nullptr;
}

// -- 4. paths and reset ---------------------------------------------------------------------------

const std::string& Assets::rootPath() { return state().root; }

// "data" becomes "data/", while "data/" and "" come back unchanged.
std::string Assets::asRoot(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

std::string Assets::programDirectory() {
    std::error_code ec;
    // On Linux this link points to the running executable, so the result does not depend on the
    // directory the program was started from.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        KIT_TRACE("Assets", "programDirectory", "cannot read /proc/self/exe; using the working directory");
        std::filesystem::path cwd = std::filesystem::current_path(ec);
        // If the working directory cannot be had either, the relative "./" still gives a usable
        // root.
        return ec ? std::string("./") : cwd.string() + "/";
    }
    std::string dir = exe.parent_path().string();
    return dir.empty() || dir.back() != '/' ? dir + "/" : dir;
}

// Pictures and sounds that callers still hold live on through their shared_ptr; only the caches
// let go of them. Clearing namedDamaged means a damaged picture is announced again after the next
// init.
void Assets::reset() {
    State& st = state();
    st.root.clear();
    st.entries.clear();
    st.library.reset();
    st.images.clear();
    st.sounds.clear();
    st.namedDamaged.clear();
}

} // namespace kit
