// DriveScript
//
//  1. words of a line: bare words, quoted strings, comments
//  2. numbers
//  3. one line into one action
//  4. the whole script
#include "DriveScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// -- 1. words of a line ---------------------------------------------------------------------------

struct Word {
    // Escapes are already decoded and the surrounding quotes removed. Only a quoted word can be
    // empty, because a bare one starts on a character that is neither blank nor "#".
    std::string text;
    // Kept because readAction treats 12 and "12" differently: numbers and the command itself must
    // be bare, while typed text must be quoted.
    bool quoted = false;
};

// "\r" counts as blank so that a script with CRLF line ends reads the same: load opens the file in
// binary and parse cuts only at "\n", which leaves the "\r" on the line.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Accepts well-formed UTF-8 only (no overlong forms, no surrogates, nothing above U+10FFFF), so
// the client never receives bytes a keyboard could not have typed.
bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) { ++i; continue; }
        // Each lead byte gives the number of continuation bytes and the first bits of the code
        // point. C0 and C1 are left out since they could only start overlong forms, and 80 to BF
        // cannot start a character.
        if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; }
        else return false;
        // The last continuation byte sits at i + extra and must lie inside the string. A lone C3
        // at the end gives 0 + 1 >= 1 and is refused, before the loop below could read past the
        // end.
        if (i + static_cast<std::size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits. E2 82 AC starts at 2, becomes 2 * 64 + 2 =
            // 130, then 130 * 64 + 44 = 8364, which is U+20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The lead byte alone still lets some bad values through: E0 80 80 and F0 80 80 80 are
        // overlong, ED A0 80 is a surrogate and F4 90 80 80 is above the limit. Only the finished
        // code point shows it.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Splits a line into words; "#" outside quotes ends it. False, with `message`, on a quoted
// string that is not closed, holds an unknown escape, or runs into the next word.
bool splitWords(std::string_view line, std::vector<Word>& words, std::string& message) {
    // Words read before an error stay in `words`, so the caller must drop the list when this
    // returns false, as parse does.
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (isBlank(c)) { ++i; continue; }
        if (c == '#') break;
        Word w;
        // A quote opens a string only at the start of a word. Inside a bare word it is an ordinary
        // character, so ab"c" is one bare word with its quotes kept.
        if (c == '"') {
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // The index moves on before the character is looked at, so after the closing quote
                // it already stands on what follows the string, which the run-on check below
                // needs.
                char q = line[i++];
                if (q == '"') { closed = true; break; }
                if (q != '\\') { w.text += q; continue; }
                // A backslash as the last character has nothing to escape. Leaving the loop with
                // `closed` still false reports it as an unclosed string.
                if (i >= line.size()) break;
                char e = line[i++];
                switch (e) {
                case '"': w.text += '"'; break;
                case '\\': w.text += '\\'; break;
                case 'n': w.text += '\n'; break;
                case 't': w.text += '\t'; break;
                default:
                    message = std::string("unknown escape \\") + e + " in a quoted string";
                    return false;
                }
            }
            if (!closed) {
                message = "quoted string is not closed";
                return false;
            }
            // A comment may touch the closing quote, as in "a"#note, but "a"b is refused instead
            // of being split silently into two words.
            if (i < line.size() && !isBlank(line[i]) && line[i] != '#') {
                message = "quoted string runs into the next word";
                return false;
            }
            // Checked once the whole string is decoded. The escapes only add ASCII, so they cannot
            // repair or break a sequence unnoticed.
            if (!validUtf8(w.text)) {
                message = "quoted string is not UTF-8";
                return false;
            }
        } else {
            while (i < line.size() && !isBlank(line[i]) && line[i] != '#') w.text += line[i++];
        }
        words.push_back(std::move(w));
    }
    return true;
}

// -- 2. numbers -----------------------------------------------------------------------------------

std::optional<std::int64_t> wholeNumber(const Word& w, std::int64_t lo, std::int64_t hi) {
    // Gives no value for a quoted word, so a number in quotes is an error wherever a whole number
    // is expected.
    if (w.quoted || w.text.empty()) return std::nullopt;
    std::int64_t v = 0;
    const char* end = w.text.data() + w.text.size();
    auto [p, ec] = std::from_chars(w.text.data(), end, v);
    // from_chars stops at the first character it cannot use, so p != end refuses "12x" and "3.5".
    // A value too large for 64 bits sets ec, and a leading "+" is not accepted.
    if (ec != std::errc() || p != end || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<double> decimal(const Word& w) {
    if (w.quoted || w.text.empty()) return std::nullopt;
    double v = 0;
    const char* end = w.text.data() + w.text.size();
    auto [p, ec] = std::from_chars(w.text.data(), end, v);
    // from_chars also reads "inf" and "nan", which isfinite turns away. The range checks in
    // readAction rely on this, since comparisons with a NaN are false and would let it pass.
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// -- 3. one line into one action ------------------------------------------------------------------

struct Verb {
    const char* name;
    DriveAction::Kind kind;
    // The least number of arguments. readAction checks it before its switch, and the cases index
    // `words` on the strength of it, so a count set too low here would let a case read past the
    // end.
    int arguments;
    int optional = 0;  // arguments that may follow
};

// The order of entries does not matter, as names are compared whole: "placeon" never matches
// "place". A new verb with arguments also needs a case in readAction's switch, or its lines fail
// with an empty message.
constexpr Verb verbs[] = {
    {"move", DriveAction::Kind::Move, 2},        {"down", DriveAction::Kind::Down, 2},
    {"up", DriveAction::Kind::Up, 2},            {"click", DriveAction::Kind::Click, 2},
    {"rdown", DriveAction::Kind::RightDown, 2},  {"rup", DriveAction::Kind::RightUp, 2},
    {"wheel", DriveAction::Kind::Wheel, 1},      {"key", DriveAction::Kind::Key, 1},
    {"text", DriveAction::Kind::Text, 1},        {"resize", DriveAction::Kind::Resize, 2},
    {"png", DriveAction::Kind::Png, 1},          {"join", DriveAction::Kind::Join, 1},
    {"sit", DriveAction::Kind::Sit, 1},          {"strike", DriveAction::Kind::Strike, 5, 1},
    {"start", DriveAction::Kind::Start, 0},      {"setup", DriveAction::Kind::Setup, 3},
    {"answer", DriveAction::Kind::Answer, 1},    {"quit", DriveAction::Kind::Quit, 0},
    {"hear", DriveAction::Kind::Hear, 1, 1},        {"aim", DriveAction::Kind::Aim, 2},
    {"wait", DriveAction::Kind::Wait, 1},        {"place", DriveAction::Kind::Place, 2},
    {"placeon", DriveAction::Kind::PlaceOn, 1},  {"say", DriveAction::Kind::Say, 1},
    {"lobby", DriveAction::Kind::Lobby, 1},      {"findmatch", DriveAction::Kind::FindMatch, 0},
    {"press", DriveAction::Kind::Press, 1},      {"type", DriveAction::Kind::Type, 1},
    {"im", DriveAction::Kind::Im, 2},           {"hold", DriveAction::Kind::Hold, 0},
    {"layout", DriveAction::Kind::Layout, 1},   {"window", DriveAction::Kind::Window, 2},
    {"read", DriveAction::Kind::Read, 1},        {"snap", DriveAction::Kind::Snap, 1},
};

// Fills `a` from the words of a non-empty line; false with `message` otherwise.
bool readAction(const std::vector<Word>& words, DriveAction& a, std::string& message) {
    // words[0] exists because parse skips lines without words.
    auto frame = wholeNumber(words[0], 1, DriveScript::maxFrame);
    if (!frame) {
        message = "\"" + words[0].text + "\" is not a frame number (1 or more)";
        return false;
    }
    a.frame = *frame;
    if (words.size() < 2 || words[1].quoted) {
        message = "a command must follow the frame number";
        return false;
    }
    const Verb* verb = nullptr;
    for (const auto& v : verbs)
        if (words[1].text == v.name) verb = &v;
    if (!verb) {
        message = "unknown command \"" + words[1].text + "\"";
        return false;
    }
    a.kind = verb->kind;
    // The frame number and the command are not arguments. A strike with a pocket has 8 words, so 6
    // are given.
    const int given = static_cast<int>(words.size()) - 2;
    if (given < verb->arguments || given > verb->arguments + verb->optional) {
        const int most = verb->arguments + verb->optional;
        // Builds "strike takes 5 or 6 arguments" where optional ones exist, and "png takes 1
        // argument" or "move takes 2 arguments" where they do not.
        message = std::string(verb->name) + " takes " + std::to_string(verb->arguments) +
                  (most > verb->arguments ? " or " + std::to_string(most) : std::string()) + " argument" +
                  (most == 1 ? "" : "s");
        return false;
    }
    // Must come before words[2] is touched: a line such as `5 quit` has only two words.
    if (verb->arguments == 0) return true;
    const Word& first = words[2];
    switch (a.kind) {
    case DriveAction::Kind::Move:
    case DriveAction::Kind::Down:
    case DriveAction::Kind::Up:
    case DriveAction::Kind::Click:
    case DriveAction::Kind::RightDown:
    case DriveAction::Kind::RightUp: {
        auto x = decimal(first), y = decimal(words[3]);
        if (!x || !y) {
            message = std::string(verb->name) + " needs two finite numbers X Y";
            return false;
        }
        a.x = *x;
        a.y = *y;
        return true;
    }
    case DriveAction::Kind::Wheel: {
        auto d = decimal(first);
        if (!d) {
            message = "wheel needs a finite number of notches";
            return false;
        }
        a.delta = *d;
        return true;
    }
    case DriveAction::Kind::Key: {
        auto code = wholeNumber(first, 1, 255);
        if (!code) {
            message = "key needs a key code from 1 to 255";
            return false;
        }
        a.keyCode = static_cast<unsigned>(*code);
        return true;
    }
    case DriveAction::Kind::Press:
    case DriveAction::Kind::Read:
        // Names joined by "/", none of them empty.
        if (first.text.empty() || first.text.front() == '/' || first.text.back() == '/' ||
            first.text.find("//") != std::string::npos) {
            message = std::string(verb->name) + " needs a name path, names joined by /";
            return false;
        }
        // Bare and quoted paths are both taken. Quoting is needed when a name holds a blank or
        // "#", which would end a bare word.
        a.text = first.text;
        return true;
    case DriveAction::Kind::Text:
    case DriveAction::Kind::Type:
    case DriveAction::Kind::Say:
    case DriveAction::Kind::Hear:
        // Only `text` may be given an empty string; the other three refuse "".
        if (!first.quoted || (a.kind != DriveAction::Kind::Text && first.text.empty())) {
            message = a.kind == DriveAction::Kind::Text ? "text needs a quoted string"
                      : a.kind == DriveAction::Kind::Say  ? "say needs a quoted, non-empty string"
                      : a.kind == DriveAction::Kind::Type ? "type needs a quoted, non-empty string"
                                                          : "hear needs a quoted, non-empty string";
            return false;
        }
        a.text = first.text;
        // Without a count the line has three words and `times` keeps its default of 1.
        if (a.kind == DriveAction::Kind::Hear && words.size() > 3) {
            auto times = wholeNumber(words[3], 1, 1000000);
            if (!times) {
                message = "hear takes a count of lines from 1 to 1000000 after its text";
                return false;
            }
            a.times = static_cast<int>(*times);
        }
        return true;
    case DriveAction::Kind::Im:
        // The uid may be bare or quoted and is kept as text, with no check that it is a number.
        if (first.text.empty() || !words[3].quoted || words[3].text.empty()) {
            message = "im needs a uid and a quoted, non-empty string";
            return false;
        }
        a.uid = first.text;
        a.text = words[3].text;
        return true;
    case DriveAction::Kind::Layout:
        // The name becomes part of a file name.
        if (first.quoted || first.text.empty() ||
            !std::all_of(first.text.begin(), first.text.end(), [](char c) {
                // The cast matters: isalnum is undefined for negative values, which a plain char
                // can hold for bytes above 7F.
                return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
            })) {
            message = "layout needs a name of letters, digits, - and _";
            return false;
        }
        a.text = first.text;
        return true;
    case DriveAction::Kind::Window:
    case DriveAction::Kind::Resize: {
        auto w = wholeNumber(first, 1, DriveScript::maxSide), h = wholeNumber(words[3], 1, DriveScript::maxSide);
        if (!w || !h) {
            message = std::string(verb->name) + " needs a width and a height from 1 to " + std::to_string(DriveScript::maxSide);
            return false;
        }
        a.width = static_cast<int>(*w);
        a.height = static_cast<int>(*h);
        return true;
    }
    case DriveAction::Kind::Png:
    case DriveAction::Kind::Snap:
        if (first.text.empty()) {
            message = std::string(verb->name) + " needs a file name";
            return false;
        }
        a.text = first.text;
        return true;
    case DriveAction::Kind::Join: {
        // The lobby lists the first 40 tables; the others have no row to press.
        auto table = wholeNumber(first, 0, 39);
        if (!table) {
            message = "join needs a table from 0 to 39";
            return false;
        }
        a.table = static_cast<int>(*table);
        return true;
    }
    case DriveAction::Kind::Lobby: {
        auto row = wholeNumber(first, 1, 32);
        if (!row) {
            message = "lobby needs a row from 1 to 32";
            return false;
        }
        // The row shares the `table` field with join, but counts from 1 where join counts from 0.
        a.table = static_cast<int>(*row);
        return true;
    }
    case DriveAction::Kind::Sit: {
        auto seat = wholeNumber(first, 0, 1);
        if (!seat) {
            message = "sit needs seat 0 or 1";
            return false;
        }
        a.seat = static_cast<int>(*seat);
        return true;
    }
    case DriveAction::Kind::Start:
    case DriveAction::Kind::FindMatch:
    case DriveAction::Kind::Hold:
    case DriveAction::Kind::Quit: return true;
    case DriveAction::Kind::Setup: {
        auto type = wholeNumber(first, 0, 3), race = wholeNumber(words[3], 1, 9),
             callShots = wholeNumber(words[4], 0, 1);
        if (!type || !race || !callShots) {
            message = "setup needs a game type 0 to 3, a race-to 1 to 9 and call shots 0 or 1";
            return false;
        }
        a.gameType = static_cast<int>(*type);
        a.raceTo = static_cast<int>(*race);
        // `flag` serves two verbs, call shots here and "yes" for answer, so its meaning depends on
        // `kind`.
        a.flag = *callShots == 1;
        return true;
    }
    case DriveAction::Kind::Answer:
        if (first.quoted || (first.text != "yes" && first.text != "no")) {
            message = "answer needs yes or no";
            return false;
        }
        a.flag = first.text == "yes";
        return true;
    case DriveAction::Kind::Wait: {
        auto frames = wholeNumber(first, 1, 1000000);
        if (!frames) {
            message = "wait needs a number of frames from 1 to 1000000";
            return false;
        }
        a.frames = *frames;
        return true;
    }
    case DriveAction::Kind::Place: {
        auto x = decimal(first), y = decimal(words[3]);
        // The tests for missing values come first, so neither optional is dereferenced when it is
        // empty.
        if (!x || !y || *x < 0 || *x > 2400 || *y < 0 || *y > 1200) {
            message = "place needs X 0 to 2400 and Y 0 to 1200 in table units";
            return false;
        }
        a.x = *x;
        a.y = *y;
        return true;
    }
    case DriveAction::Kind::PlaceOn: {
        auto ball = wholeNumber(first, 1, 21);
        if (!ball) {
            message = "placeon needs an object ball from 1 to 21";
            return false;
        }
        a.ball = static_cast<int>(*ball);
        return true;
    }
    case DriveAction::Kind::Aim:
    case DriveAction::Kind::Strike: {
        const bool strike = a.kind == DriveAction::Kind::Strike;
        // Stands in for the spin and raise that aim does not take. They then read as 0 and pass
        // the shared checks below, and words[4] to words[6] are touched for a strike only.
        const Word zero{"0", false};
        auto angle = decimal(first), power = decimal(words[3]), spinX = decimal(strike ? words[4] : zero),
             spinY = decimal(strike ? words[5] : zero), raise = decimal(strike ? words[6] : zero);
        if (!angle || !power || !spinX || !spinY || !raise) {
            message = strike ? "strike needs five finite numbers ANGLE POWER SPINX SPINY RAISE"
                             : "aim needs two finite numbers ANGLE POWER";
            return false;
        }
        // Eight words are the frame, the verb, five numbers and the pocket. With seven, `pocket`
        // stays -1 for none called.
        if (strike && words.size() == 8) {
            auto pocket = wholeNumber(words[7], 0, 5);
            if (!pocket) {
                message = "strike's pocket must be 0 to 5";
                return false;
            }
            a.pocket = static_cast<int>(*pocket);
        }
        // Power is limited but the angle is not, since any finite number of degrees names a
        // direction.
        if (*power < 0 || *power > 100) {
            message = std::string(verb->name) + " power must be from 0 to 100";
            return false;
        }
        // The limit is a circle, not a square. Spin 0.5 and 0.3 has length about 0.583 and passes;
        // 0.5 and 0.4 has about 0.640 and fails, though each part is below the limit.
        if (std::hypot(*spinX, *spinY) > DriveScript::maxSpin) {
            // The number is written out here and in the raise message below, so both texts must be
            // changed along with maxSpin and maxRaise.
            message = "strike spin must be at most 0.5928 from the ball's centre";
            return false;
        }
        if (*raise < 0 || *raise > DriveScript::maxRaise) {
            message = "strike raise must be from 0 to 0.8";
            return false;
        }
        a.angle = *angle;
        a.power = *power;
        a.spinX = *spinX;
        a.spinY = *spinY;
        a.raise = *raise;
        return true;
    }
    }
    return false;
}

} // namespace

// -- 4. the whole script --------------------------------------------------------------------------

bool DriveScript::parse(std::string_view text) {
    // Cleared before anything is read, and filled only at the end from a local list, so a failed
    // parse leaves no actions, not even those of an earlier script.
    actions_.clear();
    error_ = {};
    std::vector<DriveAction> actions;
    int lineNumber = 0;
    std::size_t pos = 0;
    // With <=, an empty text, or one ending in a line break, gives one last empty line. It is
    // skipped below, and pos = end + 1 then passes the size and ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Blank and comment lines count too, so error numbers match what an editor shows.
        ++lineNumber;
        std::vector<Word> words;
        std::string message;
        if (!splitWords(line, words, message)) {
            error_ = {lineNumber, message};
            return false;
        }
        if (words.empty()) continue;
        DriveAction a;
        a.line = lineNumber;
        if (!readAction(words, a, message)) {
            error_ = {lineNumber, message};
            return false;
        }
        actions.push_back(std::move(a));
    }
    // The sort must be stable to keep script order within a frame: frames 5, 3, 5 become 3, first
    // 5, second 5. lastFrame also relies on the order, as it reads the last element.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const DriveAction& a, const DriveAction& b) { return a.frame < b.frame; });
    actions_ = std::move(actions);
    return true;
}

bool DriveScript::load(const std::string& path) {
    actions_.clear();
    std::error_code ec;
    std::ifstream in;
    // The error_code form returns false for a missing path instead of throwing. A directory is
    // refused here, since some platforms let a stream open one.
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open() || !in) {
        error_ = {0, "the script cannot be read"};
        return false;
    }
    std::ostringstream content;
    // An empty file sets the fail state of `content` because nothing was inserted, but str() is
    // then simply empty and parses as a script without actions.
    content << in.rdbuf();
    return parse(content.str());
}

const DriveAction* DriveScript::firstHeadlessAction() const {
    // Every kind before Join needs the backend; window and snap are table verbs that need it as
    // well. The pointer returned leads into actions_, so it is valid only until the next parse or
    // load.
    for (const DriveAction& a : actions_)
        if (!a.tableVerb() || a.kind == DriveAction::Kind::Window || a.kind == DriveAction::Kind::Snap) return &a;
    return nullptr;
}
