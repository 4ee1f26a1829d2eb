// A program made for the leak suppressions' test alone (LeakSuppressionsEndToEndTest.cpp),
// built with the leak checker even outside the sanitizer build. Each mode leaves behind what a
// program of ours might, and the test reads whether the checker, under the suppressions the
// sanitizer run uses, reports it:
//   callback   a block our code allocates inside a cairo callback (the PNG writer's), lost
//   libraries  text laid out and drawn through pango and cairo, the window and sound layers
//              started and ended: only what those libraries keep for the life of the process
#include <SDL.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The block's address, kept in a form no pointer scan reads; volatile, so the compiler keeps
// the store and with it the allocation.
volatile std::uintptr_t scrambled = 0;

void lose(void* block) { scrambled = reinterpret_cast<std::uintptr_t>(block) ^ 0x5a5a5a5a5a5aULL; }

char* ownBlock() {
    char* block = new char[48];
    std::memset(block, 0x5a, 48);
    return block;
}

cairo_status_t writeAndLeak(void*, const unsigned char*, unsigned int) {
    lose(ownBlock());
    return CAIRO_STATUS_SUCCESS;
}

void pngWithALeakingWriter() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_surface_write_to_png_stream(surface, writeAndLeak, nullptr);
    cairo_surface_destroy(surface);
}

// Everything this function makes it also ends; what stays is the libraries' own.
int librariesOnly() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 240, 60);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Sans Bold 14");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_markup(layout, "Rack <b>571</b>: seat 1 breaks", -1);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "leak-probe: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    if (SDL_Window* window = SDL_CreateWindow("leak-probe", 0, 0, 64, 64, 0)) SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "callback") {
        pngWithALeakingWriter();
        return 0;
    }
    if (mode == "libraries") return librariesOnly();
    std::fprintf(stderr, "usage: leak-probe callback|libraries\n");
    return 2;
}
