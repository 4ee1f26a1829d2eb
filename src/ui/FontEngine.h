#pragma once
// FontEngine: a pool of numbered text labels with an optional fade-out.
//
// The owner creates a label with Create, keeps the slot index it returns, and later changes
// the text (Update), moves it (SetPosition), resizes it (SetFontSize) or removes it
// (Destroy, DestroyAll). Process, run once per frame (a few owners run it from a timer),
// counts down the fade delay of fading labels, then lowers their alpha by 0.02 a call and
// removes them once invisible: a label with delay d stays opaque for d calls, fades over the
// next 50 and is gone on the call after.
//
// Two modes, fixed by the slot count:
//  - one slot (MAX_FONTS below 2): every Create reuses slot 0 and returns 0; the text is in
//    one of the two asset fonts (font choice 0 or any other value);
//  - several slots: each Create takes the lowest free slot (-1 when all are taken) and the
//    text is in the device font "Arial Bold".
// The engine takes no mouse input. Its glow settings are kept but attached to nothing, so
// labels carry no outline: the table's labels have always been drawn plain.
//
// Who calls it: the play controller (its status lines and the name labels), the table layer,
// the table-screen controller and many dialogs; each engine is a child of its owner.
#include "kit/BitmapFilter.h"
#include "kit/Geom.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"
#include "kit/TextFormat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct Geometry;

// Where a label stands (the point it is placed at, before any centring) and its size of letter;
// with `inside`, it is then moved by the least that keeps it whole in that box (KeepInside).
struct FontEngineSpot {
    double x = 0, y = 0;
    int size = 0;
    std::optional<kit::Rectangle> inside = std::nullopt;
};

// One slot of a FontEngine.
struct FontEngineObj {
    FontEngineObj();

    bool bFade = false;
    std::shared_ptr<kit::TextField> str;
    int fadeDelayMS = 0;      // calls of Process before the fade starts (not milliseconds)
    double startTime = 0;     // wall-clock ms at creation; kept for diagnostics
    int size = 0;
    std::int32_t color = 0;   // 0xRRGGBB
    bool status = false;      // never set by the engine
    // The point the label was last placed at (Create, SetPosition), before any centring: an
    // owner that lays its labels out again finds them by it.
    double anchorX = 0, anchorY = 0;
    // Where the label stands in a window laid out as `geometry` is, for a label whose place and
    // size come from the window: one that shows for a while, or until an event, over a screen
    // that may be resized meanwhile. FollowWindow puts it there, as a label made in that window.
    // Empty: the label stays where its owner put it. A new text in the slot drops it.
    using Rule = std::function<FontEngineSpot(const Geometry& geometry)>;
    Rule follow;
};

class FontEngine : public kit::Sprite {
public:
    static inline const std::string GARRISON_FONT = "fonts/GarrisonBD.ttf";
    static inline const std::string BACCARAT_FONT = "fonts/BaccaratUpright Regular.ttf";
    static inline const std::string MULTI_SLOT_FONT = "Arial Bold";

    // `owner` is kept only for reference; it may be null.
    explicit FontEngine(const void* owner = nullptr, int maxFonts = 1);
    static std::shared_ptr<FontEngine> create(const void* owner = nullptr, int maxFonts = 1) {
        return std::make_shared<FontEngine>(owner, maxFonts);
    }

    // Returns the slot index, or -1 when a multi-slot engine is full. The sixth, seventh and
    // fourteenth arguments are accepted and ignored, as callers have always passed them.
    int Create(double x, double y, const std::string& text, int size, std::int32_t colour,
               double unused1 = 0, double unused2 = 0, bool fade = false, int fadeDelay = 0,
               bool centred = false, double glowBlur = 2, double glowStrength = 15,
               std::int32_t glowColour = 0, bool unused3 = false, int fontChoice = 0);
    // False (and nothing changes) when the slot does not exist. Only the text changes.
    bool Update(const std::string& text, int index);
    void SetPosition(double x, double y, int index);
    void SetFontSize(int size, int index);
    // Moves the slot's label by the least that puts its whole box inside the rectangle from
    // (left, top) to (right, bottom), in this engine's coordinates; a label larger than the
    // rectangle keeps its left or top edge on it. The anchor stays the point it was placed at.
    void KeepInside(int index, double left, double top, double right, double bottom);
    // The label of the slot takes `rule` (see FontEngineObj::follow); it is not moved now.
    void Follow(int index, FontEngineObj::Rule rule);
    // Every label that has a rule is sized and placed by it for `geometry`: a window laid out
    // anew leaves each where a label made in it stands. Its text, colour and fade stay.
    void FollowWindow(const Geometry& geometry);
    void Destroy(int index = 0);
    void DestroyAll();
    void Process();

    // The slot's text field, or null when the slot does not exist.
    kit::TextField* field(int index) const;
    // Whether index names an occupied slot (negative indexes never do).
    bool exists(int index) const;

    std::vector<std::unique_ptr<FontEngineObj>> obj;  // null entries are empty slots
    const void* MyApp = nullptr;
    int MAX_FONTS = 1;
    std::shared_ptr<kit::GlowFilter> outline;
    std::vector<std::shared_ptr<kit::BitmapFilter>> filterArray;
    kit::TextFormat format;  // shared by every slot, rewritten by Create and SetFontSize
    bool bFirstTime = true;
    bool bCentered = false;  // the centring of the most recent Create; SetPosition uses it

private:
    // The font name of an asset font, or its documented name when the store lacks it.
    static std::string assetFontName(const std::string& id, const std::string& fallback);
    // Puts the slot's label at (x, y), centred there when the engine centres, and keeps the
    // point as its anchor.
    void place(FontEngineObj& slot, double x, double y) const;
};
