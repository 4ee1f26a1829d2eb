// Sound: encoded bytes, a lazily decoded mixer chunk, and play().
#include "Sound.h"

#include "AudioDevice.h"
#include "Scheduler.h"
#include "Trace.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <climits>
#include <cmath>
#include <cstring>

namespace kit {

namespace {

// The length of an Ogg Vorbis stream without the mixer, so a silent run (no device, or the
// headless recorder) still knows when a play ends. 0 when the bytes are not Ogg Vorbis.
double oggLengthMs(const std::vector<unsigned char>& bytes) {
    // The size floor keeps memcmp inside the buffer, and the ceiling keeps the cast to int below
    // from changing the length.
    if (bytes.size() < 4 || bytes.size() > static_cast<std::size_t>(INT_MAX) ||
        std::memcmp(bytes.data(), "OggS", 4) != 0)
        return 0;
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &err, nullptr);
    if (!v) return 0;
    stb_vorbis_info info = stb_vorbis_get_info(v);
    unsigned samples = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
    if (info.sample_rate == 0) return 0;
    // The count is per channel, so stereo needs no halving: 66150 samples at 44100 Hz give 1500
    // ms. The factor is a double because an unsigned product would wrap beyond 4294967 samples,
    // about 97 s at that rate.
    return samples * 1000.0 / info.sample_rate;
}

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, from 0, over the
// page with its checksum field read as zero.
std::uint32_t oggCrc(const unsigned char* page, std::size_t size) {
    // Built once, on the first call: entry i is what byte i leaves in the register after eight
    // shifts, so the loop below takes a whole byte per step.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char b = (i >= 22 && i < 26) ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ b) & 0xFF];
    }
    return crc;
}

// Every page complete with its checksum right, from the first byte to the last, and the last
// page flagged as the end of the stream.
bool wholeOggPages(const std::vector<unsigned char>& bytes) {
    constexpr std::size_t kHeader = 27;
    std::size_t at = 0;
    bool ended = false;
    // Each size is checked before the bytes it covers are read: the fixed header, then the segment
    // table, then the body. `at` stays below the total inside the loop, so the subtractions cannot
    // wrap. Empty input never enters the loop and gives false.
    while (at < bytes.size()) {
        if (ended) return false;  // bytes after the end of the stream
        if (bytes.size() - at < kHeader || std::memcmp(bytes.data() + at, "OggS", 4) != 0) return false;
        const unsigned char* page = bytes.data() + at;
        const std::size_t segments = page[26];
        if (bytes.size() - at < kHeader + segments) return false;
        // The body length is the sum of the table entries: two segments of 255 and 10 make 265, so
        // the page takes 27 + 2 + 265 = 294 bytes.
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += page[kHeader + i];
        const std::size_t size = kHeader + segments + body;
        if (bytes.size() - at < size) return false;
        const std::uint32_t stored = std::uint32_t(page[22]) | std::uint32_t(page[23]) << 8 |
                                     std::uint32_t(page[24]) << 16 | std::uint32_t(page[25]) << 24;
        if (oggCrc(page, size) != stored) return false;
        ended = (page[5] & 0x04) != 0;
        at += size;
    }
    return ended;
}

} // namespace

bool Sound::wholeOggVorbis(const std::vector<unsigned char>& bytes) {
    // The page walk comes first because it is far cheaper than the full decode below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX) || !wholeOggPages(bytes)) return false;
    int channels = 0, rate = 0;
    short* samples = nullptr;
    const int decoded = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &samples);
    // A failed decode leaves the pointer null, which free accepts.
    std::free(samples);
    return decoded > 0;
}

std::shared_ptr<Sound> Sound::fromBytes(std::string id, std::vector<unsigned char> bytes) {
    std::shared_ptr<Sound> s(new Sound(std::move(id), std::move(bytes)));
    if (!AudioDevice::recording()) s->ensureChunk();  // decoded at load
    return s;
}

// The length is computed from the member, since the parameter has been moved from by then; this
// relies on bytes_ being declared before lengthMs_.
Sound::Sound(std::string id, std::vector<unsigned char> bytes)
    : id_(std::move(id)), bytes_(std::move(bytes)), lengthMs_(oggLengthMs(bytes_)) {}

Sound::~Sound() { releaseChunk(); }

void Sound::releaseChunk() {
    if (!chunk_) return;
    Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
    chunkGeneration_ = 0;
    AudioDevice::unregisterSound(this);
}

// A chunk is good only for the device opening it was decoded under; one from an earlier opening is
// dropped and decoded again. Generation 0 is turned away first, so the initial 0 in
// failedGeneration_ never counts as a failure.
Mix_Chunk* Sound::ensureChunk() {
    if (!AudioDevice::ensureOpen()) return nullptr;
    const std::uint64_t gen = AudioDevice::openGeneration();
    if (gen == 0) return nullptr;
    if (chunk_ && chunkGeneration_ == gen) return chunk_;
    releaseChunk();
    if (failedGeneration_ == gen) return nullptr;  // said once per opening; stay silent

    if (bytes_.empty() || bytes_.size() > static_cast<std::size_t>(INT_MAX)) {
        KIT_TRACE("Sound", "decode", "no sound data for \"" + id_ + "\"; it stays silent");
        failedGeneration_ = gen;
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    // The 1 makes the mixer close rw, on failure too.
    chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk_) {
        KIT_TRACE("Sound", "decode",
                  "cannot decode \"" + id_ + "\" (" + Mix_GetError() + "); it stays silent");
        failedGeneration_ = gen;
        return nullptr;
    }
    chunkGeneration_ = gen;
    AudioDevice::registerSound(this);
    // Reached when the bytes are not Ogg Vorbis: at 192 bytes per ms, a chunk of 96000 bytes lasts
    // 500 ms.
    if (lengthMs_ <= 0 && AudioDevice::bytesPerMs() > 0)
        lengthMs_ = chunk_->alen / AudioDevice::bytesPerMs();
    return chunk_;
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops, const SoundTransform& transform) {
    const double start = std::isfinite(startMs) && startMs > 0 ? startMs : 0.0;
    const int repeats = std::max(0, loops);
    int channel = -1;
    std::uint64_t ticket = 0;

    // The recorder gets startMs and loops as the caller passed them, not the cleaned values, and
    // nothing is decoded.
    if (AudioDevice::recording()) {
        SoundPlay p;
        p.id = id_;
        p.startMs = startMs;
        p.loops = loops;
        p.volume = transform.volume;
        p.pan = transform.pan;
        p.clock = getTimer();
        AudioDevice::record(p);
    } else if (Mix_Chunk* chunk = ensureChunk()) {
        const double offset = std::floor(start * AudioDevice::bytesPerMs());
        // Compared as doubles, so a huge start is turned away before the cast to size_t. With 192
        // bytes per ms and a 96000-byte chunk, a start of 500 ms is already past the end.
        if (offset < static_cast<double>(chunk->alen))
            channel = AudioDevice::startChannel(shared_from_this(), chunk,
                                                static_cast<std::size_t>(offset), repeats, transform,
                                                &ticket);
    }
    // lengthMs_ is read only now because ensureChunk may just have filled it in. Without a started
    // play, channel is still -1 and ticket 0.
    return std::make_shared<SoundChannel>(start, repeats, lengthMs_, transform, channel, ticket);
}

} // namespace kit
