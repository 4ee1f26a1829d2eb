#pragma once
// BitmapStore: the memory of the renderer's passing bitmaps (cached layers, the groups of
// masked objects, mask coverage), taken from one block the process holds from its first
// frame to its end.
//
// Which of these bitmaps exist changes from frame to frame: a panel earns a layer and loses
// it at its next change, a masked subtree needs a window-sized group while it is redrawn.
// Each from the system, the resident size went up and down by megabytes with what happened
// to be on the screen, and a long game's memory could not be told from its noise. From the
// store, the resident size climbs to the most the bitmaps ever held at once and stays there
// (the store's pages are taken as bitmaps first reach them, and never given back); only what
// does not fit comes from the system, as before. Surfaces from the store hand their memory
// back when cairo lets them go, and start cleared, as cairo's own do.
#include <cairo.h>

#include <cstddef>

namespace kit {

namespace BitmapStore {

// Makes the store for a surface of this size (kept for the process's life; the first call
// decides its size, later ones do nothing). Before it, every surface comes from the system.
void reserveFor(int width, int height);

// A cleared image surface: from the store while it has room, otherwise from the system.
// Never null; check cairo_surface_status as with cairo_image_surface_create.
cairo_surface_t* make(cairo_format_t format, int width, int height);

// The same from the store only: null when it has no room (or no store is made yet).
cairo_surface_t* makeInStore(cairo_format_t format, int width, int height);

// Whether the surface's memory is the store's.
bool holds(cairo_surface_t* surface);

// The store's size and the bytes of it in use (0 and 0 before reserveFor).
std::size_t capacity();
std::size_t used();

// For tests: a store of exactly this many bytes (0: none) in place of the process's, kept
// until endTest(), which leaves the next frame to make the process's store again. Surfaces
// still living in an earlier store keep it until they go.
void useForTest(std::size_t bytes);
void endTest();

} // namespace BitmapStore

} // namespace kit
