// LayoutCheck
//
//  1. the allow-list
//  2. the walk
//  3. one walk's findings
//  4. two walks compared
//  5. text for logs
#include "LayoutCheck.h"

#include "kit/Bitmap.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Event.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/TextField.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <typeinfo>

namespace layoutcheck {

// -- 1. the allow-list ----------------------------------------------------------------------------

namespace {

// A finding a screen has on purpose. Paths match when the widget's path holds the text
// (either order for an overlap); an empty screen matches every screen. Over a pocket, `b` is
// the pocket's name (empty: any pocket), and the widget may hide up to `upTo` of it: what the
// 950x700 layout hides there, so a widget that grows over the pocket at another size is found.
// With `atPocket`, an overlap is held only where the ball in it (the widget whose path holds
// "ball_spr") reaches into a pocket's circle: a ball in a pocket's mouth, not one a resize put
// anywhere else.
struct Allowed {
    Finding::Kind kind;
    const char* screen;
    const char* a;
    const char* b;
    const char* reason;
    double upTo = 1;
    bool atPocket = false;
};

constexpr Allowed kAllowed[] = {
    // The call-shot markers take presses on a circle of radius 25 centred on each pocket's
    // screen centre, drawn at alpha 0.01 ("practically invisible but it takes mouse presses"):
    // the pockets lie on the cloth's edge, so each circle reaches past the cloth (and, at the
    // window's edge, past the window), under the widgets on the rail by the pockets, which take
    // a press first: each such widget by name, so one that moves onto a marker elsewhere is
    // found. An empty path matches any widget.
    {Finding::Kind::Outside, "", "drawTable/(CCallShotPocket)", "",
     "a call-shot marker's press circle is centred on its pocket, on the window's edge"},
    {Finding::Kind::Overlap, "", "drawTable/(CCallShotPocket)", "gameCtrl/(CRender3D)",
     "a call-shot marker's press circle is centred on its pocket, on the cloth's edge the 3D view takes presses on"},
    {Finding::Kind::Overlap, "", "drawTable/(CCallShotPocket)", "gameCtrl/upsize_spr",
     "a call-shot marker's press circle reaches the player-list button on the bottom right corner of the rail"},
    {Finding::Kind::Overlap, "", "drawTable/(CCallShotPocket)", "drawTable/cross_spr",
     "a call-shot marker's press circle reaches the exit cross on the top right corner of the rail"},
    {Finding::Kind::Overlap, "", "drawTable/(CCallShotPocket)", "drawTable/options_spr",
     "a call-shot marker's press circle reaches the set-up button on the rail by its pocket"},
    {Finding::Kind::Overlap, "", "drawTable/(CCallShotPocket)", "gameCtrl/drawTable/(Sprite)",
     "a call-shot marker's press circle reaches the chat button (a sprite with no name) on the left rail"},
    {Finding::Kind::Overlap, "", "drawTable/(CCallShotPocket)", "BallStats)",
     "a call-shot marker's press circle reaches the potted-ball board on the rail beside its pocket"},
    {Finding::Kind::Overlap, "", "drawTable/(CCallShotPocket)", "gameCtrl/(CPowerBar)",
     "a call-shot marker's press circle reaches the power bar's all but transparent hit area by the bottom right pocket"},
    {Finding::Kind::Overlap, "", "drawTable/(CCallShotPocket)", "commonCtrl/screenDisplay/",
     "a call-shot marker's press circle reaches the full-screen icon in the window's top left corner"},
    {Finding::Kind::Overlap, "", "drawTable/(CCallShotPocket)", "gamesremaining/sendinvites_spr",
     "a call-shot marker's press circle reaches Send Invites on the right rail below the top right corner"},
    {Finding::Kind::Overlap, "", "drawTable/(CCallShotPocket)", "shopDlg/tab_spr",
     "a call-shot marker's press circle reaches the store's tab, which hangs over the top rail beside the middle pocket"},
    // A ball at rest by a pocket lies over the marker's circle and takes a press first; a ball
    // a resize left off the cloth is found by the 3D view's entry below.
    {Finding::Kind::Overlap, "", "drawTable/(CCallShotPocket)", "gameCtrl/ball_spr",
     "a call-shot marker's all but transparent press circle reaches a ball at rest by its pocket"},
    // The level bar's text is centred on the bottom rail, over the middle pocket: the circle
    // there lies over it, and the text shows through the all but transparent circle.
    {Finding::Kind::TextOverlap, "", " XP\"", "drawTable/(CCallShotPocket)",
     "a call-shot marker's press circle is all but transparent; the level bar's text on the rail shows through it"},
    // A ball rests on a pocket's lip or in its mouth, and each call-shot marker is centred on
    // its pocket: neither hides a pocket from the player.
    {Finding::Kind::OverPocket, "", "gameCtrl/ball_spr", "", "a ball may rest on a pocket's lip or in its mouth"},
    {Finding::Kind::OverPocket, "", "drawTable/(CCallShotPocket)", "", "a call-shot marker is centred on its pocket"},
    {Finding::Kind::OverPocket, "", "gameCtrl/(CRender3D)", "", "the 3D view draws the table itself, its pockets and balls"},
    // What the table screen places on its rails over a pocket's edge at 950x700, each up to
    // the share it hides in a window opened at any of the sizes walked (the table grows with
    // the window's height, the rail's widgets with its width): more is a widget that did not
    // follow the window.
    {Finding::Kind::OverPocket, "", "commonCtrl/screenDisplay/(Sprite)", "top left",
     "the full-screen icon sits in the window's top left corner, over the pocket's outer edge", 0.56},
    {Finding::Kind::OverPocket, "", "drawTable/cross_spr", "top right",
     "the table's exit cross sits on the top right corner of the rail", 0.80},
    {Finding::Kind::OverPocket, "", "gamesremaining/(TextField)", "top right",
     "the remaining games' count stands on the right rail below the corner", 0.05},
    {Finding::Kind::OverPocket, "", "gameCtrl/upsize_spr", "bottom right",
     "the player-list button sits on the bottom right corner of the rail", 0.62},
    {Finding::Kind::OverPocket, "", "gameCtrl/(CPowerBar)", "bottom right",
     "the power bar's all but transparent hit area ends at the pocket's edge", 0.05},
    {Finding::Kind::OverPocket, "", " XP\"", "bottom middle",
     "the level bar's text is centred on the bottom rail, over the middle pocket's outer half", 0.65},
    // The run-outs board's title is placed at y = -1 of the board, which lies on the window's
    // top edge: a pixel of its gutter, no glyph, lies above the window.
    {Finding::Kind::Outside, "", "lobbyCtrl/(TextField) \"Daily Runouts Leaderboard\"", "",
     "the leaderboard's title sits at y = -1 of its board, on the window's top edge"},
    // The fine tuner is centred where the second press set the shot, on the cloth by the cue
    // ball, where the aiming's own help texts show for a while: each by its words, so any other
    // widget or text it lies on is found. (Its parts have no names: their keys hold its class.)
    {Finding::Kind::TextOverlap, "", "DrawAimFineTuner#", "\"Right Click to Cancel\"",
     "the fine tuner is centred where the shot was set, by the cue ball, beside the aiming's help text there"},
    {Finding::Kind::TextOverlap, "", "DrawAimFineTuner#", "\"Click again to Set Shot\"",
     "the fine tuner is centred where the shot was set, by the cue ball, beside the aiming's help text there"},
    {Finding::Kind::TextOverlap, "", "DrawAimFineTuner#", "\"Adjust Shot\"",
     "the fine tuner's own help text is placed beside it"},
    // The shot is set by the cue ball, so the balls about it lie under the fine tuner, and so does
    // the cue's power text, which stands at the cue's end beside it; set by a ball near the top
    // cushion, it reaches up the rail to the store's tab. Nothing else may lie there.
    {Finding::Kind::Overlap, "", "DrawAimFineTuner#", "gameCtrl/ball_spr",
     "the fine tuner is centred where the shot was set, by the cue ball, among the balls about it"},
    {Finding::Kind::TextOverlap, "", "DrawAimFineTuner#", "%\"",
     "the fine tuner is centred where the shot was set, beside the cue's power text at the cue's end"},
    {Finding::Kind::Overlap, "", "DrawAimFineTuner#", "gameCtrl/shopDlg/tab_spr",
     "the fine tuner, set by a ball near the top cushion, reaches up the rail under the store's tab"},
    // The bet award glides from the bet tab to the winner's name over whatever lies between,
    // and goes.
    {Finding::Kind::Overlap, "", "commonCtrl/betAward", "", "the bet award glides over the table to the winner's name"},
    {Finding::Kind::TextOverlap, "", "commonCtrl/betAward", "", "the bet award glides over the table to the winner's name"},
    // A ball at rest in a pocket's mouth reaches past the cloth onto the rail, under what the
    // game places on the rail there. Only there: a ball a resize left anywhere else that reaches
    // past the cloth is found.
    {Finding::Kind::Overlap, "", "gameCtrl/(CRender3D)", "gameCtrl/ball_spr",
     "a ball at rest in a pocket's mouth reaches past the cloth the 3D view draws", 1, true},
    {Finding::Kind::TextOverlap, "", " XP\"", "gameCtrl/ball_spr",
     "a ball at rest in the bottom middle pocket's mouth lies over the level bar's text centred on the rail there"},
    {Finding::Kind::Overlap, "", "drawTable/cross_spr", "gameCtrl/ball_spr",
     "a ball at rest in the top right pocket's mouth lies under the exit cross on the rail's corner"},
};

bool holds(const std::string& path, const char* part) { return path.find(part) != std::string::npos; }
bool holds(const std::string& path, const std::string& part) { return path.find(part) != std::string::npos; }

} // namespace

// What must stay clear whatever else the check excuses (a widget wholly on another, an opened
// dialog over what it covers).
const std::vector<KeepClear>& keptClear() {
    static const std::vector<KeepClear> pairs = {
        // The stake at a table, its coin and the amount under it, stands left of the Bet button.
        {"betDisp/(Bitmap)", "betDisp/betButton", "the stake's coin stands beside the Bet button"},
        {"betDisp/(TextField) \"$", "betDisp/betButton", "the stake's amount stands beside the Bet button"},
        // The lobby's banners fill the profile panel's free part, above its rankings button.
        {"banners/(Bitmap)", "rankings_spr", "the banners stand above the rankings button"},
        // The sit question is asked over the table, whose racks texts on the bottom rail tell
        // the race the player sits down to.
        {"drawTable/(TextField) \"win ", "joinTableDlg", "the sit question stands above the racks texts"},
        // The open store's pages (each one's name, picture, arrows and button) and what the
        // table shows before a start: the game's buttons, Stand, its status and the level bar's
        // text.
        // The pages' translucent panel may lie over them; the pages themselves may not.
        {"gameButtons/", "_cueChanger/", "the game's buttons stand clear of the store's cue page"},
        {"gameButtons/", "_clothChanger/", "the game's buttons stand clear of the store's cloth page"},
        {"TableInfoText/", "_cueChanger/", "the table's status stands clear of the store's cue page"},
        {"TableInfoText/", "_clothChanger/", "the table's status stands clear of the store's cloth page"},
        {"standButton", "_cueChanger/", "Stand stands clear of the store's cue page"},
        {"standButton", "_clothChanger/", "Stand stands clear of the store's cloth page"},
        {" XP\"", "_cueChanger/", "the level bar's text stands clear of the store's cue page"},
        {" XP\"", "_clothChanger/", "the level bar's text stands clear of the store's cloth page"},
        // The second centre line ("... has just clicked Start") while it shows.
        {"TableInfoTextSub/", "_cueChanger/", "the table's second line stands clear of the store's cue page"},
        {"TableInfoTextSub/", "_clothChanger/", "the table's second line stands clear of the store's cloth page"},
        // The buttons in the table's top corners: the invitations panel's Send Invites and
        // the player-list button.
        {"sendinvites_spr", "_cueChanger/", "Send Invites stands clear of the store's cue page"},
        {"sendinvites_spr", "_clothChanger/", "Send Invites stands clear of the store's cloth page"},
        {"upsize_spr", "_cueChanger/", "the player-list button stands clear of the store's cue page"},
        {"upsize_spr", "_clothChanger/", "the player-list button stands clear of the store's cloth page"},
    };
    return pairs;
}

namespace {

// Whether the ball of an overlap reaches into a pocket's circle.
bool ballAtPocket(const Finding& f, const std::vector<Pocket>& pockets) {
    const kit::Rectangle* ball = holds(f.a, "ball_spr") ? &f.boxA : holds(f.b, "ball_spr") ? &f.boxB : nullptr;
    return ball && std::any_of(pockets.begin(), pockets.end(), [ball](const Pocket& p) {
               const double nx = std::clamp(p.centre.x, ball->x, ball->right());
               const double ny = std::clamp(p.centre.y, ball->y, ball->bottom());
               return std::hypot(p.centre.x - nx, p.centre.y - ny) < p.radius;
           });
}

} // namespace

void applyAllowList(std::vector<Finding>& findings, const std::string& screen, const std::vector<Pocket>& pockets) {
    for (Finding& f : findings)
        for (const Allowed& e : kAllowed) {
            if (e.kind != f.kind || (*e.screen && screen != e.screen)) continue;
            if (e.atPocket && !ballAtPocket(f, pockets)) continue;
            const bool pair = f.kind == Finding::Kind::Overlap || f.kind == Finding::Kind::TextOverlap;
            // A widget is named by its path or by its key, which also names its unnamed
            // ancestors' classes (a part of the fine tuner has no name of its own).
            const auto a = [&f](const char* part) { return holds(f.a, part) || holds(f.key, part); };
            const auto b = [&f](const char* part) { return holds(f.b, part) || (!f.keyB.empty() && holds(f.keyB, part)); };
            // Over a pocket: the widget, and the pocket's name unless the entry holds any.
            const bool match = pair ? (a(e.a) && b(e.b)) || (a(e.b) && b(e.a))
                                    : a(e.a) && (f.kind != Finding::Kind::OverPocket || (holds(f.b, e.b) && f.share <= e.upTo));
            if (match) {
                f.allowedBecause = e.reason;
                break;
            }
        }
}

// -- 2. the walk ----------------------------------------------------------------------------------

namespace {

// Less than a pixel is rounding, not a fault: fields are placed at fractional scales.
constexpr double kSlack = 0.5;
constexpr double kTextSlack = 1.5;

// Where a field's lines lie on the stage: from the leftmost line's start to the rightmost
// line's end, and from the top gutter down the lines' height, within the box.
kit::Rectangle linesOnStage(const kit::TextField& f, const kit::Rectangle& box) {
    const int lines = std::min(f.numLines(), 500);
    double left = f.boxWidth(), right = 0;
    for (int i = 0; i < lines; ++i) {
        const kit::TextLineMetrics m = f.getLineMetrics(i);
        left = std::min(left, m.x);
        right = std::max(right, m.x + m.width);
    }
    right = std::min(right, f.boxWidth() - 2);
    const double bottom = 2 + std::min(f.textHeight(), f.boxHeight() - 4);
    if (right <= left || bottom <= 2) return {};
    return f.concatenatedMatrix().transformBounds({left, 2, right - left, bottom - 2}).rect().intersection(box);
}

// Each shown line of a field of several lines on the stage, from the first line scrolled to,
// while the lines start inside the box.
std::vector<kit::Rectangle> eachLineOnStage(const kit::TextField& f, const kit::Rectangle& box) {
    std::vector<kit::Rectangle> out;
    const int lines = std::min(f.numLines(), 500);
    if (lines < 2) return out;
    double top = 2;
    for (int i = std::max(0, f.scrollV() - 1); i < lines && top < f.boxHeight() - 2; ++i) {
        const kit::TextLineMetrics m = f.getLineMetrics(i);
        const double right = std::min(m.x + m.width, f.boxWidth() - 2);
        const double bottom = std::min(top + m.height, f.boxHeight() - 2);
        if (right > m.x && bottom > top) {
            const kit::Rectangle r =
                f.concatenatedMatrix().transformBounds({m.x, top, right - m.x, bottom - top}).rect().intersection(box);
            if (!r.isEmpty()) out.push_back(r);
        }
        top += m.height;
    }
    return out;
}

std::string className(const kit::DisplayObject& o) {
    const char* mangled = typeid(o).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    if (name.rfind("kit::", 0) == 0) name = name.substr(5);
    return name;
}

bool takesPointer(const kit::DisplayObject& o) {
    if (!o.isInteractive()) return false;
    const auto& io = static_cast<const kit::InteractiveObject&>(o);
    if (!io.mouseEnabled()) return false;
    if (const auto* tf = dynamic_cast<const kit::TextField*>(&o); tf && tf->type() == "input") return true;
    if (const auto* sprite = dynamic_cast<const kit::Sprite*>(&o); sprite && sprite->buttonMode()) return true;
    using E = kit::MouseEvent;
    for (const char* type : {E::CLICK, E::DOUBLE_CLICK, E::MOUSE_DOWN, E::MOUSE_UP, E::MOUSE_OVER, E::ROLL_OVER,
                             E::RIGHT_MOUSE_DOWN, E::RIGHT_MOUSE_UP})
        if (o.hasEventListener(type)) return true;
    return false;
}

std::string shortText(const std::string& text) {
    std::string t;
    for (char c : text) t += c == '\n' || c == '\r' ? ' ' : c;
    if (t.size() > 40) t = t.substr(0, 37) + "...";
    return t;
}

struct Walker {
    const Rules& rules;
    Walk& out;
    int order = 0;

    // Returns the box the subtree shows on the stage: what it draws, clipped by masks. Hidden
    // parts do not count (the kit's bounds hold invisible children, as a closed menu's).
    kit::BoundsBox visit(const kit::DisplayObject& o, const kit::Stage& stage, std::optional<kit::Rectangle> clip,
                         bool pointerPasses, int dialog, bool transient, bool moving, const std::string& named,
                         const std::string& key) {
        if (!o.visible() || o.alpha() <= 0 || o.isMask()) return {};
        if (const auto mask = o.mask()) {
            const kit::Rectangle m = mask->getBounds(&stage);
            clip = clip ? clip->intersection(m) : m;
        }
        const int mine = order++;
        if (dialog < 0 && rules.isDialog && rules.isDialog(o)) {
            dialog = static_cast<int>(out.dialogs.size());
            out.dialogs.push_back({named.empty() ? className(o) : named, mine, mine, {}});
        }
        transient = transient || (rules.isTransient && rules.isTransient(o));
        moving = moving || (rules.movesByItself && rules.movesByItself(o));

        kit::BoundsBox shown;
        const kit::BoundsBox own = o.contentBounds();
        if (!own.empty) shown.add(o.concatenatedMatrix().transformBounds(own.rect()));
        if (const auto* c = dynamic_cast<const kit::DisplayObjectContainer*>(&o)) {
            // A container that keeps its children's hits takes the pointer for them.
            const bool passes = pointerPasses && c->mouseChildren();
            for (int i = 0; i < c->numChildren(); ++i) {
                const auto child = c->getChildAt(i);
                if (!child) continue;
                const std::string childNamed =
                    child->name().empty() ? named : (named.empty() ? child->name() : named + "/" + child->name());
                const std::string childKey =
                    key + "/" + (child->name().empty() ? className(*child) + "#" + std::to_string(i) : child->name());
                shown.add(visit(*child, stage, clip, passes, dialog, transient, moving, childNamed, childKey));
            }
        }
        kit::Rectangle box = shown.rect();
        if (clip) box = box.intersection(*clip);
        if (dialog >= 0 && out.dialogs[static_cast<std::size_t>(dialog)].first == mine) {
            out.dialogs[static_cast<std::size_t>(dialog)].last = order;
            out.dialogs[static_cast<std::size_t>(dialog)].box = box;
        }
        if (box.isEmpty()) return {};

        const auto* field = dynamic_cast<const kit::TextField*>(&o);
        const bool pointer = pointerPasses && &o != &stage && takesPointer(o);
        const bool text = field && !field->text().empty();
        std::string path = named;
        if (o.name().empty()) path += (named.empty() ? "" : "/") + std::string("(") + className(o) + ")";
        if (field) path += " \"" + shortText(field->text()) + "\"";
        // A picture is a widget only where a pair that must stay clear names it, on either side.
        const bool picture = !pointer && !text && dynamic_cast<const kit::Bitmap*>(&o) &&
                             std::any_of(out.keepClear.begin(), out.keepClear.end(), [&path](const KeepClear& k) {
                                 return holds(path, k.lower) || holds(path, k.upper);
                             });
        if (pointer || text || picture) {
            Widget w;
            w.key = key;
            w.path = path;
            w.box = box;
            w.ink = pointer || !field ? box : linesOnStage(*field, box);
            if (field && !pointer) w.lines = eachLineOnStage(*field, box);
            w.pointer = pointer;
            w.text = text;
            w.picture = picture;
            w.transient = transient;
            w.moving = moving;
            w.dialog = dialog;
            w.order = mine;
            if (field) {
                w.fieldWidth = field->boxWidth();
                w.fieldHeight = field->boxHeight();
                w.textWidth = field->textWidth();
                w.textHeight = field->textHeight();
                // The empty line a final break opens shows nothing: a history whose every line
                // ends with one is whole when its last written line is.
                const std::string& t = field->text();
                if (field->numLines() > 1 && !t.empty() && (t.back() == '\n' || t.back() == '\r'))
                    w.textHeight -= field->getLineMetrics(field->numLines() - 1).height;
                w.wordWrap = field->wordWrap();
                w.input = field->type() == "input";
                w.scrolled = field->scrollV() > 1;
            }
            out.widgets.push_back(std::move(w));
        }
        kit::BoundsBox result;
        result.add(box.x, box.y);
        result.add(box.right(), box.bottom());
        return result;
    }
};

} // namespace

Walk walk(kit::Stage& stage, const Rules& rules) {
    Walk w;
    w.stageWidth = stage.stageWidth();
    w.stageHeight = stage.stageHeight();
    w.keepClear = rules.keepClear;
    if (rules.pockets) w.pockets = rules.pockets();
    if (rules.artwork) w.artwork = rules.artwork();
    if (rules.world) w.world = rules.world();
    Walker walker{rules, w};
    walker.visit(stage, stage, std::nullopt, true, -1, false, false, "", "");
    // In drawing order, lowest first.
    std::sort(w.widgets.begin(), w.widgets.end(), [](const Widget& a, const Widget& b) { return a.order < b.order; });
    return w;
}

// -- 3. one walk's findings -----------------------------------------------------------------------

namespace {

bool inside(const kit::Rectangle& box, double width, double height) {
    return box.x >= -kSlack && box.y >= -kSlack && box.right() <= width + kSlack && box.bottom() <= height + kSlack;
}

bool encloses(const kit::Rectangle& outer, const kit::Rectangle& inner) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.right() <= outer.right() + kSlack &&
           inner.bottom() <= outer.bottom() + kSlack;
}

std::string sizes(const Widget& w) {
    char text[160];
    std::snprintf(text, sizeof text, "text %.1fx%.1f in a box of %.1fx%.1f (gutters of 2)", w.textWidth, w.textHeight,
                  w.fieldWidth, w.fieldHeight);
    return text;
}

// Whether two widgets' lines (a text of one line, or a pointer widget, as its ink) overlap by
// more than the slack.
bool linesMeet(const Widget& a, const Widget& b, double slack) {
    const std::vector<kit::Rectangle> one{a.ink}, other{b.ink};
    for (const kit::Rectangle& x : a.lines.empty() ? one : a.lines)
        for (const kit::Rectangle& y : b.lines.empty() ? other : b.lines) {
            const kit::Rectangle both = x.intersection(y);
            if (both.width > slack && both.height > slack) return true;
        }
    return false;
}

const KeepClear* keepClearOf(const Walk& w, const std::string& lower, const std::string& upper) {
    for (const KeepClear& k : w.keepClear)
        if (holds(lower, k.lower) && holds(upper, k.upper)) return &k;
    return nullptr;
}

bool mustStayClear(const Walk& w, const Widget& lower, const Widget& upper) {
    return keepClearOf(w, lower.path, upper.path) != nullptr;
}

bool within(const Widget& inner, const std::string& outerKey) { return inner.key.rfind(outerKey + "/", 0) == 0; }

bool meet(const kit::Rectangle& a, const kit::Rectangle& b, double slack) {
    const kit::Rectangle both = a.intersection(b);
    return both.width > slack && both.height > slack;
}

// The pairs that must stay clear: the lower is hidden by any part of a later widget or of an
// opened dialog drawn over it, whether the upper holds it wholly or not. Told once, by the
// outermost upper widget that meets it (a button, not also its label).
void keepClearFindings(const Walk& w, std::vector<Finding>& out) {
    for (std::size_t i = 0; i < w.widgets.size(); ++i) {
        const Widget& lower = w.widgets[i];
        std::vector<int> dialogsOver;
        for (std::size_t d = 0; d < w.dialogs.size(); ++d) {
            const Walk::Dialog& dialog = w.dialogs[d];
            const KeepClear* k = keepClearOf(w, lower.path, dialog.path);
            if (!k || dialog.first <= lower.order || lower.dialog == int(d) || !meet(lower.ink, dialog.box, kSlack)) continue;
            dialogsOver.push_back(int(d));
            out.push_back({lower.text ? Finding::Kind::TextOverlap : Finding::Kind::Overlap, lower.key, lower.path,
                           dialog.path, lower.box, dialog.box, k->reason, ""});
        }
        std::vector<std::size_t> uppers;
        for (std::size_t j = i + 1; j < w.widgets.size(); ++j) {
            const Widget& upper = w.widgets[j];
            if (within(upper, lower.key) || !keepClearOf(w, lower.path, upper.path)) continue;
            if (std::find(dialogsOver.begin(), dialogsOver.end(), upper.dialog) != dialogsOver.end()) continue;
            if (std::any_of(uppers.begin(), uppers.end(), [&](std::size_t u) { return within(upper, w.widgets[u].key); }))
                continue;
            if (meet(lower.ink, upper.ink, lower.text && upper.text ? kTextSlack : kSlack)) uppers.push_back(j);
        }
        for (std::size_t j : uppers) {
            const Widget& upper = w.widgets[j];
            out.push_back({lower.text || upper.text ? Finding::Kind::TextOverlap : Finding::Kind::Overlap, lower.key,
                           lower.path, upper.path, lower.box, upper.box, keepClearOf(w, lower.path, upper.path)->reason, ""});
            out.back().keyB = upper.key;
        }
    }
}

// Whether a box covers part of a circle: its nearest point lies inside it, past the slack.
bool covers(const kit::Rectangle& box, const Pocket& p) {
    if (box.isEmpty()) return false;
    const double nx = std::clamp(p.centre.x, box.x, box.right()), ny = std::clamp(p.centre.y, box.y, box.bottom());
    return std::hypot(p.centre.x - nx, p.centre.y - ny) < p.radius - kSlack;
}

// The share of a pocket's circle that boxes hide, from a grid of points over it: the same at
// every scale for a layout that scales with the table.
double hiddenShare(const std::vector<kit::Rectangle>& boxes, const Pocket& p) {
    constexpr int kSteps = 40;
    int inCircle = 0, hidden = 0;
    for (int i = 0; i < kSteps; ++i)
        for (int j = 0; j < kSteps; ++j) {
            const double x = p.centre.x - p.radius + (i + 0.5) * 2 * p.radius / kSteps;
            const double y = p.centre.y - p.radius + (j + 0.5) * 2 * p.radius / kSteps;
            if (std::hypot(x - p.centre.x, y - p.centre.y) > p.radius) continue;
            ++inCircle;
            hidden += std::any_of(boxes.begin(), boxes.end(), [x, y](const kit::Rectangle& b) {
                return x >= b.x && x <= b.right() && y >= b.y && y <= b.bottom();
            });
        }
    return inCircle ? double(hidden) / inCircle : 0;
}

// A widget over a pocket hides a ball dropping there. An opened dialog covers the whole table
// on purpose while it is open, and what comes and goes by itself (a notice, a help text
// beside the ball) leaves the pocket again.
void pocketFindings(const Walk& w, std::vector<Finding>& out) {
    const std::size_t first = out.size();
    for (const Widget& x : w.widgets) {
        if (x.dialog >= 0 || x.transient) continue;
        const std::vector<kit::Rectangle> ink = x.lines.empty() ? std::vector<kit::Rectangle>{x.ink} : x.lines;
        for (const Pocket& p : w.pockets) {
            if (std::none_of(ink.begin(), ink.end(), [&p](const kit::Rectangle& r) { return covers(r, p); })) continue;
            const kit::Rectangle circle(p.centre.x - p.radius, p.centre.y - p.radius, 2 * p.radius, 2 * p.radius);
            const double share = hiddenShare(ink, p);
            out.push_back({Finding::Kind::OverPocket, x.key, x.path, p.name, x.box, circle,
                           "hides " + std::to_string(int(std::lround(share * 100))) + " % of it", "", share});
        }
    }
    // A panel and its tab over one pocket are one fault: the innermost widget tells it.
    const auto inner = [&out, first](const Finding& f) {
        return std::any_of(out.begin() + std::ptrdiff_t(first), out.end(), [&f](const Finding& g) {
            return g.b == f.b && g.key.rfind(f.key + "/", 0) == 0;
        });
    };
    std::vector<Finding> kept(out.begin(), out.begin() + std::ptrdiff_t(first));
    for (std::size_t i = first; i < out.size(); ++i)
        if (!inner(out[i])) kept.push_back(out[i]);
    out = std::move(kept);
}

// A widget over a part of a picture that must show (the title's lettering) hides it, on the
// terms a pocket has: an opened dialog covers the picture on purpose, and what comes and goes
// by itself leaves it again. A text is measured by its lines, a pointer widget by its box.
void artworkFindings(const Walk& w, std::vector<Finding>& out) {
    for (const Widget& x : w.widgets) {
        if (x.dialog >= 0 || x.transient) continue;
        const std::vector<kit::Rectangle> ink = x.lines.empty() ? std::vector<kit::Rectangle>{x.ink} : x.lines;
        for (const Artwork& part : w.artwork) {
            double deepest = 0;
            for (const kit::Rectangle& r : ink)
                if (meet(r, part.box, kSlack)) deepest = std::max(deepest, r.intersection(part.box).height);
            if (deepest <= 0) continue;
            char depth[64];
            std::snprintf(depth, sizeof depth, "%.1f px deep", deepest);
            out.push_back({Finding::Kind::OverArtwork, x.key, x.path, part.name, x.box, part.box, depth, ""});
        }
    }
}

} // namespace

std::vector<Finding> check(const Walk& w) {
    std::vector<Finding> out;
    for (const Widget& x : w.widgets) {
        // Typed text scrolls sideways in its line, and a history scrolled down shows its
        // latest lines on purpose.
        if (x.text && !x.input && !x.scrolled) {
            const bool wide = !x.wordWrap && x.textWidth + 4 > x.fieldWidth + kSlack;
            const bool tall = x.textHeight + 4 > x.fieldHeight + kSlack;
            if (wide || tall) out.push_back({Finding::Kind::TextCut, x.key, x.path, "", x.box, {}, sizes(x), ""});
        }
        if (!inside(x.box, w.stageWidth, w.stageHeight))
            out.push_back({Finding::Kind::Outside, x.key, x.path, "", x.box, {}, "", ""});
    }
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0; i < w.widgets.size(); ++i)
        for (std::size_t j = i + 1; j < w.widgets.size(); ++j) {
            const Widget& lower = w.widgets[i];
            const Widget& upper = w.widgets[j];
            // Pictures, and the pairs that must stay clear, are the next pass's.
            if (lower.picture || upper.picture || mustStayClear(w, lower, upper)) continue;
            // A text under or over a button, or over another text, is as hidden as a button
            // under a button; a text is measured by its lines' area, within its gutters.
            if (!(lower.pointer && upper.pointer) && !(lower.text || upper.text)) continue;
            // The walk is in drawing order, so an ancestor comes first and its subtree's keys
            // start with its own.
            if (upper.key.rfind(lower.key + "/", 0) == 0) continue;
            // A label drawn over its button is what a button is.
            if (lower.pointer && !upper.pointer) continue;
            // A widget wholly on another is placed on it (the buttons on the table's cloth,
            // the rows on a list); only a partial overlap cuts one of them.
            if (encloses(lower.box, upper.ink) || encloses(upper.box, lower.ink)) continue;
            const kit::Rectangle both = lower.ink.intersection(upper.ink);
            // Lines touch where a glyph's line box does, well before the glyphs do.
            const double slack = lower.pointer && upper.pointer ? kSlack : kTextSlack;
            if (both.width <= slack || both.height <= slack) continue;
            if (!linesMeet(lower, upper, slack)) continue;
            // An opened dialog drawn above the lower widget covers it.
            if (upper.dialog >= 0 && upper.dialog != lower.dialog &&
                w.dialogs[static_cast<std::size_t>(upper.dialog)].first > lower.order)
                continue;
            pairs.emplace_back(i, j);
        }
    // A widget over a list and over the list's row is one fault: the innermost pair tells it.
    const auto within = [&w](std::size_t inner, std::size_t outer) {
        return inner != outer && w.widgets[inner].key.rfind(w.widgets[outer].key + "/", 0) == 0;
    };
    for (const auto& [i, j] : pairs) {
        const bool finer = std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) {
            return (p.first == i && within(p.second, j)) || (p.second == j && within(p.first, i));
        });
        if (finer) continue;
        const Widget& lower = w.widgets[i];
        const Widget& upper = w.widgets[j];
        const bool texts = !(lower.pointer && upper.pointer);
        out.push_back({texts ? Finding::Kind::TextOverlap : Finding::Kind::Overlap, lower.key, lower.path, upper.path,
                       lower.box, upper.box, "", ""});
        out.back().keyB = upper.key;
    }
    keepClearFindings(w, out);
    pocketFindings(w, out);
    artworkFindings(w, out);
    return out;
}

std::vector<KeepClear> pairsMet(const Walk& w) {
    std::vector<KeepClear> met;
    for (const KeepClear& k : w.keepClear) {
        const auto lower = [&k](const Widget& x) { return holds(x.path, k.lower); };
        const auto upper = [&k](const Widget& x) { return holds(x.path, k.upper); };
        const bool dialog = std::any_of(w.dialogs.begin(), w.dialogs.end(),
                                        [&k](const Walk::Dialog& d) { return holds(d.path, k.upper); });
        if (std::any_of(w.widgets.begin(), w.widgets.end(), lower) &&
            (dialog || std::any_of(w.widgets.begin(), w.widgets.end(), upper)))
            met.push_back(k);
    }
    return met;
}

// -- 4. two walks compared ------------------------------------------------------------------------

namespace {

bool moved(const kit::Rectangle& a, const kit::Rectangle& b, double slack) {
    return std::abs(b.x - a.x) > slack || std::abs(b.y - a.y) > slack || std::abs(b.width - a.width) > slack ||
           std::abs(b.height - a.height) > slack;
}

// The text's lines of two walks of one widget, each line against its peer.
bool linesMoved(const Widget& a, const Widget& b, double slack) {
    if (a.text != b.text || a.lines.size() != b.lines.size() || moved(a.ink, b.ink, slack)) return true;
    for (std::size_t i = 0; i < a.lines.size(); ++i)
        if (moved(a.lines[i], b.lines[i], slack)) return true;
    return false;
}

} // namespace

std::vector<Finding> compare(const Walk& before, const Walk& after, double slack, bool opened) {
    std::vector<Finding> out;
    // Each widget of `before` with its peer in `after`: by key, or (a window opened afresh,
    // whose unnamed widgets may be made in another order) by path where the path names one
    // widget in each walk.
    std::map<std::string, const Widget*> byKey;
    std::map<std::string, std::vector<const Widget*>> byPathBefore, byPathAfter;
    for (const Widget& x : after.widgets) {
        byKey.emplace(x.key, &x);
        byPathAfter[x.path].push_back(&x);
    }
    for (const Widget& x : before.widgets) byPathBefore[x.path].push_back(&x);
    const auto peerOf = [&](const Widget& x) -> const Widget* {
        if (opened) {
            const auto& mine = byPathBefore[x.path];
            const auto it = byPathAfter.find(x.path);
            if (mine.size() == 1 && it != byPathAfter.end() && it->second.size() == 1) return it->second.front();
        }
        const auto it = byKey.find(x.key);
        return it == byKey.end() ? nullptr : it->second;
    };
    std::map<const Widget*, bool> paired;
    for (const Widget& x : before.widgets) {
        const Widget* peer = peerOf(x);
        if (!peer) {
            if (!x.transient) out.push_back({Finding::Kind::OnlyBefore, x.key, x.path, "", x.box, {}, "", ""});
            continue;
        }
        paired[peer] = true;
        if (x.moving || peer->moving) continue;
        if (moved(x.box, peer->box, slack)) {
            out.push_back({Finding::Kind::Moved, x.key, x.path, "", x.box, peer->box, "", ""});
        } else if (opened && linesMoved(x, *peer, slack)) {
            out.push_back({Finding::Kind::Moved, x.key, x.path, "", x.ink, peer->ink, "its text's lines", ""});
        }
    }
    for (const Widget& x : after.widgets)
        if (!paired.count(&x) && !x.transient) out.push_back({Finding::Kind::OnlyAfter, x.key, x.path, "", x.box, {}, "", ""});
    return out;
}

// -- 5. text for logs -----------------------------------------------------------------------------

namespace {

std::string box(const kit::Rectangle& r) {
    char text[96];
    std::snprintf(text, sizeof text, "[%.1f,%.1f %.1fx%.1f]", r.x, r.y, r.width, r.height);
    return text;
}

} // namespace

std::string describe(const Finding& f) {
    std::string s;
    using K = Finding::Kind;
    switch (f.kind) {
    case K::TextCut: s = "text cut: " + f.a + " " + box(f.boxA) + ": " + f.detail; break;
    case K::Outside: s = "outside the window: " + f.a + " " + box(f.boxA); break;
    case K::Overlap: s = "overlap: " + f.a + " " + box(f.boxA) + " under " + f.b + " " + box(f.boxB); break;
    case K::TextOverlap: s = "text overlap: " + f.a + " " + box(f.boxA) + " under " + f.b + " " + box(f.boxB); break;
    case K::OverPocket:
        s = "over a pocket: " + f.a + " " + box(f.boxA) + " over the " + f.b + " pocket " + box(f.boxB) + ": " + f.detail;
        break;
    case K::OverArtwork:
        s = "over a picture: " + f.a + " " + box(f.boxA) + " over " + f.b + " " + box(f.boxB) + ": " + f.detail;
        break;
    case K::Moved: s = "moved by the round trip: " + f.a + " " + box(f.boxA) + " -> " + box(f.boxB); break;
    case K::OnlyBefore: s = "gone after the round trip: " + f.a + " " + box(f.boxA); break;
    case K::OnlyAfter: s = "new after the round trip: " + f.a + " " + box(f.boxA); break;
    }
    if ((f.kind == K::Overlap || f.kind == K::TextOverlap) && !f.detail.empty()) s += " (must stay clear: " + f.detail + ")";
    if (!f.allowedBecause.empty()) s += " (allowed: " + f.allowedBecause + ")";
    return s;
}

std::string describe(const Walk& w) {
    std::string s = "stage " + std::to_string(w.stageWidth) + "x" + std::to_string(w.stageHeight) + "\n";
    for (const Widget& x : w.widgets)
        s += box(x.box) + (x.pointer ? " pointer" : "") + (x.dialog >= 0 ? " in " + w.dialogs[std::size_t(x.dialog)].path : "") +
             " " + x.path + "\n";
    return s;
}

std::string describe(const KeepClear& k) { return "\"" + k.lower + "\" under \"" + k.upper + "\""; }

std::size_t signature(const Walk& w) {
    std::size_t h = std::hash<int>()(w.stageWidth * 65536 + w.stageHeight);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    for (const Widget& x : w.widgets) {
        mix(std::hash<std::string>()(x.key));
        for (double v : {x.box.x, x.box.y, x.box.width, x.box.height}) mix(std::hash<long long>()(std::llround(v * 16)));
    }
    return h;
}

} // namespace layoutcheck
