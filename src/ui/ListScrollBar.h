#pragma once
// ListScrollBar: the frame the lobby's scrolling lists share (the table list, the online-player
// list): a grey track along the list's right edge, a thumb the player drags (a dark body under
// a lighter face), a grip of three bars that follows the thumb's middle, the list's rounded
// background and the mask that keeps the rows inside the list.
#include "kit/Bitmap.h"
#include "kit/Graphics.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"

#include <memory>

struct ListScrollBar {
    std::shared_ptr<kit::Bitmap> track, body;
    std::shared_ptr<kit::Sprite> thumb, gripHolder;
    std::shared_ptr<kit::Shape> face, grip, mask;

    // The parts, added to the list in their order (track, thumb, grip); the grip's bars for
    // a bar `barWidth` wide.
    void Build(kit::Sprite& list, double barWidth);
    // The grip's three bars for a bar `barWidth` wide.
    void DrawGrip(double barWidth);
    // Track, thumb body and face for a list of that size and a thumb of `thumbHeight` before
    // scaling; the face is `faceInset` narrower than the bar. The thumb goes to (its x, y).
    void Draw(double listWidth, double listHeight, double barWidth, double thumbHeight, double faceInset,
              double thumbY);
    // The list's own background and its mask, for that size.
    static void DrawBackground(kit::Graphics& g, double width, double height);
    void ClipTo(kit::Sprite& list, double width, double height);
};
