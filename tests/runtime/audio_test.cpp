// Clips, pitch resampling and sources, headless (silent) and on the dummy audio device.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/audio/Audio.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Scene.h"
#include "runtime/resources/Resources.h"

namespace fs = std::filesystem;
using rt::Audio;
using rt::AudioClip;
using rt::AudioSource;
using rt::Resources;

namespace {

// A mono 16-bit WAV of `frames` samples of a square wave.
void writeWav(const fs::path& file, int rate, int frames) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = static_cast<uint32_t>(frames) * 2;
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 8000 : -8000));
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // the device tests need a device that always opens
        std::string tmpl = (fs::temp_directory_path() / "holdline-audio-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        Resources::setRoot(root.string());
        Resources::clearCache();
        rt::Log::setEcho(false);
        rt::Log::clear();
        rt::Clock::reset();
        writeWav(root / "sounds/tone.wav", 44100, 4410);    // 0.1 s
        writeWav(root / "sounds/low.wav", 22050, 2205);     // 0.1 s at half the rate
        writeWav(root / "sounds/long.wav", 44100, 441000);  // 10 s
    }
    void TearDown() override {
        Audio::close();
        Audio::resetCounters();
        Resources::clearCache();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

TEST_F(AudioTest, ClipsAreDecodedToTheMixerRate) {
    auto tone = Resources::loadAudio("sounds/tone");
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->name(), "tone");
    EXPECT_EQ(tone->path(), "sounds/tone");
    EXPECT_EQ(tone->frames(), 4410);
    EXPECT_NEAR(tone->length(), 0.1f, 1e-4f);
    auto low = Resources::loadAudio("sounds/low");
    ASSERT_TRUE(low);
    EXPECT_NEAR(low->length(), 0.1f, 0.002f);  // resampled to 44100, same duration
    EXPECT_EQ(Resources::loadAudio("sounds/tone"), tone);
}

TEST_F(AudioTest, PitchResamplesOncePerStep) {
    auto tone = Resources::loadAudio("sounds/tone");
    ASSERT_TRUE(tone);
    struct Case {
        float pitch;
        int frames;
    };
    for (Case c : {Case{2.f, 2205}, Case{0.5f, 8820}, Case{1.f, 4410}, Case{1.25f, 3528}, Case{2.004f, 2205},
                   Case{0.f, 4410}, Case{-1.f, 4410}, Case{NAN, 4410}, Case{50.f, 1470}})
        EXPECT_EQ(tone->pitched(c.pitch).frames(), c.frames) << "pitch " << c.pitch;
    EXPECT_NEAR(tone->pitched(2).length(), tone->length() / 2, 1e-4f);
    const auto* first = &tone->pitched(2);
    EXPECT_EQ(&tone->pitched(1.996f), first);  // the same step of 0.01: the cached copy
    EXPECT_EQ(&tone->pitched(1.f), &tone->pitched(NAN));
    // Steps made: 1 (the original), 2, 0.5, 1.25 and 3 (the upper bound).
    EXPECT_EQ(tone->cachedPitchCount(), 5u);
}

TEST_F(AudioTest, HeadlessCountsPlaysAndFollowsTheClock) {
    ASSERT_TRUE(Audio::open(true));
    EXPECT_TRUE(Audio::isSilent());
    auto tone = Resources::loadAudio("sounds/tone");
    AudioSource src;
    src.clip = tone;
    src.pitch = 2;  // 0.05 s
    src.play();
    EXPECT_TRUE(src.isPlaying());
    src.playOneShot(tone, 0.5f);
    src.playOneShot(nullptr);
    EXPECT_EQ(Audio::playCount(), 2);
    EXPECT_EQ(Audio::recentPlays(), (std::vector<std::string>{"tone", "tone"}));
    rt::Clock::advance(0.04);
    EXPECT_TRUE(src.isPlaying());
    rt::Clock::advance(0.02);
    EXPECT_FALSE(src.isPlaying());

    // Paused audio time stands still.
    src.play();
    Audio::pauseAll(true);
    rt::Clock::advance(1.0);
    EXPECT_TRUE(src.isPlaying());
    Audio::pauseAll(false);
    rt::Clock::advance(0.06);
    EXPECT_FALSE(src.isPlaying());

    src.loop = true;
    src.play();
    rt::Clock::advance(100);
    EXPECT_TRUE(src.isPlaying());
    src.stop();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(Audio::playCount(), 4);
}

TEST_F(AudioTest, WithoutOpenEverythingIsSilentButCounted) {
    AudioSource src;
    src.clip = Resources::loadAudio("sounds/tone");
    src.play();
    src.playOneShot(src.clip);
    EXPECT_EQ(Audio::playCount(), 2);
    AudioSource empty;
    empty.play();  // no clip: nothing
    EXPECT_FALSE(empty.isPlaying());
    EXPECT_EQ(Audio::playCount(), 2);
}

TEST_F(AudioTest, NoDeviceMeansSilentWithClipsStillLoaded) {
    std::string previous = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    bool opened = Audio::open(false);
    previous.empty() ? unsetenv("SDL_AUDIODRIVER") : setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(Audio::isSilent());
    EXPECT_TRUE(rt::Log::contains("no audio"));
    AudioSource src;
    src.clip = Resources::loadAudio("sounds/tone");
    ASSERT_TRUE(src.clip);
    src.play();
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(Audio::playCount(), 1);
}

// Music in silent mode is never decoded: its header is checked at load, a loop needs no
// length. The file's body is junk, so a decode would fail and be logged.
TEST_F(AudioTest, SilentMusicLoopIsNeverDecoded) {
    ASSERT_TRUE(Audio::open(true));
    fs::create_directories(root / "music");
    std::ofstream(root / "music/theme.wav", std::ios::binary) << std::string("RIFF\x10\0\0\0WAVEjunk-not-audio", 24);
    long before = AudioClip::decodeCount();
    rt::Scene scene;
    scene.makeCurrent();
    auto* src = scene.createObject("Music")->addComponent<AudioSource>();
    src->clip = Resources::loadAudio("music/theme");
    ASSERT_TRUE(src->clip);
    src->loop = src->music = true;
    src->play();
    for (int i = 0; i < 120; ++i) {
        rt::Clock::advance(1.0 / 60);
        scene.step();
    }
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(Audio::recentPlays(), (std::vector<std::string>{"theme"}));
    EXPECT_EQ(AudioClip::decodeCount(), before);
    EXPECT_FALSE(src->clip->samplesLoaded());
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);  // not even the mixer was opened
    EXPECT_FALSE(rt::Log::contains("music/theme"));

    // Asked for its length, it is decoded: the failure is logged once and the clip is empty.
    EXPECT_EQ(src->clip->frames(), 0);
    EXPECT_EQ(src->clip->length(), 0.f);
    EXPECT_EQ(AudioClip::decodeCount(), before + 1);
    size_t logged = 0;
    for (const auto& l : rt::Log::lines()) logged += l.text.find("\"music/theme\"") != std::string::npos;
    EXPECT_EQ(logged, 1u);
}

TEST_F(AudioTest, OneMusicSourceAtATime) {
    ASSERT_TRUE(Audio::open(true));
    AudioSource a, b, effect;
    for (AudioSource* s : {&a, &b}) {
        s->clip = Resources::loadAudio("sounds/tone");
        s->loop = true;
        s->music = true;
    }
    effect.clip = a.clip;
    effect.loop = true;  // looping but not music: unaffected
    effect.play();
    a.play();
    b.play();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    EXPECT_TRUE(effect.isPlaying());
}

// SDL_AUDIODRIVER=dummy: a device that opens everywhere and plays nothing audible.
TEST_F(AudioTest, OnADevicePlaysOnMixerChannels) {
    if (!Audio::open(false)) GTEST_SKIP() << "no audio device";
    ASSERT_FALSE(Audio::isSilent());
    auto longClip = Resources::loadAudio("sounds/long");
    AudioSource src, musicA, musicB;
    src.clip = longClip;
    src.volume = 0.5f;
    src.play();
    EXPECT_TRUE(src.isPlaying());
    src.playOneShot(longClip);
    src.playOneShot(longClip);
    EXPECT_EQ(Mix_Playing(-1), 3);  // one-shots overlap the main play
    src.stop();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 2);  // stop leaves the one-shots

    auto theme = Resources::loadAudio("sounds/low");
    for (AudioSource* m : {&musicA, &musicB}) {
        m->clip = theme;
        m->loop = m->music = true;
    }
    // Music at pitch 1 streams from its file: it needs no decoded samples.
    long decodes = AudioClip::decodeCount();
    musicA.play();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(Audio::musicChannel), 0);
    musicB.play();
    EXPECT_FALSE(musicA.isPlaying());
    EXPECT_TRUE(musicB.isPlaying());
    EXPECT_EQ(AudioClip::decodeCount(), decodes);
    EXPECT_FALSE(theme->samplesLoaded());
    Audio::pauseAll(true);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    Audio::pauseAll(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);

    // More plays than channels: the extra ones are dropped, nothing breaks. The music
    // channel is never taken by effects.
    for (int i = 0; i < Audio::channelCount + 5; ++i) src.playOneShot(longClip);
    EXPECT_EQ(Mix_Playing(-1), Audio::channelCount - 1);
    EXPECT_EQ(Mix_Playing(Audio::musicChannel), 0);
    EXPECT_TRUE(musicB.isPlaying());

    // Music at another pitch is resampled and plays on the music channel instead.
    musicA.pitch = 1.5f;
    musicA.play();
    EXPECT_FALSE(musicB.isPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_Playing(Audio::musicChannel), 1);
    EXPECT_TRUE(musicA.isPlaying());
    Audio::close();
    EXPECT_FALSE(musicA.isPlaying());
}

// The volume of the channel that plays, or -1 when none but the given ones play.
int volumeOfOnlyPlayingChannel() {
    int found = -1;
    for (int ch = 0; ch < Audio::channelCount; ++ch)
        if (Mix_Playing(ch)) {
            if (found >= 0) return -2;
            found = Mix_Volume(ch, -1);
        }
    return found;
}

TEST_F(AudioTest, SceneSourceStartsAtItsFrameStepWithTheFrameSettings) {
    if (!Audio::open(false)) GTEST_SKIP() << "no audio device";
    rt::Scene scene;
    scene.makeCurrent();
    rt::Object* o = scene.createObject("Music");
    auto* src = o->addComponent<AudioSource>();
    src->clip = Resources::loadAudio("sounds/long");
    src->loop = src->music = true;
    src->volume = 0.4f;
    src->play();
    src->volume = 0;  // muted in the same frame: never heard at 0.4
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    scene.step();
    EXPECT_EQ(Mix_PlayingMusic(), 1);  // streamed
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    src->volume = 1;  // the volume follows while it plays
    scene.step();
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);

    o->setActive(false);  // a disabled source stops
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    src->play();  // and does not play while inactive
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(Audio::playCount(), 1);

    o->setActive(true);
    src->play();
    scene.step();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    scene.destroyImmediate(o);  // a destroyed source stops
    EXPECT_EQ(Mix_PlayingMusic(), 0);

    // A plain looping source plays on a channel, and its volume follows too.
    o = scene.createObject("Loop");
    src = o->addComponent<AudioSource>();
    src->clip = Resources::loadAudio("sounds/long");
    src->loop = true;
    src->volume = 0.5f;
    src->play();
    src->volume = 0;
    scene.step();
    EXPECT_EQ(volumeOfOnlyPlayingChannel(), 0);
    src->volume = 1;
    scene.step();
    EXPECT_EQ(volumeOfOnlyPlayingChannel(), MIX_MAX_VOLUME);
}

TEST_F(AudioTest, PlayOnStartPlaysOnceStartedAndWhenReenabled) {
    ASSERT_TRUE(Audio::open(true));
    rt::Scene scene;
    scene.makeCurrent();
    rt::Object* o = scene.createObject("Loop");
    auto* src = o->addComponent<AudioSource>();
    std::string error;
    ASSERT_TRUE(src->setProperty("clip", "sounds/tone", error));
    src->loop = src->playOnStart = true;
    EXPECT_FALSE(src->isPlaying());
    scene.step();
    EXPECT_TRUE(src->isPlaying());
    o->setActive(false);
    EXPECT_FALSE(src->isPlaying());
    o->setActive(true);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(Audio::playCount(), 2);
}

TEST_F(AudioTest, PropertiesFromTemplates) {
    AudioSource src;
    std::string error;
    EXPECT_TRUE(src.setProperty("clip", "sounds/tone", error));
    ASSERT_TRUE(src.clip);
    EXPECT_EQ(src.clip->name(), "tone");
    EXPECT_TRUE(src.setProperty("volume", 0.25, error));
    EXPECT_TRUE(src.setProperty("pitch", 1.5, error));
    EXPECT_TRUE(src.setProperty("loop", true, error));
    EXPECT_TRUE(src.setProperty("music", true, error));
    EXPECT_TRUE(src.setProperty("playOnStart", true, error));
    EXPECT_FLOAT_EQ(src.volume, 0.25f);
    EXPECT_FLOAT_EQ(src.pitch, 1.5f);
    EXPECT_TRUE(src.loop && src.music && src.playOnStart);

    for (auto [key, value] : std::vector<std::pair<std::string, nlohmann::json>>{
             {"clip", 3}, {"volume", "loud"}, {"loop", 1}, {"music", "yes"}}) {
        error.clear();
        EXPECT_FALSE(src.setProperty(key, value, error)) << key;
        EXPECT_FALSE(error.empty()) << key;
    }
    EXPECT_TRUE(src.setProperty("clip", "sounds/none", error));  // missing: logged, no clip
    EXPECT_EQ(src.clip, nullptr);
    EXPECT_TRUE(rt::Log::contains("sounds/none"));
    error.clear();
    EXPECT_FALSE(src.setProperty("colour", 1, error));
}

}  // namespace
