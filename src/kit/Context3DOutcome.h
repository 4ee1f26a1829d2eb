#pragma once
// Context3DOutcome: what the next context requests (and recreations after a loss) produce.
// The SDL backend always gives the kit rasterizer's own text; the headless backend lets a
// test choose a hardware text, a text that names a software renderer, or no context.
#include "Context3D.h"

#include <string>

namespace kit {

struct Context3DOutcome {
    enum class Kind { Context, None };
    Kind kind = Kind::Context;
    std::string driverInfo = Context3D::KIT_DRIVER_INFO;

    static Context3DOutcome hardware(std::string text = Context3D::KIT_DRIVER_INFO) {
        return {Kind::Context, std::move(text)};
    }
    static Context3DOutcome software(std::string text = "Software renderer (scripted)") {
        return {Kind::Context, std::move(text)};
    }
    static Context3DOutcome none() { return {Kind::None, {}}; }
    bool operator==(const Context3DOutcome&) const = default;
};

} // namespace kit
