#pragma once
// CHelperMessage: a one-line hint, light text centred on a dark translucent rounded box. The
// owner makes it with its text, places it and shows, hides or fades it; the label never
// changes after construction. The box is 12 px per character wide (not scaled) and 24 scaled
// pixels high; the text is 18 scaled points.
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <memory>
#include <string>

struct Geometry;

class CHelperMessage : public kit::Sprite {
public:
    CHelperMessage(const Geometry& geometry, const std::string& text);

    std::shared_ptr<kit::Sprite> surface;
    std::shared_ptr<kit::TextField> access_tf;
};
