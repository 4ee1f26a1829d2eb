#pragma once
// SdlBackend: a real window through SDL2.
//
// open() starts SDL's video, timer and event parts and makes a resizable window. Frames go to
// the window's own surface (SDL_GetWindowSurface; on X11 a shared-memory image): only the
// damaged rectangles of a frame are copied into it and put on the screen, so one ball that
// moves costs its box, not the window. The surface follows the window's size; after a
// resize, or when the frame is a surface the window did not show last, the whole frame is
// copied once. The window surface needs no GL library, which is most of what a GL renderer
// would add to the program's memory and start-up; it does not wait for the display's
// refresh (--window-vsync has no effect on it, and on a display without a compositor a
// fast change may tear), so pace() sleeps to the next 1/60 s slot.
// Where the platform gives no window surface, a renderer and a streaming ARGB8888 texture
// take its place (damaged rectangles uploaded, the whole texture drawn and swapped; vsync
// there when asked for and available).
// A frame with nothing new is not shown again, unless the window was exposed, resized or its
// renderer reset. While a mouse button is held the mouse is captured, so moves outside the
// window still arrive. Under SDL_VIDEODRIVER=dummy it opens (the dummy driver has a window
// surface too) or fails cleanly.
// Audio is not opened here: the sound service opens its own device and may run silent.
#include "Backend.h"

#include <cstdint>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
struct SDL_Surface;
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
    // The window surface's own pixels, while the window has a surface of this size in a
    // layout cairo draws (X11's and the dummy driver's have).
    cairo_surface_t* frameTarget(int width, int height) override;
    void pace() override;
    void setCursor(InteractiveObject::Cursor cursor) override;
    bool setDisplayState(int state, int& width, int& height) override;
    LocalTime localTime() override;

    bool isOpen() const { return window_ != nullptr; }
    bool vsync() const { return vsync_; }
    // True when frames go to the window's own surface, false when through a renderer.
    bool usesWindowSurface() const { return window_ != nullptr && renderer_ == nullptr; }
    SDL_Window* sdlWindow() const { return window_; }
    void close();

private:
    void translate(const SDL_Event& ev, std::vector<InputEvent>& out);
    void updateCapture();
    bool fail(const std::string& what);
    void presentToSurface(cairo_surface_t* frame, const std::vector<IntRect>& damage);
    void dropFrameTarget();
    void presentThroughRenderer(cairo_surface_t* frame, const std::vector<IntRect>& damage);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    // The frame surface the window (its surface or texture) holds a copy of; another one is
    // copied whole.
    cairo_surface_t* uploaded_ = nullptr;
    // The window surface last copied into; SDL makes a new one after a resize.
    SDL_Surface* screen_ = nullptr;
    // The window surface's pixels as a cairo surface (frameTarget), and the SDL surface and
    // pixels it was made over.
    cairo_surface_t* target_ = nullptr;
    SDL_Surface* targetScreen_ = nullptr;
    void* targetPixels_ = nullptr;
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
