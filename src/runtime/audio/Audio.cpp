#include "runtime/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <cstdlib>
#include <limits>
#include <optional>

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioDetail.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/Ref.h"

namespace rt {
namespace {

constexpr size_t kRecentPlays = 64;

struct State {
    bool mixerOpen = false;   // SDL_mixer open (device, or headless dummy for decoding)
    // Headless: the mixer is opened on the dummy driver only when a clip needs it to decode
    // (OGG); a run that decodes none never starts the mixer's thread.
    bool mixerDeferred = false;
    bool sounding = false;    // a real device plays what we mix
    bool initedAudio = false; // we started SDL's audio subsystem
    bool paused = false;
    double pausedSince = 0;
    double pausedTotal = 0;
    int plays = 0;
    std::deque<std::string> recent;
    unsigned long nextTicket = 0;
    unsigned long channelTicket[Audio::channelCount] = {};
    Ref<AudioSource> music;
    Mix_Music* stream = nullptr;    // the music streaming from its file, if any
    unsigned long streamTicket = 0; // identifies the main play that owns the stream
};

State& st() {
    static State s;
    return s;
}

int toMixVolume(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

void countPlay(const AudioClip& clip) {
    auto& s = st();
    ++s.plays;
    s.recent.push_back(clip.name());
    while (s.recent.size() > kRecentPlays) s.recent.pop_front();
}

// A channel for a sound effect: the first that is not playing (the music channel excluded).
int freeChannel() {
    for (int ch = 0; ch < Audio::channelCount; ++ch)
        if (ch != Audio::musicChannel && !Mix_Playing(ch)) return ch;
    return -1;
}

// Starts `clip` at `pitch` on `channel` (-1: a free one). Returns the channel or -1.
int startOnDevice(AudioClip& clip, float pitch, float volume, bool loop, int channel) {
    Mix_Chunk* chunk = detail::chunkFor(clip.pitched(pitch));
    if (!chunk) return -1;
    if (channel < 0) channel = freeChannel();
    if (channel < 0) {
        Log::debugf("all sound channels busy; \"{}\" not played", clip.name());
        return -1;
    }
    Mix_HaltChannel(channel);
    Mix_Volume(channel, toMixVolume(volume));
    int got = Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    if (got < 0) {
        Log::debugf("cannot play \"{}\": {}", clip.name(), Mix_GetError());
        return -1;
    }
    if (st().paused) Mix_Pause(got);
    st().channelTicket[got] = 0;
    return got;
}

void haltStream() {
    auto& s = st();
    if (s.stream) {
        Mix_HaltMusic();
        Mix_FreeMusic(s.stream);
    }
    s.stream = nullptr;
    s.streamTicket = 0;
}

// Streams `clip`'s file as the mixer's music, looping. False when the mixer cannot read it
// as music (the caller then plays the decoded clip on the music channel).
bool startStream(const AudioClip& clip, float volume) {
    auto& s = st();
    haltStream();
    if (clip.filePath().empty()) return false;
    Mix_Music* m = Mix_LoadMUS(clip.filePath().c_str());
    if (!m) {
        Log::debugf("cannot stream \"{}\": {}; decoding it", clip.name(), Mix_GetError());
        return false;
    }
    Mix_VolumeMusic(toMixVolume(volume));
    if (Mix_PlayMusic(m, -1) < 0) {
        Log::debugf("cannot stream \"{}\": {}; decoding it", clip.name(), Mix_GetError());
        Mix_FreeMusic(m);
        return false;
    }
    if (s.paused) Mix_PauseMusic();
    s.stream = m;
    return true;
}

}  // namespace

static bool openMixer();

namespace detail {
bool mixerOpen() { return st().mixerOpen || st().mixerDeferred; }

bool ensureMixer() {
    auto& s = st();
    if (s.mixerOpen || !s.mixerDeferred) return s.mixerOpen;
    s.mixerDeferred = false;
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) Log::errorf("no OGG decoder: {}", Mix_GetError());
    if (!openMixer()) {
        Log::errorf("no audio decoder: {}", Mix_GetError());
        Mix_Quit();
        return false;
    }
    Mix_AllocateChannels(Audio::channelCount);
    Mix_ReserveChannels(1);
    s.mixerOpen = true;
    return true;
}

Mix_Chunk* chunkFor(AudioClip::Pitched& p) {
    if (!st().mixerOpen || p.samples.empty()) return nullptr;
    if (!p.chunk)
        p.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(p.samples.data()),
                                    static_cast<Uint32>(p.samples.size() * sizeof(int16_t)));
    return p.chunk;
}
}  // namespace detail

// Starts SDL's audio subsystem, on `driver` when given (null: SDL's choice). SDL picks its
// driver from $SDL_AUDIODRIVER, so the variable names `driver` for this start only.
static bool initAudioSubsystem(const char* driver) {
    const char* env = std::getenv("SDL_AUDIODRIVER");
    std::optional<std::string> previous = env ? std::optional<std::string>(env) : std::nullopt;
    if (driver) setenv("SDL_AUDIODRIVER", driver, 1);
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (driver) previous ? setenv("SDL_AUDIODRIVER", previous->c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
    if (ok) st().initedAudio = true;
    return ok;
}

static bool openMixer() {
    return Mix_OpenAudioDevice(AudioClip::sampleRate, AUDIO_S16SYS, AudioClip::channels, 1024, nullptr, 0) == 0;
}

bool Audio::open(bool headless) {
    auto& s = st();
    if (s.mixerOpen || s.mixerDeferred || s.initedAudio) close();
    // Headless needs no device: the dummy driver only lets the mixer decode clips. Without a
    // device the same holds: the game goes on silent, with its clips loaded and counted.
    bool sdlAudio = SDL_WasInit(SDL_INIT_AUDIO) || initAudioSubsystem(headless ? "dummy" : nullptr);
    bool fallback = false;  // on the dummy driver because no device works
    if (!sdlAudio && !headless) {
        Log::errorf("no audio: {}; the game goes on without sound", SDL_GetError());
        sdlAudio = fallback = initAudioSubsystem("dummy");
    }
    if (!sdlAudio) {
        Log::errorf("no audio decoder: {}", SDL_GetError());
        return headless;
    }
    if (headless) {
        s.mixerDeferred = true;  // opened by the first clip that needs it to decode
        s.sounding = false;
        Log::debugf("audio open (silent)");
        return true;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) Log::errorf("no OGG decoder: {}", Mix_GetError());
    bool opened = openMixer();
    bool sounding = opened && !headless && !fallback;
    if (!opened && !headless) {
        Log::errorf("no audio device: {}; the game goes on without sound", Mix_GetError());
        opened = SDL_AudioInit("dummy") == 0 && openMixer();
    }
    if (!opened) {
        Log::errorf("no audio decoder: {}", Mix_GetError());
        Mix_Quit();
        if (s.initedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.initedAudio = false;
        return headless;
    }
    Mix_AllocateChannels(channelCount);
    Mix_ReserveChannels(1);  // the music channel (0) is never picked for effects
    s.mixerOpen = true;
    s.sounding = sounding;
    std::fill(std::begin(s.channelTicket), std::end(s.channelTicket), 0);
    Log::debugf("audio open{}", sounding ? "" : " (silent)");
    return sounding || headless;
}

void Audio::close() {
    auto& s = st();
    if (s.mixerOpen) {
        haltStream();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (s.initedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.mixerOpen = s.mixerDeferred = s.sounding = s.initedAudio = false;
    std::fill(std::begin(s.channelTicket), std::end(s.channelTicket), 0);
    s.music.reset();
}

bool Audio::isSilent() { return !st().sounding; }

void Audio::pauseAll(bool paused) {
    auto& s = st();
    if (paused == s.paused) return;
    double now = Clock::timeAsDouble();
    if (paused)
        s.pausedSince = now;
    else
        s.pausedTotal += now - s.pausedSince;
    s.paused = paused;
    if (s.sounding) {
        paused ? Mix_Pause(-1) : Mix_Resume(-1);
        if (s.stream) paused ? Mix_PauseMusic() : Mix_ResumeMusic();
    }
}

bool Audio::isPaused() { return st().paused; }
int Audio::playCount() { return st().plays; }
std::vector<std::string> Audio::recentPlays() { return {st().recent.begin(), st().recent.end()}; }

void Audio::resetCounters() {
    st().plays = 0;
    st().recent.clear();
}

double Audio::time() {
    auto& s = st();
    double now = Clock::timeAsDouble();
    return now - s.pausedTotal - (s.paused ? now - s.pausedSince : 0);
}

// ---- AudioSource -------------------------------------------------------------------------

AudioSource::~AudioSource() { stop(); }

void AudioSource::play() {
    stop();
    if (!clip) return;
    if (object() && !isActiveAndEnabled()) {
        Log::debugf("audio source on inactive \"{}\" asked to play \"{}\"", object()->name(), clip->name());
        return;
    }
    auto& s = st();
    countPlay(*clip);
    bool asMusic = music && loop;
    if (asMusic) {
        if (AudioSource* previous = s.music.get(); previous && previous != this) previous->stop();
        s.music = this;
    }
    if (s.sounding) {
        if (object())
            pending_ = true;
        else
            startNow();
    } else {
        silentPlaying_ = true;
        double rate = AudioClip::pitchStep(pitch) / 100.0;
        silentEnd_ = loop ? std::numeric_limits<double>::infinity()
                          : Audio::time() + static_cast<double>(clip->frames()) / AudioClip::sampleRate / rate;
    }
}

void AudioSource::startNow() {
    auto& s = st();
    if (!clip || !s.sounding) return;
    if (music && loop && AudioClip::pitchStep(pitch) == 100 && startStream(*clip, volume)) {
        streamed_ = true;
        ticket_ = ++s.nextTicket;
        s.streamTicket = ticket_;
        appliedVolume_ = volume;
        return;
    }
    int ch = startOnDevice(*clip, pitch, volume, loop, music && loop ? Audio::musicChannel : -1);
    if (ch < 0) return;
    channel_ = ch;
    ticket_ = ++s.nextTicket;
    s.channelTicket[ch] = ticket_;
    appliedVolume_ = volume;
}

void AudioSource::onUpdate() {
    if (pending_) {
        pending_ = false;
        startNow();
    } else if (volume != appliedVolume_ && streamed_ && ticket_ != 0 && st().streamTicket == ticket_) {
        Mix_VolumeMusic(toMixVolume(volume));
        appliedVolume_ = volume;
    } else if (volume != appliedVolume_ && channel_ >= 0 && ticket_ != 0 && st().channelTicket[channel_] == ticket_) {
        Mix_Volume(channel_, toMixVolume(volume));
        appliedVolume_ = volume;
    }
}

void AudioSource::stop() {
    auto& s = st();
    pending_ = false;
    if (channel_ >= 0 && s.channelTicket[channel_] == ticket_ && ticket_ != 0) {
        if (s.mixerOpen) Mix_HaltChannel(channel_);
        s.channelTicket[channel_] = 0;
    }
    if (streamed_ && ticket_ != 0 && s.streamTicket == ticket_) haltStream();
    streamed_ = false;
    channel_ = -1;
    ticket_ = 0;
    silentPlaying_ = false;
    if (s.music.get() == this) s.music.reset();
}

bool AudioSource::isPlaying() const {
    auto& s = st();
    if (s.sounding) {
        if (pending_) return true;
        if (streamed_) return ticket_ != 0 && s.streamTicket == ticket_ && Mix_PlayingMusic();
        return channel_ >= 0 && ticket_ != 0 && s.channelTicket[channel_] == ticket_ && Mix_Playing(channel_);
    }
    return silentPlaying_ && Audio::time() < silentEnd_;
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!c) return;
    if (object() && !isActiveAndEnabled()) return;
    countPlay(*c);
    if (st().sounding) startOnDevice(*c, pitch, volume * volumeScale, false, -1);
}

}  // namespace rt
