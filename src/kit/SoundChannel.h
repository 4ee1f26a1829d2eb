#pragma once
// SoundChannel: what one Sound::play returned.
//
// The position follows kit time from the play (so it is the same headless, silent or
// audible), wraps with loops and stops at the end; stop() freezes it. The transform is a
// copy both ways, and a new one reaches the mixer at once while this play still owns its
// mixer channel. Dropping the channel object does not stop the sound.
#include "SoundTransform.h"

#include <cstdint>
#include <memory>

namespace kit {

class SoundChannel {
public:
    // mixerChannel -1 means the play never reached the mixer (silent).
    SoundChannel(double startMs, int loops, double soundLengthMs, const SoundTransform& transform,
                 int mixerChannel, std::uint64_t ticket);

    void stop();
    // Milliseconds into the sound.
    double position() const;
    SoundTransform soundTransform() const { return transform_; }
    void setSoundTransform(const SoundTransform& transform);

    // True while this play is sounding on a mixer channel (kit and tests).
    bool audible() const;

private:
    double positionAt(std::int64_t now) const;

    double startMs_;
    int loops_;
    double lengthMs_;
    SoundTransform transform_;
    int mixerChannel_;
    std::uint64_t ticket_;
    std::int64_t startClock_;
    bool stopped_ = false;
    double stoppedAt_ = 0;
};

} // namespace kit
