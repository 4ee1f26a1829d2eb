/*
 * Computes with coordinates in small value types that own nothing and can be copied freely. A
 * rectangle passes through a Matrix by its corners, which a BoundsBox gathers and rect() turns
 * back into a Rectangle. Matrices combine in reading order: the receiver applies first, the
 * argument second. Equality is exact throughout, without a tolerance, so values that differ only
 * by rounding compare as different.
 */
#pragma once
// Plain geometry values: Point, Rectangle, the 2D affine Matrix and Vector3D.
#include <algorithm>
#include <cmath>

namespace kit {

struct Point {
    double x = 0, y = 0;
    Point() = default;
    Point(double x_, double y_) : x(x_), y(y_) {}
    bool operator==(const Point&) const = default;
};

struct Rectangle {
    double x = 0, y = 0, width = 0, height = 0;
    Rectangle() = default;
    Rectangle(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}
    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // A negative size counts as empty here until normalized() has flipped it.
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(double px, double py) const {
        // The left and top edges are inside, the right and bottom ones outside, so a point on the
        // edge between two neighbours belongs to just one of them.
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    // Negative sizes flip to the equivalent positive rectangle (drag bounds are normalised).
    Rectangle normalized() const {
        Rectangle r = *this;
        // The origin moves before the size changes sign: x 10 with width -4 becomes x 6 with width
        // 4.
        if (r.width < 0) { r.x += r.width; r.width = -r.width; }
        if (r.height < 0) { r.y += r.height; r.height = -r.height; }
        return r;
    }
    Rectangle intersection(const Rectangle& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Rectangles that only touch give the all-zero rectangle, so the position is lost as well.
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    bool operator==(const Rectangle&) const = default;
};

// A box of whole device pixels (x, y its top-left pixel).
struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    // The cast comes before the product because 50000 * 50000 no longer fits a 32-bit int.
    long long area() const { return empty() ? 0 : (long long)w * h; }
    bool operator==(const IntRect&) const = default;
};

// Axis-aligned accumulation of points; "empty" adds nothing, not even the origin.
struct BoundsBox {
    // While this is true the four limits mean nothing; the first add() overwrites them, so the
    // origin does not creep into the box.
    bool empty = true;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    void add(double px, double py) {
        if (empty) { minX = maxX = px; minY = maxY = py; empty = false; return; }
        minX = std::min(minX, px); maxX = std::max(maxX, px);
        minY = std::min(minY, py); maxY = std::max(maxY, py);
    }
    void add(const BoundsBox& o) {
        if (o.empty) return;
        add(o.minX, o.minY);
        add(o.maxX, o.maxY);
    }
    // A box around a single point is not empty, yet its rectangle has no size and isEmpty() holds
    // for it.
    Rectangle rect() const { return empty ? Rectangle{} : Rectangle{minX, minY, maxX - minX, maxY - minY}; }
};

// 2D affine matrix: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Matrix() = default;
    Matrix(double a_, double b_, double c_, double d_, double tx_, double ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    Point transformPoint(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this, then m: the result maps p to m(this(p)).
    Matrix then(const Matrix& m) const {
        // Order matters: a scale by 2, then a shift by 10, takes x 3 to 16; the shift first would
        // give 26.
        return {a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d,
                tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
    }
    void concat(const Matrix& m) { *this = then(m); }
    bool invertible() const { return a * d - b * c != 0; }
    Matrix inverted() const {
        double det = a * d - b * c;
        // A singular matrix has no inverse. This result sends every point to (-tx, -ty) and avoids
        // dividing by 0; check invertible() first where a true inverse is needed.
        if (det == 0) return {0, 0, 0, 0, -tx, -ty};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The shift is carried back through the inverted factors: x' = 2x + 10 inverts to 0.5x -
        // 5.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    void identity() { *this = Matrix(); }
    void translate(double dx, double dy) { tx += dx; ty += dy; }
    // Applies after what the matrix already does, so the shift is scaled too: tx 10 becomes 20
    // under a scale of 2.
    void scale(double sx, double sy) { concat({sx, 0, 0, sy, 0, 0}); }
    void rotate(double radians) {
        double co = std::cos(radians), si = std::sin(radians);
        // A positive angle turns the x axis towards the y axis, which is clockwise where y points
        // down.
        concat({co, si, -si, co, 0, 0});
    }
    // The box that encloses r after transformation.
    BoundsBox transformBounds(const Rectangle& r) const {
        // All four corners are needed, since under rotation or skew any of them can be the extreme
        // one.
        BoundsBox bb;
        bb.add(transformPoint({r.x, r.y}).x, transformPoint({r.x, r.y}).y);
        Point p2 = transformPoint({r.right(), r.y}), p3 = transformPoint({r.x, r.bottom()}),
              p4 = transformPoint({r.right(), r.bottom()});
        bb.add(p2.x, p2.y); bb.add(p3.x, p3.y); bb.add(p4.x, p4.y);
        return bb;
    }
    bool operator==(const Matrix&) const = default;
};

struct Vector3D {
    double x = 0, y = 0, z = 0, w = 0;
    Vector3D() = default;
    Vector3D(double x_, double y_, double z_ = 0, double w_ = 0) : x(x_), y(y_), z(z_), w(w_) {}
    double length() const { return std::sqrt(x * x + y * y + z * z); }
    double dotProduct(const Vector3D& o) const { return x * o.x + y * o.y + z * o.z; }
    Vector3D crossProduct(const Vector3D& o) const {
        // w is set to 1 here, while add() and subtract() leave it at 0.
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x, 1};
    }
    Vector3D add(const Vector3D& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3D subtract(const Vector3D& o) const { return {x - o.x, y - o.y, z - o.z}; }
    void scaleBy(double s) { x *= s; y *= s; z *= s; }
    void copyFrom(const Vector3D& o) { x = o.x; y = o.y; z = o.z; w = o.w; }
    // Returns the old length; a zero vector stays as it is.
    double normalize() {
        // w takes no part in the length and is not scaled.
        double l = length();
        if (l != 0) { x /= l; y /= l; z /= l; }
        return l;
    }
    bool operator==(const Vector3D&) const = default;
};

} // namespace kit
