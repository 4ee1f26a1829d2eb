// Avatars, drawn on a 300x300 design grid and scaled to the picture. Sections: palettes,
// the figure's parts back to front (background, long hair behind, body and clothes, neck,
// head, face, hair in front, extras), silhouettes.
#include "AvatarArt.h"

#include <cmath>
#include <numbers>

#include "SeededRandom.h"
#include "UiStyle.h"

namespace baize::assetgen {

namespace {

// pick() chooses from these tables by position, with the array's length as the bound, so adding,
// removing or reordering entries changes which colour an existing name gets. The same holds for
// the hair, clothes and background tables below.
constexpr Rgb kSkins[] = {hexRgb(0xF6D8C2), hexRgb(0xEBC3A2), hexRgb(0xD9A57F),
                          hexRgb(0xBA7F58), hexRgb(0x8E5B3C), hexRgb(0x5F3B26)};
constexpr Rgb kHair[] = {hexRgb(0x1C1714), hexRgb(0x3B2519), hexRgb(0x6A4325), hexRgb(0xA5652F),
                         hexRgb(0xD9B46C), hexRgb(0x9C9C9C), hexRgb(0x2B2A36)};
constexpr Rgb kClothes[] = {hexRgb(0x2F73D0), hexRgb(0xD23A32), hexRgb(0x2FA55A), hexRgb(0x8E44AD),
                            hexRgb(0xE1A62B), hexRgb(0x34495E), hexRgb(0x16A085), hexRgb(0xE67E22),
                            hexRgb(0xE8ECEF), hexRgb(0x9B2D3A)};
constexpr Rgb kBackgrounds[] = {hexRgb(0x3C5A78), hexRgb(0x5A4E7C), hexRgb(0x2E6B5E),
                                hexRgb(0x7A5C3C), hexRgb(0x4B6584), hexRgb(0x6D4C6A),
                                hexRgb(0x36626E), hexRgb(0x5D6D3A)};

template <typename T, std::size_t N>
const T& pick(SeededRandom& rng, const T (&options)[N]) {
    return options[rng.below(static_cast<int>(N))];
}

// Holds the random choices of one avatar, made before painting starts. The drawing functions only
// read it, so parts painted far apart agree: ears, both hair layers and the beard measure from the
// same headWidth.
struct Look {
    bool female;
    Rgb skin, hair, clothes, background, eyes;
    // The same number means a different cut for each sex: 2 is a ponytail or a buzz cut, 4 a bun
    // or a receding hairline. Both hair functions must agree on the female numbers.
    int hairStyle;  // 0-4
    int clothing;   // 0 crew neck, 1 collar, 2 hoodie, 3 v-neck, 4 jacket
    bool glasses, beard, earrings;
    double smile;  // mouth curve
    // Half the width, measured from the centre line at x = 150. A value of 50 puts the cheek
    // points at y = 150 at x = 102 and 198.
    double headWidth;
};

// Draws from the generator in a fixed order, so a name gives the same person on each run. A draw
// added or moved here shifts the ones after it and changes existing faces.
Look lookFor(const std::string& name, bool female) {
    SeededRandom rng(name);
    Look l;
    l.female = female;
    l.skin = pick(rng, kSkins);
    l.hair = pick(rng, kHair);
    l.clothes = pick(rng, kClothes);
    l.background = pick(rng, kBackgrounds);
    l.eyes = rng.uniform() < 0.7 ? hexRgb(0x2B1D14) : hexRgb(0x2E5E7E);
    l.hairStyle = rng.below(5);
    l.clothing = rng.below(5);
    l.glasses = rng.uniform() < 0.25;
    // The && skips the draw for the other sex, so a man uses one here and a woman uses one for the
    // earrings. Both have made the same number of draws when the smile is chosen.
    l.beard = !female && rng.uniform() < 0.3;
    l.earrings = female && rng.uniform() < 0.5;
    l.smile = rng.range(0.4, 1.0);
    l.headWidth = female ? rng.range(47, 51) : rng.range(50, 55);
    return l;
}

// Adds an ellipse to the current path and leaves painting to the caller, so several can share one
// fill. cairo_new_sub_path() stops cairo from drawing a line from the previous point to the arc's
// start. The scale is undone before returning, so later strokes keep an even width; the path
// itself survives cairo_restore(). Both radii must be non-zero, or the matrix cannot be inverted.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
}

// Fills and consumes the current path with a vertical gradient, lighter at y0 and darker at y1.
// The two heights are grid positions, not the shape's own bounds: whatever lies beyond them keeps
// the nearest end colour.
void fillShaded(cairo_t* cr, Rgb c, double y0, double y1, double lift = 0.12) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(g, 0, mix(c, {1, 1, 1}, lift));
    addStop(g, 1, scaled(c, 0.82));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void drawBackground(cairo_t* cr, const Look& l) {
    cairo_rectangle(cr, 0, 0, 300, 300);
    // The outer circle's radius of 230 exceeds the 212 units from the centre to a corner, so the
    // gradient is still running at the corners. The inner circle sits 30 units higher, which puts
    // the bright spot behind the head.
    cairo_pattern_t* g = cairo_pattern_create_radial(150, 120, 20, 150, 150, 230);
    addStop(g, 0, mix(l.background, {1, 1, 1}, 0.25));
    addStop(g, 1, scaled(l.background, 0.7));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 10);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.04);
    for (double x = -300; x < 300; x += 34) {
        cairo_move_to(cr, x, 300);
        cairo_line_to(cr, x + 300, 0);
    }
    cairo_stroke(cr);
}

// Hair that hangs behind the shoulders and face, so it has to be painted before the body and head.
// Ponytail and bun (2 and 4) have nothing here and return before the fill.
void drawLongHairBehind(cairo_t* cr, const Look& l) {
    if (!l.female) return;
    const double w = l.headWidth;
    switch (l.hairStyle) {
        case 0:  // long straight
            roundedRect(cr, 150 - w - 14, 110, 2 * w + 28, 150, 30);
            break;
        case 1:  // bob
            roundedRect(cr, 150 - w - 12, 105, 2 * w + 24, 98, 34);
            break;
        case 3:  // long curls
            for (int i = 0; i < 9; ++i) {
                const double y = 120 + i * 15;
                ellipse(cr, 150 - w - 4, y, 18, 16);
                ellipse(cr, 150 + w + 4, y, 18, 16);
            }
            break;
        default:
            return;
    }
    fillShaded(cr, l.hair, 100, 260, 0.05);
}

void drawBody(cairo_t* cr, const Look& l) {
    // Shoulders and chest.
    cairo_new_path(cr);
    cairo_move_to(cr, 18, 300);
    cairo_curve_to(cr, 22, 250, 60, 228, 118, 222);
    cairo_line_to(cr, 182, 222);
    cairo_curve_to(cr, 240, 228, 278, 250, 282, 300);
    cairo_close_path(cr);
    fillShaded(cr, l.clothes, 220, 300, 0.15);

    const Rgb trim =
        luminance(l.clothes) > 0.6 ? scaled(l.clothes, 0.8) : mix(l.clothes, {1, 1, 1}, 0.35);
    // Styles 0 and 3 fall to the default because their necklines are skin, which drawNeckAndHead()
    // paints over the clothes.
    switch (l.clothing) {
        case 1:  // collar
            cairo_move_to(cr, 124, 220);
            cairo_line_to(cr, 150, 250);
            cairo_line_to(cr, 134, 262);
            cairo_line_to(cr, 112, 228);
            cairo_close_path(cr);
            cairo_move_to(cr, 176, 220);
            cairo_line_to(cr, 150, 250);
            cairo_line_to(cr, 166, 262);
            cairo_line_to(cr, 188, 228);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 0.96, 0.96, 0.96);
            cairo_fill(cr);
            break;
        case 2:  // hoodie: hood folds round the neck, two strings
            cairo_new_path(cr);
            // y grows downwards, so angles between 0 and pi run along the lower half of the circle
            // and the fold hangs under the neck. At its lowest the 13-unit band covers about y =
            // 260 to 272, and the strings start inside it.
            cairo_arc(cr, 150, 222, 44, std::numbers::pi * 0.05, std::numbers::pi * 0.95);
            cairo_set_line_width(cr, 13);
            setSource(cr, scaled(l.clothes, 0.85));
            cairo_stroke(cr);
            cairo_set_line_width(cr, 3);
            setSource(cr, trim);
            cairo_move_to(cr, 138, 262);
            cairo_line_to(cr, 136, 292);
            cairo_move_to(cr, 162, 262);
            cairo_line_to(cr, 164, 292);
            cairo_stroke(cr);
            break;
        case 4:  // jacket over a shirt
            cairo_move_to(cr, 126, 222);
            cairo_line_to(cr, 150, 300);
            cairo_line_to(cr, 174, 222);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 0.93, 0.94, 0.95);
            cairo_fill(cr);
            cairo_move_to(cr, 122, 222);
            cairo_line_to(cr, 146, 300);
            cairo_line_to(cr, 112, 300);
            cairo_line_to(cr, 104, 240);
            cairo_close_path(cr);
            cairo_move_to(cr, 178, 222);
            cairo_line_to(cr, 154, 300);
            cairo_line_to(cr, 188, 300);
            cairo_line_to(cr, 196, 240);
            cairo_close_path(cr);
            setSource(cr, scaled(l.clothes, 0.7));
            cairo_fill(cr);
            break;
        default:
            break;
    }
}

// Works from back to front: neck, neckline, ears, earrings, then the head, which hides the top of
// the neck and the inner part of the ears.
void drawNeckAndHead(cairo_t* cr, const Look& l) {
    const double w = l.headWidth;
    const Rgb shadow = scaled(l.skin, 0.82);
    // Neck and the neckline it disappears into.
    roundedRect(cr, 127, 168, 46, 64, 12);
    setSource(cr, shadow);
    cairo_fill(cr);
    // Crew neck and hoodie show a half disc of skin. Its lowest point, 220 + 24 = 244, is below
    // the neck's end at 232, so the opening ends in a curve.
    if (l.clothing == 0 || l.clothing == 2) {
        cairo_arc(cr, 150, 220, 24, 0, std::numbers::pi);
        setSource(cr, shadow);
        cairo_fill(cr);
    } else if (l.clothing == 3) {
        cairo_move_to(cr, 127, 221);
        cairo_line_to(cr, 150, 258);
        cairo_line_to(cr, 173, 221);
        cairo_close_path(cr);
        setSource(cr, shadow);
        cairo_fill(cr);
    }
    // Ears.
    ellipse(cr, 150 - w + 1, 140, 9, 14);
    ellipse(cr, 150 + w - 1, 140, 9, 14);
    setSource(cr, scaled(l.skin, 0.92));
    cairo_fill(cr);
    if (l.earrings) {
        setSource(cr, ui::kGold);
        ellipse(cr, 150 - w, 158, 3.5, 3.5);
        ellipse(cr, 150 + w, 158, 3.5, 3.5);
        cairo_fill(cr);
    }
    // Head: wider at the cheeks, narrower at the chin.
    cairo_new_path(cr);
    cairo_move_to(cr, 150, 70);
    cairo_curve_to(cr, 150 + w * 1.05, 70, 150 + w, 135, 150 + w * 0.96, 150);
    cairo_curve_to(cr, 150 + w * 0.9, 185, 150 + w * 0.45, 200, 150, 200);
    cairo_curve_to(cr, 150 - w * 0.45, 200, 150 - w * 0.9, 185, 150 - w * 0.96, 150);
    cairo_curve_to(cr, 150 - w, 135, 150 - w * 1.05, 70, 150, 70);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(165, 120, 10, 150, 140, 80);
    addStop(g, 0, mix(l.skin, {1, 1, 1}, 0.12));
    addStop(g, 1, scaled(l.skin, 0.88));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Features sit at fixed grid positions whatever the head width. The narrowest head, 47, still
// reaches about 45 units to each side, well past the eyes' outer edge at 28.5.
void drawFace(cairo_t* cr, const Look& l) {
    const Rgb line = scaled(l.skin, 0.55);
    // Eyes.
    for (double x : {130.0, 170.0}) {
        // White, iris, pupil and glint are painted in this order, each over the last, so each
        // needs its own fill.
        ellipse(cr, x, 140, 8.5, 6);
        cairo_set_source_rgb(cr, 0.98, 0.98, 0.97);
        cairo_fill(cr);
        ellipse(cr, x + 0.5, 140.5, 4.6, 4.8);
        setSource(cr, l.eyes);
        cairo_fill(cr);
        ellipse(cr, x + 0.5, 140.5, 2.2, 2.3);
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
        cairo_fill(cr);
        ellipse(cr, x + 2.0, 138.8, 1.2, 1.2);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        if (l.female) {
            cairo_move_to(cr, x - 9, 137);
            cairo_curve_to(cr, x - 4, 132, x + 4, 132, x + 9.5, 136);
            cairo_set_source_rgb(cr, 0.1, 0.08, 0.07);
            cairo_set_line_width(cr, 1.8);
            cairo_stroke(cr);
        }
    }
    // Eyebrows.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The round line cap stays set in the context, so the nose, mouth and glasses strokes get
    // round ends too.
    setSource(cr, scaled(l.hair, 0.8));
    cairo_set_line_width(cr, l.female ? 3.0 : 4.5);
    cairo_move_to(cr, 119, 126);
    cairo_curve_to(cr, 125, 120, 134, 120, 141, 124);
    cairo_move_to(cr, 159, 124);
    cairo_curve_to(cr, 166, 120, 175, 120, 181, 126);
    cairo_stroke(cr);
    // Nose.
    cairo_move_to(cr, 151, 146);
    cairo_curve_to(cr, 150, 156, 144, 161, 147, 164);
    cairo_curve_to(cr, 150, 166, 154, 165, 156, 163);
    setSource(cr, line, 0.8);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // Cheeks.
    if (l.female) {
        setSource(cr, hexRgb(0xF08080), 0.22);
        ellipse(cr, 124, 164, 10, 6);
        ellipse(cr, 176, 164, 10, 6);
        cairo_fill(cr);
    }
    // Mouth.
    const double curve = 6 + 8 * l.smile;
    // A cubic curve reaches three quarters of the way to its control points, so the lower lip's
    // middle lies at 176 + 0.75 * curve: about 183 for the faintest smile and 186.5 for the
    // widest.
    cairo_move_to(cr, 136, 176);
    cairo_curve_to(cr, 143, 176 + curve, 157, 176 + curve, 164, 176);
    if (l.female) {
        cairo_curve_to(cr, 157, 174, 143, 174, 136, 176);
        setSource(cr, hexRgb(0xC2485A));
        cairo_fill(cr);
    } else {
        setSource(cr, scaled(l.skin, 0.45));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

// Painted after the face so that the fringe lies over the forehead. The cases build a path for the
// shared fillShaded() further down, except the buzz cut, which fills its own.
void drawHairFront(cairo_t* cr, const Look& l) {
    const double w = l.headWidth;
    const Rgb hair = l.hair;
    cairo_new_path(cr);
    if (l.female) {
        switch (l.hairStyle) {
            case 2:  // ponytail
                ellipse(cr, 150 + w + 10, 110, 16, 34);
                [[fallthrough]];
            case 0:
            case 1:
            case 3: {
                // Crown with a side-swept fringe.
                cairo_move_to(cr, 150 - w - 6, 150);
                // Two curves go over the top from temple to temple, and two come back along the
                // forehead. The return curves are the visible hairline.
                cairo_curve_to(cr, 150 - w - 10, 80, 120, 58, 152, 58);
                cairo_curve_to(cr, 190, 58, 150 + w + 12, 85, 150 + w + 6, 150);
                cairo_curve_to(cr, 150 + w - 4, 120, 180, 100, 160, 96);
                cairo_curve_to(cr, 140, 112, 118, 112, 150 - w + 4, 130);
                cairo_close_path(cr);
                break;
            }
            default: {  // bun
                ellipse(cr, 150, 52, 24, 20);
                cairo_move_to(cr, 150 - w - 4, 140);
                cairo_curve_to(cr, 150 - w - 6, 78, 120, 64, 150, 64);
                cairo_curve_to(cr, 180, 64, 150 + w + 6, 78, 150 + w + 4, 140);
                cairo_curve_to(cr, 150 + w - 6, 100, 150 - w + 6, 100, 150 - w - 4, 140);
                cairo_close_path(cr);
                break;
            }
        }
    } else {
        switch (l.hairStyle) {
            case 0:  // short crop
                cairo_move_to(cr, 150 - w - 2, 132);
                cairo_curve_to(cr, 150 - w - 6, 70, 120, 58, 150, 58);
                cairo_curve_to(cr, 180, 58, 150 + w + 6, 70, 150 + w + 2, 132);
                cairo_curve_to(cr, 150 + w - 6, 100, 150 - w + 6, 96, 150 - w - 2, 132);
                break;
            case 1:  // side part with a swoop
                cairo_move_to(cr, 150 - w - 2, 136);
                cairo_curve_to(cr, 150 - w - 8, 64, 130, 52, 158, 56);
                cairo_curve_to(cr, 188, 60, 150 + w + 6, 80, 150 + w + 2, 132);
                cairo_curve_to(cr, 150 + w - 8, 104, 150, 96, 128, 104);
                cairo_curve_to(cr, 112, 110, 150 - w + 4, 116, 150 - w - 2, 136);
                break;
            case 2: {  // buzz: a thin shadow of hair
                cairo_move_to(cr, 150 - w, 120);
                cairo_curve_to(cr, 150 - w - 2, 72, 120, 66, 150, 66);
                cairo_curve_to(cr, 180, 66, 150 + w + 2, 72, 150 + w, 120);
                cairo_curve_to(cr, 150 + w - 6, 96, 150 - w + 6, 96, 150 - w, 120);
                cairo_close_path(cr);
                setSource(cr, hair, 0.75);
                cairo_fill(cr);
                return;
            }
            case 3:  // curls
                for (int i = 0; i < 11; ++i) {
                    // Runs from 1.05 pi to 1.95 pi over eleven curls. The sine is negative
                    // throughout, which is upwards here, so they form an arch over the head; the
                    // sixth, at 1.5 pi, is centred on (150, 62).
                    const double a = std::numbers::pi * (1.05 + i * 0.09);
                    ellipse(cr, 150 + (w + 2) * std::cos(a), 112 + 50 * std::sin(a), 15, 14);
                }
                ellipse(cr, 150, 72, 40, 18);
                break;
            default:  // receding: hair at the sides only
                cairo_move_to(cr, 150 - w - 3, 140);
                cairo_curve_to(cr, 150 - w - 6, 100, 150 - w + 6, 88, 150 - w + 18, 92);
                cairo_line_to(cr, 150 - w + 8, 132);
                cairo_close_path(cr);
                cairo_move_to(cr, 150 + w + 3, 140);
                cairo_curve_to(cr, 150 + w + 6, 100, 150 + w - 6, 88, 150 + w - 18, 92);
                cairo_line_to(cr, 150 + w - 8, 132);
                cairo_close_path(cr);
                break;
        }
    }
    fillShaded(cr, hair, 50, 160, 0.1);
    // The outer edge reaches y = 210, ten units below the chin, and the inner edge passes above
    // the mouth at 170, so the beard would cover the mouth painted earlier.
    if (l.beard) {
        cairo_new_path(cr);
        cairo_move_to(cr, 150 - w * 0.95, 150);
        cairo_curve_to(cr, 150 - w * 0.9, 190, 150 - w * 0.4, 210, 150, 210);
        cairo_curve_to(cr, 150 + w * 0.4, 210, 150 + w * 0.9, 190, 150 + w * 0.95, 150);
        cairo_curve_to(cr, 150 + w * 0.7, 172, 168, 170, 150, 170);
        cairo_curve_to(cr, 132, 170, 150 - w * 0.7, 172, 150 - w * 0.95, 150);
        cairo_close_path(cr);
        // Leave the mouth showing.
        ellipse(cr, 150, 180, 15, 6);
        // The mouth ellipse lies inside the beard's outline, so under the even-odd rule it counts
        // twice and becomes a hole. The rule is put back afterwards because it stays in the
        // context and would affect later fills.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        setSource(cr, hair, 0.92);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
}

void drawGlasses(cairo_t* cr, const Look& l) {
    if (!l.glasses) return;
    cairo_set_line_width(cr, 3);
    setSource(cr, hexRgb(0x1E1E24));
    roundedRect(cr, 114, 128, 32, 24, 8);
    roundedRect(cr, 154, 128, 32, 24, 8);
    cairo_move_to(cr, 146, 137);
    cairo_line_to(cr, 154, 137);
    cairo_stroke(cr);
    // cairo_stroke() cleared the path, so the lenses are added again for the faint tint.
    roundedRect(cr, 114, 128, 32, 24, 8);
    roundedRect(cr, 154, 128, 32, 24, 8);
    cairo_set_source_rgba(cr, 0.8, 0.9, 1.0, 0.12);
    cairo_fill(cr);
}

// One source colour serves all the fills, so hair, shoulders and head merge into a single shape.
void drawSilhouetteFigure(cairo_t* cr, bool longHair, Rgb colour) {
    setSource(cr, colour);
    if (longHair) {
        roundedRect(cr, 88, 95, 124, 140, 40);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 30, 300);
    cairo_curve_to(cr, 34, 238, 80, 214, 150, 214);
    cairo_curve_to(cr, 220, 214, 266, 238, 270, 300);
    cairo_close_path(cr);
    cairo_fill(cr);
    ellipse(cr, 150, 135, 52, 62);
    cairo_fill(cr);
}

}  // namespace

std::vector<std::string> maleAvatarNames() {
    return {"A01", "A02", "C01", "C02", "D02", "E01", "E02", "E05", "G01", "G02",
            "G03", "G04", "G05", "I01", "I02", "K01", "K02", "M01", "M02"};
}

std::vector<std::string> femaleAvatarNames() {
    return {"FA01", "FA02", "FC01", "FC02", "FD01", "FD02", "FD03", "FD04", "FD05",
            "FE01", "FE02", "FE05", "FH01", "FH02", "FH05", "FI02", "FG03", "FG04"};
}

// Chooses the look once, then paints it back to front; the order of the calls is what makes the
// head cover the neck and the glasses cover the eyes. x and y scale separately, so a picture that
// isn't square stretches the figure: 150 by 300 halves only the width.
Raster paintAvatar(const ArtContext&, int width, int height, const std::string& name, bool female) {
    const Look look = lookFor(name, female);
    return paintSupersampled(width, height, 2, [&](cairo_t* cr) {
        cairo_scale(cr, width / 300.0, height / 300.0);
        drawBackground(cr, look);
        drawLongHairBehind(cr, look);
        drawBody(cr, look);
        drawNeckAndHead(cr, look);
        drawFace(cr, look);
        drawHairFront(cr, look);
        drawGlasses(cr, look);
    });
}

Raster paintSilhouette(const ArtContext&, int width, int height, Silhouette kind) {
    return paintSupersampled(width, height, 2, [&](cairo_t* cr) {
        cairo_scale(cr, width / 300.0, height / 300.0);
        cairo_rectangle(cr, 0, 0, 300, 300);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 300);
        // Player gets its own dark colours; Male and Female share the light ones and differ only
        // in the long hair.
        if (kind == Silhouette::Player) {
            addStop(g, 0, ui::kSlateRaised);
            addStop(g, 1, ui::kSlateDeep);
        } else {
            addStop(g, 0, hexRgb(0xD3D8DF));
            addStop(g, 1, hexRgb(0xAEB5BF));
        }
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        const Rgb figure = kind == Silhouette::Player ? hexRgb(0x8FA0B4) : hexRgb(0x7E8794);
        drawSilhouetteFigure(cr, kind == Silhouette::Female, figure);
    });
}

}  // namespace baize::assetgen
