#pragma once
// Graphics: a recorded list of drawing commands, drawn below the owner's children.
//
// Fills: the subpaths of one fill are filled together by the even-odd rule (an inner
// rectangle cuts a hole) and close at endFill or at the next begin*Fill. Fill alpha 0 draws
// nothing but still takes the mouse. Strokes follow lineStyle and are not closed unless the
// shape is (drawRect, drawCircle ...).
#include "Geom.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace kit {

class BitmapData;
class DisplayObject;
class DrawContext;
struct ColorTransform;

class Graphics {
public:
    explicit Graphics(DisplayObject* owner = nullptr) : owner_(owner) {}

    void clear();
    void beginFill(std::uint32_t color, double alpha = 1.0);
    // type "linear" or "radial"; ratios 0..255. Without a matrix the gradient box runs from
    // -819.2 to +819.2 horizontally.
    void beginGradientFill(const std::string& type, const std::vector<std::uint32_t>& colors,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           const std::optional<Matrix>& matrix = std::nullopt,
                           const std::string& spreadMethod = "pad");
    void beginBitmapFill(std::shared_ptr<BitmapData> bitmap,
                         const std::optional<Matrix>& matrix = std::nullopt, bool repeat = true,
                         bool smooth = false);
    void endFill();
    // No thickness (NaN) means no line. scaleMode "none" keeps the width in device pixels.
    void lineStyle(double thickness = std::numeric_limits<double>::quiet_NaN(),
                   std::uint32_t color = 0, double alpha = 1.0, bool pixelHinting = false,
                   const std::string& scaleMode = "normal", const std::string& caps = "",
                   const std::string& joints = "", double miterLimit = 3);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double ax, double ay);
    void drawRect(double x, double y, double w, double h);
    // ew and eh are the full corner-ellipse sizes, limited to w and h.
    void drawRoundRect(double x, double y, double w, double h, double ew,
                       double eh = std::numeric_limits<double>::quiet_NaN());
    void drawCircle(double x, double y, double r);
    void drawEllipse(double x, double y, double w, double h);
    void copyFrom(const Graphics& other);

    // -- for the kit ----------------------------------------------------------------------
    bool empty() const { return commands_.empty(); }
    BoundsBox bounds() const;
    // bounds() widened by what strokes reach beyond it: caps and miter joins, and a margin
    // in device pixels for hairlines and strokes that keep their device width.
    BoundsBox inkBounds() const;
    double deviceInkMargin() const;
    // Only filled rectangles (of any fill), no lines and no other shapes.
    bool boxesOnly() const;
    // Changes whenever the pixels of a picture used as a fill may have changed.
    std::uint64_t fillPicturesStamp() const;
    bool hitTest(Point local) const;
    void draw(cairo_t* cr, const ColorTransform& ct) const;
    // Every fill paints exactly its own rectangle/ellipse area with no strokes; used to
    // decide whether a Shape can serve as a binary clip path.
    void appendFillPath(cairo_t* cr) const;

    struct Command {
        enum Kind { BeginFill, BeginGradient, BeginBitmap, EndFill, LineStyle, MoveTo, LineTo,
                    CurveTo, Rect, RoundRect, Ellipse } kind = EndFill;
        Command() = default;
        Command(Kind k) : kind(k) {}
        double v[6] = {0, 0, 0, 0, 0, 0};
        std::uint32_t color = 0;
        double alpha = 1;
        std::string text, text2, text3;  // gradient type / spread, line scale mode, caps, joints
        std::vector<std::uint32_t> colors;
        std::vector<double> alphas, ratios;
        std::optional<Matrix> matrix;
        std::shared_ptr<BitmapData> bitmap;
        bool flag = false, flag2 = false;  // bitmap repeat / smooth, line hinting
    };
    struct Compiled;

private:
    void record(Command c);
    const Compiled& compiled() const;

    DisplayObject* owner_;
    std::vector<Command> commands_;
    mutable std::shared_ptr<Compiled> compiled_;
};

} // namespace kit
