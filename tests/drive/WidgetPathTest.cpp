// Finding widgets by name path, as the drive's `press` verb does.
#include "kit/WidgetPath.h"

#include "kit/Sprite.h"
#include "kit/Stage.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<kit::Sprite> box(const std::string& name, double x, double y, double w = 40, double h = 20) {
    auto s = kit::Sprite::create();
    s->setName(name);
    s->graphics().beginFill(0x808080);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

std::shared_ptr<kit::Sprite> group(const std::string& name, double x = 0, double y = 0) {
    auto s = kit::Sprite::create();
    s->setName(name);
    s->setX(x);
    s->setY(y);
    return s;
}

TEST(WidgetPath, SplitRefusesEmptyNames) {
    EXPECT_EQ(widgetpath::split("a/b c/d"), (std::vector<std::string>{"a", "b c", "d"}));
    EXPECT_EQ(widgetpath::split("btnYes"), (std::vector<std::string>{"btnYes"}));
    for (const char* bad : {"", "/", "a/", "/a", "a//b"}) EXPECT_TRUE(widgetpath::split(bad).empty()) << bad;
}

// A dialog two deep under an unnamed layer, its buttons in an unnamed row: the path skips the
// unnamed objects, checks every named one, and may start below the top.
TEST(WidgetPath, NamedAncestorsMatchInOrderAndUnnamedOnesAreSkipped) {
    auto stage = kit::Stage::create(400, 300);
    auto layer = kit::Sprite::create();  // unnamed
    auto dlg = group("noticeDlg", 100, 100);
    auto row = kit::Sprite::create();  // unnamed
    auto yes = box("btnYes", 0, 0);
    row->addChild(yes);
    dlg->addChild(row);
    layer->addChild(dlg);
    stage->addChild(layer);
    auto other = group("exitDlg");
    auto otherYes = box("btnYes", 200, 0);
    other->addChild(otherYes);
    stage->addChild(other);

    struct Case {
        const char* path;
        std::vector<kit::DisplayObject*> found;
    } cases[] = {
        {"noticeDlg/btnYes", {yes.get()}},
        {"exitDlg/btnYes", {otherYes.get()}},
        {"btnYes", {yes.get(), otherYes.get()}},  // display order
        {"noticeDlg", {dlg.get()}},
        {"btnNo", {}},
        {"exitDlg/noticeDlg/btnYes", {}},  // noticeDlg's nearest named ancestor is none
        {"noticeDlg/exitDlg/btnYes", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(widgetpath::findAll(*stage, widgetpath::split(c.path)), c.found) << c.path;
}

// Of several, the topmost one the pointer reaches wins; a covered, hidden or mouse-deaf one is
// not reached, and the centre is in stage pixels.
TEST(WidgetPath, ReachableIsTheTopmostOneThePointerGetsTo) {
    auto stage = kit::Stage::create(400, 300);
    auto dlg = group("dlg", 50, 60);
    auto under = box("btn", 0, 0);
    auto over = box("btn", 100, 0);
    dlg->addChild(under);
    dlg->addChild(over);
    stage->addChild(dlg);
    const auto names = widgetpath::split("dlg/btn");

    double x = 0, y = 0;
    EXPECT_EQ(widgetpath::reachable(*stage, names, x, y), over.get());
    EXPECT_DOUBLE_EQ(x, 50 + 100 + 20);
    EXPECT_DOUBLE_EQ(y, 60 + 10);

    over->setVisible(false);
    EXPECT_EQ(widgetpath::reachable(*stage, names, x, y), under.get());

    auto cover = box("cover", 40, 50, 80, 50);
    stage->addChild(cover);
    EXPECT_EQ(widgetpath::reachable(*stage, names, x, y), nullptr);
    cover->setMouseEnabled(false);  // lets the pointer through
    EXPECT_EQ(widgetpath::reachable(*stage, names, x, y), under.get());

    under->setMouseEnabled(false);
    EXPECT_EQ(widgetpath::reachable(*stage, names, x, y), nullptr);

    dlg->setVisible(false);
    under->setMouseEnabled(true);
    EXPECT_EQ(widgetpath::reachable(*stage, names, x, y), nullptr);

    auto offStage = box("btn", 0, 0);
    EXPECT_FALSE(widgetpath::pointAt(*offStage, x, y));
}

// An object reaching past the window (the lost-connection cover over a table whose content is
// wider than the window) is pressed at the centre of what shows of it, where the router takes
// the press; one wholly outside is out of reach. (Its bounds' centre lay outside the window,
// and the drive's `press disconnectCtrl` after its own strike went nowhere.)
TEST(WidgetPath, AnObjectPastTheWindowIsPressedInsideIt) {
    auto stage = kit::Stage::create(400, 300);
    auto wide = box("cover", 0, 0, 1000, 600);
    stage->addChild(wide);
    double x = 0, y = 0;
    ASSERT_TRUE(widgetpath::pointAt(*wide, x, y));
    EXPECT_DOUBLE_EQ(x, 200);
    EXPECT_DOUBLE_EQ(y, 150);

    auto leftOf = box("gone", -300, 10, 100, 20);
    stage->addChild(leftOf);
    EXPECT_FALSE(widgetpath::pointAt(*leftOf, x, y));
    auto halfOut = box("half", 360, 280, 80, 40);
    stage->addChild(halfOut);
    ASSERT_TRUE(widgetpath::pointAt(*halfOut, x, y));
    EXPECT_DOUBLE_EQ(x, 380);
    EXPECT_DOUBLE_EQ(y, 290);
}

} // namespace
