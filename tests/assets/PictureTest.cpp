// Pixel facts of the interface pictures that the game's code depends on: exact flat cells
// for the colour picker, unsmoothed checkboxes, masks that fill their picture, cues whose tip
// is at x = 0 on the centre line, arrows that point where the code rotates them from, the
// help finger's tip on the press rings' centre, and plain strips where text is laid over.
#include <cmath>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "AssetFolder.h"
#include "DocumentedAssets.h"

namespace baize::assettest {
namespace {

struct Centroid {
    double x = 0;
    double y = 0;
};

Centroid alphaCentroid(const Image& image) {
    double sx = 0, sy = 0, total = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const double a = image.at(x, y).a;
            sx += a * (x + 0.5);
            sy += a * (y + 0.5);
            total += a;
        }
    }
    return {sx / total, sy / total};
}

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};

Box opaqueBounds(const Image& image, int threshold = 128) {
    Box b;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y).a >= threshold) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
        }
    }
    return b;
}

double pictureStddevLuminance(const Image& image, int x0, int y0, int w, int h) {
    double sum = 0, sum2 = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const double l = image.luminance(x, y);
            sum += l;
            sum2 += l * l;
        }
    }
    const double n = w * h;
    return std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n)));
}

TEST(ColourPicker, HasTwelveByEightFlatOpaqueDistinctCells) {
    const Image picker = loadAsset("img/colorpicker.png");
    ASSERT_EQ(picker.width, 96);
    ASSERT_EQ(picker.height, 64);
    std::set<std::tuple<int, int, int>> colours;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 12; ++col) {
            const Rgba first = picker.at(col * 8, row * 8);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    const Rgba c = picker.at(col * 8 + x, row * 8 + y);
                    ASSERT_EQ(c.a, 255) << col << "," << row;
                    ASSERT_TRUE(c.r == first.r && c.g == first.g && c.b == first.b)
                        << "cell " << col << "," << row << " is not flat";
                }
            }
            colours.insert({first.r, first.g, first.b});
        }
    }
    EXPECT_EQ(colours.size(), 96u) << "two cells give the same chat colour";
    EXPECT_TRUE(colours.count({255, 255, 255})) << "white is offered";
    EXPECT_TRUE(colours.count({0, 0, 0})) << "black is offered";
}

TEST(Checkboxes, ArePixelExactAndShowTheirState) {
    // Drawn at 2x without smoothing: any partial alpha would show as a blurred edge.
    std::map<std::string, Image> boxes;
    for (const char* id : {"img/checkbox.png", "img/checkbox_mo.png", "img/checkboxon.png",
                           "img/checkboxon_mo.png"}) {
        const Image box = loadAsset(id);
        for (int y = 0; y < box.height; ++y) {
            for (int x = 0; x < box.width; ++x) {
                const int a = box.at(x, y).a;
                EXPECT_TRUE(a == 0 || a == 255) << id << " " << x << "," << y;
            }
        }
        boxes[id] = box;
    }
    EXPECT_NE(boxes["img/checkbox.png"].rgba, boxes["img/checkboxon.png"].rgba);
    EXPECT_NE(boxes["img/checkbox.png"].rgba, boxes["img/checkbox_mo.png"].rgba);
    EXPECT_NE(boxes["img/checkboxon.png"].rgba, boxes["img/checkboxon_mo.png"].rgba);
}

TEST(MaskedPictures, FillTheirWholePicture) {
    for (const char* id : {"img/powerbar.png", "img/ballinhand_region.png"}) {
        const Image image = loadAsset(id);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x)
                ASSERT_EQ(image.at(x, y).a, 255) << id << " " << x << "," << y;
        }
    }
}

TEST(PowerBar, RunsFromGreenAtTheBottomThroughYellowToRedAtTheTop) {
    const Image bar = loadAsset("img/powerbar.png");
    const int mid = bar.width / 2;
    const Rgba bottom = bar.at(mid, bar.height - 3), middle = bar.at(mid, bar.height / 2),
               top = bar.at(mid, 2);
    EXPECT_GT(bottom.g, bottom.r + 60);
    EXPECT_GT(top.r, top.g + 60);
    EXPECT_GT(middle.r, 150);
    EXPECT_GT(middle.g, 150);
    EXPECT_LT(middle.b, 120);
}

TEST(Buttons, StretchedFacesAreLightAndInactiveIsGreyer) {
    const Image active = loadAsset("img/button_active.png");
    const Image hover = loadAsset("img/button_mo.png");
    const Image inactive = loadAsset("img/button_inactive.png");
    const int cx = active.width / 2, cy = active.height / 2;
    // The game draws the label in black on these, so the faces stay light.
    EXPECT_GT(active.luminance(cx, cy), 190);
    EXPECT_GE(hover.luminance(cx, cy), active.luminance(cx, cy));
    EXPECT_LT(inactive.luminance(cx, cy), active.luminance(cx, cy));
    // Small corners: the middle of every edge is solid, so stretching keeps a clean border.
    for (const Image* face : {&active, &hover, &inactive}) {
        EXPECT_GT(face->at(cx, 1).a, 200);
        EXPECT_GT(face->at(2, cy).a, 200);
    }
}

TEST(HoverTwins, MatchTheSizeOfTheirNormalPicture) {
    int pairs = 0;
    for (const std::string& file : filesUnder(assetRoot())) {
        for (const std::string suffix : {"_mo.png", "_md.png"}) {
            if (file.size() <= suffix.size() ||
                file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
                continue;
            }
            // The stretched button's hover face pairs with its active face.
            const std::string normal = file == "img/button_mo.png"
                                           ? "img/button_active.png"
                                           : file.substr(0, file.size() - suffix.size()) + ".png";
            const Image a = loadAsset(file), b = loadAsset(normal);
            EXPECT_EQ(a.width, b.width) << file;
            EXPECT_EQ(a.height, b.height) << file;
            EXPECT_NE(a.rgba, b.rgba) << file << " looks the same as " << normal;
            ++pairs;
        }
    }
    EXPECT_GT(pairs, 20);
}

TEST(Cues, HaveTheirTipAtTheLeftEdgeOnTheCentreLine) {
    for (const std::string& name : cueNames()) {
        SCOPED_TRACE(name);
        const Image cue = loadAsset("img/cues/cue_" + name + ".png");
        ASSERT_EQ(cue.height, 14);
        // The code shifts the cue up by half its height: x = 0 at mid-height is the tip.
        EXPECT_EQ(cue.at(0, 6).a, 255);
        EXPECT_EQ(cue.at(0, 7).a, 255);
        EXPECT_EQ(cue.at(0, 0).a, 0) << "the tip is narrower than the butt";
        EXPECT_EQ(cue.at(cue.width - 1, 7).a, 255);
        EXPECT_GT(cue.at(cue.width - 1, 1).a, 0) << "the butt fills the height";
        // Blue chalked tip, then a white ferrule.
        const Rgba tip = cue.at(1, 7);
        EXPECT_GT(tip.b, tip.r + 40);
        EXPECT_GT(cue.luminance(9, 6), 200);
    }
}

TEST(FamiliesOfPictures, HaveNoTwoMembersAlike) {
    struct Family {
        std::string name;
        std::vector<std::string> ids;
    };
    std::vector<Family> families = {
        {"cues", {}}, {"avatars", {}}, {"coins", {}}, {"share icons", {}}};
    for (const std::string& n : cueNames()) families[0].ids.push_back("img/cues/cue_" + n + ".png");
    for (const std::string& n : avatarNames())
        families[1].ids.push_back("img/avatars/" + n + ".png");
    for (const char* s : {"", "_a", "_b", "_c", "_d", "_e", "_f"}) {
        families[2].ids.push_back(std::string("img/icon_coins") + s + ".png");
    }
    for (const char* s : {"baizeline", "level", "streak", "runout", "streakrunout"}) {
        families[3].ids.push_back(std::string("share/ico_") + s + ".png");
    }
    for (const Family& f : families) {
        std::set<std::vector<std::uint8_t>> seen;
        for (const std::string& id : f.ids) {
            EXPECT_TRUE(seen.insert(readBytes(assetRoot() / id)).second) << f.name << ": " << id;
        }
    }
}

TEST(CoinIcons, GrowWithTheBet) {
    int previous = 0;
    for (const char* s : {"", "_a", "_b", "_c", "_d", "_e", "_f"}) {
        const Image coins = loadAsset(std::string("img/icon_coins") + s + ".png");
        int gold = 0;
        for (int y = 0; y < coins.height; ++y) {
            for (int x = 0; x < coins.width; ++x) gold += coins.at(x, y).a > 128;
        }
        EXPECT_GT(gold, previous) << s;
        previous = gold;
    }
}

struct ArrowCase {
    std::string id;
    int dirX;  // expected heading: -1 left, +1 right
    int dirY;  // +1 down
};

TEST(Arrows, PointWhereTheCodeRotatesThemFrom) {
    // The arrow's head carries most of its area, so the alpha centroid leans towards it.
    const ArrowCase cases[] = {{"img/arrowwhite_r.png", +1, +1},
                               {"img/arrowwhite.png", -1, +1},
                               {"img/arrowcueball.png", -1, +1}};
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.id);
        const Image arrow = loadAsset(c.id);
        const Box box = opaqueBounds(arrow);
        const Centroid centroid = alphaCentroid(arrow);
        const double midX = (box.x0 + box.x1 + 1) / 2.0, midY = (box.y0 + box.y1 + 1) / 2.0;
        EXPECT_GT((centroid.x - midX) * c.dirX, 0.5);
        EXPECT_GT((centroid.y - midY) * c.dirY, 0.5);
    }
    // Rotations for the six pockets assume the down-right arrow sits on the picture centre.
    const Image centred = loadAsset("img/arrowwhite_r.png");
    const Box box = opaqueBounds(centred);
    EXPECT_NEAR((box.x0 + box.x1 + 1) / 2.0, centred.width / 2.0, 1.5);
    EXPECT_NEAR((box.y0 + box.y1 + 1) / 2.0, centred.height / 2.0, 1.5);
    // Over the cue ball the tip touches the lower-left corner.
    const Image overBall = loadAsset("img/arrowcueball.png");
    const Box b = opaqueBounds(overBall, 64);
    EXPECT_LE(b.x0, 1);
    EXPECT_GE(b.y1, overBall.height - 2);
}

TEST(HelpFinger, TouchesThePressRingsCentre) {
    // Both are drawn at the same origin, so the fingertip must be the rings' centre pixel.
    const Image finger = loadAsset("img/help/finger.png");
    const Image rings = loadAsset("img/help/pressrings.png");
    ASSERT_EQ(finger.width, rings.width);
    ASSERT_EQ(finger.height, rings.height);
    const Box hand = opaqueBounds(finger);
    int tipX = 0, count = 0;
    for (int x = 0; x < finger.width; ++x) {
        if (finger.at(x, hand.y0).a >= 128) {
            tipX += x;
            ++count;
        }
    }
    ASSERT_GT(count, 0);
    const Centroid centre = alphaCentroid(rings);
    EXPECT_NEAR(static_cast<double>(tipX) / count + 0.5, centre.x, 2.0);
    EXPECT_NEAR(hand.y0, centre.y, 4.0);
    EXPECT_LT(rings.at(static_cast<int>(centre.x), static_cast<int>(centre.y)).a, 128)
        << "rings, not a filled dot, at the press point";
}

TEST(HelpSheet, KeepsTheStripsUnderTheTitleAndSubtitlePlain) {
    const Image help = loadAsset("img/help/3_step_help.jpg");
    EXPECT_LT(pictureStddevLuminance(help, 0, 0, help.width, 30), 2.5);
    EXPECT_LT(pictureStddevLuminance(help, 0, help.height - 30, help.width, 30), 2.5);
    EXPECT_GT(pictureStddevLuminance(help, 0, 60, help.width, help.height - 120), 10) << "no steps drawn";
}

TEST(TitlePage, KeepsTheStatusTextAndButtonAreasCalm) {
    const Image title = loadAsset("img/menu/title.jpg");
    EXPECT_LT(pictureStddevLuminance(title, 260, 10, 120, 32), 6) << "status text at (300, 25)";
    EXPECT_LT(pictureStddevLuminance(title, 260, title.height / 8, 120, 32), 6) << "status text at a 16:9 window's top";
    const int buttonsY = static_cast<int>(0.8 * title.height);
    EXPECT_LT(pictureStddevLuminance(title, 312, buttonsY - 20, 400, 40), 8) << "buttons at 0.8 H";
    EXPECT_GT(pictureStddevLuminance(title, 0, 0, title.width, title.height), 20)
        << "a picture, not a fill";
}

// The page covers the window with the picture: a 16:9 window shows only the band from 1/8 to
// 7/8 of its height. The title lies whole inside that band.
TEST(TitlePage, KeepsTheTitleInsideAWideWindowsBand) {
    const Image title = loadAsset("img/menu/title.jpg");
    auto goldRows = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < title.width; ++x) {
                const Rgba p = title.at(x, y);
                n += p.r > p.b + 60 && p.g > p.b + 20;
            }
        return n;
    };
    const int top = title.height / 8, bottom = title.height - title.height / 8;
    EXPECT_EQ(goldRows(0, top), 0) << "lettering above the band";
    EXPECT_GT(goldRows(top, bottom), 2000) << "no lettering drawn";
}

// The lobby lays its clock (in a dark box) and the lobby's name over the lower middle of the
// banner; where they fall depends on the window's shape. The gold lettering stays out of that
// corner for every window from 4:3 to 16:9, and stays on the banner.
TEST(LobbyBanner, KeepsTheLetteringAboveTheClockAndLobbyName) {
    const Image banner = loadAsset("img/BZ_header_11f.png");
    auto goldPixels = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgba p = banner.at(x, y);
                n += p.r > p.b + 40;
            }
        return n;
    };
    // The clock box's top left in banner pixels: 4:3 (343, 121), 950 x 700 (350, 120), 16:9
    // (454, 107); at 16:9 it reaches x 628. The lobby's name starts a little right of it, lower. The gold rule along
    // the band's lower edge (y 141 to 145) is drawn across the whole width, so it is left out.
    EXPECT_EQ(goldPixels(343, 105, 632, 140), 0) << "lettering under the clock or the lobby name";
    EXPECT_GT(goldPixels(300, 20, 724, 100), 2000) << "no lettering drawn";
}

TEST(CloseCross, HoverVersionStandsOut) {
    const Image normal = loadAsset("img/cross_new.png");
    const Image hover = loadAsset("img/cross_new_mo.png");
    const Rgba n = normal.at(6, 16), h = hover.at(6, 16);
    EXPECT_GT(h.r - h.b, n.r - n.b + 40) << "the highlighted cross turns red";
}

}  // namespace
}  // namespace baize::assettest
