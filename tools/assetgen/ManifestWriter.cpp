/*
 * Builds the manifest text in two stages: it collects a JSON object for each asset, then joins
 * them by hand. Pictures come first because aliases are resolved against the ids they register;
 * fonts and sounds follow. ordered_json keeps keys in insertion order, so the order of the
 * assignments is the order in the text.
 */
#include "ManifestWriter.h"

#include <map>
#include <stdexcept>

namespace baize::assetgen {

std::string manifestText(const std::vector<PictureEntry>& pictures,
                         const std::vector<AliasEntry>& aliases,
                         const std::vector<SoundEntry>& sounds,
                         const std::vector<nlohmann::ordered_json>& fontEntries,
                         const nlohmann::ordered_json& deviceFonts) {
    std::vector<nlohmann::ordered_json> entries;
    std::map<std::string, const PictureEntry*> byId;
    for (const PictureEntry& p : pictures) {
        nlohmann::ordered_json e;
        e["id"] = p.id;
        e["path"] = p.path;
        e["type"] = "image";
        e["w"] = p.width;
        e["h"] = p.height;
        entries.push_back(std::move(e));
        // Points into the caller's vector, which stays unchanged during the call. Aliases are not
        // added to this map, so an alias must name a picture and cannot name another alias.
        byId[p.id] = &p;
    }
    for (const AliasEntry& a : aliases) {
        const auto it = byId.find(a.targetId);
        if (it == byId.end()) throw std::logic_error("alias of unknown id " + a.targetId);
        nlohmann::ordered_json e;
        e["id"] = a.id;
        e["path"] = it->second->path;
        e["type"] = "image";
        e["w"] = it->second->width;
        e["h"] = it->second->height;
        e["alias"] = true;
        entries.push_back(std::move(e));
    }
    for (const nlohmann::ordered_json& f : fontEntries) entries.push_back(f);
    for (const SoundEntry& s : sounds) {
        nlohmann::ordered_json e;
        e["id"] = s.id;
        e["path"] = s.id;
        e["type"] = "sound";
        entries.push_back(std::move(e));
    }

    std::string text = "{\"library\": \"default\", \"assets\": [\n";
    // dump() without an indent gives one line per entry; the last one closes the array instead of
    // adding a comma.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        text += " " + entries[i].dump() + (i + 1 < entries.size() ? ",\n" : "],\n");
    }
    text += " \"deviceFonts\": " + deviceFonts.dump() + "}\n";
    return text;
}

}  // namespace baize::assetgen
