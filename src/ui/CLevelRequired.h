#pragma once
// CLevelRequired: the plate "Level N required" that lies over a feature the player cannot use
// yet; it takes no clicks, so they reach the control beneath.
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <memory>
#include <string>

struct Geometry;

class CLevelRequired : public kit::Sprite {
public:
    // At the window scale of that geometry.
    CLevelRequired(const Geometry& geometry, int level);
    void SetLevel(int level);
    static std::string Wording(int level) { return "Level " + std::to_string(level) + " required"; }

    std::shared_ptr<kit::Sprite> surface;
    std::shared_ptr<kit::TextField> access_tf;
};
