// HtmlText: a single forward pass over the input.
//
//  1. UTF-8: kit/Utf8.cpp
//  2. scanning helpers: entities, numbers, colours
//  3. tags: recognising a well-formed tag
//  4. the parser: the tag stack and the runs
//  5. serialising runs back to html
#include "HtmlText.h"

#include <array>
#include <cstdio>
#include <map>
#include <optional>

namespace kit {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Surrogates (0xD800 to 0xDFFF) and values above 0x10FFFF are refused because UTF-8 has no form
// for them, and runs may be written back as UTF-8.
bool isUnicodeScalar(std::uint32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

} // namespace


namespace {

// -- 2. scanning helpers --------------------------------------------------------------------------

bool isAsciiAlpha(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
char32_t lower(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
int hexValue(char32_t c) {
    if (c >= '0' && c <= '9') return int(c - '0');
    if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
    return -1;
}

std::string lowerAscii(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) out.push_back(char(lower(c)));
    return out;
}

// An entity at s[i] (which is '&'): the decoded character and the length consumed, or
// nothing when the text there is not one of the entities we know.
std::optional<std::pair<char32_t, std::size_t>> entityAt(std::u32string_view s, std::size_t i) {
    // Room for any entity we decode, leading zeros included; a "&" further from its ";"
    // is plain text, which keeps a long line of ampersands cheap.
    constexpr std::size_t kMaxEntity = 32;
    // The search for ';' gives up at another '&', at '<' or at white space, so "a & b; c" keeps
    // its ampersand and a tag cannot be swallowed into an entity.
    std::size_t semi = std::u32string_view::npos;
    for (std::size_t j = i + 1; j < s.size() && j - i <= kMaxEntity; ++j) {
        if (s[j] == ';') { semi = j; break; }
        if (s[j] == '&' || s[j] == '<' || isSpace(s[j])) break;
    }
    if (semi == std::u32string_view::npos) return std::nullopt;
    std::u32string_view body = s.substr(i + 1, semi - i - 1);
    // The count includes both '&' and ';'. For "&#65;" at i = 0, semi is 4, the body is "#65" and
    // 5 characters are consumed.
    std::size_t used = semi - i + 1;
    if (body.size() >= 2 && body[0] == '#') {
        std::uint32_t v = 0;
        bool hex = body[1] == 'x' || body[1] == 'X';
        std::size_t start = hex ? 2 : 1;
        // "&#;" fails the size test above and finds no named entity, while "&#x;" has a body but
        // no digits and is refused here. Both remain literal text.
        if (start >= body.size()) return std::nullopt;
        for (std::size_t k = start; k < body.size(); ++k) {
            int d = hex ? hexValue(body[k]) : (isDigit(body[k]) ? int(body[k] - '0') : -1);
            if (d < 0) return std::nullopt;
            v = v * (hex ? 16 : 10) + std::uint32_t(d);
            // Pinning v just past the last code point keeps the next step small: 0x110000 * 16 +
            // 15 still fits in 32 bits and is pinned again. However many digits follow, the value
            // cannot wrap round to a valid character.
            if (v > 0x10FFFF) v = 0x110000;  // stays invalid without overflowing
        }
        // NUL and code points UTF-8 cannot carry are shown as the replacement character.
        if (v == 0 || !isUnicodeScalar(v)) v = kReplacement;
        return std::make_pair(char32_t(v), used);
    }
    static const std::map<std::string, char32_t> named = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    auto it = named.find(lowerAscii(body));
    if (it == named.end()) return std::nullopt;
    return std::make_pair(it->second, used);
}

// Attribute values go through here, body text through Parser::run(). Decoded output is not scanned
// again, so "&amp;lt;" becomes the text "&lt;" and not "<".
std::u32string decodeEntities(std::u32string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '&') {
            if (auto e = entityAt(s, i)) { out.push_back(e->first); i += e->second; continue; }
        }
        out.push_back(s[i++]);
    }
    return out;
}

// "n", "+n" or "-n" (digits, an optional fraction ignored); anything else is no size.
std::optional<double> fontSize(std::u32string_view v, double current) {
    std::size_t i = 0;
    while (i < v.size() && isSpace(v[i])) ++i;
    // Zero marks an absolute size; 1 and -1 make the number relative to current. With current 12,
    // "+2" gives 14, "-2" gives 10 and "2" gives 2.
    int sign = 0;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) { sign = v[i] == '+' ? 1 : -1; ++i; }
    double n = 0;
    std::size_t digits = 0;
    for (; i < v.size() && isDigit(v[i]); ++i, ++digits) {
        // Digits after the seventh are counted but not added, which bounds n at 9999999 for input
        // of any length. The scan stops at the first non-digit, so "12.5" reads as 12.
        if (digits < 7) n = n * 10 + double(v[i] - '0');
    }
    if (digits == 0) return std::nullopt;
    double size = sign == 0 ? n : current + sign * n;
    // Sizes have a floor of 1: "-20" against a current size of 12 would be -8 and comes back as 1,
    // and "0" also gives 1.
    return size < 1 ? 1.0 : size;
}

// "#RRGGBB"; anything else is no colour.
std::optional<std::uint32_t> htmlColor(std::u32string_view v) {
    while (!v.empty() && isSpace(v.front())) v.remove_prefix(1);
    while (!v.empty() && isSpace(v.back())) v.remove_suffix(1);
    if (v.size() != 7 || v[0] != '#') return std::nullopt;
    std::uint32_t c = 0;
    for (std::size_t k = 1; k < 7; ++k) {
        int d = hexValue(v[k]);
        if (d < 0) return std::nullopt;
        // Each digit shifts the earlier ones up four bits, so "#FF8000" builds 0xFF8000 with red
        // in the highest of the three bytes. The top byte of the result stays zero.
        c = (c << 4) | std::uint32_t(d);
    }
    return c;
}

// -- 3. tags --------------------------------------------------------------------------------------

struct Tag {
    std::string name;  // lower case
    bool closing = false;
    bool selfClosing = false;
    std::map<std::string, std::u32string> attrs;  // lower-case names, decoded values
    std::size_t length = 0;                       // characters consumed, '<' to '>'
};

bool isNameChar(char32_t c) { return isAsciiAlpha(c) || isDigit(c); }
bool isAttrNameStart(char32_t c) { return isAsciiAlpha(c) || c == '_' || c == ':'; }
bool isAttrNameChar(char32_t c) {
    return isAsciiAlpha(c) || isDigit(c) || c == '_' || c == ':' || c == '.' || c == '-';
}

// A well-formed tag at s[i] (which is '<'), or nothing. Bounded, so that a stray "<" in a
// long chat line costs little.
std::optional<Tag> tagAt(std::u32string_view s, std::size_t i) {
    constexpr std::size_t kMaxTag = 4096;
    std::size_t end = std::min(s.size(), i + kMaxTag);
    std::size_t p = i + 1;
    Tag tag;
    if (p < end && s[p] == '/') { tag.closing = true; ++p; }
    // A letter must follow '<' or "</" at once. This keeps "<3" and "a < b" as literal text, since
    // run() emits the '<' itself when no tag is returned.
    if (p >= end || !isAsciiAlpha(s[p])) return std::nullopt;
    std::size_t nameStart = p;
    while (p < end && isNameChar(s[p])) ++p;
    tag.name = lowerAscii(s.substr(nameStart, p - nameStart));
    // Set when the last attribute ended in a closing quote, which lets the next name follow
    // without a space, as in <a href="x"target="y">.
    bool afterQuoted = false;
    while (true) {
        // The position before white space is remembered so that the check further down can tell
        // whether a separator was present.
        std::size_t ws = p;
        while (p < end && isSpace(s[p])) ++p;
        if (p >= end) return std::nullopt;
        if (s[p] == '>') { tag.length = p - i + 1; return tag; }
        // A slash counts only directly before '>'. Anywhere else between attributes it makes the
        // whole tag malformed, and its '<' becomes literal.
        if (s[p] == '/') {
            if (p + 1 < end && s[p + 1] == '>') {
                tag.selfClosing = true;
                tag.length = p + 2 - i;
                return tag;
            }
            return std::nullopt;
        }
        // Attributes are separated by white space, or follow a quoted value directly.
        if (p == ws && !afterQuoted) return std::nullopt;
        if (!isAttrNameStart(s[p])) return std::nullopt;
        std::size_t an = p;
        while (p < end && isAttrNameChar(s[p])) ++p;
        std::string attrName = lowerAscii(s.substr(an, p - an));
        // A separate cursor looks past white space for '='. If there is none, p still stands right
        // after the name, so the next round sees that white space as the separator before the
        // following attribute.
        std::size_t q = p;
        while (q < end && isSpace(s[q])) ++q;
        afterQuoted = false;
        if (q < end && s[q] == '=') {
            ++q;
            while (q < end && isSpace(s[q])) ++q;
            if (q >= end) return std::nullopt;
            std::u32string_view raw;
            if (s[q] == '"' || s[q] == '\'') {
                char32_t quote = s[q];
                std::size_t v0 = q + 1, v1 = v0;
                while (v1 < end && s[v1] != quote) ++v1;
                // An unclosed quote rejects the tag instead of reading on, so the text after it is
                // still shown.
                if (v1 >= end) return std::nullopt;
                raw = s.substr(v0, v1 - v0);
                p = v1 + 1;
                afterQuoted = true;
            } else {
                std::size_t v0 = q, v1 = q;
                // Unquoted values end at white space or '>'. Quotes, '<', '=' and a backtick also
                // end them, but the next round then finds no separator and rejects the tag.
                while (v1 < end && !isSpace(s[v1]) && s[v1] != '>' && s[v1] != '<' && s[v1] != '"' &&
                       s[v1] != '\'' && s[v1] != '=' && s[v1] != '`')
                    ++v1;
                if (v1 == v0) return std::nullopt;
                raw = s.substr(v0, v1 - v0);
                p = v1;
                // "<br/>" ends an unquoted value with the tag's own slash.
                if (raw.size() > 1 && raw.back() == '/' && p < end && s[p] == '>') {
                    // For "<font size=3/>" the raw value is "3/". Dropping the slash and stepping
                    // p back onto it lets the next round see "/>" and mark the tag self-closing. A
                    // value that is just "/" is kept whole.
                    raw.remove_suffix(1);
                    --p;
                }
            }
            // Entities are decoded after the value's bounds are known, so "&quot;" inside a quoted
            // value does not end it. When an attribute is repeated, the last value replaces the
            // earlier one.
            tag.attrs[attrName] = decodeEntities(raw);
        } else {
            tag.attrs[attrName] = U"";
        }
    }
}

// -- 4. the parser --------------------------------------------------------------------------------

class Parser {
public:
    explicit Parser(const TextFormat& base) : cur_(base) {}

    // Text goes out through emit() and tags through handle(), which changes the format later text
    // receives. Each round advances by at least one character, so the loop ends on any input. The
    // runs are moved out at the end, so a Parser serves one call.
    std::vector<HtmlRun> run(std::u32string_view s) {
        for (std::size_t i = 0; i < s.size();) {
            char32_t c = s[i];
            if (c == '<') {
                if (auto tag = tagAt(s, i)) {
                    handle(*tag);
                    i += tag->length;
                    continue;
                }
            } else if (c == '&') {
                if (auto e = entityAt(s, i)) {
                    emit(e->first);
                    i += e->second;
                    continue;
                }
            }
            emit(c);
            ++i;
        }
        return std::move(runs_);
    }

private:
    // One open tag. Restoring a whole saved format, not undoing single fields, makes nested
    // changes to the same field unwind correctly.
    struct Frame {
        std::string name;
        TextFormat saved;  // the format before the tag opened
    };

    static bool known(const std::string& n) {
        return n == "b" || n == "i" || n == "u" || n == "font" || n == "a" || n == "p";
    }

    void emit(char32_t c) {
        // A new run starts when the format differs from that of the last run, not when a tag
        // appears. "a<b></b>c" therefore gives one run, and tags without text leave no empty runs.
        if (runs_.empty() || !(runs_.back().format == cur_)) runs_.push_back({U"", cur_});
        runs_.back().text.push_back(c);
    }

    void handle(const Tag& t) {
        if (t.name == "br") {
            // The break takes the current format and opens no frame, so "<br>" needs no closer and
            // "</br>" does nothing.
            if (!t.closing) emit('\n');
            return;
        }
        if (!known(t.name)) return;
        if (t.closing) { close(t.name); return; }
        open(t);
        // A self-closed tag takes the same path as an open and close pair: "<b/>" leaves later
        // text unchanged, while "<p/>" still produces its line break.
        if (t.selfClosing) close(t.name);
    }

    void open(const Tag& t) {
        // Paragraphs do not nest. In "<p>a<b>b<p>c" the second <p> first closes the <b> and the
        // first paragraph, so "c" follows a break and is not bold.
        if (t.name == "p" && open_[t.name] > 0) close("p");
        // The format must be saved before the branches below change it, since close() puts this
        // copy back.
        stack_.push_back({t.name, cur_});
        ++open_[t.name];
        auto attr = [&](const char* n) -> const std::u32string* {
            auto it = t.attrs.find(n);
            return it == t.attrs.end() ? nullptr : &it->second;
        };
        if (t.name == "b") cur_.bold = true;
        else if (t.name == "i") cur_.italic = true;
        else if (t.name == "u") cur_.underline = true;
        else if (t.name == "a") {
            if (auto* v = attr("href")) cur_.url = codePointsToUtf8(*v);
            if (auto* v = attr("target")) cur_.target = codePointsToUtf8(*v);
        } else if (t.name == "font") {
            if (auto* v = attr("face")) {
                std::u32string_view f = *v;
                while (!f.empty() && isSpace(f.front())) f.remove_prefix(1);
                while (!f.empty() && isSpace(f.back())) f.remove_suffix(1);
                if (!f.empty()) cur_.font = codePointsToUtf8(f);
            }
            if (auto* v = attr("size")) {
                // Relative sizes build on the enclosing size: "+2" inside size 10 gives 12. With
                // no size set yet they count from 12. An unreadable size leaves the enclosing one
                // in force.
                if (auto sz = fontSize(*v, cur_.size.value_or(12))) cur_.size = *sz;
            }
            if (auto* v = attr("color")) {
                if (auto col = htmlColor(*v)) cur_.color = *col;
            }
        } else if (t.name == "p") {
            if (auto* v = attr("align")) {
                std::string a = lowerAscii(*v);
                if (a == "left" || a == "center" || a == "right" || a == "justify") cur_.align = a;
            }
        }
    }

    // Closes the innermost open tag of that name and everything opened inside it; a name
    // with nothing open is a stray closer.
    void close(const std::string& name) {
        // Without this test a stray closer would find no match in the loop below and unwind the
        // entire stack, ending formats that are still open.
        if (open_[name] == 0) return;
        while (!stack_.empty()) {
            Frame f = std::move(stack_.back());
            stack_.pop_back();
            --open_[f.name];
            // The break is emitted before the format is restored, so it belongs to the paragraph
            // it ends and carries that paragraph's alignment.
            if (f.name == "p") emit('\n');
            cur_ = f.saved;
            // Frames above the match are dropped too: in "<b><i>x</b>y" the "y" is plain, and a
            // later "</i>" finds nothing open.
            if (f.name == name) break;
        }
    }

    TextFormat cur_;
    std::vector<Frame> stack_;
    // Number of frames in stack_ for each name. open() and close() must change both together,
    // because close() trusts a nonzero count to mean that a match exists.
    std::map<std::string, int> open_;
    std::vector<HtmlRun> runs_;
};

// -- 5. serialising ----------------------------------------------------------------------------

std::string hexColor(std::uint32_t c) {
    // Exactly '#', six digits and the terminator. The mask keeps the output to six digits when the
    // top byte is set: 0xFF112233 becomes "#112233".
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", unsigned(c & 0xFFFFFF));
    return buf;
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

} // namespace

std::vector<HtmlRun> HtmlText::parse(std::string_view html, const TextFormat& base) {
    std::u32string text = utf8ToCodePoints(html);
    return Parser(base).run(text);
}

// Working one character at a time means the '&' of an entity just written is not escaped again.
// entityAt() reads back the five forms used here, "&#39;" included.
std::string HtmlText::escape(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += codePointsToUtf8(std::u32string_view(&c, 1));
        }
    }
    return out;
}

std::string HtmlText::escape(std::string_view utf8) { return escape(utf8ToCodePoints(utf8)); }

std::string HtmlText::serialize(const std::vector<HtmlRun>& runs) {
    std::string out;
    for (const HtmlRun& r : runs) {
        const TextFormat& f = r.format;
        // Openers are appended and closers prepended, so the tags nest properly: a bold link gives
        // "<a ...><b>" before the text and "</b></a>" after it.
        std::string open, close;
        std::string font;
        if (f.font) font += " face=\"" + escape(utf8ToCodePoints(*f.font)) + "\"";
        if (f.size) font += " size=\"" + number(*f.size) + "\"";
        if (f.color) font += " color=\"" + hexColor(*f.color) + "\"";
        if (!font.empty()) { open += "<font" + font + ">"; close = "</font>" + close; }
        if (f.url && !f.url->empty()) {
            open += "<a href=\"" + escape(utf8ToCodePoints(*f.url)) + "\"";
            if (f.target && !f.target->empty()) open += " target=\"" + escape(utf8ToCodePoints(*f.target)) + "\"";
            open += ">";
            close = "</a>" + close;
        }
        // Unset and false are written alike, as no tag, since the dialect has no tag that turns a
        // style off.
        if (f.bold.value_or(false)) { open += "<b>"; close = "</b>" + close; }
        if (f.italic.value_or(false)) { open += "<i>"; close = "</i>" + close; }
        if (f.underline.value_or(false)) { open += "<u>"; close = "</u>" + close; }
        std::string body;
        std::size_t start = 0;
        // The loop runs one step past the last character to flush the final piece. For "a\nb", k =
        // 1 writes "a<br>" and sets start to 2, then k = 3 writes "b". Empty text gives an empty
        // body.
        for (std::size_t k = 0; k <= r.text.size(); ++k) {
            if (k == r.text.size() || r.text[k] == '\n') {
                body += escape(std::u32string_view(r.text).substr(start, k - start));
                if (k < r.text.size()) body += "<br>";
                start = k + 1;
            }
        }
        out += open + body + close;
    }
    return out;
}

} // namespace kit
