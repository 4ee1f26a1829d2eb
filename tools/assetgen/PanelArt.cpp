// Panels and large pictures. Sections: shared pieces (title lettering, plain coloured balls),
// title and banner, help sheet, lobby rows and panels, pop-ups, share icons.
#include "PanelArt.h"

#include <cmath>
#include <numbers>
#include <string>

#include "BallRenderer.h"
#include "BallSurface.h"
#include "HandShapes.h"
#include "TableArt.h"
#include "TableScene.h"
#include "UiStyle.h"

namespace baize::assetgen {

namespace {

// "Baizeline" in the script face, filled gold with a dark rim and a drop shadow.
void drawTitleLettering(const ArtContext& context, cairo_t* cr, const TextBox& box, double size) {
    TextStyle style;
    style.face = Face::ScriptBold;
    style.size = size;
    cairo_save(cr);
    for (int k = 3; k >= 1; --k) {
        cairo_save(cr);
        cairo_translate(cr, size * 0.012 * k, size * 0.02 * k);
        cairo_new_path(cr);
        context.text.path(cr, "Baizeline", style, box);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    context.text.path(cr, "Baizeline", style, box);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setSource(cr, hexRgb(0x3B2506));
    cairo_set_line_width(cr, size * 0.05);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = goldGradient(box.y + box.h * 0.15, box.y + box.h * 0.85);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void drawBall(const ArtContext& context, Raster& target, double x, double y, double r,
              const BallSurface::Design& design, double turn = 0.0) {
    const BallSurface surface(design, context.text);
    const Rotation view = compose(frontFacingNumber(), rotationAbout({0, 1, 0}, turn));
    renderBall(target, x, y, r, surface, view);
}

BallSurface::Design plainBall(Rgb colour) {
    BallSurface::Design d;
    d.base = colour;
    return d;
}

TextStyle captionStyle(double size, Rgb colour = ui::kPaper) {
    TextStyle s;
    s.face = Face::Sans;
    s.size = size;
    s.colour = colour;
    return s;
}

TextStyle headingStyle(double size, Rgb colour = ui::kPaper) {
    TextStyle s;
    s.face = Face::Condensed;
    s.size = size;
    s.colour = colour;
    return s;
}

}  // namespace

// ---- title and banner --------------------------------------------------------------------------

// The title page scales the picture to cover the window and cuts what lies outside: a 16:9
// window keeps only the band from 1/8 to 7/8 of its height. The title and the table stay
// inside that band; its top strip is left to the page's status text, which stands 25 pixels
// under the window's top edge.
Raster paintTitlePage(const ArtContext& context, int width, int height) {
    const Raster frame = paintTableFrame(context, 1024, 512);
    const Raster cloth = paintTableCloth(context, 1024, 512);
    const int tableW = 790;
    const int tableH = static_cast<int>(std::lround(tableW * 414.2 / 760.0));
    const Raster table = paintTableScene(frame, cloth, tableW, tableH, 3, rackedBalls(0x7171E),
                                         texturedBallSurfaces(context.text));
    Raster out(width, height);
    ContextPtr cr = makeContext(out);
    cairo_t* c = cr.get();
    // A dark room with a lamp over the table.
    cairo_rectangle(c, 0, 0, width, height);
    cairo_pattern_t* room = cairo_pattern_create_radial(width / 2.0, height * 0.62, 40, width / 2.0,
                                                        height * 0.55, width * 0.75);
    addStop(room, 0, hexRgb(0x2C3A48));
    addStop(room, 0.6, hexRgb(0x141B23));
    addStop(room, 1, hexRgb(0x07090C));
    cairo_set_source(c, room);
    cairo_fill(c);
    cairo_pattern_destroy(room);
    const double tx = (width - tableW) / 2.0, ty = height * 7 / 8.0 - tableH - 2.0;
    // The table's own shadow on the floor.
    roundedRect(c, tx + 6, ty + 14, tableW - 4, tableH, 18);
    cairo_set_source_rgba(c, 0, 0, 0, 0.55);
    cairo_fill(c);
    cairo_set_source_surface(c, table.surface(), tx, ty);
    cairo_paint(c);
    // Lamp light pooled on the table.
    cairo_pattern_t* lamp = cairo_pattern_create_radial(
        width / 2.0, ty + tableH * 0.45, 30, width / 2.0, ty + tableH * 0.45, tableW * 0.6);
    cairo_pattern_add_color_stop_rgba(lamp, 0, 1, 0.97, 0.85, 0.10);
    cairo_pattern_add_color_stop_rgba(lamp, 1, 1, 0.97, 0.85, 0.0);
    cairo_rectangle(c, tx, ty, tableW, tableH);
    cairo_set_source(c, lamp);
    cairo_fill(c);
    cairo_pattern_destroy(lamp);
    drawTitleLettering(context, c, {200, height / 8.0 + 24, width - 400.0, 100}, 94);
    return out;
}

Raster paintLobbyBanner(const ArtContext& context, int width, int height) {
    Raster out = paintSupersampled(width, height, 2, [&](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, height);
        addStop(g, 0, ui::kSlateRaised);
        addStop(g, 1, ui::kSlateDeep);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // A band of cloth behind the title.
        cairo_rectangle(cr, 0, height * 0.16, width, height * 0.68);
        cairo_pattern_t* felt = cairo_pattern_create_radial(width / 2.0, height / 2.0, 20,
                                                            width / 2.0, height / 2.0, width / 2.0);
        addStop(felt, 0, hexRgb(0x2468C2));
        addStop(felt, 1, hexRgb(0x153E78));
        cairo_set_source(cr, felt);
        cairo_fill(cr);
        cairo_pattern_destroy(felt);
        for (double y : {height * 0.16, height * 0.84}) {
            cairo_rectangle(cr, 0, y - 2, width, 4);
            cairo_pattern_t* line = goldGradient(y - 2, y + 2);
            cairo_set_source(cr, line);
            cairo_fill(cr);
            cairo_pattern_destroy(line);
        }
        // The lobby lays its clock box and the lobby's name over the lower middle of the
        // banner: from about x 340 to 630 and from y 107 down on windows from 4:3 to 16:9. The
        // title keeps to the band's upper part so neither text ever sits on the lettering.
        drawTitleLettering(context, cr, {300, 12, width - 600.0, 70}, 80);
    });
    const double r = height * 0.2;
    drawBall(context, out, 110, height / 2.0 + 4, r, BallSurface::designFor(0, false));
    drawBall(context, out, 190, height / 2.0 - 6, r, BallSurface::designFor(8, true), 0.3);
    drawBall(context, out, width - 190.0, height / 2.0 - 4, r, BallSurface::designFor(9, true),
             -0.3);
    drawBall(context, out, width - 110.0, height / 2.0 + 6, r, BallSurface::designFor(1, true),
             0.2);
    return out;
}

// ---- help sheet -----------------------------------------------------------------------------

// The controls as this game has them: a click on the cue ball starts the aim and a second
// click sets the shot; the power is dragged on the SHOT POWER bar; a click on the close-up
// strikes where the tip meets the ball. A right drag moves the cue ball in hand. The picture
// also opens alone (the table's help) with a close cross at its upper right, and under a
// title and a subtitle that the game lays over its top and bottom 30 px, so both strips
// stay one flat colour.

namespace {

constexpr double kHelpStrip = 30;
constexpr double kHelpMargin = 15;

// Where each card's pieces lie; every card has the same.
struct HelpCard {
    double x, top, w, h;
    double wellX() const { return x + 10; }
    double wellY() const { return top + 46; }
    double wellW() const { return w - 20; }
    static constexpr double kWellH = 132;
};

HelpCard helpCard(int width, int i) {
    const double w = (width - 4 * kHelpMargin) / 3;
    return {kHelpMargin + i * (w + kHelpMargin), kHelpStrip + 10, w, 246};
}

// Short rays round a point: a click.
void clickRays(cairo_t* cr, double cx, double cy, double inner, double outer) {
    for (double a : {-2.6, -2.0, -1.4}) {
        cairo_move_to(cr, cx + inner * std::cos(a), cy + inner * std::sin(a));
        cairo_line_to(cr, cx + outer * std::cos(a), cy + outer * std::sin(a));
    }
    cairo_set_source_rgba(cr, 1, 0.93, 0.6, 0.95);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// A straight arrow from (x0, y0) to (x1, y1), with a head at the end and, when `both`, at the
// start as well.
void helpArrow(cairo_t* cr, double x0, double y0, double x1, double y1, bool both) {
    const double a = std::atan2(y1 - y0, x1 - x0), head = 7;
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    auto tip = [&](double x, double y, double dir) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - head * std::cos(dir - 0.5), y - head * std::sin(dir - 0.5));
        cairo_line_to(cr, x - head * std::cos(dir + 0.5), y - head * std::sin(dir + 0.5));
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    tip(x1, y1, a);
    if (both) tip(x0, y0, a + std::numbers::pi);
}

// A small mouse seen from above with its right button lit: the button that moves the ball in
// hand.
void rightButtonMouse(cairo_t* cr, double x, double y, double w, double h) {
    roundedRect(cr, x, y, w, h, w / 2);
    setSource(cr, ui::kPaper);
    cairo_fill_preserve(cr);
    setSource(cr, ui::kSlateDeep);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    const double split = y + h * 0.42;
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, w / 2);
    cairo_clip(cr);
    cairo_rectangle(cr, x + w / 2, y, w / 2, split - y);
    setSource(cr, ui::kGold);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_move_to(cr, x, split);
    cairo_line_to(cr, x + w, split);
    cairo_move_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w / 2, split);
    setSource(cr, ui::kSlateDeep);
    cairo_stroke(cr);
}

}  // namespace

Raster paintThreeStepHelp(const ArtContext& context, int width, int height) {
    const HelpCard cards[3] = {helpCard(width, 0), helpCard(width, 1), helpCard(width, 2)};
    // Step 1: the cue ball, the ball aimed at and the pointer beyond it on the aim line.
    const HelpCard& aim = cards[0];
    const double cueX = aim.wellX() + 38, cueY = aim.wellY() + 100;
    const double objX = aim.wellX() + 92, objY = aim.wellY() + 62;
    const double aimX = aim.wellX() + 134, aimY = aim.wellY() + 33;
    // Step 2: the power bar, filled to 60 % from the bottom as the game fills it.
    const HelpCard& power = cards[1];
    const double barX = power.wellX() + 66, barY = power.wellY() + 10, barW = 20,
                 barH = HelpCard::kWellH - 20, fillTop = barY + barH * 0.4;
    // Step 3: the close-up's big cue ball and the point the tip is to meet (low: a draw shot).
    const HelpCard& strike = cards[2];
    const double camX = strike.wellX() + strike.wellW() / 2, camY = strike.wellY() + 76, camR = 40;
    const double tipX = camX, tipY = camY + camR * 0.5;
    const double bandY = aim.top + aim.h + 6, bandH = height - kHelpStrip - 4 - bandY;

    Raster out = paintSupersampled(width, height, 2, [&](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, width, height);
        setSource(cr, ui::kSlate);
        cairo_fill(cr);
        const char* titles[] = {"AIM", "POWER", "STRIKE"};
        const char* captions[3][3] = {
            {"Click the cue ball,", "move the pointer to aim,", "click again to set the shot."},
            {"Press and drag on the", "SHOT POWER bar", "to set the power."},
            {"Click the \u201cStrike Ball\u201d close-up", "where the tip should", "meet the ball: it strikes."}};
        for (int i = 0; i < 3; ++i) {
            const HelpCard& c = cards[i];
            fillPanel(cr, c.x, c.top, c.w, c.h, 10);
            cairo_arc(cr, c.x + 24, c.top + 24, 14, 0, 2 * std::numbers::pi);
            cairo_pattern_t* g = goldGradient(c.top + 10, c.top + 38);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            context.text.draw(cr, std::to_string(i + 1), headingStyle(20, ui::kInk), {c.x + 10, c.top + 10, 28, 28});
            TextStyle heading = headingStyle(24);
            heading.align = Align::Left;
            context.text.draw(cr, titles[i], heading, {c.x + 46, c.top + 10, c.w - 56, 28});
            roundedRect(cr, c.wellX(), c.wellY(), c.wellW(), HelpCard::kWellH, 8);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
            cairo_fill(cr);
            for (int line = 0; line < 3; ++line)
                context.text.draw(cr, captions[i][line], captionStyle(13),
                                  {c.x + 6, c.wellY() + HelpCard::kWellH + 6 + line * 19.0, c.w - 12, 18});
        }

        // 1: cloth, the cue behind the cue ball, the dashed aim line through the object ball.
        {
            const double x = aim.wellX() + 6, y = aim.wellY() + 6, w = aim.wellW() - 12, h = HelpCard::kWellH - 12;
            roundedRect(cr, x, y, w, h, 6);
            setSource(cr, ui::kCloth);
            cairo_fill_preserve(cr);
            cairo_save(cr);
            cairo_clip(cr);
            const double len = std::hypot(aimX - cueX, aimY - cueY);
            const double dx = (aimX - cueX) / len, dy = (aimY - cueY) / len;
            cairo_move_to(cr, cueX - dx * 14, cueY - dy * 14);
            cairo_line_to(cr, cueX - dx * 90, cueY - dy * 90);
            cairo_set_line_width(cr, 5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            setSource(cr, hexRgb(0xE3C893));
            cairo_stroke(cr);
            cairo_restore(cr);
            const double dash[] = {5, 4};
            cairo_set_dash(cr, dash, 2, 0);
            cairo_move_to(cr, cueX + dx * 12, cueY + dy * 12);
            cairo_line_to(cr, aimX, aimY);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
        }
        // 2: the bar, its label reading upwards beside it, and the drag up and down.
        {
            cairo_rectangle(cr, barX - 3, barY - 3, barW + 6, barH + 6);
            setSource(cr, ui::kSlateDeep);
            cairo_fill(cr);
            cairo_rectangle(cr, barX, fillTop, barW, barY + barH - fillTop);
            cairo_pattern_t* bar = cairo_pattern_create_linear(0, barY + barH, 0, barY);
            addStop(bar, 0, hexRgb(0x2DBE4E));
            addStop(bar, 0.5, hexRgb(0xF4D03F));
            addStop(bar, 1, hexRgb(0xE0352B));
            cairo_set_source(cr, bar);
            cairo_fill(cr);
            cairo_pattern_destroy(bar);
            cairo_rectangle(cr, barX, barY, barW, barH);
            setSource(cr, ui::kSlateEdge);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            cairo_save(cr);
            cairo_translate(cr, barX - 16, barY + barH);
            cairo_rotate(cr, -std::numbers::pi / 2);
            context.text.draw(cr, "SHOT POWER 60%", captionStyle(11), {0, -8, barH, 16});
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
            helpArrow(cr, barX + barW + 52, barY + 8, barX + barW + 52, barY + barH - 8, true);
        }
        // 3: the close-up: its cloth and its caption, as the game shows it over the table.
        {
            const double x = strike.wellX() + 6, y = strike.wellY() + 6, w = strike.wellW() - 12,
                         h = HelpCard::kWellH - 12;
            roundedRect(cr, x, y, w, h, 6);
            cairo_pattern_t* felt = cairo_pattern_create_radial(camX, camY, 8, camX, camY, w * 0.7);
            addStop(felt, 0, hexRgb(0x2468C2));
            addStop(felt, 1, hexRgb(0x153E78));
            cairo_set_source(cr, felt);
            cairo_fill(cr);
            cairo_pattern_destroy(felt);
            TextStyle label = captionStyle(13, hexRgb(0xFFFFFF));
            label.outlineWidth = 2.5;
            context.text.draw(cr, "Strike Ball", label, {x, y + 1, w, 20});
        }
        // The ball in hand, under the three steps.
        fillPanel(cr, kHelpMargin, bandY, width - 2 * kHelpMargin, bandH, 8);
        rightButtonMouse(cr, kHelpMargin + 10, bandY + (bandH - 20) / 2, 13, 20);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_set_dash(cr, nullptr, 0, 0);
        helpArrow(cr, kHelpMargin + 50, bandY + bandH / 2, kHelpMargin + 68, bandY + bandH / 2, false);
        TextStyle hand = captionStyle(13);
        hand.align = Align::Left;
        context.text.draw(cr, "Ball in hand: hold the right mouse button, drag the cue ball into place and let go.",
                          hand, {kHelpMargin + 78, bandY, width - 2 * kHelpMargin - 86, bandH});
    });

    drawBall(context, out, cueX, cueY, 10, BallSurface::designFor(0, false));
    drawBall(context, out, objX, objY, 9, BallSurface::designFor(3, false));
    drawBall(context, out, camX, camY, camR, BallSurface::designFor(0, false));
    drawBall(context, out, kHelpMargin + 38, bandY + bandH / 2, 7, BallSurface::designFor(0, false));

    ContextPtr top = makeContext(out);
    cairo_t* cr = top.get();
    // 1: a click on the cue ball, then the pointer away along the aim.
    clickRays(cr, cueX, cueY, 13, 20);
    drawHand(cr, HandPose::Pointing, aimX, aimY, 40, 0.35, 1.5);
    // 2: the pointer holds the bar at the top of its fill.
    drawHand(cr, HandPose::Pointing, barX + barW - 3, fillTop + 2, 40, -0.55, 1.5);
    // 3: the tip's point on the ball, and the click there.
    cairo_arc(cr, tipX, tipY, 4.5, 0, 2 * std::numbers::pi);
    setSource(cr, ui::kRed);
    cairo_fill(cr);
    cairo_arc(cr, tipX, tipY, 7, 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 0.82, 0.23, 0.2, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    clickRays(cr, tipX, tipY, 10, 16);
    drawHand(cr, HandPose::Pointing, tipX + 4, tipY + 5, 36, -0.45, 1.5);
    return out;
}

// ---- lobby rows and panels ----------------------------------------------------------------------

Raster paintTableRow(const ArtContext&, int width, int height) {
    return paintDirect(width, height, [&](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, height);
        addStop(g, 0, ui::kSlateRaised);
        addStop(g, 1, ui::kSlate);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_rectangle(cr, 0, 0, width, 1);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, height - 1, width, 1);
        setSource(cr, ui::kSlateDeep);
        cairo_fill(cr);
        roundedRect(cr, 1, 3, 39, height - 6, 5);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
        cairo_fill(cr);
    });
}

Raster paintPlayerRow(const ArtContext&, int width, int height) {
    return paintSupersampled(width, height, 2, [&](cairo_t* cr) {
        fillPanel(cr, 1, 1, width - 2, height - 2, 6);
        roundedRect(cr, 6, 6, height - 12, height - 12, 4);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_fill(cr);
    });
}

Raster paintProfilePanel(const ArtContext&, int width, int height) {
    return paintSupersampled(width, height, 2, [&](cairo_t* cr) {
        fillPanel(cr, 1, 1, width - 2, height - 2, 12);
        goldTrim(cr, 6, 6, width - 12, height - 12, 9);
        cairo_rectangle(cr, 7, 46, width - 14, 1);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
        cairo_fill(cr);
    });
}

Raster paintLevelBox(const ArtContext&, int width, int height) {
    return paintSupersampled(width, height, 2, [&](cairo_t* cr) {
        fillPanel(cr, 1, 1, width - 2, height - 2, 10);
        // Badge behind the level number, which the game draws at (W-53, 6).
        const double cx = width - 53 + 22, cy = 6 + 22;
        starPath(cr, cx, cy, 25, 20, 12, 0);
        cairo_pattern_t* g = goldGradient(cy - 25, cy + 25);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_arc(cr, cx, cy, 16, 0, 2 * std::numbers::pi);
        setSource(cr, hexRgb(0x8A5F12));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
}

Raster paintFriendCard(const ArtContext&, int width, int height) {
    return paintSupersampled(width, height, 2, [&](cairo_t* cr) {
        fillPanel(cr, 1, 1, width - 2, height - 2, 6);
        roundedRect(cr, 8, 6, width - 16, height - 26, 4);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_fill(cr);
    });
}

// ---- pop-ups ------------------------------------------------------------------------------------

Raster paintNewsPanel(const ArtContext&, int width, int height) {
    return paintSupersampled(width, height, 2, [&](cairo_t* cr) {
        fillPanel(cr, 1, 1, width - 2, height - 2, 14);
        goldTrim(cr, 7, 7, width - 14, height - 14, 10);
        for (double x : {24.0, width - 24.0}) {
            starPath(cr, x, 24, 6, 2.5, 4, 0);
            setSource(cr, ui::kGold);
            cairo_fill(cr);
        }
    });
}

Raster paintSharePanel(const ArtContext&, int width, int height) {
    return paintSupersampled(width, height, 2, [&](cairo_t* cr) {
        fillPanel(cr, 1, 1, width - 2, height - 2, 14);
        goldTrim(cr, 7, 7, width - 14, height - 14, 10);
        cairo_rectangle(cr, 8, height - 64, width - 16, 1);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.1);
        cairo_fill(cr);
    });
}

Raster paintSnookerBanner(const ArtContext& context, int width, int height) {
    Raster out = paintSupersampled(width, height, 2, [&](cairo_t* cr) {
        roundedRect(cr, 1, 1, width - 2, height - 2, 10);
        setSource(cr, hexRgb(0x5A2E14));
        cairo_fill(cr);
        roundedRect(cr, 7, 7, width - 14, height - 14, 6);
        cairo_pattern_t* felt = cairo_pattern_create_radial(width * 0.6, height / 2.0, 10,
                                                            width * 0.6, height / 2.0, width * 0.6);
        addStop(felt, 0, hexRgb(0x23A04A));
        addStop(felt, 1, hexRgb(0x0E5A27));
        cairo_set_source(cr, felt);
        cairo_fill(cr);
        cairo_pattern_destroy(felt);
        TextStyle title = headingStyle(44, {1, 1, 1});
        title.shadowOffset = 2;
        title.align = Align::Left;
        context.text.draw(cr, "Play Snooker", title, {150, 12, width - 168.0, 48});
        TextStyle sub = captionStyle(15, ui::kGoldLight);
        sub.align = Align::Left;
        context.text.draw(cr, "Reds, colours and long pots", sub, {152, 58, width - 168.0, 20});
    });
    // A triangle of reds and two colours.
    const double r = 8.5;
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k <= row; ++k) {
            drawBall(context, out, 40 + row * r * 1.75, height / 2.0 + (k - row / 2.0) * r * 2.05,
                     r, plainBall(hexRgb(0xC8141C)));
        }
    }
    drawBall(context, out, 118, height / 2.0 - 20, r, plainBall(hexRgb(0x1F1F1F)));
    drawBall(context, out, 122, height / 2.0 + 20, r, plainBall(hexRgb(0xF06BB0)));
    return out;
}

// ---- share icons -------------------------------------------------------------------------------

Raster paintShareIcon(const ArtContext& context, int width, int height, int type) {
    const double cx = width / 2.0, cy = height / 2.0;
    Raster out = paintSupersampled(width, height, 2, [&](cairo_t* cr) {
        cairo_arc(cr, cx, cy, width / 2.0 - 2, 0, 2 * std::numbers::pi);
        cairo_pattern_t* rim = goldGradient(0, height);
        cairo_set_source(cr, rim);
        cairo_fill(cr);
        cairo_pattern_destroy(rim);
        cairo_arc(cr, cx, cy, width / 2.0 - 6, 0, 2 * std::numbers::pi);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, height);
        addStop(g, 0, ui::kSlateRaised);
        addStop(g, 1, ui::kSlateDeep);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        auto flame = [&](double fx, double fy, double s) {
            cairo_move_to(cr, fx, fy + 20 * s);
            cairo_curve_to(cr, fx - 17 * s, fy + 18 * s, fx - 16 * s, fy - 2 * s, fx - 4 * s,
                           fy - 10 * s);
            cairo_curve_to(cr, fx - 4 * s, fy - 2 * s, fx + 2 * s, fy - 2 * s, fx + 2 * s,
                           fy - 8 * s);
            cairo_curve_to(cr, fx + 2 * s, fy - 16 * s, fx + 6 * s, fy - 22 * s, fx + 6 * s,
                           fy - 24 * s);
            cairo_curve_to(cr, fx + 18 * s, fy - 12 * s, fx + 18 * s, fy + 18 * s, fx, fy + 20 * s);
            cairo_close_path(cr);
            cairo_pattern_t* f = cairo_pattern_create_linear(0, fy - 24 * s, 0, fy + 20 * s);
            addStop(f, 0, hexRgb(0xFFE066));
            addStop(f, 0.5, hexRgb(0xFF8A00));
            addStop(f, 1, hexRgb(0xD2261A));
            cairo_set_source(cr, f);
            cairo_fill(cr);
            cairo_pattern_destroy(f);
        };
        switch (type) {
            case 0: {  // emblem: the title's initial over a ring of cloth
                cairo_arc(cr, cx, cy, 24, 0, 2 * std::numbers::pi);
                setSource(cr, ui::kCloth);
                cairo_fill(cr);
                TextStyle s;
                s.face = Face::ScriptBold;
                s.size = 44;
                s.colour = ui::kGoldLight;
                s.outlineWidth = 1.2;
                s.outlineColour = hexRgb(0x3B2506);
                context.text.draw(cr, "B", s, {cx - 22, cy - 22, 44, 44});
                break;
            }
            case 1: {  // level up: a gold arrow and star
                starPath(cr, cx, cy + 4, 24, 11, 5, 0);
                cairo_pattern_t* s = goldGradient(cy - 20, cy + 28);
                cairo_set_source(cr, s);
                cairo_fill(cr);
                cairo_pattern_destroy(s);
                cairo_move_to(cr, cx, cy - 27);
                cairo_line_to(cr, cx + 11, cy - 13);
                cairo_line_to(cr, cx + 4, cy - 13);
                cairo_line_to(cr, cx + 4, cy + 2);
                cairo_line_to(cr, cx - 4, cy + 2);
                cairo_line_to(cr, cx - 4, cy - 13);
                cairo_line_to(cr, cx - 11, cy - 13);
                cairo_close_path(cr);
                setSource(cr, ui::kGreen);
                cairo_fill_preserve(cr);
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
                break;
            }
            case 2:  // streak
                flame(cx, cy + 2, 1.2);
                break;
            case 4:  // streak and run-out
                flame(cx - 11, cy - 2, 0.9);
                break;
            default:
                break;
        }
    });
    // Run-outs show a small rack of balls.
    if (type == 3 || type == 4) {
        const double r = type == 3 ? 6.5 : 5.5;
        const double ox = type == 3 ? cx : cx + 10, oy = type == 3 ? cy - 10 : cy - 2;
        const int numbers[] = {1, 2, 3, 4, 8, 6};
        int i = 0;
        for (int row = 0; row < 3; ++row) {
            for (int k = 0; k <= row; ++k) {
                drawBall(context, out, ox + (k - row / 2.0) * 2 * r, oy + row * r * 1.75, r,
                         BallSurface::designFor(numbers[i++], false));
            }
        }
    }
    return out;
}

}  // namespace baize::assetgen
