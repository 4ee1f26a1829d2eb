#pragma once
// DebugConsole: an on-screen log in the debug layer, hidden at start; the Home key shows and
// hides it while it is enabled.
#include "kit/Bitmap.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <cstdint>
#include <memory>
#include <string>

class DebugConsole : public kit::Sprite {
public:
    DebugConsole(bool enabled, bool interactive, int flags, std::uint32_t colour = 0xFFFFFF, double width = 700,
                 double height = 700);

    void send(const std::string& text, int flags);
    void feed(const std::string& text);
    void clear();
    void SetDebugVisibleToggle();
    bool enabled() const { return _enabled; }
    void setEnabled(bool v) { _enabled = v; }
    void onAddedToStage(kit::Event& e);
    void onKeyboardUp(kit::KeyboardEvent& e);

    const std::string& text() const { return _text; }
    int lines() const { return _lines; }
    int flags() const { return _flags; }

    std::shared_ptr<kit::TextField> _textField;
    kit::TextFormat _textFormat;
    std::shared_ptr<kit::Bitmap> background;

private:
    int _lines = 0;
    std::string _text;
    int _flags = 0;
    bool _enabled = false;
};
