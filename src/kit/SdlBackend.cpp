// SdlBackend
//
//  1. opening and closing
//  2. clock and pacing
//  3. events
//  4. presenting, cursor, full screen, local time
//  5. error box
#include "SdlBackend.h"

#include "KeyCodes.h"
#include "Scheduler.h"
#include "Stage3D.h"
#include "Trace.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace kit {

namespace {
constexpr Uint32 sdlParts = SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS;

int cursorIndex(InteractiveObject::Cursor c) {
    switch (c) {
    case InteractiveObject::Cursor::Hand: return 1;
    case InteractiveObject::Cursor::IBeam: return 2;
    default: return 0;
    }
}

Modifiers modifiersOf(Uint16 mod) {
    Modifiers m;
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    m.alt = (mod & KMOD_ALT) != 0;
    return m;
}
} // namespace

// -- 1. opening and closing ---------------------------------------------------------------------

// A real window always draws with the kit rasterizer and reports it as such.
SdlBackend::SdlBackend() { Stage3D::setOutcome(Context3DOutcome::hardware()); }

SdlBackend::~SdlBackend() { close(); }

bool SdlBackend::fail(const std::string& what) {
    error_ = what + ": " + SDL_GetError();
    close();
    return false;
}

bool SdlBackend::open(const WindowOptions& options) {
    close();
    error_.clear();
    // The first click into a window that is not focused is a real click for the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(sdlParts) != 0) return fail("SDL could not start");
    sdlStarted_ = true;

    Uint32 flags = SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) return fail("the window could not be created");

    // The platform's own window surface (on X11 a shared-memory image put by rectangles), not
    // SDL's emulation of it through a GL texture, which would copy and swap the whole window
    // each frame. SDL_FRAMEBUFFER_ACCELERATION in the environment still overrides this.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    vsync_ = false;
    if (!SDL_GetWindowSurface(window_)) {
        KIT_TRACE("SdlBackend", "open", std::string("no window surface (") + SDL_GetError() + "); drawing through a renderer");
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, rflags);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return fail("no renderer for the window");
        SDL_RendererInfo info{};
        vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }

    // Missing system cursors (the dummy driver has none) leave the default one in place.
    cursors_[0] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    cursors_[1] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    cursors_[2] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);

    SDL_StartTextInput();
    fullScreen_ = options.fullscreen;
    startTicks_ = SDL_GetTicks64();
    nextFrameCounter_ = 0;
    lastPaceCounter_ = 0;
    fastFrames_ = 0;
    buttonsHeld_ = 0;
    return true;
}

void SdlBackend::close() {
    dropFrameTarget();
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureW_ = textureH_ = 0;
    for (auto*& c : cursors_) {
        if (c) SDL_FreeCursor(c);
        c = nullptr;
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) {
        if (buttonsHeld_) SDL_CaptureMouse(SDL_FALSE);
        SDL_StopTextInput();
        SDL_DestroyWindow(window_);
    }
    window_ = nullptr;
    screen_ = nullptr;
    uploaded_ = nullptr;
    needsShow_ = true;
    buttonsHeld_ = 0;
    if (sdlStarted_) SDL_QuitSubSystem(sdlParts);
    sdlStarted_ = false;
}

void SdlBackend::windowSize(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GetWindowSize(window_, &width, &height);
}

// -- 2. clock and pacing --------------------------------------------------------------------------

std::int64_t SdlBackend::clockMs() {
    if (!sdlStarted_) return 0;
    return static_cast<std::int64_t>(SDL_GetTicks64() - startTicks_);
}

void SdlBackend::pace() {
    if (!sdlStarted_) return;
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 period = freq / 60;
    Uint64 now = SDL_GetPerformanceCounter();
    // A frame that was not presented did not wait for the display: the timer paces it.
    const bool presented = !presentSkipped_;
    presentSkipped_ = false;
    if (vsync_ && presented) {
        // Some renderers claim vsync and return at once (software rendering, some remote
        // displays). Several frames in a row far shorter than a refresh give that away, and the
        // timer takes over rather than spinning a core.
        bool tooFast = lastPaceCounter_ != 0 && now - lastPaceCounter_ < period / 2;
        fastFrames_ = tooFast ? fastFrames_ + 1 : 0;
        lastPaceCounter_ = now;
        if (fastFrames_ < 3) {
            nextFrameCounter_ = now;  // a frame paced by the timer next starts from here
            return;  // the present already waited for the display
        }
        vsync_ = false;
        KIT_TRACE("SdlBackend", "pace", "vsync does not wait here; pacing by timer");
    }
    if (nextFrameCounter_ == 0) nextFrameCounter_ = now;
    nextFrameCounter_ += period;
    if (now >= nextFrameCounter_) {
        // Late: start the next slot now rather than rushing frames to catch up.
        nextFrameCounter_ = now;
        return;
    }
    auto ms = static_cast<Uint32>((nextFrameCounter_ - now) * 1000 / freq);
    if (ms > 0) SDL_Delay(ms);
}

// -- 3. events ------------------------------------------------------------------------------------

void SdlBackend::poll(std::vector<InputEvent>& out) {
    if (!sdlStarted_) return;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // A new size gives the window new pixels (at the same address, too): the next frame
        // takes a new target and is drawn whole into it. The pointer entering or the focus
        // changing leaves the pixels as they are, and the frame partial.
        if (ev.type == SDL_WINDOWEVENT &&
            (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED))
            dropFrameTarget();
        translate(ev, out);
    }
}

cairo_surface_t* SdlBackend::frameTarget(int width, int height) {
    if (!window_ || renderer_) return nullptr;
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    // cairo's ARGB32 is the layout of ARGB8888 and of X11's XRGB (RGB888): a frame drawn into
    // the window's pixels is what a copy would have put there.
    const bool usable = screen && screen->w == width && screen->h == height && !SDL_MUSTLOCK(screen) &&
                        (screen->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                         screen->format->format == SDL_PIXELFORMAT_RGB888) &&
                        screen->pitch >= cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width) &&
                        screen->pitch % 4 == 0;
    if (!usable) {
        dropFrameTarget();
        return nullptr;
    }
    if (target_ && targetScreen_ == screen && targetPixels_ == screen->pixels) return target_;
    dropFrameTarget();
    target_ = cairo_image_surface_create_for_data(static_cast<unsigned char*>(screen->pixels), CAIRO_FORMAT_ARGB32,
                                                  width, height, screen->pitch);
    if (cairo_surface_status(target_) != CAIRO_STATUS_SUCCESS) {
        KIT_TRACE("SdlBackend", "frameTarget", "cannot draw into the window surface; frames are copied to it");
        dropFrameTarget();
        return nullptr;
    }
    targetScreen_ = screen;
    targetPixels_ = screen->pixels;
    return target_;
}

void SdlBackend::dropFrameTarget() {
    if (target_) {
        if (uploaded_ == target_) uploaded_ = nullptr;
        cairo_surface_destroy(target_);
    }
    target_ = nullptr;
    targetScreen_ = nullptr;
    targetPixels_ = nullptr;
}

void SdlBackend::updateCapture() {
    // Failure (a driver without capture) only loses moves outside the window.
    SDL_CaptureMouse(buttonsHeld_ ? SDL_TRUE : SDL_FALSE);
}

void SdlBackend::translate(const SDL_Event& ev, std::vector<InputEvent>& out) {
    auto stamp = [&](InputEvent e, Modifiers m) {
        std::int64_t t = static_cast<std::int64_t>(ev.common.timestamp) - static_cast<std::int64_t>(startTicks_);
        e.timeMs = t < 0 ? 0 : t;
        e.modifiers = m;
        out.push_back(std::move(e));
    };
    Modifiers mods = modifiersOf(static_cast<Uint16>(SDL_GetModState()));

    switch (ev.type) {
    case SDL_QUIT:
        stamp(InputEvent::simple(InputEvent::Kind::Close), mods);
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        uploaded_ = nullptr;  // the texture's pixels may be gone: the next frame goes up whole
        needsShow_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (!window_ || ev.window.windowID != SDL_GetWindowID(window_)) break;
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            needsShow_ = true;  // what the screen showed may be gone
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            needsShow_ = true;
            screen_ = nullptr;  // SDL makes a new window surface, which may reuse the old address
            int w = ev.window.data1, h = ev.window.data2;
            stamp(InputEvent::resize(w, h), mods);
            // The window manager may switch full screen on its own (a key of its own).
            bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            if (full != fullScreen_) {
                fullScreen_ = full;
                stamp(InputEvent::displayStateChange(full ? 1 : 2, w, h), mods);
            }
            break;
        }
        case SDL_WINDOWEVENT_LEAVE:
            stamp(InputEvent::simple(InputEvent::Kind::PointerLeft), mods);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            stamp(InputEvent::simple(InputEvent::Kind::Close), mods);
            break;
        default: break;
        }
        break;
    case SDL_MOUSEMOTION:
        stamp(InputEvent::mouseMove(ev.motion.x, ev.motion.y), mods);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = ev.type == SDL_MOUSEBUTTONDOWN;
        MouseButton b;
        if (ev.button.button == SDL_BUTTON_LEFT) b = MouseButton::Left;
        else if (ev.button.button == SDL_BUTTON_RIGHT) b = MouseButton::Right;
        else if (ev.button.button == SDL_BUTTON_MIDDLE) b = MouseButton::Middle;
        else break;
        unsigned bit = 1u << ev.button.button;
        buttonsHeld_ = down ? (buttonsHeld_ | bit) : (buttonsHeld_ & ~bit);
        updateCapture();
        stamp(InputEvent::mouseButton(down, b, ev.button.x, ev.button.y), mods);
        break;
    }
    case SDL_MOUSEWHEEL: {
        double d = ev.wheel.preciseY;
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
        if (d != 0) stamp(InputEvent::wheel(d), mods);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        SDL_Keycode sym = ev.key.keysym.sym;
        Modifiers km = modifiersOf(ev.key.keysym.mod);
        InputEvent e = InputEvent::key(ev.type == SDL_KEYDOWN, keyCodeFromSdl(sym), charCodeFromSdl(sym, km.shift),
                                       ev.key.repeat != 0);
        stamp(std::move(e), km);
        break;
    }
    case SDL_TEXTINPUT:
        stamp(InputEvent::textInput(ev.text.text), mods);
        break;
    default: break;
    }
}

// -- 4. presenting, cursor, full screen, local time -----------------------------------------------

void SdlBackend::present(cairo_surface_t* frame) {
    uploaded_ = nullptr;  // nothing said about what changed: upload it all
    present(frame, {});
}

void SdlBackend::present(cairo_surface_t* frame, const std::vector<IntRect>& damage) {
    if (!window_ || !frame || cairo_surface_get_type(frame) != CAIRO_SURFACE_TYPE_IMAGE) return;
    cairo_surface_flush(frame);
    if (cairo_image_surface_get_width(frame) <= 0 || cairo_image_surface_get_height(frame) <= 0) return;
    if (renderer_) presentThroughRenderer(frame, damage);
    else presentToSurface(frame, damage);
}

namespace {

// The part of r inside a w × h area.
SDL_Rect clipped(const IntRect& r, int w, int h) {
    SDL_Rect part{std::max(r.x, 0), std::max(r.y, 0), 0, 0};
    part.w = std::min(r.x + r.w, w) - part.x;
    part.h = std::min(r.y + r.h, h) - part.y;
    if (part.w < 0) part.w = 0;
    if (part.h < 0) part.h = 0;
    return part;
}

} // namespace

void SdlBackend::presentToSurface(cairo_surface_t* frame, const std::vector<IntRect>& damage) {
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen) {
        KIT_TRACE("SdlBackend", "present", std::string("no window surface: ") + SDL_GetError());
        return;
    }
    const int fw = cairo_image_surface_get_width(frame), fh = cairo_image_surface_get_height(frame);
    // Top-left, unscaled: the stage is as large as the window's client area. Between a
    // resize and the stage following it the two may differ; only their common part is shown.
    const int w = std::min(fw, screen->w), h = std::min(fh, screen->h);
    const bool whole = screen != screen_ || uploaded_ != frame;
    if (!whole && damage.empty() && !needsShow_) {
        presentSkipped_ = true;
        return;
    }
    std::vector<SDL_Rect> parts;
    if (whole) {
        // Whatever the frame does not cover stays black, as a renderer's clear would leave it.
        if (w < screen->w || h < screen->h) SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        parts.push_back({0, 0, w, h});
    } else {
        for (const IntRect& r : damage)
            if (SDL_Rect part = clipped(r, w, h); part.w > 0 && part.h > 0) parts.push_back(part);
    }

    const unsigned char* pixels = cairo_image_surface_get_data(frame);
    const int stride = cairo_image_surface_get_stride(frame);
    // cairo's ARGB32 is a native-endian 32-bit word: the layout of ARGB8888 and of the XRGB
    // (RGB888) surfaces X11 gives, so rows are copied as they are. Any other layout is
    // converted by SDL.
    const Uint32 format = screen->format->format;
    if (pixels == screen->pixels) {
        // Drawn where the window shows it (frameTarget): nothing to copy.
    } else if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
        if (SDL_MUSTLOCK(screen)) SDL_LockSurface(screen);
        auto* to = static_cast<unsigned char*>(screen->pixels);
        for (const SDL_Rect& p : parts)
            for (int y = p.y; y < p.y + p.h; ++y)
                std::memcpy(to + std::ptrdiff_t(y) * screen->pitch + std::ptrdiff_t(p.x) * 4,
                            pixels + std::ptrdiff_t(y) * stride + std::ptrdiff_t(p.x) * 4, std::size_t(p.w) * 4);
        if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    } else if (SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(pixels), fw, fh, 32,
                                                                       stride, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
        for (SDL_Rect p : parts) {
            SDL_Rect at = p;
            SDL_BlitSurface(from, &p, screen, &at);
        }
        SDL_FreeSurface(from);
    } else {
        KIT_TRACE("SdlBackend", "present", std::string("cannot convert the frame: ") + SDL_GetError());
        return;
    }
    screen_ = screen;
    uploaded_ = frame;

    // An exposed window shows the surface again whole; the surface itself is already right.
    int shown = 0;
    if (needsShow_ || whole) shown = SDL_UpdateWindowSurface(window_);
    else if (!parts.empty()) shown = SDL_UpdateWindowSurfaceRects(window_, parts.data(), int(parts.size()));
    if (shown != 0) KIT_TRACE("SdlBackend", "present", std::string("the window did not take the frame: ") + SDL_GetError());
    needsShow_ = false;
}

void SdlBackend::presentThroughRenderer(cairo_surface_t* frame, const std::vector<IntRect>& damage) {
    const int w = cairo_image_surface_get_width(frame), h = cairo_image_surface_get_height(frame);
    if (!texture_ || w != textureW_ || h != textureH_) {
        if (texture_) SDL_DestroyTexture(texture_);
        // cairo's ARGB32 is a native-endian 32-bit word, which is exactly ARGB8888: no conversion.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!texture_) {
            textureW_ = textureH_ = 0;
            KIT_TRACE("SdlBackend", "present", std::string("cannot create the frame texture: ") + SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        textureW_ = w;
        textureH_ = h;
        uploaded_ = nullptr;
    }
    if (uploaded_ == frame && damage.empty() && !needsShow_) {
        presentSkipped_ = true;
        return;
    }
    const unsigned char* pixels = cairo_image_surface_get_data(frame);
    const int stride = cairo_image_surface_get_stride(frame);
    if (uploaded_ != frame) {
        SDL_UpdateTexture(texture_, nullptr, pixels, stride);
        uploaded_ = frame;
    } else {
        for (const IntRect& r : damage) {
            SDL_Rect part = clipped(r, w, h);
            if (part.w <= 0 || part.h <= 0) continue;
            SDL_UpdateTexture(texture_, &part, pixels + std::ptrdiff_t(part.y) * stride + std::ptrdiff_t(part.x) * 4,
                              stride);
        }
    }
    // A GL back buffer holds nothing defined after a swap: the whole texture is drawn each time.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect dst{0, 0, w, h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
    needsShow_ = false;
}

void SdlBackend::setCursor(InteractiveObject::Cursor cursor) {
    if (SDL_Cursor* c = cursors_[cursorIndex(cursor)]) SDL_SetCursor(c);
}

bool SdlBackend::setDisplayState(int state, int& width, int& height) {
    if (!window_ || state < 0 || state > 2) return false;
    Uint32 flags = state == 2 ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, flags) != 0) {
        KIT_TRACE("SdlBackend", "setDisplayState", std::string("full screen switch failed: ") + SDL_GetError());
        return false;
    }
    fullScreen_ = state != 2;
    SDL_GetWindowSize(window_, &width, &height);
    return true;
}

LocalTime SdlBackend::localTime() {
    std::time_t secs = static_cast<std::time_t>(Scheduler::instance().wallClockMs() / 1000);
    std::tm tm{};
    if (!localtime_r(&secs, &tm)) return {};
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

// -- 5. error box ---------------------------------------------------------------------------------

void showErrorBox(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

} // namespace kit
