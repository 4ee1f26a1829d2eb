// Windows opened at one size and then made smaller or larger: every widget made when the window
// opened (the title page's buttons and welcome line, the lobby's chat square, the table's Stand,
// player-list, chat, full-screen and close icons, the level bar and its text) lies where it lies
// in a window opened at the new size. At every size no widget covers a pocket's mouth that it
// does not cover at 950x700, and the store's texts and the Stand button keep clear of the table's
// centre texts and of the level text, the winner's after a match among them.
#include "support/flow_fixture.h"
#include "support/stage_boxes.h"

#include "app/CCommonCtrl.h"
#include "app/Program.h"
#include "chat/CColorPicker.h"
#include "chat/CSendEdit.h"
#include "comms/Users.h"
#include "kit/HeadlessBackend.h"
#include "kit/Stage.h"
#include "kit/TextField.h"
#include "lobby/CLevel.h"
#include "lobby/CRakeItIn.h"
#include "money/CClothChanger.h"
#include "money/CCueChanger.h"
#include "money/CShop.h"
#include "money/CShopChanger.h"
#include "session/CTitlePage.h"
#include "sim/Console.h"
#include "sim/PocketCtrl.h"
#include "table/CGameCtrl.h"
#include "table/CScreenDisplay.h"
#include "table/TableViewCtrl.h"
#include "ui/CButton.h"
#include "ui/FontEngine.h"
#include "view/DrawTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace windowfollowtest {

using flowtest::FlowFixture;
using stageboxes::Box;
using stageboxes::onStage;
using stageboxes::same;
using stageboxes::shown;

namespace {

struct Size {
    int w, h;
};

std::string sizeName(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// A widget by name, as the screen shows it now (null: not made).
struct Widget {
    std::string name;
    std::function<const kit::DisplayObject*()> find;
};

using Places = std::vector<std::pair<std::string, std::optional<Box>>>;

Places placesOf(const std::vector<Widget>& widgets) {
    Places out;
    for (const Widget& w : widgets) {
        const kit::DisplayObject* o = w.find();
        out.emplace_back(w.name, o && shown(*o) ? std::optional<Box>(onStage(*o)) : std::nullopt);
    }
    return out;
}

// Each widget where the window opened at that size has it, to the pixel.
void expectSamePlaces(const Places& resized, const Places& opened, const std::string& what) {
    ASSERT_EQ(resized.size(), opened.size());
    for (std::size_t i = 0; i < opened.size(); ++i) {
        const auto& [name, fresh] = opened[i];
        const auto& moved = resized[i].second;
        ASSERT_TRUE(fresh.has_value()) << name << " does not show in a window opened at that size (" << what << ")";
        if (!moved) {
            ADD_FAILURE() << name << " does not show after the resize (" << what << ")";
            continue;
        }
        EXPECT_TRUE(same(*moved, *fresh)) << what << ": " << name << " lies at " << *moved
                                          << "; opened at that size it lies at " << *fresh;
    }
}

// The resizes a player makes: opened at the first size, made the second.
struct Resize {
    Size opened, made;
};

std::string resizeName(const ::testing::TestParamInfo<Resize>& i) {
    return sizeName(i.param.opened) + "_to_" + sizeName(i.param.made);
}

const auto kResizes = ::testing::Values(Resize{{2560, 1440}, {950, 700}}, Resize{{2560, 1440}, {1920, 1080}},
                                        Resize{{1920, 1080}, {950, 700}}, Resize{{950, 700}, {1920, 1080}},
                                        Resize{{950, 700}, {2560, 1440}});

// -- the title page ---------------------------------------------------------------------------

class TitleFollow : public ShellFixture, public ::testing::WithParamInterface<Resize> {
protected:
    static std::vector<Widget> widgets() {
        return {{"the guest button", [] { return Program::titlePage ? Program::titlePage->guestButton().get() : nullptr; }},
                {"the social button", [] { return Program::titlePage ? Program::titlePage->facebookButton().get() : nullptr; }},
                {"the welcome line", [] { return Program::titlePage ? Program::titlePage->debugInfo.get() : nullptr; }}};
    }
};

TEST_P(TitleFollow, TheButtonsAndTheWelcomeLineAreThoseOfAWindowOpenedAtTheNewSize) {
    const Resize r = GetParam();
    startClient(r.opened.w, r.opened.h);
    step(2);
    backend().resizeWindow(r.made.w, r.made.h);
    step(2);
    const Places resized = placesOf(widgets());
    startClient(r.made.w, r.made.h);
    step(4);
    expectSamePlaces(resized, placesOf(widgets()), "the title page");
    // The welcome line ends inside the window, whole.
    const Box line = onStage(*Program::titlePage->debugInfo);
    EXPECT_LE(line.right, r.made.w) << "the welcome line runs past the window's edge";
}

INSTANTIATE_TEST_SUITE_P(Resizes, TitleFollow, kResizes, resizeName);

// -- the lobby and the table ------------------------------------------------------------------

class WindowFollow : public FlowFixture, public ::testing::WithParamInterface<Resize> {
protected:
    // The client afresh on a window of that size, logged in, in the lobby.
    void openAt(Size s) {
        reopenAt(s.w, s.h);
        step(2);
    }
    // Seated in seat 0 before the start, Bob in seat 1.
    void seated() {
        joinAsSeat(0, 1);
        frames(3);
    }

    static std::vector<Widget> lobbyWidgets() {
        return {{"the chat input line", [] { return Program::commonCtrl->sendEdit.get(); }},
                {"the chat input's square", [] { return Program::commonCtrl->colorPicker->button_spr.get(); }}};
    }

    std::vector<Widget> tableWidgets() const {
        auto dt = [this] { return tableView().drawTable.get(); };
        return {{"the Stand button", [this] { return game().standButton.get(); }},
                {"the player-list button", [this] { return game().upsize_spr.get(); }},
                {"the chat icon", [dt] { return dt()->speech_spr.get(); }},
                {"the full-screen icon", [] { return Program::commonCtrl->screenDisplay->_fullScreenSpr.get(); }},
                {"the close cross", [dt] { return dt()->cross_spr.get(); }},
                {"the options icon", [dt] { return dt()->options_spr.get(); }},
                {"the level bar", [this] { return game().myLevel->background.get(); }},
                {"the level text", [this] { return game().myLevel->level_tf.get(); }},
                {"the chat input's square", [] { return Program::commonCtrl->colorPicker->button_spr.get(); }},
                {"the store tab", [this] { return game().shopDlg->tab_spr.get(); }}};
    }
};

TEST_P(WindowFollow, TheLobbysChatSquareIsThatOfAWindowOpenedAtTheNewSize) {
    const Resize r = GetParam();
    openAt(r.opened);
    backend().resizeWindow(r.made.w, r.made.h);
    step(2);
    const Places resized = placesOf(lobbyWidgets());
    openAt(r.made);
    step(2);
    expectSamePlaces(resized, placesOf(lobbyWidgets()), "the lobby");
}

TEST_P(WindowFollow, TheTablesWidgetsAreThoseOfAWindowOpenedAtTheNewSize) {
    const Resize r = GetParam();
    openAt(r.opened);
    seated();
    backend().resizeWindow(r.made.w, r.made.h);
    frames(4);
    const Places resized = placesOf(tableWidgets());
    openAt(r.made);
    seated();
    frames(4);
    expectSamePlaces(resized, placesOf(tableWidgets()), "seated at the table");
}

INSTANTIATE_TEST_SUITE_P(Resizes, WindowFollow, kResizes, resizeName);

// -- the pockets and the texts ----------------------------------------------------------------

// The screens walked at each size: seated before the start, the store open, and the match won.
enum class Screen { Seated, Store, Won };
const char* screenName(Screen s) { return s == Screen::Seated ? "seated" : s == Screen::Store ? "the store open" : "the match won"; }

class TableAtSizes : public FlowFixture {
protected:
    void openAt(Size s) {
        reopenAt(s.w, s.h);
        // The store opens from level 5.
        me().level = 5;
        step(2);
    }

    // The screen reached at `opened` and the window then made `made` (the same: no resize).
    void reach(Screen screen, Size opened, Size made) {
        openAt(opened);
        joinAsSeat(0, 1);
        frames(3);
        if (screen == Screen::Store) {
            const Box tab = onStage(*game().shopDlg->tab_spr);
            backend().clickAt((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
            frames(90);
            ASSERT_TRUE(game().shopDlg->bShow) << "the store tab took no click at " << tab;
        } else if (screen == Screen::Won) {
            winMatch();
            ASSERT_NE(game().myLevel->level_tf, nullptr);
            ASSERT_EQ(game().myLevel->level_tf->text(), "150 / 1118 XP");
            // The how-to-play pop-up every match's end opens is closed as a player closes it.
            if (Program::commonCtrl->rakeitinDlg) closeByCross(*Program::commonCtrl->rakeitinDlg->cross);
            frames(2);
            ASSERT_FALSE(Program::commonCtrl->rakeitinDlg) << "the pop-up's cross took no click";
        }
        if (made.w != opened.w || made.h != opened.h) {
            backend().resizeWindow(made.w, made.h);
            frames(4);
        }
        frames(2);
    }

    // Every button and text shown on the stage, by its path of names.
    static void collect(kit::DisplayObject& d, const std::string& path, std::vector<std::pair<std::string, const kit::DisplayObject*>>& out) {
        if (!d.visible()) return;
        std::string here = path + "/" + (d.name().empty() ? "?" : d.name());
        if (auto* t = dynamic_cast<kit::TextField*>(&d)) here += " \"" + t->text() + "\"";
        if (stageboxes::reached(d) && shown(d) && d.alpha() > 0) out.emplace_back(here, &d);
        if (auto* c = dynamic_cast<kit::DisplayObjectContainer*>(&d))
            for (int i = 0; i < c->numChildren(); ++i) collect(*c->getChildAt(i), here, out);
    }

    // The (widget, pocket) pairs where a shown button or text lies over a pocket's mouth.
    std::set<std::pair<std::string, int>> overPockets() {
        std::vector<std::pair<std::string, const kit::DisplayObject*>> widgets;
        collect(stage(), "", widgets);
        const double s = ctx().geometry._scaleFactor;
        std::set<std::pair<std::string, int>> out;
        const auto& pockets = console().m_PocketCtrl->m_pocket;
        for (int p = 0; p < static_cast<int>(pockets.size()); ++p) {
            const kit::Point c = game().localToGlobal({pockets[std::size_t(p)].m_sx * s, pockets[std::size_t(p)].m_sy * s});
            // The mouth: the circle a ball drops through.
            const double radius = pockets[std::size_t(p)].m_sRadius * s;
            for (const auto& [name, w] : widgets) {
                const Box b = onStage(*w);
                if (b.empty()) continue;
                const double nx = std::clamp(c.x, b.left, b.right), ny = std::clamp(c.y, b.top, b.bottom);
                if ((nx - c.x) * (nx - c.x) + (ny - c.y) * (ny - c.y) < radius * radius) out.emplace(name, p);
            }
        }
        return out;
    }

    // The texts of the open store's pages and their arrows.
    std::vector<std::pair<std::string, const kit::DisplayObject*>> storeTexts() const {
        std::vector<std::pair<std::string, const kit::DisplayObject*>> out;
        const CShop& shop = *game().shopDlg;
        if (!shop.bShow) return out;
        for (const CShopChanger* page : {static_cast<const CShopChanger*>(shop._cueChanger.get()),
                                         static_cast<const CShopChanger*>(shop._clothChanger.get())}) {
            const std::string which = page == shop._cueChanger.get() ? "the cue page's " : "the cloth page's ";
            out.emplace_back(which + "name \"" + page->info_tf->text() + "\"", page->info_tf.get());
            out.emplace_back(which + "up arrow", page->upArrow_spr.get());
            out.emplace_back(which + "down arrow", page->downArrow_spr.get());
        }
        return out;
    }

    // The pairs that must not meet on this screen, each named.
    std::vector<std::string> textsMet() {
        std::vector<std::pair<std::string, const kit::DisplayObject*>> movers = storeTexts();
        movers.emplace_back("the Stand button", game().standButton.get());
        std::vector<std::pair<std::string, const kit::DisplayObject*>> fixed;
        for (FontEngine* texts : {tableView().TableInfoText.get(), tableView().TableInfoTextSub.get()})
            for (int i = 0; texts && i < static_cast<int>(texts->obj.size()); ++i)
                if (kit::TextField* f = texts->field(i)) fixed.emplace_back("the centre text \"" + f->text() + "\"", f);
        fixed.emplace_back("the level text \"" + game().myLevel->level_tf->text() + "\"", game().myLevel->level_tf.get());
        std::vector<std::string> out;
        for (const auto& [an, a] : movers)
            for (const auto& [bn, b] : fixed) {
                if (!a || !b || !shown(*a) || !shown(*b) || a->alpha() <= 0 || b->alpha() <= 0) continue;
                const Box ab = onStage(*a), bb = onStage(*b);
                if (!ab.empty() && !bb.empty() && ab.overlaps(bb)) {
                    std::ostringstream line;
                    line << an << " " << ab << " over " << bn << " " << bb;
                    out.push_back(line.str());
                }
            }
        return out;
    }
};

class PocketsClear : public TableAtSizes, public ::testing::WithParamInterface<Screen> {};

// What covers a pocket at 950x700 is the layout's own choice; nothing else may, opened at any
// size or shrunk to it.
TEST_P(PocketsClear, NoWidgetCoversAPocketThatItLeavesClearAt950x700) {
    const Screen screen = GetParam();
    reach(screen, {950, 700}, {950, 700});
    const std::set<std::pair<std::string, int>> allowed = overPockets();
    for (const Resize r : {Resize{{1280, 720}, {1280, 720}}, Resize{{1920, 1080}, {1920, 1080}},
                           Resize{{2560, 1440}, {2560, 1440}}, Resize{{2560, 1440}, {1920, 1080}},
                           Resize{{950, 700}, {2560, 1440}}}) {
        SCOPED_TRACE(std::string(screenName(screen)) + ", opened at " + sizeName(r.opened) + ", shown at " + sizeName(r.made));
        reach(screen, r.opened, r.made);
        for (const auto& [name, pocket] : overPockets())
            EXPECT_TRUE(allowed.count({name, pocket})) << name << " covers pocket " << pocket << "'s mouth";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PocketsClear, ::testing::Values(Screen::Seated, Screen::Store, Screen::Won),
                         [](const ::testing::TestParamInfo<Screen>& i) {
                             return std::string(i.param == Screen::Seated ? "Seated" : i.param == Screen::Store ? "StoreOpen" : "MatchWon");
                         });

class TextsClear : public TableAtSizes, public ::testing::WithParamInterface<Resize> {};

TEST_P(TextsClear, TheStoresTextsAndStandKeepClearOfTheCentreTextsAndTheLevelText) {
    const Resize r = GetParam();
    for (const Screen screen : {Screen::Seated, Screen::Store, Screen::Won}) {
        SCOPED_TRACE(screenName(screen));
        reach(screen, r.opened, r.made);
        for (const std::string& met : textsMet()) ADD_FAILURE() << met;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextsClear,
                         ::testing::Values(Resize{{950, 700}, {950, 700}}, Resize{{1280, 720}, {1280, 720}},
                                           Resize{{1920, 1080}, {1920, 1080}}, Resize{{2560, 1440}, {2560, 1440}},
                                           Resize{{2560, 1440}, {950, 700}}, Resize{{950, 700}, {1920, 1080}}),
                         resizeName);

} // namespace

} // namespace windowfollowtest
