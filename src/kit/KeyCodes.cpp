/*
 * Translates SDL key symbols into the two numbers a keyboard event needs: a key code and a
 * US-layout character. The two public functions are independent, pure lookups that share only the
 * keypad digit helper, so they can be called in any order. Shift affects the character but not the
 * key code. In both, 0 means there is nothing to report.
 */
#include "KeyCodes.h"

#include <SDL2/SDL_keycode.h>

namespace kit {

namespace {

// Punctuation keys carry the codes of the usual desktop key tables; the game compares
// against none of them, but a debug key or a later feature might.
unsigned punctuationCode(std::int32_t k) {
    // The 0 from the default case is passed on by keyCodeFromSdl as its answer for an unknown key.
    switch (k) {
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: return 0;
    }
}

// Uses a table because SDL numbers keypad 0 after keypad 9, so subtracting SDLK_KP_0 would not
// give the digit. Returns -1 for other keys, since 0 is a valid digit.
int keypadDigit(std::int32_t k) {
    switch (k) {
    case SDLK_KP_0: return 0;
    case SDLK_KP_1: return 1;
    case SDLK_KP_2: return 2;
    case SDLK_KP_3: return 3;
    case SDLK_KP_4: return 4;
    case SDLK_KP_5: return 5;
    case SDLK_KP_6: return 6;
    case SDLK_KP_7: return 7;
    case SDLK_KP_8: return 8;
    case SDLK_KP_9: return 9;
    default: return -1;
    }
}

} // namespace

// Contiguous runs are mapped by offset: SDLK_c is 2 past SDLK_a, giving 65 + 2 = 67.
unsigned keyCodeFromSdl(std::int32_t k) {
    if (k >= SDLK_a && k <= SDLK_z) return Keyboard::A + static_cast<unsigned>(k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return Keyboard::NUMBER_0 + static_cast<unsigned>(k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return Keyboard::F1 + static_cast<unsigned>(k - SDLK_F1);
    if (int d = keypadDigit(k); d >= 0) return Keyboard::NUMPAD_0 + static_cast<unsigned>(d);
    switch (k) {
    case SDLK_BACKSPACE: return Keyboard::BACKSPACE;
    case SDLK_TAB: return Keyboard::TAB;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return Keyboard::ENTER;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Keyboard::SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Keyboard::CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return Keyboard::ALTERNATE;
    case SDLK_CAPSLOCK: return Keyboard::CAPS_LOCK;
    case SDLK_ESCAPE: return Keyboard::ESCAPE;
    case SDLK_SPACE: return Keyboard::SPACE;
    case SDLK_PAGEUP: return Keyboard::PAGE_UP;
    case SDLK_PAGEDOWN: return Keyboard::PAGE_DOWN;
    case SDLK_END: return Keyboard::END;
    case SDLK_HOME: return Keyboard::HOME;
    case SDLK_LEFT: return Keyboard::LEFT;
    case SDLK_UP: return Keyboard::UP;
    case SDLK_RIGHT: return Keyboard::RIGHT;
    case SDLK_DOWN: return Keyboard::DOWN;
    case SDLK_INSERT: return Keyboard::INSERT;
    case SDLK_DELETE: return Keyboard::DELETE;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    default: return punctuationCode(k);
    }
}

// Named keys and the keypad come first, because their symbols lie outside the printable range
// tested further down.
unsigned charCodeFromSdl(std::int32_t k, bool shift) {
    switch (k) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_DELETE: return 127;
    case SDLK_KP_MULTIPLY: return '*';
    case SDLK_KP_PLUS: return '+';
    case SDLK_KP_MINUS: return '-';
    case SDLK_KP_PERIOD: return '.';
    case SDLK_KP_DIVIDE: return '/';
    default: break;
    }
    if (int d = keypadDigit(k); d >= 0) return '0' + static_cast<unsigned>(d);
    // SDL's symbols for arrows, function keys and modifiers lie far above 126, so they end here
    // with 0.
    if (k < 32 || k > 126) return 0;
    if (k >= 'a' && k <= 'z') return shift ? static_cast<unsigned>(k - 'a' + 'A') : static_cast<unsigned>(k);
    if (!shift) return static_cast<unsigned>(k);
    // The US layout's shifted row; other layouts deliver their characters through text input.
    static constexpr const char* plain = "1234567890-=[]\\;',./`";
    // Must stay index for index with the plain row: ';' is at 15 in one and ':' at 15 in the
    // other.
    static constexpr const char* shifted = "!@#$%^&*()_+{}|:\"<>?~";
    for (int i = 0; plain[i]; ++i)
        if (plain[i] == k) return static_cast<unsigned char>(shifted[i]);
    // Space and symbols absent from the row are unchanged by shift.
    return static_cast<unsigned>(k);
}

} // namespace kit
