#pragma once
// TableDebugPictures: pictures of the simulation's table for whoever debugs or tunes it: a
// faint hairline for each boundary line, a red dot on each corner point, each pocket's
// suction and drop discs, and the four cushion-error bands in translucent red over the cloth.
// Nothing in the game asks for them.
//
// Each picture is made on first request, starts hidden and is never put in a container:
// showing it is left to the one who asked. The lines, points and bands are redrawn at the
// table-to-screen ratio in force by Refresh; the pockets stay at scale 1.
#include <cstddef>
#include <memory>
#include <vector>

class Console;
struct Geometry;
namespace kit {
class Bitmap;
class Shape;
class Sprite;
}

class TableDebugPictures {
public:
    TableDebugPictures(const Geometry& geometry, const Console& console);
    ~TableDebugPictures();

    kit::Shape& Line(std::size_t i);
    kit::Shape& Point(std::size_t i);
    kit::Sprite& Pocket(std::size_t i);
    kit::Bitmap& CushionBands();
    bool HasLine(std::size_t i) const { return i < lines_.size() && lines_[i]; }
    bool HasPoint(std::size_t i) const { return i < points_.size() && points_[i]; }
    bool HasPocket(std::size_t i) const { return i < pockets_.size() && pockets_[i]; }
    bool HasCushionBands() const { return bands_ != nullptr; }

    // Visibility; showing makes what does not exist yet, hiding never makes anything.
    void ShowLines(bool show);
    void ShowPoints(bool show);
    void ShowPockets(bool show);
    void ShowCushionBands(bool show);
    // After a re-layout: the pictures already made are redrawn at the new scale.
    void Refresh();

private:
    void drawLine(std::size_t i, bool atScale);
    void drawPoint(std::size_t i, bool atScale);
    void paintBands();

    const Geometry& geometry_;
    const Console& console_;
    std::vector<std::shared_ptr<kit::Shape>> lines_, points_;
    std::vector<std::shared_ptr<kit::Sprite>> pockets_;
    std::shared_ptr<kit::Bitmap> bands_;
};
