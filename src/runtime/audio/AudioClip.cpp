/*
 * Turns sound files into 16-bit stereo samples, as late as possible, and resamples them per pitch
 * step. loadFile() checks only the header and keeps the file name; the first call that reaches
 * base() decodes the file, through SDL for a .wav name and through the mixer otherwise. Both
 * decoders pass their raw bytes to convert(), so later code sees one sample layout. base_ and the
 * step 100 entry of pitched_ share one object, and pitched() fills the other entries from it.
 */
#include "runtime/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "runtime/audio/AudioDetail.h"
#include "runtime/core/Log.h"

namespace rt {
namespace {

// A step of at least 1 keeps the rate in pitched(), which divides by it, above zero.
constexpr int kMinStep = 1;
constexpr int kMaxStep = 300;

// Converts raw audio of any SDL format to the clip format, the whole buffer at once.
// False when SDL cannot.
bool convert(const Uint8* data, size_t bytes, SDL_AudioFormat format, int chans, int freq, std::vector<int16_t>& out) {
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(chans), freq, AUDIO_S16SYS, AudioClip::channels,
                                  AudioClip::sampleRate);
    // SDL converts in place, so the buffer must hold the largest intermediate size, bytes x
    // len_mult, and that product must fit SDL's int lengths.
    if (built < 0 || bytes > static_cast<size_t>(INT32_MAX / std::max(1, cvt.len_mult))) return false;
    std::vector<Uint8> buf(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::copy(data, data + bytes, buf.begin());
    cvt.buf = buf.data();
    cvt.len = static_cast<int>(bytes);
    // A build result of 0 means the input already has the clip format: the bytes are then taken as
    // they are and len_cvt is not read.
    if (built > 0 && SDL_ConvertAudio(&cvt) != 0) return false;
    size_t outBytes = built > 0 ? static_cast<size_t>(cvt.len_cvt) : bytes;
    out.assign(outBytes / sizeof(int16_t), 0);
    std::memcpy(out.data(), buf.data(), out.size() * sizeof(int16_t));
    out.resize(out.size() - out.size() % AudioClip::channels);
    return true;
}

bool decodeWav(const std::string& file, std::vector<int16_t>& out, std::string& error) {
    SDL_AudioSpec wavFormat;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &wavFormat, &buf, &len)) {
        error = SDL_GetError();
        return false;
    }
    bool ok = convert(buf, len, wavFormat.format, wavFormat.channels, wavFormat.freq, out);
    if (!ok) error = SDL_GetError();
    SDL_FreeWAV(buf);
    return ok;
}

// Any format the mixer reads (OGG). Needs the mixer open.
bool decodeWithMixer(const std::string& file, std::vector<int16_t>& out, std::string& error) {
    if (!detail::ensureMixer()) {
        error = "the audio mixer is not open (open the audio before loading OGG clips)";
        return false;
    }
    // Mix_LoadWAV hands back samples in the mixer's own output format, not the file's, which is
    // why the format passed to convert() comes from Mix_QuerySpec.
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        error = Mix_GetError();
        return false;
    }
    int freq = 0, chans = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &chans);
    bool ok = convert(chunk->abuf, chunk->alen, format, chans, freq, out);
    if (!ok) error = SDL_GetError();
    Mix_FreeChunk(chunk);
    return ok;
}

long g_decodes = 0;

bool endsWith(const std::string& s, const char* ext) {
    size_t n = std::strlen(ext);
    return s.size() >= n && SDL_strcasecmp(s.c_str() + s.size() - n, ext) == 0;
}

// Checks that the file starts as a WAV (RIFF....WAVE) or an OGG (OggS) without decoding.
bool headerLooksRight(const std::string& file, bool wav, std::string& error) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    char head[12] = {};
    size_t got = SDL_RWread(rw, head, 1, sizeof head);
    SDL_RWclose(rw);
    // Bytes 4 to 7 of a WAV hold a size that varies by file, so they are not compared.
    bool ok = wav ? got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0
                  : got >= 4 && std::memcmp(head, "OggS", 4) == 0;
    if (!ok) error = wav ? "not a WAV file" : "not an OGG file";
    return ok;
}

}  // namespace

// The chunk points into `samples` without owning them. This body runs before the vector is
// destroyed, so the mixer lets go of the memory while it still exists.
AudioClip::Pitched::~Pitched() {
    if (chunk) Mix_FreeChunk(chunk);
}

AudioClip::AudioClip(std::string name, std::string path, std::vector<int16_t> samples)
    : name_(std::move(name)), path_(std::move(path)), base_(std::make_shared<Pitched>()) {
    samples.resize(samples.size() - samples.size() % channels);
    base_->samples = std::move(samples);
    pitched_[100] = base_;
}

AudioClip::AudioClip(Deferred, std::string name, std::string path, std::string file)
    : name_(std::move(name)), path_(std::move(path)), file_(std::move(file)) {}

AudioClip::~AudioClip() = default;

long AudioClip::decodeCount() { return g_decodes; }

// A failed decode also sets base_, to an empty entry, so the file is not tried again and the error
// is not logged at each use.
AudioClip::Pitched& AudioClip::base() const {
    if (base_) return *base_;
    ++g_decodes;
    std::vector<int16_t> samples;
    std::string why;
    bool ok = endsWith(file_, ".wav") ? decodeWav(file_, samples, why) : decodeWithMixer(file_, samples, why);
    if (!ok) {
        Log::errorf("cannot decode audio clip \"{}\" ({}): {}; it plays nothing", path_, file_, why);
        samples.clear();
    }
    samples.resize(samples.size() - samples.size() % channels);
    base_ = std::make_shared<Pitched>();
    base_->samples = std::move(samples);
    pitched_[100] = base_;
    return *base_;
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::string& filePath, std::string name, std::string path,
                                               std::string* error) {
    std::string why;
    bool isWav = endsWith(filePath, ".wav");
    bool ok = headerLooksRight(filePath, isWav, why);
    // mixerOpen() is also true while the opening is deferred, so this check does not start the
    // mixer.
    if (ok && !isWav && !detail::mixerOpen()) {
        why = "the audio mixer is not open (open the audio before loading OGG clips)";
        ok = false;
    }
    if (!ok) {
        if (error)
            *error = why;
        else
            Log::errorf("cannot load audio clip {}: {}", filePath, why);
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(Deferred{}, std::move(name), std::move(path), filePath));
}

// Examples: 1.257 gives 126, 5 gives 300, 0.001 rounds to 0 and is raised to 1; zero, negative and
// non-finite pitches give 100.
int AudioClip::pitchStep(float pitch) {
    if (!std::isfinite(pitch) || pitch <= 0) return 100;
    long step = std::lround(static_cast<double>(pitch) * 100.0);
    return static_cast<int>(std::clamp<long>(step, kMinStep, kMaxStep));
}

AudioClip::Pitched& AudioClip::pitched(float pitch) {
    int step = pitchStep(pitch);
    // base() comes before the lookup because it stores the step 100 entry, which the test below
    // then finds and returns without resampling.
    const auto& src = base().samples;
    auto& slot = pitched_[step];
    if (slot) return *slot;
    slot = std::make_shared<Pitched>();
    slot->step = step;
    size_t frames = src.size() / channels;
    // Without this return, frames - 1 below would wrap around for an empty clip.
    if (frames == 0) return *slot;
    double rate = step / 100.0;
    // 100 frames at step 200 give 50; a single frame at step 300 would give 0 and is kept at 1.
    size_t outFrames = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(frames) / rate));
    slot->samples.resize(outFrames * channels);
    for (size_t i = 0; i < outFrames; ++i) {
        // Linear interpolation between neighbouring frames: at rate 1.5, output frame 1 reads
        // position 1.5, halfway between frames 1 and 2. Past the last frame both indices clamp to
        // it, so it repeats: 10 frames at rate 0.5 end at position 9.5, which reads frame 9 twice.
        double pos = static_cast<double>(i) * rate;
        size_t i0 = std::min(static_cast<size_t>(pos), frames - 1);
        size_t i1 = std::min(i0 + 1, frames - 1);
        double frac = pos - static_cast<double>(i0);
        for (int c = 0; c < channels; ++c) {
            double a = src[i0 * channels + c], b = src[i1 * channels + c];
            slot->samples[i * channels + c] = static_cast<int16_t>(std::lround(a + (b - a) * frac));
        }
    }
    return *slot;
}

}  // namespace rt
