// The label engine: slot handling in its two modes, the fade timing in frames, and the
// centring and format rules callers see.
#include "support/TableContextFixture.h"
#include "support/table_view_contexts.h"
#include "table/TableViewCtrl.h"
#include "support/ShellFixture.h"
#include "support/TraceCapture.h"

#include "app/Main.h"
#include "kit/Assets.h"
#include "sim/Console.h"
#include "sim/HeadlessHost.h"
#include "ui/FontEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The slot count given to the constructor picks the mode: one slot is rewritten in place by each
// Create, several slots are filled and freed one by one. Tests build their own engines, but fonts
// and program state are shared by the process, so both are put in order around every test.
class FontEngineTest : public ::testing::Test {
protected:
    // The reset comes before the assets load, so nothing left by an earlier test is in place. If
    // the load fails, the fatal assertion keeps the test body from running, but TearDown still
    // resets.
    void SetUp() override {
        ShellFixture::resetProgramState();
        const char* env = std::getenv("BAIZE_ASSET_ROOT");
        // An unset variable and an empty one both fall back to the folder beside the program's
        // own.
        ASSERT_TRUE(kit::Assets::init(env && *env ? env : kit::Assets::programDirectory() + "../assets/"))
            << "the asset folder is needed for the label fonts";
    }
    void TearDown() override { ShellFixture::resetProgramState(); }

    // Width of `text` in a fresh field's initial face, as the engine measures before it
    // formats a multi-slot label.
    static double plainWidth(const std::string& text) {
        // Auto-size has to be on for the width to follow the text instead of the field's own box.
        // No format is set, because the callers want the unformatted width.
        auto f = kit::TextField::create();
        f->setAutoSize("left");
        f->setText(text);
        return f->width();
    }
};

TEST_F(FontEngineTest, SingleSlotReusesSlotZeroAndTakesEachCreatesLook) {
    FontEngine fe(nullptr, 1);
    EXPECT_EQ(fe.Create(10, 20, "Waiting", 18, 0xFF0000, 0, 0, true, 40), 0);
    kit::TextField* first = fe.field(0);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(fe.bFirstTime);

    // After text, size and colour come two values left at 0 here, then the fade flag, fade delay,
    // centring flag, glow blur, glow strength, glow colour, one more flag and the font choice.
    EXPECT_EQ(fe.Create(30, 40, "Your turn", 24, 0x00FF00, 0, 0, false, 0, false, 2, 15, 0, false, 1), 0);
    EXPECT_EQ(fe.numChildren(), 1) << "a second Create must not add a second field";
    EXPECT_EQ(fe.field(0), first) << "the same field is reused";
    EXPECT_EQ(first->text(), "Your turn");
    const kit::TextFormat f = first->defaultTextFormat();
    EXPECT_EQ(f.font.value_or(""), "BaccaratUpright Regular");
    EXPECT_EQ(f.size.value_or(0), 24);
    EXPECT_EQ(f.color.value_or(0), 0x00FF00u);
    // The first label faded after 40 calls. If that flag survived the reuse, the new text would
    // vanish on the old label's schedule.
    EXPECT_FALSE(fe.obj[0]->bFade);
    EXPECT_EQ(fe.obj[0]->size, 24);
    EXPECT_EQ(first->x(), 30);
    EXPECT_EQ(first->y(), 40);
    EXPECT_TRUE(first->embedFonts());
    EXPECT_FALSE(first->mouseEnabled());
    EXPECT_FALSE(fe.mouseEnabled());

    // The call stops before the font argument, so this also pins the default choice.
    EXPECT_EQ(fe.Create(0, 0, "x", 12, 0, 0, 0), 0);
    EXPECT_EQ(first->defaultTextFormat().font.value_or(""), "Garrison ExtraBold Sans BOLD") << "font choice 0";
}

TEST_F(FontEngineTest, MultiSlotFillsLowestFreeSlotAndReportsFull) {
    FontEngine fe(nullptr, 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(fe.Create(0, 0, "name " + std::to_string(i), 16, 0xFFFFFF, 0, 0), i);
    // A caller has to check for -1, since a full engine drops the text and replaces no older
    // label.
    EXPECT_EQ(fe.Create(0, 0, "one too many", 16, 0xFFFFFF, 0, 0), -1);
    EXPECT_EQ(fe.numChildren(), 16) << "a full engine shows nothing new";

    // Freeing a slot in the middle leaves the other indexes alone, so the next Create lands in 3
    // and not at the end.
    fe.Destroy(3);
    EXPECT_EQ(fe.numChildren(), 15);
    EXPECT_EQ(fe.Create(0, 0, "back in three", 16, 0xFFFFFF, 0, 0, false, 0, false, 2, 15, 0, false, 1), 3);
    // The font choice only serves one-slot engines.
    EXPECT_EQ(fe.field(3)->getTextFormat().font.value_or(""), "Arial Bold");
    EXPECT_FALSE(fe.field(3)->embedFonts());
    // Slot number and drawing order are separate: slot 3 is low in the slot list but last among
    // the children.
    EXPECT_EQ(fe.getChildAt(fe.numChildren() - 1).get(), fe.field(3)) << "a new label lies on top";
}

TEST_F(FontEngineTest, OperationsOnMissingSlotsDoNothing) {
    FontEngine fe(nullptr, 16);
    fe.Create(5, 6, "a", 16, 0, 0, 0);
    fe.Create(7, 8, "b", 16, 0, 0, 0);

    struct Case {
        const char* what;
        int index;
    };
    // The three cases are different guards: below the range, above it, and inside it with no
    // label. A -1 from a full Create can therefore be passed straight on without harm.
    for (const Case c : {Case{"negative", -1}, Case{"past the slots", 99}, Case{"empty slot", 5}}) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(fe.Update("changed", c.index));
        fe.SetPosition(100, 100, c.index);
        fe.SetFontSize(40, c.index);
        fe.Destroy(c.index);
        EXPECT_EQ(fe.numChildren(), 2);
        EXPECT_EQ(fe.field(0)->text(), "a");
        EXPECT_EQ(fe.field(1)->x(), 7);
    }

    fe.Destroy();  // no index: slot 0
    EXPECT_EQ(fe.field(0), nullptr);
    // Slots do not move up when a lower one is freed, so an index held for slot 1 stays valid.
    EXPECT_NE(fe.field(1), nullptr);
    fe.DestroyAll();
    EXPECT_EQ(fe.numChildren(), 0);
}

// The delay counts Process calls. Each fading call takes 0.02 off the alpha, so a delay of 30
// gives 30 opaque calls, 0.98 on call 31, 0 on call 80 and removal on call 81.
TEST_F(FontEngineTest, FadingLabelStaysForItsDelayFadesOverFiftyCallsAndGoesOnTheNext) {
    for (int delay : {0, 1, 30}) {
        SCOPED_TRACE("delay " + std::to_string(delay));
        FontEngine fe(nullptr, 16);
        ASSERT_EQ(fe.Create(0, 0, "Foul!", 20, 0xFF0000, 0, 0, true, delay), 0);
        kit::TextField* f = fe.field(0);
        for (int i = 0; i < delay; ++i) fe.Process();
        EXPECT_EQ(f->alpha(), 1) << "opaque while the delay runs";
        fe.Process();
        EXPECT_NEAR(f->alpha(), 0.98, 1e-12);
        // Starts at 1 because one fading call was already made above, which brings the total to
        // 50.
        for (int i = 1; i < 50; ++i) fe.Process();
        EXPECT_EQ(f->alpha(), 0) << "invisible after 50 fading calls";
        EXPECT_TRUE(fe.exists(0)) << "still there until the next call";
        fe.Process();
        EXPECT_FALSE(fe.exists(0));
        EXPECT_EQ(fe.numChildren(), 0);
    }

    FontEngine still(nullptr, 1);
    still.Create(0, 0, "Player 1", 16, 0, 0, 0);
    for (int i = 0; i < 500; ++i) still.Process();
    EXPECT_TRUE(still.exists(0)) << "a label without fade never goes";
    EXPECT_EQ(still.field(0)->alpha(), 1);
}

TEST_F(FontEngineTest, PlayControllerFadesItsStatusLineOncePerFrame) {
    HeadlessHost host;
    // The view and the console need each other: the console takes the view's address when built,
    // and the view gets the console afterwards. Host and view are declared first so that they
    // outlive the console.
    TableViewCtrl view{programTableContext(), testViewContexts().view, testViewContexts().aim};
    Console console(&host, &view);
    view.SetConsole(&console);
    view.CreateDisplay();
    console.Init();
    console.Setup();
    // Fatal checks, because the lines below dereference these engines.
    ASSERT_TRUE(view.TableInfoText);
    ASSERT_TRUE(view.TableInfoTextSub);
    ASSERT_TRUE(view.GameText);
    EXPECT_EQ(view.GameText->MAX_FONTS, 16);
    EXPECT_EQ(view.TableInfoText->MAX_FONTS, 1);

    view.TableInfoText->Create(0, 0, "Ball in hand", 18, 0xFFFFFF, 0, 0, true, 10);
    view.GameText->Create(0, 0, "Guest", 16, 0xFFFFFF, 0, 0, true, 0);
    // The table screen steps the view's labels after each frame step.
    const auto frame = [&] { view.FrameStepped(console.ProcessEnterFrame().activeSim); };
    // Sixty frames separate the two labels: one needs 10 + 50 + 1 = 61 calls to go, the other 51.
    // Stepping the labels twice a frame would remove the first by frame 31 and fail here.
    for (int f = 0; f < 60; ++f) frame();
    EXPECT_TRUE(view.TableInfoText->exists(0)) << "10 frames of delay and 50 of fade";
    EXPECT_EQ(view.TableInfoText->field(0)->alpha(), 0);
    EXPECT_FALSE(view.GameText->exists(0)) << "no delay: gone on the 51st frame";
    frame();
    EXPECT_FALSE(view.TableInfoText->exists(0));
}

TEST_F(FontEngineTest, UpdateChangesOnlyTheText) {
    FontEngine fe(nullptr, 16);
    const int i = fe.Create(40, 50, "Guest", 20, 0xFF8800, 0, 0, true, 30);
    fe.Process();
    ASSERT_TRUE(fe.Update("Guest 2", i));
    kit::TextField* f = fe.field(i);
    EXPECT_EQ(f->text(), "Guest 2");
    const kit::TextFormat fmt = f->getTextFormat();
    EXPECT_EQ(fmt.font.value_or(""), "Arial Bold");
    EXPECT_EQ(fmt.size.value_or(0), 20);
    EXPECT_EQ(fmt.color.value_or(0), 0xFF8800u);
    EXPECT_EQ(f->x(), 40);
    EXPECT_EQ(f->y(), 50);
    // This field counts calls whatever its name says: 30 less the one Process above is 29. Update
    // must not restart the delay, or a label refreshed often would stay up for good.
    EXPECT_EQ(fe.obj[std::size_t(i)]->fadeDelayMS, 29);

    FontEngine single(nullptr, 1);
    single.Create(0, 0, "1 - 0", 22, 0x00FF00, 0, 0);
    ASSERT_TRUE(single.Update("2 - 0", 0));
    EXPECT_EQ(single.field(0)->getTextFormat().size.value_or(0), 22);
    EXPECT_EQ(single.field(0)->getTextFormat().color.value_or(0), 0x00FF00u);
}

TEST_F(FontEngineTest, CentringFollowsTheMostRecentCreate) {
    FontEngine fe(nullptr, 16);
    const int left = fe.Create(100, 10, "Left label", 16, 0, 0, 0);
    // This must be the last Create before SetPosition below, because it leaves the engine's
    // centring switched on.
    const int mid = fe.Create(300, 10, "Centred label", 16, 0, 0, 0, false, 0, true);
    // A multi-slot label is centred by its width before its format was applied.
    EXPECT_DOUBLE_EQ(fe.field(mid)->x(), 300 - plainWidth("Centred label") / 2);

    // The label was placed with its left edge at 100; the same x now means its middle.
    fe.SetPosition(100, 30, left);
    EXPECT_DOUBLE_EQ(fe.field(left)->x(), 100 - fe.field(left)->width() / 2)
        << "the engine's centring flag, not the label's own";
    EXPECT_EQ(fe.field(left)->y(), 30);

    FontEngine single(nullptr, 1);
    single.Create(200, 0, "Practice", 20, 0, 0, 0, false, 0, true);
    // A one-slot engine centres by the finished width, read after the format is applied, unlike
    // the multi-slot case above.
    EXPECT_DOUBLE_EQ(single.field(0)->x(), 200 - single.field(0)->width() / 2);
}

TEST_F(FontEngineTest, SetFontSizeAppliesTheSharedFormat) {
    FontEngine fe(nullptr, 1);
    fe.Create(0, 0, "Race to 3", 16, 0x112233, 0, 0);
    const double before = fe.field(0)->width();
    fe.SetFontSize(32, 0);
    // Size and width are both checked: the format must change and the text must also be laid out
    // again with it.
    EXPECT_EQ(fe.field(0)->getTextFormat().size.value_or(0), 32);
    EXPECT_GT(fe.field(0)->width(), before);
    EXPECT_EQ(fe.field(0)->getTextFormat().color.value_or(0), 0x112233u);
}

TEST_F(FontEngineTest, GlowSettingsAreKeptButNeverAttached) {
    FontEngine fe(nullptr, 1);
    ASSERT_EQ(fe.filterArray.size(), 1u);
    EXPECT_DOUBLE_EQ(fe.outline->blurX, 1.3);
    EXPECT_EQ(fe.outline->quality, 3);
    EXPECT_DOUBLE_EQ(fe.outline->strength, 30);

    fe.Create(0, 0, "Text", 16, 0, 0, 0, false, 0, false, 4, 8, 0x123456);
    ASSERT_EQ(fe.filterArray.size(), 1u);
    // Pointer equality shows that Create edits the one glow object in place, so the list does not
    // grow with each label.
    EXPECT_EQ(fe.filterArray[0], fe.outline);
    EXPECT_DOUBLE_EQ(fe.outline->blurX, 4);
    EXPECT_DOUBLE_EQ(fe.outline->blurY, 4);
    EXPECT_DOUBLE_EQ(fe.outline->strength, 8);
    EXPECT_EQ(fe.outline->color, 0x123456u);
    EXPECT_EQ(fe.outline->quality, 1);
    EXPECT_TRUE(fe.filters().empty());
    EXPECT_TRUE(fe.field(0)->filters().empty()) << "labels are drawn without an outline";
}

} // namespace
