/*
 * Keeps a growing log string and mirrors it into a text field laid over a background bitmap. Text
 * comes in through send, directly or by way of feed, and a flag mask decides what is kept. The
 * string, the line count and the field change together in send and clear. The key listener can
 * only be attached once the console has a stage, so that waits for the added event.
 */
#include "app/DebugConsole.h"

#include "app/Debugger.h"
#include "kit/BitmapData.h"
#include "kit/Stage.h"

#include <algorithm>
#include <cmath>

DebugConsole::DebugConsole(bool enabled, bool interactive, int flags, std::uint32_t colour, double width,
                           double height) {
    _enabled = enabled;
    setMouseEnabled(interactive);
    setMouseChildren(interactive);
    // A NaN or infinite size becomes 1 before the int conversion, which is undefined for such
    // values; 0.5 truncates to 0 and is raised to 1.
    int w = std::clamp(std::isfinite(width) ? int(width) : 1, 1, kit::BitmapData::MAX_SIDE);
    int h = std::clamp(std::isfinite(height) ? int(height) : 1, 1, kit::BitmapData::MAX_SIDE);
    background = kit::Bitmap::create(kit::BitmapData::create(w, h, true, 0x66222222));
    addChild(background);
    _textFormat.font = "Arial";
    _textFormat.color = colour;
    _textFormat.bold = true;
    _textFormat.size = 12;
    _textField = kit::TextField::create();
    _textField->setMultiline(true);
    _textField->setWordWrap(true);
    _textField->setWidth(width);
    _textField->setHeight(height);
    _textField->setDefaultTextFormat(_textFormat);
    _textField->setText("");
    addChild(_textField);
    // A console made disabled keeps mask 0, so send drops every text.
    if (_enabled) _flags = flags;
    setVisible(false);
    addEventListener(kit::Event::ADDED_TO_STAGE, this, &DebugConsole::onAddedToStage);
}

void DebugConsole::onAddedToStage(kit::Event&) {
    // Once is enough: joining a stage again must not repeat the registration.
    removeEventListener(kit::Event::ADDED_TO_STAGE, this, &DebugConsole::onAddedToStage);
    if (kit::Stage* s = stage()) s->addEventListener(kit::KeyboardEvent::KEY_UP, this, &DebugConsole::onKeyboardUp);
}

void DebugConsole::onKeyboardUp(kit::KeyboardEvent& e) {
    if (_enabled && e.keyCode == 36) setVisible(!visible());
}

void DebugConsole::send(const std::string& text, int flags) {
    // One shared bit suffices: with mask 1, flags 3 pass and flags 2 are dropped.
    if ((flags & _flags) == 0) return;
    if (_lines > 0) _text += "\n";
    _text += text;
    _textField->setText(_text);
    // Read after setText, so the limit includes the new line.
    _textField->setScrollV(_textField->maxScrollV());
    ++_lines;
}

void DebugConsole::feed(const std::string& text) { send(text, Debugger::FLAGS_TRACE); }

void DebugConsole::clear() {
    _text.clear();
    _textField->setText("");
    _textField->setScrollV(1);
    // Back at zero, the next send starts without a leading newline.
    _lines = 0;
}

void DebugConsole::SetDebugVisibleToggle() { setVisible(!visible()); }
