#pragma once
// Helpers for the asset, sound and browser tests: a temporary folder that removes itself,
// and small files made on the spot (PNG, JPEG, WAV), so no test depends on the generated
// asset folder.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kit::test {

using Bytes = std::vector<unsigned char>;

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing "/".
    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + relative; }
    // Creates parent folders as needed.
    void write(const std::string& relative, const Bytes& bytes) const;
    void write(const std::string& relative, const std::string& text) const;
    Bytes read(const std::string& relative) const;

private:
    std::string root_;
};

// A PNG whose un-premultiplied pixel at (x, y) is argb(x, y), drawn with cairo directly.
Bytes pngBytes(int w, int h, const std::function<std::uint32_t(int, int)>& argb);
// A solid-colour baseline JPEG (quality 95).
Bytes jpegBytes(int w, int h, std::uint32_t rgb);
// 16-bit mono PCM WAV holding a quiet tone of the given length.
Bytes wavBytes(int ms, int frequency = 44100);

// Sets an environment variable for a scope and restores the old value.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    bool had_ = false;
    std::string old_;
};

} // namespace kit::test
