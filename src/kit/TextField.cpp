// TextField
//
//  1. content and formats
//  2. the box and behaviour switches
//  3. layout: paragraphs, lines, metrics
//  4. reactions to change: autoSize, scroll and selection clamps
//  5. scrolling and position queries
//  6. drawing
//  7. editing, links, wheel, cursor
#include "TextField.h"

#include "Browser.h"
#include "DrawContext.h"
#include "Errors.h"
#include "FontRegistry.h"
#include "HtmlText.h"
#include "Renderer.h"
#include "Scheduler.h"
#include "Stage.h"
#include "Trace.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <map>

namespace kit {

namespace {

constexpr double kGutter = 2;
constexpr int kBlinkMs = 500;
// Sizes beyond these are surely mistakes; a glyph this large already outgrows any box.
constexpr double kMinFontSize = 1;
constexpr double kMaxFontSize = 1000;
// Pango measures in 1/1024 pixel in an int; wider boxes wrap as if they were this wide.
constexpr double kMaxPangoWidth = 1e6;
// A word longer than this (in code points) fits no line; pango is given a break after each
// of its letters. U+200B in UTF-8.
constexpr int kLongestWord = 1000;
constexpr const char* kZeroWidthSpace = "\xE2\x80\x8B";
bool isBreakSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x200B || c == 0x3000; }

double fontSizeOf(const TextFormat& f) {
    double s = f.size.value_or(12);
    if (!std::isfinite(s) || s < kMinFontSize) return kMinFontSize;
    return std::min(s, kMaxFontSize);
}

double leadingOf(const TextFormat& f) {
    double l = f.leading.value_or(0);
    return std::isfinite(l) ? std::clamp(l, -kMaxFontSize, kMaxFontSize) : 0;
}

enum Align { AlignLeft, AlignCenter, AlignRight, AlignJustify };
Align alignOf(const TextFormat& f) {
    const std::string a = f.align.value_or("left");
    if (a == "center") return AlignCenter;
    if (a == "right") return AlignRight;
    if (a == "justify") return AlignJustify;
    return AlignLeft;
}

// Breaks in every spelling become "\n"; NUL, which pango would refuse, becomes U+FFFD.
std::u32string normalised(const std::u32string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c == '\r') {
            out.push_back('\n');
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else if (c == 0) {
            out.push_back(0xFFFD);
        } else {
            out.push_back(c);
        }
    }
    return out;
}


// Pango (1.50) leaves the baseline shift and the start and end offsets of a run that has no
// font uninitialised. With no face registered at all every run is such a run, and its line
// extents, its drawing and its caret positions would then read garbage. Zero is what pango
// gives every other run here (the kit asks for no baseline shifts), so fontless runs get
// that. The lines are taken for writing, which also keeps pango from caching extents it
// computed before.
void zeroOffsetsOfFontlessRuns(PangoLayout* pl) {
    auto fontless = [](GSList* lines) {
        for (GSList* l = lines; l; l = l->next) {
            for (GSList* r = static_cast<PangoLayoutLine*>(l->data)->runs; r; r = r->next) {
                if (!static_cast<PangoLayoutRun*>(r->data)->item->analysis.font) return true;
            }
        }
        return false;
    };
    if (!fontless(pango_layout_get_lines_readonly(pl))) return;
    for (GSList* l = pango_layout_get_lines(pl); l; l = l->next) {
        for (GSList* r = static_cast<PangoLayoutLine*>(l->data)->runs; r; r = r->next) {
            auto* run = static_cast<PangoLayoutRun*>(r->data);
            if (run->item->analysis.font) continue;
            run->y_offset = 0;
            run->start_x_offset = 0;
            run->end_x_offset = 0;
        }
    }
}

void requireLine(int i, std::size_t lines, const char* method) {
    if (i < 0 || std::size_t(i) >= lines) {
        throw ArgumentError(std::string("TextField.") + method + ": line " + std::to_string(i) + " out of range");
    }
}

bool finiteSize(double v, const char* method) {
    if (std::isfinite(v) && v >= 0) return true;
    KIT_TRACE("TextField", method, "box size " + std::to_string(v) + " clamped to 0");
    return false;
}

} // namespace

// The pango side of the field: one PangoLayout per paragraph (text between breaks), since
// alignment and leading belong to paragraphs, and the flat list of lines they produce.
// Identical paragraphs share one PangoLayout, and a rebuild reuses the layouts of
// paragraphs that did not change, so appending a chat line lays out only that line.
struct TextField::Layout {
    struct Para {
        PangoLayout* pango = nullptr;  // owned by byKey
        int start = 0, end = 0;        // code points, the break excluded
        std::vector<int> byteOf;       // code point offset → byte offset, size + 1 entries
        Align align = AlignLeft;
        double leading = 0;
        std::string key;  // what pango was given, so an unchanged paragraph is found again
        int charOfByte(int byte) const {
            return int(std::lower_bound(byteOf.begin(), byteOf.end(), byte) - byteOf.begin());
        }
    };
    struct Line {
        int para = 0;
        PangoLayoutLine* pango = nullptr;
        int start = 0, end = 0;  // code points, the break excluded
        double width = 0, ascent = 0, descent = 0, leading = 0;
        double top = 0;  // from the top of the text, unscrolled
        double height() const { return std::max(0.0, ascent + descent + leading); }
    };

    std::vector<Para> paras;
    std::vector<Line> lines;
    std::map<std::string, PangoLayout*> byKey;
    double textWidth = 0, textHeight = 0;
    std::uint64_t generation = 0;

    Layout() = default;
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
    ~Layout() {
        for (auto& [k, l] : byKey) g_object_unref(l);
    }
};

// -- 1. content and formats --------------------------------------------------------------------------

TextField::TextField() {
    default_ = TextFormat("Times New Roman", 12, 0x000000, false, false, false, "", "", "left", 0);
}

TextField::~TextField() = default;

std::uint32_t TextField::intern(const TextFormat& f) {
    for (std::size_t i = 0; i < formats_.size(); ++i) {
        if (formats_[i] == f) return std::uint32_t(i);
    }
    formats_.push_back(f);
    return std::uint32_t(formats_.size() - 1);
}

// Drops formats no character uses any more, so that a long-lived field that is recoloured
// again and again does not grow its table without end.
void TextField::compactFormats() {
    std::vector<int> remap(formats_.size(), -1);
    std::vector<TextFormat> kept;
    for (auto& idx : fmt_) {
        if (remap[idx] < 0) {
            remap[idx] = int(kept.size());
            kept.push_back(formats_[idx]);
        }
        idx = std::uint32_t(remap[idx]);
    }
    formats_ = std::move(kept);
}

void TextField::insertAt(int pos, const std::u32string& text, std::uint32_t format) {
    pos = std::clamp(pos, 0, length());
    text_.insert(std::size_t(pos), text);
    fmt_.insert(fmt_.begin() + pos, text.size(), format);
}

void TextField::eraseRange(int begin, int end) {
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    text_.erase(std::size_t(begin), std::size_t(end - begin));
    fmt_.erase(fmt_.begin() + begin, fmt_.begin() + end);
}

std::string TextField::text() const { return codePointsToUtf8(text_); }

void TextField::setText(const std::string& utf8) {
    text_.clear();
    fmt_.clear();
    formats_.clear();
    insertAt(0, normalised(utf8ToCodePoints(utf8)), intern(default_));
    contentChanged();
}

void TextField::appendText(const std::string& utf8) {
    appendingFrom_ = length();
    insertAt(length(), normalised(utf8ToCodePoints(utf8)), intern(default_));
    contentChanged();
    appendingFrom_ = -1;
}

void TextField::appendRuns(const std::vector<HtmlRun>& runs) {
    appendingFrom_ = length();
    for (const HtmlRun& r : runs) insertAt(length(), normalised(r.text), intern(r.format));
    if (formats_.size() > 256) compactFormats();
    contentChanged();
    appendingFrom_ = -1;
}

void TextField::setHtmlText(const std::string& html) {
    text_.clear();
    fmt_.clear();
    formats_.clear();
    appendRuns(HtmlText::parse(html, default_));
}

void TextField::appendHtml(const std::string& html) { appendRuns(HtmlText::parse(html, default_)); }

std::string TextField::htmlText() const {
    std::vector<HtmlRun> runs;
    for (int i = 0; i < length(); ++i) {
        if (runs.empty() || !(runs.back().format == formats_[fmt_[i]])) runs.push_back({U"", formats_[fmt_[i]]});
        runs.back().text.push_back(text_[i]);
    }
    return HtmlText::serialize(runs);
}

void TextField::replaceSelectedText(const std::string& utf8) {
    int b = selectionBeginIndex(), e = selectionEndIndex();
    std::u32string t = normalised(utf8ToCodePoints(utf8));
    eraseRange(b, e);
    insertAt(b, t, intern(default_));
    caret_ = anchor_ = b + int(t.size());
    contentChanged();
}

void TextField::removeLeading(int count) {
    count = std::clamp(count, 0, length());
    if (count == 0) return;
    const bool atBreak = text_[std::size_t(count - 1)] == '\n';
    eraseRange(0, count);
    caret_ = std::max(0, caret_ - count);
    anchor_ = std::max(0, anchor_ - count);
    if (pressedLink_) {
        pressedLink_->begin -= count;
        pressedLink_->end -= count;
        if (pressedLink_->end <= 0) pressedLink_.reset();
    }
    cuttingFront_ = atBreak ? count : 0;
    contentChanged();
    cuttingFront_ = 0;
}

void TextField::setDefaultTextFormat(const TextFormat& f) {
    default_.merge(f);
    // Only an empty field or an empty last line shows the default, but telling those apart
    // costs more than a rebuild that reuses every unchanged paragraph.
    contentChanged();
}

std::pair<int, int> TextField::rangeOf(int begin, int end, const char* method) const {
    int n = length();
    if (begin == -1 && end == -1) return {0, n};
    if (end == -1) end = begin + 1;
    if (begin < 0 || end < begin || end > n) {
        KIT_TRACE("TextField", method, "range [" + std::to_string(begin) + ", " + std::to_string(end) +
                                           ") outside the text of " + std::to_string(n) + "; clamped");
    }
    begin = std::clamp(begin, 0, n);
    end = std::clamp(end, begin, n);
    return {begin, end};
}

TextFormat TextField::getTextFormat(int begin, int end) const {
    auto [b, e] = rangeOf(begin, end, "getTextFormat");
    if (b >= e) return default_;
    TextFormat f = formats_[fmt_[b]];
    std::uint32_t last = fmt_[b];
    for (int i = b + 1; i < e; ++i) {
        if (fmt_[i] != last) {
            last = fmt_[i];
            f.intersect(formats_[last]);
        }
    }
    return f;
}

void TextField::setTextFormat(const TextFormat& f, int begin, int end) {
    auto [b, e] = rangeOf(begin, end, "setTextFormat");
    if (b >= e) return;
    std::map<std::uint32_t, std::uint32_t> remap;
    for (int i = b; i < e; ++i) {
        auto it = remap.find(fmt_[i]);
        if (it == remap.end()) {
            TextFormat merged = formats_[fmt_[i]].mergedWith(f);
            it = remap.emplace(fmt_[i], intern(merged)).first;
        }
        fmt_[i] = it->second;
    }
    if (formats_.size() > 256) compactFormats();
    contentChanged();
}

void TextField::setTextColor(std::uint32_t rgb) {
    rgb &= 0xFFFFFF;
    default_.color = rgb;
    for (auto& f : formats_) f.color = rgb;
    contentChanged();
}

// -- 2. the box and behaviour switches ----------------------------------------------------------------

void TextField::setWidth(double v) {
    if (!finiteSize(v, "setWidth")) v = 0;
    if (v == boxW_) {
        applyAutoSize();
        return;
    }
    boxW_ = v;
    contentChanged(wordWrap_);
}

void TextField::setHeight(double v) {
    if (!finiteSize(v, "setHeight")) v = 0;
    if (v == boxH_) return;
    boxH_ = v;
    contentChanged(false);
}

void TextField::setAutoSize(const std::string& mode) {
    if (mode != "none" && mode != "left" && mode != "center" && mode != "right") {
        KIT_TRACE("TextField", "setAutoSize", "unknown mode '" + mode + "' ignored");
        return;
    }
    autoSize_ = mode;
    contentChanged(false);
}

void TextField::setWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    contentChanged();
}

void TextField::setType(const std::string& t) {
    if (t != "input" && t != "dynamic") {
        KIT_TRACE("TextField", "setType", "unknown type '" + t + "' ignored");
        return;
    }
    if (t == type_) return;
    type_ = t;
    // Only an input field blinks, and the blink is seen from the frame broadcast.
    if (editable()) addEventListener(Event::ENTER_FRAME, this, &TextField::onFrame);
    else removeEventListener(Event::ENTER_FRAME, this, &TextField::onFrame);
    shownState_ = 0;
    invalidate();
}

void TextField::setDisplayAsPassword(bool v) {
    if (v == password_) return;
    password_ = v;
    contentChanged();
}

void TextField::setBorder(bool v) { if (v != border_) { border_ = v; invalidate(); } }
void TextField::setBorderColor(std::uint32_t rgb) { rgb &= 0xFFFFFF; if (rgb != borderColor_) { borderColor_ = rgb; invalidate(); } }
void TextField::setBackground(bool v) { if (v != background_) { background_ = v; invalidate(); } }
void TextField::setBackgroundColor(std::uint32_t rgb) {
    rgb &= 0xFFFFFF;
    if (rgb != backgroundColor_) { backgroundColor_ = rgb; invalidate(); }
}

BoundsBox TextField::contentBounds() const {
    BoundsBox bb;
    bb.add(0, 0);
    bb.add(boxW_, boxH_);
    return bb;
}

bool TextField::hitContent(Point p) const { return p.x >= 0 && p.y >= 0 && p.x < boxW_ && p.y < boxH_; }

// -- 3. layout ------------------------------------------------------------------------------------------

const TextField::Layout& TextField::layout() const {
    FontRegistry& fonts = FontRegistry::instance();
    PangoContext* context = fonts.context();
    if (layout_ && !layoutDirty_ && layout_->generation == fonts.generation()) return *layout_;

    auto fresh = std::make_unique<Layout>();
    std::map<std::string, PangoLayout*> previous;
    const bool sameFonts = layout_ && layout_->generation == fonts.generation();
    if (sameFonts) previous.swap(layout_->byKey);

    // After appends alone, a paragraph whose break lies before the first append is unchanged:
    // its layout, lines and place are taken over as they were.
    // After a cut of whole paragraphs at the front, the paragraphs it took are skipped and
    // the others move up by the code points it took.
    int ps = 0;
    const int cut = frontCut_;
    frontCut_ = 0;
    if (sameFonts && appendOnlyFrom_ >= 0) {
        std::size_t li = 0;  // the old lines run in paragraph order
        for (Layout::Para& old : layout_->paras) {
            const int oldIndex = int(&old - layout_->paras.data());
            if (old.end < cut) {
                while (li < layout_->lines.size() && layout_->lines[li].para == oldIndex) ++li;
                continue;
            }
            if (old.start < cut || old.end - cut >= appendOnlyFrom_) break;
            PangoLayout* pl = nullptr;
            if (auto it = fresh->byKey.find(old.key); it != fresh->byKey.end()) {
                pl = it->second;
            } else if (auto it2 = previous.find(old.key); it2 != previous.end()) {
                pl = it2->second;
                previous.erase(it2);
                fresh->byKey.emplace(old.key, pl);
            } else {
                break;  // not kept: lay this one out afresh
            }
            const int paraIndex = int(fresh->paras.size());
            for (; li < layout_->lines.size() && layout_->lines[li].para == oldIndex; ++li) {
                Layout::Line line = layout_->lines[li];
                line.para = paraIndex;
                line.start -= cut;
                line.end -= cut;
                line.top = fresh->textHeight;
                fresh->textHeight += line.height();
                fresh->textWidth = std::max(fresh->textWidth, line.width);
                fresh->lines.push_back(line);
            }
            old.start -= cut;
            old.end -= cut;
            ps = old.end + 1;
            fresh->paras.push_back(std::move(old));
        }
    }
    appendOnlyFrom_ = -1;

    const int n = length();
    const int wrapWidth = wordWrap_ ? int(std::floor(std::min(std::max(0.0, boxW_ - 2 * kGutter), kMaxPangoWidth) * PANGO_SCALE)) : -1;
    std::map<std::uint32_t, FontRegistry::Face> faceOf;  // per format index
    auto face = [&](const TextFormat& f) {
        return fonts.resolve(f.font.value_or(""), f.bold.value_or(false), f.italic.value_or(false));
    };
    auto faceOfIndex = [&](std::uint32_t idx) -> const FontRegistry::Face& {
        auto it = faceOf.find(idx);
        if (it == faceOf.end()) it = faceOf.emplace(idx, face(formats_[idx])).first;
        return it->second;
    };

    while (true) {
        int pe = ps;
        while (pe < n && text_[std::size_t(pe)] != '\n') ++pe;

        Layout::Para para;
        para.start = ps;
        para.end = pe;
        // The paragraph's own format: its first character's, or for an empty paragraph the
        // break that ends it, or the break before it, or the default in an empty field.
        const TextFormat& pf = pe > ps ? formats_[fmt_[std::size_t(ps)]]
                             : pe < n  ? formats_[fmt_[std::size_t(pe)]]
                             : ps > 0  ? formats_[fmt_[std::size_t(ps - 1)]]
                                       : default_;
        para.align = alignOf(pf);
        para.leading = leadingOf(pf);
        const bool justify = para.align == AlignJustify && wordWrap_;

        // Pango wraps a word with no break in it by measuring the rest of the word again for
        // every line, which is quadratic in the word's length. In a word too long for any
        // line a zero-width space after each letter lets it break anywhere, as the word-
        // or-letter wrap would, in linear time; pango alone sees the spaces (byteOf skips
        // them, so every index still counts the field's own code points).
        std::vector<bool> breakAfter;
        if (wrapWidth >= 0) {
            breakAfter.assign(std::size_t(pe - ps), false);
            int run = ps;
            for (int i = ps; i <= pe; ++i) {
                const bool gap = i == pe || isBreakSpace(password_ ? char32_t('*') : text_[std::size_t(i)]);
                if (!gap) continue;
                if (i - run > kLongestWord)
                    for (int k = run; k < i - 1; ++k) breakAfter[std::size_t(k - ps)] = true;
                run = i + 1;
            }
        }
        std::string utf8;
        para.byteOf.reserve(std::size_t(pe - ps + 1));
        for (int i = ps; i < pe; ++i) {
            para.byteOf.push_back(int(utf8.size()));
            char32_t c = password_ ? char32_t('*') : text_[std::size_t(i)];
            utf8 += codePointsToUtf8(std::u32string_view(&c, 1));
            if (!breakAfter.empty() && breakAfter[std::size_t(i - ps)]) utf8 += kZeroWidthSpace;
        }
        para.byteOf.push_back(int(utf8.size()));

        // Everything pango sees goes into the key. Colour and underline do not change the
        // shapes, but they split runs, which is how drawing finds each run's colour.
        struct Span { int b, e; std::string family; double size; std::uint32_t color; bool underline; };
        std::vector<Span> spans;
        for (int i = ps; i < pe;) {
            std::uint32_t idx = fmt_[std::size_t(i)];
            int j = i + 1;
            while (j < pe && fmt_[std::size_t(j)] == idx) ++j;
            const TextFormat& f = formats_[idx];
            Span s{para.byteOf[std::size_t(i - ps)], para.byteOf[std::size_t(j - ps)], faceOfIndex(idx).family,
                   fontSizeOf(f), f.color.value_or(0), f.underline.value_or(false)};
            if (!spans.empty() && spans.back().e == s.b && spans.back().family == s.family &&
                spans.back().size == s.size && spans.back().color == s.color && spans.back().underline == s.underline)
                spans.back().e = s.e;
            else
                spans.push_back(std::move(s));
            i = j;
        }
        FontRegistry::Face baseFace = face(pf);
        double baseSize = fontSizeOf(pf);

        std::string key = std::to_string(utf8.size()) + ':' + utf8;
        for (const Span& s : spans) {
            key += '|' + std::to_string(s.b) + ',' + std::to_string(s.e) + ',' + s.family + ',' +
                   std::to_string(std::lround(s.size * PANGO_SCALE)) + ',' + std::to_string(s.color) +
                   (s.underline ? ",u" : ",-");
        }
        key += '#' + baseFace.family + ',' + std::to_string(std::lround(baseSize * PANGO_SCALE)) + ',' +
               std::to_string(wrapWidth) + (justify ? ",j" : ",-");

        PangoLayout* pl = nullptr;
        if (auto it = fresh->byKey.find(key); it != fresh->byKey.end()) {
            pl = it->second;
        } else if (auto old = previous.find(key); old != previous.end()) {
            pl = old->second;
            previous.erase(old);
            fresh->byKey.emplace(key, pl);
        } else {
            pl = pango_layout_new(context);
            pango_layout_set_auto_dir(pl, FALSE);
            PangoFontDescription* desc = pango_font_description_new();
            // With no face at all pango draws boxes; the name only has to be nobody's.
            pango_font_description_set_family(desc, baseFace.family.empty() ? "kit-no-face" : baseFace.family.c_str());
            pango_font_description_set_absolute_size(desc, double(std::lround(baseSize * PANGO_SCALE)));
            pango_layout_set_font_description(pl, desc);
            pango_font_description_free(desc);
            if (wrapWidth >= 0) {
                pango_layout_set_width(pl, wrapWidth);
                pango_layout_set_wrap(pl, PANGO_WRAP_WORD_CHAR);
            }
            pango_layout_set_justify(pl, justify);
            PangoAttrList* attrs = pango_attr_list_new();
            for (const Span& s : spans) {
                auto put = [&](PangoAttribute* a) {
                    a->start_index = guint(s.b);
                    a->end_index = guint(s.e);
                    pango_attr_list_insert(attrs, a);
                };
                put(pango_attr_family_new(s.family.empty() ? "kit-no-face" : s.family.c_str()));
                put(pango_attr_size_new_absolute(int(std::lround(s.size * PANGO_SCALE))));
                put(pango_attr_foreground_new(guint16(((s.color >> 16) & 0xFF) * 257),
                                              guint16(((s.color >> 8) & 0xFF) * 257), guint16((s.color & 0xFF) * 257)));
                put(pango_attr_underline_new(s.underline ? PANGO_UNDERLINE_SINGLE : PANGO_UNDERLINE_NONE));
            }
            pango_layout_set_attributes(pl, attrs);
            pango_attr_list_unref(attrs);
            pango_layout_set_text(pl, utf8.data(), int(utf8.size()));
            zeroOffsetsOfFontlessRuns(pl);
            fresh->byKey.emplace(key, pl);
        }
        para.pango = pl;
        para.key = key;

        const int paraIndex = int(fresh->paras.size());
        const int count = pango_layout_get_line_count(pl);
        for (int k = 0; k < count; ++k) {
            PangoLayoutLine* pline = pango_layout_get_line_readonly(pl, k);
            PangoRectangle logical;
            pango_layout_line_get_extents(pline, nullptr, &logical);
            Layout::Line line;
            line.para = paraIndex;
            line.pango = pline;
            line.start = ps + para.charOfByte(pline->start_index);
            line.end = ps + para.charOfByte(pline->start_index + pline->length);
            line.width = double(logical.width) / PANGO_SCALE;
            line.ascent = -double(logical.y) / PANGO_SCALE;
            line.descent = double(logical.y + logical.height) / PANGO_SCALE;
            line.leading = para.leading;
            line.top = fresh->textHeight;
            fresh->textHeight += line.height();
            fresh->textWidth = std::max(fresh->textWidth, line.width);
            fresh->lines.push_back(line);
        }
        fresh->paras.push_back(std::move(para));
        if (pe >= n) break;
        ps = pe + 1;
    }
    for (auto& [k, l] : previous) g_object_unref(l);

    fresh->generation = fonts.generation();
    layout_ = std::move(fresh);
    layoutDirty_ = false;
    return *layout_;
}

double TextField::textWidth() const { return layout().textWidth; }
double TextField::textHeight() const { return layout().textHeight; }
int TextField::numLines() const { return int(layout().lines.size()); }

double TextField::lineX(int i) const {
    const Layout& L = layout();
    const auto& line = L.lines[std::size_t(i)];
    double extra = boxW_ - 2 * kGutter - line.width;
    double offset = 0;
    switch (L.paras[std::size_t(line.para)].align) {
    case AlignCenter: offset = extra / 2; break;
    case AlignRight: offset = extra; break;
    default: break;
    }
    // A line wider than the box starts at the gutter, so its beginning stays readable.
    return kGutter + std::max(0.0, offset);
}

TextLineMetrics TextField::getLineMetrics(int i) const {
    const Layout& L = layout();
    requireLine(i, L.lines.size(), "getLineMetrics");
    const auto& line = L.lines[std::size_t(i)];
    return {lineX(i), line.width, line.height(), line.ascent, line.descent, line.leading};
}

int TextField::getLineOffset(int i) const {
    const Layout& L = layout();
    requireLine(i, L.lines.size(), "getLineOffset");
    return L.lines[std::size_t(i)].start;
}

int TextField::getLineLength(int i) const {
    const Layout& L = layout();
    requireLine(i, L.lines.size(), "getLineLength");
    // Up to where the next line starts, so a hard break counts with its line.
    int next = i + 1 < int(L.lines.size()) ? L.lines[std::size_t(i + 1)].start : length();
    return next - L.lines[std::size_t(i)].start;
}

std::string TextField::getLineText(int i) const {
    int off = getLineOffset(i);
    return codePointsToUtf8(std::u32string_view(text_).substr(std::size_t(off), std::size_t(getLineLength(i))));
}

int TextField::getLineIndexOfChar(int index) const {
    if (index < 0 || index >= length()) return -1;
    return lineOfCaret(index);
}

// -- 4. reactions to change -----------------------------------------------------------------------------

void TextField::contentChanged(bool relayout) {
    if (relayout) {
        // An append keeps the paragraphs before it, and a cut at a break the paragraphs after
        // it, unless something else is pending too.
        const bool clean = !layoutDirty_ || appendOnlyFrom_ >= 0;
        if (cuttingFront_ > 0 && clean && layout_) {
            // The paragraphs already kept by a pending append move up with the text.
            appendOnlyFrom_ = layoutDirty_ ? std::max(0, appendOnlyFrom_ - cuttingFront_) : length();
            frontCut_ += cuttingFront_;
        } else {
            const bool onlyAppends = appendingFrom_ >= 0 && clean && layout_;
            appendOnlyFrom_ = !onlyAppends ? -1
                              : layoutDirty_ ? std::min(appendOnlyFrom_, appendingFrom_)
                                             : appendingFrom_;
            if (!onlyAppends) frontCut_ = 0;
        }
        layoutDirty_ = true;
    }
    applyAutoSize();
    clampSelection();
    invalidate();
    clampScroll();
}

void TextField::applyAutoSize() {
    if (autoSize_ == "none") return;
    const Layout& L = layout();
    double newH = L.textHeight + 2 * kGutter;
    bool changed = newH != boxH_;
    boxH_ = newH;
    if (!wordWrap_) {
        double newW = L.textWidth + 2 * kGutter;
        double dx = autoSize_ == "center" ? (boxW_ - newW) / 2 : autoSize_ == "right" ? boxW_ - newW : 0;
        changed = changed || newW != boxW_;
        boxW_ = newW;
        if (dx != 0) setX(x() + dx * scaleX());
    }
    if (changed) invalidate();
}

void TextField::clampSelection() {
    caret_ = std::clamp(caret_, 0, length());
    anchor_ = std::clamp(anchor_, 0, length());
}

void TextField::clampScroll() {
    setScrollVInternal(scrollV_);
    setScrollH(scrollH_);
}

// -- 5. scrolling and position queries --------------------------------------------------------------------

int TextField::maxScrollV() const {
    const Layout& L = layout();
    const int n = int(L.lines.size());
    const double room = boxH_ - 2 * kGutter;
    double used = 0;
    int s = n;
    for (int i = n - 1; i >= 0; --i) {
        used += L.lines[std::size_t(i)].height();
        if (used > room + 1e-9) break;
        s = i + 1;
    }
    return std::max(1, s);
}

int TextField::bottomScrollV() const {
    const Layout& L = layout();
    const int n = int(L.lines.size());
    const int first = std::clamp(scrollV_, 1, std::max(1, n)) - 1;
    const double base = n > 0 ? L.lines[std::size_t(first)].top : 0;
    int bottom = first + 1;
    for (int i = first + 1; i < n; ++i) {
        if (kGutter + L.lines[std::size_t(i)].top - base >= boxH_ - kGutter) break;
        bottom = i + 1;
    }
    return bottom;
}

void TextField::setScrollV(int line) { setScrollVInternal(line); }

void TextField::setScrollVInternal(int v) {
    v = std::clamp(v, 1, maxScrollV());
    if (v == scrollV_) return;
    scrollV_ = v;
    invalidate();
    Event e(Event::SCROLL);
    dispatchEvent(e);
}

double TextField::maxScrollH() const { return std::max(0.0, textWidth() - (boxW_ - 2 * kGutter)); }

void TextField::setScrollH(double px) {
    if (!std::isfinite(px)) px = 0;
    px = std::clamp(px, 0.0, maxScrollH());
    if (px == scrollH_) return;
    scrollH_ = px;
    invalidate();
    Event e(Event::SCROLL);
    dispatchEvent(e);
}

double TextField::scrollOffset() const {
    const Layout& L = layout();
    int first = std::clamp(scrollV_, 1, int(L.lines.size())) - 1;
    return L.lines[std::size_t(first)].top;
}

// The line a caret at `index` stands on: at a soft wrap the caret belongs to the start of the
// next line; before a hard break, to the end of its own line.
int TextField::lineOfCaret(int index) const {
    const Layout& L = layout();
    auto it = std::upper_bound(L.lines.begin(), L.lines.end(), index,
                               [](int i, const Layout::Line& l) { return i < l.start; });
    return std::max(0, int(it - L.lines.begin()) - 1);
}

double TextField::caretX(int index) const { return xOnLine(lineOfCaret(index), index); }

double TextField::xOnLine(int li, int index) const {
    const Layout& L = layout();
    const auto& line = L.lines[std::size_t(li)];
    const auto& para = L.paras[std::size_t(line.para)];
    int rel = std::clamp(std::clamp(index, line.start, line.end) - para.start, 0, int(para.byteOf.size()) - 1);
    int xPango = 0;
    pango_layout_line_index_to_x(line.pango, para.byteOf[std::size_t(rel)], FALSE, &xPango);
    return lineX(li) - scrollH_ + double(xPango) / PANGO_SCALE;
}

int TextField::getLineIndexAtPoint(double x, double y) const {
    (void)x;
    const Layout& L = layout();
    const double offset = scrollOffset();
    const double contentY = y - kGutter + offset;
    // Lines scrolled off the top are not shown, so they take no points either.
    for (std::size_t i = std::size_t(std::clamp(scrollV_, 1, int(L.lines.size())) - 1); i < L.lines.size(); ++i) {
        const auto& l = L.lines[i];
        if (contentY >= l.top && contentY < l.top + l.height()) return int(i);
    }
    return -1;
}

int TextField::getCharIndexAtPoint(double x, double y) const { return indexAtPoint(x, y, false); }

// With `nearest`, the caret position closest to the point (for clicks in input fields);
// otherwise the character under it, or -1.
int TextField::indexAtPoint(double x, double y, bool nearest) const {
    const Layout& L = layout();
    int li = getLineIndexAtPoint(x, y);
    if (li < 0) {
        if (!nearest) return -1;
        // Above the first shown line (the top gutter) means that line; anything else is
        // below the text.
        const int first = std::clamp(scrollV_, 1, int(L.lines.size())) - 1;
        li = y - kGutter + scrollOffset() < L.lines[std::size_t(first)].top ? first : int(L.lines.size()) - 1;
    }
    const auto& line = L.lines[std::size_t(li)];
    const auto& para = L.paras[std::size_t(line.para)];
    double px = x - lineX(li) + scrollH_;
    if (!nearest && (px < 0 || px >= line.width)) return -1;
    int byte = 0, trailing = 0;
    px = std::clamp(px, -kMaxPangoWidth, kMaxPangoWidth);
    pango_layout_line_x_to_index(line.pango, int(std::lround(px * PANGO_SCALE)), &byte, &trailing);
    int index = para.start + para.charOfByte(byte);
    if (nearest) index = std::clamp(index + trailing, line.start, line.end);
    else if (index >= line.end) return -1;
    return index;
}

// -- 6. drawing ---------------------------------------------------------------------------------------------

void TextField::drawContent(DrawContext& ctx) {
    cairo_t* cr = ctx.cr;
    if (ctx.maskMode) {
        cairo_rectangle(cr, 0, 0, boxW_, boxH_);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
        return;
    }
    const ColorTransform& ct = ctx.ct;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, boxW_, boxH_);
    if (background_) {
        setCairoColor(cr, backgroundColor_, 1, ct);
        cairo_fill_preserve(cr);
    }
    cairo_clip(cr);

    const Layout& L = layout();
    const double offset = scrollOffset();
    Stage* stage = this->stage();
    const bool focused = stage && stage->focus() == this;

    // The selection shows only while an input field has the focus.
    const int selB = selectionBeginIndex(), selE = selectionEndIndex();
    if (editable() && focused && selB < selE) {
        setCairoColor(cr, 0xA8C8F0, 1, ct);
        for (std::size_t i = 0; i < L.lines.size(); ++i) {
            const auto& line = L.lines[i];
            int b = std::max(selB, line.start), e = std::min(selE, line.end);
            // A selected hard break shows as a little room after its line.
            bool breakSelected = line.end < length() && text_[std::size_t(line.end)] == '\n' &&
                                 selB <= line.end && selE > line.end;
            if (b > e || (b == e && !breakSelected)) continue;
            double top = kGutter + line.top - offset;
            double x0 = xOnLine(int(i), b), x1 = xOnLine(int(i), e) + (breakSelected ? 4 : 0);
            cairo_rectangle(cr, std::min(x0, x1), top, std::abs(x1 - x0), line.ascent + line.descent);
        }
        cairo_fill(cr);
    }

    // Lines above scrollV are not drawn at all, so their descenders cannot reach into the
    // top gutter.
    for (std::size_t i = std::size_t(std::clamp(scrollV_, 1, int(L.lines.size())) - 1); i < L.lines.size(); ++i) {
        const auto& line = L.lines[i];
        double top = kGutter + line.top - offset;
        if (top >= boxH_) break;
        const auto& para = L.paras[std::size_t(line.para)];
        double baseline = top + line.ascent;
        double x = lineX(int(i)) - scrollH_;
        for (GSList* r = line.pango->runs; r; r = r->next) {
            auto* run = static_cast<PangoGlyphItem*>(r->data);
            double w = double(pango_glyph_string_get_width(run->glyphs)) / PANGO_SCALE;
            int ci = std::clamp(para.start + para.charOfByte(run->item->offset), 0, std::max(0, length() - 1));
            const TextFormat& f = length() > 0 ? formats_[fmt_[std::size_t(ci)]] : default_;
            setCairoColor(cr, f.color.value_or(0), 1, ct);
            cairo_move_to(cr, x, baseline);
            pango_cairo_show_glyph_string(cr, run->item->analysis.font, run->glyphs);
            if (f.underline.value_or(false)) {
                double pos = 0, thick = 1;
                if (PangoFontMetrics* m = pango_font_get_metrics(run->item->analysis.font, nullptr)) {
                    pos = double(pango_font_metrics_get_underline_position(m)) / PANGO_SCALE;
                    thick = std::max(1.0, double(pango_font_metrics_get_underline_thickness(m)) / PANGO_SCALE);
                    pango_font_metrics_unref(m);
                }
                cairo_rectangle(cr, x, baseline - pos, w, thick);
                cairo_fill(cr);
            }
            x += w;
        }
    }

    if (caretShown()) {
        int li = lineOfCaret(caret_);
        const auto& line = L.lines[std::size_t(li)];
        double top = kGutter + line.top - offset;
        double cx = std::floor(caretX(caret_));
        setCairoColor(cr, default_.color.value_or(0), 1, ct);
        cairo_rectangle(cr, cx, top, 1, line.ascent + line.descent);
        cairo_fill(cr);
    }
    cairo_restore(cr);

    if (border_) {
        setCairoColor(cr, borderColor_, 1, ct);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, boxW_ - 1), std::max(0.0, boxH_ - 1));
        cairo_stroke(cr);
    }
}

// The caret blinks with the clock; a frame handler reports it too, but only while one runs.
std::uint64_t TextField::drawStamp() const {
    Stage* s = stage();
    return (s && s->focus() == this ? 1 : 0) | (caretShown() ? 2 : 0);
}

bool TextField::caretShown() const {
    if (!editable() || caret_ != anchor_) return false;
    Stage* s = stage();
    if (!s || s->focus() != this) return false;
    std::int64_t since = getTimer() - blinkEpoch_;
    return since < 0 || (since / kBlinkMs) % 2 == 0;
}

// A frame of an input field: notices focus arriving (the caret starts visible) and redraws
// when the caret's visibility changes.
void TextField::onFrame(Event&) {
    Stage* s = stage();
    bool focused = s && s->focus() == this;
    if (focused && !(shownState_ & 1)) blinkEpoch_ = getTimer();
    int state = (focused ? 1 : 0) | (caretShown() ? 2 : 0);
    if (state != shownState_) {
        shownState_ = state;
        invalidate();
    }
}

// -- 7. editing, links, wheel, cursor -------------------------------------------------------------------------

void TextField::setSelection(int begin, int end) {
    anchor_ = std::clamp(begin, 0, length());
    caret_ = std::clamp(end, 0, length());
    blinkEpoch_ = getTimer();
    invalidate();
    keepCaretVisible();
}

void TextField::moveCaret(int index, bool extend) {
    caret_ = std::clamp(index, 0, length());
    if (!extend) anchor_ = caret_;
    blinkEpoch_ = getTimer();
    invalidate();
    keepCaretVisible();
}

void TextField::keepCaretVisible() {
    if (!editable()) return;
    const Layout& L = layout();
    const int line = lineOfCaret(caret_) + 1;  // 1-based, like scrollV
    if (line < scrollV_) {
        setScrollVInternal(line);
    } else if (line > bottomScrollV()) {
        // The first scroll position that shows the caret's line at the bottom.
        const double room = boxH_ - 2 * kGutter;
        const double bottom = L.lines[std::size_t(line - 1)].top + L.lines[std::size_t(line - 1)].height();
        int s = line;
        while (s > 1 && bottom - L.lines[std::size_t(s - 2)].top <= room + 1e-9) --s;
        setScrollVInternal(s);
    }
    if (!wordWrap_) {
        double cx = caretX(caret_) + scrollH_;  // unscrolled
        double h = scrollH_;
        if (cx - h < kGutter) h = cx - kGutter;
        else if (cx - h > boxW_ - kGutter) h = cx - (boxW_ - kGutter);
        setScrollH(h);
    }
}

void TextField::typeText(const std::u32string& typed) {
    std::u32string t;
    for (char32_t c : typed) {
        if (c == '\n' ? multiline_ : (c >= 0x20 && c != 0x7F)) t.push_back(c);
    }
    const int b = selectionBeginIndex(), e = selectionEndIndex();
    if (maxChars_ > 0) {
        int room = maxChars_ - (length() - (e - b));
        if (room <= 0) return;
        if (int(t.size()) > room) t.resize(std::size_t(room));
    }
    if (t.empty()) return;
    eraseRange(b, e);
    insertAt(b, t, intern(default_));
    caret_ = anchor_ = b + int(t.size());
    userEdited();
}

void TextField::userEdited() {
    contentChanged();
    blinkEpoch_ = getTimer();
    keepCaretVisible();
    Event change(Event::CHANGE, true);
    dispatchEvent(change);
}

void TextField::editText(const std::string& utf8) {
    if (!editable()) return;
    typeText(normalised(utf8ToCodePoints(utf8)));
}

void TextField::editKeyDown(const KeyboardEvent& e) {
    if (!editable()) return;
    const bool shift = e.shiftKey;
    const int b = selectionBeginIndex(), end = selectionEndIndex();
    switch (e.keyCode) {
    case 8:  // Backspace
    case 46: {  // Delete
        if (b == end) {
            // Nothing selected: the character before (Backspace) or after (Delete) the caret.
            int from = e.keyCode == 8 ? caret_ - 1 : caret_;
            if (from < 0 || from >= length()) return;
            eraseRange(from, from + 1);
            caret_ = anchor_ = from;
        } else {
            eraseRange(b, end);
            caret_ = anchor_ = b;
        }
        userEdited();
        break;
    }
    case 37:  // Left: with a selection and no shift, to its start
        moveCaret(!shift && b < end ? b : caret_ - 1, shift);
        break;
    case 39:  // Right
        moveCaret(!shift && b < end ? end : caret_ + 1, shift);
        break;
    case 36: {  // Home: start of the line (of the text with Ctrl)
        const Layout& L = layout();
        moveCaret(e.ctrlKey ? 0 : L.lines[std::size_t(lineOfCaret(caret_))].start, shift);
        break;
    }
    case 35: {  // End
        const Layout& L = layout();
        moveCaret(e.ctrlKey ? length() : L.lines[std::size_t(lineOfCaret(caret_))].end, shift);
        break;
    }
    case 38:    // Up
    case 40: {  // Down
        const Layout& L = layout();
        int li = lineOfCaret(caret_) + (e.keyCode == 38 ? -1 : 1);
        if (li < 0) { moveCaret(0, shift); break; }
        if (li >= int(L.lines.size())) { moveCaret(length(), shift); break; }
        const auto& line = L.lines[std::size_t(li)];
        double y = kGutter + line.top - scrollOffset() + line.height() / 2;
        moveCaret(indexAtPoint(caretX(caret_), y, true), shift);
        break;
    }
    case 13:  // Enter: a break only where breaks may be typed
        if (multiline_) typeText(U"\n");
        break;
    case 65:  // Ctrl+A
        if (e.ctrlKey) {
            anchor_ = 0;
            moveCaret(length(), true);
        }
        break;
    default:
        break;
    }
}

std::optional<TextField::LinkRun> TextField::linkAt(Point local) const {
    int i = indexAtPoint(local.x, local.y, false);
    if (i < 0) return std::nullopt;
    const TextFormat& f = formats_[fmt_[std::size_t(i)]];
    if (f.url.value_or("").empty()) return std::nullopt;
    auto same = [&](int k) {
        const TextFormat& g = formats_[fmt_[std::size_t(k)]];
        return g.url == f.url && g.target == f.target;
    };
    int b = i, e = i + 1;
    while (b > 0 && same(b - 1)) --b;
    while (e < length() && same(e)) ++e;
    return LinkRun{b, e, *f.url};
}

void TextField::pointerPressed(Point local) {
    pressedLink_ = mouseEnabled() ? linkAt(local) : std::nullopt;
    if (editable()) moveCaret(indexAtPoint(local.x, local.y, true), false);
}

void TextField::pointerReleased(Point local, bool sameTarget) {
    std::optional<LinkRun> pressed = std::move(pressedLink_);
    pressedLink_.reset();
    if (!pressed || !sameTarget || !mouseEnabled()) return;
    std::optional<LinkRun> released = linkAt(local);
    if (!released || !(*released == *pressed)) return;
    const TextFormat& f = formats_[fmt_[std::size_t(pressed->begin)]];
    navigateToURL(pressed->url, f.target.value_or(""));
}

void TextField::wheelScrolled(int delta) {
    if (!mouseWheelEnabled_) return;
    setScrollVInternal(scrollV_ - delta);
}

std::optional<InteractiveObject::Cursor> TextField::cursorAt(Point local) const {
    if (mouseEnabled() && linkAt(local)) return Cursor::Hand;
    if (editable()) return Cursor::IBeam;
    return std::nullopt;
}

} // namespace kit
