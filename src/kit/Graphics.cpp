// Graphics: recording, compiling into fill and stroke operations, bounds, hits and drawing.
//
//  1. recording (one Command per call; every change invalidates the owner)
//  2. compiling: the command list becomes ordered fill and stroke operations
//  3. bounds and hit tests, through a scratch cairo context
//  4. drawing with a colour transform
#include "Graphics.h"

#include "Digest.h"

#include "BitmapData.h"
#include "ColorTransform.h"
#include "DisplayObject.h"
#include "Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace kit {

// -- 1. recording ------------------------------------------------------------------------------

void Graphics::record(Command c) {
    commands_.push_back(std::move(c));
    // The cached operations describe the old list, so they are let go and compiled() rebuilds them
    // on next use. Another Graphics that shares them through copyFrom() keeps its own reference.
    compiled_.reset();
    if (owner_) owner_->invalidate();
}

void Graphics::clear() {
    // Clearing an empty list changes nothing, so the owner is not invalidated for it.
    if (commands_.empty()) return;
    commands_.clear();
    compiled_.reset();
    if (owner_) owner_->invalidate();
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
    Command c{Command::BeginFill};
    c.color = color & 0xFFFFFF;
    // std::clamp would let NaN through, so a value that is not finite is replaced by 1 first.
    c.alpha = std::clamp(std::isfinite(alpha) ? alpha : 1.0, 0.0, 1.0);
    record(std::move(c));
}

void Graphics::beginGradientFill(const std::string& type, const std::vector<std::uint32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 const std::optional<Matrix>& matrix, const std::string& spread) {
    Command c{Command::BeginGradient};
    c.text = type;
    c.text2 = spread;
    // The three lists are stored as given, even with different lengths; gradientPattern() uses as
    // many stops as the shortest has.
    c.colors = colors;
    c.alphas = alphas;
    c.ratios = ratios;
    c.matrix = matrix;
    record(std::move(c));
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, const std::optional<Matrix>& matrix,
                               bool repeat, bool smooth) {
    Command c{Command::BeginBitmap};
    // The bitmap is shared, not copied, so later changes to its pixels show the next time the fill
    // is drawn.
    c.bitmap = std::move(bitmap);
    c.matrix = matrix;
    c.flag = repeat;
    c.flag2 = smooth;
    record(std::move(c));
}

void Graphics::endFill() { record(Command{Command::EndFill}); }

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha, bool pixelHinting,
                         const std::string& scaleMode, const std::string& caps, const std::string& joints,
                         double miterLimit) {
    Command c{Command::LineStyle};
    // Stored unchecked, because compiled() reads a NaN thickness as "no line"; cleaning it up here
    // would lose that meaning.
    c.v[0] = thickness;
    c.v[1] = miterLimit;
    c.color = color & 0xFFFFFF;
    c.alpha = std::clamp(std::isfinite(alpha) ? alpha : 1.0, 0.0, 1.0);
    c.flag2 = pixelHinting;
    c.text = scaleMode;
    c.text2 = caps;
    c.text3 = joints;
    record(std::move(c));
}

void Graphics::moveTo(double x, double y) { Command c{Command::MoveTo}; c.v[0] = x; c.v[1] = y; record(std::move(c)); }
void Graphics::lineTo(double x, double y) { Command c{Command::LineTo}; c.v[0] = x; c.v[1] = y; record(std::move(c)); }
void Graphics::curveTo(double cx, double cy, double ax, double ay) {
    Command c{Command::CurveTo};
    c.v[0] = cx; c.v[1] = cy; c.v[2] = ax; c.v[3] = ay;
    record(std::move(c));
}
void Graphics::drawRect(double x, double y, double w, double h) {
    Command c{Command::Rect};
    c.v[0] = x; c.v[1] = y; c.v[2] = w; c.v[3] = h;
    record(std::move(c));
}
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    Command c{Command::RoundRect};
    // A NaN corner height means the same as the corner width.
    if (std::isnan(eh)) eh = ew;
    c.v[0] = x; c.v[1] = y; c.v[2] = w; c.v[3] = h; c.v[4] = ew; c.v[5] = eh;
    record(std::move(c));
}
// The ellipse takes its enclosing box: centre 50, 50 with radius 10 becomes 40, 40, 20, 20.
void Graphics::drawCircle(double x, double y, double r) { drawEllipse(x - r, y - r, 2 * r, 2 * r); }
void Graphics::drawEllipse(double x, double y, double w, double h) {
    Command c{Command::Ellipse};
    c.v[0] = x; c.v[1] = y; c.v[2] = w; c.v[3] = h;
    record(std::move(c));
}

void Graphics::copyFrom(const Graphics& other) {
    if (&other == this) return;
    commands_ = other.commands_;
    // Sharing works because a Compiled points into its own copy of the commands, not into either
    // list. If the other side has not compiled yet, this is null and each compiles for itself.
    compiled_ = other.compiled_;
    if (owner_) owner_->invalidate();
}

// -- 2. compiling --------------------------------------------------------------------------------

namespace {

// One step of a path, whose kind decides what the numbers mean. Move and Line hold a point in a,
// b. Curve holds its control point in a, b and its end in c, d. Arc holds its centre in a, b, its
// radii in c, d and its start and end angles, in radians, in e, f.
struct Seg {
    enum Kind { Move, Line, Curve, Arc, Close } k;
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    Seg(Kind k_, double a_ = 0, double b_ = 0, double c_ = 0, double d_ = 0, double e_ = 0, double f_ = 0)
        : k(k_), a(a_), b(b_), c(c_), d(d_), e(e_), f(f_) {}
};
using Path = std::vector<Seg>;

// A line style with its numbers limited and its strings turned into cairo's values. Each stroke
// keeps its own copy, so a later style does not alter earlier strokes.
struct LineSpec {
    double thickness = 0;
    std::uint32_t color = 0;
    double alpha = 1;
    bool deviceWidth = false;  // scaleMode "none"
    cairo_line_cap_t cap = CAIRO_LINE_CAP_ROUND;
    cairo_line_join_t join = CAIRO_LINE_JOIN_ROUND;
    double miter = 3;
};

// Lets compiled() drop a command whole when one of its coordinates is NaN or infinite, before it
// can spoil a path or the bounds.
bool finite(const double* v, int n) {
    for (int i = 0; i < n; ++i) if (!std::isfinite(v[i])) return false;
    return true;
}

} // namespace

struct Graphics::Compiled {
    struct Op {
        bool fill = true;
        Path path;
        // Points into the commands vector below, which must therefore not be changed once
        // operations exist.
        const Command* style = nullptr;  // the fill command (fills)
        LineSpec line;                   // strokes
    };
    // In painting order, the first at the bottom.
    std::vector<Op> ops;
    std::vector<Command> commands;  // kept so that Op::style stays valid after copyFrom
    // Worked out on first use.
    mutable bool inkKnown = false;
    // Filled by inkBounds() through a const reference, hence mutable; every Graphics that shares
    // this object shares the result.
    mutable BoundsBox ink;
    mutable double deviceMargin = 0;
};

namespace {

// Appends a closed outline that begins with its own Move, so it needs no open subpath and joins
// nothing before it. The caller has already checked that the values are finite.
void appendShape(Path& p, const Graphics::Command& c) {
    const double* v = c.v;
    switch (c.kind) {
    case Graphics::Command::Rect:
        p.push_back({Seg::Move, v[0], v[1]});
        p.push_back({Seg::Line, v[0] + v[2], v[1]});
        p.push_back({Seg::Line, v[0] + v[2], v[1] + v[3]});
        p.push_back({Seg::Line, v[0], v[1] + v[3]});
        p.push_back({Seg::Close});
        break;
    case Graphics::Command::Ellipse: {
        double rx = v[2] / 2, ry = v[3] / 2;
        // Starts at the rightmost point, where angle 0 of the arc lies, so no extra edge leads to
        // the arc.
        p.push_back({Seg::Move, v[0] + v[2], v[1] + ry});
        p.push_back({Seg::Arc, v[0] + rx, v[1] + ry, rx, ry, 0, 2 * std::numbers::pi});
        p.push_back({Seg::Close});
        break;
    }
    case Graphics::Command::RoundRect: {
        double x = v[0], y = v[1], w = v[2], h = v[3];
        // The corner sizes are diameters. They are limited to the side before halving, so opposite
        // corners can meet but not overlap: a width of 100 with a corner of 300 gives a radius of
        // 50.
        double rx = std::min(std::fabs(v[4]), std::fabs(w)) / 2, ry = std::min(std::fabs(v[5]), std::fabs(h)) / 2;
        // With no radius on one axis there is no curve to draw, so the shape becomes a plain
        // rectangle.
        if (rx <= 0 || ry <= 0) {
            Graphics::Command r{Graphics::Command::Rect};
            r.v[0] = x; r.v[1] = y; r.v[2] = w; r.v[3] = h;
            appendShape(p, r);
            return;
        }
        const double pi = std::numbers::pi;
        // No Line steps are needed for the straight sides: cairo_arc first draws a line from the
        // current point to the start of the arc, and Close adds the last side.
        p.push_back({Seg::Move, x + rx, y});
        p.push_back({Seg::Arc, x + w - rx, y + ry, rx, ry, -pi / 2, 0});
        p.push_back({Seg::Arc, x + w - rx, y + h - ry, rx, ry, 0, pi / 2});
        p.push_back({Seg::Arc, x + rx, y + h - ry, rx, ry, pi / 2, pi});
        p.push_back({Seg::Arc, x + rx, y + ry, rx, ry, pi, 3 * pi / 2});
        p.push_back({Seg::Close});
        break;
    }
    default:
        break;
    }
}

cairo_line_cap_t capOf(const std::string& s) {
    if (s == "none") return CAIRO_LINE_CAP_BUTT;
    if (s == "square") return CAIRO_LINE_CAP_SQUARE;
    // Any other string, a misspelt one included, gives round.
    return CAIRO_LINE_CAP_ROUND;
}
cairo_line_join_t joinOf(const std::string& s) {
    if (s == "miter") return CAIRO_LINE_JOIN_MITER;
    if (s == "bevel") return CAIRO_LINE_JOIN_BEVEL;
    return CAIRO_LINE_JOIN_ROUND;
}

} // namespace

// Walks the commands once and feeds each segment to two paths: the fill's while a fill is open,
// the stroke's while a line style is set. When a fill ends, its area is emitted first and the
// strokes drawn during it after that, so outlines lie above their own fill. The result is cached
// until the commands change.
const Graphics::Compiled& Graphics::compiled() const {
    if (compiled_) return *compiled_;
    auto out = std::make_shared<Compiled>();
    // Copied before the walk, because the operations will point into this copy and must outlive
    // later changes to commands_.
    out->commands = commands_;
    const auto& cmds = out->commands;

    const Command* fill = nullptr;
    Path fillPath;
    // False means that the next line or curve has to begin with a Move to the pen position.
    bool fillSubpathOpen = false;
    std::optional<LineSpec> line;
    Path strokePath;
    bool strokeSubpathOpen = false;
    std::vector<Compiled::Op> strokesInFill;
    double penX = 0, penY = 0;

    // Ends the stroke that has gathered under the current style. Inside a fill it has to wait in
    // strokesInFill; outside one it is emitted at once. The clear also covers a path without a
    // line style and the state left by the move.
    auto flushStroke = [&]() {
        if (line && !strokePath.empty()) {
            Compiled::Op op;
            op.fill = false;
            op.path = std::move(strokePath);
            op.line = *line;
            if (fill) strokesInFill.push_back(std::move(op));
            else out->ops.push_back(std::move(op));
        }
        strokePath.clear();
        strokeSubpathOpen = false;
    };
    auto finishFill = [&]() {
        // Must run while fill is still set; otherwise the last outline would be emitted before its
        // fill and be covered by it.
        flushStroke();
        if (fill && !fillPath.empty()) {
            Compiled::Op op;
            op.fill = true;
            op.path = std::move(fillPath);
            op.style = fill;
            out->ops.push_back(std::move(op));
        }
        for (auto& s : strokesInFill) out->ops.push_back(std::move(s));
        strokesInFill.clear();
        fillPath.clear();
        fillSubpathOpen = false;
        fill = nullptr;
    };
    // Lets drawing carry on from the pen after a style or fill change. If a line ends at 10, 10
    // and the style then changes, the next stroke gets its own Move to 10, 10.
    auto ensureSubpaths = [&]() {
        if (fill && !fillSubpathOpen) { fillPath.push_back({Seg::Move, penX, penY}); fillSubpathOpen = true; }
        if (line && !strokeSubpathOpen) { strokePath.push_back({Seg::Move, penX, penY}); strokeSubpathOpen = true; }
    };

    for (const Command& c : cmds) {
        switch (c.kind) {
        case Command::BeginFill:
        case Command::BeginGradient:
        case Command::BeginBitmap:
            finishFill();
            fill = &c;
            break;
        case Command::EndFill:
            finishFill();
            break;
        case Command::LineStyle:
            // A new style ends the stroke but not the fill, so one filled shape can have sides in
            // several styles.
            flushStroke();
            // NaN switches the line off. A thickness of 0 is different: it stays a line, and
            // draw() gives it one device pixel.
            if (std::isnan(c.v[0])) {
                line.reset();
            } else {
                LineSpec ls;
                ls.thickness = std::clamp(std::isfinite(c.v[0]) ? c.v[0] : 0.0, 0.0, 255.0);
                ls.color = c.color;
                ls.alpha = c.alpha;
                ls.deviceWidth = c.text == "none";
                ls.cap = capOf(c.text2);
                ls.join = joinOf(c.text3);
                ls.miter = std::isfinite(c.v[1]) ? std::clamp(c.v[1], 1.0, 255.0) : 3.0;
                line = ls;
            }
            break;
        case Command::MoveTo:
            if (!finite(c.v, 2)) break;
            // The pen moves even when neither a fill nor a line is active, so a fill begun later
            // still starts from here.
            penX = c.v[0]; penY = c.v[1];
            if (fill) { fillPath.push_back({Seg::Move, penX, penY}); fillSubpathOpen = true; }
            if (line) { strokePath.push_back({Seg::Move, penX, penY}); strokeSubpathOpen = true; }
            break;
        case Command::LineTo:
            // A dropped command leaves the pen where it was, so the next segment continues from
            // the last good point.
            if (!finite(c.v, 2)) break;
            ensureSubpaths();
            if (fill) fillPath.push_back({Seg::Line, c.v[0], c.v[1]});
            if (line) strokePath.push_back({Seg::Line, c.v[0], c.v[1]});
            penX = c.v[0]; penY = c.v[1];
            break;
        case Command::CurveTo:
            if (!finite(c.v, 4)) break;
            ensureSubpaths();
            if (fill) fillPath.push_back({Seg::Curve, c.v[0], c.v[1], c.v[2], c.v[3]});
            if (line) strokePath.push_back({Seg::Curve, c.v[0], c.v[1], c.v[2], c.v[3]});
            penX = c.v[2]; penY = c.v[3];
            break;
        case Command::Rect:
        case Command::RoundRect:
        case Command::Ellipse:
            // Only the round rectangle uses v[4] and v[5], its corner sizes.
            if (!finite(c.v, c.kind == Command::RoundRect ? 6 : 4)) break;
            // The shape closes itself, so a following lineTo must open a new subpath. It starts at
            // the pen, which moves to the x, y of the shape's box, for an ellipse too.
            if (fill) { appendShape(fillPath, c); fillSubpathOpen = false; }
            if (line) { appendShape(strokePath, c); strokeSubpathOpen = false; }
            penX = c.v[0]; penY = c.v[1];
            break;
        }
    }
    // A fill that was not closed by endFill is finished here as if it had been.
    finishFill();
    flushStroke();
    compiled_ = out;
    return *compiled_;
}

// -- 3. bounds and hits ---------------------------------------------------------------------------

namespace {

// Replaces the current path of cr. Points go through the matrix that cr has at this moment, so the
// transform must be set before the call.
void buildPath(cairo_t* cr, const Path& path) {
    cairo_new_path(cr);
    double cx = 0, cy = 0;  // current point, for quadratic-to-cubic conversion
    for (const Seg& s : path) {
        switch (s.k) {
        case Seg::Move: cairo_move_to(cr, s.a, s.b); cx = s.a; cy = s.b; break;
        case Seg::Line: cairo_line_to(cr, s.a, s.b); cx = s.a; cy = s.b; break;
        case Seg::Curve: {
            // The same curve as a cubic has each control point two thirds of the way from an end
            // to the quadratic control. From 0 through 30 to 60, they lie at 20 and 40.
            double c1x = cx + 2.0 / 3.0 * (s.a - cx), c1y = cy + 2.0 / 3.0 * (s.b - cy);
            double c2x = s.c + 2.0 / 3.0 * (s.a - s.c), c2y = s.d + 2.0 / 3.0 * (s.b - s.d);
            cairo_curve_to(cr, c1x, c1y, c2x, c2y, s.c, s.d);
            cx = s.c; cy = s.d;
            break;
        }
        case Seg::Arc: {
            // An elliptic arc is a unit arc under a scale; a flat ellipse is a line.
            if (s.c == 0 || s.d == 0) {
                cairo_line_to(cr, s.a + s.c * std::cos(s.e), s.b + s.d * std::sin(s.e));
                cairo_line_to(cr, s.a + s.c * std::cos(s.f), s.b + s.d * std::sin(s.f));
            } else {
                // Only the path is built under the scale; restoring it before any stroke keeps the
                // pen from being stretched along with the radii. A radius of 0 must not get here,
                // since cairo_scale rejects it and puts the context into an error state.
                cairo_save(cr);
                cairo_translate(cr, s.a, s.b);
                cairo_scale(cr, s.c, s.d);
                cairo_arc(cr, 0, 0, 1, s.e, s.f);
                cairo_restore(cr);
            }
            cx = s.a + s.c * std::cos(s.f);
            cy = s.b + s.d * std::sin(s.f);
            break;
        }
        // The tracked point can stay as it is, because compiled() puts a Move after each Close
        // before the next segment.
        case Seg::Close: cairo_close_path(cr); break;
        }
    }
}

// One context per thread, made on first use, for geometry questions that draw no pixels. Only the
// matrix is reset on each call; path, fill rule and line settings linger, so a caller must set
// those it relies on.
cairo_t* scratch() {
    static thread_local cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    static thread_local cairo_t* cr = cairo_create(surface);
    cairo_identity_matrix(cr);
    return cr;
}

} // namespace

// Exact bounds from the geometry itself: cairo's path extents are rounded to 1/256 of a
// pixel, and layouts compute positions from these bounds.
namespace {

// The two ends and the axis extremes between them bound the arc. The angles must not decrease from
// a0 to a1, as is the case for the arcs of appendShape().
void addArcBounds(BoundsBox& bb, const Seg& s) {
    const double cx = s.a, cy = s.b, rx = s.c, ry = s.d, a0 = s.e, a1 = s.f;
    bb.add(cx + rx * std::cos(a0), cy + ry * std::sin(a0));
    bb.add(cx + rx * std::cos(a1), cy + ry * std::sin(a1));
    // The extreme points lie at multiples of a quarter turn.
    const double quarter = std::numbers::pi / 2;
    // A corner from 0 to a quarter turn visits k = 0 and 1, a full ellipse k = 0 to 4.
    for (double k = std::ceil(a0 / quarter); k * quarter <= a1; k += 1) {
        double t = k * quarter;
        bb.add(cx + rx * std::cos(t), cy + ry * std::sin(t));
    }
}

// The start point is not added here, since pathBounds() has counted it with the segment before.
void addCurveBounds(BoundsBox& bb, double x0, double y0, const Seg& s) {
    // A quadratic from (x0, y0) through control (s.a, s.b) to (s.c, s.d).
    bb.add(s.c, s.d);
    // Finds where one coordinate turns back, the zero of its derivative. From 0 through control 10
    // to 0, t is -10 / -20 = 0.5 and the curve reaches 5, not 10. A denominator of 0 means the
    // coordinate changes evenly and has no turning point.
    auto extreme = [](double p0, double c, double p1) -> std::optional<double> {
        double den = p0 - 2 * c + p1;
        if (den == 0) return std::nullopt;
        double t = (p0 - c) / den;
        if (!(t > 0 && t < 1)) return std::nullopt;
        return t;
    };
    for (auto t : {extreme(x0, s.a, s.c), extreme(y0, s.b, s.d)}) {
        if (!t) continue;
        double u = 1 - *t;
        // Both coordinates at t are added though only one is extreme; the point lies on the curve,
        // so the box does not grow too large.
        bb.add(u * u * x0 + 2 * u * *t * s.a + *t * *t * s.c, u * u * y0 + 2 * u * *t * s.b + *t * *t * s.d);
    }
}

BoundsBox pathBounds(const Path& path) {
    BoundsBox bb;
    double x = 0, y = 0;
    bool drawn = false;  // a lone move adds nothing
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Seg& s = path[i];
        switch (s.k) {
        case Seg::Move:
            x = s.a; y = s.b;
            // A move followed by another move, or by nothing, leaves no mark, so a stray
            // moveTo(500, 500) does not stretch the bounds.
            if (i + 1 < path.size() && path[i + 1].k != Seg::Move) bb.add(x, y);
            break;
        case Seg::Line: bb.add(s.a, s.b); x = s.a; y = s.b; drawn = true; break;
        case Seg::Curve: addCurveBounds(bb, x, y, s); x = s.c; y = s.d; drawn = true; break;
        case Seg::Arc:
            if (s.c == 0 || s.d == 0) {
                bb.add(s.a + s.c * std::cos(s.e), s.b + s.d * std::sin(s.e));
                bb.add(s.a + s.c * std::cos(s.f), s.b + s.d * std::sin(s.f));
            } else {
                addArcBounds(bb, s);
            }
            x = s.a + s.c * std::cos(s.f);
            y = s.b + s.d * std::sin(s.f);
            drawn = true;
            break;
        case Seg::Close: break;
        }
    }
    return drawn ? bb : BoundsBox{};
}

} // namespace

BoundsBox Graphics::bounds() const {
    BoundsBox bb;
    for (const auto& op : compiled().ops) {
        BoundsBox pb = pathBounds(op.path);
        if (pb.empty) continue;
        // Half the thickness on each side, and nothing for a hairline. Miter tips and square caps
        // may reach further; inkBounds() allows for those.
        double pad = op.fill ? 0 : op.line.thickness / 2;
        bb.add(pb.minX - pad, pb.minY - pad);
        bb.add(pb.maxX + pad, pb.maxY + pad);
    }
    return bb;
}

namespace {
// How far a stroke's pixels may reach from its path, in widths: a miter join reaches
// miter/2 widths, a square cap sqrt(2)/2.
double strokeReach(const LineSpec& ls) { return std::max(ls.miter, 1.5) / 2; }
} // namespace

// Bounds wide enough for joins and caps, worked out once per Compiled. Strokes of fixed device
// width cannot be padded in local units, because the scale is not known here, so their reach is
// kept apart as a margin in device pixels.
BoundsBox Graphics::inkBounds() const {
    const Compiled& c = compiled();
    if (c.inkKnown) return c.ink;
    BoundsBox bb;
    double device = 0;
    for (const auto& op : c.ops) {
        BoundsBox pb = pathBounds(op.path);
        if (pb.empty) continue;
        double pad = 0;
        if (!op.fill) {
            const double reach = strokeReach(op.line);
            // With a miter limit of 3 the reach is 1.5 widths: a line of thickness 4 pads the box
            // by 6 units, while a hairline asks for 1.5 device pixels.
            if (op.line.deviceWidth || op.line.thickness == 0) device = std::max(device, std::max(op.line.thickness, 1.0) * reach);
            else pad = op.line.thickness * reach;
        }
        bb.add(pb.minX - pad, pb.minY - pad);
        bb.add(pb.maxX + pad, pb.maxY + pad);
    }
    c.ink = bb;
    c.deviceMargin = device;
    c.inkKnown = true;
    return bb;
}

double Graphics::deviceInkMargin() const {
    // Called for its side effect: deviceMargin holds its real value only after this.
    inkBounds();
    return compiled().deviceMargin;
}

// Mixes the address, version and disposed state of each fill bitmap into one number. A change to a
// picture leaves the commands and the compiled operations untouched, so it has to be noticed this
// way.
std::uint64_t Graphics::fillPicturesStamp() const {
    Digest d;
    for (const Command& c : commands_)
        if (c.bitmap) {
            d.add(c.bitmap.get());
            d.add(c.bitmap->version());
            d.add(std::uint64_t(c.bitmap->disposed()));
        }
    return d.h;
}

// Judges the recorded commands, not what they paint: a single path step, ellipse or round
// rectangle makes it false, and so does a finite line thickness even if nothing is drawn with it.
// An empty list gives true.
bool Graphics::boxesOnly() const {
    for (const Command& c : commands_) {
        switch (c.kind) {
        case Command::BeginFill: case Command::BeginGradient: case Command::BeginBitmap:
        case Command::EndFill: case Command::Rect:
            break;
        case Command::LineStyle:
            if (std::isfinite(c.v[0])) return false;  // a line is drawn
            break;
        default:
            return false;
        }
    }
    return true;
}

// The point is in local coordinates, as the scratch context has no transform. Colour and alpha
// play no part, so a fully transparent fill can still be hit.
bool Graphics::hitTest(Point p) const {
    cairo_t* cr = scratch();
    bool hit = false;
    for (const auto& op : compiled().ops) {
        buildPath(cr, op.path);
        if (op.fill) {
            // The same rule draw() uses: a rectangle inside another one of the same fill is a hole
            // and is not hit.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            hit = cairo_in_fill(cr, p.x, p.y);
        } else {
            // Hairlines and very thin lines are tested as if one unit wide, so that they can be
            // hit at all.
            cairo_set_line_width(cr, std::max(op.line.thickness, 1.0));
            cairo_set_line_cap(cr, op.line.cap);
            cairo_set_line_join(cr, op.line.join);
            hit = cairo_in_stroke(cr, p.x, p.y);
        }
        if (hit) break;
    }
    cairo_new_path(cr);
    return hit;
}

void Graphics::appendFillPath(cairo_t* cr) const {
    for (const auto& op : compiled().ops) {
        if (!op.fill) continue;
        // buildPath() starts by discarding the current path, so the path gathered so far is saved
        // and put back in front of the new one. Without this, only the last fill would remain.
        cairo_path_t* saved = cairo_copy_path(cr);
        buildPath(cr, op.path);
        cairo_path_t* mine = cairo_copy_path(cr);
        cairo_new_path(cr);
        cairo_append_path(cr, saved);
        cairo_append_path(cr, mine);
        cairo_path_destroy(saved);
        cairo_path_destroy(mine);
    }
}

// -- 4. drawing -----------------------------------------------------------------------------------

namespace {


// Returns a new pattern, which the caller must destroy. Before the matrix places it, the gradient
// runs from -819.2 to 819.2, or out to a radius of 819.2; a matrix that scales by 0.1 makes the
// linear one 163.84 wide.
cairo_pattern_t* gradientPattern(const Graphics::Command& c, const ColorTransform& ct) {
    cairo_pattern_t* pat = c.text == "radial" ? cairo_pattern_create_radial(0, 0, 0, 0, 0, 819.2)
                                              : cairo_pattern_create_linear(-819.2, 0, 819.2, 0);
    std::size_t n = std::min({c.colors.size(), c.alphas.size(), c.ratios.size()});
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t rgb = ct.applyToRgb(c.colors[i]);
        double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        double a = ct.applyToAlpha(c.alphas[i]);
        // Ratios run from 0 to 255 and cairo's offsets from 0 to 1, so 51 becomes 0.2.
        double offset = std::clamp(std::isfinite(c.ratios[i]) ? c.ratios[i] / 255.0 : 0.0, 0.0, 1.0);
        cairo_pattern_add_color_stop_rgba(pat, offset, r / 255.0, g / 255.0, b / 255.0, a);
    }
    cairo_pattern_set_extend(pat, c.text2 == "reflect" ? CAIRO_EXTEND_REFLECT
                                  : c.text2 == "repeat" ? CAIRO_EXTEND_REPEAT
                                                        : CAIRO_EXTEND_PAD);
    if (c.matrix && c.matrix->invertible()) {
        // A cairo pattern matrix maps from the drawing to the pattern, the opposite direction of
        // the fill's matrix, hence the inverse. A singular matrix is left out, as cairo would
        // reject it.
        Matrix inv = c.matrix->inverted();
        cairo_matrix_t cm{inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty};
        cairo_pattern_set_matrix(pat, &cm);
    }
    return pat;
}

} // namespace

// Paints the operations in order under the transform cr already has. Source, fill rule and line
// settings are left changed on cr afterwards.
void Graphics::draw(cairo_t* cr, const ColorTransform& ct) const {
    for (const auto& op : compiled().ops) {
        if (op.fill) {
            const Command& c = *op.style;
            cairo_pattern_t* pat = nullptr;
            double paintAlpha = 1;
            if (c.kind == Command::BeginFill) {
                if (ct.applyToAlpha(c.alpha) <= 0) continue;
                setCairoColor(cr, c.color, c.alpha, ct);
            } else if (c.kind == Command::BeginGradient) {
                pat = gradientPattern(c, ct);
                cairo_set_source(cr, pat);
            } else {
                // The bitmap may have been disposed after the fill was recorded; the fill is then
                // skipped, but its outlines are still drawn.
                if (!c.bitmap || c.bitmap->disposed()) continue;
                pat = cairo_pattern_create_for_surface(c.bitmap->surface());
                cairo_pattern_set_extend(pat, c.flag ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
                cairo_pattern_set_filter(pat, c.flag2 ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
                if (c.matrix && c.matrix->invertible()) {
                    Matrix inv = c.matrix->inverted();
                    cairo_matrix_t cm{inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty};
                    cairo_pattern_set_matrix(pat, &cm);
                }
                cairo_set_source(cr, pat);
                // A surface pattern has no alpha setting of its own, so the multiplier is applied
                // while painting; plain and gradient fills already carry it in their source.
                paintAlpha = std::clamp(ct.alphaMultiplier, 0.0, 1.0);
            }
            buildPath(cr, op.path);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            if (paintAlpha < 1) {
                // cairo_fill takes no alpha, so the path becomes a clip and the source is painted
                // through it. The save and restore keep that clip from limiting later operations.
                cairo_save(cr);
                cairo_clip(cr);
                cairo_paint_with_alpha(cr, paintAlpha);
                cairo_restore(cr);
            } else {
                cairo_fill(cr);
            }
            // The context holds its own reference to the source, so ours can go. The skips above
            // happen before a pattern is made, so they leave nothing to free.
            if (pat) cairo_pattern_destroy(pat);
        } else {
            const LineSpec& ls = op.line;
            if (ct.applyToAlpha(ls.alpha) <= 0) continue;
            setCairoColor(cr, ls.color, ls.alpha, ct);
            buildPath(cr, op.path);
            cairo_set_line_cap(cr, ls.cap);
            cairo_set_line_join(cr, ls.join);
            cairo_set_miter_limit(cr, ls.miter);
            // Hairlines (0) and scaleMode "none" keep their width in device pixels.
            if (ls.deviceWidth || ls.thickness == 0) {
                cairo_save(cr);
                // cairo has already stored the path in device coordinates, so dropping the matrix
                // now leaves the shape in place and affects only the pen width.
                cairo_identity_matrix(cr);
                cairo_set_line_width(cr, std::max(ls.thickness, 1.0));
                cairo_stroke(cr);
                cairo_restore(cr);
            } else {
                cairo_set_line_width(cr, ls.thickness);
                cairo_stroke(cr);
            }
        }
    }
}

} // namespace kit
