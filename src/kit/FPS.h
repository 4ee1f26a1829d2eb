#pragma once
// FPS: a text field that shows how many frames began in the last 1000 ms of kit time,
// counted on its own enterFrame ("FPS: 60" at a steady 60 Hz). It is an overlay: not
// selectable, deaf to the mouse, in the default sans face at 12 px.
#include "TextField.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace kit {

class FPS : public TextField {
public:
    FPS(double x = 10, double y = 10, std::uint32_t color = 0x000000);
    static std::shared_ptr<FPS> create(double x = 10, double y = 10, std::uint32_t color = 0x000000) {
        return std::make_shared<FPS>(x, y, color);
    }


private:
    void onEnterFrame(Event& e);

    std::deque<std::int64_t> frames_;
    int shown_ = -1;
};

} // namespace kit
