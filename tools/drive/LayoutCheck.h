#pragma once
// LayoutCheck: walks what the stage shows and says where a screen has come apart, so a
// script can look at every screen at every window size without pixels or eyes.
//
// A walk takes the visible display list (an invisible or fully transparent ancestor hides
// its subtree; a mask clips its subtree's boxes) and keeps its widgets: the text fields and
// the objects that take the pointer (mouse-enabled, with pointer listeners or buttonMode,
// reached through ancestors that pass the pointer on, and input fields). The check then finds
//  - a text field whose laid-out text does not fit its box (gutters included; a wrapping
//    field only in height, and not while it is scrolled down: its lines scroll);
//  - a button or text field lying partly outside the window;
//  - two pointer widgets overlapping where neither holds the other, unless the upper lies in
//    an opened dialog that is itself above the lower (the dialog covers what is under it);
//    likewise a text's lines under a pointer widget or under another text's lines (a label
//    drawn over its button is the button's face);
//  - a widget over a pocket of the table: a ball dropping there must show (the game's own
//    placements on the rails are on the allow-list; an opened dialog covers the table);
//  - a widget over a part of a picture that must show whole (the title picture's lettering),
//    on the same terms;
// and, comparing two walks of one screen (before and after a resize round trip),
//  - a widget whose box moved or changed size, or that shows in one walk only (unless the
//    rules call it transient: a chat line comes and goes on its own).
// Findings a screen has on purpose are on the allow-list in LayoutCheck.cpp, each with its
// reason; they are reported as allowed and fail nothing.
// The opposite list, of what must stay clear, names pairs no rule above excuses: the lower
// shows whole wherever the upper is drawn, wholly on it or as an opened dialog over it. The
// walk keeps the pictures that list names (the stake's coin, the banners, the store's item
// pictures) as widgets too. A
// pair guards nothing on a screen that lacks either of its widgets, so a walk also tells which
// pairs it met whole (pairsMet): a pair no walk of a road meets names widgets that are gone.
//
// Objects are named by their name path, as scripts name them (WidgetPath.h): the names of
// their named ancestors and their own, with the class and the text of an unnamed one. Two
// walks pair objects by a fuller key that also counts unnamed objects' places.
#include "kit/Geom.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kit {
class DisplayObject;
class Stage;
}

namespace layoutcheck {

// A pair that must stay clear: a widget whose path holds `lower` and a widget drawn after it,
// or an opened dialog drawn over it, whose path holds `upper` may not overlap at all.
struct KeepClear {
    std::string lower, upper;
    std::string reason;
};
// The game's pairs (LayoutCheck.cpp).
const std::vector<KeepClear>& keptClear();

// A pocket of the table on the stage: the circle a ball drops through.
struct Pocket {
    std::string name;
    kit::Point centre;
    double radius = 0;
};

// A part of a picture on the stage that no widget may lie over (the title's lettering): the
// picture is no widget, so only the game can say where its parts lie.
struct Artwork {
    std::string name;
    kit::Rectangle box;
};

// What the game knows and the kit does not: which objects are opened dialogs, which come and
// go by themselves, where the table's pockets lie and what of its pictures must show.
struct Rules {
    std::function<bool(const kit::DisplayObject&)> isDialog;
    std::function<bool(const kit::DisplayObject&)> isTransient;
    // What moves by itself (a bobbing marker, a history's thumb): no round trip compares it.
    std::function<bool(const kit::DisplayObject&)> movesByItself;
    // The pockets of the table shown, none off the table screen.
    std::function<std::vector<Pocket>()> pockets;
    // The parts of the pictures shown that must show whole; none where no such picture shows.
    std::function<std::vector<Artwork>()> artwork;
    // What the game shows in its own coordinates (the balls on the table), as one number: a
    // resize never changes it, so two walks where it differs show the game's doing.
    std::function<std::uint64_t()> world;
    // The pairs that must stay clear; the game's unless a walk is given others.
    std::vector<KeepClear> keepClear = keptClear();
};

struct Widget {
    std::string key;     // pairs the same object across walks
    std::string path;    // for people: the name path, the class and text of an unnamed one
    kit::Rectangle box;  // on the stage, clipped by masks
    kit::Rectangle ink;  // what overlaps count: a text's lines, a pointer widget's box
    // A text of several lines: each shown line's own box, so a text beside a short line and
    // above a longer one is not taken to lie on the field's text.
    std::vector<kit::Rectangle> lines;
    bool pointer = false;    // takes the pointer
    bool text = false;       // a text field with text
    bool picture = false;    // a picture a pair that must stay clear names
    bool transient = false;
    bool moving = false;     // it moves by itself, so no round trip compares it
    int dialog = -1;         // the opened dialog it lies in (its order in `dialogs`), or -1
    int order = 0;           // drawing order: higher is drawn later, above
    // Text fields: the box against the text (local units), and how the field scrolls.
    double fieldWidth = 0, fieldHeight = 0, textWidth = 0, textHeight = 0;
    bool wordWrap = false, input = false, scrolled = false;
};

struct Walk {
    int stageWidth = 0, stageHeight = 0;
    std::vector<Widget> widgets;
    // The opened dialogs: each one's drawing order and the drawing order after its subtree.
    struct Dialog {
        std::string path;
        int first = 0, last = 0;
        kit::Rectangle box;  // what it shows on the stage
    };
    std::vector<Dialog> dialogs;
    std::vector<KeepClear> keepClear;  // the rules' pairs, for the check
    std::vector<Pocket> pockets;
    std::vector<Artwork> artwork;
    std::uint64_t world = 0;  // Rules::world at the walk
};

struct Finding {
    enum class Kind { TextCut, Outside, Overlap, TextOverlap, OverPocket, OverArtwork, Moved, OnlyBefore, OnlyAfter };
    Kind kind = Kind::TextCut;
    std::string key;           // a's key
    std::string a, b;          // the widgets' paths (b for overlaps only: a under b; the pocket's or artwork's name over one)
    kit::Rectangle boxA, boxB;  // Moved: before and after
    std::string detail;        // the text's size against the box, say, or why a pair must stay clear
    std::string allowedBecause;  // empty unless the allow-list holds it
    double share = 0;            // over a pocket: the share of the pocket it hides, 0 to 1
    std::string keyB = {};       // b's key, for an overlap of two widgets
};

Walk walk(kit::Stage& stage, const Rules& rules);
// The findings of one walk, and of a walk against an earlier walk of the same screen.
std::vector<Finding> check(const Walk& w);
// A widget moved when a side of its box moved by more than `slack`. With `opened`, `before`
// is a window opened at the size `after` was resized to (the oracle of a resized window): its
// unnamed widgets may have been made in another order, so a widget pairs by its path where
// that names one widget in each walk, and a text also moved when its lines did (a text set
// at another size in a box of the same place).
std::vector<Finding> compare(const Walk& before, const Walk& after, double slack = 0.5, bool opened = false);
// The pairs of the walk's rules whose two widgets it met: a widget whose path holds the lower,
// and another widget or an opened dialog whose path holds the upper.
std::vector<KeepClear> pairsMet(const Walk& w);
// Marks the findings the allow-list holds for the screen named `screen`. `pockets` are the
// walk's: an entry for a ball at a pocket's mouth holds a ball that lies at one only.
void applyAllowList(std::vector<Finding>& findings, const std::string& screen, const std::vector<Pocket>& pockets = {});

// One line per finding, and a walk as text (a line per widget), for logs and files.
std::string describe(const Finding& f);
std::string describe(const Walk& w);
std::string describe(const KeepClear& k);
// Changes whenever a widget's box or the set of widgets changes: a screen has settled when
// this stays the same from frame to frame.
std::size_t signature(const Walk& w);

} // namespace layoutcheck
