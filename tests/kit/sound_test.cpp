// Sound, SoundChannel and the audio device: the recorder, running without a device, the
// 32-channel limit, gains, start offsets and positions, undecodable data.
#include "kit/AudioDevice.h"
#include "kit/Scheduler.h"
#include "kit/Sound.h"
#include "support/assets_fixture.h"
#include "support/core_fixture.h"

#include <SDL2/SDL_mixer.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using namespace kit;
using kit::test::CoreTest;

namespace {

class SoundTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        AudioDevice::close();
        AudioDevice::setPlayRecorder(nullptr);
    }
    void TearDown() override {
        AudioDevice::setPlayRecorder(nullptr);
        AudioDevice::close();
        CoreTest::TearDown();
    }
    // The dummy driver plays in real time, so a two-second tone outlasts any test.
    static std::shared_ptr<Sound> longTone() { return Sound::fromBytes("sfx/long.wav", kit::test::wavBytes(2000)); }

    static int mixerChannelsPlaying() { return Mix_Playing(-1); }
    // The volume of the single channel that is playing, or -1.
    static int volumeOfPlayingChannel() {
        for (int i = 0; i < AudioDevice::CHANNELS; ++i)
            if (Mix_Playing(i)) return Mix_Volume(i, -1);
        return -1;
    }
};

} // namespace

TEST_F(SoundTest, TheRecorderSeesEveryPlayAsAskedAndNothingReachesTheDevice) {
    ASSERT_TRUE(AudioDevice::open());
    std::vector<SoundPlay> plays;
    AudioDevice::setPlayRecorder([&](const SoundPlay& p) { plays.push_back(p); });
    auto sound = longTone();

    struct Case { double start; int loops; double volume, pan; std::int64_t clock; };
    const Case cases[] = {
        {0, 0, 1.3, 0, 100},    // the ball-to-ball click above 1 is kept as asked
        {250, 2, 0.5, -1, 117},
        {0, 0, 0, 1, 117},
        {10, 0, 7.5, 0.25, 2000},
    };
    for (const auto& c : cases) {
        Scheduler::instance().setNow(c.clock);
        auto channel = sound->play(c.start, c.loops, SoundTransform(c.volume, c.pan));
        ASSERT_TRUE(channel);
        EXPECT_EQ(channel->soundTransform().volume, c.volume);
        EXPECT_EQ(channel->soundTransform().pan, c.pan);
        EXPECT_FALSE(channel->audible());
    }
    ASSERT_EQ(plays.size(), std::size(cases));
    for (std::size_t i = 0; i < plays.size(); ++i) {
        EXPECT_EQ(plays[i].id, "sfx/long.wav");
        EXPECT_EQ(plays[i].startMs, cases[i].start);
        EXPECT_EQ(plays[i].loops, cases[i].loops);
        EXPECT_EQ(plays[i].volume, cases[i].volume);
        EXPECT_EQ(plays[i].pan, cases[i].pan);
        EXPECT_EQ(plays[i].clock, cases[i].clock);
        EXPECT_EQ(plays[i].frame, -1);  // the recorder's own to fill
    }
    EXPECT_EQ(mixerChannelsPlaying(), 0);
}

TEST_F(SoundTest, WithoutADeviceEverythingStillWorksSilently) {
    ASSERT_FALSE(AudioDevice::isOpen());
    auto sound = longTone();
    auto channel = sound->play(0, 0, SoundTransform(1.3));
    ASSERT_TRUE(channel);
    EXPECT_FALSE(channel->audible());
    EXPECT_EQ(channel->soundTransform().volume, 1.3);
    channel->setSoundTransform(SoundTransform(0.2, -0.5));
    EXPECT_EQ(channel->soundTransform(), SoundTransform(0.2, -0.5));
    channel->stop();
    channel->stop();

    // A device that opens later serves the same Sound.
    ASSERT_TRUE(AudioDevice::open());
    auto audible = sound->play();
    EXPECT_TRUE(audible->audible());
}

TEST_F(SoundTest, ADeviceThatWillNotOpenMeansSilenceNotFailure) {
    {
        kit::test::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        EXPECT_FALSE(AudioDevice::open());
    }
    EXPECT_FALSE(AudioDevice::isOpen());
    EXPECT_TRUE(trace.contains("sound is off"));
    auto channel = longTone()->play();
    ASSERT_TRUE(channel);
    EXPECT_FALSE(channel->audible());
}

// A machine without sound: the player is told once that sound is off, and the audio library's
// own complaints about every card it could not find stay off standard error. ALSA is the
// driver that complains; where it is missing, or finds a card, the outcome must be as quiet.
TEST_F(SoundTest, NoSoundDeviceIsToldOnceAndQuietly) {
    std::vector<std::string> notices;
    const TraceSink previous = setTraceSink([&](const TraceLine& l) {
        if (l.notice) notices.push_back(l.text);
    });
    const std::filesystem::path errFile = std::filesystem::temp_directory_path() /
                                          ("baize-sound-test-" + std::to_string(::getpid()) + ".err");
    std::fflush(stderr);
    const int savedErr = ::dup(2);
    const int errFd = ::open(errFile.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ASSERT_GE(errFd, 0);
    ::dup2(errFd, 2);
    bool opened = false;
    {
        // ALSA's own "null" card names no device, as on a machine without sound.
        kit::test::ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
        kit::test::ScopedEnv card("AUDIODEV", "hw:9");
        opened = AudioDevice::open();
        longTone()->play();
    }
    std::fflush(stderr);
    ::dup2(savedErr, 2);
    ::close(savedErr);
    ::close(errFd);
    setTraceSink(previous);
    std::ifstream in(errFile);
    const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(errFile);

    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    if (opened) GTEST_SKIP() << "this machine has a sound card at hw:9";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].rfind("sound is off", 0), 0u) << notices[0];
}

TEST_F(SoundTest, ThirtyTwoPlaysOverlapAndTheNextIsSilent) {
    ASSERT_TRUE(AudioDevice::open());
    auto sound = longTone();
    std::vector<std::shared_ptr<SoundChannel>> channels;
    for (int i = 0; i < AudioDevice::CHANNELS; ++i) channels.push_back(sound->play());
    for (const auto& c : channels) EXPECT_TRUE(c->audible());
    EXPECT_EQ(mixerChannelsPlaying(), AudioDevice::CHANNELS);

    auto extra = sound->play(0, 0, SoundTransform(0.7));
    ASSERT_TRUE(extra);
    EXPECT_FALSE(extra->audible());
    EXPECT_EQ(extra->soundTransform().volume, 0.7);
    extra->stop();  // stopping a silent play touches no one else
    EXPECT_EQ(mixerChannelsPlaying(), AudioDevice::CHANNELS);

    channels[5]->stop();
    EXPECT_FALSE(channels[5]->audible());
    EXPECT_EQ(mixerChannelsPlaying(), AudioDevice::CHANNELS - 1);

    auto next = sound->play();
    EXPECT_TRUE(next->audible());
    EXPECT_EQ(mixerChannelsPlaying(), AudioDevice::CHANNELS);
}

TEST_F(SoundTest, APlayThatEndedNoLongerReachesItsMixerChannel) {
    ASSERT_TRUE(AudioDevice::open());
    auto blip = Sound::fromBytes("sfx/blip.wav", kit::test::wavBytes(20));
    auto ended = blip->play();
    // The mixer plays in real time; wait for the end, for at most ten seconds.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ended->audible() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(ended->audible());

    // The idle mixer channel goes to the next play; the old channel object must not touch it.
    auto next = longTone()->play();
    ASSERT_TRUE(next->audible());
    ended->setSoundTransform(SoundTransform(0));
    ended->stop();
    EXPECT_TRUE(next->audible());
    EXPECT_EQ(volumeOfPlayingChannel(), MIX_MAX_VOLUME);
}

TEST_F(SoundTest, TheGainIsTheVolumeLimitedToZeroToOne) {
    ASSERT_TRUE(AudioDevice::open());
    auto sound = longTone();
    struct Case { double volume; int mixerVolume; };
    const Case cases[] = {{1.3, MIX_MAX_VOLUME}, {1.0, MIX_MAX_VOLUME}, {0.5, 64}, {0.0, 0}, {-2.0, 0}};
    for (const auto& c : cases) {
        auto channel = sound->play(0, 0, SoundTransform(c.volume));
        EXPECT_EQ(volumeOfPlayingChannel(), c.mixerVolume) << c.volume;
        EXPECT_EQ(channel->soundTransform().volume, c.volume);
        channel->stop();
    }
    // A new transform reaches the playing channel at once and reads back as given.
    auto channel = sound->play();
    channel->setSoundTransform(SoundTransform(0.25));
    EXPECT_EQ(volumeOfPlayingChannel(), 32);
    channel->setSoundTransform(SoundTransform(3.0));
    EXPECT_EQ(volumeOfPlayingChannel(), MIX_MAX_VOLUME);
    EXPECT_EQ(channel->soundTransform().volume, 3.0);
}

TEST_F(SoundTest, PositionFollowsKitTimeWrapsWithLoopsAndFreezesOnStop) {
    ASSERT_TRUE(AudioDevice::open());
    auto sound = Sound::fromBytes("sfx/second.wav", kit::test::wavBytes(1000));
    ASSERT_NEAR(sound->length(), 1000.0, 1.0);

    auto& clock = Scheduler::instance();
    clock.setNow(5000);
    auto once = sound->play(250);
    auto twice = sound->play(0, 1);
    auto pastEnd = sound->play(5000);
    EXPECT_TRUE(once->audible());
    EXPECT_FALSE(pastEnd->audible());

    struct Case { std::int64_t now; double once, twice; };
    const Case cases[] = {
        {5000, 250, 0}, {5100, 350, 100}, {5750, 1000, 750},
        {6400, 1000, 400},  // the second round of the looping play
        {9000, 1000, 1000},
    };
    for (const auto& c : cases) {
        clock.setNow(c.now);
        EXPECT_NEAR(once->position(), c.once, 1.0) << c.now;
        EXPECT_NEAR(twice->position(), c.twice, 1.0) << c.now;
        EXPECT_NEAR(pastEnd->position(), 1000, 1.0) << c.now;
    }

    clock.setNow(100);
    auto stopped = sound->play();
    clock.setNow(400);
    stopped->stop();
    clock.setNow(900);
    EXPECT_NEAR(stopped->position(), 300, 1.0);
}

TEST_F(SoundTest, UndecodableDataPlaysSilentlyWithOneTraceLine) {
    ASSERT_TRUE(AudioDevice::open());
    for (const auto& bytes : {kit::test::Bytes{}, kit::test::Bytes{1, 2, 3},
                              kit::test::Bytes{'O', 'g', 'g', 'S', 0, 0, 0, 0, 9, 9, 9}}) {
        trace.lines.clear();
        auto sound = Sound::fromBytes("sfx/junk.ogg", bytes);
        auto first = sound->play();
        auto second = sound->play(0, 3, SoundTransform(0.5));
        EXPECT_FALSE(first->audible());
        EXPECT_FALSE(second->audible());
        EXPECT_EQ(trace.lines.size(), 1u);
        EXPECT_TRUE(trace.contains("sfx/junk.ogg"));
        EXPECT_EQ(sound->length(), 0);
    }
    EXPECT_EQ(mixerChannelsPlaying(), 0);
}

TEST_F(SoundTest, ClosingTheDeviceStopsPlaysAndReopeningDecodesAgain) {
    ASSERT_TRUE(AudioDevice::open());
    auto sound = longTone();
    auto channel = sound->play(300);
    ASSERT_TRUE(channel->audible());
    AudioDevice::close();
    EXPECT_FALSE(channel->audible());
    EXPECT_FALSE(sound->decoded());
    channel->stop();
    channel->setSoundTransform(SoundTransform(0.1));

    ASSERT_TRUE(AudioDevice::open());
    auto again = sound->play(300);
    EXPECT_TRUE(again->audible());
    EXPECT_TRUE(sound->decoded());
}

TEST_F(SoundTest, GeneratedOggEffectsDecode) {
    const char* root = std::getenv("BAIZE_ASSET_ROOT");
    const std::string path = std::string(root ? root : "") + "sfx/click.ogg";
    if (!root || !std::filesystem::exists(path)) GTEST_SKIP() << "no generated asset folder";
    kit::test::Bytes bytes;
    {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_TRUE(f);
        int ch;
        while ((ch = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(ch));
        std::fclose(f);
    }
    // The length is known without a device, from the Ogg stream itself.
    auto sound = Sound::fromBytes("sfx/click.ogg", bytes);
    EXPECT_GT(sound->length(), 5.0);
    EXPECT_LT(sound->length(), 1000.0);

    ASSERT_TRUE(AudioDevice::open());
    sound->play();
    EXPECT_TRUE(sound->decoded());
}
