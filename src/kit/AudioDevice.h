#pragma once
// AudioDevice: the one SDL_mixer output every Sound plays through, and the play recorder.
//
// Machines without a sound device are common, so failing to open is never fatal: open()
// returns false with one notice that sound is off (and keeps the audio library's own
// complaints about missing devices off standard error), and every later play is silent. The headless backend
// replaces the device with a recorder; while one is set, no play reaches the mixer, so
// tests hear nothing and see every play with its parameters.
//
// The device opens itself on the first sound that needs it (a load or play with no recorder
// set), once: after a failed try or an explicit close() it stays closed until open() is
// called again, so a machine without sound pays for one failed try and one notice.
//
// Who calls it: Sound and SoundChannel (the channel section below); the program may open()
// it early and close() it before SDL quits; the headless backend sets the recorder.
#include "SoundTransform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace kit {

class Sound;

// One call of Sound::play, as the recorder sees it. clock is the kit time of the call;
// frame is left at -1 for the recorder to fill from its own frame count.
struct SoundPlay {
    std::string id;
    double startMs = 0;
    int loops = 0;
    double volume = 1;
    double pan = 0;
    std::int64_t frame = -1;
    std::int64_t clock = 0;
};

using PlayRecorder = std::function<void(const SoundPlay&)>;

class AudioDevice {
public:
    static constexpr int CHANNELS = 32;       // sounds that may overlap
    static constexpr int FREQUENCY = 44100;

    // Opens SDL audio and the mixer with CHANNELS channels. True when open (also when it
    // already was); false, with a trace line, when the machine has no usable device.
    static bool open();
    // open() unless a try was already made or the device was closed on purpose.
    static bool ensureOpen();
    // Stops every channel and releases every decoded chunk before the mixer goes away.
    static void close();
    static bool isOpen();

    // Replaces the recorder and returns the previous one; an empty function removes it.
    static PlayRecorder setPlayRecorder(PlayRecorder recorder);
    static bool recording();

    // -- for Sound and SoundChannel -------------------------------------------------------
    // Counts device openings, so a chunk decoded for an earlier opening is never played on
    // a later one (the output format may differ).
    static std::uint64_t openGeneration();
    static void record(const SoundPlay& play);
    // Bytes per millisecond of the open output (0 when closed), for start offsets.
    static double bytesPerMs();
    // Starts `chunk` (owned by `sound`) from byte `offset` on a free channel. The channel
    // keeps `sound` alive while it may still play. Returns the channel, or -1 when every
    // channel is busy; *ticket identifies this play on that channel.
    static int startChannel(std::shared_ptr<const Sound> sound, Mix_Chunk* chunk, std::size_t offset,
                            int loops, const SoundTransform& transform, std::uint64_t* ticket);
    // These do nothing once the channel has been given to a later play.
    static void stopChannel(int channel, std::uint64_t ticket);
    static void applyTransform(int channel, std::uint64_t ticket, const SoundTransform& transform);
    static bool channelPlaying(int channel, std::uint64_t ticket);
    // Sounds with a decoded chunk register, so close() can release the chunks in time.
    static void registerSound(Sound* sound);
    static void unregisterSound(Sound* sound);
};

} // namespace kit
