/*
 * Computes a play's position from the getTimer() reading taken at construction, never from the
 * mixer, and passes the stored mixer channel and ticket with every AudioDevice call.
 */
#include "SoundChannel.h"

#include "AudioDevice.h"
#include "Scheduler.h"

#include <algorithm>
#include <cmath>

namespace kit {

SoundChannel::SoundChannel(double startMs, int loops, double soundLengthMs, const SoundTransform& transform,
                           int mixerChannel, std::uint64_t ticket)
    : startMs_(startMs), loops_(std::max(0, loops)), lengthMs_(soundLengthMs), transform_(transform),
      mixerChannel_(mixerChannel), ticket_(ticket), startClock_(getTimer()) {}

double SoundChannel::positionAt(std::int64_t now) const {
    const double elapsed = static_cast<double>(std::max<std::int64_t>(0, now - startClock_));
    if (lengthMs_ <= 0) return startMs_ + elapsed;  // length unknown: nothing to stop at
    const double span = lengthMs_ - startMs_;
    if (span <= 0) return lengthMs_;                // started past the end: over at once
    // loops_ counts repeats after the first pass; adding 1.0 keeps the sum in double, so a huge
    // count cannot overflow int. With start 200, length 1000 and loops 2, the span is 800: 1000 ms
    // elapsed gives 400, and 2400 ends it.
    if (elapsed >= span * (loops_ + 1.0)) return lengthMs_;
    return startMs_ + std::fmod(elapsed, span);     // each repeat restarts at the start point
}

double SoundChannel::position() const { return stopped_ ? stoppedAt_ : positionAt(getTimer()); }

void SoundChannel::stop() {
    // A repeated stop must not overwrite the frozen position with a later one.
    if (stopped_) return;
    stoppedAt_ = positionAt(getTimer());
    stopped_ = true;
    AudioDevice::stopChannel(mixerChannel_, ticket_);
}

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
    transform_ = transform;
    if (!stopped_) AudioDevice::applyTransform(mixerChannel_, ticket_, transform_);
}

bool SoundChannel::audible() const {
    return !stopped_ && AudioDevice::channelPlaying(mixerChannel_, ticket_);
}

} // namespace kit
