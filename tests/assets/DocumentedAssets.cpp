/*
 * Holds the expected contents of the asset folder as data: pictures with their pixel sizes,
 * aliases, sounds, fonts and the ball colours. documentedPictures() builds one flat list through
 * add() and addPair(), and expands cueNames() and avatarNames() into file paths, so a name added
 * to either list also adds an expected picture. Aliases are kept apart from the pictures and point
 * at paths that the picture list already contains. Each list function builds a fresh vector on
 * every call, so a caller may change its copy freely.
 */
#include "DocumentedAssets.h"

namespace baize::assettest {

namespace {

// Uses the path as the id as well. A picture whose id differs from its path, such as
// "friendlistbg", has to be pushed onto the list directly.
void add(std::vector<DocumentedPicture>& list, const std::string& id, int w, int h) {
    list.push_back({id, id, w, h});
}

// A picture and its hover twin ("_mo").
void addPair(std::vector<DocumentedPicture>& list, const std::string& stem, int w, int h) {
    // The stem carries the folder but no extension: "img/fullscreen" gives img/fullscreen.png and
    // img/fullscreen_mo.png. Both get the same size, so a twin of another size or a .jpg needs its
    // own add().
    add(list, stem + ".png", w, h);
    add(list, stem + "_mo.png", w, h);
}

}  // namespace

std::vector<std::string> cueNames() {
    // These are the variable part of a file name: "house" becomes img/cues/cue_house.png. The
    // "killer" entry is also the target of an alias in documentedAliases(), so renaming it means
    // changing both places.
    return {"house",     "blackwhite", "bluelightning", "protonpink", "purplechrome", "wood",
            "dungeon",   "darkknight", "meangreen",     "emeraldgem", "combatcamo",   "rosebud",
            "reddragon", "royalblue",  "flamethrower",  "killer"};
}

std::vector<std::string> avatarNames() {
    // The numbering has gaps (E02 is followed by E05, and FG starts at 03), so the names are
    // written out instead of being generated by a loop.
    return {"A01",  "A02",  "C01",  "C02",  "D02",  "E01",  "E02",  "E05",  "G01",  "G02",
            "G03",  "G04",  "G05",  "I01",  "I02",  "K01",  "K02",  "M01",  "M02",  "FA01",
            "FA02", "FC01", "FC02", "FD01", "FD02", "FD03", "FD04", "FD05", "FE01", "FE02",
            "FE05", "FH01", "FH02", "FH05", "FI02", "FG03", "FG04"};
}

unsigned ballColour(int ball) {
    // Colours are 0xRRGGBB. Index 0 is the cue ball's white and 1 to 8 are the solid balls.
    static const unsigned kColours[] = {0xF5F2E8, 0xF9D71D, 0x002EDA, 0xE00000, 0xFD0095,
                                        0xFF8400, 0x0A6700, 0x562509, 0x171717};
    // A stripe shares the colour of the solid eight below it: 9 gives entry 1, the yellow, and 15
    // gives entry 7. The argument must be 0 to 15, since nothing here checks the range.
    if (ball >= 9) return kColours[ball - 8];
    return kColours[ball];
}

std::vector<DocumentedPicture> documentedPictures() {
    std::vector<DocumentedPicture> p;
    // Table and balls.
    add(p, "img/tableframe1024x512.png", 1024, 512);
    add(p, "img/tablecloth1024x512.png", 1024, 512);
    add(p, "img/table256x128.png", 256, 128);
    add(p, "img/minicambg.jpg", 200, 200);
    add(p, "img/minicam_cueball.png", 200, 200);
    add(p, "img/ball_notex/cueball.png", 37, 37);
    add(p, "img/ball_notex/cueballno.png", 37, 37);
    // The flat set stops at 9, unlike the sphere textures and the atlas, which go up to 15.
    for (int n = 1; n <= 9; ++n) add(p, "img/ball_notex/" + std::to_string(n) + "ball.png", 37, 37);
    // The loop variable is a std::string so that the comparison below looks at the text and the +
    // expressions concatenate; two character pointers could not be added.
    for (const std::string detail : {"low", "high"}) {
        // An equirectangular texture spans 360 by 180 degrees, so the height is half the width:
        // 256x128 for low and 512x256 for high.
        const int w = detail == "low" ? 256 : 512;
        add(p, "img/ball_textures/" + detail + "/wball.png", w, w / 2);
        for (int n = 1; n <= 15; ++n) {
            add(p, "img/ball_textures/" + detail + "/" + std::to_string(n) + "ball.png", w, w / 2);
        }
    }
    // Has the size of the low set because it is expected to be a byte-for-byte copy of
    // low/9ball.png.
    add(p, "img/ball_textures/9ball.png", 256, 128);
    add(p, "img/ball_textures/shadow.png", 128, 128);
    add(p, "img/ball_textures/env.png", 128, 128);
    // Fifteen cells of 64 pixels side by side, one for each numbered ball: 15 * 64 = 960.
    add(p, "img/poolballs_tex.png", 960, 64);

    // Table screen, aiming, cues.
    add(p, "img/turn_p1.png", 40, 24);
    add(p, "img/turn_p2.png", 40, 24);
    add(p, "img/ballinhand_region.png", 722, 374);
    add(p, "img/ballinhanddone.png", 28, 28);
    add(p, "img/ballinhandmove.png", 28, 28);
    add(p, "img/arrowcueball.png", 28, 28);
    add(p, "img/bih_hand.png", 28, 36);
    add(p, "img/cross_new.png", 32, 32);
    add(p, "img/cross_new_mo.png", 32, 32);
    add(p, "img/menu/speech.png", 100, 100);
    add(p, "img/menu/settings.png", 100, 100);
    add(p, "img/playerlisticon.png", 100, 100);
    addPair(p, "img/endpracticebtn", 200, 60);
    addPair(p, "img/fullscreen", 32, 32);
    add(p, "img/arrowwhite.png", 40, 40);
    add(p, "img/mouseicon.png", 24, 32);
    add(p, "img/mouseicon_lb.png", 24, 32);
    add(p, "img/powerbar.png", 19, 256);
    add(p, "img/strikeball.png", 100, 100);
    add(p, "img/arrowwhite_r.png", 32, 32);
    add(p, "img/questionmark.png", 24, 24);
    for (const std::string& cue : cueNames()) add(p, "img/cues/cue_" + cue + ".png", 500, 14);

    // Widgets and dialogs.
    add(p, "img/button_active.png", 90, 30);
    add(p, "img/button_mo.png", 90, 30);
    add(p, "img/button_inactive.png", 90, 30);
    for (const char* box : {"checkbox", "checkbox_mo", "checkboxon", "checkboxon_mo"}) {
        add(p, std::string("img/") + box + ".png", 12, 12);
    }
    // The second state of these arrows ends in "_md", not "_mo", so addPair() cannot produce the
    // names.
    for (const char* arrow :
         {"numbox_arrowl", "numbox_arrowl_md", "numbox_arrowr", "numbox_arrowr_md"}) {
        add(p, std::string("img/") + arrow + ".png", 32, 32);
    }
    addPair(p, "img/button_ok", 48, 24);
    add(p, "img/help/3_step_help.jpg", 600, 360);
    add(p, "img/help/finger.png", 64, 80);
    add(p, "img/help/pressrings.png", 64, 80);
    add(p, "img/colorpicker.png", 96, 64);
    add(p, "img/star.png", 32, 32);
    add(p, "img/star_gray.png", 32, 32);

    // Login and lobby.
    add(p, "img/menu/title.jpg", 1024, 768);
    addPair(p, "img/menu/loginguestbtn", 300, 90);
    addPair(p, "img/menu/loginfacebookbtn", 300, 90);
    addPair(p, "img/menu/logingoogleplaybtn", 300, 90);
    add(p, "img/googleplayplayer.png", 128, 128);
    add(p, "img/BZ_header_11f.png", 1024, 170);
    for (const char* rack : {"tbl_8ball", "tbl_9ball", "tbl_6ball", "tbl_15ball"}) {
        add(p, std::string("img/tablelist/") + rack + ".png", 36, 36);
    }
    addPair(p, "img/tablelist/watch_btn", 110, 34);
    addPair(p, "img/tablelist/joinp1_btn", 120, 32);
    addPair(p, "img/tablelist/joinp2_btn", 120, 32);
    add(p, "img/tablebg.png", 400, 43);
    add(p, "img/tableplayerlistbg.png", 250, 60);
    add(p, "img/noimagem.png", 128, 128);
    add(p, "img/noimagef.png", 128, 128);
    add(p, "img/lobbyprofilebg.png", 300, 420);
    addPair(p, "img/findmatchbtn", 260, 70);
    addPair(p, "img/gamepracticebtn", 260, 70);
    addPair(p, "img/gamestartbtn", 260, 70);
    addPair(p, "img/gamehowtoplaybtn", 260, 70);
    add(p, "img/touchb.png", 100, 100);
    addPair(p, "img/rankings_btn", 200, 56);
    add(p, "img/levelbox.png", 250, 110);
    addPair(p, "img/sendinvitesbtn", 120, 32);
    // Avatars share one size, so a new name in avatarNames() needs a 300x300 picture.
    for (const std::string& name : avatarNames()) add(p, "img/avatars/" + name + ".png", 300, 300);

    // Friends, shop, bets, pop-ups.
    p.push_back({"friendlistbg", "img/friendlistbg.png", 80, 72});
    for (const char* suffix : {"", "_a", "_b", "_c", "_d", "_e", "_f"}) {
        add(p, std::string("img/icon_coins") + suffix + ".png", 32, 24);
    }
    add(p, "img/betArrowL.png", 16, 16);
    addPair(p, "img/store_tab", 160, 40);
    add(p, "img/upsize.png", 24, 12);
    add(p, "img/downsize.png", 24, 12);
    addPair(p, "img/buynowbtn", 200, 60);
    addPair(p, "img/selectbtn", 200, 60);
    addPair(p, "img/share/invitebtn", 120, 36);
    // From here on the paths have no "img/" prefix: these files sit directly under the asset root
    // or in its share folder.
    add(p, "popupbg_new.png", 500, 340);
    add(p, "quarnelad1.png", 400, 90);

    // Share panel.
    add(p, "share/postbgsm.png", 500, 280);
    for (const char* icon :
         {"ico_baizeline", "ico_level", "ico_streak", "ico_runout", "ico_streakrunout"}) {
        add(p, std::string("share/") + icon + ".png", 80, 80);
    }
    addPair(p, "share/sharebtn", 120, 36);
    // A different file from img/share/invitebtn above, though name and size match; both pairs are
    // expected.
    addPair(p, "share/invitebtn", 120, 36);
    addPair(p, "share/closebtn", 120, 36);
    return p;
}

std::vector<DocumentedAlias> documentedAliases() {
    // Each entry pairs a path outside img/ with the listed picture it stands for. Every target is
    // also produced by documentedPictures(), two of them through addPair() and cueNames(), so
    // moving a picture means updating its alias too.
    return {{"fullscreen.png", "img/fullscreen.png"},
            {"cross_new.png", "img/cross_new.png"},
            {"cross_new_mo.png", "img/cross_new_mo.png"},
            {"cues/cue_killer.png", "img/cues/cue_killer.png"}};
}

std::vector<std::string> documentedSounds() {
    // The capitals in Ball2Pocket.ogg are part of the name and matter on a case-sensitive file
    // system.
    return {"sfx/cuestrike.ogg", "sfx/ball2ball.ogg", "sfx/Ball2Pocket.ogg", "sfx/click.ogg",
            "sfx/im_new.ogg"};
}

std::vector<DocumentedFont> documentedFonts() {
    // Each file is paired with a font name that is not simply its file name: GarrisonBD.ttf goes
    // with a longer one. The space in the second path belongs to the file name.
    return {{"fonts/GarrisonBD.ttf", "Garrison ExtraBold Sans BOLD"},
            {"fonts/BaccaratUpright Regular.ttf", "BaccaratUpright Regular"}};
}

}  // namespace baize::assettest
