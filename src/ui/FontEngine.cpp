/*
 * Keeps text labels in numbered slots, each slot owning one text field that is also a child of the
 * engine. Creating a label fills a slot, and the other calls look it up by index and do nothing if
 * it is empty. Placement goes through one helper that centres by the field's current width, so
 * text and size have to be settled before it in most paths. The text format and the centring flag
 * belong to the whole engine, not to a slot.
 */
#include "ui/FontEngine.h"

#include "base/Geometry.h"
#include "kit/Assets.h"
#include "kit/Errors.h"
#include "kit/Scheduler.h"
#include "kit/Trace.h"

FontEngineObj::FontEngineObj() : str(kit::TextField::create()) {
    str->setBackground(false);
    str->setMouseEnabled(false);
    str->setAntiAliasType("advanced");
}

FontEngine::FontEngine(const void* owner, int maxFonts)
    : MyApp(owner), MAX_FONTS(maxFonts), outline(std::make_shared<kit::GlowFilter>()) {
    // A zero or negative count gives an empty pool instead of a huge size.
    obj.resize(maxFonts > 0 ? std::size_t(maxFonts) : 0);
    outline->blurX = 1.3;
    outline->blurY = 1.3;
    outline->color = 0x000000;
    outline->quality = 3;
    outline->strength = 30;
    filterArray.push_back(outline);
    setMouseEnabled(false);
}

std::string FontEngine::assetFontName(const std::string& id, const std::string& fallback) {
    try {
        std::string name = kit::Assets::getFont(id).fontName;
        // A font that loads but has no name gets the fallback as well.
        return name.empty() ? fallback : name;
    } catch (const kit::AssetError&) {
        // The store has traced the missing id; the kit's font table still resolves the
        // documented name to its default face, so the label shows.
        return fallback;
    }
}

bool FontEngine::exists(int index) const {
    // Read as unsigned, every negative index is past the end.
    const auto i = static_cast<std::size_t>(static_cast<unsigned int>(index));
    // For example, -1 turns into 4294967295, which fails the size test before the vector is read.
    return i < obj.size() && obj[i] != nullptr;
}

// The pointer does not own the field; do not keep it past the slot's removal.
kit::TextField* FontEngine::field(int index) const {
    return exists(index) ? obj[std::size_t(index)]->str.get() : nullptr;
}

void FontEngine::place(FontEngineObj& slot, double x, double y) const {
    kit::TextField& f = *slot.str;
    // A centred label 40 wide placed at 100 gets x 60, while its anchor stays 100. Placing it
    // again from the anchor therefore does not drift.
    f.setX(bCentered ? x - f.width() / 2 : x);
    f.setY(y);
    slot.anchorX = x;
    slot.anchorY = y;
}

int FontEngine::Create(double x, double y, const std::string& text, int size, std::int32_t colour, double, double,
                       bool fade, int fadeDelay, bool centred, double glowBlur, double glowStrength,
                       std::int32_t glowColour, bool, int fontChoice) {
    // The glow is only ever stored (see the header), so the list keeps exactly `outline`.
    if (!filterArray.empty()) filterArray.pop_back();
    outline->blurY = glowBlur;
    outline->blurX = glowBlur;
    outline->color = static_cast<std::uint32_t>(glowColour) & 0xFFFFFF;
    outline->quality = 1;
    outline->strength = glowStrength;
    filterArray.push_back(outline);
    // Set for the engine as a whole: a later SetPosition on an older label follows this value too.
    bCentered = centred;
    // The mask drops the top byte, so -1 becomes 0xFFFFFF.
    const auto rgb = static_cast<std::uint32_t>(colour) & 0xFFFFFF;

    if (MAX_FONTS < 2) {
        // An engine made for zero slots starts with an empty pool, so slot 0 is made room for
        // here.
        if (obj.empty()) obj.resize(1);
        // The field is made and added once; later calls rewrite the same one, so it is not added
        // as a child twice.
        if (!obj[0]) {
            obj[0] = std::make_unique<FontEngineObj>();
            addChild(obj[0]->str);
            bFirstTime = false;
        }
        FontEngineObj& slot = *obj[0];
        // The old rule was for the previous text and would move the new one at the next
        // FollowWindow.
        slot.follow = nullptr;
        format.font = fontChoice == 0 ? assetFontName(GARRISON_FONT, "Garrison ExtraBold Sans BOLD")
                                      : assetFontName(BACCARAT_FONT, "BaccaratUpright Regular");
        format.color = rgb;
        format.size = size;
        kit::TextField& f = *slot.str;
        f.setDefaultTextFormat(format);
        f.setAutoSize("left");
        f.setText("");
        slot.size = size;
        f.setText(text);
        slot.bFade = fade;
        slot.fadeDelayMS = fadeDelay;
        slot.color = colour;
        f.setEmbedFonts(true);
        // Comes after the text and format, because centring needs the final width.
        place(slot, x, y);
        slot.startTime = double(kit::Scheduler::instance().wallClockMs());
        return 0;
    }

    int free = -1;
    for (int i = 0; i < MAX_FONTS; ++i)
        if (!exists(i)) {
            free = i;
            break;
        }
    if (free < 0) return -1;
    // The pool is a public member and may be shorter than MAX_FONTS; exists() reports the absent
    // entries as free.
    if (obj.size() <= std::size_t(free)) obj.resize(std::size_t(free) + 1);
    obj[std::size_t(free)] = std::make_unique<FontEngineObj>();
    FontEngineObj& slot = *obj[std::size_t(free)];
    kit::TextField& f = *slot.str;
    f.setAutoSize("left");
    slot.size = size;
    f.setText(text);
    slot.bFade = fade;
    slot.fadeDelayMS = fadeDelay;
    slot.color = colour;
    // Measured before the format is applied: the label is centred by its text in the
    // field's initial face, as these labels always have been.
    place(slot, x, y);
    format.font = MULTI_SLOT_FONT;
    f.setEmbedFonts(false);
    format.color = rgb;
    format.size = size;
    f.setTextFormat(format);
    slot.startTime = double(kit::Scheduler::instance().wallClockMs());
    addChild(slot.str);
    return free;
}

bool FontEngine::Update(const std::string& text, int index) {
    kit::TextField* f = field(index);
    if (!f) return false;
    // The kit sets new text in the field's default format; a multi-slot label carries its
    // format on the text itself, so it is put back to keep the label's look.
    const bool hadText = f->length() > 0;
    // Read before the text is replaced, and only from a field with characters, since an empty one
    // has no applied format to save.
    const kit::TextFormat applied = hadText ? f->getTextFormat() : kit::TextFormat{};
    f->setText(text);
    if (hadText && f->length() > 0) f->setTextFormat(applied);
    return true;
}

// Measures the label again, so calling this after Update recentres a text whose width has changed.
void FontEngine::SetPosition(double x, double y, int index) {
    if (exists(index)) place(*obj[std::size_t(index)], x, y);
}

void FontEngine::SetFontSize(int size, int index) {
    kit::TextField* f = field(index);
    if (!f) return;
    format.size = size;
    f->setTextFormat(format);
}

void FontEngine::KeepInside(int index, double left, double top, double right, double bottom) {
    kit::TextField* f = field(index);
    if (!f) return;
    // Bounds are taken in the engine's own space, the one the limits are given in.
    const kit::Rectangle r = f->getBounds(this);
    double dx = 0, dy = 0;
    if (r.x + r.width > right) dx = right - (r.x + r.width);
    // The left edge is checked last and so prevails for a label that is too wide. With limits 0 to
    // 200, a label 50 wide at 180 only needs dx -30 and ends at 150.
    if (r.x + dx < left) dx = left - r.x;
    if (r.y + r.height > bottom) dy = bottom - (r.y + r.height);
    if (r.y + dy < top) dy = top - r.y;
    // Moves the field directly, not through place, which would overwrite the anchor.
    f->setX(f->x() + dx);
    f->setY(f->y() + dy);
}

void FontEngine::Follow(int index, FontEngineObj::Rule rule) {
    if (exists(index)) obj[std::size_t(index)]->follow = std::move(rule);
}

void FontEngine::FollowWindow(const Geometry& geometry) {
    for (int i = 0; i < MAX_FONTS; ++i) {
        if (!exists(i)) continue;
        FontEngineObj& slot = *obj[std::size_t(i)];
        if (!slot.follow) continue;
        const FontEngineSpot spot = slot.follow(geometry);
        // An unchanged size skips the reformatting; the label is still placed again below.
        if (spot.size != slot.size) {
            slot.size = spot.size;
            SetFontSize(spot.size, i);
        }
        // Centred by its width at the new size.
        place(slot, spot.x, spot.y);
        // Has to follow the placing, which would otherwise undo the shift.
        if (const auto& r = spot.inside) KeepInside(i, r->x, r->y, r->x + r->width, r->y + r->height);
    }
}

void FontEngine::Destroy(int index) {
    if (!exists(index)) return;
    auto& slot = obj[std::size_t(index)];
    // Removes the field only while it is still this engine's child, as it may have been taken out
    // or moved elsewhere.
    if (slot->str->parent() == this) removeChild(slot->str);
    // Empties the entry but leaves the vector's length alone, so other labels keep their indexes
    // and Create can fill the gap.
    slot.reset();
}

void FontEngine::DestroyAll() {
    for (int i = 0; i < MAX_FONTS; ++i) Destroy(i);
}

void FontEngine::Process() {
    for (int i = 0; i < MAX_FONTS; ++i) {
        if (!exists(i)) continue;
        FontEngineObj& slot = *obj[std::size_t(i)];
        if (!slot.bFade) continue;
        // One branch runs per call: with a delay of 2, two calls only count down and the third is
        // the first to lower the alpha.
        if (slot.fadeDelayMS > 0)
            --slot.fadeDelayMS;
        else if (slot.str->alpha() > 0)
            slot.str->setAlpha(slot.str->alpha() - 0.02);
        else
            Destroy(i);
    }
}
