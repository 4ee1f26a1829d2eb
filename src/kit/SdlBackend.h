#pragma once
// SdlBackend: a real window through SDL2.
//
// open() starts SDL's video, timer and event parts and makes a resizable window, a renderer
// (vsync when available) and a streaming ARGB8888 texture the stage frame is uploaded into
// without conversion; the texture follows the frame's size. Only the damaged rectangles of a
// frame go up, unless the texture is new or the surface is not the one it last took (then
// the whole frame does); a frame with nothing new is not presented at all, unless the window
// was exposed, resized or its renderer reset. While a mouse button is held the
// mouse is captured, so moves outside the window still arrive. Without vsync (or with a
// vsync that does not wait), pace() sleeps to the next 1/60 s slot. Under
// SDL_VIDEODRIVER=dummy it opens or fails cleanly.
// Audio is not opened here: the sound service opens its own device and may run silent.
#include "Backend.h"

#include <cstdint>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
union SDL_Event;

namespace kit {

class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool open(const WindowOptions& options) override;
    std::string lastError() const override { return error_; }
    void windowSize(int& width, int& height) const override;
    std::int64_t clockMs() override;
    void poll(std::vector<InputEvent>& out) override;
    void present(cairo_surface_t* frame) override;
    void present(cairo_surface_t* frame, const std::vector<IntRect>& damage) override;
    void pace() override;
    void setCursor(InteractiveObject::Cursor cursor) override;
    bool setDisplayState(int state, int& width, int& height) override;
    LocalTime localTime() override;

    bool isOpen() const { return window_ != nullptr; }
    bool vsync() const { return vsync_; }
    void close();

private:
    void translate(const SDL_Event& ev, std::vector<InputEvent>& out);
    void updateCapture();
    bool fail(const std::string& what);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    // The surface the texture holds a copy of; another one is uploaded whole.
    cairo_surface_t* uploaded_ = nullptr;
    SDL_Cursor* cursors_[3] = {nullptr, nullptr, nullptr};
    bool sdlStarted_ = false;
    bool vsync_ = false;
    bool fullScreen_ = false;
    unsigned buttonsHeld_ = 0;  // bit per SDL button
    std::uint64_t startTicks_ = 0;
    std::uint64_t nextFrameCounter_ = 0;
    std::uint64_t lastPaceCounter_ = 0;
    int fastFrames_ = 0;
    // A frame with nothing new is not presented (the screen already shows it) unless the
    // window's contents may have been lost; pace() then waits by the timer.
    bool needsShow_ = true;
    bool presentSkipped_ = false;
    std::string error_;
};

// A message box for errors before or without a window; falls back to standard error when no
// box can be shown.
void showErrorBox(const std::string& title, const std::string& text);

} // namespace kit
