#pragma once
// SoundTransform: volume and pan of one play. Plain values, copied in and out of channels.
//
// Any volume is kept as given (the ball-to-ball click asks for up to 1.3 and may read it
// back); only the gain that reaches the mixer is limited, to [0, 1]. Pan runs from -1 (left)
// to 1 (right) and is limited the same way when applied.
namespace kit {

struct SoundTransform {
    double volume = 1.0;
    double pan = 0.0;

    SoundTransform() = default;
    SoundTransform(double volume_, double pan_ = 0.0) : volume(volume_), pan(pan_) {}
    bool operator==(const SoundTransform&) const = default;
};

} // namespace kit
