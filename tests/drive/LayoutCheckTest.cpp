// The layout check's walk and its findings, on small display lists of the kit's own objects.
#include "LayoutCheck.h"

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Event.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/TextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using Kind = layoutcheck::Finding::Kind;

std::shared_ptr<kit::Sprite> button(const std::string& name, double x, double y, double w = 40, double h = 20) {
    auto s = kit::Sprite::create();
    s->setName(name);
    s->graphics().beginFill(0x808080);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setButtonMode(true);
    s->setX(x);
    s->setY(y);
    return s;
}

std::shared_ptr<kit::TextField> label(const std::string& name, const std::string& text, double x, double y, double w,
                                      double h) {
    auto t = kit::TextField::create();
    t->setName(name);
    t->setText(text);
    t->setX(x);
    t->setY(y);
    t->setWidth(w);
    t->setHeight(h);
    return t;
}

// "Friends: 0" over "Invites Sent: 0 (max. 200)", and the cash to the right of the first line,
// level with it or with the second; longer than the second line, so it lies not wholly on the
// first text's box.
void twoLinesAndOne(kit::Stage& s, bool onSecondLine) {
    auto first = label("probe", "Friends: 0", 0, 0, 10, 10);
    first->setAutoSize("left");
    auto friends = label("friends", "Friends: 0\nInvites Sent: 0 (max. 200)", 16, 38, 10, 10);
    friends->setAutoSize("left");
    s.addChild(friends);
    const double y = onSecondLine ? 38 + first->height() - 4 : 38;
    auto cash = label("cash", "vCash: $1000 in all", 16 + first->width() + 16, y, 10, 10);
    cash->setAutoSize("left");
    s.addChild(cash);
}

layoutcheck::Rules dialogsNamed(const std::string& name) {
    layoutcheck::Rules rules;
    rules.isDialog = [name](const kit::DisplayObject& o) { return o.name() == name; };
    rules.isTransient = [](const kit::DisplayObject& o) { return o.name() == "chat"; };
    return rules;
}

std::vector<layoutcheck::Finding> findings(kit::Stage& stage, const layoutcheck::Rules& rules = {}) {
    return layoutcheck::check(layoutcheck::walk(stage, rules));
}

std::vector<Kind> kinds(const std::vector<layoutcheck::Finding>& all) {
    std::vector<Kind> out;
    for (const auto& f : all) out.push_back(f.kind);
    return out;
}

// A text is measured against its box with the gutters; a wrapping field only in height and
// not once scrolled down; an input line scrolls sideways; an empty field has nothing to cut.
TEST(LayoutCheck, TextThatDoesNotFitItsBoxIsCut) {
    struct Case {
        const char* what;
        std::function<void(kit::TextField&)> set;
        bool cut;
    } cases[] = {
        {"a box wide enough", [](kit::TextField& t) { t.setWidth(t.textWidth() + 4); t.setHeight(t.textHeight() + 4); }, false},
        {"a box a few pixels short", [](kit::TextField& t) { t.setWidth(t.textWidth()); t.setHeight(t.textHeight() + 4); }, true},
        {"a box a line too low", [](kit::TextField& t) { t.setWidth(400); t.setHeight(t.textHeight() / 2); }, true},
        {"fitted by autoSize", [](kit::TextField& t) { t.setWidth(10); t.setAutoSize("left"); }, false},
        {"wrapping within its width",
         [](kit::TextField& t) { t.setWordWrap(true); t.setWidth(60); t.setAutoSize("left"); }, false},
        {"wrapping past its height", [](kit::TextField& t) { t.setWordWrap(true); t.setWidth(60); t.setHeight(20); }, true},
        {"wrapping past its height, scrolled down",
         [](kit::TextField& t) { t.setWordWrap(true); t.setWidth(60); t.setHeight(20); t.setScrollV(t.maxScrollV()); }, false},
        {"an input line", [](kit::TextField& t) { t.setType("input"); t.setWidth(20); }, false},
        {"empty", [](kit::TextField& t) { t.setText(""); t.setWidth(1); t.setHeight(1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto stage = kit::Stage::create(400, 300);
        auto t = label("caption", "Click again to Set Shot", 10, 10, 400, 30);
        stage->addChild(t);
        c.set(*t);
        const auto found = kinds(findings(*stage));
        EXPECT_EQ(std::count(found.begin(), found.end(), Kind::TextCut) > 0, c.cut);
    }
}

TEST(LayoutCheck, WidgetsPartlyOutsideTheWindowAndHiddenOnesNot) {
    auto stage = kit::Stage::create(400, 300);
    auto left = button("left", -5, 100);
    auto bottom = button("bottom", 100, 290);
    auto inside = button("inside", 360, 280);
    auto hidden = button("hidden", 390, 10);
    hidden->setVisible(false);
    auto faded = kit::Sprite::create();
    faded->setAlpha(0);
    faded->addChild(label("fadedText", "gone", 380, 0, 60, 20));
    for (auto o : std::vector<std::shared_ptr<kit::DisplayObject>>{left, bottom, inside, hidden, faded}) stage->addChild(o);
    std::vector<std::string> outside;
    for (const auto& f : findings(*stage))
        if (f.kind == Kind::Outside) outside.push_back(f.a);
    EXPECT_EQ(outside, (std::vector<std::string>{"left", "bottom"}));
}

// Two pointer widgets partly on each other; one wholly on another is placed there; an opened
// dialog above covers what is under it, but a widget above the dialog overlaps it.
TEST(LayoutCheck, OverlapsAreFoundUnlessADialogAboveCoversThem) {
    struct Case {
        const char* what;
        std::function<void(kit::Stage&)> build;
        std::vector<Kind> expected;
    } cases[] = {
        {"two buttons partly on each other",
         [](kit::Stage& s) { s.addChild(button("bet", 100, 10)); s.addChild(button("store", 130, 15)); },
         {Kind::Overlap}},
        {"a button wholly on a large one",
         [](kit::Stage& s) { s.addChild(button("cloth", 0, 0, 300, 200)); s.addChild(button("start", 100, 50)); }, {}},
        {"side by side", [](kit::Stage& s) { s.addChild(button("a", 0, 0)); s.addChild(button("b", 40, 0)); }, {}},
        {"a dialog over a button",
         [](kit::Stage& s) {
             s.addChild(button("start", 100, 50));
             auto dlg = button("setupDlg", 110, 40, 100, 100);
             dlg->addChild(button("okBtn", 0, 0));
             s.addChild(dlg);
         },
         {}},
        {"a button over a dialog",
         [](kit::Stage& s) {
             auto dlg = button("setupDlg", 110, 40, 100, 100);
             s.addChild(dlg);
             s.addChild(button("start", 100, 50));
         },
         {Kind::Overlap}},
        {"a text under a button",
         [](kit::Stage& s) {
             auto name = label("lobbyName", "Development Lobby", 0, 0, 10, 10);
             name->setAutoSize("left");
             s.addChild(name);
             s.addChild(button("sortIdx", 100, 2));
         },
         {Kind::TextOverlap}},
        {"a label over its button",
         [](kit::Stage& s) {
             s.addChild(button("tab", 0, 0, 100, 24));
             auto caption = label("caption", "Lobby Select", 10, 0, 10, 10);
             caption->setAutoSize("left");
             s.addChild(caption);
         },
         {}},
        // A text beside a text's short first line and above its longer second one lies on
        // none of its lines; level with the second line it does.
        {"a text beside a short line, above a longer one",
         [](kit::Stage& s) { twoLinesAndOne(s, false); },
         {}},
        {"a text on a longer line",
         [](kit::Stage& s) { twoLinesAndOne(s, true); },
         {Kind::TextOverlap}},
        {"a button clipped away by a mask",
         [](kit::Stage& s) {
             s.addChild(button("a", 0, 0));
             auto list = kit::Sprite::create();
             auto mask = kit::Shape::create();
             mask->graphics().beginFill(0);
             mask->graphics().drawRect(0, 30, 100, 100);
             mask->graphics().endFill();
             list->addChild(mask);
             list->setMask(mask);
             list->addChild(button("row", 10, 10));
             s.addChild(list);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto stage = kit::Stage::create(400, 300);
        c.build(*stage);
        const auto all = findings(*stage, dialogsNamed("setupDlg"));
        EXPECT_EQ(kinds(all), c.expected) << (all.empty() ? "" : layoutcheck::describe(all[0]));
    }
}

// A picture of w x h at (x, y), in a sprite named `name`.
std::shared_ptr<kit::Sprite> picture(const std::string& name, double x, double y, int w, int h) {
    auto holder = kit::Sprite::create();
    holder->setName(name);
    holder->addChild(kit::Bitmap::create(kit::BitmapData::create(w, h, false, 0xFF336699)));
    holder->setX(x);
    holder->setY(y);
    return holder;
}

// A start button, x 100 to 160, under an opened dialog's panel whose 40-wide page picture
// starts at x `pageX`: on the button at 90, beside it at 170.
void buttonUnderAPage(kit::Stage& s, double pageX) {
    s.addChild(button("startBtn", 100, 100, 60, 30));
    auto dlg = button("setupDlg", 0, 0, 300, 250);
    dlg->addChild(picture("page", pageX, 110, 40, 40));
    s.addChild(dlg);
}

// A pair that must stay clear is told wherever the upper lies on the lower: wholly on it, as
// an opened dialog drawn over it, and for pictures, which only such a pair makes widgets.
// Without the pair the same screens pass, as they did before it was listed.
TEST(LayoutCheck, APairThatMustStayClearIsToldWhereverTheUpperLiesOnTheLower) {
    struct Case {
        const char* what;
        std::function<void(kit::Stage&)> build;
        std::vector<Kind> listed, unlisted;
    } cases[] = {
        {"a coin wholly under a button",
         [](kit::Stage& s) {
             s.addChild(picture("coin", 100, 10, 30, 20));
             s.addChild(button("betButton", 90, 5, 60, 40));
         },
         {Kind::Overlap}, {}},
        {"a coin beside the button",
         [](kit::Stage& s) {
             s.addChild(picture("coin", 10, 10, 30, 20));
             s.addChild(button("betButton", 90, 5, 60, 40));
         },
         {}, {}},
        // Without the pair the label alone is seen, on the amount's line.
        {"an amount wholly under a button, told once and not again for the button's label",
         [](kit::Stage& s) {
             auto amount = label("amount", "$0.05", 100, 10, 10, 10);
             amount->setAutoSize("left");
             s.addChild(amount);
             auto bet = button("betButton", 90, 5, 80, 40);
             auto caption = label("caption", "Bet", 5, 5, 10, 10);
             caption->setAutoSize("left");
             bet->addChild(caption);
             s.addChild(bet);
         },
         {Kind::TextOverlap}, {Kind::TextOverlap}},
        {"a dialog over a text, told once and not again for its buttons",
         [](kit::Stage& s) {
             auto racks = label("amount", "win 0 (2)", 120, 60, 10, 10);
             racks->setAutoSize("left");
             s.addChild(racks);
             auto dlg = button("setupDlg", 100, 40, 200, 100);
             dlg->addChild(button("okBtn", 15, 15));
             s.addChild(dlg);
         },
         {Kind::TextOverlap}, {}},
        // A page's picture in an opened dialog (the store's cloth on its panel) is a widget of
        // the pair as its upper: the panel may lie over the button, the picture may not.
        {"a button under a picture on an opened dialog's panel", [](kit::Stage& s) { buttonUnderAPage(s, 90); },
         {Kind::Overlap}, {}},
        {"a button under the panel, beside its picture", [](kit::Stage& s) { buttonUnderAPage(s, 170); }, {}, {}},
        {"a text drawn over the dialog is not under it",
         [](kit::Stage& s) {
             s.addChild(button("setupDlg", 100, 40, 200, 100));
             auto racks = label("amount", "win 0 (2)", 120, 60, 10, 10);
             racks->setAutoSize("left");
             s.addChild(racks);
         },
         {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto stage = kit::Stage::create(400, 300);
        c.build(*stage);
        layoutcheck::Rules rules = dialogsNamed("setupDlg");
        rules.keepClear = {{"coin/(Bitmap)", "betButton", "the coin shows"},
                           {"amount", "betButton", "the amount shows"},
                           {"amount", "setupDlg", "the racks show"},
                           {"startBtn", "page/", "the start button shows"}};
        const auto all = findings(*stage, rules);
        EXPECT_EQ(kinds(all), c.listed) << (all.empty() ? "" : layoutcheck::describe(all[0]));
        if (!all.empty()) {
            EXPECT_NE(layoutcheck::describe(all[0]).find("(must stay clear: "), std::string::npos);
        }
        rules.keepClear.clear();
        const auto before = findings(*stage, rules);
        EXPECT_EQ(kinds(before), c.unlisted) << (before.empty() ? "" : layoutcheck::describe(before[0]));
    }
}

// A pocket is a circle on the stage: a widget whose box or text line reaches into it hides a
// ball dropping there; one whose box only reaches the circle's square does not. An opened
// dialog covers the table on purpose, and a notice that comes and goes leaves it again.
TEST(LayoutCheck, AWidgetOverAPocketIsFound) {
    const layoutcheck::Pocket pocket{"top middle", {200, 150}, 12};
    struct Case {
        const char* what;
        std::function<void(kit::Stage&)> build;
        bool over;
    } cases[] = {
        {"a button beside the pocket", [](kit::Stage& s) { s.addChild(button("stand", 215, 140)); }, false},
        {"a button over the pocket's rim", [](kit::Stage& s) { s.addChild(button("tab", 170, 130)); }, true},
        {"a button wholly over the pocket", [](kit::Stage& s) { s.addChild(button("tab", 150, 100, 100, 100)); }, true},
        {"a button in the corner of the pocket's square, off its circle",
         [](kit::Stage& s) { s.addChild(button("tab", 150, 100, 40, 40)); }, false},
        {"a text whose box reaches over the pocket, its line above it",
         [](kit::Stage& s) { s.addChild(label("xp", "0 / 1118 XP", 170, 110, 120, 60)); }, false},
        {"a text whose line lies over the pocket",
         [](kit::Stage& s) { s.addChild(label("xp", "0 / 1118 XP", 170, 136, 120, 30)); }, true},
        {"a tab on a panel, both over the pocket: told once, by the tab",
         [](kit::Stage& s) {
             auto panel = button("shopDlg", 150, 0, 100, 40);
             panel->addChild(button("tab_spr", 0, 0, 100, 150));
             s.addChild(panel);
         },
         true},
        {"a button in an opened dialog",
         [](kit::Stage& s) {
             auto dlg = button("setupDlg", 100, 40, 200, 200);
             dlg->addChild(button("okBtn", 90, 100));
             s.addChild(dlg);
         },
         false},
        {"a notice that comes and goes", [](kit::Stage& s) { s.addChild(label("chat", "Bob has just clicked Start", 150, 140, 200, 20)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto stage = kit::Stage::create(400, 300);
        c.build(*stage);
        layoutcheck::Rules rules = dialogsNamed("setupDlg");
        rules.pockets = [&pocket] { return std::vector<layoutcheck::Pocket>{pocket}; };
        std::vector<std::string> over;
        for (const auto& f : findings(*stage, rules))
            if (f.kind == Kind::OverPocket) over.push_back(layoutcheck::describe(f));
        ASSERT_EQ(over.size(), c.over ? 1u : 0u) << ::testing::PrintToString(over);
        if (c.over) {
            EXPECT_NE(over[0].find("over the top middle pocket [188.0,138.0 24.0x24.0]: hides "), std::string::npos) << over[0];
            EXPECT_EQ(over[0].find("shopDlg ["), std::string::npos) << "the innermost widget tells it: " << over[0];
        }
    }
}

// A part of a picture that must show (the title's lettering) is hidden by a widget that lies on
// it: a text by any of its lines, however many, a button by its box. The terms are a pocket's:
// an opened dialog covers the picture on purpose, and a notice that comes and goes leaves it.
TEST(LayoutCheck, AWidgetOverAPicturesLetteringIsFound) {
    const layoutcheck::Artwork lettering{"the title's lettering", {100, 100, 200, 60}};
    struct Case {
        const char* what;
        std::function<void(kit::Stage&)> build;
        bool over;
    } cases[] = {
        {"a status of three lines above it",
         [](kit::Stage& s) { s.addChild(label("status", "Welcome\nrefused\nPlay as Guest", 110, 10, 200, 80)); }, false},
        {"a status whose second line reaches it",
         [](kit::Stage& s) {
             auto t = label("status", "Welcome\nMember login refused: only guests\nPlay as Guest", 110, 10, 10, 10);
             t->setAutoSize("left");
             t->setY(100 - t->height() / 2);
             s.addChild(t);
         },
         true},
        {"a text whose box, not its line, reaches it",
         [](kit::Stage& s) { s.addChild(label("status", "Welcome", 110, 70, 200, 50)); }, false},
        {"a button on its corner", [](kit::Stage& s) { s.addChild(button("logout", 280, 150)); }, true},
        {"a button beside it", [](kit::Stage& s) { s.addChild(button("logout", 310, 100)); }, false},
        {"a button in an opened dialog over it",
         [](kit::Stage& s) {
             auto dlg = button("setupDlg", 80, 80, 240, 120);
             dlg->addChild(button("okBtn", 90, 40));
             s.addChild(dlg);
         },
         false},
        {"a notice that comes and goes", [](kit::Stage& s) { s.addChild(label("chat", "Bob is here", 150, 120, 100, 20)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto stage = kit::Stage::create(400, 300);
        c.build(*stage);
        layoutcheck::Rules rules = dialogsNamed("setupDlg");
        rules.artwork = [&lettering] { return std::vector<layoutcheck::Artwork>{lettering}; };
        std::vector<std::string> over;
        for (const auto& f : findings(*stage, rules))
            if (f.kind == Kind::OverArtwork) over.push_back(layoutcheck::describe(f));
        ASSERT_EQ(over.size(), c.over ? 1u : 0u) << ::testing::PrintToString(over);
        if (c.over) {
            EXPECT_NE(over[0].find("over the title's lettering [100.0,100.0 200.0x60.0]: "), std::string::npos) << over[0];
        }
        // None on a stage that shows no such picture.
        const auto without = findings(*stage, dialogsNamed("setupDlg"));
        EXPECT_TRUE(std::none_of(without.begin(), without.end(), [](const auto& f) { return f.kind == Kind::OverArtwork; }));
    }
}

// A pair guards a screen only where both its widgets show: the lower with the upper as a
// widget, or as an opened dialog; a renamed widget leaves the pair met nowhere.
TEST(LayoutCheck, APairIsMetOnlyWhereBothItsWidgetsShow) {
    struct Case {
        const char* what;
        std::function<void(kit::Stage&)> build;
        std::vector<std::string> met;  // the lower ones
    } cases[] = {
        {"the amount and the Bet button",
         [](kit::Stage& s) {
             s.addChild(label("amount", "$100", 10, 10, 60, 20));
             s.addChild(button("betButton", 100, 10));
         },
         {"amount"}},
        {"the Bet button renamed",
         [](kit::Stage& s) {
             s.addChild(label("amount", "$100", 10, 10, 60, 20));
             s.addChild(button("bet_btn", 100, 10));
         },
         {}},
        {"the Bet button hidden",
         [](kit::Stage& s) {
             s.addChild(label("amount", "$100", 10, 10, 60, 20));
             auto b = button("betButton", 100, 10);
             b->setVisible(false);
             s.addChild(b);
         },
         {}},
        {"the racks text under an opened dialog",
         [](kit::Stage& s) {
             s.addChild(label("racks", "win 0 (2)", 10, 200, 80, 20));
             auto dlg = kit::Sprite::create();
             dlg->setName("setupDlg");
             dlg->addChild(label("question", "Sit down?", 100, 40, 100, 20));
             s.addChild(dlg);
         },
         {"racks"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto stage = kit::Stage::create(400, 300);
        c.build(*stage);
        layoutcheck::Rules rules = dialogsNamed("setupDlg");
        rules.keepClear = {{"amount", "betButton", "the amount shows"}, {"racks", "setupDlg", "the racks show"}};
        std::vector<std::string> met;
        for (const layoutcheck::KeepClear& k : layoutcheck::pairsMet(layoutcheck::walk(*stage, rules))) met.push_back(k.lower);
        EXPECT_EQ(met, c.met);
    }
}

// A button over a list is one fault however deep the list's rows lie under it.
TEST(LayoutCheck, AnOverlapIsToldOnceByItsInnermostWidgets) {
    auto stage = kit::Stage::create(400, 300);
    auto list = button("playerList", 200, 100, 150, 150);
    list->addChild(button("row", 0, 0, 150, 40));
    stage->addChild(list);
    stage->addChild(button("fullScreen", 330, 80, 32, 32));
    const auto all = findings(*stage);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].a, "playerList/row");
    EXPECT_EQ(all[0].b, "fullScreen");
}

// The round trip: a widget in another box, or in one walk only, unless it comes and goes or
// moves by itself.
TEST(LayoutCheck, ARoundTripThatDoesNotPutEveryWidgetBackIsReported) {
    auto stage = kit::Stage::create(400, 300);
    auto stand = button("stand", 100, 100);
    auto board = button("board", 10, 10);
    auto chat = label("chat", "hello", 0, 250, 100, 20);
    stage->addChild(stand);
    stage->addChild(board);
    stage->addChild(chat);
    const layoutcheck::Rules rules = dialogsNamed("");
    const layoutcheck::Walk before = layoutcheck::walk(*stage, rules);
    EXPECT_TRUE(layoutcheck::compare(before, layoutcheck::walk(*stage, rules)).empty());

    stand->setX(80);                        // moved
    board->setScaleX(2);                    // grown
    stage->removeChild(chat);               // a chat line gone: transient
    stage->addChild(button("badge", 300, 10));  // new
    const auto all = layoutcheck::compare(before, layoutcheck::walk(*stage, rules));
    std::vector<std::string> said;
    for (const auto& f : all) said.push_back(layoutcheck::describe(f));
    ASSERT_EQ(all.size(), 3u) << ::testing::PrintToString(said);
    EXPECT_EQ(kinds(all), (std::vector<Kind>{Kind::Moved, Kind::Moved, Kind::OnlyAfter}));
    EXPECT_EQ(all[0].a, "stand");
    EXPECT_EQ(all[0].boxA.x, 100);
    EXPECT_EQ(all[0].boxB.x, 80);

    layoutcheck::Rules bobbing = rules;
    bobbing.movesByItself = [](const kit::DisplayObject& o) { return o.name() == "stand"; };
    EXPECT_EQ(layoutcheck::compare(layoutcheck::walk(*stage, bobbing), before).size(), 2u)
        << "a widget that moves by itself is not compared";
}

// Against a window opened at the size: unnamed widgets pair by what they show though they were
// made in another order, a box within the slack is the same, and a text whose lines lie
// elsewhere in a box of the same place has moved.
TEST(LayoutCheck, AResizedWindowIsComparedWithOneOpenedAtItsSize) {
    const auto screen = [](bool swapped, double nameX, const char* align) {
        auto stage = kit::Stage::create(400, 300);
        auto me = label("", "Me", 10, 200, 60, 20), bob = label("", "Bob", 300, 200, 60, 20);
        stage->addChild(swapped ? bob : me);
        stage->addChild(swapped ? me : bob);
        me->setX(nameX);
        auto status = label("status", "Click 'Start' to begin game", 50, 100, 300, 60);
        kit::TextFormat f;
        f.align = align;
        status->setMultiline(true);
        status->setText("Click 'Start' to begin game\nWaiting");
        status->setTextFormat(f);
        stage->addChild(status);
        return layoutcheck::walk(*stage, dialogsNamed(""));
    };
    const layoutcheck::Walk opened = screen(false, 10, "left");

    EXPECT_TRUE(layoutcheck::compare(opened, screen(true, 11.5, "left"), 2, true).empty())
        << "the same widgets in another order, one within the slack";

    const auto moved = layoutcheck::compare(opened, screen(true, 14, "left"), 2, true);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].a, "(TextField) \"Me\"");

    const auto resetText = layoutcheck::compare(opened, screen(false, 10, "center"), 2, true);
    ASSERT_EQ(resetText.size(), 1u);
    EXPECT_EQ(resetText[0].a, "status \"Click 'Start' to begin game Waiting\"");
    EXPECT_EQ(resetText[0].detail, "its text's lines");
    EXPECT_TRUE(layoutcheck::compare(opened, screen(false, 10, "center")).empty()) << "a round trip compares boxes only";
}

TEST(LayoutCheck, TheAllowListHoldsItsEntriesOnly) {
    std::vector<layoutcheck::Finding> all = {
        {Kind::Outside, "k", "gameCtrl/drawTable/(CCallShotPocket)", "", {}, {}, "", ""},
        {Kind::Outside, "k", "gameCtrl/upsize_spr", "", {}, {}, "", ""},
        {Kind::Overlap, "k", "gameCtrl/(CRender3D)", "gameCtrl/drawTable/(CCallShotPocket)", {}, {}, "", ""},
        {Kind::Overlap, "k", "gameCtrl/betDlg/betDisp/betButton", "gameCtrl/shopDlg/tab_spr", {}, {}, "", ""},
        {Kind::OverPocket, "k", "gameCtrl/ball_spr", "top middle", {}, {}, "", ""},
        {Kind::OverPocket, "k", "gameCtrl/shopDlg/tab_spr", "top middle", {}, {}, "", ""},
        {Kind::OverPocket, "k", "gameCtrl/upsize_spr", "bottom right", {}, {}, "", "", 0.4},
        {Kind::OverPocket, "k", "gameCtrl/upsize_spr", "bottom right", {}, {}, "", "", 0.9},
        {Kind::OverPocket, "k", "gameCtrl/upsize_spr", "bottom left", {}, {}, "", "", 0.1},
    };
    layoutcheck::applyAllowList(all, "seated");
    EXPECT_FALSE(all[0].allowedBecause.empty());
    EXPECT_TRUE(all[1].allowedBecause.empty());
    EXPECT_FALSE(all[2].allowedBecause.empty()) << "either order";
    EXPECT_TRUE(all[3].allowedBecause.empty());
    EXPECT_FALSE(all[4].allowedBecause.empty()) << "a ball on a pocket's lip";
    EXPECT_TRUE(all[5].allowedBecause.empty()) << "the store's tab over a pocket";
    EXPECT_FALSE(all[6].allowedBecause.empty()) << "the player-list button on its corner, as at 950x700";
    EXPECT_TRUE(all[7].allowedBecause.empty()) << "the player-list button hiding most of the pocket";
    EXPECT_TRUE(all[8].allowedBecause.empty()) << "the player-list button over another pocket";
    EXPECT_NE(layoutcheck::describe(all[0]).find("(allowed: "), std::string::npos);
}

// The entries that once held an overlap with anything hold only what they are meant for: the
// call-shot marker under the rail's own widgets and a ball by its pocket, the fine tuner beside
// the aiming's help texts and over the balls by the cue ball, the 3D view under a ball only where the ball lies at a pocket's mouth.
// The game buttons over a ball are held by none.
TEST(LayoutCheck, TheAllowListHoldsTheMarkersTheFineTunersAndTheBallsOverlapsWhereMeantOnly) {
    const layoutcheck::Pocket pocket{"top right", {500, 50}, 12};
    const kit::Rectangle atTheMouth{485, 52, 16, 16}, onTheCloth{300, 200, 16, 16};
    const std::string knob = "/gameCtrl/DrawAimFineTuner#12/Sprite#1";
    struct Case {
        const char* what;
        layoutcheck::Finding finding;
        bool allowed;
    };
    const auto pair = [](Kind kind, const std::string& a, const std::string& b, kit::Rectangle boxA = {},
                         kit::Rectangle boxB = {}) {
        return layoutcheck::Finding{kind, "k", a, b, boxA, boxB, "", ""};
    };
    const std::string marker = "gameCtrl/drawTable/(CCallShotPocket)";
    const Case cases[] = {
        {"the marker on the 3D view's cloth", pair(Kind::Overlap, "gameCtrl/(CRender3D)", marker), true},
        {"the marker under the player-list button", pair(Kind::Overlap, marker, "gameCtrl/upsize_spr"), true},
        {"the marker under the potted-ball board", pair(Kind::Overlap, marker, "gameCtrl/drawTable/(Draw9BallStats)"), true},
        {"the marker under the chat button", pair(Kind::Overlap, marker, "gameCtrl/drawTable/(Sprite)"), true},
        {"the marker under Start", pair(Kind::Overlap, marker, "gameCtrl/gameButtons/gameStart_spr"), false},
        {"the marker under the bet button", pair(Kind::Overlap, marker, "gameCtrl/betDlg/betDisp/betButton"), false},
        {"the marker under the status", pair(Kind::TextOverlap, "gameCtrl/TableInfoText/(TextField) \"Waiting\"", marker),
         false},
        {"the marker under a ball by its pocket", pair(Kind::Overlap, marker, "gameCtrl/ball_spr", {480, 20, 50, 50}, atTheMouth),
         true},
        {"the 3D view under a ball in the pocket's mouth",
         pair(Kind::Overlap, "gameCtrl/(CRender3D)", "gameCtrl/ball_spr", {20, 20, 500, 300}, atTheMouth), true},
        {"the 3D view under a ball a resize left off the cloth",
         pair(Kind::Overlap, "gameCtrl/(CRender3D)", "gameCtrl/ball_spr", {20, 20, 500, 300}, onTheCloth), false},
        {"the game buttons over a ball", pair(Kind::Overlap, "gameCtrl/ball_spr", "gameCtrl/gameButtons/gameStart_spr"), false},
        {"the fine tuner over \"Right Click to Cancel\"",
         pair(Kind::TextOverlap, "gameCtrl/(TextField) \"Right Click to Cancel\"", "gameCtrl/(Sprite)"), true},
        {"the fine tuner over the status",
         pair(Kind::TextOverlap, "gameCtrl/TableInfoText/(TextField) \"Click 'Start' to begin game\"", "gameCtrl/(Sprite)"),
         false},
        {"the fine tuner over a ball by the cue ball", pair(Kind::Overlap, "gameCtrl/ball_spr", "gameCtrl/(Sprite)"), true},
        {"the fine tuner over Start", pair(Kind::Overlap, "gameCtrl/gameButtons/gameStart_spr", "gameCtrl/(Sprite)"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<layoutcheck::Finding> one{c.finding};
        if (c.finding.b == "gameCtrl/(Sprite)") one[0].keyB = knob;
        layoutcheck::applyAllowList(one, "", {pocket});
        EXPECT_EQ(!one[0].allowedBecause.empty(), c.allowed) << one[0].allowedBecause;
    }
}

// A widget with no name of its own is found by its key, which holds its unnamed ancestors'
// classes: the fine tuner's knob (a plain sprite to its path) is the fine tuner's, on either
// side of an overlap; a plain sprite elsewhere is not.
TEST(LayoutCheck, TheAllowListFindsAnUnnamedPartByItsKey) {
    const std::string knob = "/gameCtrl/DrawAimFineTuner#12/Sprite#1";
    const std::string other = "/gameCtrl/CControlsHelper#7/Sprite#1";
    std::vector<layoutcheck::Finding> all = {
        {Kind::TextOverlap, knob, "gameCtrl/(Sprite)", "gameCtrl/(TextField) \"Right Click to Cancel\"", {}, {}, "", ""},
        {Kind::TextOverlap, other, "gameCtrl/(Sprite)", "gameCtrl/(TextField) \"Right Click to Cancel\"", {}, {}, "", ""},
        {Kind::TextOverlap, "/gameCtrl/TextField#3", "gameCtrl/(TextField) \"Right Click to Cancel\"", "gameCtrl/(Sprite)",
         {}, {}, "", ""},
        {Kind::TextOverlap, "/gameCtrl/TextField#3", "gameCtrl/(TextField) \"Right Click to Cancel\"", "gameCtrl/(Sprite)",
         {}, {}, "", ""},
    };
    all[2].keyB = knob;
    all[3].keyB = other;
    layoutcheck::applyAllowList(all, "");
    EXPECT_FALSE(all[0].allowedBecause.empty()) << "the knob as the lower widget";
    EXPECT_TRUE(all[1].allowedBecause.empty());
    EXPECT_FALSE(all[2].allowedBecause.empty()) << "the knob as the upper widget";
    EXPECT_TRUE(all[3].allowedBecause.empty());
}

} // namespace
