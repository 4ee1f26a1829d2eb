// FontRegistry
//
//  1. faces: loading a file into the private configuration under its own family
//  2. names: the manifest and the style table
//  3. resolution
//  4. the pango context
#include "FontRegistry.h"

#include "Trace.h"

#include <fontconfig/fontconfig.h>
#include <nlohmann/json.hpp>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <filesystem>

namespace kit {

FontRegistry& FontRegistry::instance() {
    static FontRegistry registry;
    return registry;
}

void FontRegistry::reset() {
    if (context_) g_object_unref(context_);
    if (fontMap_) {
        // The map does not give its configuration back when it is finalised, and fonts it
        // handed out refer back to it; detaching and shutting it down frees both.
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), nullptr);
        pango_fc_font_map_shutdown(PANGO_FC_FONT_MAP(fontMap_));
        g_object_unref(fontMap_);
    }
    if (config_) FcConfigDestroy(config_);
    context_ = nullptr;
    fontMap_ = nullptr;
    config_ = nullptr;
    contextStale_ = true;
    ++generation_;
    faces_.clear();
    faceByFile_.clear();
    entries_.clear();
    firstEntry_.clear();
    assetNames_.clear();
    tracedUnknown_.clear();
}

// -- 1. faces ---------------------------------------------------------------------------------------

int FontRegistry::addFace(const std::string& file) {
    if (file.empty()) return -1;
    if (auto it = faceByFile_.find(file); it != faceByFile_.end()) return it->second;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        KIT_TRACE("FontRegistry", "addFace", "missing font file " + file + "; its names use the default entry");
        faceByFile_[file] = -1;
        return -1;
    }
    // An empty configuration: no configuration files, no directories, no rules. Matching
    // rules are what add synthetic emboldening and slanting, so there are none of those
    // either.
    if (!config_) config_ = FcConfigCreate();
    FcFontSet* set = FcConfigGetFonts(config_, FcSetApplication);
    int before = set ? set->nfont : 0;
    if (!FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(file.c_str()))) {
        KIT_TRACE("FontRegistry", "addFace", "unreadable font file " + file + "; its names use the default entry");
        faceByFile_[file] = -1;
        return -1;
    }
    set = FcConfigGetFonts(config_, FcSetApplication);
    int after = set ? set->nfont : 0;
    if (after <= before) {
        KIT_TRACE("FontRegistry", "addFace", "no face in font file " + file);
        faceByFile_[file] = -1;
        return -1;
    }
    // Rename the file's faces to a family nobody else has: the same file may serve several
    // names, several files share a family name inside (Regular, Bold ...), and a family
    // with one face is matched to that face whatever weight or slant is asked for.
    int id = int(faces_.size());
    std::string family = "kit-face-" + std::to_string(id);
    for (int i = before; i < after; ++i) {
        FcPattern* p = set->fonts[i];
        FcPatternDel(p, FC_FAMILY);
        FcPatternDel(p, FC_FAMILYLANG);
        // Only the first face of a collection is meant; the others get names of their own
        // so that they can never be picked in its place.
        std::string name = i == before ? family : family + "-" + std::to_string(i - before);
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    }
    faces_.push_back({file, family});
    faceByFile_[file] = id;
    contextStale_ = true;
    ++generation_;
    return id;
}

bool FontRegistry::fileHasFace(const std::string& file) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return false;
    // The same load addFace makes, into a configuration of its own that is then let go.
    FcConfig* config = FcConfigCreate();
    if (!config) return false;
    bool has = false;
    if (FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()))) {
        const FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
        has = set && set->nfont > 0;
    }
    FcConfigDestroy(config);
    return has;
}

// -- 2. names ---------------------------------------------------------------------------------------

std::string FontRegistry::key(const std::string& name) {
    std::size_t b = name.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    std::size_t e = name.find_last_not_of(" \t");
    std::string k = name.substr(b, e - b + 1);
    for (char& c : k) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return k;
}

void FontRegistry::setEntry(const std::string& name, const Entry& e) {
    std::string k = key(name);
    if (k.empty()) {
        KIT_TRACE("FontRegistry", "register", "font entry without a name ignored");
        return;
    }
    if (entries_.empty()) firstEntry_ = k;
    entries_[k] = e;
    tracedUnknown_.erase(k);
    ++generation_;
}

void FontRegistry::registerFont(const std::string& name, const std::string& file, const std::string& boldFile) {
    Entry e;
    e.faces[Regular] = addFace(file);
    if (!boldFile.empty()) e.faces[Bold] = addFace(boldFile);
    setEntry(name, e);
}

void FontRegistry::registerFamily(const std::string& name, const StyleFiles& files) {
    Entry e;
    e.faces[Regular] = addFace(files.regular);
    e.faces[Bold] = addFace(files.bold);
    e.faces[Italic] = addFace(files.italic);
    e.faces[BoldItalic] = addFace(files.boldItalic);
    setEntry(name, e);
}

std::string FontRegistry::fontNameOfAsset(const std::string& id) const {
    auto it = assetNames_.find(id);
    return it == assetNames_.end() ? std::string() : it->second;
}

void FontRegistry::loadManifest(const std::string& rootPath, const nlohmann::json& manifest) {
    auto path = [&](const std::string& rel) {
        if (rel.empty() || rootPath.empty() || rel.front() == '/') return rel;
        return rootPath.back() == '/' ? rootPath + rel : rootPath + "/" + rel;
    };
    auto text = [](const nlohmann::json& obj, const char* field) -> std::string {
        auto it = obj.find(field);
        return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (!manifest.is_object()) {
        KIT_TRACE("FontRegistry", "loadManifest", "manifest is not an object; no fonts registered");
        return;
    }
    if (auto assets = manifest.find("assets"); assets != manifest.end() && assets->is_array()) {
        for (const auto& a : *assets) {
            if (!a.is_object() || text(a, "type") != "font") continue;
            std::string id = text(a, "id"), file = text(a, "path"), name = text(a, "name");
            if (file.empty() || name.empty()) {
                KIT_TRACE("FontRegistry", "loadManifest", "font entry '" + id + "' lacks a path or name; skipped");
                continue;
            }
            std::string bold = text(a, "bold");
            registerFont(name, path(file), bold.empty() ? std::string() : path(bold));
            if (!id.empty()) assetNames_[id] = name;
        }
    }
    if (auto devices = manifest.find("deviceFonts"); devices != manifest.end() && devices->is_object()) {
        for (const auto& [name, v] : devices->items()) {
            StyleFiles files;
            if (v.is_string()) {
                files.regular = path(v.get<std::string>());
            } else if (v.is_object()) {
                files.regular = path(text(v, "regular"));
                files.bold = path(text(v, "bold"));
                files.italic = path(text(v, "italic"));
                files.boldItalic = path(text(v, "boldItalic"));
            } else {
                KIT_TRACE("FontRegistry", "loadManifest", "device font '" + name + "' is neither a file nor a style table; skipped");
                continue;
            }
            registerFamily(name, files);
        }
    }
}

// -- 3. resolution ------------------------------------------------------------------------------------

int FontRegistry::pick(const Entry& e, bool bold, bool italic) const {
    // The nearest style the entry has; never a different entry's face.
    static constexpr int orders[4][4] = {
        {Regular, -1, -1, -1},
        {Bold, Regular, -1, -1},
        {Italic, Regular, -1, -1},
        {BoldItalic, Bold, Italic, Regular},
    };
    const int* order = orders[(bold ? 1 : 0) + (italic ? 2 : 0)];
    for (int k = 0; k < 4 && order[k] >= 0; ++k) {
        if (e.faces[order[k]] >= 0) return e.faces[order[k]];
    }
    return -1;
}

const FontRegistry::Entry* FontRegistry::defaultEntry() const {
    if (auto it = entries_.find("*"); it != entries_.end()) return &it->second;
    if (auto it = entries_.find(firstEntry_); it != entries_.end()) return &it->second;
    return nullptr;
}

FontRegistry::Face FontRegistry::resolve(const std::string& name, bool bold, bool italic) {
    std::string k = key(name);
    const Entry* e = nullptr;
    if (auto it = entries_.find(k); it != entries_.end()) {
        e = &it->second;
    } else if ((k.empty() || k.front() != '_') && k != key("Times New Roman")) {
        // Names beginning with "_" are the generic device names ("_sans"), and "Times New
        // Roman" is every field's initial format: both mean the default entry by design and
        // are not worth a line.
        if (tracedUnknown_.insert(k).second) {
            KIT_TRACE("FontRegistry", "resolve", "unknown font '" + name + "'; using the default entry");
        }
    }
    int id = e ? pick(*e, bold, italic) : -1;
    if (id < 0) {
        if (const Entry* d = defaultEntry()) id = pick(*d, bold, italic);
    }
    if (id < 0 && !faces_.empty()) id = 0;
    if (id < 0) return {};
    return {faces_[id].family, faces_[id].file};
}

// -- 4. the pango context -------------------------------------------------------------------------------

PangoContext* FontRegistry::context() {
    if (context_ && !contextStale_) return context_;
    if (!config_) config_ = FcConfigCreate();
    if (fontMap_) {
        // Faces were added to the same configuration: the map only has to forget what it
        // listed and matched before. Layouts made earlier are rebuilt by their fields, which
        // see the new generation.
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_));
        contextStale_ = false;
        return context_;
    }
    // The first font map of the process starts a thread that loads fontconfig's default
    // configuration (every system configuration file and font directory) and makes the map
    // wait for it, though ours is the only configuration a map of ours reads. With ours
    // already current, that load finds nothing to do. (Asking for the current one would
    // load the default.)
    FcConfigSetCurrent(config_);
    fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config_);
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap_), 72);
    context_ = pango_font_map_create_context(fontMap_);
    pango_cairo_context_set_resolution(context_, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context_, FALSE);
    pango_context_set_base_dir(context_, PANGO_DIRECTION_LTR);
    contextStale_ = false;
    return context_;
}

} // namespace kit
