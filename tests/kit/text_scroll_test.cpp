// Scrolling of text fields: scrollV and its limits, the "scroll" event, the wheel, and
// sideways scrolling.
#include "support/text_fixture.h"

namespace kit::test {
namespace {

class TextScroll : public TextTest {
protected:
    // A field of `lines` numbered lines whose box shows `visible` whole lines (plus `extra`
    // pixels), counting the "scroll" events it dispatches.
    std::shared_ptr<TextField> lines(int lines, double visible, double extra = 0) {
        std::string text;
        for (int i = 1; i <= lines; ++i) text += (i > 1 ? "\nline " : "line ") + std::to_string(i);
        auto f = field(text);
        lineHeight = f->getLineMetrics(0).height;
        f->setHeight(4 + visible * lineHeight + extra);
        f->addEventListener(Event::SCROLL, [this](Event&) { ++scrolls; });
        return f;
    }
    double lineHeight = 0;
    int scrolls = 0;
};

TEST_F(TextScroll, MaxScrollVIsTheFirstLineFromWhichTheRestFits) {
    struct Case {
        int lines;
        double visible;
        int maxScrollV;
    };
    const Case cases[] = {
        {1, 3, 1}, {3, 3, 1}, {4, 3, 2}, {10, 3, 8}, {10, 3.9, 8}, {10, 1, 10},
        {5, 0.5, 5},  // not even one line fits: the last line is as far as it goes
        {5, 0, 5},
    };
    for (const Case& c : cases) {
        auto f = lines(c.lines, c.visible);
        EXPECT_EQ(f->maxScrollV(), c.maxScrollV) << c.lines << " lines, " << c.visible << " visible";
    }
}

TEST_F(TextScroll, BottomScrollVIsTheLastLineThatStartsInTheBox) {
    struct Case {
        double visible;
        int scrollV;
        int bottom;
    };
    const Case cases[] = {
        {3, 1, 3}, {3, 4, 6}, {3, 8, 10}, {3.5, 1, 4}, {3.5, 7, 10}, {0.5, 1, 1}, {0.5, 6, 6},
    };
    for (const Case& c : cases) {
        auto f = lines(10, c.visible);
        f->setScrollV(c.scrollV);
        EXPECT_EQ(f->scrollV(), c.scrollV);
        EXPECT_EQ(f->bottomScrollV(), c.bottom) << c.visible << " visible from " << c.scrollV;
    }
}

TEST_F(TextScroll, TheSetterClampsAndEveryChangeDispatchesScroll) {
    auto f = lines(10, 3);  // maxScrollV 8
    struct Step {
        int set;
        int result;
        int events;  // total so far
    };
    const Step steps[] = {
        {3, 3, 1}, {3, 3, 1}, {0, 1, 2}, {-5, 1, 2}, {100, 8, 3}, {10, 8, 3}, {7, 7, 4},
    };
    for (const Step& s : steps) {
        f->setScrollV(s.set);
        EXPECT_EQ(f->scrollV(), s.result) << "set " << s.set;
        EXPECT_EQ(scrolls, s.events) << "set " << s.set;
    }
    // Writing numLines, as a chat log does to show its end, lands on maxScrollV.
    f->setScrollV(f->numLines());
    EXPECT_EQ(f->scrollV(), f->maxScrollV());
}

TEST_F(TextScroll, ContentChangesMoveScrollVOnlyByClamping) {
    auto f = lines(10, 3);
    f->setScrollV(5);
    scrolls = 0;
    f->appendText("\nmore\nand more");  // more lines: scrollV stays
    EXPECT_EQ(f->scrollV(), 5);
    EXPECT_EQ(scrolls, 0);

    int seenInside = 0;
    f->addEventListener(Event::SCROLL, [&](Event&) { seenInside = f->scrollV(); });
    f->setText("one\ntwo\nthree\nfour");  // maxScrollV 2: clamped, synchronously
    EXPECT_EQ(f->scrollV(), 2);
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(seenInside, 2);

    f->setHeight(1000);  // a taller box clamps as well
    EXPECT_EQ(f->scrollV(), 1);
    EXPECT_EQ(scrolls, 2);
}

TEST_F(TextScroll, ScrollingMovesTheLinesUpByWholeLines) {
    auto f = lines(10, 3);
    const double y = 2 + lineHeight / 2;  // the middle of the first visible line
    EXPECT_EQ(f->getLineIndexAtPoint(10, y), 0);
    f->setScrollV(4);
    EXPECT_EQ(f->getLineIndexAtPoint(10, y), 3);
    EXPECT_EQ(f->getLineIndexAtPoint(10, y + lineHeight), 4);
    EXPECT_EQ(f->getLineIndexAtPoint(10, 1), -1);  // in the top gutter
}

TEST_F(TextScroll, TheWheelScrollsByMinusDeltaLinesUnlessTurnedOff) {
    auto f = lines(10, 3);
    struct Step {
        int delta;
        int scrollV;
    };
    const Step steps[] = {{-2, 3}, {1, 2}, {-100, 8}, {100, 1}};
    for (const Step& s : steps) {
        f->wheelScrolled(s.delta);
        EXPECT_EQ(f->scrollV(), s.scrollV) << s.delta;
    }
    EXPECT_TRUE(f->mouseWheelEnabled());
    f->setMouseWheelEnabled(false);
    f->wheelScrolled(-3);
    EXPECT_EQ(f->scrollV(), 1);
}

TEST_F(TextScroll, SidewaysScrollIsLimitedToTheOverflow) {
    auto f = field("a line that is much wider than the little box it sits in");
    f->setWidth(60);
    f->addEventListener(Event::SCROLL, [this](Event&) { ++scrolls; });
    const double max = f->textWidth() - 56;
    EXPECT_DOUBLE_EQ(f->maxScrollH(), max);
    f->setScrollH(20);
    EXPECT_EQ(f->scrollH(), 20);
    f->setScrollH(1e9);
    EXPECT_DOUBLE_EQ(f->scrollH(), max);
    f->setScrollH(-4);
    EXPECT_EQ(f->scrollH(), 0);
    EXPECT_EQ(scrolls, 3);
    f->setWidth(1000);
    EXPECT_EQ(f->maxScrollH(), 0);
}

} // namespace
} // namespace kit::test
