#pragma once
// KeyCodes: the key codes the kit reports in KeyboardEvent.keyCode, and the mapping from the
// window system's key symbols to them.
//
// Letters report their capital (shift ignored), digits their character; the other keys use
// the codes the game's key handlers compare against. Keys the kit does not know report 0.
#include <cstdint>

namespace kit {

namespace Keyboard {
constexpr unsigned BACKSPACE = 8;
constexpr unsigned TAB = 9;
constexpr unsigned ENTER = 13;
constexpr unsigned SHIFT = 16;
constexpr unsigned CONTROL = 17;
constexpr unsigned ALTERNATE = 18;
constexpr unsigned CAPS_LOCK = 20;
constexpr unsigned ESCAPE = 27;
constexpr unsigned SPACE = 32;
constexpr unsigned PAGE_UP = 33;
constexpr unsigned PAGE_DOWN = 34;
constexpr unsigned END = 35;
constexpr unsigned HOME = 36;
constexpr unsigned LEFT = 37;
constexpr unsigned UP = 38;
constexpr unsigned RIGHT = 39;
constexpr unsigned DOWN = 40;
constexpr unsigned INSERT = 45;
constexpr unsigned DELETE = 46;
constexpr unsigned NUMBER_0 = 48;  // ..57
constexpr unsigned A = 65;         // ..90
constexpr unsigned NUMPAD_0 = 96;  // ..105
constexpr unsigned F1 = 112;       // ..123 (F12)
} // namespace Keyboard

// The kit key code of a window-system key symbol (an SDL_Keycode), or 0.
unsigned keyCodeFromSdl(std::int32_t sdlKey);

// The character a key types on a US layout, or 0 for keys that type none (arrows,
// function keys, modifiers). Enter, Backspace, Tab, Esc and Delete give their control codes.
unsigned charCodeFromSdl(std::int32_t sdlKey, bool shift);

} // namespace kit
