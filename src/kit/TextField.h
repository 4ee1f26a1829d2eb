#pragma once
// TextField: a box of formatted text, static or editable.
//
// Game text classes own or derive from it; the input router calls its hooks (focus, keys,
// typed text, presses, wheel, cursor); the renderer draws it through drawContent and keeps
// the result while version() is unchanged. It owns its pango layouts; the fonts belong to
// FontRegistry.
//
// Content is a sequence of code points, each with a complete TextFormat (the default
// format merged with whatever html or setTextFormat applied). Every break is stored as
// "\n"; "\r\n" and "\r" become "\n" on the way in, so indices count code points and a
// break is one of them.
//
// Layout (deterministic; fonts only from FontRegistry):
//  - a 2 px gutter on each side; lines align within width − 4; the first baseline sits at
//    2 + ascent − the scroll offset;
//  - a line is as high as its largest ascent plus its largest descent, plus the leading of
//    its paragraph's format; an empty field still has one line, in the default format;
//  - wordWrap wraps at width − 4; without it lines run on and the box clips them;
//  - autoSize "left", "center" or "right" fits the box to the text on every change of
//    text, format, autoSize, wordWrap or width (height only, with wordWrap), keeping the
//    left edge, the centre or the right edge; the top never moves.
// The pango layouts are kept until text, formats, the wrap width or the fonts change; the
// renderer keeps the drawn glyphs (cachesContent) until invalidate() is called, which every
// visible change does.
//
// Input ("input" type): typed text goes in at the caret in the default format, replacing
// the selection; Backspace, Delete, arrows, Home, End and Enter (multiline only) edit;
// maxChars limits typing but not code; the caret blinks every 500 ms of kit time while the
// field has the stage focus. Each user edit dispatches a bubbling "change".
//
// Scrolling: scrollV counts lines from 1 and every change of it dispatches "scroll"
// synchronously, including the clamping that follows a change of content or box.
//
// Links: a press and release on the same link run of a mouse-enabled field opens its url
// with its target through navigateToURL, which decides what may open.
#include "DisplayObject.h"
#include "TextFormat.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

struct HtmlRun;

struct TextLineMetrics {
    double x = 0, width = 0, height = 0, ascent = 0, descent = 0, leading = 0;
};

class TextField : public InteractiveObject {
public:
    TextField();
    ~TextField() override;
    static std::shared_ptr<TextField> create() { return std::make_shared<TextField>(); }

    // -- content ----------------------------------------------------------------------------
    std::string text() const;  // UTF-8, "\n" per break
    void setText(const std::string& utf8);
    std::string htmlText() const;
    void setHtmlText(const std::string& html);
    void appendText(const std::string& utf8);
    // Parses html like setHtmlText and appends its runs; earlier text and formats stay.
    void appendHtml(const std::string& html);
    // Replaces the selection as typing would, but regardless of type and maxChars.
    void replaceSelectedText(const std::string& utf8);
    // Removes the first `count` code points. A cut that ends at a break keeps the layout of
    // every paragraph after it, so a history that drops its oldest line as it takes a new one
    // costs the same whatever it held before.
    void removeLeading(int count);
    int length() const { return int(text_.size()); }

    // -- formats ----------------------------------------------------------------------------
    TextFormat defaultTextFormat() const { return default_; }
    void setDefaultTextFormat(const TextFormat& f);  // merges the set fields
    // The fields on which every character of [begin, end) agrees; (-1, -1) is all, begin
    // alone one character.
    TextFormat getTextFormat(int begin = -1, int end = -1) const;
    void setTextFormat(const TextFormat& f, int begin = -1, int end = -1);
    std::uint32_t textColor() const { return default_.color.value_or(0); }
    void setTextColor(std::uint32_t rgb);  // recolours all text and the default

    // -- box and behaviour -----------------------------------------------------------------------
    // The box; setting resizes it (no scaling) and re-runs autoSize. Negative or non-finite
    // sizes become 0.
    void setWidth(double v) override;
    void setHeight(double v) override;
    double boxWidth() const { return boxW_; }
    double boxHeight() const { return boxH_; }
    const std::string& autoSize() const { return autoSize_; }
    void setAutoSize(const std::string& mode);  // "none", "left", "center", "right"
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    bool multiline() const { return multiline_; }
    void setMultiline(bool v) { multiline_ = v; }
    const std::string& type() const { return type_; }
    void setType(const std::string& t);  // "dynamic" or "input"
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n < 0 ? 0 : n; }
    void setDisplayAsPassword(bool v);
    bool mouseWheelEnabled() const { return mouseWheelEnabled_; }
    void setMouseWheelEnabled(bool v) { mouseWheelEnabled_ = v; }

    bool border() const { return border_; }
    void setBorder(bool v);
    std::uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(std::uint32_t rgb);
    bool background() const { return background_; }
    void setBackground(bool v);
    std::uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::uint32_t rgb);

    // Stored; fonts resolve the same either way.
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    const std::string& antiAliasType() const { return antiAliasType_; }
    void setAntiAliasType(std::string v) { antiAliasType_ = std::move(v); }
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool v) { embedFonts_ = v; }

    // -- metrics ----------------------------------------------------------------------------
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    // A line index outside [0, numLines) raises ArgumentError.
    TextLineMetrics getLineMetrics(int line) const;
    int getLineOffset(int line) const;
    int getLineLength(int line) const;  // includes the line's break, if any
    std::string getLineText(int line) const;
    int getLineIndexOfChar(int index) const;  // -1 outside the text
    // Local coordinates; -1 where there is no line or character.
    int getLineIndexAtPoint(double x, double y) const;
    int getCharIndexAtPoint(double x, double y) const;

    // -- scrolling --------------------------------------------------------------------------
    int scrollV() const { return scrollV_; }
    void setScrollV(int line);  // clamped to [1, maxScrollV]
    int maxScrollV() const;
    int bottomScrollV() const;
    double scrollH() const { return scrollH_; }
    void setScrollH(double px);  // clamped to [0, maxScrollH]
    double maxScrollH() const;

    // -- selection --------------------------------------------------------------------------
    int caretIndex() const { return caret_; }
    int selectionBeginIndex() const { return std::min(anchor_, caret_); }
    int selectionEndIndex() const { return std::max(anchor_, caret_); }
    void setSelection(int begin, int end);  // the caret goes to end
    // Whether the caret is drawn now (focused input field, empty selection, blink phase on).
    bool caretShown() const;

    // -- for the kit --------------------------------------------------------------------------
    BoundsBox contentBounds() const override;
    bool hitContent(Point local) const override;
    void drawContent(DrawContext& ctx) override;
    std::uint64_t drawStamp() const override;
    bool cachesContent() const override { return true; }
    bool takesFocusOnPress() const override { return type_ == "input"; }
    void editKeyDown(const KeyboardEvent& e) override;
    void editText(const std::string& utf8) override;
    void pointerPressed(Point local) override;
    void pointerReleased(Point local, bool sameTarget) override;
    void wheelScrolled(int delta) override;
    std::optional<Cursor> cursorAt(Point local) const override;

private:
    struct Layout;
    struct LinkRun {
        int begin = 0, end = 0;
        std::string url;
        bool operator==(const LinkRun&) const = default;
    };

    // content
    std::uint32_t intern(const TextFormat& f);
    void compactFormats();
    void insertAt(int pos, const std::u32string& text, std::uint32_t format);
    void eraseRange(int begin, int end);
    void appendRuns(const std::vector<HtmlRun>& runs);
    std::pair<int, int> rangeOf(int begin, int end, const char* method) const;

    // layout
    const Layout& layout() const;
    double lineX(int line) const;
    double scrollOffset() const;
    int lineOfCaret(int index) const;
    double caretX(int index) const;  // local x, scroll included
    double xOnLine(int line, int index) const;
    int indexAtPoint(double x, double y, bool nearest) const;
    std::optional<LinkRun> linkAt(Point local) const;

    // reactions to change
    void contentChanged(bool relayout = true);
    void applyAutoSize();
    void clampScroll();
    void clampSelection();
    void setScrollVInternal(int v);
    void keepCaretVisible();

    // editing
    bool editable() const { return type_ == "input"; }
    void typeText(const std::u32string& text);
    void userEdited();
    void moveCaret(int index, bool extend);
    void onFrame(Event& e);

    std::u32string text_;
    std::vector<std::uint32_t> fmt_;       // per code point, an index into formats_
    std::vector<TextFormat> formats_;      // complete formats, interned
    TextFormat default_;

    double boxW_ = 100, boxH_ = 100;
    std::string autoSize_ = "none";
    std::string type_ = "dynamic";
    bool wordWrap_ = false, multiline_ = false, password_ = false;
    int maxChars_ = 0;
    bool mouseWheelEnabled_ = true;
    bool border_ = false, background_ = false;
    std::uint32_t borderColor_ = 0x000000, backgroundColor_ = 0xFFFFFF;
    bool selectable_ = true, embedFonts_ = false;
    std::string antiAliasType_ = "normal";

    int scrollV_ = 1;
    double scrollH_ = 0;
    int caret_ = 0, anchor_ = 0;
    std::int64_t blinkEpoch_ = 0;
    int shownState_ = 0;  // what the last frame saw: focus and blink phase
    std::optional<LinkRun> pressedLink_;

    mutable std::unique_ptr<Layout> layout_;
    mutable bool layoutDirty_ = true;
    // While the layout is dirty only because text was appended: where the first append
    // began, so the paragraphs that end before it are kept as they were laid out (a long
    // history grows a line at a time). -1 when anything else changed.
    mutable int appendOnlyFrom_ = -1;
    int appendingFrom_ = -1;  // set by the appends around their contentChanged
    // While the layout is dirty only because whole paragraphs left the front (and text may
    // have been appended): how many code points left, so the paragraphs after them keep
    // their layout, moved up. 0 when none did or anything else changed.
    mutable int frontCut_ = 0;
    int cuttingFront_ = 0;  // set by removeLeading around its contentChanged
};

} // namespace kit
