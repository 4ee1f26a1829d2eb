// Hit-testing: which object a pointer position targets.
#include "support/app_HeadlessApp.h"

#include "kit/Bitmap.h"
#include "kit/InputRouter.h"

using namespace kit;
using apptest::box;
using apptest::HeadlessAppTest;
using apptest::shapeBox;

namespace {

std::string nameOf(InteractiveObject* o, Stage& stage) {
    if (o == &stage) return "stage";
    return o ? o->name() : "null";
}

class InputHitTest : public HeadlessAppTest {
protected:
    std::string at(double x, double y) { return nameOf(InputRouter::hitTest(stage(), {x, y}), stage()); }
};

// One scene, a column per rule (the stage is 200×150).
TEST_F(InputHitTest, TargetRules) {
    // 0..20: alpha 0 still takes the mouse; 20..40: a fill of alpha 0; 40..60: alpha 0.01.
    auto alpha0 = box("alpha0", 0, 0, 20, 100);
    alpha0->setAlpha(0);
    root().addChild(alpha0);
    root().addChild(box("fill0", 20, 0, 20, 100, 0.0));
    auto alpha001 = box("alpha001", 40, 0, 20, 100);
    alpha001->setAlpha(0.01);
    root().addChild(alpha001);

    // 60..80: an invisible sprite over another; an invisible parent hides its whole subtree.
    root().addChild(box("belowHidden", 60, 0, 20, 150));
    auto hidden = box("hidden", 60, 0, 20, 50);
    hidden->setVisible(false);
    root().addChild(hidden);
    auto hiddenParent = Sprite::create();
    hiddenParent->setVisible(false);
    hiddenParent->addChild(box("inHidden", 60, 50, 20, 50));
    root().addChild(hiddenParent);

    // 80..100: a hit on a Shape goes to the nearest interactive ancestor; a Shape straight on
    // the stage gives the stage.
    auto shapeParent = Sprite::create();
    shapeParent->setName("shapeParent");
    shapeParent->addChild(shapeBox("shape", 80, 0, 20, 50));
    root().addChild(shapeParent);
    stage().addChild(shapeBox("stageShape", 80, 100, 20, 50));

    // 100..120: mouseEnabled off. Its own graphics and its Shape child let the mouse through to
    // what lies below; its interactive child is still a target.
    root().addChild(box("belowNoMouse", 100, 0, 20, 150));
    auto noMouse = box("noMouse", 100, 0, 20, 150);
    noMouse->setMouseEnabled(false);
    noMouse->addChild(box("noMouseKid", 0, 50, 20, 50));
    noMouse->addChild(shapeBox("noMouseShape", 0, 100, 20, 50));
    root().addChild(noMouse);

    // 120..140: mouseChildren off: the container takes every hit in its subtree, even one
    // inside a mouse-disabled child.
    auto noChildren = Sprite::create();
    noChildren->setName("noChildren");
    noChildren->setMouseChildren(false);
    noChildren->addChild(box("swallowed", 120, 0, 20, 50));
    auto disabledKid = box("disabledKid", 120, 50, 20, 50);
    disabledKid->setMouseEnabled(false);
    noChildren->addChild(disabledKid);
    root().addChild(noChildren);

    // 140..160: both off: the whole subtree lets the mouse through.
    root().addChild(box("belowBothOff", 140, 0, 20, 50));
    auto bothOff = Sprite::create();
    bothOff->setName("bothOff");
    bothOff->setMouseEnabled(false);
    bothOff->setMouseChildren(false);
    bothOff->addChild(box("inBothOff", 140, 0, 20, 150));
    root().addChild(bothOff);

    // 160..180: a mask clips hits to its fill, and the mask itself (a Shape on top, which
    // would otherwise give the root) is never hit.
    auto masked = box("masked", 160, 0, 20, 150);
    auto mask = shapeBox("mask", 160, 0, 20, 50);
    masked->setMask(mask);
    root().addChild(masked);
    root().addChild(mask);

    // 180..200: a mask without a parent takes its own transform as stage coordinates.
    auto loose = Sprite::create();
    loose->setName("looseMasked");
    loose->setX(180);
    loose->graphics().beginFill(0);
    loose->graphics().drawRect(0, 0, 20, 150);
    auto looseMask = shapeBox("looseMask", 180, 100, 20, 50);
    loose->setMask(looseMask);
    root().addChild(loose);

    struct Case {
        double x, y;
        const char* expected;
    };
    const Case cases[] = {
        {10, 10, "alpha0"},          {30, 10, "fill0"},          {50, 10, "alpha001"},
        {10, 120, "stage"},          {70, 10, "belowHidden"},    {70, 60, "belowHidden"},
        {90, 10, "shapeParent"},     {90, 120, "stage"},         {90, 70, "stage"},
        {110, 10, "belowNoMouse"},   {110, 60, "noMouseKid"},    {110, 120, "belowNoMouse"},
        {130, 10, "noChildren"},     {130, 60, "noChildren"},    {130, 120, "stage"},
        {150, 10, "belowBothOff"},   {150, 100, "stage"},
        {170, 10, "masked"},         {170, 100, "stage"},
        {190, 120, "looseMasked"},   {190, 10, "stage"},
    };
    for (const auto& c : cases) EXPECT_EQ(at(c.x, c.y), c.expected) << "at " << c.x << "," << c.y;
}

TEST_F(InputHitTest, TransformsTopmostAndInnermost) {
    // Rotated 90°: (0..40, 0..10) lands on x 90..100, y 100..140.
    auto turned = box("turned", 100, 100, 40, 10);
    turned->setRotation(90);
    root().addChild(turned);
    // Scaled 2×: covers 0..40 × 0..40; its child (10..15 locally) covers 20..30 stage.
    auto scaled = box("scaled", 0, 0, 20, 20);
    scaled->setScaleX(2);
    scaled->setScaleY(2);
    scaled->addChild(box("scaledKid", 10, 10, 5, 5));
    root().addChild(scaled);
    // Siblings: the later one is on top.
    root().addChild(box("lower", 100, 0, 40, 40));
    root().addChild(box("upper", 120, 0, 40, 40));
    // Scale 0 collapses an object: never hit, even on top.
    auto flat = box("flat", 150, 0, 40, 40);
    flat->setScaleX(0);
    root().addChild(flat);
    // A picture is hit over its whole rectangle, transparent pixels too, and goes to its parent.
    auto picHolder = Sprite::create();
    picHolder->setName("picHolder");
    auto pic = Bitmap::create(std::make_shared<BitmapData>(10, 10, true, 0x00000000));
    pic->setX(60);
    picHolder->addChild(pic);
    root().addChild(picHolder);

    struct Case {
        double x, y;
        const char* expected;
    };
    const Case cases[] = {
        {95, 120, "turned"}, {105, 120, "stage"}, {120, 95, "stage"},
        {35, 35, "scaled"},  {25, 25, "scaledKid"}, {45, 10, "stage"},
        {150, 10, "upper"},  {110, 10, "lower"},    {130, 10, "upper"},
        {65, 5, "picHolder"}, {65, 15, "stage"},
    };
    for (const auto& c : cases) EXPECT_EQ(at(c.x, c.y), c.expected) << "at " << c.x << "," << c.y;
}

TEST_F(InputHitTest, ClicksReachTheHitTarget) {
    auto under = box("under", 0, 0, 100, 100);
    auto over = box("over", 0, 0, 100, 100);
    over->setAlpha(0);
    root().addChild(under);
    root().addChild(over);
    apptest::EventLog log;
    log.listen(*under, {MouseEvent::CLICK});
    log.listen(*over, {MouseEvent::CLICK});
    hb->clickAt(50, 50);
    frame();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"click@over"}));
    log.clear();
    over->setVisible(false);
    hb->click();
    frame();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"click@under"}));
}

} // namespace
