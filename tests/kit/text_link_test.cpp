// Links in text fields: a press and release on the same link run opens it; the cursor.
#include "support/text_fixture.h"

#include "kit/Browser.h"
#include "kit/InputRouter.h"

namespace kit::test {
namespace {

class TextLinks : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        previous_ = setBrowserOpener([this](const std::string& url, const std::string& window) {
            opened.push_back(url + " " + window);
        });
    }
    void TearDown() override {
        setBrowserOpener(previous_);
        TextTest::TearDown();
    }

    // "go here now there": "here" links to x.org in a new window, "there" to y.org.
    std::shared_ptr<TextField> linked() {
        auto f = field("");
        f->setWidth(300);
        f->setHtmlText("go <a href='http://x.org/' target='_new'>here</a> now "
                       "<a href='http://y.org/'>th</a><a href='http://z.org/'>ere</a>");
        return f;
    }
    // The middle of characters [b, e) of the first line.
    Point over(const TextField& f, int b, int e) {
        auto w = [&](int n) {
            auto t = field(f.text().substr(0, std::size_t(n)));
            return t->textWidth();
        };
        return {2 + (w(b) + w(e)) / 2, 2 + f.getLineMetrics(0).height / 2};
    }

    std::vector<std::string> opened;
    BrowserOpener previous_;
};

TEST_F(TextLinks, PressAndReleaseOnTheSameLinkRunOpensIt) {
    enum Where { Here, Now, There1, There2, Outside };
    auto f = linked();
    auto at = [&](Where w) -> Point {
        switch (w) {
        case Here: return over(*f, 3, 7);
        case Now: return over(*f, 8, 11);
        case There1: return over(*f, 12, 14);
        case There2: return over(*f, 14, 17);
        default: return {290, 50};
        }
    };
    struct Case {
        Where press, release;
        bool sameTarget;
        bool mouseEnabled;
        const char* opened;
    };
    const Case cases[] = {
        {Here, Here, true, true, "http://x.org/ _new"},
        {There1, There1, true, true, "http://y.org/ "},
        {Here, Now, true, true, nullptr},        // released off the link
        {Now, Here, true, true, nullptr},        // pressed off the link
        {There1, There2, true, true, nullptr},   // two runs side by side
        {Here, Here, false, true, nullptr},      // released on another object
        {Here, Here, true, false, nullptr},      // a field that takes no mouse
        {Outside, Outside, true, true, nullptr},
    };
    for (const Case& c : cases) {
        opened.clear();
        f->setMouseEnabled(c.mouseEnabled);
        f->pointerPressed(at(c.press));
        f->pointerReleased(at(c.release), c.sameTarget);
        if (c.opened) {
            ASSERT_EQ(opened.size(), 1u) << c.press << "→" << c.release;
            EXPECT_EQ(opened[0], c.opened);
        } else {
            EXPECT_TRUE(opened.empty()) << c.press << "→" << c.release;
        }
    }
    // A release without a press opens nothing.
    opened.clear();
    f->setMouseEnabled(true);
    f->pointerReleased(at(Here), true);
    EXPECT_TRUE(opened.empty());
}

TEST_F(TextLinks, OnlyWebAddressesOpen) {
    auto f = field("");
    f->setHtmlText("<a href='javascript:alert(1)'>bad</a>");
    Point p = over(*f, 0, 3);
    f->pointerPressed(p);
    f->pointerReleased(p, true);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(trace.contains("refused"));
}

TEST_F(TextLinks, TheCursorIsAHandOverLinksAndAnIBeamInInputFields) {
    using C = InteractiveObject::Cursor;
    auto f = linked();
    EXPECT_EQ(f->cursorAt(over(*f, 3, 7)), C::Hand);
    EXPECT_EQ(f->cursorAt(over(*f, 0, 2)), std::nullopt);
    f->setMouseEnabled(false);
    EXPECT_EQ(f->cursorAt(over(*f, 3, 7)), std::nullopt);
    f->setMouseEnabled(true);
    f->setType("input");
    EXPECT_EQ(f->cursorAt(over(*f, 0, 2)), C::IBeam);
    EXPECT_EQ(f->cursorAt(over(*f, 3, 7)), C::Hand);
}

// The same through the input router, which also delivers the field's own click.
TEST_F(TextLinks, ARoutedClickOnALinkOpensItAndStillClicksTheField) {
    auto f = linked();
    f->setX(40);
    f->setY(30);
    auto stage = stageWith(f);
    InputRouter router(*stage);
    int clicks = 0;
    f->addEventListener<MouseEvent>(MouseEvent::CLICK, [&](MouseEvent&) { ++clicks; });
    Point p = over(*f, 3, 7);
    router.handle(InputEvent::mouseMove(40 + p.x, 30 + p.y));
    EXPECT_EQ(router.cursor(), InteractiveObject::Cursor::Hand);
    router.handle(InputEvent::mouseButton(true, MouseButton::Left, 40 + p.x, 30 + p.y));
    router.handle(InputEvent::mouseButton(false, MouseButton::Left, 40 + p.x, 30 + p.y));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://x.org/ _new");
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace kit::test
