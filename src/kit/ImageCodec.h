#pragma once
// ImageCodec: pictures from bytes and pictures to PNG files.
//
// Pictures come from the asset folder and from the network (Loader), so decoding trusts
// nothing: only PNG and JPEG are accepted, recognised by their signature rather than by a
// name or a content type, and the size is checked from the header before any pixel memory
// is taken. Callers: Assets, Loader, the headless backend's frame read-back and tests.
#include <cairo.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class BitmapData;

enum class ImageFormat { Unknown, Png, Jpeg };

// Largest side a decoded picture may have; BitmapData itself allows more, but nothing the
// game shows needs it and a hostile header must not cost hundreds of megabytes.
constexpr int MAX_DECODED_SIDE = 4096;

ImageFormat sniffImageFormat(const unsigned char* bytes, std::size_t size);

// A new BitmapData (premultiplied ARGB32; PNG keeps its alpha, JPEG is opaque), or null with
// a reason in *error (error may be null). Never throws.
std::shared_ptr<BitmapData> decodeImage(const unsigned char* bytes, std::size_t size,
                                        std::string* error);
std::shared_ptr<BitmapData> decodeImage(const std::vector<unsigned char>& bytes, std::string* error);

// Whether a picture file is whole as far as its structure shows, without decoding it: a PNG's
// chunks follow one another to the end chunk within the file, a JPEG opens and closes with its
// markers. It reads a few bytes per chunk, so the start-up can vouch for every picture of the
// install at little cost; a file cut short, empty or of another kind answers false.
bool imageFileLooksWhole(const std::string& path);

// PNG encoding, un-premultiplied as the format requires. False (with a trace line) when the
// picture is disposed or the file cannot be written.
bool savePng(const BitmapData& data, const std::string& path);
bool writePng(cairo_surface_t* surface, const std::string& path);
// The same in memory (empty on failure): canned picture answers for the headless backend.
std::vector<unsigned char> encodePng(const BitmapData& data);

// Something to show where a picture could not be had: a magenta and black checker of 8-pixel
// cells, so that a missing picture is obvious on screen but still has a usable size. Sides
// are clamped to [1, MAX_DECODED_SIDE], so any size read from a file is safe here.
std::shared_ptr<BitmapData> placeholderImage(int width = 16, int height = 16);

} // namespace kit
