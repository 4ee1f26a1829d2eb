// Settings: the table of known settings, then parsing (environment text and JSON values),
// then the layers (defaults, settings.json, environment, test overrides), then the getters.
#include "Settings.h"

#include "kit/Trace.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <variant>

namespace {

// ---- The table ---------------------------------------------------------------------------

// Alternatives in the order of Settings::Kind.
using Value = std::variant<std::string, std::int32_t, bool, double, std::vector<std::int32_t>>;

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

struct Row {
    std::string_view name;
    Value fallback;               // the built-in default; its alternative is the setting's kind
    std::int32_t min = kIntMin;   // accepted range of an integer, or of each list element
    std::int32_t max = kIntMax;
};

const std::vector<Row>& table() {
    static const std::vector<Row> rows = {
        // Local (development) mode: connect to this machine instead of asking the gateway.
        {"LOCAL", false},
        {"LOCAL_PORT", std::int32_t{1722}, 1, 65535},
        // The game's fixed server: the lost-connection overlay reconnects to it, the
        // administrator login goes to it.
        {"SERVER_HOST", std::string()},
        {"SERVER_RECONNECT_PORT", std::int32_t{1731}, 1, 65534},
        {"SERVER_ADMIN_PORT", std::int32_t{1806}, 1, 65534},
        // The game web server that serves the gateway page and the pictures.
        {"WEB_BASE", std::string()},
        // The checksum addend shared with the game server; below 65536 by the frame format.
        {"FRAME_ADDEND", std::int32_t{0}, 0, 65535},
        // The longest frame taken from the server; a longer length field means the stream is
        // corrupt, and it is dropped like a bad checksum. At least a header, id and code.
        {"MAX_FRAME_BYTES", std::int32_t{1 << 20}, 16, kIntMax},
        // The fixed code every message carries.
        {"MESSAGE_CODE", std::int32_t{0}},
        {"ADMIN_IDS", std::vector<std::int32_t>{}},
        {"GUEST_PASSWORD", std::string()},
        // The start-up parameter "posttest" must carry this code to open the share panel.
        {"POSTTEST_CODE", std::string("338")},
        // The word the start-up parameter "amode" is compared with.
        {"AMODE_WORD", std::string("admin")},
        // Whole-request limit of web requests, so that none can hang.
        {"LOAD_TIMEOUT_MS", std::int32_t{30000}, 1, kIntMax},
        // Where the share panel's post points: the game's page and its logo picture.
        {"APP_PAGE_URL", std::string("https://www.baizeline.com/play/")},
        {"LOGO_URL", std::string("https://www.baizeline.com/images/logo.png")},
        // The social login: the application id, the sign-in dialog's and the Graph requests'
        // hosts, the service's redirect page that hands the token to the game server, and the
        // game's own page there, which the community tab opens.
        {"FB_APP_ID", std::string()},
        {"FB_DIALOG_BASE", std::string("https://www.facebook.com")},
        {"FB_GRAPH_BASE", std::string("https://graph.facebook.com")},
        {"FB_REDIRECT_URL", std::string("https://www.baizeline.com/fblogin2.php")},
        {"COMMUNITY_PAGE_URL", std::string("https://www.facebook.com/baizeline")},
        // The snooker game's page that the news pop-up's advert opens.
        {"SNOOKER_PAGE_URL", std::string("https://apps.facebook.com/quarnelsnooker/")},
        // Trace lines on standard error, for whoever studies the program; errors and what the
        // player needs to know are written either way.
        {"TRACE", false},
    };
    return rows;
}

std::optional<std::size_t> rowIndex(std::string_view name) {
    const auto& rows = table();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == name) return i;
    return std::nullopt;
}

Settings::Kind kindOfRow(const Row& row) { return static_cast<Settings::Kind>(row.fallback.index()); }

const char* kindName(Settings::Kind k) {
    switch (k) {
    case Settings::Kind::Text: return "text";
    case Settings::Kind::Int: return "integer";
    case Settings::Kind::Bool: return "boolean";
    case Settings::Kind::Real: return "real";
    case Settings::Kind::IntList: return "integer list";
    }
    return "?";
}

// Every line of this class reports a setting that could not be taken: the person running the
// program needs it whether or not tracing is on.
void traceLine(const char* method, const std::string& text) { KIT_NOTICE("Settings", method, text); }

// Malformed values are quoted in trace lines, shortened: they may be long or binary junk.
std::string shownText(std::string_view text) {
    std::string s;
    for (char c : text.substr(0, 40)) s += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    if (text.size() > 40) s += "...";
    return "\"" + s + "\"";
}

// ---- Parsing -----------------------------------------------------------------------------

std::string_view trimmed(std::string_view s) {
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Drops one leading "+", which from_chars does not take; "+-1" stays malformed.
std::string_view withoutPlus(std::string_view text) {
    if (text.size() >= 2 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

std::optional<std::int32_t> parseInt(std::string_view text, const Row& row) {
    text = withoutPlus(trimmed(text));
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (v < row.min || v > row.max) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

std::optional<bool> parseBool(std::string_view text) {
    std::string s(trimmed(text));
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    if (s == "1" || s == "true" || s == "yes" || s == "on") return true;
    if (s == "0" || s == "false" || s == "no" || s == "off") return false;
    return std::nullopt;
}

std::optional<double> parseReal(std::string_view text) {
    text = withoutPlus(trimmed(text));
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// "1, 2, 3", optionally in brackets as in JSON; empty text is the empty list.
std::optional<std::vector<std::int32_t>> parseIntList(std::string_view text, const Row& row) {
    text = trimmed(text);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
        text = trimmed(text.substr(1, text.size() - 2));
    std::vector<std::int32_t> out;
    if (text.empty()) return out;
    while (true) {
        const std::size_t comma = text.find(',');
        const auto item = parseInt(text.substr(0, comma), row);
        if (!item) return std::nullopt;
        out.push_back(*item);
        if (comma == std::string_view::npos) return out;
        text.remove_prefix(comma + 1);
    }
}

// Environment text (and test overrides, and JSON strings) into a value of the row's kind.
std::optional<Value> parseText(const Row& row, std::string_view text) {
    switch (kindOfRow(row)) {
    case Settings::Kind::Text: return Value(std::string(text));
    case Settings::Kind::Int:
        if (auto v = parseInt(text, row)) return Value(*v);
        return std::nullopt;
    case Settings::Kind::Bool:
        if (auto v = parseBool(text)) return Value(*v);
        return std::nullopt;
    case Settings::Kind::Real:
        if (auto v = parseReal(text)) return Value(*v);
        return std::nullopt;
    case Settings::Kind::IntList:
        if (auto v = parseIntList(text, row)) return Value(std::move(*v));
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::int32_t> jsonInt(const nlohmann::json& j, const Row& row) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(row.max) || static_cast<std::int64_t>(v) < row.min) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < row.min || v > row.max) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    return std::nullopt;
}

// A JSON value of the setting's own type, or a string in the environment's form (so that
// "LOCAL_PORT": "1722" is accepted as well as 1722). Booleans also take 0 and 1.
std::optional<Value> fromJson(const Row& row, const nlohmann::json& j) {
    const Settings::Kind kind = kindOfRow(row);
    if (j.is_string() && kind != Settings::Kind::Text) return parseText(row, j.get<std::string>());
    switch (kind) {
    case Settings::Kind::Text:
        if (j.is_string()) return Value(j.get<std::string>());
        return std::nullopt;
    case Settings::Kind::Int:
        if (auto v = jsonInt(j, row)) return Value(*v);
        return std::nullopt;
    case Settings::Kind::Bool:
        if (j.is_boolean()) return Value(j.get<bool>());
        if (j.is_number_integer() && (j == 0 || j == 1)) return Value(j == 1);
        return std::nullopt;
    case Settings::Kind::Real:
        if (j.is_number()) return Value(j.get<double>());
        return std::nullopt;
    case Settings::Kind::IntList: {
        if (!j.is_array()) return std::nullopt;
        std::vector<std::int32_t> out;
        for (const auto& item : j) {
            const auto v = jsonInt(item, row);
            if (!v) return std::nullopt;
            out.push_back(*v);
        }
        return Value(std::move(out));
    }
    }
    return std::nullopt;
}

// ---- Layers ------------------------------------------------------------------------------

// A settings file is a few lines; anything bigger is not one.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

struct Slot {
    Value value;
    Settings::Source source = Settings::Source::Default;
};

std::vector<Slot> defaults() {
    std::vector<Slot> slots;
    for (const Row& row : table()) slots.push_back({row.fallback, Settings::Source::Default});
    return slots;
}

void applyFile(std::vector<Slot>& slots, const std::string& programDir) {
    if (programDir.empty()) {
        traceLine("load", "no program directory; settings.json not read");
        return;
    }
    const std::filesystem::path path = std::filesystem::path(programDir) / "settings.json";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;  // the file is optional
    const std::string where = path.string();
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) > kMaxFileBytes || ec) {
        traceLine("load", where + " is not a readable settings file; ignored");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        traceLine("load", where + " could not be read; ignored");
        return;
    }
    const auto doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false,
                                           /*ignore_comments=*/true);
    if (doc.is_discarded() || !doc.is_object()) {
        traceLine("load", where + " is not a JSON object; the file is ignored");
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        const auto idx = rowIndex(key);
        if (!idx) {
            traceLine("load", where + ": unknown setting " + shownText(key) + " ignored");
            continue;
        }
        const Row& row = table()[*idx];
        if (auto v = fromJson(row, value)) {
            slots[*idx] = {std::move(*v), Settings::Source::File};
        } else {
            // A text setting may hold a password, so its rejected value is not repeated.
            const bool secretive = kindOfRow(row) == Settings::Kind::Text;
            traceLine("load", where + ": " + std::string(row.name) + " needs a valid " +
                                  kindName(kindOfRow(row)) + " value" +
                                  (secretive ? "" : ", not " + shownText(value.dump())) + "; ignored");
        }
    }
}

void applyEnvironment(std::vector<Slot>& slots, const Settings::EnvironmentLookup& environment) {
    for (std::size_t i = 0; i < table().size(); ++i) {
        const Row& row = table()[i];
        const std::string variable = "BAIZE_" + std::string(row.name);
        const auto text = environment(variable);
        if (!text) continue;
        if (auto v = parseText(row, *text)) {
            slots[i] = {std::move(*v), Settings::Source::Environment};
        } else {
            traceLine("load", variable + " needs a valid " + kindName(kindOfRow(row)) + " value, not " +
                                  shownText(*text) + "; ignored");
        }
    }
}

std::optional<std::string> processEnvironment(const std::string& variable) {
    if (const char* v = std::getenv(variable.c_str())) return std::string(v);
    return std::nullopt;
}

} // namespace

struct Settings::State {
    std::vector<Slot> loaded = defaults();
    std::vector<std::optional<Value>> overrides = std::vector<std::optional<Value>>(table().size());

    const Value* valueOf(std::string_view name, const char* getter) const {
        const auto idx = rowIndex(name);
        if (!idx) {
            traceLine(getter, "unknown setting " + shownText(name));
            return nullptr;
        }
        return overrides[*idx] ? &*overrides[*idx] : &loaded[*idx].value;
    }

    template <class T> T get(std::string_view name, const char* getter, Kind wanted) const {
        return as<T>(valueOf(name, getter), name, getter, wanted);
    }

    template <class T>
    static T as(const Value* v, std::string_view name, const char* getter, Kind wanted) {
        if (v == nullptr) return T{};
        if (const T* typed = std::get_if<T>(v)) return *typed;
        traceLine(getter, std::string(name) + " is a " + kindName(static_cast<Kind>(v->index())) +
                              " setting, not " + kindName(wanted));
        return T{};
    }
};

// ---- Instance, loading and getters -------------------------------------------------------

Settings::Settings() : state_(std::make_unique<State>()) {}
Settings::~Settings() = default;

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

void Settings::load(const std::string& programDir) { load(programDir, processEnvironment); }

void Settings::load(const std::string& programDir, const EnvironmentLookup& environment) {
    std::vector<Slot> slots = defaults();
    applyFile(slots, programDir);
    if (environment) applyEnvironment(slots, environment);
    instance().state_->loaded = std::move(slots);
}

std::string Settings::programDirectory() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        traceLine("programDirectory", "the program's path is unknown: " + ec.message());
        return {};
    }
    return exe.parent_path().string();
}

bool Settings::overrideForTest(std::string_view name, std::string_view value) {
    const auto idx = rowIndex(name);
    if (!idx) {
        traceLine("overrideForTest", "unknown setting " + shownText(name));
        return false;
    }
    const Row& row = table()[*idx];
    auto v = parseText(row, value);
    if (!v) {
        traceLine("overrideForTest", std::string(row.name) + " needs a valid " + kindName(kindOfRow(row)) +
                                         " value, not " + shownText(value));
        return false;
    }
    instance().state_->overrides[*idx] = std::move(*v);
    return true;
}

void Settings::resetForTest() { instance().state_ = std::make_unique<State>(); }

std::string Settings::getString(std::string_view name) const {
    return state_->get<std::string>(name, "getString", Kind::Text);
}
std::int32_t Settings::getInt(std::string_view name) const {
    return state_->get<std::int32_t>(name, "getInt", Kind::Int);
}
bool Settings::getBool(std::string_view name) const { return state_->get<bool>(name, "getBool", Kind::Bool); }
double Settings::getDouble(std::string_view name) const {
    // An integer setting widens exactly, so it may be read as a real too.
    const Value* v = state_->valueOf(name, "getDouble");
    if (const std::int32_t* i = v ? std::get_if<std::int32_t>(v) : nullptr) return *i;
    return State::as<double>(v, name, "getDouble", Kind::Real);
}
std::vector<std::int32_t> Settings::getIntList(std::string_view name) const {
    return state_->get<std::vector<std::int32_t>>(name, "getIntList", Kind::IntList);
}

Settings::Source Settings::sourceOf(std::string_view name) const {
    const auto idx = rowIndex(name);
    if (!idx) return Source::Default;
    if (state_->overrides[*idx]) return Source::Test;
    return state_->loaded[*idx].source;
}

std::vector<std::string> Settings::names() {
    std::vector<std::string> out;
    for (const Row& row : table()) out.emplace_back(row.name);
    return out;
}

std::optional<Settings::Kind> Settings::kindOf(std::string_view name) {
    const auto idx = rowIndex(name);
    if (!idx) return std::nullopt;
    return kindOfRow(table()[*idx]);
}
