// The level badges: the experience each level needs, the bar's text and fill for every level
// of a table, the "Level N required" plate, and a picture of all of them.
#include "lobby_fixture.h"

#include "app/Main.h"
#include "app/Program.h"
#include "app/Areas.h"
#include "kit/Stage.h"
#include "lobby/CLevel.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

TEST(LevelBadges, ExperienceNeededPerLevel) {
    struct Case {
        int level, needed;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 100}, Case{2, 282}, Case{3, 519}, Case{5, 1118}, Case{6, 1469},
                          Case{10, 3162}, Case{20, 8944}, Case{30, 16431},
                          // The last level whose figure fits an int, and the first ones past it.
                          Case{77259, 2147452784}, Case{77260, INT_MAX}, Case{INT_MAX, INT_MAX}})
        EXPECT_EQ(CLevel::ProgressMax(c.level), c.needed) << "level " << c.level;
    EXPECT_EQ(CLevel::ProgressText(50, 100), "50 / 100 XP");
    EXPECT_EQ(CLevel::ProgressText(12.5, 282), "12.5 / 282 XP");
}

namespace {
class LevelBadgePictures : public LobbyFixture {};
} // namespace

// Every level from 1 to 30 as a bar half-way through, levels at their ends, and the required
// plates, on one stage.
TEST_F(LevelBadgePictures, EveryLevel) {
    for (auto [w, h] : {std::pair{950, 700}, std::pair{1920, 1080}}) {
        startClient(w, h);
        kit::Stage& s = stage();
        auto cover = kit::Sprite::create();
        cover->graphics().beginFill(0x203040);
        cover->graphics().drawRect(0, 0, w, h);
        cover->graphics().endFill();
        s.addChild(cover);
        std::vector<std::shared_ptr<CLevel>> bars;
        for (int level = 1; level <= 30; ++level) {
            auto bar = std::make_shared<CLevel>(Main::areas->lobby);
            cover->addChild(bar);
            bar->setX(10);
            bar->setY(14 + (level - 1) * ((h - 60) / 30.0));
            const double progress = std::floor(CLevel::ProgressMax(level) * (level % 5) / 4.0);
            bar->Show(level, progress);
            const double share = progress / CLevel::ProgressMax(level);
            EXPECT_NEAR(-bar->levelMask->x(), (1 - std::min(1.0, share)) * bar->level_progress_bmp->width(), 1e-6);
            EXPECT_EQ(bar->level_tf->text(), CLevel::ProgressText(progress, CLevel::ProgressMax(level)));
            bars.push_back(bar);
        }
        const int plates[] = {3, 10, 25};
        for (int i = 0; i < 3; ++i) {
            const int level = plates[i];
            auto plate = std::make_shared<CLevelRequired>(Program::geometry, level);
            cover->addChild(plate);
            plate->setX(10 + i * 150.0);
            plate->setY(h - 40);
            EXPECT_EQ(plate->access_tf->text(), "Level " + std::to_string(level) + " required");
        }
        step();
        picture("level_badges_" + std::to_string(w) + "x" + std::to_string(h));
        stopClient();
    }
}

// A level-0 record needs no experience: an empty bar, no division by zero; a plate's number
// changes in place and takes no clicks.
TEST_F(LevelBadgePictures, EdgeCases) {
    startClient();
    auto bar = std::make_shared<CLevel>(Main::areas->lobby);
    stage().addChild(bar);
    bar->Show(0, 5);
    EXPECT_EQ(bar->level_tf->text(), "5 / 0 XP");
    EXPECT_NEAR(-bar->levelMask->x(), bar->level_progress_bmp->width(), 1e-6);
    bar->Show(2, 282);
    EXPECT_NEAR(bar->levelMask->x(), 0, 1e-6) << "a full level shows the whole bar";
    // The highest level a record can hold: the figure is bounded, never negative.
    bar->Show(INT_MAX, INT_MAX);
    EXPECT_EQ(bar->level_tf->text(), "2147483647 / 2147483647 XP");
    EXPECT_NEAR(bar->levelMask->x(), 0, 1e-6);

    CLevelRequired plate(Program::geometry, 10);
    const double x = plate.surface->x();
    plate.SetLevel(3);
    EXPECT_EQ(plate.access_tf->text(), "Level 3 required");
    EXPECT_EQ(plate.surface->x(), x);
    EXPECT_FALSE(plate.mouseEnabled());
}
