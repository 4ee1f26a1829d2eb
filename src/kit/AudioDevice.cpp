// AudioDevice: SDL audio + SDL_mixer, the channel table and the recorder.
//
//  1. state (never destroyed, so Sounds held by other statics may outlive it safely)
//  2. open / close
//  3. recorder
//  4. channels: start, stop, transform
#include "AudioDevice.h"

#include "Sound.h"
#include "Trace.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kit {

namespace {

// -- 1. state -------------------------------------------------------------------------------------

// A play that started from an offset runs on a chunk that points into its Sound's samples;
// the slot owns that view and keeps the Sound alive until the channel is reused or closed.
struct Slot {
    std::shared_ptr<const Sound> sound;
    Mix_Chunk* view = nullptr;
    std::uint64_t ticket = 0;
};

struct DeviceState {
    bool open = false;
    bool tried = false;  // open() ran or close() was called: no more opening on demand
    std::uint64_t generation = 0;
    std::uint64_t nextTicket = 0;
    int frequency = 0;
    int frameBytes = 0;
    PlayRecorder recorder;
    std::array<Slot, AudioDevice::CHANNELS> slots;
    std::vector<Sound*> sounds;
};

DeviceState& deviceState() {
    static DeviceState* s = new DeviceState;
    return *s;
}

void freeView(Slot& s) {
    if (s.view) Mix_FreeChunk(s.view);
    s.view = nullptr;
}

void setChannelTransform(int channel, const SoundTransform& t) {
    double gain = std::isnan(t.volume) ? 0.0 : std::clamp(t.volume, 0.0, 1.0);
    Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    double pan = std::isnan(t.pan) ? 0.0 : std::clamp(t.pan, -1.0, 1.0);
    auto left = static_cast<Uint8>(std::lround(pan > 0 ? 255 * (1 - pan) : 255));
    auto right = static_cast<Uint8>(std::lround(pan < 0 ? 255 * (1 + pan) : 255));
    // Full volume on both sides unregisters the panning effect, which is what we want.
    Mix_SetPanning(channel, left, right);
}

bool ownsSlot(int channel, std::uint64_t ticket) {
    DeviceState& st = deviceState();
    return st.open && channel >= 0 && channel < AudioDevice::CHANNELS && ticket != 0 &&
           st.slots[static_cast<std::size_t>(channel)].ticket == ticket;
}

// While SDL probes for a device, ALSA's library writes a line on standard error for every
// card and plug-in it fails to find: eight lines on a machine with no sound at all, none of
// them news to the player, who is told once by open() that sound is off. SDL loads the
// library itself, by name, only when it probes, so we reach the same library the same way
// and hand it a handler that says nothing, for the length of the probe only: an error of a
// device that did open still shows.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsaProbe {
public:
    QuietAlsaProbe() {
        library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library_) return;  // no ALSA on this machine: nothing to quieten
        setHandler_ = reinterpret_cast<AlsaSetErrorHandler>(dlsym(library_, "snd_lib_error_set_handler"));
        if (setHandler_) setHandler_(&ignoreAlsaError);
    }
    ~QuietAlsaProbe() {
        if (setHandler_) setHandler_(nullptr);  // the library's own handler again
        if (library_) dlclose(library_);
    }
    QuietAlsaProbe(const QuietAlsaProbe&) = delete;
    QuietAlsaProbe& operator=(const QuietAlsaProbe&) = delete;

private:
    void* library_ = nullptr;
    AlsaSetErrorHandler setHandler_ = nullptr;
};

void soundIsOff(const std::string& why) {
    KIT_NOTICE("AudioDevice", "open", "sound is off: " + why);
}

} // namespace

// -- 2. open / close ------------------------------------------------------------------------------

bool AudioDevice::open() {
    DeviceState& st = deviceState();
    if (st.open) return true;
    st.tried = true;
    const QuietAlsaProbe quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        soundIsOff(std::string("no audio (") + SDL_GetError() + ")");
        return false;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        KIT_TRACE("AudioDevice", "open", std::string("no Ogg Vorbis decoder: ") + Mix_GetError());
    if (Mix_OpenAudio(FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        soundIsOff(std::string("no audio device (") + Mix_GetError() + ")");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(CHANNELS);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    st.frequency = freq;
    st.frameBytes = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8 * std::max(1, channels));
    st.open = true;
    ++st.generation;
    return true;
}

bool AudioDevice::ensureOpen() {
    const DeviceState& st = deviceState();
    if (st.open) return true;
    return st.tried ? false : open();
}

void AudioDevice::close() {
    DeviceState& st = deviceState();
    st.tried = true;
    if (!st.open) return;
    Mix_HaltChannel(-1);
    for (Slot& s : st.slots) {
        freeView(s);          // views point into the sound's samples: free them first
        s.sound.reset();
        s.ticket = 0;
    }
    std::vector<Sound*> sounds = st.sounds;  // releaseChunk unregisters as it goes
    for (Sound* s : sounds) s->releaseChunk();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    st.open = false;
    st.frequency = st.frameBytes = 0;
}

bool AudioDevice::isOpen() { return deviceState().open; }
std::uint64_t AudioDevice::openGeneration() { return deviceState().open ? deviceState().generation : 0; }

double AudioDevice::bytesPerMs() {
    const DeviceState& st = deviceState();
    return st.open ? st.frequency * static_cast<double>(st.frameBytes) / 1000.0 : 0.0;
}


// -- 3. recorder ----------------------------------------------------------------------------------

PlayRecorder AudioDevice::setPlayRecorder(PlayRecorder recorder) {
    PlayRecorder old = std::move(deviceState().recorder);
    deviceState().recorder = std::move(recorder);
    return old;
}

bool AudioDevice::recording() { return static_cast<bool>(deviceState().recorder); }

void AudioDevice::record(const SoundPlay& play) {
    PlayRecorder r = deviceState().recorder;  // a recorder may replace itself while it runs
    if (r) r(play);
}

// -- 4. channels ----------------------------------------------------------------------------------

int AudioDevice::startChannel(std::shared_ptr<const Sound> sound, Mix_Chunk* chunk, std::size_t offset,
                              int loops, const SoundTransform& transform, std::uint64_t* ticket) {
    DeviceState& st = deviceState();
    if (ticket) *ticket = 0;
    if (!st.open || !chunk || offset >= chunk->alen) return -1;
    offset -= offset % static_cast<std::size_t>(st.frameBytes);

    int channel = -1;
    for (int i = 0; i < CHANNELS; ++i) {
        if (Mix_Playing(i) == 0) { channel = i; break; }
    }
    if (channel < 0) return -1;  // all busy: this play stays silent

    // The channel is idle, so the mixer no longer reads its previous view.
    Slot& slot = st.slots[static_cast<std::size_t>(channel)];
    freeView(slot);
    slot.sound.reset();
    slot.ticket = 0;

    Mix_Chunk* toPlay = chunk;
    if (offset > 0) {
        slot.view = Mix_QuickLoad_RAW(chunk->abuf + offset, static_cast<Uint32>(chunk->alen - offset));
        if (!slot.view) {
            KIT_TRACE("AudioDevice", "startChannel", std::string("cannot start mid-sound: ") + Mix_GetError());
            return -1;
        }
        toPlay = slot.view;
    }
    setChannelTransform(channel, transform);
    if (Mix_PlayChannel(channel, toPlay, std::max(0, loops)) != channel) {
        KIT_TRACE("AudioDevice", "startChannel", std::string("mixer refused the play: ") + Mix_GetError());
        freeView(slot);
        return -1;
    }
    slot.sound = std::move(sound);
    slot.ticket = ++st.nextTicket;
    if (ticket) *ticket = slot.ticket;
    return channel;
}

void AudioDevice::stopChannel(int channel, std::uint64_t ticket) {
    if (ownsSlot(channel, ticket)) Mix_HaltChannel(channel);
}

void AudioDevice::applyTransform(int channel, std::uint64_t ticket, const SoundTransform& transform) {
    if (ownsSlot(channel, ticket)) setChannelTransform(channel, transform);
}

bool AudioDevice::channelPlaying(int channel, std::uint64_t ticket) {
    return ownsSlot(channel, ticket) && Mix_Playing(channel) != 0;
}

void AudioDevice::registerSound(Sound* sound) {
    auto& v = deviceState().sounds;
    if (std::find(v.begin(), v.end(), sound) == v.end()) v.push_back(sound);
}

void AudioDevice::unregisterSound(Sound* sound) {
    auto& v = deviceState().sounds;
    v.erase(std::remove(v.begin(), v.end(), sound), v.end());
}

} // namespace kit
