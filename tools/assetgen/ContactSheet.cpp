// The contact sheet. Sections: layout of the flowing picture grid, the table previews (one
// large, then every cloth colour), then the grid itself over a checkerboard so transparency
// shows.
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <stdexcept>

#include "ClothTint.h"
#include "TableScene.h"
#include "UiStyle.h"

namespace baize::assetgen {

namespace {

constexpr int kSheetWidth = 2400;
constexpr int kMargin = 24;
constexpr int kGap = 18;
// Holds both caption lines under a picture: the second starts 19 px below it and is 14 px high.
constexpr int kLabelHeight = 34;

// Points into the caller's picture list, so it is valid only while that list stays unchanged.
struct Placed {
    const SheetPicture* picture;
    double x, y, w, h;
};

// Larger pictures are only ever shrunk, to fit a box chosen by width: 1024x512 is limited by 560 /
// 1024 and shows as 560x280, while 256x256 is limited by 220 / 256 and shows as 220x220.
double displayScale(int w, int h) {
    if (w <= 40 && h <= 40) return 3;  // tiny icons: enlarged, pixels kept sharp
    if (w <= 100 && h <= 100) return 2;
    const double maxW = w >= 512 ? 560 : 300;
    const double maxH = w >= 512 ? 420 : 220;
    return std::min({1.0, maxW / w, maxH / h});
}

// Returns the caller's raster without copying it. A missing id throws, since the sheet cannot be
// laid out without the pictures it asks for by name.
const Raster& findPicture(const std::vector<SheetPicture>& pictures, const std::string& id) {
    for (const SheetPicture& p : pictures) {
        if (p.id == id) return *p.raster;
    }
    throw std::logic_error("contact sheet needs " + id);
}

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // Trims the last row and column of squares when the size is not a multiple of 8.
    cairo_clip(cr);
    constexpr double kSquare = 8;
    for (double yy = y; yy < y + h; yy += kSquare) {
        for (double xx = x; xx < x + w; xx += kSquare) {
            const bool dark =
                (static_cast<int>((xx - x) / kSquare) + static_cast<int>((yy - y) / kSquare)) % 2;
            cairo_rectangle(cr, xx, yy, kSquare, kSquare);
            cairo_set_source_rgb(cr, dark ? 0.36 : 0.44, dark ? 0.37 : 0.45, dark ? 0.39 : 0.47);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

}  // namespace

Raster paintContactSheet(const ArtContext& context, const std::vector<SheetPicture>& pictures) {
    // Looked up before any drawing, so an incomplete list fails early.
    const Raster& frame = findPicture(pictures, "img/tableframe1024x512.png");
    const Raster& cloth = findPicture(pictures, "img/tablecloth1024x512.png");
    const std::vector<BallSurface> surfaces = texturedBallSurfaces(context.text);

    // Table previews in the table view's true proportions (760 x 414.2 screen units).
    constexpr int kBigW = 1400;
    const int bigH = static_cast<int>(std::lround(kBigW * 414.2 / 760.0));
    constexpr int kTintW = 430;
    const int tintH = static_cast<int>(std::lround(kTintW * 414.2 / 760.0));
    // The extra gap stands for the one the last column does not need: (2400 - 48 + 18) / 448 gives
    // 5 columns.
    const int tintColumns = (kSheetWidth - 2 * kMargin + kGap) / (kTintW + kGap);
    // Division rounded up. Cloth 0 has the large preview, so nine cloths in 5 columns take 2 rows.
    const int tintRows = (kClothCount - 1 + tintColumns - 1) / tintColumns;
    const double headerH = 60;
    const double previewTop = headerH + kMargin;
    const double tintTop = previewTop + bigH + kLabelHeight + kGap;
    const double gridTop = tintTop + tintRows * (tintH + kLabelHeight + kGap) + 40;

    // Flowing grid of every picture.
    std::vector<Placed> placed;
    // Positions are settled before anything is drawn, because the sheet's height depends on where
    // the last row ends.
    double x = kMargin, y = gridTop, rowH = 0;
    for (const SheetPicture& p : pictures) {
        const double s = displayScale(p.raster->width(), p.raster->height());
        const double w = std::round(p.raster->width() * s), h = std::round(p.raster->height() * s);
        // Tiny pictures still get 150 px, so their captions do not run into the neighbour's.
        const double cellW = std::max(w, 150.0);
        // Starts a new row below the tallest picture of the finished one.
        if (x + cellW > kSheetWidth - kMargin) {
            x = kMargin;
            y += rowH + kLabelHeight + kGap;
            rowH = 0;
        }
        placed.push_back({&p, x, y, w, h});
        x += cellW + kGap;
        rowH = std::max(rowH, h);
    }
    const int height = static_cast<int>(y + rowH + kLabelHeight + kMargin);

    Raster sheet(kSheetWidth, height);
    ContextPtr cr = makeContext(sheet);
    cairo_t* c = cr.get();
    cairo_rectangle(c, 0, 0, kSheetWidth, height);
    cairo_set_source_rgb(c, 0.11, 0.125, 0.145);
    cairo_fill(c);

    TextStyle title;
    title.face = Face::SansBold;
    title.size = 30;
    title.align = Align::Left;
    context.text.draw(c,
                      "Baizeline assets: " + std::to_string(pictures.size()) +
                          " pictures (table preview, cloth colours, then every file)",
                      title, {kMargin, 14, kSheetWidth - 2.0 * kMargin, 36});
    TextStyle label;
    label.face = Face::Sans;
    label.size = 13;
    label.align = Align::Left;
    label.colour = {0.85, 0.87, 0.9};
    TextStyle small = label;
    small.colour = {0.6, 0.64, 0.7};
    small.size = 12;

    // The table scenes are the slow part; paint them side by side.
    std::vector<std::future<Raster>> scenes;
    // The tasks read the rasters, sizes and surfaces by reference. The futures are declared after
    // these locals and so are destroyed first, and a std::async future waits for its task then, so
    // the references hold even if an exception leaves this function.
    scenes.push_back(std::async(std::launch::async, [&] {
        return paintTableScene(frame, cloth, kBigW, bigH, 0, rackedBalls(0xB16), surfaces);
    }));
    for (int k = 1; k < kClothCount; ++k) {
        // k is captured by value, because the loop changes it while earlier tasks may still be
        // running. Pushing in order also makes scenes[k] the scene of cloth k.
        scenes.push_back(std::async(std::launch::async, [&, k] {
            return paintTableScene(frame, cloth, kTintW, tintH, k,
                                   rackedBalls(static_cast<unsigned>(k)), surfaces);
        }));
    }

    // Large preview with a racked table, untinted blue.
    {
        // get waits for the task, rethrows what it threw and can be called only once per future.
        // The block frees this large picture as soon as it is drawn.
        const Raster scene = scenes[0].get();
        cairo_set_source_surface(c, scene.surface(), kMargin, previewTop);
        cairo_paint(c);
        context.text.draw(
            c,
            "Table as the 3D view shows it: frame, cloth (untinted blue), balls from the textures",
            label, {kMargin, previewTop + bigH + 6, kBigW, 20});
        // Beside it: all sixteen low-detail ball textures as flat maps.
        const double tx = kMargin + kBigW + 30;
        for (int n = 0; n <= 15; ++n) {
            const std::string id = "img/ball_textures/low/" +
                                   (n == 0 ? std::string("w") : std::to_string(n)) + "ball.png";
            const Raster& tex = findPicture(pictures, id);
            // Four to a row: n = 5 lands in column 1, row 1, which is 216 px right and 130 px down
            // from the first.
            const double x = tx + (n % 4) * 216, y = previewTop + (n / 4) * 130;
            cairo_save(c);
            cairo_translate(c, x, y);
            // Scales each texture to 200x100 whatever its resolution.
            cairo_scale(c, 200.0 / tex.width(), 100.0 / tex.height());
            cairo_set_source_surface(c, tex.surface(), 0, 0);
            cairo_paint(c);
            cairo_restore(c);
            // Drops the 18 characters of "img/ball_textures/", leaving for example
            // "low/1ball.png".
            context.text.draw(c, id.substr(18), small, {x, y + 102, 200, 16});
        }
        context.text.draw(c, "Ball textures (equirectangular: longitude across, north pole on top)",
                          label, {tx, previewTop + 4 * 130 + 4, 860, 20});
    }

    // Every other cloth colour.
    for (int k = 1; k < kClothCount; ++k) {
        // Counts from k - 1 as cloth 0 is not in this grid: with 5 columns, k = 6 opens the second
        // row.
        const int col = (k - 1) % tintColumns, row = (k - 1) / tintColumns;
        const double px = kMargin + col * (kTintW + kGap);
        const double py = tintTop + row * (tintH + kLabelHeight + kGap);
        const Raster scene = scenes[static_cast<std::size_t>(k)].get();
        cairo_set_source_surface(c, scene.surface(), px, py);
        cairo_paint(c);
        context.text.draw(c, "Cloth " + std::to_string(k) + " " + clothName(k) + " (preview tint)",
                          label, {px, py + tintH + 6, kTintW, 20});
    }

    TextStyle section = title;
    section.size = 22;
    // Sits in the 40 px that were added above the grid for it.
    context.text.draw(c, "Every picture (small ones enlarged 2-3x without smoothing)", section,
                      {kMargin, gridTop - 34, 1200, 26});

    for (const Placed& p : placed) {
        checkerboard(c, p.x, p.y, p.w, p.h);
        cairo_save(c);
        cairo_translate(c, p.x, p.y);
        // Uses the rounded size from the layout, so the picture covers its checkerboard exactly.
        cairo_scale(c, p.w / p.picture->raster->width(), p.h / p.picture->raster->height());
        cairo_set_source_surface(c, p.picture->raster->surface(), 0, 0);
        const bool enlarged = p.w > p.picture->raster->width();
        // The filter belongs to the source pattern, so it has to be set after the source. Nearest
        // keeps the pixels of enlarged icons sharp; reduced pictures are smoothed.
        cairo_pattern_set_filter(cairo_get_source(c),
                                 enlarged ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(c);
        cairo_restore(c);
        const double labelW = std::max(p.w, 150.0);
        context.text.draw(c, p.picture->id, label, {p.x, p.y + p.h + 3, labelW, 16});
        context.text.draw(c,
                          std::to_string(p.picture->raster->width()) + "x" +
                              std::to_string(p.picture->raster->height()),
                          small, {p.x, p.y + p.h + 19, labelW, 14});
    }
    return sheet;
}

}  // namespace baize::assetgen
