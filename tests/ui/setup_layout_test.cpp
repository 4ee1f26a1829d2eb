// The table set-up dialog laid out at the window's size: opened by the table's cog at 950x700
// and at 1920x1080, each number box's value lies between its own arrows' top and bottom and
// inside the panel, and the panel lies above every widget of the table, its game buttons too.
#include "support/flow_fixture.h"
#include "support/window_sizes.h"

#include "app/Program.h"
#include "table/CGameCtrl.h"
#include "table/TableViewCtrl.h"
#include "kit/InputRouter.h"
#include "kit/Stage.h"
#include "kit/TextField.h"
#include "app/CCommonCtrl.h"
#include "table/CGameButtons.h"
#include "ui/CNumBox.h"
#include "table/CTableSetup.h"
#include "view/DrawTable.h"
#include "ui/FontEngine.h"
#include "kit/WidgetPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace setuplayouttest {

using flowtest::FlowFixture;

namespace {

kit::Rectangle onStage(const kit::DisplayObject& d) { return d.getBounds(d.stage()); }

std::string box(const kit::Rectangle& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") to (" + std::to_string(r.x + r.width) + ", " +
           std::to_string(r.y + r.height) + ")";
}

using windowsizes::Size;

class SetupLayout : public windowsizes::AtSize<FlowFixture> {
protected:

    // A press and release where the cog's picture shows, as a player opens the dialog.
    void pressCog() {
        kit::Sprite& cog = *tableView().drawTable->options_spr;
        ASSERT_GT(cog.numChildren(), 0);
        const kit::Rectangle r = cog.getChildAt(0)->getBounds(&stage());
        const kit::Point at{r.x + r.width / 2, r.y + r.height / 2};
        kit::InteractiveObject* hit = kit::InputRouter::hitTest(stage(), at);
        std::string cover = "nothing";
        if (hit) {
            cover.clear();
            for (kit::DisplayObject* d = hit; d; d = d->parent()) cover += "<" + d->name();
        }
        ASSERT_TRUE(hit && (hit == &cog || cog.contains(hit))) << "the cog is covered by " << cover << " at " << box(r);
        pressAt(at);
        release();
        step(2);
    }

    // Each number box's value lies between its arrows' top and bottom and beside them, and
    // all of it inside the panel and the window.
    void expectValuesBetweenTheirArrows(CTableSetup& dlg) {
    const kit::Rectangle panel = onStage(*dlg.surface);
    EXPECT_LE(panel.x + panel.width, stage().stageWidth()) << "the panel lies inside the window " << box(panel);
    EXPECT_LE(panel.y + panel.height, stage().stageHeight()) << "the panel lies inside the window " << box(panel);
    struct Row {
        const char* name;
        CNumBox* box;
        kit::DisplayObject* value;
    };
    const Row rows[] = {
        {"graphics detail", dlg.graphicsDetailNumBox.get(), dlg.graphicsDetailNumBox->numboxText->field(0)},
        {"race to", dlg.racetoNumBox.get(), dlg.racetoNumBox->numboxText->field(0)},
        {"game type", dlg.gametypeNumBox.get(), dlg.gametypeSubText->field(0)},
        {"shadow mode", dlg.shadowModeNumBox.get(), dlg.shadowModeNumBox->numboxText->field(0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.value, nullptr);
        const kit::Rectangle v = onStage(*row.value), l = onStage(*row.box->arrowL), r = onStage(*row.box->arrowR);
        const double top = std::min(l.y, r.y), bottom = std::max(l.y + l.height, r.y + r.height);
        EXPECT_GE(v.y, top - 0.5) << "the value " << box(v) << " rises above its arrows " << box(l);
        EXPECT_LE(v.y + v.height, bottom + 0.5) << "the value " << box(v) << " hangs below its arrows " << box(l);
        EXPECT_GE(v.x, l.x + l.width - 0.5) << "the value " << box(v) << " runs under its left arrow " << box(l);
        EXPECT_LE(v.x + v.width, r.x + 0.5) << "the value " << box(v) << " runs under its right arrow " << box(r);
        for (const kit::Rectangle& part : {v, l, r}) {
            EXPECT_GE(part.x, panel.x) << box(part) << " outside the panel " << box(panel);
            EXPECT_GE(part.y, panel.y) << box(part) << " outside the panel " << box(panel);
            EXPECT_LE(part.x + part.width, panel.x + panel.width) << box(part) << " outside the panel " << box(panel);
            EXPECT_LE(part.y + part.height, panel.y + panel.height) << box(part) << " outside the panel " << box(panel);
        }
    }

    }

    static bool shownOnStage(const kit::DisplayObject& d) {
        for (const kit::DisplayObject* up = &d; up; up = up->parent())
            if (!up->visible() || up->alpha() <= 0) return false;
        return d.stage() != nullptr;
    }

    // Every display object under `root` in drawing order (parents before their children).
    static void drawingOrder(kit::DisplayObject& root, std::vector<kit::DisplayObject*>& out) {
        out.push_back(&root);
        if (auto* c = dynamic_cast<kit::DisplayObjectContainer*>(&root))
            for (int i = 0; i < c->numChildren(); ++i) drawingOrder(*c->getChildAt(i), out);
    }
};

TEST_P(SetupLayout, EachValueLiesBetweenItsArrowsAndThePanelCoversTheTable) {
    joinAsSeat(0, 1);  // seated before the start: the game buttons show
    ASSERT_NE(tableView().gameButtons, nullptr);
    pressCog();
    CTableSetup& dlg = *game().tableSetupDlg;
    ASSERT_TRUE(dlg.visible() && game().bAddedSetupDlg);
    savePicture("setup_layout_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h));

    const kit::Rectangle panel = onStage(*dlg.surface);
    expectValuesBetweenTheirArrows(dlg);
    // Drawn after (above) every game button, and opaque: a button under the panel shows not.
    std::vector<kit::DisplayObject*> order;
    drawingOrder(stage(), order);
    const auto at = [&](const kit::DisplayObject* d) {
        return std::find(order.begin(), order.end(), d) - order.begin();
    };
    const auto panelAt = at(&dlg);
    ASSERT_LT(panelAt, static_cast<std::ptrdiff_t>(order.size()));
    std::vector<kit::DisplayObject*> buttons;
    drawingOrder(*tableView().gameButtons, buttons);
    for (kit::DisplayObject* b : buttons) EXPECT_LT(at(b), panelAt) << b->name() << " is drawn over the panel";
    // Nothing a player reaches outside the panel is drawn over it (the chat and its input line
    // come after it on the shared layer).
    for (std::size_t i = static_cast<std::size_t>(panelAt) + 1; i < order.size(); ++i) {
        kit::DisplayObject* d = order[i];
        // Buttons and text: a plain container draws nothing of its own, its children count.
        auto* sprite = dynamic_cast<kit::Sprite*>(d);
        const bool reached = (sprite && sprite->buttonMode()) || dynamic_cast<kit::TextField*>(d);
        if (dlg.contains(d) || !reached || !shownOnStage(*d)) continue;
        const kit::Rectangle r = onStage(*d);
        const bool overlaps = r.x < panel.x + panel.width && panel.x < r.x + r.width && r.y < panel.y + panel.height &&
                              panel.y < r.y + r.height;
        EXPECT_FALSE(overlaps && r.width > 0 && r.height > 0)
            << d->name() << " " << box(r) << " is drawn over the panel " << box(panel);
    }
    // The corner of a button the panel covers shows the panel's black, not the button.
    int covered = 0;
    for (kit::DisplayObject* b : buttons) {
        if (!dynamic_cast<kit::Sprite*>(b) || b == tableView().gameButtons.get()) continue;
        const kit::Rectangle r = onStage(*b);
        if (r.width < 20 || r.height < 10 || r.x < panel.x || r.y < panel.y || r.x + r.width > panel.x + panel.width ||
            r.y + r.height > panel.y + panel.height)
            continue;
        ++covered;
        EXPECT_EQ(backend().framePixel(static_cast<int>(r.x) + 3, static_cast<int>(r.y) + 3), 0xFF000000u)
            << b->name() << " shows through the panel at " << box(r);
    }
    EXPECT_GT(covered, 0) << "no game button lies under the panel to look at";
}

// Opened after the window grew, the panel is built at the new scale like every widget beside
// it, and opened after it shrank again, at the old one; what it showed stays (the shadow
// box, which opening does not reload).
TEST_P(SetupLayout, ThePanelFollowsTheWindowsScale) {
    joinAsSeat(0);  // the host: the table rows are live
    pressCog();
    ASSERT_TRUE(game().bAddedSetupDlg);
    game().tableSetupDlg->shadowModeNumBox->Reset(2);
    const Size other = GetParam().w == 950 ? Size{1920, 1080} : Size{950, 700};
    for (const Size s : {other, GetParam()}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        backend().resizeWindow(s.w, s.h);
        step(3);
        pressCog();
        CTableSetup& dlg = *game().tableSetupDlg;
        ASSERT_TRUE(dlg.visible() && game().bAddedSetupDlg);
        EXPECT_NEAR(dlg.surface->width(), 580 * Program::gameScale, 1) << "built at the window's scale";
        EXPECT_EQ(dlg.shadowModeNumBox->value, 2);
        EXPECT_EQ(dlg.racetoNumBox->alpha(), 1) << "the host's rows stay live";
        expectValuesBetweenTheirArrows(dlg);
        const std::size_t panels = widgetpath::findAll(stage(), {"tableSetupDlg"}).size();
        EXPECT_EQ(panels, 1u);
    }
    savePicture("setup_layout_resized_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SetupLayout, ::testing::Values(Size{950, 700}, Size{1920, 1080}),
                         windowsizes::SizeName());

} // namespace

} // namespace setuplayouttest
