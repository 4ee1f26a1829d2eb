// The asset table. Sections, in the order of the game's screens: table and balls, table
// screen widgets and cues, dialogs, login and lobby, avatars, friends/shop/bets, share panel,
// aliases, sounds. Sizes are design pixels at game scale 1.
#include "AssetCatalog.h"

#include <string>

#include "AvatarArt.h"
#include "BallArt.h"
#include "ButtonArt.h"
#include "CueArt.h"
#include "IconArt.h"
#include "PanelArt.h"
#include "SoundSynth.h"
#include "TableArt.h"

namespace baize::assetgen {

namespace {

// Collects the picture entries in the order they are added. The section functions below all append
// to the one builder that pictureTable() hands them, and take() gives the finished list away.
// Nothing is drawn here: an entry stores its painter, which the generator calls later on a worker
// thread. Repeated ids are not noticed here either; the generator's checkUnique() throws on them
// before any file is made.
class TableBuilder {
public:
    // For the usual case where the id is also the path under the asset root: add("img/star.png",
    // ...) is asked for as img/star.png and written to that same place.
    void add(std::string id, int w, int h, PicturePainter paint) {
        // The copy has to come before the entry is built, because the next line moves the id out
        // and leaves it unspecified.
        std::string path = id;
        entries_.push_back({std::move(id), std::move(path), w, h, std::move(paint)});
    }
    // For an id that differs from its file's path, such as one without a folder or an ending. The
    // path still decides the folder and, by its ending, the file format.
    void addAt(std::string id, std::string path, int w, int h, PicturePainter paint) {
        entries_.push_back({std::move(id), std::move(path), w, h, std::move(paint)});
    }
    // A labelled button and its hover twin ("<stem>.png" and "<stem>_mo.png").
    void addButtonPair(const std::string& stem, int w, int h, std::string label,
                       ButtonAccent accent = ButtonAccent::Plain,
                       double labelShare = kButtonLabelShare) {
        // The painter runs long after this call has returned, so it captures the label, accent and
        // share by value; references to the parameters would dangle. From the stem "img/button_ok"
        // this entry becomes img/button_ok.png.
        add(stem + ".png", w, h, [label, accent, labelShare](const ArtContext& c, int pw, int ph) {
            return paintLabelButton(c, pw, ph, label, ButtonLook::Normal, accent, labelShare);
        });
        // Same size, label and accent as the entry above, with only the look changed, so that
        // swapping the two pictures under the pointer does not shift the button or its text.
        add(stem + "_mo.png", w, h, [label, accent, labelShare](const ArtContext& c, int pw, int ph) {
            return paintLabelButton(c, pw, ph, label, ButtonLook::Hover, accent, labelShare);
        });
    }
    // Moves the list out and leaves the builder empty, so it is called once, after the last
    // section has been added.
    std::vector<PictureEntry> take() { return std::move(entries_); }

private:
    // Kept in call order, which becomes the order of pictureTable().
    std::vector<PictureEntry> entries_;
};

// Painters that already take (context, width, height) are passed as they are. Those that need one
// more argument, such as a ball number or a look, are wrapped in a lambda that binds it. The other
// sections follow the same pattern.
void addTableAndBalls(TableBuilder& t) {
    t.add("img/tableframe1024x512.png", 1024, 512, paintTableFrame);
    t.add("img/tablecloth1024x512.png", 1024, 512, paintTableCloth);
    t.add("img/table256x128.png", 256, 128, paintTableThumbnail);
    // The .jpg ending is what makes the generator write JPEG instead of PNG. JPEG has no alpha
    // channel, so a picture that needs transparent parts must keep a .png path.
    t.add("img/minicambg.jpg", 200, 200, paintCloseUpCloth);
    t.add("img/minicam_cueball.png", 200, 200, paintCloseUpCueBall);

    t.add("img/ball_notex/cueball.png", 37, 37, [](const ArtContext& c, int w, int h) {
        return paintFlatBall(c, w, h, FlatBall::cue());
    });
    t.add("img/ball_notex/cueballno.png", 37, 37, [](const ArtContext& c, int w, int h) {
        return paintFlatBall(c, w, h, FlatBall::cueNoEntry());
    });
    // Gives img/ball_notex/1ball.png to 9ball.png. The number is captured by value, since the loop
    // variable is gone by the time the painter runs.
    for (int n = 1; n <= 9; ++n) {
        t.add("img/ball_notex/" + std::to_string(n) + "ball.png", 37, 37,
              [n](const ArtContext& c, int w, int h) {
                  return paintFlatBall(c, w, h, FlatBall::numbered(n));
              });
    }

    // Both detail levels hold the same sixteen file names, in img/ball_textures/low/ at 256x128
    // and in high/ at 512x256. A texture added in this loop therefore exists at both levels.
    for (const char* detail : {"low", "high"}) {
        // Wrapped in std::string to compare the characters; comparing the two const char pointers
        // would test addresses instead.
        const bool high = std::string(detail) == "high";
        const int w = high ? 512 : 256;
        const int h = high ? 256 : 128;
        const std::string dir = std::string("img/ball_textures/") + detail + "/";
        // Number 0 selects the texture of wball.png; the loop below passes 1 to 15 for the
        // numbered balls.
        t.add(dir + "wball.png", w, h,
              [](const ArtContext& c, int pw, int ph) { return paintBallTexture(c, pw, ph, 0); });
        for (int n = 1; n <= 15; ++n) {
            t.add(dir + std::to_string(n) + "ball.png", w, h,
                  [n](const ArtContext& c, int pw, int ph) {
                      return paintBallTexture(c, pw, ph, n);
                  });
        }
    }
    // The 9-ball fallback when textures are off is the low 9-ball texture itself.
    t.add("img/ball_textures/9ball.png", 256, 128,
          [](const ArtContext& c, int w, int h) { return paintBallTexture(c, w, h, 9); });
    t.add("img/ball_textures/shadow.png", 128, 128, paintShadowPlate);
    t.add("img/ball_textures/env.png", 128, 128, paintEnvironmentPlate);
    t.add("img/poolballs_tex.png", 960, 64, paintBallAtlas);
}

void addTableScreen(TableBuilder& t) {
    // The last argument is the player index counted from 0, while the file names count from 1:
    // turn_p1 gets 0 and turn_p2 gets 1.
    t.add("img/turn_p1.png", 40, 24,
          [](const ArtContext& c, int w, int h) { return paintTurnChevron(c, w, h, 0); });
    t.add("img/turn_p2.png", 40, 24,
          [](const ArtContext& c, int w, int h) { return paintTurnChevron(c, w, h, 1); });
    t.add("img/ballinhand_region.png", 722, 374, paintBallInHandRegion);
    t.add("img/ballinhanddone.png", 28, 28,
          [](const ArtContext& c, int w, int h) { return paintHandIcon(c, w, h, HandIcon::Done); });
    t.add("img/ballinhandmove.png", 28, 28,
          [](const ArtContext& c, int w, int h) { return paintHandIcon(c, w, h, HandIcon::Move); });
    t.add("img/arrowcueball.png", 28, 28,
          [](const ArtContext& c, int w, int h) { return paintDownLeftArrow(c, w, h, true); });
    t.add("img/bih_hand.png", 28, 36,
          [](const ArtContext& c, int w, int h) { return paintHandIcon(c, w, h, HandIcon::Open); });
    // The cross and its _mo twin share one painter and one size and differ in the last flag alone.
    // The full-screen icon further down is paired the same way.
    t.add("img/cross_new.png", 32, 32,
          [](const ArtContext& c, int w, int h) { return paintCloseCross(c, w, h, false); });
    t.add("img/cross_new_mo.png", 32, 32,
          [](const ArtContext& c, int w, int h) { return paintCloseCross(c, w, h, true); });
    t.add("img/menu/speech.png", 100, 100, [](const ArtContext& c, int w, int h) {
        return paintRoundIcon(c, w, h, RoundIcon::Speech);
    });
    t.add("img/menu/settings.png", 100, 100, [](const ArtContext& c, int w, int h) {
        return paintRoundIcon(c, w, h, RoundIcon::Settings);
    });
    t.add("img/playerlisticon.png", 100, 100, [](const ArtContext& c, int w, int h) {
        return paintRoundIcon(c, w, h, RoundIcon::Players);
    });
    t.addButtonPair("img/endpracticebtn", 200, 60, "End Practice");
    t.add("img/fullscreen.png", 32, 32,
          [](const ArtContext& c, int w, int h) { return paintFullscreenIcon(c, w, h, false); });
    t.add("img/fullscreen_mo.png", 32, 32,
          [](const ArtContext& c, int w, int h) { return paintFullscreenIcon(c, w, h, true); });
    // Shares its painter with img/arrowcueball.png above, which passes true for the last flag and
    // is drawn at 28x28, so a change to that painter shows in both pictures.
    t.add("img/arrowwhite.png", 40, 40,
          [](const ArtContext& c, int w, int h) { return paintDownLeftArrow(c, w, h, false); });
    t.add("img/mouseicon.png", 24, 32,
          [](const ArtContext& c, int w, int h) { return paintMouseIcon(c, w, h, false); });
    t.add("img/mouseicon_lb.png", 24, 32,
          [](const ArtContext& c, int w, int h) { return paintMouseIcon(c, w, h, true); });
    t.add("img/powerbar.png", 19, 256, paintPowerBar);
    t.add("img/strikeball.png", 100, 100, paintStrikeBall);
    t.add("img/arrowwhite_r.png", 32, 32,
          [](const ArtContext& c, int w, int h) { return paintCentredArrow(c, w, h); });
    t.add("img/questionmark.png", 24, 24, paintQuestionMark);
    const std::vector<std::string> cues = cueNames();
    // The same index picks the name in the file path and the cue that paintCue() draws, so the
    // order of cueNames() and the painter's numbering have to agree. The alias table also points
    // at img/cues/cue_killer.png, which exists only while "killer" is among these names.
    for (std::size_t i = 0; i < cues.size(); ++i) {
        t.add("img/cues/cue_" + cues[i] + ".png", 500, 14, [i](const ArtContext& c, int w, int h) {
            return paintCue(c, w, h, static_cast<int>(i));
        });
    }
}

void addWidgets(TableBuilder& t) {
    // The three states of the plain button share one size, 90x30, so one can replace another in
    // place.
    t.add("img/button_active.png", 90, 30, [](const ArtContext& c, int w, int h) {
        return paintPlainButton(c, w, h, ButtonLook::Normal);
    });
    t.add("img/button_mo.png", 90, 30, [](const ArtContext& c, int w, int h) {
        return paintPlainButton(c, w, h, ButtonLook::Hover);
    });
    t.add("img/button_inactive.png", 90, 30, [](const ArtContext& c, int w, int h) {
        return paintPlainButton(c, w, h, ButtonLook::Inactive);
    });
    // One row for each combination of ticked and hover, so that the four checkbox pictures come
    // from a single painter call.
    struct Box {
        const char* id;
        bool ticked;
        bool hover;
    };
    for (const Box& b :
         {Box{"img/checkbox.png", false, false}, Box{"img/checkbox_mo.png", false, true},
          Box{"img/checkboxon.png", true, false}, Box{"img/checkboxon_mo.png", true, true}}) {
        // Captures the whole row by value, because the list it is read from ends with the loop.
        // The copied id pointer stays valid, as it points at a string literal.
        t.add(b.id, 12, 12, [b](const ArtContext& c, int w, int h) {
            return paintCheckbox(c, w, h, b.ticked, b.hover);
        });
    }
    // The same scheme as the checkboxes: "right" chooses between the arrowl and arrowr files, and
    // "pressed" chooses the _md version.
    struct Arrow {
        const char* id;
        bool right;
        bool pressed;
    };
    for (const Arrow& a : {Arrow{"img/numbox_arrowl.png", false, false},
                           Arrow{"img/numbox_arrowl_md.png", false, true},
                           Arrow{"img/numbox_arrowr.png", true, false},
                           Arrow{"img/numbox_arrowr_md.png", true, true}}) {
        t.add(a.id, 32, 32, [a](const ArtContext& c, int w, int h) {
            return paintNumberBoxArrow(c, w, h, a.right, a.pressed);
        });
    }
    t.addButtonPair("img/button_ok", 48, 24, "OK");
    t.add("img/help/3_step_help.jpg", 600, 360, paintThreeStepHelp);
    t.add("img/help/finger.png", 64, 80, paintPointingFinger);
    t.add("img/help/pressrings.png", 64, 80, paintPressRings);
    t.add("img/colorpicker.png", 96, 64, paintColourPicker);
    // The coloured and the gray star are the same drawing at the same size, told apart by the last
    // flag.
    t.add("img/star.png", 32, 32,
          [](const ArtContext& c, int w, int h) { return paintSparkle(c, w, h, true); });
    t.add("img/star_gray.png", 32, 32,
          [](const ArtContext& c, int w, int h) { return paintSparkle(c, w, h, false); });
}

void addLoginAndLobby(TableBuilder& t) {
    t.add("img/menu/title.jpg", 1024, 768, paintTitlePage);
    t.addButtonPair("img/menu/loginguestbtn", 300, 90, "Play as Guest", ButtonAccent::Gold);
    t.addButtonPair("img/menu/loginfacebookbtn", 300, 90, "Login with Facebook",
                    ButtonAccent::Blue);
    t.addButtonPair("img/menu/logingoogleplaybtn", 300, 90, "Sign in with Google Play",
                    ButtonAccent::Green);
    t.add("img/googleplayplayer.png", 128, 128, [](const ArtContext& c, int w, int h) {
        return paintSilhouette(c, w, h, Silhouette::Player);
    });
    t.add("img/BZ_header_11f.png", 1024, 170, paintLobbyBanner);
    // The type is both the index into kIds and the rack that paintRackIcon() draws: 0 for 8-ball,
    // 1 for 9-ball, 2 for 6-ball and 3 for 15-ball. Reordering the ids without the painter would
    // put the wrong rack under a name.
    for (int type = 0; type < 4; ++type) {
        static const char* const kIds[] = {
            "img/tablelist/tbl_8ball.png", "img/tablelist/tbl_9ball.png",
            "img/tablelist/tbl_6ball.png", "img/tablelist/tbl_15ball.png"};
        t.add(kIds[type], 36, 36,
              [type](const ArtContext& c, int w, int h) { return paintRackIcon(c, w, h, type); });
    }
    // A table row puts these at y 4·sy, scaled 0.65·sy and 0.7·sy, and its bet line under
    // the table number, about 26·sy down: low buttons end above that line. Their labels take
    // a larger share of the height so they read as well as taller buttons would.
    t.addButtonPair("img/tablelist/watch_btn", 110, 34, "Watch", ButtonAccent::Plain, kLowButtonLabel);
    // At a scale of 0.7·sy the height of 32 becomes 22.4·sy, and with the top at 4·sy the button
    // reaches down to about 26·sy. A taller picture would run into the bet line.
    t.addButtonPair("img/tablelist/joinp1_btn", 120, 32, "Join 1", ButtonAccent::Green, kLowButtonLabel);
    t.addButtonPair("img/tablelist/joinp2_btn", 120, 32, "Join 2", ButtonAccent::Green, kLowButtonLabel);
    t.add("img/tablebg.png", 400, 43, paintTableRow);
    t.add("img/tableplayerlistbg.png", 250, 60, paintPlayerRow);
    t.add("img/noimagem.png", 128, 128, [](const ArtContext& c, int w, int h) {
        return paintSilhouette(c, w, h, Silhouette::Male);
    });
    t.add("img/noimagef.png", 128, 128, [](const ArtContext& c, int w, int h) {
        return paintSilhouette(c, w, h, Silhouette::Female);
    });
    t.add("img/lobbyprofilebg.png", 300, 420, paintProfilePanel);
    t.addButtonPair("img/findmatchbtn", 260, 70, "Find Match", ButtonAccent::Green);
    t.addButtonPair("img/gamepracticebtn", 260, 70, "Practice");
    t.addButtonPair("img/gamestartbtn", 260, 70, "Start Game", ButtonAccent::Green);
    t.addButtonPair("img/gamehowtoplaybtn", 260, 70, "How to Play");
    t.add("img/touchb.png", 100, 100, paintTapBadge);
    t.addButtonPair("img/rankings_btn", 200, 56, "Rankings", ButtonAccent::Gold);
    t.add("img/levelbox.png", 250, 110, paintLevelBox);
    t.addButtonPair("img/sendinvitesbtn", 120, 32, "Send Invites");
}

void addAvatars(TableBuilder& t) {
    // The name serves twice, as the file name and as the painter's argument, so renaming an avatar
    // can also change how it is drawn. The painter holds its own copy of the name and does not
    // depend on the list.
    for (const std::string& name : maleAvatarNames()) {
        t.add("img/avatars/" + name + ".png", 300, 300, [name](const ArtContext& c, int w, int h) {
            return paintAvatar(c, w, h, name, false);
        });
    }
    // These go into the same folder as the avatars above. A name found in both lists would give
    // the same id twice, and the generator would stop with an error.
    for (const std::string& name : femaleAvatarNames()) {
        t.add("img/avatars/" + name + ".png", 300, 300, [name](const ArtContext& c, int w, int h) {
            return paintAvatar(c, w, h, name, true);
        });
    }
}

void addFriendsShopBets(TableBuilder& t) {
    // The one entry whose id is not its path: the id has neither folder nor ending, while the file
    // is stored at img/friendlistbg.png.
    t.addAt("friendlistbg", "img/friendlistbg.png", 80, 72, paintFriendCard);
    // The position in this list is the variant handed to paintCoinStack(): 0 for the plain icon, 1
    // to 6 for a to f. The loop limit of 7 has to change together with the list.
    const char* const coinIds[] = {"img/icon_coins.png",   "img/icon_coins_a.png",
                                   "img/icon_coins_b.png", "img/icon_coins_c.png",
                                   "img/icon_coins_d.png", "img/icon_coins_e.png",
                                   "img/icon_coins_f.png"};
    for (int i = 0; i < 7; ++i) {
        t.add(coinIds[i], 32, 24,
              [i](const ArtContext& c, int w, int h) { return paintCoinStack(c, w, h, i); });
    }
    t.add("img/betArrowL.png", 16, 16, paintBetArrow);
    t.add("img/store_tab.png", 160, 40,
          [](const ArtContext& c, int w, int h) { return paintStoreTab(c, w, h, false); });
    t.add("img/store_tab_mo.png", 160, 40,
          [](const ArtContext& c, int w, int h) { return paintStoreTab(c, w, h, true); });
    t.add("img/upsize.png", 24, 12,
          [](const ArtContext& c, int w, int h) { return paintSizeArrow(c, w, h, true); });
    t.add("img/downsize.png", 24, 12,
          [](const ArtContext& c, int w, int h) { return paintSizeArrow(c, w, h, false); });
    t.addButtonPair("img/buynowbtn", 200, 60, "Buy Now", ButtonAccent::Gold);
    t.addButtonPair("img/selectbtn", 200, 60, "Select");
    // Not the same picture as share/invitebtn in the share panel section. Ids include the folder,
    // so img/share/ and share/ do not clash although size and label match.
    t.addButtonPair("img/share/invitebtn", 120, 36, "Invite");
    // With no folder in the path, this file and the next land directly in the output folder. The
    // generator's clearOutput() finds such root files by the missing slash, so they need no
    // listing there.
    t.add("popupbg_new.png", 500, 340, paintNewsPanel);
    t.add("quarnelad1.png", 400, 90, paintSnookerBanner);
}

// These files live in a top-level share folder beside img. clearOutput() knows the top-level
// folders by name, so a section that starts a new one must add it there too; otherwise the next
// run takes the folder for a foreign one and refuses to continue.
void addSharePanel(TableBuilder& t) {
    t.add("share/postbgsm.png", 500, 280, paintSharePanel);
    // As with the coins, the position is the number paintShareIcon() receives, 0 to 4, and the
    // loop limit follows the length of the list.
    const char* const icons[] = {"share/ico_baizeline.png", "share/ico_level.png",
                                 "share/ico_streak.png", "share/ico_runout.png",
                                 "share/ico_streakrunout.png"};
    for (int i = 0; i < 5; ++i) {
        t.add(icons[i], 80, 80,
              [i](const ArtContext& c, int w, int h) { return paintShareIcon(c, w, h, i); });
    }
    t.addButtonPair("share/sharebtn", 120, 36, "Share", ButtonAccent::Blue);
    t.addButtonPair("share/invitebtn", 120, 36, "Invite");
    t.addButtonPair("share/closebtn", 120, 36, "Close");
}

}  // namespace

// Builds a fresh list on every call, in the order of the sections below. That order also decides
// which of two pictures with equal area the generator starts first.
std::vector<PictureEntry> pictureTable() {
    TableBuilder t;
    addTableAndBalls(t);
    addTableScreen(t);
    addWidgets(t);
    addLoginAndLobby(t);
    addAvatars(t);
    addFriendsShopBets(t);
    addSharePanel(t);
    return t.take();
}

// An alias makes no file of its own. Its id shares one name space with the pictures and sounds, so
// it may not repeat any of theirs, and its target should be the id of a picture in the table
// above.
std::vector<AliasEntry> aliasTable() {
    // Root ids asked for by the news pop-up, served by the files under img/.
    return {{"fullscreen.png", "img/fullscreen.png"},
            {"cross_new.png", "img/cross_new.png"},
            {"cross_new_mo.png", "img/cross_new_mo.png"},
            {"cues/cue_killer.png", "img/cues/cue_killer.png"}};
}

// Stores the synthesizers without calling them; they run on the worker threads. The id is also the
// output path, and the generator derives the Ogg stream's serial number from it, so renaming a
// sound changes the contents of its file as well as its place.
std::vector<SoundEntry> soundTable() {
    return {{"sfx/cuestrike.ogg", synthCueStrike},
            {"sfx/ball2ball.ogg", synthBallToBall},
            {"sfx/Ball2Pocket.ogg", synthBallToPocket},
            {"sfx/click.ogg", synthClick},
            {"sfx/im_new.ogg", synthMessageChime}};
}

}  // namespace baize::assetgen
