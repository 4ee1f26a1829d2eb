// The table's outline in screen units of the 760-wide layout: the physics' 24-point cushion
// and jaw boundary, the pocket holes, the cushion tops and the wood band around them. The
// pictures are drawn from these numbers so balls, cushions and pockets line up on screen.
#pragma once

#include <array>
#include <vector>

namespace baize::assetgen {

struct Point {
    double x;
    double y;
};

namespace table {

// The boundary traced clockwise; point i starts line i. Jaw tips are points 1, 2, 5, 6, 9,
// 10, 13, 14, 17, 18, 21, 22; the rest are pocket backs.
inline constexpr Point kBoundary[24] = {
    {27, 4},    {51, 32},   {362, 32},  {367, 2},   {393, 2},   {398, 32},  {708, 32},  {733, 6},
    {758, 30},  {731, 56},  {731, 359}, {758, 388}, {735, 410}, {708, 383}, {397, 383}, {393, 414},
    {367, 414}, {362, 383}, {52, 383},  {26, 409},  {3, 385},   {29, 359},  {29, 55},   {4, 33}};

// Indices of the boundary lines that are cushion noses.
inline constexpr int kNoseLines[6] = {1, 5, 9, 13, 17, 21};

// Cushions are this deep from nose to wood.
inline constexpr double kCushionDepth = 8;
// The wood's inner edge, where the cushion tops end.
inline constexpr double kWoodLeft = 21;
inline constexpr double kWoodRight = 739;
inline constexpr double kWoodTop = 24;
inline constexpr double kWoodBottom = 391;
// The picture's edges in screen units (the inverse of the picture mapping).
inline constexpr double kEdgeLeft = -0.97;
inline constexpr double kEdgeRight = 759.03;
inline constexpr double kEdgeTop = 2.92;
inline constexpr double kEdgeBottom = 417.12;

inline constexpr double kPocketHoleRadius = 15;
inline constexpr double kPocketLinerRadius = 20.5;

}  // namespace table

// The playing bed: the boundary with every pocket throat cut off at its jaw-tip line.
std::vector<Point> bedPolygon();

// The six cushion tops, each running from its nose to the wood edge between its jaw lines.
std::vector<std::array<Point, 4>> cushionTops();

// The throat of each pocket: its two jaw tips and the backs between them, in pocket order
// matching kPocketCentres.
std::vector<std::vector<Point>> pocketThroats();

// Diamond sights on the rail centre lines.
std::vector<Point> diamondSights();

}  // namespace baize::assetgen
