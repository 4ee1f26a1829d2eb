#pragma once
// Sound: one decoded effect (Ogg Vorbis from the asset folder; anything SDL_mixer reads).
//
// The encoded bytes are kept (effects are small) and decoded into a mixer chunk at load,
// opening the audio device on first need; when there is no device yet (or a recorder stands
// in for it), at the first play that finds one. Bytes that do not decode give a silent
// Sound and one trace line per device opening, never an error.
//
// play() always returns a channel, whatever happens to the sound: no device, a recorder in
// place of the device, every mixer channel busy, a start past the end. Those channels are
// silent but behave alike (position, transform, stop), so the game cannot tell.
//
// Who calls it: Assets creates and caches Sounds; the game plays them.
#include "SoundChannel.h"
#include "SoundTransform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace kit {

class Sound : public std::enable_shared_from_this<Sound> {
public:
    // Always shared: a playing channel keeps its Sound alive through this ownership.
    static std::shared_ptr<Sound> fromBytes(std::string id, std::vector<unsigned char> bytes);

    // Whether the bytes are one whole Ogg Vorbis stream, checked without the mixer (which needs
    // the device): every page is complete and its checksum right, the last page ends the
    // stream, and the stream decodes. A file cut short fails the first and the second.
    static bool wholeOggVorbis(const std::vector<unsigned char>& bytes);

    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // startMs: where to start; loops: extra repeats after the first (negative means none).
    std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 0,
                                       const SoundTransform& transform = SoundTransform());

    const std::string& id() const { return id_; }
    // Duration in milliseconds, 0 when unknown (undecodable bytes and no device).
    double length() const { return lengthMs_; }

    // -- for the kit ----------------------------------------------------------------------
    // Drops the mixer chunk; AudioDevice calls this before the mixer closes.
    void releaseChunk();
    bool decoded() const { return chunk_ != nullptr; }

private:
    Sound(std::string id, std::vector<unsigned char> bytes);
    Mix_Chunk* ensureChunk();

    std::string id_;
    std::vector<unsigned char> bytes_;
    Mix_Chunk* chunk_ = nullptr;
    std::uint64_t chunkGeneration_ = 0;   // device opening the chunk was decoded for
    std::uint64_t failedGeneration_ = 0;  // device opening on which decoding failed
    double lengthMs_ = 0;
};

} // namespace kit
